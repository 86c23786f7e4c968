/*
 * Calls scene-bound methods with a value known only at run time, and converts lists of such
 * bindings to and from scene JSON. Reading decides for each entry whether it takes the value and
 * records that in `dynamic`, which runs parallel to `calls.bindings`. Both Invoke overloads pass
 * through one helper that follows those flags, and writing uses them to leave the placeholder
 * arguments out again.
 */
#include "platform/ui/ValueEvent.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/ValueEventCodec.h"

namespace hush {

namespace {

void InvokeWith(const ValueEvent& e, const MethodArg& value, ArgKind kind) {
  // A handler may rebind the list while it runs: walk a copy.
  const std::vector<Binding> snapshot = e.calls.bindings;
  const std::vector<bool> dyn = e.dynamic;
  for (size_t i = 0; i < snapshot.size(); ++i) {
    const Binding& b = snapshot[i];
    if (i < dyn.size() && dyn[i]) {
      GameObject* t = b.target.get();
      // A dynamic binding of the other kind is skipped, so a float sent to a handler that takes a
      // vector does nothing.
      if (!t || !b.method || b.method->params.size() != 1 || b.method->params[0] != kind) continue;
      void* self = t;
      if (b.type->isComponent) {
        self = t->GetComponent(*b.type);
        if (!self) continue;
      }
      const MethodArg args[1] = {value};
      b.method->invoke(self, args);
    } else {
      b.Invoke();
    }
  }
}

}  // namespace

void ValueEvent::Invoke(float value) const {
  InvokeWith(*this, MethodArg(value), ArgKind::Float);
}
void ValueEvent::Invoke(const Vec3& value) const {
  InvokeWith(*this, MethodArg(value), ArgKind::Vector);
}

bool FieldCodec<ValueEvent>::Read(ValueEvent& out, const json& v, ReadContext& ctx) {
  if (!v.is_array())
    return ctx.Fail(std::string("expected a list of bindings, got ") + JsonKind(v));
  json fixed = json::array();
  std::vector<bool> dynamic;
  for (const json& b : v) {
    json copy = b;
    bool dyn = false;
    if (b.is_object() && !b.contains("args") && b.contains("call") && b["call"].is_string() &&
        ctx.engine) {
      // The name splits at its first dot: "Door.SetOpen" looks up type "Door" and method
      // "SetOpen". Without a dot the entry stays fixed and goes to the callback reader unchanged.
      const std::string name = b["call"].get<std::string>();
      const size_t dot = name.find('.');
      const TypeInfo* type =
          dot == std::string::npos ? nullptr : ctx.engine->types().Find(name.substr(0, dot));
      const MethodInfo* m = type ? type->FindMethod(name.substr(dot + 1)) : nullptr;
      if (m && m->params.size() == 1 &&
          (m->params[0] == ArgKind::Float || m->params[0] == ArgKind::Vector)) {
        // A stand-in argument gets the binding through the normal reader; calls replace it.
        copy["args"] = m->params[0] == ArgKind::Float ? json::array({0.0})
                                                      : json::array({json::array({0, 0, 0})});
        dyn = true;
      }
    }
    fixed.push_back(std::move(copy));
    dynamic.push_back(dyn);
  }
  // The flags are stored only once the bindings were read, since index i must mean the same
  // binding in both lists.
  if (!FieldCodec<CallbackList>::Read(out.calls, fixed, ctx)) return false;
  out.dynamic = std::move(dynamic);
  return true;
}

json FieldCodec<ValueEvent>::Write(const ValueEvent& v, WriteContext& ctx) {
  json a = FieldCodec<CallbackList>::Write(v.calls, ctx);
  for (size_t i = 0; i < a.size() && i < v.dynamic.size(); ++i) {
    if (v.dynamic[i]) a[i].erase("args");
  }
  return a;
}

void FieldCodec<ValueEvent>::Copy(ValueEvent& d, const ValueEvent& s, CopyContext& ctx) {
  FieldCodec<CallbackList>::Copy(d.calls, s.calls, ctx);
  d.dynamic = s.dynamic;
}

}  // namespace hush

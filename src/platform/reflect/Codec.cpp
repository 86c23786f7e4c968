/*
 * Turns JSON scene values into fields, bindings and reflected structs, writes them back as JSON,
 * and copies callback lists between object trees. A refused value leaves its message in ctx.error,
 * and the enclosing readers prefix it with an item, argument or field, so the text leads from the
 * outside in. References are not resolved while reading: ReadRef queues a fix-up that holds the
 * address of the destination. Storage that receives references must therefore stay where it is
 * until the fix-ups run, which decides the order of steps in the list and binding readers.
 */
#include "platform/reflect/Codec.h"

#include "platform/scene/Engine.h"

namespace hush {

const char* JsonKind(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "an integer";
    case json::value_t::number_float:
      return "a number";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "a list";
    case json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

std::string DumpPath(const GameObject* o) {
  return o ? o->path() : std::string();
}

std::string OutOfRange(const json& v, const char* typeName, const std::string& range) {
  return v.dump() + " is out of range for " + typeName + " (" + range + ")";
}

// `out` needs room for n floats. Items are stored as they are read, so a failure at item 2 leaves
// items 0 and 1 already overwritten.
bool ReadFloats(const json& v, float* out, int n, ReadContext& ctx) {
  if (!v.is_array() || static_cast<int>(v.size()) != n) {
    return ctx.Fail("expected a list of " + std::to_string(n) + " numbers, got " + JsonKind(v));
  }
  for (int i = 0; i < n; ++i) {
    const json& item = v[static_cast<size_t>(i)];
    if (!item.is_number()) {
      return ctx.Fail("expected a list of " + std::to_string(n) + " numbers, item " +
                      std::to_string(i) + " is " + JsonKind(item));
    }
    // The float codec refuses what a float cannot hold, so 1e39 at index 1 fails with a message
    // starting "item 1: ".
    if (!FieldCodec<float>::Read(out[i], item, ctx)) {
      ctx.error = "item " + std::to_string(i) + ": " + ctx.error;
      return false;
    }
  }
  return true;
}

// The file order is x, y, z, w but the constructor takes w first, hence q[3] in front. The result
// is normalized, so [0, 0, 0, 2] is stored as w = 1. Any other length falls through to the Euler
// form, whose error asks for 3 numbers.
bool FieldCodec<Quat>::Read(Quat& out, const json& v, ReadContext& ctx) {
  if (v.is_array() && v.size() == 4) {
    float q[4];
    if (!ReadFloats(v, q, 4, ctx)) return false;
    out = glm::normalize(Quat(q[3], q[0], q[1], q[2]));
    return true;
  }
  Vec3 e;
  if (!ReadFloats(v, &e[0], 3, ctx)) return false;
  out = QuatFromEuler(e);
  return true;
}

json FieldCodec<Quat>::Write(const Quat& v, WriteContext&) {
  const Vec3 e = EulerFromQuat(v);
  return json::array({e.x, e.y, e.z});
}

// True means accepted, not found: the path is looked up when the fix-up runs. Null queues nothing
// and leaves the destination untouched, so callers empty it beforehand. `target` is the address
// ForgetFixupsIn matches when a list is read again.
bool ReadRef(const json& v, const TypeInfo* want, void* target, std::function<void(Object*)> assign,
             ReadContext& ctx) {
  if (v.is_null()) return true;
  if (!v.is_object())
    return ctx.Fail(std::string("expected {\"ref\": path} or null, got ") + JsonKind(v));
  auto ref = v.find("ref");
  if (ref == v.end() || !ref->is_string())
    return ctx.Fail("expected {\"ref\": path}: \"ref\" must be a string");
  const std::string path = ref->get<std::string>();
  if (path.empty() || (path[0] != '/' && path[0] != '.')) {
    return ctx.Fail("reference \"" + path + "\" must start with '/' (scene) or './' (template)");
  }
  std::string component;
  // Unknown keys are refused rather than ignored. Without "component" the name stays empty, which
  // a fix-up allows.
  for (auto& [k, val] : v.items()) {
    if (k == "ref") continue;
    if (k != "component" || !val.is_string())
      return ctx.Fail("a reference has only \"ref\" and \"component\"");
    component = val.get<std::string>();
  }
  // The scope root and location are not set here because AddFixup stamps them from the context.
  ReadContext::Fixup f;
  f.path = path;
  f.component = component;
  f.want = want;
  f.target = target;
  f.assign = std::move(assign);
  ctx.AddFixup(std::move(f));
  return true;
}

// The component type must be named, since the role is checked against that type now, before the
// object is looked up. ReadRef then only needs to be told to expect some Component.
bool ReadRoleRef(const json& v, RoleKey role, const char* roleName, void* target,
                 std::function<void(Object*)> assign, ReadContext& ctx) {
  if (v.is_null()) return true;
  // v.end() doubles as "no component" for a value that is not an object, so one test below covers
  // both cases.
  auto component = v.is_object() ? v.find("component") : v.end();
  if (component == v.end() || !component->is_string()) {
    return ctx.Fail(std::string("expected {\"ref\": path, \"component\": type} of a ") + roleName);
  }
  const std::string name = component->get<std::string>();
  const TypeInfo* type = ctx.engine ? ctx.engine->types().Find(name) : nullptr;
  if (!type || !type->isComponent) return ctx.Fail("unknown component type \"" + name + "\"");
  if (!type->FindRole(role)) return ctx.Fail("component " + name + " does not play " + roleName);
  return ReadRef(v, &TypeOf<Component>(), target, std::move(assign), ctx);
}

// A component is identified by its object's path and its type name; null, or an Object of another
// kind, is written as null.
json WriteRef(const Object* o, WriteContext&) {
  if (!o) return nullptr;
  if (const auto* g = dynamic_cast<const GameObject*>(o)) return json{{"ref", g->path()}};
  if (const auto* c = dynamic_cast<const Component*>(o)) {
    return json{{"ref", c->gameObject().path()}, {"component", c->type().name}};
  }
  return nullptr;
}

// Plain values go through a local, so `out` changes only on success. An object argument is the
// exception: it becomes an empty reference before its JSON is checked.
bool ReadMethodArg(ArgKind kind, const json& v, MethodArg& out, ReadContext& ctx) {
  switch (kind) {
    case ArgKind::Bool: {
      bool b = false;
      if (!FieldCodec<bool>::Read(b, v, ctx)) return false;
      out = b;
      return true;
    }
    case ArgKind::Int: {
      int i = 0;
      if (!FieldCodec<int>::Read(i, v, ctx)) return false;
      out = i;
      return true;
    }
    case ArgKind::Float: {
      float f = 0;
      if (!FieldCodec<float>::Read(f, v, ctx)) return false;
      out = f;
      return true;
    }
    case ArgKind::String: {
      std::string s;
      if (!FieldCodec<std::string>::Read(s, v, ctx)) return false;
      out = std::move(s);
      return true;
    }
    case ArgKind::Vector: {
      Vec3 p;
      if (!ReadFloats(v, &p[0], 3, ctx)) return false;
      out = p;
      return true;
    }
    // The variant must hold a Ref before its address can be taken. That address is kept by both
    // the fix-up and the lambda, so `out` may not move or switch to another alternative before the
    // fix-up runs.
    case ArgKind::Object: {
      out = Ref<GameObject>();
      auto* slot = &std::get<Ref<GameObject>>(out);
      return ReadRef(
          v, nullptr, slot, [slot](Object* o) { slot->Reset(static_cast<GameObject*>(o)); }, ctx);
    }
  }
  return false;
}

json WriteMethodArg(const MethodArg& a, WriteContext& ctx) {
  return std::visit(
      [&](const auto& x) -> json {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, Ref<GameObject>>) {
          return WriteRef(x.get(), ctx);
        } else if constexpr (std::is_same_v<X, Vec3>) {
          return json::array({x.x, x.y, x.z});
        } else {
          return x;
        }
      },
      a);
}

// The name splits at the first dot: "Time.SetTimeScale" gives type "Time" and method
// "SetTimeScale". `out` is filled along the way, so after a failure it may hold a type and method
// without complete arguments.
bool ReadBinding(const json& v, Binding& out, ReadContext& ctx) {
  if (!v.is_object()) return ctx.Fail(std::string("a binding is an object, got ") + JsonKind(v));
  for (auto& [k, val] : v.items()) {
    if (k != "target" && k != "call" && k != "args")
      return ctx.Fail("a binding has no field '" + k + "'");
  }
  auto call = v.find("call");
  if (call == v.end() || !call->is_string())
    return ctx.Fail("a binding needs \"call\": \"Type.Method\"");
  const std::string name = call->get<std::string>();
  const size_t dot = name.find('.');
  if (dot == std::string::npos)
    return ctx.Fail("\"call\" must be \"Type.Method\", got \"" + name + "\"");
  const TypeInfo* type = ctx.engine ? ctx.engine->types().Find(name.substr(0, dot)) : nullptr;
  if (!type)
    return ctx.Fail("unknown component type \"" + name.substr(0, dot) + "\" in \"" + name + "\"");
  const MethodInfo* m = type->FindMethod(name.substr(dot + 1));
  if (!m)
    return ctx.Fail("\"" + name + "\": " + type->name + " has no bindable method " +
                    name.substr(dot + 1));
  out.type = type;
  out.method = m;
  out.engine = ctx.engine;
  // A missing "args" counts as an empty list, which passes only for a method without parameters.
  // The empty list is a named local because `args` refers to it.
  const json noArgs = json::array();
  auto argsIt = v.find("args");
  const json& args = argsIt == v.end() ? noArgs : *argsIt;
  if (!args.is_array()) return ctx.Fail("\"args\" must be a list");
  if (args.size() != m->params.size()) {
    return ctx.Fail("\"" + name + "\" takes " + std::to_string(m->params.size()) +
                    " argument(s), got " + std::to_string(args.size()));
  }
  // Sized once, before any argument is read: object arguments queue pointers into this buffer, and
  // growing it later would leave them dangling.
  out.args.clear();
  out.args.resize(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    if (!ReadMethodArg(m->params[i], args[i], out.args[i], ctx)) {
      ctx.error = "\"" + name + "\" argument " + std::to_string(i + 1) + " (" +
                  ArgKindName(m->params[i]) + "): " + ctx.error;
      return false;
    }
  }
  // Only engine-scoped calls may leave the target out; if one is given, it is still read.
  auto target = v.find("target");
  out.target.Reset();
  if (target == v.end() && type->engineScoped) return true;
  if (target == v.end()) return ctx.Fail("a binding needs a \"target\": {\"ref\": path}");
  return FieldCodec<Ref<GameObject>>::Read(out.target, *target, ctx);
}

// A binding without a target gets "target": null, which ReadBinding accepts.
json WriteBinding(const Binding& b, WriteContext& ctx) {
  json args = json::array();
  for (const MethodArg& a : b.args) args.push_back(WriteMethodArg(a, ctx));
  return json{{"target", WriteRef(b.target.get(), ctx)}, {"call", b.CallName()}, {"args", args}};
}

bool FieldCodec<CallbackList>::Read(CallbackList& out, const json& v, ReadContext& ctx) {
  if (!v.is_array())
    return ctx.Fail(std::string("expected a list of bindings, got ") + JsonKind(v));
  // This must precede the clear, while the old addresses are still known; a leftover fix-up would
  // write into freed or reused memory. Each binding needs two ranges, because its target lies
  // inside the Binding but its arguments live in a separate buffer.
  if (!out.bindings.empty()) {
    for (Binding& b : out.bindings) {
      ctx.ForgetFixupsIn(&b, &b + 1);
      if (!b.args.empty()) ctx.ForgetFixupsIn(b.args.data(), b.args.data() + b.args.size());
    }
  }
  out.bindings.clear();
  // Resized once so that bindings stay put while fix-ups point at their targets. If one fails,
  // those after it remain default-built, and Binding::Invoke skips them for lack of a type.
  out.bindings.resize(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    if (!ReadBinding(v[i], out.bindings[i], ctx)) {
      ctx.error = "binding " + std::to_string(i) + ": " + ctx.error;
      return false;
    }
  }
  return true;
}

json FieldCodec<CallbackList>::Write(const CallbackList& v, WriteContext& ctx) {
  json a = json::array();
  for (const Binding& b : v.bindings) a.push_back(WriteBinding(b, ctx));
  return a;
}

// Bindings are rebuilt one by one because references in the target and arguments must go through
// ctx.Map. A reference inside the copied tree leads to the copy, while one outside it keeps
// pointing at the original object.
void FieldCodec<CallbackList>::Copy(CallbackList& d, const CallbackList& s, CopyContext& ctx) {
  d.bindings.clear();
  d.bindings.reserve(s.bindings.size());
  for (const Binding& b : s.bindings) {
    Binding c;
    c.type = b.type;
    c.method = b.method;
    c.engine = b.engine;
    c.target.Reset(static_cast<GameObject*>(b.target.get() ? ctx.Map(b.target.get()) : nullptr));
    for (const MethodArg& a : b.args) {
      if (const auto* r = std::get_if<Ref<GameObject>>(&a)) {
        c.args.emplace_back(
            Ref<GameObject>(static_cast<GameObject*>(r->get() ? ctx.Map(r->get()) : nullptr)));
      } else {
        c.args.push_back(a);
      }
    }
    d.bindings.push_back(std::move(c));
  }
}

// Only the fields present in the JSON are touched; the others keep their values. Errors nest, as
// in "pos: item 1: ...", and fields read before a failure keep what they were given.
bool ReadStruct(const TypeInfo& type, void* obj, const json& v, ReadContext& ctx) {
  if (!v.is_object()) return ctx.Fail(std::string("expected an object, got ") + JsonKind(v));
  for (auto& [k, val] : v.items()) {
    const FieldInfo* f = type.FindField(k);
    if (!f) return ctx.Fail("unknown field '" + k + "'");
    if (!f->read(obj, val, ctx)) {
      ctx.error = k + ": " + ctx.error;
      return false;
    }
  }
  return true;
}

json WriteStruct(const TypeInfo& type, const void* obj, WriteContext& ctx) {
  json o = json::object();
  type.ForEachField([&](const FieldInfo& f) { o[f.name] = f.write(obj, ctx); });
  return o;
}

// Copies through each field's own function rather than as raw memory, so that references can be
// remapped with ctx.
void CopyStruct(const TypeInfo& type, void* dst, const void* src, CopyContext& ctx) {
  type.ForEachField([&](const FieldInfo& f) { f.copy(dst, src, ctx); });
}

}  // namespace hush

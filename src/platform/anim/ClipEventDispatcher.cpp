/*
 * Turns a clip event's function name and loosely typed arguments into reflected method calls. Fire
 * splits the name, then climbs from the animated object through its parents; CallOn tries the
 * components of each and uses Convert to fit the arguments. The climb ends at the first object
 * where a call was made. Only a failed delivery touches warned_, the one state kept between
 * events.
 */
#include "platform/anim/ClipEventDispatcher.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/anim/AnimationClip.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/GameObject.h"

namespace hush {

namespace {

// Follows the base chain, so an event that names a base type also reaches components of derived
// types.
bool TypeNamed(const TypeInfo& t, std::string_view name) {
  for (const TypeInfo* p = &t; p; p = p->base) {
    if (p->name == name) return true;
  }
  return false;
}

// Writes `out` only on success. Kinds are not mixed: a number never passes for a bool, nor a bool
// for a number.
bool Convert(const EventArg& a, ArgKind kind, MethodArg& out) {
  switch (kind) {
    case ArgKind::Bool:
      if (!std::holds_alternative<bool>(a)) return false;
      out = std::get<bool>(a);
      return true;
    case ArgKind::Int:
      // Only whole numbers fit an int: 3.0 becomes 3, while 2.5 is a misfit instead of being cut
      // to 2.
      if (!std::holds_alternative<double>(a) ||
          std::get<double>(a) != std::floor(std::get<double>(a)))
        return false;
      out = static_cast<int>(std::get<double>(a));
      return true;
    case ArgKind::Float:
      if (!std::holds_alternative<double>(a)) return false;
      out = static_cast<float>(std::get<double>(a));
      return true;
    case ArgKind::String:
      if (!std::holds_alternative<std::string>(a)) return false;
      out = std::get<std::string>(a);
      return true;
    case ArgKind::Vector:
      if (!std::holds_alternative<Vec3>(a)) return false;
      out = std::get<Vec3>(a);
      return true;
    case ArgKind::Object:
      return false;  // clips are shared assets: they cannot name scene objects
  }
  return false;
}

// Calls the method on every matching component of `o`; counts calls and argument misfits.
int CallOn(GameObject& o, std::string_view type, std::string_view method, const ClipEvent& e,
           bool& misfit) {
  int calls = 0;
  // Index loop over a count taken first: a handler may add components.
  const size_t n = o.componentCount();
  // The live count is tested too, because a handler may also remove components and leave `n` too
  // large.
  for (size_t i = 0; i < n && i < o.componentCount(); ++i) {
    Component* c = o.component(i);
    if (!c->isActiveAndEnabled()) continue;
    const TypeInfo& t = c->type();
    if (!type.empty() && !TypeNamed(t, type)) continue;
    const MethodInfo* m = t.FindMethod(method);
    if (!m) continue;
    // A misfit is only noted; the remaining components still get their chance.
    if (m->params.size() != e.args.size()) {
      misfit = true;
      continue;
    }
    std::array<MethodArg, 2> args;
    bool ok = true;
    // All arguments are converted before the call, so no method runs with half of them.
    for (size_t k = 0; k < e.args.size(); ++k) ok = ok && Convert(e.args[k], m->params[k], args[k]);
    if (!ok) {
      misfit = true;
      continue;
    }
    m->invoke(c, std::span<const MethodArg>(args.data(), e.args.size()));
    ++calls;
  }
  return calls;
}

}  // namespace

void ClipEventDispatcher::Fire(GameObject& object, const AnimationClip& clip,
                               const ClipEvent& event) {
  std::string_view fn = event.function;
  std::string_view type;
  // "Player.WakeEnd" gives type "Player" and method "WakeEnd"; without a dot the type stays empty
  // and matches every component.
  if (const size_t dot = fn.find('.'); dot != std::string_view::npos) {
    type = fn.substr(0, dot);
    fn = fn.substr(dot + 1);
  }
  bool misfit = false;
  for (GameObject* o = &object; o; o = o->parent()) {
    if (CallOn(*o, type, fn, event, misfit) > 0) return;
  }
  // The key leaves out the object, so the same event failing on a second object stays quiet.
  const std::string key = clip.name() + "/" + event.function;
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  if (misfit) {
    log::Warning(
        "Animation: event \"{}\" of clip \"{}\" on \"{}\": the arguments do not fit the method",
        event.function, clip.name(), object.name());
  } else {
    log::Warning("Animation: event \"{}\" of clip \"{}\" has no receiver on \"{}\" or its parents",
                 event.function, clip.name(), object.name());
  }
}

}  // namespace hush

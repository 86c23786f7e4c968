/*
 * Maps scene-file names to type descriptions, and binds by hand the methods of two pseudo-types,
 * GameObject and Time. The constructor adds the basic component types, further ones arrive through
 * Add, and Find serves lookups. Only pointers are stored, so a description must outlive the
 * registry, as the static ones from TypeOf do.
 */
#include "platform/reflect/TypeRegistry.h"

#include "platform/base/Check.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TimedEvent.h"

namespace hush {

const TypeInfo& GameObjectMethods() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = "GameObject";
    MethodInfo setActive;
    setActive.name = "SetActive";
    setActive.params = {ArgKind::Bool};
    setActive.invoke = [](void* self, std::span<const MethodArg> a) {
      static_cast<GameObject*>(self)->SetActive(std::get<bool>(a[0]));
    };
    t.methods.push_back(std::move(setActive));
    return t;
  }();
  return info;
}

const TypeInfo& TimeMethods() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = "Time";
    t.engineScoped = true;
    MethodInfo setScale;
    setScale.name = "SetTimeScale";
    setScale.params = {ArgKind::Float};
    // Here self is the Engine, not a scene object; engineScoped tells callers so.
    setScale.invoke = [](void* self, std::span<const MethodArg> a) {
      static_cast<Engine*>(self)->clock().SetTimeScale(std::get<float>(a[0]));
    };
    t.methods.push_back(std::move(setScale));
    return t;
  }();
  return info;
}

TypeRegistry::TypeRegistry() {
  Add(TypeOf<Component>());
  Add(TypeOf<Behaviour>());
  Add(TypeOf<TimedEvent>());
}

void TypeRegistry::Add(const TypeInfo& type) {
  auto [it, inserted] = byName_.emplace(type.name, &type);
  if (!inserted) {
    // The same type twice is harmless (modules may share one); two types under one name
    // would make scene files ambiguous.
    HUSH_CHECK(it->second == &type, "two component types share the name " + type.name);
    return;
  }
  order_.push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  // Tested before the map, so a component registered under either name could not be found. Neither
  // pseudo-type appears in all().
  if (name == "GameObject") return &GameObjectMethods();
  if (name == "Time") return &TimeMethods();
  // The transparent hash lets a string_view be looked up without building a std::string.
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

}  // namespace hush

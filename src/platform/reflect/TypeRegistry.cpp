#include "platform/reflect/TypeRegistry.h"

#include <cassert>

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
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

TypeRegistry::TypeRegistry() {
  Add(TypeOf<Component>());
  Add(TypeOf<Behaviour>());
  Add(TypeOf<TimedEvent>());
}

void TypeRegistry::Add(const TypeInfo& type) {
  auto [it, inserted] = byName_.emplace(type.name, &type);
  if (!inserted) {
    assert(it->second == &type && "two component types share one name");
    return;
  }
  order_.push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  if (name == "GameObject") return &GameObjectMethods();
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

}  // namespace hush

#include "platform/reflect/CallbackList.h"

#include "platform/scene/GameObject.h"

namespace hush {

void Binding::Invoke() const {
  GameObject* t = target.get();
  if (!t || !type || !method) return;
  void* self = t;
  if (type->isComponent) {
    self = t->GetComponent(*type);
    if (!self) return;
  }
  method->invoke(self, args);
}

std::string Binding::CallName() const {
  if (!type || !method) return {};
  return type->name + "." + method->name;
}

void CallbackList::Invoke() const {
  // A call may change this list (a handler rebinding its button): walk a copy.
  const std::vector<Binding> snapshot = bindings;
  for (const Binding& b : snapshot) b.Invoke();
}

}  // namespace hush

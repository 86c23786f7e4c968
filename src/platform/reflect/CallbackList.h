#pragma once
// Scene-bound calls: a list of (target object, component type, method, arguments) invoked in
// order. Button clicks, action events and animation events use it.

#include <string>
#include <vector>

#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Object.h"

namespace hush {

class GameObject;

struct Binding {
  Ref<GameObject> target;
  const TypeInfo* type = nullptr;  // a component type, or the GameObject pseudo-type
  const MethodInfo* method = nullptr;
  std::vector<MethodArg> args;

  /// Calls the method on the target's first component of the type. A destroyed target or a
  /// missing component is skipped silently.
  void Invoke() const;
  /// "Type.Method", as written in scene files.
  std::string CallName() const;
};

class CallbackList {
 public:
  std::vector<Binding> bindings;

  void Invoke() const;
  void Add(Binding b) { bindings.push_back(std::move(b)); }
  bool empty() const { return bindings.empty(); }
  size_t size() const { return bindings.size(); }
};

}  // namespace hush

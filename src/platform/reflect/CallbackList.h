#pragma once
// Scene-bound calls: a list of (target object, component type, method, arguments) invoked in
// order. Button clicks, action events and animation events use it.

#include <string>
#include <vector>

#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Object.h"

namespace hush {

class Engine;
class GameObject;

struct Binding {
  Ref<GameObject> target;
  const TypeInfo* type = nullptr;  // a component type, or a pseudo-type (GameObject, Time)
  const MethodInfo* method = nullptr;
  std::vector<MethodArg> args;
  /// The engine engine-scoped calls (Time.SetTimeScale) act on; set when the binding is read.
  Engine* engine = nullptr;

  /// Calls the method on the target's first component of the type (on the object itself for
  /// GameObject, on the engine for Time). A destroyed target or a missing component is
  /// skipped silently.
  void Invoke() const;
  /// "Type.Method", as written in scene files.
  std::string CallName() const;
};

class CallbackList {
 public:
  /// Deepest chain of callback lists calling each other (a list whose call fires another
  /// list...); a longer chain is cut with one warning.
  static constexpr int kMaxNesting = 64;

  std::vector<Binding> bindings;

  /// Calls every binding in order. A list that is already running further up (an event that
  /// fires itself, or two that fire each other) is not run again: one warning per list names
  /// the objects of the cycle, and the inner call is skipped.
  void Invoke() const;
  void Add(Binding b) { bindings.push_back(std::move(b)); }
  bool empty() const { return bindings.empty(); }
  size_t size() const { return bindings.size(); }

 private:
  mutable bool warned_ = false;
};

}  // namespace hush

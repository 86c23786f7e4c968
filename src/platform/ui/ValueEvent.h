#pragma once
// Scene-bound calls that receive a value at call time: a slider's new value, a stick's axis.
// A binding written without "args" whose method takes one float (or one vector) gets the value;
// bindings with their own arguments are called with those.

#include <vector>

#include "platform/reflect/CallbackList.h"

namespace hush {

class ValueEvent {
 public:
  /// The bindings, in call order.
  CallbackList calls;
  /// Per binding: true when it receives the value.
  std::vector<bool> dynamic;

  /// Calls every binding; dynamic ones get `value` (a float or a Vec3, as they expect).
  void Invoke(float value) const;
  void Invoke(const Vec3& value) const;
  bool empty() const { return calls.empty(); }
};

}  // namespace hush

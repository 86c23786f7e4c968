#pragma once
// A one-call switch, bound to a control in the scene: whether touches that land on canvas
// elements also reach the on-screen touch controls.

#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;

class UICompatibility : public Behaviour {
  HUSH_COMPONENT(UICompatibility, Behaviour)
 public:
  static void Reflect(TypeBuilder<UICompatibility>& t);

  /// The value last set (the canvas sends a touch to the topmost element only, so the value
  /// is kept and logged; nothing else reads it yet).
  bool compatibility = false;

  void SetCompatibility(bool value);
};

}  // namespace hush

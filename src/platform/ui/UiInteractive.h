#pragma once
// Base of the canvas components that take pointers (mouse, touches, gaze): buttons,
// sliders and the touch controls. The canvas sends a pointer to the topmost one under it and
// keeps sending that pointer there until it is lifted. Positions are in the element's canvas
// units.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;

class UiInteractive : public Behaviour {
  HUSH_COMPONENT(UiInteractive, Behaviour)
 public:
  /// Takes pointers; a non-interactable element still blocks the ones below it.
  bool interactable = true;

  static void Reflect(TypeBuilder<UiInteractive>& t);

  /// A pointer went down on the element.
  virtual void OnPointerDown(const Vec2& /*canvasPos*/) {}
  /// The pointer that went down here moved (sent every frame while held).
  virtual void OnPointerDrag(const Vec2& /*canvasPos*/) {}
  /// That pointer lifted; `over` tells whether it was still over the element.
  virtual void OnPointerUp(const Vec2& /*canvasPos*/, bool /*over*/) {}
  /// Held by some pointer now.
  bool held() const { return holders_ > 0; }

 private:
  friend class UiSystem;
  int holders_ = 0;
};

}  // namespace hush

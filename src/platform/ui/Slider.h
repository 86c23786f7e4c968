#pragma once
// A horizontal slider: dragging sets `value` between `minValue` and `maxValue`; the fill rect
// grows from the left and the handle follows the value.

#include "platform/scene/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInteractive.h"
#include "platform/ui/ValueEvent.h"

namespace hush {

class Slider : public UiInteractive {
  HUSH_COMPONENT(Slider, UiInteractive)
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  /// Current value, kept within the range.
  float value = 0.0f;
  /// Values snap to whole numbers.
  bool wholeNumbers = false;
  /// Called with the new value whenever it changes.
  ValueEvent onValueChanged;
  /// Rect stretched from the left to the value, and the handle placed at it (may be null).
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  static void Reflect(TypeBuilder<Slider>& t);

  /// Sets the value (clamped, snapped); calls onValueChanged when it changed.
  void SetValue(float v);
  /// Value as a fraction of the range, 0..1.
  float normalizedValue() const;
  /// Moves the fill and handle to the value (the canvas calls it before layout).
  void UpdateVisuals();

  void OnPointerDown(const Vec2& canvasPos) override { OnPointerDrag(canvasPos); }
  void OnPointerDrag(const Vec2& canvasPos) override;
};

}  // namespace hush

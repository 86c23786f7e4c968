#pragma once
// Where a canvas element sits: anchors in its parent's rect (0..1), a pivot, an offset and a
// size, all in canvas units. The canvas computes `rect()` every frame.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;

class RectTransform : public Component {
  HUSH_COMPONENT(RectTransform, Component)
 public:
  /// Corners of the anchor box in the parent's rect, 0..1 from the bottom-left.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// Point of the rect that `anchoredPosition` places, 0..1 from its bottom-left.
  Vec2 pivot{0.5f, 0.5f};
  /// Offset of the pivot from the anchor box's pivot point, canvas units.
  Vec2 anchoredPosition{0, 0};
  /// Size beyond the anchor box, canvas units (the size itself when both anchors meet).
  Vec2 sizeDelta{100, 100};

  static void Reflect(TypeBuilder<RectTransform>& t);

  /// Rect in canvas units computed from a parent rect; the object's local scale stretches it
  /// around the pivot.
  void Compute(const Vec2& parentMin, const Vec2& parentMax, const Vec2& scale);
  /// The last computed rect, canvas units from the canvas's bottom-left.
  Vec2 rectMin() const { return min_; }
  Vec2 rectMax() const { return max_; }
  Vec2 rectCenter() const { return (min_ + max_) * 0.5f; }
  Vec2 rectSize() const { return max_ - min_; }
  /// Sets the computed rect directly (a world-space canvas's own rect).
  void SetRect(const Vec2& min, const Vec2& max) {
    min_ = min;
    max_ = max;
  }
  bool Contains(const Vec2& p) const {
    return p.x >= min_.x && p.x <= max_.x && p.y >= min_.y && p.y <= max_.y;
  }

 private:
  Vec2 min_{0, 0}, max_{0, 0};
};

}  // namespace hush

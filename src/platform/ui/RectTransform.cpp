/*
 * Turns a parent's rect plus anchors, pivot, offset and size into the element's own rect.
 */
#include "platform/ui/RectTransform.h"

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::Compute(const Vec2& pmin, const Vec2& pmax, const Vec2& scale) {
  const Vec2 psize = pmax - pmin;
  const Vec2 amin = pmin + psize * anchorMin;
  const Vec2 amax = pmin + psize * anchorMax;
  const Vec2 size = (amax - amin) + sizeDelta;
  const Vec2 pivotPoint = amin + (amax - amin) * pivot + anchoredPosition;
  // With an 800x600 parent and the default fields, pivotPoint is (400, 300); at scale 2 the rect
  // runs from (300, 200) to (500, 400), so scaling leaves the pivot in place.
  min_ = pivotPoint - size * pivot * scale;
  max_ = min_ + size * scale;
}

}  // namespace hush

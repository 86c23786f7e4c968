/*
 * Maps a drag along the slider's rect to a value, and the value back to anchors for the fill and
 * handle. Drags go through SetValue, which tells the listeners; UpdateVisuals only reads the
 * value.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/ValueEventCodec.h"

namespace hush {

void Slider::Reflect(TypeBuilder<Slider>& t) {
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::value)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Method("SetValue", &Slider::SetValue);
}

void Slider::SetValue(float v) {
  // std::clamp needs its lower bound first, so a reversed range (min 10, max 0) is put in order
  // here.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value) return;
  // Stored before the call, so listeners that read value see the new one.
  value = v;
  onValueChanged.Invoke(value);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  if (RectTransform* f = fillRect.get()) f->anchorMax.x = n;
  if (RectTransform* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = n;
}

void Slider::OnPointerDrag(const Vec2& p) {
  const RectTransform* r = GetComponent<RectTransform>();
  if (!r || !interactable) return;
  const float w = r->rectSize().x;
  // A rect starting at x 100 and 200 wide with a pointer at 150 gives 0.25.
  const float n = w > 0 ? (p.x - r->rectMin().x) / w : 0.0f;
  SetValue(minValue + std::clamp(n, 0.0f, 1.0f) * (maxValue - minValue));
}

}  // namespace hush

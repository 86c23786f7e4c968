#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"

namespace hush {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

float Canvas::ScaleFactor(int w, int h) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  const float lw = std::log2(static_cast<float>(w) / referenceResolution.x);
  const float lh = std::log2(static_cast<float>(h) / referenceResolution.y);
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Never larger than the screen holds: a layout made for 16:9 keeps its edges on a 16:10
  // or 21:9 screen instead of running off it.
  return std::min(std::exp2(lw + (lh - lw) * m), std::exp2(std::min(lw, lh)));
}

void Canvas::OnEnable() {
  engine().System<UiSystem>().Register(this);
}
void Canvas::OnDisable() {
  // With no UiSystem found there is nothing to unregister from.
  if (UiSystem* ui = engine().FindSystem<UiSystem>()) ui->Unregister(this);
}

}  // namespace hush

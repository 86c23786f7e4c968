/*
 * Registers the canvas with the UiSystem while it is enabled, and turns a screen size into a scale
 * factor.
 */
#include "platform/ui/Canvas.h"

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
  // Blending logarithms lets opposite ratios cancel: double width and half height at 0.5 give
  // exp2(1 + (-1 - 1) * 0.5) = 1.
  return std::exp2(lw + (lh - lw) * m);
}

void Canvas::OnEnable() {
  engine().System<UiSystem>().Register(this);
}
void Canvas::OnDisable() {
  // With no UiSystem found there is nothing to unregister from.
  if (UiSystem* ui = engine().FindSystem<UiSystem>()) ui->Unregister(this);
}

}  // namespace hush

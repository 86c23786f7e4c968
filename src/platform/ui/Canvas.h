#pragma once
// The root of a user interface made of scene objects. Screen-space canvases cover the screen
// (canvas units scaled from `referenceResolution`); world-space canvases are a rect in the
// scene, `sizeDelta` of their RectTransform in canvas units, placed by the object's transform.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;

enum class CanvasRenderMode : int { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
  HUSH_COMPONENT(Canvas, Behaviour)
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  /// Canvases with a higher order draw on top and take pointers first.
  int sortingOrder = 0;
  /// Screen size the layout was made for; (0, 0): canvas units are pixels.
  Vec2 referenceResolution{0, 0};
  /// 0 scales with the width, 1 with the height, between blends (logarithmically); never so
  /// far that the reference rect leaves the screen.
  float matchWidthOrHeight = 0.5f;

  static void Reflect(TypeBuilder<Canvas>& t);

  bool worldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
  /// Pixels per canvas unit on a screen of w x h pixels (screen-space canvases).
  float ScaleFactor(int screenWidth, int screenHeight) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hush

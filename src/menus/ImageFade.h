#pragma once
// Fades the alpha of the canvas image on its own object (the player's damage overlays). Each
// step moves the alpha a growing share of the way, so it approaches faster than linear; only
// the newest fade runs.

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "roles/ImageFadeRole.h"

namespace hush {

class UiImage;
template <typename T>
class TypeBuilder;

class ImageFade : public Behaviour, public ImageFadeRole {
  HUSH_COMPONENT(ImageFade, Behaviour)
 public:
  static void Reflect(TypeBuilder<ImageFade>& t);

  /// Alpha limits, 0..1.
  float minAlpha = 0.0f;
  float maxAlpha = 1.0f;
  /// Seconds of a fade (game time).
  float time = 1.0f;
  bool fadeInOnStart = false;
  bool fadeOutOnStart = false;
  /// The image on this object, found at creation.
  Ref<UiImage> myImage;

  void FadeIn() override;
  void FadeOut() override;
  void SetAlpha(float aValue) override;
  Routine FadeToAlpha(float aValue, float aTime);

  void Awake() override;
  void Start() override;

 private:
  void StartFade(float target);
  RoutineHandle FadeRoutine_;
};

}  // namespace hush

#pragma once
// Fades the alpha of a canvas image set in the scene (the main menu's full-screen "Panel").
// A new fade does not stop one still running: both write until each ends.

#include "platform/base/Math.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace hush {

class UiImage;
template <typename T>
class TypeBuilder;

class FadeToImage : public Behaviour {
  HUSH_COMPONENT(FadeToImage, Behaviour)
 public:
  static void Reflect(TypeBuilder<FadeToImage>& t);

  /// Alpha limits, 0..1.
  float minAlpha = 0.0f;
  float maxAlpha = 1.0f;
  /// Seconds of a fade to a limit (game time).
  float time = 1.0f;
  /// The image it fades (set in the scene; none: nothing happens).
  Ref<UiImage> Image_;
  /// The image's colour at start; its red, green and blue are kept.
  Color origCol{1, 1, 1, 1};
  bool autoLoop_ = false;

  void setMaxAlpha();
  void setMinAlpha();
  /// Fades from the current alpha to `aValue` over `aTime` seconds; ends exactly on it.
  Routine FadeToAlpha(float aValue, float aTime);
  void SetAlpha(float aValue);
  /// Fades in and out for as long as the object lives.
  Routine AutoLoop();

  void Start() override;

 private:
  bool started_ = false;
  void Remember();
};

}  // namespace hush

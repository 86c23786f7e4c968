#pragma once
// The eyelids: a full-screen image on the player's canvas that fades to black and back. Its
// `isOpen` tells whether the view is clear; a fade to the state it is already in does nothing.

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "roles/ScreenFadeRole.h"

namespace hush {

class UiImage;
template <typename T>
class TypeBuilder;

class ScreenFade : public Behaviour, public ScreenFadeRole {
  HUSH_COMPONENT(ScreenFade, Behaviour)
 public:
  static void Reflect(TypeBuilder<ScreenFade>& t);

  /// Seconds a fade takes (game time); limit: >= 0.
  float fadeTime = 1.0f;
  /// The view is clear (not faded to black).
  bool isOpen = true;
  /// The image on this object, found at creation.
  Ref<UiImage> image_;

  void SetFadeTime(float seconds) override;
  void FadeOut() override;
  void FadeIn() override;

  void Awake() override;

 private:
  Routine Fade(float target);
  RoutineHandle fade_;
};

}  // namespace hush

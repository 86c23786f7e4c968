#pragma once
// A full-screen image used as eyelids: its opacity fades to closed (1) or open (0).

#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace hush {

class UiImage;

class Eyes : public Behaviour {
  HUSH_COMPONENT(Eyes, Behaviour)
 public:
  static void Reflect(TypeBuilder<Eyes>& t);

  /// The image on this object.
  Ref<UiImage> myImage;
  /// Fade time, seconds.
  float time = 1.0f;
  /// Carried, not used.
  float maxAlpha = 1.0f, minAlpha = 0.0f;

  void OpenEyes();
  void CloseEyes();
  /// Fades the opacity to `aValue` over `nextTime` seconds.
  void FadeAlpha(float aValue, float nextTime);
  void SetAlpha(float aValue);

  void Awake() override;

 private:
  Routine Fade(float alpha, float seconds);
  Routine FadeAndSet(float alpha);
};

}  // namespace hush

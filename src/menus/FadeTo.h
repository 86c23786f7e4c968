#pragma once
// Fades the alpha of the sprite on its own object (map symbols, the main menu's "MapStart"
// picture) between `minAlpha` and `maxAlpha`; only the newest fade runs.

#include "platform/base/Math.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace hush {

class SpriteRenderer;
template <typename T>
class TypeBuilder;

class FadeTo : public Behaviour {
  HUSH_COMPONENT(FadeTo, Behaviour)
 public:
  static void Reflect(TypeBuilder<FadeTo>& t);

  /// Alpha limits, 0..1.
  float minAlpha = 0.0f;
  float maxAlpha = 1.0f;
  /// Seconds of a fade to a limit (game time).
  float time = 1.0f;
  /// The sprite on this object, found at creation.
  Ref<SpriteRenderer> spriteRen;
  /// The sprite's colour at creation; its red, green and blue are kept.
  Color origCol{1, 1, 1, 1};
  bool autoLoop_ = false;
  bool fadeInOnStart_ = false;
  bool fadeOutOnStart_ = false;
  /// A fade is running.
  bool busy_ = false;

  void setMaxAlpha();
  void setMinAlpha();
  /// Fades from the current alpha to `aValue` over `aTime` seconds; ends exactly on it.
  Routine FadeToAlpha(float aValue, float aTime);
  void SetAlpha(float aValue);
  /// Fades in and out for as long as the object lives.
  Routine AutoLoop();

  void Awake() override;

 private:
  void StartFade(float target);
  float alpha() const;
  RoutineHandle FadeRoutine_;
};

}  // namespace hush

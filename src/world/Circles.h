#pragma once
// A ring sprite that grows toward a larger scale and fades out with an exponential ease,
// restarted after `Latency` seconds and then every `Timer` seconds.

#include "platform/base/Math.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace hush {

class SpriteRenderer;

class Circles : public Behaviour {
  HUSH_COMPONENT(Circles, Behaviour)
 public:
  static void Reflect(TypeBuilder<Circles>& t);

  /// Growth added to each axis of the start scale, units.
  float Range_ = 5.0f;
  /// Ease factor per second (the step is frame time x speed, at most 1).
  float Speed_ = 0.8f;
  /// Scale grown toward; the second copy is kept but not read.
  Vec3 TargetScale_{0, 0, 0};
  Vec3 MaxScale_{0, 0, 0};
  /// Scale and colour at start.
  Vec3 OrigScale_{1, 1, 1};
  Color OrigCol_{1, 1, 1, 1};
  /// The sprite on this object.
  Ref<SpriteRenderer> spriteRen;
  /// Seconds before the first ring and between rings.
  float Latency = 0.0f;
  float Timer = 5.0f;
  /// A ring is growing.
  bool Active_ = false;

  /// Starts a new ring from the start scale and colour.
  void ResetCircle();

  void Start() override;
  void Update() override;

 private:
  Routine Schedule();
};

}  // namespace hush

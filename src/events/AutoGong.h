#pragma once
// Strikes the gong of its own audio source in series: every `_Timer` seconds `_GongAmount`
// strokes, 4 s apart; runs from creation on.

#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace hush {

class AudioSource;

class AutoGong : public Behaviour {
  HUSH_COMPONENT(AutoGong, Behaviour)
 public:
  static void Reflect(TypeBuilder<AutoGong>& t);

  /// Seconds after one stroke between strokes of a series.
  static constexpr float kStrokeSeconds = 4.0f;

  /// Seconds between series (scaled).
  int Timer_ = 60;
  /// Strokes per series.
  int GongAmount_ = 1;

  void Start() override;

 private:
  Routine Gong();
  Ref<AudioSource> audio_;
};

}  // namespace hush

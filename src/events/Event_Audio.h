#pragma once
// Plays a clip once on the audio source of its own object (added when missing). On an event
// object that source is the one the event waits for before it switches itself off.

#include "events/EventAction.h"
#include "platform/audio/AudioClip.h"

namespace hush {

class AudioSource;

class Event_Audio : public EventAction {
  HUSH_COMPONENT(Event_Audio, EventAction)
 public:
  static void Reflect(TypeBuilder<Event_Audio>& t);

  /// Volume given to the source at creation, 0..1.
  float Volume_ = 1.0f;
  /// The clip played.
  ClipRef AudioClip_;
  /// The audio source of its own object.
  Ref<AudioSource> AudioSource_;

  void Action() override;
  void Awake() override;
};

}  // namespace hush

/*
 * Fades the listener volume as a coroutine, interpolating from the volume it finds at its start by
 * the fraction of time passed.
 */
#include "platform/audio/ListenerFade.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"

namespace hush {

Routine ListenerFade::Run(Engine& engine, float target, float seconds) {
  AudioSystem& audio = engine.System<AudioSystem>();
  const float start = audio.listenerVolume();
  for (float t = 0;;) {
    co_await NextFrame();
    t = seconds > 0 ? t + engine.clock().deltaTime() / seconds : 1.0f;
    if (t >= 1.0f) break;
    audio.SetListenerVolume(start + (target - start) * t);
  }
  // Needed because the loop breaks before writing its last step.
  audio.SetListenerVolume(target);
}

}  // namespace hush

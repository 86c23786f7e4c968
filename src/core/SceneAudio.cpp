/*
 * Forwards source and listener calls to the audio module, or compiles replacements with the same
 * signatures when HUSH_HAS_AUDIO is off, so callers need no conditionals of their own. The source
 * is looked up again on each call, and an object without one is tolerated.
 */
#include "core/SceneAudio.h"

#include "platform/scene/Engine.h"

#if HUSH_HAS_AUDIO
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#endif

namespace hush {

#if HUSH_HAS_AUDIO

namespace {
AudioSource* SourceOf(const GameObject& o) {
  return o.GetComponent<AudioSource>();
}
}  // namespace

bool SceneAudio::HasSource(const GameObject& o) {
  return SourceOf(o) != nullptr;
}
bool SceneAudio::IsPlaying(const GameObject& o) {
  AudioSource* s = SourceOf(o);
  return s && s->isPlaying();
}
// A source turned down to 0 and a missing source give the same result; HasSource tells them apart.
float SceneAudio::Volume(const GameObject& o) {
  AudioSource* s = SourceOf(o);
  return s ? s->volume : 0.0f;
}
void SceneAudio::SetVolume(GameObject& o, float volume) {
  if (AudioSource* s = SourceOf(o)) s->volume = volume;
}
void SceneAudio::Play(GameObject& o) {
  if (AudioSource* s = SourceOf(o)) s->Play();
}
void SceneAudio::Stop(GameObject& o) {
  if (AudioSource* s = SourceOf(o)) s->Stop();
}
float SceneAudio::ListenerVolume(Engine& e) {
  return e.System<AudioSystem>().listenerVolume();
}
void SceneAudio::SetListenerVolume(Engine& e, float volume) {
  e.System<AudioSystem>().SetListenerVolume(volume);
}

#else

namespace {
class RememberedListener : public EngineSystem {
 public:
  explicit RememberedListener(Engine& e) : EngineSystem(e) {}
  float volume = 1.0f;
};
}  // namespace

bool SceneAudio::HasSource(const GameObject&) {
  return false;
}
bool SceneAudio::IsPlaying(const GameObject&) {
  return false;
}
// Matches the audio build's answer for an object without a source.
float SceneAudio::Volume(const GameObject&) {
  return 0.0f;
}
void SceneAudio::SetVolume(GameObject&, float) {}
void SceneAudio::Play(GameObject&) {}
void SceneAudio::Stop(GameObject&) {}
float SceneAudio::ListenerVolume(Engine& e) {
  return e.System<RememberedListener>().volume;
}
void SceneAudio::SetListenerVolume(Engine& e, float volume) {
  e.System<RememberedListener>().volume = volume;
}

#endif

}  // namespace hush

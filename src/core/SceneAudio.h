#pragma once
// The few audio operations the stage flow and the player need, on an object's audio source
// and on the global listener. Builds without the audio module turn them into no-ops (the
// listener volume is then only remembered), as the game skips missing audio silently.

namespace hush {

class Engine;
class GameObject;

class SceneAudio {
 public:
  /// The object carries an audio source.
  static bool HasSource(const GameObject& o);
  static bool IsPlaying(const GameObject& o);
  /// The source's volume 0..1 (0 without a source).
  static float Volume(const GameObject& o);
  static void SetVolume(GameObject& o, float volume);
  static void Play(GameObject& o);
  static void Stop(GameObject& o);
  /// Global listener volume 0..1.
  static float ListenerVolume(Engine& e);
  static void SetListenerVolume(Engine& e, float volume);
};

}  // namespace hush

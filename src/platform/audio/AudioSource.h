#pragma once
// A sound emitter on a scene object: one clip played by Play(), any number of overlapping
// one-shots, volume, pitch, looping and 3D placement. Its playback state runs on the game
// clock: a clip lasts length / pitch seconds of scaled time, heard or not.

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"
#include "platform/scene/Component.h"

namespace hush {

class AudioDevice;
class AudioSystem;
enum class SoundGroup : int;
template <typename T>
class TypeBuilder;

class AudioSource : public Behaviour {
  HUSH_COMPONENT(AudioSource, Behaviour)
 public:
  static void Reflect(TypeBuilder<AudioSource>& t);
  AudioSource();
  ~AudioSource() override;

  /// The clip Play() plays; null: Play does nothing.
  ClipRef clip;
  /// Loudness, 0..1.
  float volume = 1.0f;
  /// Playback rate; 0..3 (values outside are clamped). A clip lasts length / pitch.
  float pitch = 1.0f;
  /// Play() repeats the clip until stopped.
  bool loop = false;
  /// Play the clip whenever the source is switched on (as it is at scene load).
  bool playOnAwake = true;
  /// 0: heard at the listener (2D); 1: placed at the object (3D). 0.5 and above count as 3D.
  float spatialBlend = 0.0f;
  /// Units within which a 3D source is at full volume.
  float minDistance = 1.0f;
  /// Units beyond which a 3D source gets no quieter.
  float maxDistance = 500.0f;
  /// Silences the source; playback state goes on.
  bool mute = false;
  /// Whose volume the player's setting scales: "effects", "music" or "voice".
  std::string group = "effects";
  /// Shown (with sound captions on) when it starts playing; empty: its clip's caption, if
  /// the clip has one; "-": none.
  std::string caption;

  /// Plays `clip` from the start (restarting it if it plays). Called while its object is
  /// being switched on (another component's Awake), it starts as soon as the source is on;
  /// on a source that is switched off it is ignored with a warning.
  void Play();
  /// Stops the clip and every one-shot.
  void Stop();
  /// Holds the clip and the one-shots where they are.
  void Pause();
  /// Resumes what Pause() held.
  void UnPause();
  /// Plays `clip` once over whatever plays, at `volumeScale` x volume. Null: nothing.
  void PlayOneShot(const ClipRef& clip, float volumeScale = 1.0f);
  /// True while the clip or any one-shot of this source plays (false while paused): code that
  /// waits for a sound to end waits for its one-shots too. Point one-shots (PlayClipAtPoint)
  /// belong to no source.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  /// Seconds into the clip (clip time, so pitch 2 moves it twice as fast); 0 when stopped.
  float time() const { return main_.time(); }
  /// The group `group` names (effects for an unknown name).
  SoundGroup soundGroup() const;
  /// The gain the device plays the clip at: volume x its group's volume x the listener's gain
  /// (0 while muted).
  float heardGain() const;
  /// One-shots still sounding.
  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  float EffectivePitch() const;
  /// Volume x group volume: the source's part of the device gain.
  float SourceGain() const;
  void CaptionStart(const ClipRef& c);
  /// Its object is being switched on and this source's turn has not come yet.
  bool SwitchingOn() const;
  /// Moves every voice on by `dt` game seconds; ended voices release their device source.
  void Advance(float dt);
  /// Pushes gain, pitch and position to the device; starts voices that have no source yet.
  void SyncDevice(AudioDevice& device);
  void StartOnDevice(AudioVoice& v, bool isMain);
  void ReleaseVoice(AudioVoice& v);
  void ForgetDevice();

  AudioVoice main_;
  std::vector<AudioVoice> oneShots_;
  AudioSystem* system_ = nullptr;
  int slot_ = -1;
  bool paused_ = false;
  // A Stop() before the first switch-on (another component's Awake) cancels playOnAwake.
  bool autoPlayCancelled_ = false;
  // Play() from a component woken earlier in the same switch-on.
  bool pendingPlay_ = false;
  bool everEnabled_ = false;
  bool groupWarned_ = false;
};

}  // namespace hush

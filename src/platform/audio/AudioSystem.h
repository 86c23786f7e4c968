#pragma once
// The audio facility: the clip cache, the output device (or none), the listener, the
// sources in play and one-shots at world points. Playback state runs on the game clock, so
// `isPlaying` is the same with or without a device.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/base/Math.h"
#include "platform/scene/EngineSystem.h"

namespace hush {

class AudioDevice;
class AudioListener;
class AudioSource;

/// The volume group a sound belongs to; the player sets each group's volume.
enum class SoundGroup : int { Effects, Music, Voice };
inline constexpr int kSoundGroups = 3;
/// The group's name in scene files and the dump ("effects", "music", "voice").
const char* SoundGroupName(SoundGroup group);
/// The group named `name`; false (and `out` untouched) for any other name.
bool ParseSoundGroup(std::string_view name, SoundGroup& out);

/// The caption of a clip a player needs to hear ("door slammed" for "door_close"); empty
/// for the others.
std::string_view ClipCaption(std::string_view clipName);

/// A captioned sound that starts: its caption, and where it comes from (null: no place, a
/// sound heard at the listener).
struct CaptionedSound {
  std::string_view caption;
  const Vec3* position = nullptr;
};

class AudioSystem : public EngineSystem {
 public:
  /// Opens the default device unless the engine runs headless.
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;
  int order() const override { return 400; }

  /// The clip for a scene value ("preset:NAME" or a file path); cached; null when it cannot
  /// be made (one warning per value).
  ClipRef LoadClip(std::string_view value);
  ClipLibrary& clips() { return clips_; }

  /// Plays `clip` once at a world point (3D), at `volume` 0..1. A null clip is skipped.
  void PlayClipAtPoint(const ClipRef& clip, const Vec3& position, float volume = 1.0f);
  /// Who shows the captions of the sounds that start (one at a time; null: none).
  using CaptionSink = std::function<void(const CaptionedSound&)>;
  void SetCaptionSink(const void* owner, CaptionSink sink);
  /// Clears the sink when `owner` set it.
  void ClearCaptionSink(const void* owner);
  /// Hands a starting sound's caption (its own `caption`, else its clip's) to the sink.
  void Caption(std::string_view caption, const Vec3* position);

  /// One-shots at world points still sounding.
  int pointVoiceCount() const { return static_cast<int>(points_.size()); }

  /// The global listener volume, 0..1 (the game fades it at level start and end).
  float listenerVolume() const { return listenerVolume_; }
  /// Clamped to 0..1.
  void SetListenerVolume(float v);
  /// The player's volume for everything, 0..1, on top of the listener volume.
  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float v);
  /// The player's volume for one group, 0..1.
  float groupVolume(SoundGroup group) const { return groupVolumes_[static_cast<int>(group)]; }
  void SetGroupVolume(SoundGroup group, float v);
  /// What the device's listener gain is: listener volume x master volume x the focus fade.
  float listenerGain() const { return listenerVolume_ * masterVolume_ * focusGain_; }
  /// Fades everything out (the game's window lost the focus) or back in, over
  /// kFocusFadeSeconds of real time.
  void FadeForFocus(bool heard) { focusTarget_ = heard ? 1.0f : 0.0f; }
  static constexpr float kFocusFadeSeconds = 0.5f;
  float focusGain() const { return focusGain_; }
  /// The listener the device hears from: the enabled one on an object tagged "MainCamera",
  /// else the first enabled one, else null.
  AudioListener* activeListener() const;

  /// (Re)opens the device `name` (null: the default). On failure: one warning, silent running.
  bool OpenDevice(const char* name = nullptr);
  /// (Re)opens on a loopback device that mixes only when Render asks (see AudioDevice).
  bool OpenLoopback(int frequency);
  /// Closes the device; play goes on silently.
  void CloseDevice();
  bool hasDevice() const { return device_ != nullptr; }
  /// The open device, or null.
  AudioDevice* device() const { return device_.get(); }
  /// Enabled sources with something playing (paused ones excluded).
  int playingSourceCount() const;

  void OnFrameBegin() override;
  void OnRender() override;
  void OnSceneUnloading(Scene& scene) override;
  void Summarize(nlohmann::json& summary) const override;

  // Registration by the components while they are enabled.
  void Register(AudioSource& s);
  void Unregister(AudioSource& s);
  void Register(AudioListener& l);
  void Unregister(AudioListener& l);

 private:
  struct PointVoice {
    AudioVoice voice;
    Vec3 position;
  };
  void DropDeviceSources();

  ClipLibrary clips_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<PointVoice> points_;
  float listenerVolume_ = 1.0f;
  float masterVolume_ = 1.0f;
  float focusGain_ = 1.0f, focusTarget_ = 1.0f;
  CaptionSink captionSink_;
  const void* captionOwner_ = nullptr;
  float groupVolumes_[kSoundGroups] = {1.0f, 1.0f, 1.0f};
};

}  // namespace hush

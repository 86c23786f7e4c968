/*
 * Runs the sound of the whole game: it keeps the list of switched-on sources and listeners, the
 * volumes, the caption sink, the one-shots played at points and the output device. OnFrameBegin
 * moves voices on by game time and frees the ended ones; OnRender then sends the listener's pose
 * and each source's current state to the device. The device may be missing, in which case timing
 * and captions carry on without sound. Sources are held as plain pointers, so they must unregister
 * before they die.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace hush {

const char* SoundGroupName(SoundGroup group) {
  switch (group) {
    case SoundGroup::Music:
      return "music";
    case SoundGroup::Voice:
      return "voice";
    case SoundGroup::Effects:
      break;
  }
  // Effects and any value outside the enum end up here.
  return "effects";
}

// Compares against SoundGroupName, so the names live in one place. This needs the enum values to
// run from 0 to kSoundGroups - 1. Matching is exact, and `out` is left unchanged on failure, which
// AudioSource::soundGroup relies on for its default.
bool ParseSoundGroup(std::string_view name, SoundGroup& out) {
  for (int i = 0; i < kSoundGroups; ++i) {
    const auto g = static_cast<SoundGroup>(i);
    if (name == SoundGroupName(g)) {
      out = g;
      return true;
    }
  }
  return false;
}

std::string_view ClipCaption(std::string_view clip) {
  struct Entry {
    std::string_view prefix, caption;
  };
  // By name prefix: "footstep1".."footstep4" are all steps.
  static constexpr Entry kCaptions[] = {
      {"door_close", "door slammed"}, {"door_locked", "door locked"}, {"footstep", "steps"},
      {"ghost_walk", "steps"},        {"ghost_run", "running steps"}, {"ghost_attack", "scream"},
      {"ghost_view", "scream"},       {"ghost_annoyed", "hiss"},      {"zombie_idle", "groan"},
      {"zombie_walk", "groan"},       {"zombie_shout", "roar"},       {"zombie_attack", "roar"},
      {"gun_empty", "gun empty"},     {"wakeup", "breath"},           {"whisper", "whisper"},
      {"knock", "knocking"},
  };
  // The first matching prefix wins, so a longer prefix must stand before a shorter one it begins
  // with. "footstep3" gives "steps"; a name without a match gives an empty caption, which Caption
  // drops.
  for (const Entry& e : kCaptions)
    if (clip.starts_with(e.prefix)) return e.caption;
  return {};
}

AudioSystem::AudioSystem(Engine& engine)
    : EngineSystem(engine), clips_(engine.config().contentDir) {
  sources_.reserve(64);
  points_.reserve(16);
  // A headless run starts without a device.
  if (!engine.config().headless) OpenDevice(nullptr);
}

AudioSystem::~AudioSystem() {
  // Components that outlive this (none should) must not reach back into it.
  for (AudioSource* s : sources_) {
    // ForgetDevice reaches the device through system_, so it runs before system_ is cleared and
    // before the device closes.
    s->ForgetDevice();
    s->system_ = nullptr;
    s->slot_ = -1;
  }
  for (AudioListener* l : listeners_) l->system_ = nullptr;
  // The ids are just dropped, because closing the device below deletes its sources.
  for (PointVoice& p : points_) p.voice.deviceSource = 0;
  device_.reset();
}

ClipRef AudioSystem::LoadClip(std::string_view value) {
  return clips_.Get(value);
}

// Plays a clip once at a fixed place, in the effects group. Unlike the voices of an AudioSource,
// it is not updated in OnRender, so position and group volume stay as they were at the start.
void AudioSystem::PlayClipAtPoint(const ClipRef& clip, const Vec3& position, float volume) {
  if (!clip) return;
  Caption(ClipCaption(clip->name()), &position);
  points_.push_back(PointVoice{{}, position});
  PointVoice& p = points_.back();
  p.voice.Start(clip, std::clamp(volume, 0.0f, 1.0f));
  if (device_) {
    // This may be 0 when no source is free. Start then does nothing, and the voice runs its time
    // silently.
    p.voice.deviceSource = device_->AcquireSource();
    AudioDevice::VoiceParams vp;
    vp.gain = p.voice.volumeScale() * groupVolume(SoundGroup::Effects);
    vp.spatial = true;
    vp.position = position;
    device_->Start(p.voice.deviceSource, clip, 0.0f, vp);
    p.voice.deviceStarted = true;
  }
}

void AudioSystem::SetCaptionSink(const void* owner, CaptionSink sink) {
  captionOwner_ = owner;
  captionSink_ = std::move(sink);
}

// Ignores an owner that has since been replaced, so an old one shutting down late cannot remove
// the new owner's sink.
void AudioSystem::ClearCaptionSink(const void* owner) {
  if (owner != captionOwner_) return;
  captionOwner_ = nullptr;
  captionSink_ = nullptr;
}

// The sink runs at once, inside this call. `position` is null for sounds heard at the listener and
// may point to a caller's local, so the sink must not keep it.
void AudioSystem::Caption(std::string_view caption, const Vec3* position) {
  if (caption.empty() || !captionSink_) return;
  captionSink_(CaptionedSound{caption, position});
}

void AudioSystem::SetListenerVolume(float v) {
  listenerVolume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSystem::SetMasterVolume(float v) {
  masterVolume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSystem::SetGroupVolume(SoundGroup group, float v) {
  // The enum value is the index into the array.
  groupVolumes_[static_cast<int>(group)] = std::clamp(v, 0.0f, 1.0f);
}

// Null when no listener is registered; without a tagged one, the earliest registered is used.
AudioListener* AudioSystem::activeListener() const {
  for (AudioListener* l : listeners_) {
    if (l->gameObject().CompareTag("MainCamera")) return l;
  }
  return listeners_.empty() ? nullptr : listeners_.front();
}

// The old device closes first, so a failure leaves none open. Voices keep their time meanwhile,
// and those of registered sources restart on the new device at the next OnRender.
bool AudioSystem::OpenDevice(const char* name) {
  CloseDevice();
  std::string error;
  device_ = AudioDevice::Open(name, error);
  if (!device_) {
    log::Warning("Audio: {}; running without sound", error);
    return false;
  }
  log::Info("Audio: playing through \"{}\"", device_->name());
  return true;
}

bool AudioSystem::OpenLoopback(int frequency) {
  CloseDevice();
  std::string error;
  device_ = AudioDevice::OpenLoopback(frequency, error);
  if (!device_) {
    log::Warning("Audio: {}; running without sound", error);
    return false;
  }
  log::Info("Audio: mixing into memory at {} Hz", frequency);
  return true;
}

void AudioSystem::CloseDevice() {
  if (!device_) return;
  // Source ids mean something only on the device that made them. They are dropped first, so that
  // none is later used on another device.
  DropDeviceSources();
  device_.reset();
}

void AudioSystem::DropDeviceSources() {
  for (AudioSource* s : sources_) s->ForgetDevice();
  for (PointVoice& p : points_) {
    if (p.voice.deviceSource && device_) device_->ReleaseSource(p.voice.deviceSource);
    p.voice.deviceSource = 0;
    p.voice.deviceStarted = false;
  }
}

// Counts sources, not voices: one with a clip and three one-shots adds 1.
int AudioSystem::playingSourceCount() const {
  int n = 0;
  for (const AudioSource* s : sources_) n += s->isPlaying() ? 1 : 0;
  return n;
}

void AudioSystem::OnFrameBegin() {
  // The frame's scaled time has just been taken: every voice moves on by it.
  const float dt = engine().clock().deltaTime();
  // Real time: the pause that comes with the lost focus holds the game clock.
  const float step = engine().clock().unscaledDeltaTime() / kFocusFadeSeconds;
  // Moves focusGain_ towards its target in a straight line, and min and max stop it from
  // overshooting. If a quarter of kFocusFadeSeconds has passed, step is 0.25, and a fade from 1 to
  // 0 reaches 0.75.
  focusGain_ = focusTarget_ > focusGain_ ? std::min(focusTarget_, focusGain_ + step)
                                         : std::max(focusTarget_, focusGain_ - step);
  for (AudioSource* s : sources_) s->Advance(dt);
  for (size_t i = 0; i < points_.size();) {
    AudioVoice& v = points_[i].voice;
    v.Advance(dt, 1.0f, false);
    if (v.active()) {
      ++i;
      continue;
    }
    // Done before the slot is overwritten, or the source id would be lost to the pool. The last
    // voice then takes this slot and is handled next, as i does not move.
    if (v.deviceSource && device_) device_->ReleaseSource(v.deviceSource);
    points_[i] = std::move(points_.back());
    points_.pop_back();
  }
}

void AudioSystem::OnRender() {
  if (!device_) return;
  // After LateUpdate: cameras and sources are where this frame shows them.
  Vec3 pos(0);
  Quat rot(1, 0, 0, 0);
  // Without a listener the pose stays at the origin.
  if (AudioListener* l = activeListener()) {
    pos = l->transform().position();
    rot = l->transform().rotation();
  }
  device_->SetListener(pos, rot, listenerGain());
  // This call also starts voices that have no device source yet, such as those left over from a
  // closed device.
  for (AudioSource* s : sources_) s->SyncDevice(*device_);
}

void AudioSystem::OnSceneUnloading(Scene&) {
  // One-shots at points belong to the scene that played them.
  for (PointVoice& p : points_) {
    if (p.voice.deviceSource && device_) device_->ReleaseSource(p.voice.deviceSource);
  }
  points_.clear();
  // Last, because releasing a source detaches its buffer, and OpenAL deletes only detached ones.
  // Clips that are still held elsewhere keep their buffers.
  if (device_) device_->PurgeBuffers();
}

void AudioSystem::Summarize(nlohmann::json& summary) const {
  summary["audio"] = {
      {"device", device_ ? nlohmann::json(device_->name()) : nlohmann::json(nullptr)},
      {"listenerVolume", listenerVolume_},
      {"masterVolume", masterVolume_},
      {"listenerGain", listenerGain()},
      {"focusGain", focusGain_},
      {"groupVolumes",
       {{"music", groupVolumes_[static_cast<int>(SoundGroup::Music)]},
        {"effects", groupVolumes_[static_cast<int>(SoundGroup::Effects)]},
        {"voice", groupVolumes_[static_cast<int>(SoundGroup::Voice)]}}},
      {"playingSources", playingSourceCount()},
      {"pointVoices", pointVoiceCount()}};
}

void AudioSystem::Register(AudioSource& s) {
  // A repeated call must not list the source twice.
  if (s.system_ == this && s.slot_ >= 0) return;
  s.system_ = this;
  s.slot_ = static_cast<int>(sources_.size());
  sources_.push_back(&s);
}

// Removes in constant time by moving the last source into the gap. With A, B, C listed, removing A
// puts C at index 0 and sets its slot to 0. The order of sources_ is therefore not stable.
void AudioSystem::Unregister(AudioSource& s) {
  if (s.system_ != this || s.slot_ < 0) return;
  const size_t i = static_cast<size_t>(s.slot_);
  sources_[i] = sources_.back();
  sources_[i]->slot_ = static_cast<int>(i);
  sources_.pop_back();
  // Must follow the slot update above: when s is itself the last entry, that line has just written
  // its old index back.
  s.slot_ = -1;
  s.system_ = nullptr;
}

void AudioSystem::Register(AudioListener& l) {
  l.system_ = this;
  // The search keeps a listener that registers twice from being listed twice.
  if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end())
    listeners_.push_back(&l);
}

void AudioSystem::Unregister(AudioListener& l) {
  // Keeps the order of the rest, which activeListener uses to pick the first one.
  std::erase(listeners_, &l);
  l.system_ = nullptr;
}

}  // namespace hush

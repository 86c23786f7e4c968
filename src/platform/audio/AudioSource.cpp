/*
 * Plays one main clip and any number of overlapping one-shots for a scene object. Each voice keeps
 * its own time, moved on by Advance, while the OpenAL source it sounds through is optional: with
 * no device, or none free, the voice runs on silently. The audio system calls Advance and
 * SyncDevice for registered sources, and registration lasts from OnEnable to OnDisable. system_ is
 * null outside that span, so code that needs the device or group volumes checks it first. One
 * paused_ flag covers the main clip and the one-shots together.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Field("mute", &AudioSource::mute)
      .Field("group", &AudioSource::group)
      .Field("caption", &AudioSource::caption);
  t.State("gain", [](const AudioSource& s) { return s.heardGain(); });
  t.State("isPlaying", [](const AudioSource& s) { return s.isPlaying(); });
  t.State("time", [](const AudioSource& s) { return s.time(); });
  t.Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

AudioSource::AudioSource() {
  oneShots_.reserve(4);
}

AudioSource::~AudioSource() {
  if (system_) {
    // Must come before Unregister, which clears system_ and with it the way to the device.
    ForgetDevice();
    system_->Unregister(*this);
  }
}

// Zero is allowed here, but the device needs a positive pitch, so the code that fills VoiceParams
// raises it to at least 0.01.
float AudioSource::EffectivePitch() const {
  return std::clamp(pitch, 0.0f, 3.0f);
}

void AudioSource::OnEnable() {
  // Registered first, because Play needs system_ for the caption, the group volume and the device.
  engine().System<AudioSystem>().Register(*this);
  SoundGroup g;
  // Only the return value matters here. The flag limits the warning to once per source, however
  // often it is switched on.
  if (!ParseSoundGroup(group, g) && !groupWarned_) {
    groupWarned_ = true;
    log::Warning("AudioSource on \"{}\": unknown group \"{}\"; playing it as effects",
                 gameObject().name(), group);
  }
  const bool first = !everEnabled_;
  everEnabled_ = true;
  // An early Stop cancels automatic play for the first switch-on only; later ones play again. A
  // pending Play starts the clip even when playOnAwake is false.
  const bool autoPlay = playOnAwake && clip && !(first && autoPlayCancelled_);
  if (pendingPlay_ || autoPlay) {
    pendingPlay_ = false;
    Play();
  }
}

SoundGroup AudioSource::soundGroup() const {
  SoundGroup g = SoundGroup::Effects;
  // An unknown name leaves g untouched, so Effects stands.
  ParseSoundGroup(group, g);
  return g;
}

float AudioSource::SourceGain() const {
  if (mute) return 0.0f;
  const float v = std::clamp(volume, 0.0f, 1.0f);
  // Volume 0.8 in a group at 0.5 gives 0.4.
  return system_ ? v * system_->groupVolume(soundGroup()) : v;
}

void AudioSource::CaptionStart(const ClipRef& c) {
  // Muted or zero-volume sources show no caption. The listener's gain is not part of this test.
  if (!system_ || caption == "-" || SourceGain() <= 0) return;
  const std::string_view text = caption.empty() ? ClipCaption(c->name()) : caption;
  if (spatialBlend < 0.5f) {
    system_->Caption(text, nullptr);
    return;
  }
  const Vec3 at = transform().position();
  // The pointer is to a local, so it is valid only during this call.
  system_->Caption(text, &at);
}

float AudioSource::heardGain() const {
  return system_ ? SourceGain() * system_->listenerGain() : SourceGain();
}

// True when the source's own switch and its object are on but the component does not count as
// active yet.
bool AudioSource::SwitchingOn() const {
  return !isActiveAndEnabled() && enabled() && gameObject().activeInHierarchy();
}

void AudioSource::OnDisable() {
  // Stop needs system_ to give device sources back, so it runs before Unregister.
  Stop();
  if (system_) system_->Unregister(*this);
}

// Restarts the main clip and leaves the one-shots sounding. Since paused_ is shared, clearing it
// also has to resume the one-shots that Pause held on the device.
void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    // Called from a component woken before this one in the same switch-on: play once on.
    if (SwitchingOn()) {
      pendingPlay_ = clip != nullptr;
      return;
    }
    log::Warning("AudioSource on \"{}\" is switched off; Play ignored", name());
    return;
  }
  if (!clip) return;
  CaptionStart(clip);
  ReleaseVoice(main_);
  main_.Start(clip);
  paused_ = false;
  for (AudioVoice& v : oneShots_) {
    if (v.deviceSource && system_ && system_->device())
      system_->device()->SetPaused(v.deviceSource, false);
  }
  if (system_ && system_->device()) StartOnDevice(main_, true);
}

void AudioSource::Stop() {
  // Remembered for OnEnable, which has not run yet at this point.
  if (!everEnabled_) autoPlayCancelled_ = true;
  pendingPlay_ = false;
  ReleaseVoice(main_);
  for (AudioVoice& v : oneShots_) ReleaseVoice(v);
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  if (paused_) return;
  // Set even without a device, because this flag is what stops Advance.
  paused_ = true;
  AudioDevice* d = system_ ? system_->device() : nullptr;
  if (!d) return;
  d->SetPaused(main_.deviceSource, true);
  for (AudioVoice& v : oneShots_) d->SetPaused(v.deviceSource, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  AudioDevice* d = system_ ? system_->device() : nullptr;
  if (!d) return;
  d->SetPaused(main_.deviceSource, false);
  for (AudioVoice& v : oneShots_) d->SetPaused(v.deviceSource, false);
}

void AudioSource::PlayOneShot(const ClipRef& c, float volumeScale) {
  if (!c) return;
  const bool live = isActiveAndEnabled();
  if (!live && !SwitchingOn()) {
    log::Warning("AudioSource on \"{}\" is switched off; PlayOneShot ignored", name());
    return;
  }
  // Comes after the switched-off check, so an ignored call shows no caption.
  CaptionStart(c);
  oneShots_.emplace_back();
  AudioVoice& v = oneShots_.back();
  v.Start(c, std::clamp(volumeScale, 0.0f, 1.0f));
  // The voice waits in oneShots_ without a device source until SyncDevice starts it.
  if (!live) return;  // heard from the first frame it is on
  if (system_ && system_->device()) StartOnDevice(v, false);
  // A one-shot added to a paused source is held at once and goes on with UnPause.
  if (paused_ && v.deviceSource) system_->device()->SetPaused(v.deviceSource, true);
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  if (main_.active()) return true;
  for (const AudioVoice& v : oneShots_) {
    if (v.active()) return true;
  }
  return false;
}

void AudioSource::Advance(float dt) {
  if (paused_) return;
  const float p = EffectivePitch();
  if (main_.active()) {
    main_.Advance(dt, p, loop);
    if (!main_.active()) ReleaseVoice(main_);
  }
  for (size_t i = 0; i < oneShots_.size();) {
    AudioVoice& v = oneShots_[i];
    v.Advance(dt, p, false);
    if (v.active()) {
      ++i;
      continue;
    }
    ReleaseVoice(v);
    // The last voice fills the gap and i stays put, so the moved voice is advanced in this pass
    // too. The order of one-shots is therefore not kept.
    oneShots_[i] = std::move(oneShots_.back());
    oneShots_.pop_back();
  }
}

// Needs system_ and an open device; callers check both.
void AudioSource::StartOnDevice(AudioVoice& v, bool isMain) {
  AudioDevice& d = *system_->device();
  if (!v.deviceSource) v.deviceSource = d.AcquireSource();
  // deviceStarted stays false, so SyncDevice tries again on its next call.
  if (!v.deviceSource) return;  // out of device sources: this voice stays silent
  AudioDevice::VoiceParams p;
  p.gain = SourceGain() * v.volumeScale();
  p.pitch = std::max(EffectivePitch(), 0.01f);
  p.loop = isMain && loop;
  p.spatial = spatialBlend >= 0.5f;
  p.position = transform().position();
  p.minDistance = minDistance;
  p.maxDistance = maxDistance;
  // Starting at the voice's own time lets one that was silent so far join where it should be by
  // now, not at the beginning.
  d.Start(v.deviceSource, v.clip(), v.time(), p);
  v.deviceStarted = true;
}

// Paused sources are skipped, so changes to volume or position reach the device only after they
// resume.
void AudioSource::SyncDevice(AudioDevice& d) {
  if (paused_) return;
  auto sync = [&](AudioVoice& v, bool isMain) {
    if (!v.active()) return;
    if (!v.deviceStarted) {
      StartOnDevice(v, isMain);
      return;
    }
    AudioDevice::VoiceParams p;
    p.gain = SourceGain() * v.volumeScale();
    p.pitch = std::max(EffectivePitch(), 0.01f);
    p.loop = isMain && loop;
    p.spatial = spatialBlend >= 0.5f;
    if (p.spatial) p.position = transform().position();
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    d.Update(v.deviceSource, p);
  };
  sync(main_, true);
  for (AudioVoice& v : oneShots_) sync(v, false);
}

// Ends the voice as well as freeing its source, whereas ForgetDevice keeps clip and time.
void AudioSource::ReleaseVoice(AudioVoice& v) {
  if (v.deviceSource && system_ && system_->device())
    system_->device()->ReleaseSource(v.deviceSource);
  v.deviceSource = 0;
  v.Clear();
}

// Cuts the voices loose from a device that is going away. With deviceStarted cleared, SyncDevice
// can start them again on the next device from their current time.
void AudioSource::ForgetDevice() {
  AudioDevice* d = system_ ? system_->device() : nullptr;
  auto drop = [&](AudioVoice& v) {
    if (v.deviceSource && d) d->ReleaseSource(v.deviceSource);
    v.deviceSource = 0;
    v.deviceStarted = false;
  };
  drop(main_);
  for (AudioVoice& v : oneShots_) drop(v);
}

}  // namespace hush

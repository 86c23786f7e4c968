/*
 * Wraps one OpenAL device and context, plus the sources and buffers made on it. A voice borrows a
 * source id from the pool, Start attaches the clip's buffer and plays it, Update changes how it
 * sounds, and ReleaseSource puts the id back. Clips are uploaded as 16-bit data on first use and
 * cached by address, until PurgeBuffers or a reused address drops them. Id 0 means "no source"
 * throughout, and the voice methods ignore it. The al calls act on the current context, which both
 * open functions set.
 */
#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
// The browser's OpenAL has neither OpenAL Soft's limiter nor its loopback device.
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

#include <algorithm>

namespace hush {

namespace {

ALCdevice* Dev(void* p) {
  return static_cast<ALCdevice*>(p);
}
ALCcontext* AlContext(void* p) {
  return static_cast<ALCcontext*>(p);
}

// The whole mix under the master gain: her catch (her cry over the player's cry, at arm's
// length) is the loudest moment of the game and must still peak below -1 dBFS. OpenAL Soft's
// limiter stays on behind it for what nobody foresaw.
constexpr float kHeadroom = 0.45f;

}  // namespace

// Device and context are handed to the object only once both work, so each earlier failure has to
// undo by hand what was already opened.
std::unique_ptr<AudioDevice> AudioDevice::Open(const char* name, std::string& error) {
  ALCdevice* dev = alcOpenDevice(name);
  if (!dev) {
    error = name ? std::string("no device named \"") + name + "\"" : "no default output device";
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  const ALCint* attrs = nullptr;
#else
  // Attribute lists are key and value pairs closed by a single 0.
  const ALCint attrs[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
#endif
  ALCcontext* ctx = alcCreateContext(dev, attrs);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    error = "the device refused a context";
    return nullptr;
  }
  std::unique_ptr<AudioDevice> d(new AudioDevice());
  d->device_ = dev;
  d->context_ = ctx;
  const ALCchar* n = alcGetString(dev, ALC_DEVICE_SPECIFIER);
  d->name_ = n ? n : "";
  // Unity-like rolloff: inverse distance, clamped between a source's min and max distance.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return d;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int frequency, std::string& error) {
#ifdef __EMSCRIPTEN__
  (void)frequency;
  error = "the browser's OpenAL has no loopback device";
  return nullptr;
#else
  // These are extension functions, so they are looked up at run time and may be absent.
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !render) {
    error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
    return nullptr;
  }
  ALCdevice* dev = open(nullptr);
  if (!dev) {
    error = "the loopback device did not open";
    return nullptr;
  }
  // Render relies on this format: it reserves two floats for each frame.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                          ALC_FLOAT_SOFT,           ALC_FREQUENCY,   frequency,
                          ALC_OUTPUT_LIMITER_SOFT,  ALC_TRUE,        0};
  ALCcontext* ctx = alcCreateContext(dev, attrs);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    error = "the loopback device refused stereo float at " + std::to_string(frequency) + " Hz";
    return nullptr;
  }
  std::unique_ptr<AudioDevice> d(new AudioDevice());
  d->device_ = dev;
  d->context_ = ctx;
  d->name_ = "loopback";
  // A set render_ is what marks this as a loopback device.
  d->render_ = reinterpret_cast<void*>(render);
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return d;
#endif
}

// Zero or negative frames add nothing, but still return true on a loopback device.
bool AudioDevice::Render(int frames, std::vector<float>& out) {
  if (!render_ || frames <= 0) return render_ != nullptr;
#ifndef __EMSCRIPTEN__
  const size_t at = out.size();
  // Existing contents stay in front: with 100 floats in `out`, 480 frames grow it to 1060 and
  // mixing starts at index 100.
  out.resize(at + static_cast<size_t>(frames) * 2);
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_)(Dev(device_), out.data() + at, frames);
#endif
  return true;
}

// Sources go before buffers because OpenAL refuses to delete a buffer that is still attached to a
// source. all_ also holds the ids lying in free_, so walking it reaches pooled and borrowed
// sources alike.
AudioDevice::~AudioDevice() {
  alcMakeContextCurrent(AlContext(context_));
  for (uint32_t s : all_) {
    ALuint id = s;
    alSourceStop(id);
    alSourcei(id, AL_BUFFER, 0);
    alDeleteSources(1, &id);
  }
  for (auto& [clip, b] : buffers_) {
    ALuint id = b.id;
    alDeleteBuffers(1, &id);
  }
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(AlContext(context_));
  alcCloseDevice(Dev(device_));
}

// Takes the most recently released id first and creates a new one only when the pool is empty. The
// limit is on sources ever created, since all_ does not shrink while the device is open.
uint32_t AudioDevice::AcquireSource() {
  if (!free_.empty()) {
    const uint32_t s = free_.back();
    free_.pop_back();
    return s;
  }
  if (static_cast<int>(all_.size()) >= kMaxSources) return 0;
  // Clears any older error, so the check below reports on alGenSources alone.
  alGetError();
  ALuint id = 0;
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR || id == 0) return 0;
  all_.push_back(id);
  return id;
}

// Each id must come back once per acquire. A second release would list it twice in free_ and let
// two voices share one source.
void AudioDevice::ReleaseSource(uint32_t source) {
  if (source == 0) return;
  alSourceStop(source);
  // Detaching lets PurgeBuffers delete the clip's buffer later.
  alSourcei(source, AL_BUFFER, 0);
  free_.push_back(source);
}

// Returns the clip's buffer, uploading it at first use, or 0 if OpenAL reports an error. `clip`
// must not be null.
uint32_t AudioDevice::BufferFor(const ClipRef& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    // The address may have been reused by a newer clip after the old one died.
    if (it->second.clip.lock() == clip) return it->second.id;
    ALuint old = it->second.id;
    alDeleteBuffers(1, &old);
    buffers_.erase(it);
  }
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  const std::vector<int16_t> pcm = clip->ToInt16();
  // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, or 176400 bytes.
  alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->sampleRate());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    return 0;
  }
  // Stored only after a good upload. The weak reference keeps the cache from holding the clip
  // alive.
  buffers_[clip.get()] = Buffer{clip, id};
  return id;
}

void AudioDevice::Start(uint32_t source, const ClipRef& clip, float offsetSeconds,
                        const VoiceParams& p) {
  if (source == 0 || !clip || clip->frames() == 0) return;
  const uint32_t buffer = BufferFor(clip);
  if (buffer == 0) return;
  // OpenAL does not allow a new buffer on a playing source, so it is stopped first.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  // Set before playing, so the first samples already have the right gain and place.
  Update(source, p);
  alSourcef(source, AL_SEC_OFFSET, std::clamp(offsetSeconds, 0.0f, clip->length()));
  alSourcePlay(source);
}

void AudioDevice::Update(uint32_t source, const VoiceParams& p) {
  if (source == 0) return;
  alSourcef(source, AL_GAIN, std::clamp(p.gain, 0.0f, 1.0f));
  // OpenAL needs a pitch above zero, hence the small floor.
  alSourcef(source, AL_PITCH, std::clamp(p.pitch, 0.01f, 4.0f));
  alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
  if (p.spatial) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(source, AL_POSITION, p.position.x, p.position.y, -p.position.z);
    // With rolloff 1 the gain beyond the minimum distance is minimum / distance: with a minimum of
    // 1, a source 4 units away plays at 0.25.
    alSourcef(source, AL_REFERENCE_DISTANCE, std::max(0.01f, p.minDistance));
    // Keeps the far limit from falling below the near one.
    alSourcef(source, AL_MAX_DISTANCE, std::max(p.minDistance, p.maxDistance));
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
  } else {
    // Heard at the listener: no position, no attenuation.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  }
}

// The state is checked because alSourcePlay on a stopped source would start it again from the
// beginning. Only a source that was really paused resumes.
void AudioDevice::SetPaused(uint32_t source, bool paused) {
  if (source == 0) return;
  ALint state = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  if (paused && state == AL_PLAYING) alSourcePause(source);
  if (!paused && state == AL_PAUSED) alSourcePlay(source);
}

void AudioDevice::SetListener(const Vec3& position, const Quat& rotation, float gain) {
  // OpenAL is right-handed, our space left-handed (z forward): flip z everywhere so left
  // and right stay where the player expects them.
  alListener3f(AL_POSITION, position.x, position.y, -position.z);
  const Vec3 f = rotation * kForward;
  const Vec3 u = rotation * kUp;
  // Forward vector first, then up, as AL_ORIENTATION expects.
  const ALfloat ori[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
  alListenerfv(AL_ORIENTATION, ori);
  // A gain of 0.5 reaches OpenAL as 0.225.
  alListenerf(AL_GAIN, kHeadroom * std::clamp(gain, 0.0f, 1.0f));
}

void AudioDevice::PurgeBuffers() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      ALuint id = it->second.id;
      alDeleteBuffers(1, &id);
      // erase returns the next entry, so the loop must not step forward here as well.
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace hush

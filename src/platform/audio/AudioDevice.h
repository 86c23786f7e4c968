#pragma once
// The sound output: an OpenAL Soft device and context, with the buffers and sources made on
// it. One RAII owner for all of them: closing it deletes every source and buffer first.
// Only the audio system talks to it; the rest of the game sees clips and sources.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/base/Math.h"

namespace hush {

class AudioDevice {
 public:
  /// Most device sources in use at once; further voices play silently.
  static constexpr int kMaxSources = 128;

  /// Opens the device `name` (null: the default one). Null with the reason in `error`.
  static std::unique_ptr<AudioDevice> Open(const char* name, std::string& error);
  /// A device that mixes into memory when asked (OpenAL Soft's loopback), stereo 32-bit float
  /// at `frequency` Hz, so a run can record its sound on its own clock. Null with the reason.
  static std::unique_ptr<AudioDevice> OpenLoopback(int frequency, std::string& error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// The device's own name as OpenAL reports it.
  const std::string& name() const { return name_; }

  /// A free source, or 0 when all kMaxSources are taken.
  uint32_t AcquireSource();
  /// Stops the source and returns it to the pool.
  void ReleaseSource(uint32_t source);

  /// How a voice sounds this frame.
  struct VoiceParams {
    float gain = 1;   // 0..1, volume x mute
    float pitch = 1;  // > 0
    bool loop = false;
    bool spatial = false;  // 3D at `position`; else heard at the listener
    Vec3 position{0, 0, 0};
    float minDistance = 1;    // full volume within, units
    float maxDistance = 500;  // no further attenuation beyond, units
  };
  /// Starts `clip` on `source` at `offsetSeconds` with `p`.
  void Start(uint32_t source, const ClipRef& clip, float offsetSeconds, const VoiceParams& p);
  /// Changes how a started source sounds.
  void Update(uint32_t source, const VoiceParams& p);
  /// Holds or resumes a started source.
  void SetPaused(uint32_t source, bool paused);
  /// Listener pose and master gain (0..1).
  void SetListener(const Vec3& position, const Quat& rotation, float gain);
  /// Mixes the next `frames` stereo frames of everything playing and appends them, interleaved
  /// left and right, to `out`; false (nothing added) on a device that is not a loopback one.
  bool Render(int frames, std::vector<float>& out);
  /// Deletes buffers of clips no one holds any more.
  void PurgeBuffers();
  /// Buffers currently uploaded.
  size_t bufferCount() const { return buffers_.size(); }

 private:
  AudioDevice() = default;
  uint32_t BufferFor(const ClipRef& clip);

  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    uint32_t id = 0;
  };
  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  std::string name_;
  void* render_ = nullptr;  // alcRenderSamplesSOFT on a loopback device
  std::vector<uint32_t> free_;
  std::vector<uint32_t> all_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
};

}  // namespace hush

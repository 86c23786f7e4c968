#pragma once
// How a ClipRef field reads from a scene file: "preset:NAME" or a sound file path (relative
// to content/ or absolute), null for none. A clip that cannot be made is a warning and no
// clip, not a load error. Writes back the value it was read from.

#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace hush {

class AudioClip;
struct ReadContext;
struct WriteContext;
struct CopyContext;

template <typename T, typename Enable>
struct FieldCodec;

template <>
struct FieldCodec<std::shared_ptr<const AudioClip>, void> {
  static constexpr const char* kName = "sound clip";
  static bool Read(std::shared_ptr<const AudioClip>& out, const nlohmann::json& v,
                   ReadContext& ctx);
  static nlohmann::json Write(const std::shared_ptr<const AudioClip>& v, WriteContext& ctx);
  static void Copy(std::shared_ptr<const AudioClip>& d, const std::shared_ptr<const AudioClip>& s,
                   CopyContext&) {
    d = s;
  }
};

}  // namespace hush

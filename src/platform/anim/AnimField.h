#pragma once
// How clip and controller fields read from a scene file: a name from content/animations
// (a missing one is a warning and null) or an inline JSON definition (a malformed one fails
// the load), null for none. Written back as the name.

#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace hush {

class AnimationClip;
class AnimatorController;
struct ReadContext;
struct WriteContext;
struct CopyContext;

template <typename T, typename Enable>
struct FieldCodec;

template <>
struct FieldCodec<std::shared_ptr<const AnimationClip>, void> {
  static constexpr const char* kName = "animation clip";
  static bool Read(std::shared_ptr<const AnimationClip>& out, const nlohmann::json& v,
                   ReadContext& ctx);
  static nlohmann::json Write(const std::shared_ptr<const AnimationClip>& v, WriteContext& ctx);
  static void Copy(std::shared_ptr<const AnimationClip>& d,
                   const std::shared_ptr<const AnimationClip>& s, CopyContext&) {
    d = s;
  }
};

template <>
struct FieldCodec<std::shared_ptr<const AnimatorController>, void> {
  static constexpr const char* kName = "animator controller";
  static bool Read(std::shared_ptr<const AnimatorController>& out, const nlohmann::json& v,
                   ReadContext& ctx);
  static nlohmann::json Write(const std::shared_ptr<const AnimatorController>& v,
                              WriteContext& ctx);
  static void Copy(std::shared_ptr<const AnimatorController>& d,
                   const std::shared_ptr<const AnimatorController>& s, CopyContext&) {
    d = s;
  }
};

}  // namespace hush

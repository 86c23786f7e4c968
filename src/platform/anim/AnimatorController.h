#pragma once
// An animator's states as data (content/animations/controllers/<name>.json): each state
// plays one clip at a speed and may move on to another state when it has played through.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/AnimationClip.h"

namespace hush {

struct AnimatorState {
  std::string name;
  AnimClipRef clip;  // null: the state holds the pose and moves nothing
  /// Fastest speed a state or an animator plays at.
  static constexpr float kMaxSpeed = 100.0f;
  /// Playback speed of the state, multiplied by the animator's speed; limit: 0..kMaxSpeed.
  float speed = 1.0f;
  /// State entered by itself once `exitTime` (normalised) is reached; -1: none.
  int next = -1;
  float exitTime = 1.0f;
  /// Seconds of the cross-fade into `next`.
  float fade = 0.1f;
};

class AnimatorController {
 public:
  /// Finds clips named in states ("clip": "name"); may return null for a missing one.
  using ClipResolver = std::function<AnimClipRef(const std::string& name, std::string& error)>;

  /// Parses a controller document; null with the reason in `error`. Without "default" the
  /// first state in the document is the default.
  static std::shared_ptr<AnimatorController> Parse(const nlohmann::json& doc,
                                                   const std::string& name,
                                                   const ClipResolver& clips, std::string& error);
  /// Same, from text (keeps the states in file order).
  static std::shared_ptr<AnimatorController> ParseText(const std::string& text,
                                                       const std::string& name,
                                                       const ClipResolver& clips,
                                                       std::string& error);

  const std::string& name() const { return name_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const AnimatorState& state(int i) const { return states_[static_cast<size_t>(i)]; }
  /// Index of the state named `name`, or -1.
  int Find(std::string_view name) const;
  /// The state entered when an animator starts.
  int defaultState() const { return default_; }

 private:
  template <typename Json>
  static std::shared_ptr<AnimatorController> ParseImpl(const Json& doc, const std::string& name,
                                                       const ClipResolver& clips,
                                                       std::string& error);

  std::string name_;
  std::vector<AnimatorState> states_;
  int default_ = 0;
};

using ControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace hush

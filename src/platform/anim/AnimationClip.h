#pragma once
// An animation clip as data (content/animations/<name>.json): keyframed local position and
// rotation of named child objects, a root-motion track and timed events. Immutable once
// parsed and shared between every animator that plays it.

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/Math.h"

namespace hush {

/// A key at `time` seconds into the clip.
struct PositionKey {
  float time;
  Vec3 value;
};
struct RotationKey {
  float time;
  Quat value;
};

/// The keys of one animated object, found by `path` below the animated object ("" is the
/// object itself, "Body/Head" a grandchild).
struct ClipTrack {
  std::string path;
  std::vector<PositionKey> position;  // empty: position not animated
  std::vector<RotationKey> rotation;  // empty: rotation not animated
};

/// Root-motion velocity at normalised time `t` (0..1), in the object's local frame; linear
/// between keys.
struct RootMotionKey {
  float t;
  Vec3 velocity;   // units per second of clip time
  float yawSpeed;  // degrees per second of clip time, positive turns towards +x
};

/// A literal event argument; converted to the receiving method's parameter kind.
using EventArg = std::variant<bool, double, std::string, Vec3>;

/// Calls `function` ("Method" or "Type.Method") on the animated object's components when
/// playback passes `time` seconds, once per pass.
struct ClipEvent {
  float time;
  std::string function;
  std::vector<EventArg> args;  // limit: at most two
};

class AnimationClip {
 public:
  /// Shortest and longest clip the parser accepts, seconds.
  static constexpr double kMinLength = 1e-3;
  static constexpr double kMaxLength = 3600.0;
  /// Parses a clip document; null with the reason in `error`. `name` is used when the
  /// document has none.
  static std::shared_ptr<AnimationClip> Parse(const nlohmann::json& doc, const std::string& name,
                                              std::string& error);

  const std::string& name() const { return name_; }
  /// Seconds at speed 1; limit: kMinLength..kMaxLength.
  float length() const { return length_; }
  bool loop() const { return loop_; }
  /// Keys are offsets from the object's authored pose (position added, rotation applied
  /// after it) instead of absolute local values.
  bool relative() const { return relative_; }
  const std::vector<ClipTrack>& tracks() const { return tracks_; }
  /// Sorted by time.
  const std::vector<ClipEvent>& events() const { return events_; }
  bool hasRootMotion() const { return !rootMotion_.empty(); }

  /// Clip time for `time` seconds of playback: wrapped when looping, else held at the end.
  float LocalTime(double time) const;
  /// Position of a track at clip time `t` (keys' own value, not yet made relative).
  static Vec3 SamplePosition(const ClipTrack& track, float t);
  static Quat SampleRotation(const ClipTrack& track, float t);
  /// Root displacement (local frame, units) and turn (degrees) while playback moves from
  /// `from` to `to` seconds (to >= from), across loop passes when looping.
  void RootMotion(double from, double to, Vec3& displacement, float& yaw) const;
  /// Appends the events playback passes while moving from `from` to `to` seconds: each event
  /// once per loop pass, in order. `includeStart` also takes events exactly at `from`.
  void CollectEvents(double from, double to, bool includeStart,
                     std::vector<const ClipEvent*>& out) const;

 private:
  // Integral of the root-motion velocity from normalised 0 to `u` (0..1), in clip seconds.
  void Cumulative(float u, Vec3& d, float& yaw) const;

  std::string name_;
  float length_ = 1;
  bool loop_ = false;
  bool relative_ = false;
  std::vector<ClipTrack> tracks_;
  std::vector<ClipEvent> events_;
  std::vector<RootMotionKey> rootMotion_;
  std::vector<Vec3> rootCumulative_;  // integral at each key
  std::vector<float> yawCumulative_;
};

/// Normalised linear blend of rotations along the shorter arc: for the small steps between
/// keys and fade weights it is indistinguishable from slerp, at a fraction of the cost.
inline Quat BlendRotation(const Quat& a, const Quat& b, float w) {
  const Quat bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(a * (1.0f - w) + bb * w);
}

/// How components hold a clip; null means none.
using AnimClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace hush

// Scene-file reading of AnimClipRef fields.
#include "platform/anim/AnimField.h"

#pragma once
// The objects a component's clips animate, found by path below the animated object, with
// the pose each had when first found (the base of relative clips). A pose that something
// else gave the object since the last write moves that base along, so a relative clip
// plays on top of where the object was put instead of pulling it back. Paths are looked up
// when bound, not per frame; Resolve() looks again for ones not found yet.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/base/Math.h"
#include "platform/scene/Object.h"

namespace hush {

class GameObject;
class Transform;

class TrackBinder {
 public:
  /// Binding index for `path` ("" is the root itself), added on first use.
  int Bind(std::string_view path);
  /// Finds the objects of bindings that have none (or lost theirs) below `root`.
  void Resolve(GameObject& root);
  /// The bound object's transform, or null when it is missing.
  Transform* target(int i) const;
  size_t size() const { return slots_.size(); }
  /// True when every binding has its object.
  bool complete() const;
  void Clear() { slots_.clear(); }

  /// The pose a track of `clip` gives binding `i` at clip time `t` (relative clips apply
  /// their keys to the authored pose). Only the channels the track has are written.
  void Sample(const AnimationClip& clip, const ClipTrack& track, int i, float t, Vec3& pos,
              Quat& rot) const;
  /// Writes `track` of `clip` at clip time `t` to binding `i`.
  void Apply(const AnimationClip& clip, const ClipTrack& track, int i, float t);
  /// Takes a move made by someone else since the last write into the base of binding `i`;
  /// call before sampling for a write.
  void Follow(int i);
  /// Writes a sampled pose to binding `i`: the position when `channels` has 1, the
  /// rotation when it has 2.
  void Write(int i, uint8_t channels, const Vec3& pos, const Quat& rot);

 private:
  struct Slot {
    std::string path;
    Ref<GameObject> object;
    Vec3 restPosition{0, 0, 0};
    Quat restRotation{1, 0, 0, 0};
    // The pose last written, to tell our own writes from moves made by others.
    Vec3 writtenPosition{0, 0, 0};
    Quat writtenRotation{1, 0, 0, 0};
    uint8_t written = 0;
    bool everFound = false;
  };
  std::vector<Slot> slots_;
};

}  // namespace hush

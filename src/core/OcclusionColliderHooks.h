#pragma once
// Marks the player's occlusion collider; the start-up sequence switches its object on.
// Implemented by the component of a later module; core finds it with
// GetComponent<OcclusionColliderHooks>() and skips the call when nothing implements it.

namespace hush {

class OcclusionColliderHooks {
 public:
  virtual ~OcclusionColliderHooks() = default;
};

}  // namespace hush

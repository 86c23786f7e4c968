#pragma once
// A renderer hidden until an occlusion volume carried by the player overlaps it: the volumes
// report each enter and exit, and the object shows while at least one of them touches it.

#include <cstdint>
#include <vector>

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class Collider;
class MeshRenderer;
class SpriteRenderer;

class OcclusionObject : public Behaviour {
  HUSH_COMPONENT(OcclusionObject, Behaviour)
 public:
  static void Reflect(TypeBuilder<OcclusionObject>& t);

  /// The mesh and sprite renderers and the colliders on this object, collected at start.
  std::vector<Ref<MeshRenderer>> rens_;
  std::vector<Ref<SpriteRenderer>> sprites_;
  std::vector<Ref<Collider>> cols_;
  /// Occlusion volumes overlapping the object now.
  int32_t colInSight_ = 0;
  /// The renderers are on.
  bool Visible_ = false;

  void Show();
  void Hide();
  /// Shows while a volume overlaps, hides otherwise.
  void UpdateVisibility();
  /// One volume more (`add`) or one less.
  void UpdateCol(bool add_);

  void Start() override;

 private:
  void SetRenderers(bool on);
};

}  // namespace hush

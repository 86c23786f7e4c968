#pragma once
// Gives every renderer below this object the baked-light-map assignment of the renderer at the
// same place below a source object (pairwise in depth-first order), and can clear them again.

#include <vector>

#include "platform/base/Math.h"
#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class MeshRenderer;

class CopyLightmapChildren : public Behaviour {
  HUSH_COMPONENT(CopyLightmapChildren, Behaviour)
 public:
  static void Reflect(TypeBuilder<CopyLightmapChildren>& t);

  /// The object whose renderers are copied.
  Ref<GameObject> SourceLightmap_;
  /// Renderers at and below the source and this object, inactive included, depth first.
  std::vector<Ref<MeshRenderer>> SourceRen_;
  std::vector<Ref<MeshRenderer>> TargetRen_;

  /// Collects both sides and copies pairwise; logs an error when the counts differ.
  void CopyLightmaps();
  /// Clears every target's assignment (nothing when the targets were never collected).
  void ResetLightmaps();
  /// Gives one renderer a light-map index (-1 none) and scale-offset.
  void SetLightmap(MeshRenderer* TargetRenderer_, int lmIndex_, Vec4 lmScaleOffset_);

  void Awake() override;

 private:
  bool collected_ = false;
};

}  // namespace hush

#pragma once
// Gives this object's renderer the baked-light-map assignment of another object's renderer
// (or clears it when no source is set), so one baked look can be reused.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class MeshRenderer;

class CopyLightmap : public Behaviour {
  HUSH_COMPONENT(CopyLightmap, Behaviour)
 public:
  static void Reflect(TypeBuilder<CopyLightmap>& t);

  /// Object whose renderer is copied; may be empty.
  Ref<GameObject> SourceLightmap_;
  /// The source's renderer and this object's.
  Ref<MeshRenderer> SourceRen_;
  Ref<MeshRenderer> ThisRen_;

  /// Takes the renderers and copies (or clears) the assignment.
  void CopyLightmaps();
  /// Copies the source's light-map index and scale-offset onto this renderer.
  void SetLightmap();

  void Awake() override;
};

}  // namespace hush

#pragma once
// Draws a mesh (a primitive by name, or one built from data) with a material. Light-map
// index -1 means no baked light; scale-offset (1, 1, 0, 0) means the whole light map.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/mesh/Bounds.h"
#include "platform/mesh/MeshSource.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;

class MeshRenderer : public Behaviour, public MeshSource {
  HUSH_COMPONENT(MeshRenderer, Behaviour)
 public:
  /// Mesh name: a primitive ("cube", "plane", "sphere", "capsule", "cylinder", "quad") or a
  /// mesh added to the MeshLibrary.
  std::string mesh;
  Material material;
  /// Baked light map used, -1 for none.
  int lightmapIndex = -1;
  /// Scale (x, y) and offset (z, w) of the light-map coordinates.
  Vec4 lightmapScaleOffset{1, 1, 0, 0};
  /// Casts shadows from the torch.
  bool castShadows = true;

  static void Reflect(TypeBuilder<MeshRenderer>& t);

  /// The mesh drawn, resolved from `mesh` (null when the name is unknown or empty).
  const std::shared_ptr<const MeshData>& meshData() const;
  const MeshData* sharedMesh() const override { return meshData().get(); }
  /// Draws `data` instead of a named mesh (meshes built at run time, combined batches).
  void SetMesh(std::shared_ptr<const MeshData> data);

  /// Named colour properties ("_Color", "_BaseColor", "_EmissionColor").
  Color GetColor(std::string_view property) const { return material.GetColor(property); }
  /// False (logged once) for an unknown property name.
  bool SetColor(std::string_view property, const Color& c);
  /// True for the colour property names above.
  bool HasProperty(std::string_view property) const { return Material::IsColorProperty(property); }

  /// Box around the drawn mesh in world space (zero box at the object without a mesh).
  const Bounds& bounds() const;
  /// Set on the renderers a mesh combiner merged: they no longer draw on their own.
  bool combined() const { return combined_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class MeshCombiner;
  mutable std::shared_ptr<const MeshData> data_;
  mutable std::string resolvedName_;
  mutable bool resolved_ = false;
  bool custom_ = false;
  bool combined_ = false;
  mutable Bounds bounds_;
  mutable uint32_t boundsStamp_ = ~0u;
  mutable const MeshData* boundsMesh_ = nullptr;
};

}  // namespace hush

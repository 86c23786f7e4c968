#pragma once
// Merges the static meshes under its object into a few batches: one per material, light map,
// layer and cell of `cellSize` world units (so each batch still takes the lights near it).
// The merged renderers stop drawing; their objects, colliders and scripts stay.

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;

class MeshCombiner : public Behaviour {
  HUSH_COMPONENT(MeshCombiner, Behaviour)
 public:
  /// Edge of the square cells batches are split into, world units; limit: > 0.
  float cellSize = 24.0f;
  /// Objects with these tags move or fade on their own and are left alone.
  std::vector<std::string> skipTags{"Interactable", "Enemy"};
  /// Combine as soon as the object starts.
  bool combineOnStart = false;

  static void Reflect(TypeBuilder<MeshCombiner>& t);

  /// Merges everything under the object now. False (and `failed()`) when a mesh could not be
  /// merged; the renderers then stay as they were. A second call does nothing.
  bool CombineAll();
  /// Combining has finished (successfully or not).
  bool isCombined() const { return combined_ || failed_; }
  bool failed() const { return failed_; }
  /// Batches made by the last combine.
  int batchCount() const { return batchCount_; }
  /// Renderers merged into them.
  int mergedCount() const { return mergedCount_; }

  void Start() override;

 private:
  void Bind() { CombineAll(); }
  bool combined_ = false;
  bool failed_ = false;
  int batchCount_ = 0;
  int mergedCount_ = 0;
};

}  // namespace hush

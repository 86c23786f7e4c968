#pragma once
// Shows the active navigation mesh in the windowed game: a flat, unlit overlay drawn by a
// MeshRenderer on an object of its own, rebuilt whenever the mesh changes. Switch the
// component off to hide it. Needs the render module's MeshRenderer (found by type name, so
// the navigation module does not link the renderer); without it the view logs once and
// stays empty.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"

namespace hush {

template <typename T>
class TypeBuilder;

class NavMeshDebugView : public Behaviour {
  HUSH_COMPONENT(NavMeshDebugView, Behaviour)
 public:
  static void Reflect(TypeBuilder<NavMeshDebugView>& t);

  /// Overlay colour (alpha below 1 draws it see-through).
  Color color{0.15f, 0.6f, 1.0f, 0.45f};
  /// Height above the mesh, units, so the overlay does not flicker against the floor.
  float lift = 0.03f;

  /// The object holding the overlay's renderer, or null before the first mesh.
  GameObject* view() const { return view_.get(); }
  /// Triangles in the overlay.
  int triangleCount() const { return static_cast<int>(corners_.size() / 3); }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Rebuild();

  Ref<GameObject> view_;
  std::vector<Vec3> corners_;
  std::string meshName_;
  uint32_t seenVersion_ = ~0u;
  int serial_ = 0;
  bool warned_ = false;
};

}  // namespace hush

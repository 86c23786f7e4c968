#pragma once
// Places the reticle on the nearest surface along the view's centre line, scaled with the
// distance so that it keeps its apparent size. Sits directly below an object at the camera's
// pose, in front of the camera; its local z is the longest reach.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/ReticleRole.h"

namespace hush {

class Camera;
class PhysicsWorld;
class ReticleSprite;

class Reticle : public Behaviour, public ReticleRole {
  HUSH_COMPONENT(Reticle, Behaviour)
 public:
  static void Reflect(TypeBuilder<Reticle>& t);

  /// The sprite component below.
  Ref<ReticleSprite> ReticleSprite_;
  /// Local position and scale at creation.
  Vec3 OriginalPosition_{0, 0, 1};
  Vec3 IdleScale_{1, 1, 1};
  /// Layers "Default", "Enemies", "Tool", "UI".
  int LayerMask_ = 0;
  /// Nearer surfaces do not carry the reticle outside VR, units.
  float MinRayDistance_ = 0.5f;
  /// Ray length: the z of the original position, units.
  float MaxRayDistance_ = 1.0f;
  /// Placement runs.
  bool _active = true;
  /// The settings' useVR.
  bool VRMode_ = false;
  /// Distance of the last hit, units; 0 without one.
  float hitDistance = 0;

  /// Placement on.
  void ShowReticle();
  /// Placement off and the sprite hidden.
  void HideReticle() override;
  void SetReticleActive(bool active) override { _active = active; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  Ref<Camera> camera_;
  PhysicsWorld* physics_ = nullptr;
};

}  // namespace hush

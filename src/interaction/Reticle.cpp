/*
 * Casts a ray through the middle of the view each frame and puts the reticle at the distance it
 * hits, or back at its original place when it hits nothing. Awake must run first, since it fetches
 * the physics world that Update uses unchecked and derives the ray length. The look belongs to
 * ReticleSprite; this class only switches its renderer on and off.
 */
#include "interaction/Reticle.h"

#include "core/Settings.h"
#include "interaction/ReticleSprite.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"

namespace hush {

void Reticle::Reflect(TypeBuilder<Reticle>& t) {
  t.Field("_ReticleSprite", &Reticle::ReticleSprite_)
      .Field("_OriginalPosition", &Reticle::OriginalPosition_)
      .Field("_IdleScale", &Reticle::IdleScale_)
      .Field("_LayerMask", &Reticle::LayerMask_)
      .Field("_MinRayDistance", &Reticle::MinRayDistance_)
      .Field("_MaxRayDistance", &Reticle::MaxRayDistance_)
      .Field("_active", &Reticle::_active)
      .Field("_VRMode", &Reticle::VRMode_)
      .Field("hitDistance", &Reticle::hitDistance)
      .Plays<ReticleRole>();
  t.Method("ShowReticle", &Reticle::ShowReticle).Method("HideReticle", &Reticle::HideReticle);
}

void Reticle::Awake() {
  OriginalPosition_ = transform().localPosition();
  MinRayDistance_ = 0.5f;
  // The local z sets the reach: an object placed at z = 3 casts a ray 3 units long.
  MaxRayDistance_ = OriginalPosition_.z;
  ReticleSprite_ = GetComponentInChildren<ReticleSprite>(true);
  IdleScale_ = transform().localScale();
  physics_ = &engine().System<PhysicsWorld>();
  LayerMask_ = static_cast<int>(physics_->LayerMask({"Default", "Enemies", "Tool", "UI"}));
  _active = true;
}

void Reticle::Start() {
  if (Settings* s = Settings::Instance(engine())) VRMode_ = s->useVR;
}

void Reticle::Update() {
  if (!_active) return;
  Camera* cam = camera_.get();
  if (!cam) {
    // The camera is looked up again only while none is held, so one that appears later is still
    // picked up.
    camera_ = cam = Camera::main(engine());
    if (!cam) return;
  }
  const ViewRay ray = cam->ViewportPointToRay(Vec3(0.5f, 0.5f, 0));
  RaycastHit hit;
  ReticleSprite* sprite = ReticleSprite_.get();
  if (physics_->Raycast(ray.origin, ray.direction, hit, MaxRayDistance_,
                        static_cast<uint32_t>(LayerMask_))) {
    hitDistance = hit.distance;
    // The early return skips the ShowReticle call at the end, which would turn the sprite on
    // again, and leaves position and scale as they were.
    if (hit.distance <= MinRayDistance_ && !VRMode_) {
      if (sprite) sprite->HideReticle(false);
      return;
    }
    transform().SetLocalPosition(Vec3(0, 0, hit.distance));
    // Apparent size goes with size over distance, so a surface at 2 units doubles the idle scale.
    transform().SetLocalScale(IdleScale_ * hit.distance);
  } else {
    hitDistance = 0;
    transform().SetLocalPosition(OriginalPosition_);
    transform().SetLocalScale(IdleScale_ * MaxRayDistance_);
  }
  if (sprite) sprite->ShowReticle();
}

void Reticle::ShowReticle() {
  _active = true;
}

void Reticle::HideReticle() {
  // Without the cleared flag the next Update would switch the renderer on again. The renderer is
  // disabled directly, so an active look is hidden too.
  _active = false;
  if (ReticleSprite* s = ReticleSprite_.get()) {
    if (SpriteRenderer* r = s->Renderer_.get()) r->SetEnabled(false);
  }
}

}  // namespace hush

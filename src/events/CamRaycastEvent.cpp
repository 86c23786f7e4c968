/*
 * Casts a look ray each frame and turns its results into single Activate and Deactivate calls.
 * Activated_ remembers whether the view was on a tagged object in the previous frame, and
 * LastEventer_ which trigger must be told when the view leaves.
 */
#include "events/CamRaycastEvent.h"

#include "events/EventerRaycast.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"

namespace hush {

void CamRaycastEvent::Reflect(TypeBuilder<CamRaycastEvent>& t) {
  t.Field("_Activated", &CamRaycastEvent::Activated_)
      .Field("_LastEventer", &CamRaycastEvent::LastEventer_)
      .Field("_LastHit", &CamRaycastEvent::LastHit_);
}

void CamRaycastEvent::Awake() {
  cam_ = GetComponent<Camera>();
  physics_ = &engine().System<PhysicsWorld>();
}

void CamRaycastEvent::Update() {
  Vec3 origin = transform().position();
  Vec3 dir = transform().forward();
  // Without a Camera on this object the ray runs along its own forward axis.
  if (Camera* cam = cam_.get()) {
    const ViewRay ray = cam->ViewportPointToRay(Vec3(0.5f, 0.5f, 0));
    origin = ray.origin;
    dir = ray.direction;
  }
  RaycastHit hit;
  const bool seen = physics_->Raycast(origin, dir, hit, kRayLength) && hit.gameObject &&
                    hit.gameObject->CompareTag("EventRaycast");
  // An untagged hit counts as seeing nothing, so this becomes null.
  LastHit_ = seen ? hit.gameObject : nullptr;
  if (seen) {
    // Already looking at one: turning straight to another activates nothing until the view
    // leaves them both.
    if (Activated_) return;
    Activated_ = true;
    if (EventerRaycast* er = hit.gameObject->GetComponent<EventerRaycast>()) {
      LastEventer_ = er;
      er->Activate();
    }
    return;
  }
  Activated_ = false;
  // Clearing the reference afterwards makes this a single call; later frames with nothing in view
  // find null here.
  if (EventerRaycast* er = LastEventer_.get()) er->Deactivate();
  LastEventer_ = nullptr;
}

}  // namespace hush

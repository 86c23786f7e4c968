/*
 * Wraps a CharacterController held as a Ref<Component> and answers two world queries through
 * PhysicsWorld. The member calls look the controller up each time and fall back to false, zero or
 * no action when it is gone. The static queries need no handle, only the engine, and filter out
 * the caller's own object. Without HUSH_HAS_PHYSICS, stubs return the same empty values and the
 * queries find nothing.
 */
#include "player/CapsuleHandle.h"

#include <vector>

#include "platform/scene/Engine.h"

#if HUSH_HAS_PHYSICS
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#endif

namespace hush {

#if HUSH_HAS_PHYSICS

namespace {
// The static downcast relies on On() being the only writer of cc_, which it fills with a
// CharacterController or null.
CharacterController* Get(const Ref<Component>& r) {
  return static_cast<CharacterController*>(r.get());
}
}  // namespace

CapsuleHandle CapsuleHandle::On(GameObject* o) {
  CapsuleHandle h;
  if (o) h.cc_ = o->GetComponent<CharacterController>();
  return h;
}
bool CapsuleHandle::enabled() const {
  CharacterController* c = Get(cc_);
  return c && c->enabled();
}
void CapsuleHandle::SetEnabled(bool on) {
  if (CharacterController* c = Get(cc_)) c->SetEnabled(on);
}
float CapsuleHandle::height() const {
  CharacterController* c = Get(cc_);
  return c ? c->height() : 0.0f;
}
void CapsuleHandle::SetHeight(float h) {
  if (CharacterController* c = Get(cc_)) c->SetHeight(h);
}
float CapsuleHandle::radius() const {
  CharacterController* c = Get(cc_);
  return c ? c->radius() : 0.0f;
}
float CapsuleHandle::skinWidth() const {
  CharacterController* c = Get(cc_);
  return c ? c->skinWidth() : 0.0f;
}
Vec3 CapsuleHandle::velocity() const {
  CharacterController* c = Get(cc_);
  return c ? c->velocity() : Vec3(0);
}
void CapsuleHandle::Move(const Vec3& displacement) {
  if (CharacterController* c = Get(cc_)) c->Move(displacement);
}

bool CapsuleHandle::RaycastDown(Engine& e, const Vec3& from, float maxDistance, Vec3& point,
                                std::string& objectName, const GameObject* ignore) {
  std::vector<RaycastHit> hits;
  e.System<PhysicsWorld>().RaycastAll(from, Vec3(0, -1, 0), hits, maxDistance);
  // Takes the first hit that passes the filter, so the order in which RaycastAll lists hits
  // decides which surface is reported. If none passes, `point` and `objectName` keep their old
  // values.
  for (const RaycastHit& hit : hits) {
    const GameObject* o = hit.gameObject;
    // A hit without an object can't belong to `ignore`, so it counts, with an empty name.
    if (ignore && o && (o == ignore || o->IsChildOf(*ignore))) continue;
    point = hit.point;
    objectName = o ? o->name() : std::string();
    return true;
  }
  return false;
}

bool CapsuleHandle::OverlapsSphere(Engine& e, const Vec3& center, float radius, uint32_t layerMask,
                                   std::vector<Collider*>& scratch, const GameObject* ignore) {
  // Drops the previous probe's colliders but keeps the vector's capacity for reuse.
  scratch.clear();
  e.System<PhysicsWorld>().OverlapSphere(center, radius, scratch, layerMask, QueryTriggers::Ignore);
  for (const Collider* c : scratch) {
    const GameObject& o = c->gameObject();
    // If the sphere touches only the ignored object and its child, the result is false; one
    // further collider, such as a floor, makes it true.
    if (!ignore || (&o != ignore && !o.IsChildOf(*ignore))) return true;
  }
  return false;
}

#else

CapsuleHandle CapsuleHandle::On(GameObject*) {
  return {};
}
bool CapsuleHandle::enabled() const {
  return false;
}
void CapsuleHandle::SetEnabled(bool) {}
float CapsuleHandle::height() const {
  return 0.0f;
}
void CapsuleHandle::SetHeight(float) {}
float CapsuleHandle::radius() const {
  return 0.0f;
}
float CapsuleHandle::skinWidth() const {
  return 0.0f;
}
Vec3 CapsuleHandle::velocity() const {
  return Vec3(0);
}
void CapsuleHandle::Move(const Vec3&) {}
bool CapsuleHandle::RaycastDown(Engine&, const Vec3&, float, Vec3&, std::string&,
                                const GameObject*) {
  return false;
}
bool CapsuleHandle::OverlapsSphere(Engine&, const Vec3&, float, uint32_t, std::vector<Collider*>&,
                                   const GameObject*) {
  return false;
}

#endif

}  // namespace hush

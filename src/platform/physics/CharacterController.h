#pragma once
// A capsule that moves by a displacement: it slides along what it touches, climbs steps up to
// `stepOffset`, walks up slopes up to `slopeLimit` and stops on steeper ones. The capsule
// stays upright whatever the object's rotation, and rests `skinWidth` above the ground. It
// is a collider too (trigger zones sense it, rays hit it, bodies bump into it) but pushes
// nothing by itself: OnControllerColliderHit tells its object's components what it touched.

#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/ControllerColliderHit.h"

class btCapsuleShape;

namespace hush {

/// Which sides of the capsule touched something during the last Move.
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
inline CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
inline bool Any(CollisionFlags f) {
  return f != CollisionFlags::None;
}

class CharacterController : public Collider {
  HUSH_COMPONENT(CharacterController, Collider)
 public:
  CharacterController();
  ~CharacterController() override;
  static void Reflect(TypeBuilder<CharacterController>& t);

  /// Full height of the capsule, caps included; limit: >= 2 x radius.
  float height() const { return height_; }
  void SetHeight(float h);
  /// Radius; limit: > 0.
  float radius() const { return radius_; }
  void SetRadius(float r);
  /// Capsule centre in the object's local space.
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);
  /// Gap kept between the capsule and what it touches; limit: > 0.
  float skinWidth() const { return skinWidth_; }
  void SetSkinWidth(float w);
  /// Tallest step climbed without jumping, units; limit: >= 0.
  float stepOffset() const { return stepOffset_; }
  void SetStepOffset(float s);
  /// Steepest walkable slope, degrees 0..90.
  float slopeLimit() const { return slopeLimit_; }
  void SetSlopeLimit(float degrees);

  /// Moves by `displacement` (world units), sliding and climbing; moves the object's
  /// transform. Does nothing while the controller is switched off.
  CollisionFlags Move(const Vec3& displacement);
  /// Touching ground after the last Move.
  bool isGrounded() const { return Any(flags_ & CollisionFlags::Below); }
  /// Distance actually moved in the last Move divided by the frame time, units/s.
  const Vec3& velocity() const { return velocity_; }
  /// What the last Move touched.
  CollisionFlags collisionFlags() const { return flags_; }

  void OnDisable() override;

 protected:
  LocalShape localShape() const override;

 private:
  enum class Pass : uint8_t { Up, Side, Down };
  struct Sweep;

  // One pass of collide-and-slide from `pos` along `move`; returns the distance covered.
  float SlidePass(Vec3& pos, Vec3 move, Pass pass, CollisionFlags& flags, int maxIterations);
  bool SweepCapsule(const Vec3& from, const Vec3& to, Sweep& out);
  bool WalkableBelow(const Vec3& contact, const Vec3& capsuleCentre);
  void RecoverFromPenetration(Vec3& pos);
  bool MayOverlap(const Vec3& pos);
  void RecordHit(const Sweep& s, const Vec3& dir, float travelled);
  void DeliverHits();
  void UpdateCapsuleShape();
  void GatherNear(const Vec3& lo, const Vec3& hi);

  float height_ = 2.0f;
  float radius_ = 0.5f;
  Vec3 center_{0, 0, 0};
  float skinWidth_ = 0.08f;
  float stepOffset_ = 0.3f;
  float slopeLimit_ = 45.0f;

  Vec3 velocity_{0, 0, 0};
  CollisionFlags flags_ = CollisionFlags::None;
  std::unique_ptr<btCapsuleShape> sweepShape_;  // capsule grown by the skin
  std::unique_ptr<btCollisionObject> probe_;    // for overlap recovery
  float sweepRadius_ = -1, sweepHalfSegment_ = -1;
  std::vector<ControllerColliderHit> hits_;  // of the current Move, one per collider
  std::vector<Ref<Collider>> hitRefs_;
  float walkableCos_ = 0.7071f;   // cos(slopeLimit)
  bool landedSteep_ = false;      // the last down pass ended on a slope too steep to stand on
  uint32_t settledChange_ = ~0u;  // transform change count when the last move ended
  uint32_t settledStep_ = 0;      // the world's next step number then
  float stepTop_ = 0;             // highest edge this move may stand on: feet + stepOffset
  bool delivering_ = false;
  struct Near {
    btCollisionObject* object;
    Vec3 lo, hi;  // its world box
  };
  std::vector<Near> near_;       // what may block the current move; kept for its capacity
  Vec3 nearLo_{0}, nearHi_{-1};  // the box near_ was gathered for
};

}  // namespace hush

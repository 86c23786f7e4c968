#pragma once
// What the physics world knows about one Bullet collision object: its owner and the facts
// the pair filter and the queries need without touching the scene. Physics sources only.

#include <cstdint>

namespace hush {

class Collider;
class Rigidbody;

struct PhysicsProxy {
  /// The collider of a standalone object (static collider, trigger, character controller).
  Collider* collider = nullptr;
  /// The body a compound belongs to, or the body a standalone trigger moves with.
  Rigidbody* body = nullptr;
  /// Layer 0..31 that decides which other layers it meets.
  int layer = 0;
  bool trigger = false;
  /// A body the simulation moves (not kinematic).
  bool dynamic = false;
  /// Never still for long: bodies, controllers and triggers carried by a body.
  bool mover = false;
  /// Collides with nothing (the stand-in shape of a body without solid colliders).
  bool inert = false;
  /// A component on the collider's object (or its body's) hears trigger contacts; a trigger
  /// pair in which neither side hears is never made.
  bool hears = false;
  /// Step in which the object last moved; pairs of two still objects skip the narrow phase.
  uint32_t movedStep = 0;
};

}  // namespace hush

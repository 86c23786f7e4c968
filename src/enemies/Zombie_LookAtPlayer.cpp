/*
 * Passes the player's entry into and exit from the trigger on to the head found at Awake, and does
 * nothing without a head.
 */
#include "enemies/Zombie_LookAtPlayer.h"

#include "enemies/ZombieAnimated_Head.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

namespace {

// The collider may sit on an untagged child, so the tag of the body it belongs to counts too.
bool IsPlayer(Collider& c) {
  if (c.CompareTag("Playr")) return true;
  const Rigidbody* rb = c.attachedRigidbody();
  return rb && rb->CompareTag("Playr");
}

}  // namespace

void Zombie_LookAtPlayer::Reflect(TypeBuilder<Zombie_LookAtPlayer>& t) {
  (void)t;
}

void Zombie_LookAtPlayer::Awake() {
  head_ = GetComponentInChildren<ZombieAnimated_Head>(true);
}

void Zombie_LookAtPlayer::OnTriggerEnter(Collider& other) {
  if (ZombieAnimated_Head* h = head_.get(); h && IsPlayer(other)) h->FollowPlayer();
}

void Zombie_LookAtPlayer::OnTriggerExit(Collider& other) {
  if (ZombieAnimated_Head* h = head_.get(); h && IsPlayer(other)) h->StopFollow();
}

}  // namespace hush

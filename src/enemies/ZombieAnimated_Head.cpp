#include "enemies/ZombieAnimated_Head.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

namespace {

/// `from` turned towards `to` by at most `degrees`.
Quat RotateTowards(const Quat& from, const Quat& to, float degrees) {
  const float d = std::min(std::abs(glm::dot(from, to)), 1.0f);
  const float angle = glm::degrees(2.0f * std::acos(d));
  if (angle <= degrees || angle < 1e-4f) return to;
  return glm::slerp(from, to, degrees / angle);
}

}  // namespace

void ZombieAnimated_Head::Reflect(TypeBuilder<ZombieAnimated_Head>& t) {
  t.Field("_Speed", &ZombieAnimated_Head::Speed_)
      .Field("LookAtPlayer", &ZombieAnimated_Head::LookAtPlayer);
  t.Method("FollowPlayer", &ZombieAnimated_Head::FollowPlayer)
      .Method("StopFollow", &ZombieAnimated_Head::StopFollow);
}

void ZombieAnimated_Head::Start() {
  player_ = engine().FindWithTag("Playr");
  if (!player_) {
    log::Error("Cant Grab Player on Zombie_Lookatplayer");
    Destroy(this);
    return;
  }
  // Kept relative to the body: a rest pose fixed in the world would twist the head round as
  // the zombie turns.
  Transform& tr = transform();
  const Quat world = LookRotation(glm::normalize(tr.forward() - Vec3(0, 0.8f, 0)));
  rest_ = tr.localRotation() * glm::inverse(tr.rotation()) * world;
  pose_ = tr.localRotation();
}

// After the animation step, which poses the head bone afresh every frame: the turn is kept
// here and laid over it.
void ZombieAnimated_Head::LateUpdate() {
  Transform& tr = transform();
  const float rate = Speed_ * engine().clock().fixedDeltaTime();
  if (LookAtPlayer) {
    if (GameObject* p = player_.get()) {
      const Vec3 dir = p->transform().position() - (tr.position() - Vec3(0, 0.5f, 0));
      if (glm::length(dir) > 1e-4f) {
        const Quat parent = tr.rotation() * glm::inverse(tr.localRotation());
        const Quat target = glm::inverse(parent) * LookRotation(glm::normalize(dir));
        pose_ = RotateTowards(pose_, target, rate);
      }
    }
  } else if (pose_ != rest_) {
    pose_ = RotateTowards(pose_, rest_, rate * 0.5f);
  }
  tr.SetLocalRotation(pose_);
}

}  // namespace hush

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
  rest_ = LookRotation(glm::normalize(transform().forward() - Vec3(0, 0.8f, 0)));
}

void ZombieAnimated_Head::Update() {
  Transform& tr = transform();
  const float rate = Speed_ * engine().clock().fixedDeltaTime();
  if (LookAtPlayer) {
    GameObject* p = player_.get();
    if (!p) return;
    const Vec3 dir = p->transform().position() - (tr.position() - Vec3(0, 0.5f, 0));
    if (glm::length(dir) < 1e-4f) return;
    tr.SetRotation(RotateTowards(tr.rotation(), LookRotation(glm::normalize(dir)), rate));
  } else if (tr.rotation() != rest_) {
    tr.SetRotation(RotateTowards(tr.rotation(), rest_, rate * 0.5f));
  }
}

}  // namespace hush

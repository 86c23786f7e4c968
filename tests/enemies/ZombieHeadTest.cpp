#include <gtest/gtest.h>

#include "ZombieWorld.h"
#include "enemies/ZombieAnimated_Head.h"
#include "platform/nav/NavMeshAgent.h"

namespace hush::test {
namespace {

float Degrees(const Quat& a, const Quat& b) {
  return glm::degrees(2.0f * std::acos(std::min(std::abs(glm::dot(a, b)), 1.0f)));
}

// The template's head hangs at rest relative to the body, and turns to a player who comes
// within the zone around the zombie.
TEST(ZombieHead, RestsWithTheBodyAndLooksAtAPlayerWithinItsZone) {
  ZombieWorld w;
  ASSERT_TRUE(w.Load({ZombieAt("Zombie", 0, 18, ", \"HP\": 3", 180)}));
  Transform& head = w.Find("/Zombie/Head")->transform();
  ZombieAnimated_Head* h = w.Get<ZombieAnimated_Head>("/Zombie/Head");
  ASSERT_NE(h, nullptr);
  w.Seconds(3.0f);  // hangs down to its rest pose
  EXPECT_FALSE(h->LookAtPlayer);
  const Quat rest = head.localRotation();
  EXPECT_LT(head.forward().y, -0.5f) << "the head hangs";

  // The body turns; the head stays in its pose on the body.
  GameObject* z = w.Find("/Zombie");
  z->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
  w.Seconds(1.0f);
  EXPECT_LT(Degrees(head.localRotation(), rest), 1.0f);

  // The zombie comes within its zone of the player at the origin: the head looks at them.
  ASSERT_TRUE(w.Get<NavMeshAgent>("/Zombie")->Warp(Vec3(0, 0.9f, 4)));
  z->transform().SetRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
  w.Seconds(3.0f);
  EXPECT_TRUE(h->LookAtPlayer);
  const Vec3 toPlayer = glm::normalize(w.Find("/Player")->transform().position() -
                                       (head.position() - Vec3(0, 0.5f, 0)));
  EXPECT_GT(glm::dot(head.forward(), toPlayer), 0.95f);
}

}  // namespace
}  // namespace hush::test

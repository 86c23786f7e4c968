/*
 * Runs the ZombieYard scene itself to check the gun and its ammunition, the alarmed zombies and
 * the crate. The fixture gives each test a fresh world, loads the scene and lets a second of game
 * time pass. The tests then find objects by path, act on them through components or transforms,
 * step frames and read the outcome.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "app/Modules.h"
#include "enemies/Enemy.h"
#include "enemies/Gun.h"
#include "interaction/Interactable.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

namespace hush::test {
namespace {

class ZombieYard : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes(w_->types());
    w_->scenes().LoadScene("ZombieYard");
    w_.Seconds(1.0f);  // the player wakes
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
    // player unchecked.
    ASSERT_NE(w_.Find("/Player"), nullptr);
  }
  TestWorld w_;
};

TEST_F(ZombieYard, TheGunFliesIntoTheTrayAndShowsItsCartridges) {
  GameObject* gun = w_.Find("/Objects/Gun");
  ASSERT_NE(gun, nullptr);
  EXPECT_FALSE(w_.Find("/HUD/AmmoText")->activeSelf());
  gun->GetComponent<Interactable>()->Action();
  w_.Seconds(3.0f);  // about 3.8 units at 1.7 units a second
  EXPECT_EQ(gun->parent(), w_.Find("/Player/Body/Head/Eyes/Camera/ItemTray"));
  EXPECT_LT(glm::length(gun->transform().localPosition()), 0.01f);
  EXPECT_TRUE(w_.Find("/HUD/AmmoText")->activeSelf());
  EXPECT_EQ(w_.Find("/HUD/AmmoText")->GetComponent<Text>()->text, "8/8");
  w_.Find("/Objects/Ammo")->GetComponent<Interactable>()->Action();
  w_.Frames(1);
  // The box's eight cartridges go to the second number; the first stays at 8.
  EXPECT_EQ(w_.Find("/HUD/AmmoText")->GetComponent<Text>()->text, "8/16");
}

TEST_F(ZombieYard, AlarmedZombiesComeThroughTheDoorAndStrike) {
  Player* player = w_.Find("/Player")->GetComponent<Player>();
  const int hp = player->HP;
  int opened = 0;
  for (Enemy* e : w_.Find("/Objects")->GetComponentsInChildren<Enemy>()) e->AttackPlayer();
  // At 50 frames a second this allows 30 s, and it ends early at the first change of HP.
  for (int i = 0; i < 30 * 50 && player->HP == hp; ++i) {
    w_.Frames(1);
    // This sums over zombies and frames, so it does not count doors; only zero or above zero
    // matters.
    for (Enemy* e : w_.Find("/Objects")->GetComponentsInChildren<Enemy>())
      opened += e->lastDoor() != nullptr;
  }
  EXPECT_GT(opened, 0) << "a zombie opened the door on its way";
  EXPECT_LT(player->HP, hp);
}

// Over the gap there is no floor to lift it onto: it comes back where it lay, and stays.
TEST_F(ZombieYard, ACrateDroppedIntoTheGapComesBackWhereItLay) {
  GameObject* crate = w_.Find("/Objects/Crate");
  ASSERT_NE(crate, nullptr);
  const Vec3 start = crate->transform().position();
  crate->transform().SetPosition(Vec3(-4, 0.5f, 2));
  bool fell = false, back = false;
  for (int i = 0; i < 150 && !back; ++i) {
    w_.Frames(1);
    const Vec3 p = crate->transform().position();
    fell = fell || p.y < -0.5f;
    // A return counts only once a fall below -0.5 has been seen.
    back = fell && glm::length(p - start) < 0.1f;
  }
  EXPECT_TRUE(back);
  w_.Seconds(2.0f);
  EXPECT_LT(glm::length(crate->transform().position() - start), 0.1f) << "it does not fall again";
}

}  // namespace
}  // namespace hush::test

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ZombieWorld.h"
#include "enemies/Enemy.h"
#include "enemies/GlitchCheck.h"
#include "enemies/Gun.h"
#include "enemies/objAmmo.h"
#include "interaction/Hand.h"
#include "interaction/Interactable.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Role.h"
#include "platform/ui/Text.h"

namespace hush::test {
namespace {

/// The player's taken gun with its text, as a player child (the player's hand fires it).
std::string GunChildren(int magazine, int reserve) {
  return R"({"name": "GunModel", "components": [{"type": "Gun", "_Active": true, "_Ammo": )" +
         std::to_string(magazine) + R"(, "_AmmoBackup": )" + std::to_string(reserve) +
         R"(, "_AmmoText": {"ref": "/Player/GunModel/AmmoText", "component": "Text"},
             "_MuzzleFlash": {"ref": "/Player/GunModel/Flash"}}],
       "children": [{"name": "AmmoText", "components": [{"type": "Text"}]},
                    {"name": "Flash", "active": false}]})";
}

std::string AmmoText(ZombieWorld& w) {
  return w.Get<Text>("/Player/GunModel/AmmoText")->text;
}

struct FocusCase {
  float distance;
  bool inReach;
};

void PrintTo(const FocusCase& c, std::ostream* os) {
  *os << "zombie " << c.distance << " away" << (c.inReach ? ", in reach" : ", out of reach");
}

class GunFocus : public ::testing::TestWithParam<FocusCase> {};

/// The zombie at `path` put where the eye ray, from the camera's near plane, meets its capsule
/// at `distance`. The level runs in the standard mode, whose act key is E.
void FocusZombie(ZombieWorld& w, const std::string& path, float distance) {
  const Vec3 eye = w.Find("/Player/Body/Head/Eyes/Camera")->transform().position();
  GameObject* z = w.Find(path);
  const float capCentre = z->transform().position().y + 0.9f - 0.35f;
  const float dy = eye.y - capCentre;
  const float cap = dy > 0 ? std::sqrt(0.35f * 0.35f - dy * dy) : 0.35f;
  ASSERT_TRUE(w.Get<NavMeshAgent>(path)->Warp(
      Vec3(eye.x, z->transform().position().y, eye.z + distance + 0.05f + cap)));
  w.Frames(1);
}

TEST_P(GunFocus, HitsAndKillsAZombieInFocusWithinFifteenUnits) {
  const FocusCase c = GetParam();
  ZombieWorld w;
  ASSERT_TRUE(w.Load({}, Vec3(0, 1, 0), 2, GunChildren(8, 0),
                     {ZombieAt("Zombie", 0, c.distance + 1, "", 180)}));
  w.Seconds(1.0f);  // the player wakes
  FocusZombie(w, "/Objects/Zombie", c.distance);
  Enemy* e = w.Get<Enemy>("/Objects/Zombie");
  ASSERT_NE(e, nullptr);
  w.Press(KeyCode::E);
  EXPECT_EQ(e->HP, c.inReach ? 2 : 3);
  EXPECT_EQ(AmmoText(w), c.inReach ? "7/0" : "8/0");
  if (!c.inReach) return;
  EXPECT_TRUE(e->gotShot_);
  EXPECT_NE(e->GetHitRNG_, 0) << "the first hit is never hit1";
  for (int shot = 0; shot < 2; ++shot) {
    w.Seconds(0.25f);
    w.Press(KeyCode::E);
  }
  EXPECT_EQ(e->HP, 0);
  EXPECT_FALSE(e->alive);
  EXPECT_EQ(AmmoText(w), "5/0");
  w.Seconds(2.5f);
  EXPECT_TRUE(e->gameObject().GetComponentsInChildren<Collider>(true).empty());
}

INSTANTIATE_TEST_SUITE_P(Reach, GunFocus,
                         ::testing::Values(FocusCase{14.9f, true}, FocusCase{15.1f, false}));

// Without a gun the hand strikes: bare or holding a torch, it reaches a zombie at arm's
// length and none farther away.
TEST(Gun, WithoutAGunTheHandReachesNoFartherThanAPunch) {
  struct Row {
    const char* name;
    bool torch;
    float distance;
    bool hit;
  } rows[] = {
      {"a bare hand, 8 units away", false, 8.0f, false},
      {"a bare hand, at arm's length", false, 0.9f, true},
      {"a torch in hand, 8 units away", true, 8.0f, false},
      {"a torch in hand, at arm's length", true, 0.9f, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ZombieWorld w;
    // Out of view until it is put in focus, so it is judged with what the hand holds then.
    std::vector<std::string> objects = {ZombieAt("Zombie", 12, 10, "", 180)};
    if (r.torch)
      objects.push_back(R"({"name": "Torch", "template": "torch", "position": [0.5, 0.5, 0.5]})");
    ASSERT_TRUE(w.Load({}, Vec3(0, 1, 0), 2, "", objects));
    w.Seconds(1.0f);
    if (r.torch) {
      w.Get<Interactable>("/Objects/Torch")->Action();
      w.Seconds(1.0f);
      ASSERT_TRUE(w.Get<Hand>("/Player/Body/Shoulder/Arm")->CheckForItem())
          << "the torch is in hand";
    }
    FocusZombie(w, "/Objects/Zombie", r.distance);
    Enemy* e = w.Get<Enemy>("/Objects/Zombie");
    ASSERT_EQ(w.interactions()->lastRecognized.get(), &e->gameObject()) << "in focus";
    // The action input of any control mode (the standard mode's button shows for an item).
    w.interactions()->Action();
    EXPECT_EQ(e->HP, r.hit ? 2 : 3);
  }
}

// The player's own hand fires the taken gun: each hit spends a cartridge and wakes the
// zombie standing near; a press in the cooldown and the empty click hit nothing.
TEST(Gun, TheHandFiresTheTakenGunAtTheZombieInFocus) {
  ZombieWorld w;
  std::string gun = GunChildren(2, 0);
  // Only the empty click has a clip, so every one-shot on the gun's source is a click.
  gun.insert(gun.find("{\"type\": \"Gun\""), R"({"type": "AudioSource"}, )");
  gun.insert(gun.find("\"_Active\""), R"("_Empty": "preset:gun_empty", )");
  ASSERT_TRUE(w.Load({}, Vec3(0, 1, 0), 2, gun,
                     {ZombieAt("Zombie", 0, 6, "", 180), ZombieAt("Near", 12, 0)}));
  w.Seconds(1.0f);
  FocusZombie(w, "/Objects/Zombie", 5.0f);
  Enemy* e = w.Get<Enemy>("/Objects/Zombie");
  Enemy* near = w.Get<Enemy>("/Objects/Near");
  AudioSource* sound = w.Get<AudioSource>("/Player/GunModel");
  ASSERT_TRUE(near->wait);

  w.Press(KeyCode::E);
  EXPECT_EQ(e->HP, 2);
  EXPECT_EQ(AmmoText(w), "1/0");
  EXPECT_FALSE(near->wait) << "the shot alarmed the zombie nearby";

  w.Press(KeyCode::E);  // 2 frames later: within 0.21 s
  EXPECT_EQ(e->HP, 2) << "no hit during the cooldown";
  EXPECT_EQ(AmmoText(w), "1/0");

  w.Seconds(0.6f);  // past the cooldown and the hit reaction
  w.Press(KeyCode::E);
  EXPECT_EQ(e->HP, 1);
  EXPECT_EQ(AmmoText(w), "0/0");

  w.Seconds(0.6f);
  EXPECT_EQ(sound->oneShotCount(), 0);
  w.Press(KeyCode::E);
  EXPECT_EQ(e->HP, 1) << "an empty gun hits nothing";
  EXPECT_EQ(AmmoText(w), "0/0");
  EXPECT_EQ(sound->oneShotCount(), 1) << "it clicks";
  EXPECT_FALSE(w.Get<Gun>("/Player/GunModel")->GunCooldown_) << "the click starts no shot";

  // A box brings cartridges, and the next press fires again.
  w.Get<Gun>("/Player/GunModel")->AddAmmo(3);
  EXPECT_EQ(AmmoText(w), "3/0");
  w.Press(KeyCode::E);
  EXPECT_EQ(e->HP, 0);
  EXPECT_EQ(AmmoText(w), "2/0");
}

// A gun still lying in the level (not taken) is not the hand's: nothing is fired, and with an
// empty hand the standard mode offers no action on the enemy.
TEST(Gun, AGunNotTakenIsNotFired) {
  ZombieWorld w;
  std::string gun = GunChildren(8, 0);
  gun.replace(gun.find("\"_Active\": true"), 15, "\"_Active\": false");
  ASSERT_TRUE(w.Load({}, Vec3(0, 1, 0), 2, gun, {ZombieAt("Zombie", 0, 6, "", 180)}));
  w.Seconds(1.0f);
  FocusZombie(w, "/Objects/Zombie", 5.0f);
  w.Press(KeyCode::E);
  EXPECT_EQ(w.Get<Enemy>("/Objects/Zombie")->HP, 3);
  EXPECT_EQ(AmmoText(w), "8/0");
}

// The tray holds one weapon: a second one offered stays lying, switched off.
TEST(Gun, ASecondGunOfferedWhileTheTrayIsTakenStaysOff) {
  ZombieWorld w;
  ASSERT_TRUE(w.Load({R"({"name": "First", "template": "gun", "position": [0.4, 0.5, 1]})",
                      R"({"name": "Second", "template": "gun", "position": [-0.4, 0.5, 1]})"}));
  w.Seconds(0.5f);
  w.Get<Interactable>("/First")->Action();
  w.Seconds(1.0f);
  GameObject* tray = w.engine().FindWithTag("ItemTray");
  ASSERT_NE(tray, nullptr);
  ASSERT_EQ(tray->children().size(), 1u);
  EXPECT_TRUE(tray->children().front()->GetComponent<Gun>()->Active_) << "the first is taken";
  w.Get<Interactable>("/Second")->Action();
  w.Seconds(1.0f);
  Gun* second = w.Get<Gun>("/Second");
  ASSERT_NE(second, nullptr) << "the second gun left its place";
  EXPECT_FALSE(second->Active_);
  EXPECT_EQ(tray->children().size(), 1u);
}

TEST(Gun, AlarmWakesOnlyTheZombiesWithinItsRadiusButNotTheOneShot) {
  ZombieWorld w;
  // The gun sits at the player's root (0, 1, 0); zombies stand 0.1 lower.
  auto at = [](float d) { return std::sqrt(d * d - 0.01f); };
  ASSERT_TRUE(w.Load({}, Vec3(0, 1, 0), 2, GunChildren(8, 0),
                     {ZombieAt("Shot", 0, at(16), "", 180), ZombieAt("Near", at(17.9f), 0),
                      ZombieAt("Far", -at(18.1f), 0)}));
  Gun* gun = w.Get<Gun>("/Player/GunModel");
  ASSERT_TRUE(gun->Shoot(w.Get<Enemy>("/Objects/Shot")));
  EXPECT_TRUE(w.Get<Enemy>("/Objects/Shot")->wait) << "its own shot does not alarm it";
  EXPECT_FALSE(w.Get<Enemy>("/Objects/Near")->wait);
  EXPECT_EQ(w.Get<Enemy>("/Objects/Near")->followDistance, 30);
  EXPECT_TRUE(w.Get<Enemy>("/Objects/Far")->wait);
}

TEST(Gun, AlarmDuringAHitReactionIsIgnored) {
  ZombieWorld w;
  ASSERT_TRUE(w.Load({}, Vec3(0, 1, 0), 2, "", {ZombieAt("Zombie", 0, 14, "", 180)}));
  Enemy* e = w.Get<Enemy>("/Objects/Zombie");
  e->GetHit(1);
  w.Frames(1);
  e->wait = true;  // as if dormant again: only the hit reaction should hold it
  e->AttackPlayer();
  EXPECT_TRUE(e->wait);
}

struct AmmoCase {
  const char* what;
  int magazine, reserve;
  std::function<void(ZombieWorld&, Gun&)> act;
  const char* text;
};

TEST(Gun, MagazineReloadAndPickUp) {
  auto shots = [](int n, bool expect) {
    return [n, expect](ZombieWorld& w, Gun& g) {
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(g.Shoot(nullptr), expect);
        w.Seconds(0.25f);
      }
    };
  };
  const AmmoCase cases[] = {
      {"at creation", 8, 16, [](ZombieWorld&, Gun&) {}, "8/16"},
      {"eighth shot reloads", 8, 16, shots(8, true), "8/8"},
      {"reserve below nine moves whole", 0, 5, shots(1, true), "4/0"},
      {"add keeps a loaded magazine", 3, 0, [](ZombieWorld&, Gun& g) { g.AddAmmo(5); }, "3/5"},
      {"set 20", 2, 2, [](ZombieWorld&, Gun& g) { g.SetAmmo(20); }, "8/12"},
      {"set 6", 2, 2, [](ZombieWorld&, Gun& g) { g.SetAmmo(6); }, "6/0"},
      {"empty clicks", 0, 0, shots(2, false), "0/0"},
      {"last cartridge", 1, 0, shots(1, true), "0/0"},
      {"box", 8, 0,
       [](ZombieWorld& w, Gun&) {
         w.Get<objAmmo>("/Box")->Action();
         w.Frames(1);
         EXPECT_EQ(w.Find("/Box"), nullptr) << "the box goes away";
       },
       "8/12"},
  };
  for (const AmmoCase& c : cases) {
    SCOPED_TRACE(c.what);
    ZombieWorld w;
    ASSERT_TRUE(
        w.Load({R"({"name": "Box", "components": [{"type": "objAmmo", "_AmmunitionAmount": 12}]})"},
               Vec3(0, 1, 0), 2, GunChildren(c.magazine, c.reserve)));
    Gun* g = w.Get<Gun>("/Player/GunModel");
    c.act(w, *g);
    EXPECT_EQ(AmmoText(w), c.text);
    EXPECT_FALSE(g->GunCooldown_);
  }
}

TEST(Gun, CooldownHoldsAcrossATimeScaleChange) {
  ZombieWorld w;
  ASSERT_TRUE(w.Load({}, Vec3(0, 1, 0), 2, GunChildren(8, 0)));
  Gun* g = w.Get<Gun>("/Player/GunModel");
  ASSERT_TRUE(g->Shoot(nullptr));
  EXPECT_TRUE(w.Find("/Player/GunModel/Flash")->activeSelf());
  EXPECT_FALSE(g->Shoot(nullptr)) << "within the cooldown";
  EXPECT_EQ(AmmoText(w), "7/0") << "a refused shot uses no cartridge";
  w.engine().clock().SetTimeScale(0.25f);
  // 0.21 s of game time is 0.84 s (42 frames) of real time now.
  w.Frames(30);
  EXPECT_TRUE(g->GunCooldown_);
  EXPECT_FALSE(g->Shoot(nullptr));
  w.Frames(20);
  EXPECT_FALSE(g->GunCooldown_);
  EXPECT_FALSE(w.Find("/Player/GunModel/Flash")->activeSelf());
  EXPECT_TRUE(g->Shoot(nullptr));
  EXPECT_EQ(AmmoText(w), "6/0");
}

TEST(GlitchCheck, LiftsThePlayerAndALooseBoxBackToFloorHeight) {
  ZombieWorld w;
  ASSERT_TRUE(
      w.Load({R"({"name": "Glitch", "position": [5, -3, 0], "components": [
        {"type": "BoxCollider", "size": [4, 1, 4], "isTrigger": true}, {"type": "GlitchCheck"}]})",
              R"({"name": "Crate", "tag": "Interactable", "position": [5, -1.5, 0], "components": [
        {"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}, {"type": "Rigidbody", "mass": 2}]})"}));
  GlitchCheck* g = w.Get<GlitchCheck>("/Glitch");
  ASSERT_NE(g, nullptr);
  EXPECT_NEAR(g->playrHeight_, 1.2f, 0.05f);
  // The crate falls from below the floor into the volume.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 100; ++i) {
      w.Frames(1);
      if (w.Find("/Crate")->transform().position().y > 1.0f) return true;
    }
    return false;
  }());
  EXPECT_NEAR(w.Find("/Crate")->transform().position().y, 1.2f, 0.05f);
  EXPECT_NEAR(w.Find("/Crate")->transform().position().x, 5.0f, 0.05f);
  EXPECT_LT(glm::length(w.Find("/Crate")->GetComponent<Rigidbody>()->velocity()), 0.05f);

  w.Seconds(1.0f);
  Transform& player = w.Find("/Player")->transform();
  player.SetPosition(Vec3(5, -3, 0));
  w.Frames(3);
  EXPECT_GT(player.position().y, 0.9f);
  EXPECT_NEAR(player.position().x, 5.0f, 0.1f);
}

// A crate pushed off a ledge over a hole: lifting it where it fell would drop it in again for
// ever, so it goes back onto the ledge where it lay, still.
TEST(GlitchCheck, PutsACrateThatFellThroughAHoleBackWhereItLay) {
  ZombieWorld w;
  ASSERT_TRUE(
      w.Load({R"({"name": "Glitch", "position": [32, -4, 0], "components": [
        {"type": "BoxCollider", "size": [8, 1, 8], "isTrigger": true}, {"type": "GlitchCheck"}]})",
              R"({"name": "Ledge", "position": [30, -0.1, 0], "components": [
        {"type": "BoxCollider", "size": [1, 0.2, 1]}]})",
              R"({"name": "Crate", "tag": "Interactable", "position": [30, 0.2, 0], "components": [
        {"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}, {"type": "Rigidbody", "mass": 2}]})"}));
  GameObject* crate = w.Find("/Crate");
  Rigidbody* rb = crate->GetComponent<Rigidbody>();
  const Vec3 start = crate->transform().position();
  rb->SetVelocity(Vec3(4, 0, 0));
  bool fell = false;
  for (int i = 0; i < 200 && !fell; ++i) {
    w.Frames(1);
    fell = crate->transform().position().y < -1.0f;
  }
  ASSERT_TRUE(fell) << "the crate went over the edge";
  w.Seconds(4.0f);
  EXPECT_NEAR(crate->transform().position().x, start.x, 0.1f);
  EXPECT_NEAR(crate->transform().position().y, start.y, 0.1f);
  EXPECT_LT(glm::length(rb->velocity()), 0.05f);
}

}  // namespace
}  // namespace hush::test

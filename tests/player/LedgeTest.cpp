// The player where the pull cannot move it: on the edge of low furniture, pinned above the
// floor, wedged between slopes. The keys reach the motor through the touch movement, which
// hands over nothing while the motor says the player is off the ground.

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "player/RBCharacterController.h"
#include "player/TouchMovement.h"

#include "platform/physics/CharacterController.h"

namespace hush::test {
namespace {

// The bedroom's broken bed as a grown room places it: a frame tilted 4 degrees and a low
// mattress turned 20 degrees, in a room turned 270.
const char* kBrokenBed = R"({"name": "Room", "position": [-6, 0, -7.5], "euler": [0, 270, 0],
  "children": [
    {"name": "Frame", "position": [1.9, 0.2, 3.6], "euler": [0, 0, 4], "scale": [1.6, 0.4, 2.6],
     "components": [{"type": "BoxCollider"}]},
    {"name": "Mattress", "position": [1.7, 0.1, 2.4], "euler": [0, 20, 0],
     "scale": [1.5, 0.14, 2.3], "components": [{"type": "BoxCollider"}]}]})";
// On the mattress's edge, its rim beyond the ground probe's reach, 0.18 above the floor.
const Vec3 kOnTheEdge(-7.233188f, 1.0825967f, -6.517582f);

const Vec3 kKeys[] = {Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(-1, 0, 0)};

class LedgeTest : public ::testing::Test {
 protected:
  void Start(const std::vector<std::string>& extra) {
    std::vector<std::string> objs = {ManagementJson(0, false), PlayerJson(), FloorJson(100)};
    objs.insert(objs.end(), extra.begin(), extra.end());
    ASSERT_TRUE(w.Load(SceneJson("Level_2", objs)));
    w.Seconds(1.0f);
    root = w.Find("/Player");
    for (const RoleRef<MovementRole>& m : FindRoles<MovementRole>(root))
      m.component()->SetEnabled(false);
    touch = root->GetComponent<TouchMovement>();
    ASSERT_NE(touch, nullptr);
    touch->SetEnabled(true);
    motor = root->GetComponent<RBCharacterController>();
    ASSERT_TRUE(motor->active);
  }
  // Places the player at `at` and lets one frame settle it there.
  void Place(const Vec3& at) {
    root->transform().SetPosition(at);
    motor->Move(Vec3(0));
    touch->GrabSpeed(Vec3(0));
    w.Frames(1);
  }
  // Holds `key` on the stick for `frames`; returns how far the player went.
  Vec3 Hold(const Vec3& key, int frames) {
    const Vec3 a = root->transform().position();
    for (int i = 0; i < frames; ++i) {
      touch->GrabSpeed(key);
      w.Frames(1);
    }
    return root->transform().position() - a;
  }
  GameWorld w;
  GameObject* root = nullptr;
  TouchMovement* touch = nullptr;
  RBCharacterController* motor = nullptr;
};

TEST_F(LedgeTest, EveryKeyTakesThePlayerOffTheEdgeOfALowTurnedBox) {
  Start({kBrokenBed});
  for (const Vec3& key : kKeys) {
    SCOPED_TRACE(testing::Message() << "key " << key.x << "," << key.y);
    Place(kOnTheEdge);
    EXPECT_TRUE(motor->_isGrounded) << "resting on the edge is standing";
    const Vec3 d = Hold(key, 50);
    EXPECT_GT(glm::length(Vec3(d.x, 0, d.z)), 1.0f);
    EXPECT_TRUE(motor->_isGrounded) << "down on the floor or up on the bed";
  }
}

// Wherever it is, a player the motor calls off the ground is moved by the pull at least, and
// some key moves it on.
TEST_F(LedgeTest, NoPlaceTakesEveryKeyAwayFromAPlayerOffTheGround) {
  struct Row {
    const char* name;
    Vec3 at;
    bool pinned;  // pinned standing on the ledge, which then goes away
  } rows[] = {
      {"resting on the edge of a low turned box", kOnTheEdge, false},
      {"high in the air", Vec3(8, 12, 8), false},
      {"pinned above the floor", Vec3(4, 0.5f + 0.98f, 4), true},
      {"wedged between two steep slopes", Vec3(-4, 2.5f, 4), false},
  };
  Start({kBrokenBed,
         R"({"name": "Ledge", "position": [4, 0.25, 4], "components": [
             {"type": "BoxCollider", "size": [2, 0.5, 2]}]})",
         R"({"name": "SlopeA", "position": [-4.6, 1, 4], "euler": [0, 0, -60],
             "components": [{"type": "BoxCollider", "size": [2.4, 0.2, 3]}]})",
         R"({"name": "SlopeB", "position": [-3.4, 1, 4], "euler": [0, 0, 60],
             "components": [{"type": "BoxCollider", "size": [2.4, 0.2, 3]}]})"});
  GameObject* ledge = w.Find("/Ledge");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    bool anyKeyMoves = false;
    for (const Vec3& key : kKeys) {
      SCOPED_TRACE(testing::Message() << "key " << key.x << "," << key.y);
      ledge->SetActive(true);
      motor->StaticY_ = r.pinned;
      Place(r.at);
      if (r.pinned) {
        w.Frames(2);
        ledge->SetActive(false);
      }
      // Long enough for a fall from the highest place to land (12 m at 9.81 m/s²: 1.6 s).
      for (int frame = 0; frame < 120; ++frame) {
        const Vec3 d = Hold(key, 1);
        if (d == Vec3(0))
          EXPECT_TRUE(motor->_isGrounded) << "still and off the ground, frame " << frame;
        anyKeyMoves = anyKeyMoves || glm::length(Vec3(d.x, 0, d.z)) > 1e-3f;
      }
    }
    EXPECT_TRUE(anyKeyMoves);
  }
}

}  // namespace
}  // namespace hush::test

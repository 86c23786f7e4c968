// The motor and pushing on the real physics: speeds, damping, speed fades, platforms and
// pushed bodies.

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "player/Player.h"
#include "player/PushRigidbodys.h"
#include "player/RBCharacterController.h"

#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"

namespace hush::test {
namespace {

// These tests drive the motor by hand: the movement component the control set-up switched on
// would hand it its own input every frame.
void MotorAlone(GameObject* root) {
  // Goes through the role, so it catches each movement component whatever its kind. Call it after
  // the level has woken: the control set-up switches a movement on and would undo an earlier call.
  for (const RoleRef<MovementRole>& m : FindRoles<MovementRole>(root))
    m.component()->SetEnabled(false);
}

// Each test calls Start first, with the bodies it needs; until then the pointers are null. Input
// given to the motor stays in force until the next Move, so tests set it once and let time run.
class MotorTest : public ::testing::Test {
 protected:
  // `extra` holds whole scene objects as JSON, appended after the management object, the player
  // and the floor, whose top is at height 0.
  void Start(const std::vector<std::string>& extra = {}, const std::string& settings = "") {
    std::vector<std::string> objs;
    // An empty string leaves the settings object out altogether, instead of adding one with
    // default values.
    if (!settings.empty()) objs.push_back(SettingsJson(settings));
    objs.push_back(ManagementJson(0, false));
    objs.push_back(PlayerJson());
    objs.push_back(FloorJson(100));
    objs.insert(objs.end(), extra.begin(), extra.end());
    ASSERT_TRUE(w.Load(SceneJson("Level_2", objs)));
    // The player gets control during this second; the assertion on `active` below stops a test
    // whose motor would ignore its input.
    w.Seconds(1.0f);
    root = w.Find("/Player");
    MotorAlone(root);
    motor = root->GetComponent<RBCharacterController>();
    player = root->GetComponent<Player>();
    ASSERT_TRUE(motor->active);
  }
  // Horizontal distance covered per second with `input` held for `seconds`.
  Vec3 Velocity(Vec3 input, float seconds = 1.0f) {
    motor->Move(input);
    w.Seconds(0.1f);  // settle into the new speed
    const Vec3 a = root->transform().position();
    w.Seconds(seconds);
    // An average over the time, so a walk of 5.8 units in 2 s gives 2.9. Height is dropped, which
    // keeps settling on the floor out of the speeds.
    Vec3 d = (root->transform().position() - a) / seconds;
    d.y = 0;
    return d;
  }
  GameWorld w;
  GameObject* root = nullptr;
  RBCharacterController* motor = nullptr;
  Player* player = nullptr;
};

TEST_F(MotorTest, SpeedFollowsTheInputUpToTheCap) {
  Start();
  // An input of 0.3 gives 1.5, five times as much; a full stick would give 5 at that rate and is
  // held to 2.9 walking or 3.6 running. The cap applies to the length of the input, not to each
  // axis: (0.6, 0.8) has length 1, so it keeps its direction and gives 1.74 and 2.32.
  struct Row {
    Vec3 input;
    bool run;
    Vec3 expect;  // units per second, view facing +z
  } rows[] = {
      {Vec3(0, 0.3f, 0), false, Vec3(0, 0, 1.5f)},
      {Vec3(0, 1, 0), false, Vec3(0, 0, 2.9f)},
      {Vec3(0, 1, 0), true, Vec3(0, 0, 3.6f)},
      {Vec3(1, 0, 0), false, Vec3(2.9f, 0, 0)},
      {Vec3(0.6f, 0.8f, 0), false, Vec3(0.6f * 2.9f, 0, 0.8f * 2.9f)},
      {Vec3(0, 0, 0), false, Vec3(0)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.input.x << "," << r.input.y << (r.run ? " run" : ""));
    // The speed mode outlasts a row, so each row sets its own; otherwise the running row would
    // speed up those after it.
    if (r.run) {
      motor->RunSpeed();
    } else {
      motor->WalkSpeed();
    }
    const Vec3 v = Velocity(r.input);
    EXPECT_NEAR(v.x, r.expect.x, 0.1f);
    EXPECT_NEAR(v.z, r.expect.z, 0.1f);
  }
  // The probe point goes with the player, 0.1 above the capsule's bottom.
  EXPECT_NEAR(motor->GroundCheckPosition_.y, root->transform().position().y - 0.8f, 1e-4);
  EXPECT_NEAR(motor->GroundCheckPosition_.z, root->transform().position().z, 0.1f);
  // 0.9 is half the 1.8 capsule. The wide bound leaves room for the 0.08 gap that the placing
  // tests add to it.
  EXPECT_NEAR(root->transform().position().y, 0.9f, 0.15f) << "the pull keeps it on the floor";
}

TEST_F(MotorTest, DampingHalvesSidewaysAndSlowsBackwardsToAThird) {
  Start();
  // The flag works on more than its name says: sideways drops to 1.45 and backwards to about 0.97,
  // while forward stays at 2.9.
  motor->_dampXMovement = true;
  EXPECT_NEAR(Velocity(Vec3(0, -1, 0)).z, -2.9f / 3, 0.06f);
  EXPECT_NEAR(Velocity(Vec3(1, 0, 0)).x, 2.9f / 2, 0.06f);
  EXPECT_NEAR(Velocity(Vec3(0, 1, 0)).z, 2.9f, 0.1f) << "forward is not damped";
}

TEST_F(MotorTest, SetSpeedZeroStopsAndFadesAreCancelledBySpeedCalls) {
  Start();
  motor->SetSpeed(0);
  EXPECT_NEAR(glm::length(Velocity(Vec3(0, 1, 0))), 0, 1e-3);

  // Lifts the cap from 0 back to 2.9, so that the fade below starts from a known value.
  motor->WalkSpeed();
  // With `false` the fade heads for the running speed. Halfway through its 0.8 s the cap has to
  // lie strictly between 2.9 and 3.6.
  motor->FadeToSpeed(false, 0.8f);
  w.Seconds(0.4f);
  EXPECT_GT(motor->_actMaxSpeed, 2.9f);
  EXPECT_LT(motor->_actMaxSpeed, 3.6f);
  motor->WalkSpeed();
  // Longer than the 0.4 s the fade had left, so a fade still running would have taken the cap to
  // 3.6 by now.
  w.Seconds(1.0f);
  EXPECT_FLOAT_EQ(motor->_actMaxSpeed, 2.9f) << "the interrupted fade stays stopped";

  motor->FadeToSpeed(false, 0.8f);
  w.Seconds(1.0f);
  EXPECT_NEAR(motor->_actMaxSpeed, 3.6f, 0.03f);
}

TEST_F(MotorTest, InactiveOrSwitchedOffTheMotorHoldsStill) {
  Start();
  // Input is already in force when control is taken away, so the motor has to drop a held
  // direction as well as refuse a new one.
  motor->Move(Vec3(0, 1, 0));
  player->DisableControls(false);
  EXPECT_NEAR(glm::length(Velocity(Vec3(0, 1, 0))), 0, 1e-3);
  // Control comes back first, so the second standstill is due to the switched-off
  // CharacterController alone.
  player->EnableControls();
  root->GetComponent<CharacterController>()->SetEnabled(false);
  EXPECT_NEAR(glm::length(Velocity(Vec3(0, 1, 0))), 0, 1e-3);
}

TEST_F(MotorTest, PlatformTriggersCarryThePlayerAndLogOnce) {
  // The first trigger spans z 2 to 4 and the second 3.5 to 5.5. Walking 1.4 s at 2.9 takes the
  // player to about z 4.06, where its capsule, 0.3 in radius, still reaches into the first while
  // standing in the second.
  Start({R"({"name": "Lift", "tag": "PlayerPlatform", "position": [0, 1, 3], "components": [
           {"type": "BoxCollider", "size": [2, 3, 2], "isTrigger": true}]})",
         R"({"name": "Lift2", "tag": "PlayerPlatform", "position": [0, 1, 4.5], "components": [
           {"type": "BoxCollider", "size": [2, 3, 2], "isTrigger": true}]})"});
  LogCapture log;
  motor->Move(Vec3(0, 1, 0));
  w.Seconds(1.4f);  // into the first and, overlapping it, the second
  motor->Move(Vec3(0, 0, 0));
  w.Seconds(0.2f);
  EXPECT_TRUE(motor->_onPlatform);
  EXPECT_EQ(log.Count("OnPlatform"), 1);
  ASSERT_NE(root->parent(), nullptr);
  // The first platform keeps the player; entering the second neither logs again nor changes the
  // parent.
  EXPECT_EQ(root->parent()->name(), "Lift");
  const Vec3 before = root->transform().position();
  // No frame runs between this move and the check, so it is the parenting that carries the player,
  // not the motor.
  w.Find("/Lift")->transform().Translate(Vec3(1, 0, 0), Space::World);
  EXPECT_NEAR(root->transform().position().x, before.x + 1, 1e-4) << "the platform carries it";
  motor->Move(Vec3(0, 1, 0));
  // Another 5.8 units, well past the end of the second trigger at 5.5.
  w.Seconds(2.0f);
  EXPECT_FALSE(motor->_onPlatform);
  // At least one, since the player leaves two triggers on the way.
  EXPECT_GE(log.Count("LeavePlatform"), 1);
  EXPECT_EQ(root->parent(), nullptr);
}

TEST_F(MotorTest, PushesBodiesAndNotifiesTheGhostOnceInTwoSeconds) {
  Start(
      {R"({"name": "Ghost", "tag": "Ghost", "position": [0, 0, -30], "components": [{"type": "FakeGhost"}]})",
       // Light boxes: the first touch carries the capsule's walking speed, later ones almost
       // none, so one push has to show.
       R"({"name": "BoxA", "position": [-0.35, 0.6, 1.2], "components": [
           {"type": "BoxCollider", "size": [0.5, 1.2, 0.5]}, {"type": "Rigidbody", "mass": 0.1},
           {"type": "FakeMoving"}]})",
       R"({"name": "BoxB", "position": [0.35, 0.6, 1.2], "components": [
           {"type": "BoxCollider", "size": [0.5, 1.2, 0.5]}, {"type": "Rigidbody", "mass": 0.1}]})",
       R"({"name": "Pinned", "position": [0, 0.6, -1.2], "components": [
           {"type": "BoxCollider", "size": [0.5, 1.2, 0.5]},
           {"type": "Rigidbody", "mass": 1, "isKinematic": true}]})"});
  // Read after the level has run for a second, so any settling of the boxes is not taken for a
  // push.
  const float az = w.Find("/BoxA")->transform().position().z;
  const float bz = w.Find("/BoxB")->transform().position().z;
  motor->Move(Vec3(0, 1, 0));
  // The boxes' near faces are at z 0.95 and the capsule's front starts at 0.3, so contact comes
  // after about 0.2 s. With a gap of only 0.2 between the boxes, the 0.6 wide capsule meets both.
  w.Seconds(1.0f);
  EXPECT_GT(w.Find("/BoxA")->transform().position().z, az + 1e-5f);
  EXPECT_GT(w.Find("/BoxB")->transform().position().z, bz + 1e-5f);
  auto* ghost = w.Get<FakeGhost>("/Ghost");
  auto* push = w.Get<PushRigidbodys>("/Player");
  // Two bodies were pushed, but `_wait` holds back every notification after the first until the
  // pause is over.
  EXPECT_EQ(ghost->Count("SetFollowPosition"), 1);
  EXPECT_TRUE(push->_wait);
  ASSERT_TRUE(push->_lastHitObject);
  // Which box is touched first is left to the physics. Only the body that started the pause makes
  // its sound, so the expected count follows `_lastHitObject`.
  const int makeSounds = w.Get<FakeMoving>("/BoxA")->Count("MakeSound");
  EXPECT_EQ(makeSounds, push->_lastHitObject->name() == "BoxA" ? 1 : 0);

  // Backing into the kinematic body: no push, no notification.
  motor->Move(Vec3(0, -1, 0));
  // Long enough to walk back to the pinned body and for the 2 s pause to run out. Had that contact
  // counted, it would have started a new pause and `_wait` would still be set.
  w.Seconds(2.5f);
  EXPECT_FALSE(push->_wait);
  EXPECT_EQ(ghost->Count("SetFollowPosition"), 1);
  EXPECT_NEAR(w.Find("/Pinned")->transform().position().z, -1.2f, 1e-4);
}

// A loose 1 kg crate, too tall to step onto: walking into it shoves it ahead at about the
// walking pace, and neither the player nor the crate ever moves back.
TEST(MotorPush, WalkingIntoALooseCrateShovesItAhead) {
  for (float size : {0.4f, 0.5f, 0.7f}) {
    SCOPED_TRACE(size);
    // A new world for each size, so every crate starts at z 1.5 with the player at the origin.
    GameWorld w;
    const std::string s = std::to_string(size);
    ASSERT_TRUE(w.Load(SceneJson(
        "Level_2",
        {ManagementJson(0, false), PlayerJson(R"(, {"type": "PushRigidbodys"})"), FloorJson(100),
         R"({"name": "Crate", "position": [0, )" + std::to_string(size / 2) +
             R"(, 1.5], "components": [{"type": "BoxCollider", "size": [)" + s + "," + s + "," + s +
             R"(]}, {"type": "Rigidbody", "mass": 1}]})"})));
    w.Seconds(1.0f);
    GameObject* root = w.Find("/Player");
    GameObject* crate = w.Find("/Crate");
    MotorAlone(root);
    root->GetComponent<RBCharacterController>()->Move(Vec3(0, 1, 0));
    float player = root->transform().position().z, box = crate->transform().position().z;
    int playerBack = 0, crateBack = 0;
    for (int i = 0; i < 150; ++i) {  // 3 s
      w.Frames(1);
      const float p = root->transform().position().z, c = crate->transform().position().z;
      // Each comparison adds 1 for a frame that went backwards. Positions are compared with the
      // previous frame, so even one short recoil is caught; 1e-4 absorbs rounding.
      playerBack += p < player - 1e-4f;
      crateBack += c < box - 1e-4f;
      player = p;
      box = c;
    }
    EXPECT_EQ(playerBack, 0);
    EXPECT_EQ(crateBack, 0);
    // Three seconds of free walking would cover about 8.7 units, so 4 leaves room for the start
    // and the crate's drag but not for a crawl.
    EXPECT_GT(box, 1.5f + 4.0f) << "shoved along, not creeping";
    EXPECT_GT(player, 4.0f);
    EXPECT_LT(player, box) << "behind the crate, not over it";
  }
}

TEST_F(MotorTest, StandingOnABodyPushesNothingButTheGhostHearsIt) {
  Start(
      {R"({"name": "Ghost", "tag": "Ghost", "position": [0, 0, -30], "components": [{"type": "FakeGhost"}]})",
       R"({"name": "Crate", "position": [0, 0.5, 3], "components": [
           {"type": "BoxCollider", "size": [2, 1, 2]}, {"type": "Rigidbody", "mass": 50}]})"});
  const Vec3 crate = w.Find("/Crate")->transform().position();
  // The ray down from height 5 meets the crate's top at 1.0, so the player stands at 1.0 + 0.9 +
  // 0.08 = 1.98.
  player->SetNewPosition(Vec3(0, 5, 3));
  motor->Move(Vec3(0, 0, 0));
  w.Seconds(0.5f);
  EXPECT_NEAR(root->transform().position().y, 1.0f + 0.9f + 0.08f, 0.15f);
  // Resting on a body counts as contact for the ghost even though no push is given.
  EXPECT_EQ(w.Get<FakeGhost>("/Ghost")->Count("SetFollowPosition"), 1);
  const Vec3 now = w.Find("/Crate")->transform().position();
  // Only the sideways position is held to its start; the crate may still settle in height.
  EXPECT_NEAR(now.x, crate.x, 0.02f);
  EXPECT_NEAR(now.z, crate.z, 0.02f);
}

TEST_F(MotorTest, SwitchingThePlayerOffDoesNotLeaveTheGhostDeaf) {
  Start(
      {R"({"name": "Ghost", "tag": "Ghost", "position": [0, 0, -30], "components": [{"type": "FakeGhost"}]})",
       R"({"name": "Crate", "position": [0, 0.35, 1.2], "components": [
           {"type": "BoxCollider", "size": [0.7, 0.7, 0.7]}, {"type": "Rigidbody", "mass": 1}]})",
       R"({"name": "Other", "position": [5, 0.35, 1.2], "components": [
           {"type": "BoxCollider", "size": [0.7, 0.7, 0.7]}, {"type": "Rigidbody", "mass": 1}]})"});
  auto* push = w.Get<PushRigidbodys>("/Player");
  auto* ghost = w.Get<FakeGhost>("/Ghost");
  motor->Move(Vec3(0, 1, 0));
  w.Seconds(0.5f);
  ASSERT_EQ(ghost->Count("SetFollowPosition"), 1);
  ASSERT_TRUE(push->_wait);
  motor->Move(Vec3(0, 0, 0));
  root->SetActive(false);  // inside the 2-second pause
  // The 3 s spent switched off outlast what was left of the 2 s pause, so one frame after coming
  // back `_wait` has to be clear.
  w.Seconds(3.0f);
  root->SetActive(true);
  w.Frames(1);
  EXPECT_FALSE(push->_wait) << "the pause ended while the player was off";

  // A pause cut short by switching off picks up where it was.
  player->SetNewPosition(Vec3(5, 2, 0));
  // The player now faces the second crate at x 5. This notification is possible only because the
  // first pause has ended.
  motor->Move(Vec3(0, 1, 0));
  w.Seconds(0.5f);
  ASSERT_EQ(ghost->Count("SetFollowPosition"), 2) << "the ghost hears the next push";
  motor->Move(Vec3(0, 0, 0));
  // Off and on with no frame between, so no time passes and the pause has to survive the switch
  // itself.
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_TRUE(push->_wait);
  // Contact came roughly 0.2 s into the half-second walk, so about 1.6 s of the pause have gone
  // after this wait and 2.1 s after the next. A pause restarted at switching on would be only 1.8
  // s old by then and still set.
  w.Seconds(1.3f);
  EXPECT_TRUE(push->_wait);
  w.Seconds(0.5f);
  EXPECT_FALSE(push->_wait) << "2 s after the push, not 2 s after switching back on";
}

TEST_F(MotorTest, PlacingIgnoresThePlayersOwnCapsule) {
  Start({R"({"name": "Target", "position": [0, 6, 0]})"});
  LogCapture log;
  // Straight above where it stands: the ray down meets the player's own capsule first.
  player->SetNewPosition(Vec3(0, 6, 0));
  // The log names what the placing ray hit, which tells the floor from the player's own capsule.
  EXPECT_TRUE(log.Has("Floor"));
  EXPECT_FALSE(log.Has("Player"));
  // Read before any frame runs, so this is the height the placing chose. The later check shows
  // that the pull leaves it there.
  EXPECT_NEAR(root->transform().position().y, 0.9f + 0.08f, 1e-3);
  w.Seconds(0.5f);
  EXPECT_NEAR(root->transform().position().y, 0.9f + 0.08f, 0.01f) << "on the floor, not hovering";

  player->Teleport(w.Find("/Target"), false, 0, false);
  // Covers closing the eyes, the move and opening them again.
  w.Seconds(0.6f);
  EXPECT_NEAR(root->transform().position().y, 0.9f + 0.08f, 0.01f);
}

// Crouching and standing again, in a level whose height pin was off at creation (the
// template's setting) and in one where it was on.
TEST(MotorStand, StandingUpKeepsTheFeetAndPinsWhereItStands) {
  for (bool pinnedAtCreation : {false, true}) {
    SCOPED_TRACE(pinnedAtCreation ? "pinned at creation" : "unpinned at creation");
    GameWorld w;
    ASSERT_TRUE(w.Load(SceneJson(
        "Level_2",
        {ManagementJson(0, false),
         PlayerJson("", "", "",
                    pinnedAtCreation ? R"(, "_StaticY": true)" : R"(, "_StaticY": false)"),
         FloorJson(100),
         R"({"name": "Ledge", "position": [10, 0.5, 0], "components": [
           {"type": "BoxCollider", "size": [4, 1, 4]}]})",
         R"({"name": "OnLedge", "position": [10, 1.5, 0]})"})));
    w.Seconds(1.0f);
    GameObject* root = w.Find("/Player");
    auto* player = root->GetComponent<Player>();
    auto* motor = root->GetComponent<RBCharacterController>();
    MotorAlone(root);
    // A pinned player keeps the height of 1.0 it was created at; without the pin the pull brings
    // it to 0.98, half the 1.8 capsule plus the 0.08 gap.
    const float standing = pinnedAtCreation ? 1.0f : 0.9f + 0.08f;
    ASSERT_NEAR(root->transform().position().y, standing, 0.01f);

    player->SwitchStanding();
    w.Seconds(0.5f);
    // The pull sinks the short capsule (never shorter than its 0.6 width) to the floor; a
    // pinned level has no pull.
    EXPECT_NEAR(root->transform().position().y, pinnedAtCreation ? 1.0f : 0.3f + 0.08f, 0.01f);
    player->SwitchStanding();
    w.Seconds(0.5f);
    // Standing up sets the pin in both cases, even where the level began without one.
    EXPECT_TRUE(motor->StaticY_);
    EXPECT_NEAR(root->transform().position().y, standing, 0.01f);
    EXPECT_NEAR(motor->OrigY_, standing, 0.01f);
    motor->Move(Vec3(0, 1, 0));
    w.Seconds(0.5f);
    EXPECT_NEAR(root->transform().position().y, standing, 0.01f) << "walks on at that height";
    motor->Move(Vec3(0, 0, 0));

    // Crouched, taken onto a ledge and stood up there: the pin holds the new height.
    player->Teleport(w.Find("/OnLedge"), true, 0.6f, false);
    w.Seconds(0.6f);
    // Standing up on the ledge, whose top is at 1.0, has to give 1.98 in both cases. The pin must
    // therefore take its height from where the feet are now, not from the height stored when the
    // player last stood.
    player->Teleport(w.Find("/OnLedge"), false, 0, false);
    w.Seconds(0.6f);
    EXPECT_NEAR(root->transform().position().y, 1.0f + 0.9f + 0.08f, 0.01f);
    EXPECT_NEAR(motor->OrigY_, 1.0f + 0.9f + 0.08f, 0.01f);
  }
}

// The ground probe goes with the player: after a fall, and away from where it spawned.
TEST(MotorProbe, GroundedFollowsThePlayer) {
  // The first floor has its top at -4, so the player drops before it lands. The second ends at z
  // 2, and 1.5 s of walking covers about 4.35 units, so the player is beyond the edge. A probe
  // left at the spawn point would give the wrong answer in both rows.
  struct Row {
    const char* name;
    const char* floor;
    Vec3 input;
    bool grounded;
  } rows[] = {
      {"spawned above a floor and landed",
       R"({"name": "Floor", "position": [0, -4.5, 0], "components": [
           {"type": "BoxCollider", "size": [100, 1, 100]}]})",
       Vec3(0), true},
      {"walked off the edge of the floor",
       R"({"name": "Floor", "position": [0, -0.5, -48], "components": [
           {"type": "BoxCollider", "size": [100, 1, 100]}]})",
       Vec3(0, 1, 0), false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    GameWorld w;
    ASSERT_TRUE(w.Load(SceneJson("Level_2", {ManagementJson(0, false), PlayerJson(), r.floor})));
    w.Seconds(1.0f);
    auto* motor = w.Get<RBCharacterController>("/Player");
    MotorAlone(w.Find("/Player"));
    ASSERT_TRUE(motor->active);
    motor->Move(r.input);
    w.Seconds(1.5f);
    EXPECT_EQ(motor->_isGrounded, r.grounded);
  }
}

TEST_F(MotorTest, PlacingRaysDownAndCrouchingShrinksTheCapsule) {
  Start();
  LogCapture log;
  player->SetNewPosition(Vec3(4, 10, 4));
  EXPECT_TRUE(log.Has("Floor"));
  EXPECT_NEAR(root->transform().position().y, 0 + 0.9f + 0.08f, 1e-3);
  // The floor reaches 50 units each way, so the ray finds nothing at 400 and the height of 10
  // stays.
  player->SetNewPosition(Vec3(400, 10, 400));  // beyond the floor: as given
  EXPECT_NEAR(root->transform().position().y, 10, 1e-4);

  auto* cc = root->GetComponent<CharacterController>();
  EXPECT_FLOAT_EQ(player->InitialCCHeight_, 1.8f);
  player->SwitchStanding();
  // The controller reports the height it was given, 0.4, although the capsule never gets shorter
  // than its width of 0.6.
  EXPECT_FLOAT_EQ(cc->height(), 0.4f);
  player->Crouch(1.0f);
  EXPECT_FLOAT_EQ(cc->height(), 0.4f) << "already crouched";
  player->SwitchStanding();
  // Standing up brings back the height kept in `InitialCCHeight_`.
  EXPECT_FLOAT_EQ(cc->height(), 1.8f);
}

}  // namespace
}  // namespace hush::test

/*
 * Drives the player through hits, healing, catches, respawns, waking up, placement and the control
 * set-up of each input mode. Each test loads a small level of its own, calls the player directly
 * and reads the outcome from its fields, its neighbouring components and fakes that record the
 * calls they get. Hit points, overlays and the heartbeat change within the call, while fades,
 * teleports, respawns and automatic healing need simulated time to pass. Writing `HP` directly
 * moves the number alone, which lets a test choose its starting point without touching the
 * overlays or the heartbeat.
 */
#include "player/Player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GameWorld.h"
#include "core/Settings.h"
#include "core/Stages.h"
#include "platform/input/KeyCode.h"
#include "player/ControllerMovement.h"
#include "player/EditorMouseLook.h"
#include "player/RBCharacterController.h"
#include "player/VRMovement.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"

namespace hush::test {
namespace {

// Tests call Start first; the helpers look objects up by path and work only on a loaded level. The
// overlay and eyelid fakes keep adding to their call lists, so a test clears them before a part it
// wants to judge alone.
class PlayerTest : public ::testing::Test {
 protected:
  // A level of its own (developer mode unless `settings` is given), woken up and in control.
  void Start(const std::string& settings = "", const std::string& playerFields = "") {
    std::vector<std::string> objs;
    // Three cases: an empty string adds no settings object, "-" adds one with no extra fields, and
    // other text is passed on as fields of that object.
    if (!settings.empty()) objs.push_back(SettingsJson(settings == "-" ? "" : settings));
    objs.push_back(ManagementJson(0, false));
    objs.push_back(PlayerJson("", playerFields));
    ASSERT_TRUE(w.Load(SceneJson("Level_2", objs)));
    w.Seconds(1.0f);
    player = w.Get<Player>("/Player");
    // Taken before any hit, while the volume is still the authored one; later checks add their
    // offsets to it.
    heartbeatVolume = heartbeat()->volume;
    ASSERT_TRUE(w.Get<RBCharacterController>("/Player")->active);
  }
  // Overlays are numbered against the hit points: 1 belongs to 3 points, 2 to 2 points and 3 to 1
  // point, so the number is 4 minus HP.
  FakeImageFade* Overlay(int i) {
    return w.Get<FakeImageFade>("/Player/Body/Head/Eyes/Camera/FXCanvas/Damage" +
                                std::to_string(i));
  }
  // Calls are grouped by overlay and keep their time order only within one overlay. A later call
  // on overlay 2 is therefore listed before an earlier one on overlay 3.
  std::vector<std::string> OverlayCalls() {
    std::vector<std::string> out;
    for (int i = 1; i <= 3; ++i)
      for (const auto& c : Overlay(i)->calls) out.push_back(std::to_string(i) + " " + c);
    return out;
  }
  void ClearOverlays() {
    for (int i = 1; i <= 3; ++i) Overlay(i)->calls.clear();
  }
  AudioSource* heartbeat() { return w.Get<AudioSource>("/Player/Heartbeat"); }
  GameWorld w;
  Player* player = nullptr;
  float heartbeatVolume = 0;  // as the template sets it
};

// Damage by difficulty: difficulty 3 adds one, difficulty 1 takes one off hits above 1.
TEST(PlayerDamage, DifficultyTable) {
  // The player starts with 4 points. Strength 1 at difficulty 3 takes 1 + 1 and leaves 2; strength
  // 2 at difficulty 1 takes 2 - 1 and leaves 3; strength 1 there still takes a whole point.
  // Difficulties 0 and 4 leave the strength as it is, and so does a level without settings.
  struct Row {
    const char* settings;
    int strength;
    int hpAfter;
  } rows[] = {
      {", \"difficulty\": 3", 1, 2}, {", \"difficulty\": 3", 2, 1}, {", \"difficulty\": 1", 2, 3},
      {", \"difficulty\": 1", 1, 3}, {", \"difficulty\": 1", 3, 2}, {", \"difficulty\": 2", 2, 2},
      {", \"difficulty\": 0", 1, 3}, {", \"difficulty\": 4", 1, 3}, {nullptr, 2, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message()
                 << (r.settings ? r.settings : "developer mode") << " strength " << r.strength);
    GameWorld w;
    std::vector<std::string> objs;
    if (r.settings) objs.push_back(SettingsJson(r.settings));
    objs.push_back(ManagementJson(0, false));
    objs.push_back(PlayerJson());
    ASSERT_TRUE(w.Load(SceneJson("Level_2", objs)));
    w.Frames(2);
    Player* p = w.Get<Player>("/Player");
    p->GetHit(r.strength);
    EXPECT_EQ(p->HP, r.hpAfter);
    EXPECT_TRUE(p->alive);
  }
}

TEST_F(PlayerTest, HitsFadeInOnlyTheOverlayOfTheHitPointsReached) {
  Start(", \"difficulty\": 3");
  player->GetHit(1);  // 4 -> 2: skips 3
  EXPECT_EQ(player->HP, 2);
  EXPECT_EQ(OverlayCalls(), std::vector<std::string>{"2 FadeIn"});
  EXPECT_TRUE(heartbeat()->isPlaying()) << "the heartbeat follows the hit points";
  EXPECT_NEAR(heartbeat()->volume, heartbeatVolume + 0.2f, 1e-5);
  ClearOverlays();
  // Only the number is set back, so the heartbeat is still playing when the next hit arrives.
  player->HP = 4;
  // Difficulty is looked up at each hit, so the change counts at once: strength 1 now takes one
  // point and leads to 3.
  Settings::Instance(w.engine())->difficulty = 2;
  player->GetHit(1);
  EXPECT_EQ(OverlayCalls(), std::vector<std::string>{"1 FadeIn"});
  EXPECT_TRUE(heartbeat()->isPlaying());
  player->GetHit(2);  // 3 -> 1
  // Going from 3 to 1 passes over 2, and overlay 2 gets no call.
  EXPECT_EQ(OverlayCalls(), (std::vector<std::string>{"1 FadeIn", "3 FadeIn"}));
}

TEST_F(PlayerTest, HealingStopsAtFourAndFadesTheOverlaysOut) {
  Start("-");
  player->HP = 2;
  // 2 + 3 is held at 4. Healing fades out the overlay belonging to one point below the new value,
  // number 5 minus HP: overlay 1 at 4 points, 3 at 2 points and 2 at 3 points.
  player->RegainHealth(3);
  EXPECT_EQ(player->HP, 4);
  EXPECT_EQ(OverlayCalls(), std::vector<std::string>{"1 FadeOut"});
  ClearOverlays();
  player->HP = 1;
  player->RegainHealth(1);
  EXPECT_EQ(OverlayCalls(), std::vector<std::string>{"3 FadeOut"});
  player->RegainHealth(1);
  // The list goes by overlay number; in time, overlay 3 faded first.
  EXPECT_EQ(OverlayCalls(), (std::vector<std::string>{"2 FadeOut", "3 FadeOut"}));
  // Zero and negative amounts are ignored, so healing cannot be used to take points away.
  player->RegainHealth(0);
  player->RegainHealth(-2);
  EXPECT_EQ(player->HP, 3);
  player->alive = false;
  player->RegainHealth(1);
  EXPECT_EQ(player->HP, 3) << "the dead do not heal";
}

TEST_F(PlayerTest, AutomaticHealingAddsAPointEveryTenSecondsWhileHurt) {
  Start("-", R"(, "_AutomaticHPRegain": true)");
  player->HP = 2;
  // The ten seconds count from being hurt. Had the second that Start ran at full health counted
  // too, the point would already be here.
  w.Seconds(9.9f);
  EXPECT_EQ(player->HP, 2);
  w.Seconds(0.2f);
  EXPECT_EQ(player->HP, 3);
  w.Seconds(10.0f);
  EXPECT_EQ(player->HP, 4);
  // Two more intervals at full health add nothing.
  w.Seconds(20.0f);
  EXPECT_EQ(player->HP, 4);
}

TEST_F(PlayerTest, TheGhostsCatchRespawnsAndADeadPlayerTakesNoHits) {
  Start("-");
  player->HP = 1;
  // The catch sets 3 points whatever the player had, here raising 1 to 3, and so shows overlay 1.
  // It also takes control away and hides the interface.
  player->GetHitSlendra();
  EXPECT_EQ(player->HP, 3);
  EXPECT_FALSE(w.Get<RBCharacterController>("/Player")->active);
  EXPECT_FALSE(w.Find("/Player/Interface")->activeSelf());
  EXPECT_EQ(OverlayCalls(), std::vector<std::string>{"1 FadeIn"});

  // Shown again by hand, so the check after the fatal hit can tell whether death hides it.
  w.Find("/Player/Interface")->SetActive(true);
  player->HP = 1;
  player->GetHit(1);
  EXPECT_FALSE(player->alive);
  EXPECT_TRUE(w.Find("/Player/Interface")->activeSelf()) << "death keeps the interface";
  // A copy of the calls up to death; the hits that follow must leave the list exactly as it is.
  const auto atDeath = OverlayCalls();
  EXPECT_EQ(std::count(atDeath.begin(), atDeath.end(), "1 SetAlpha 1"), 1);
  player->GetHit(3);
  player->GetHitGhost(1);
  EXPECT_EQ(player->HP, 0);
  EXPECT_EQ(OverlayCalls(), atDeath);
}

// Whatever values a hit or a heal skips, the heartbeat matches the hit points: off at 4, the
// authored volume at 3, 0.2 louder for each point below (the rows give the step above it).
TEST_F(PlayerTest, TheHeartbeatFollowsTheHitPoints) {
  Start(", \"difficulty\": 2");
  struct Step {
    const char* what;
    int hit, heal;
    int hp;
    bool playing;
    float volume;
  } steps[] = {
      {"hit 4 -> 2", 2, 0, 2, true, 0.2f},   {"heal 2 -> 4", 0, 2, 4, false, 0.0f},
      {"hit 4 -> 1", 3, 0, 1, true, 0.4f},   {"heal 1 -> 2", 0, 1, 2, true, 0.2f},
      {"heal 2 -> 3", 0, 1, 3, true, 0.0f},  {"hit 3 -> 2", 1, 0, 2, true, 0.2f},
      {"heal 2 -> 4", 0, 5, 4, false, 0.0f},
  };
  // The steps build on each other, each starting from the points the last one left. At difficulty
  // 2 a hit takes just its strength, and a 0 in the table means that call is not made. At 4 points
  // the volume is back at the authored value even though nothing plays.
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    if (st.hit) player->GetHit(st.hit);
    if (st.heal) player->RegainHealth(st.heal);
    EXPECT_EQ(player->HP, st.hp);
    EXPECT_EQ(heartbeat()->isPlaying(), st.playing);
    EXPECT_NEAR(heartbeat()->volume, heartbeatVolume + st.volume, 1e-5);
  }
  // The catch sets 3 hit points: the heartbeat of 3, not of what the player had.
  player->GetHit(3);
  player->GetHitSlendra();
  EXPECT_TRUE(heartbeat()->isPlaying());
  EXPECT_NEAR(heartbeat()->volume, heartbeatVolume, 1e-5);
}

TEST_F(PlayerTest, ACatchAfterDeathChangesNothing) {
  Start("-");
  player->GetHit(4);
  ASSERT_FALSE(player->alive);
  const auto overlays = OverlayCalls();
  player->GetHitSlendra();
  EXPECT_EQ(player->HP, 0);
  EXPECT_EQ(OverlayCalls(), overlays);
  // The attempt counter would move with a respawn, so 1 means none was begun.
  EXPECT_EQ(w.Get<Stages>("/Management")->Attempt_, 1) << "no respawn";
  // Waiting gives a late hand-back of control the time to show itself.
  w.Seconds(2.5f);  // the death sequence runs on; nothing hands control back
  EXPECT_FALSE(w.Get<RBCharacterController>("/Player")->active);
}

// Values at the ends of int are refused or held there, never wrapped round.
TEST_F(PlayerTest, HitsAndHealsAtTheEndsOfInt) {
  Start(", \"difficulty\": 3");
  LogCapture log;
  // A negative strength is refused with a log entry before the difficulty is applied; subtracting
  // it would have healed the player.
  player->GetHit(std::numeric_limits<int>::min());
  EXPECT_EQ(player->HP, 4);
  EXPECT_TRUE(player->alive);
  EXPECT_TRUE(log.Has("Player.GetHit: strength -2147483648 is below 0; ignored"));
  player->GetHitGhost(-1);
  EXPECT_EQ(player->HP, 4) << "damage below 0 does not heal";
  player->HP = 2;
  // 2 plus the largest int does not fit an int, so the sum has to be limited before it is formed.
  player->RegainHealth(std::numeric_limits<int>::max());
  EXPECT_EQ(player->HP, 4);
  // The extra point of difficulty 3 would wrap the strength round to a negative number, which
  // would no longer hurt. Held at the maximum it leaves 4 - 2147483647 = -2147483643, which still
  // fits, and HP is not raised to 0.
  player->GetHit(std::numeric_limits<int>::max());  // difficulty 3 adds one
  EXPECT_FALSE(player->alive);
  EXPECT_LT(player->HP, 0);
}

// Outside Level_1 a respawn comes back at once, with the eyes the respawn closed open again.
TEST_F(PlayerTest, ARespawnOutsideLevelOneOpensTheEyes) {
  Start("-");
  auto* lids = w.Get<FakeScreenFade>("/Player/Eyelids");
  // Drops what waking up recorded, so the list holds the respawn's calls alone.
  lids->calls.clear();
  player->GetHitSlendra();
  w.Seconds(4.0f);
  EXPECT_TRUE(w.Get<RBCharacterController>("/Player")->active);
  EXPECT_EQ(lids->calls, (std::vector<std::string>{"FadeOut 1.0", "FadeIn 1.0"}));
}

// The Level_1 wake-up with the game's own animators and clips: it plays to its end although
// control comes at 20% of it, and its end starts the walking animations and shows the touch
// controls. A respawn's wake-up ends in the walking animations too.
TEST(PlayerWakeUp, PlaysToItsEndAndHandsOverToWalking) {
  GameWorld w;
  const std::string player = PlayerJson();  // the template carries the game's animators
  ASSERT_TRUE(
      w.Load(SceneJson("Level_1", {ManagementJson(0, false), player,
                                   R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
                      {"type": "BoxCollider", "size": [20, 1, 20]}]})"})));
  // Two frames do not start the wake-up: the animator still shows the lying pose until Startup is
  // called.
  w.Frames(2);
  Player* p = w.Get<Player>("/Player");
  auto* eyes = w.Get<Animator>("/Player/Body/Head/Eyes");
  GameObject* eyesObject = w.Find("/Player/Body/Head/Eyes");
  ASSERT_NE(eyes, nullptr);
  EXPECT_EQ(eyes->GetCurrentAnimatorStateInfo(0).name, "MapIdle");
  // Brings the angle into -180 to 180, so a slight upward look read as 359 counts as -1 and not as
  // a steep pitch.
  auto pitch = [&] { return std::remainder(eyesObject->transform().localEulerAngles().x, 360.0f); };
  EXPECT_GT(pitch(), 60.0f) << "lying down";

  p->Startup(true);
  // Control is already there while the clip is still playing, so giving control must not cut the
  // animation short.
  w.Seconds(1.2f);
  EXPECT_TRUE(w.Get<RBCharacterController>("/Player")->active) << "control at 20%";
  EXPECT_EQ(eyes->GetCurrentAnimatorStateInfo(0).name, "MapWakeUp");
  EXPECT_LT(pitch(), 45.0f) << "still getting up";
  w.Seconds(2.6f);
  EXPECT_EQ(eyes->GetCurrentAnimatorStateInfo(0).name, "Motion");
  EXPECT_NEAR(pitch(), 0.0f, 2.0f) << "looking ahead";
  EXPECT_TRUE(w.Find("/Player/Interface/TouchControls")->activeSelf());

  // Takes control away as a respawn does, then plays the other wake-up; it too has to end looking
  // ahead.
  p->DisableControls(false);
  p->Startup(false);
  w.Seconds(3.2f);
  EXPECT_EQ(eyes->GetCurrentAnimatorStateInfo(0).name, "Motion");
  EXPECT_NEAR(pitch(), 0.0f, 2.0f);
}

// In VR the root turns so that the head-tracked camera faces the target yaw.
TEST(PlayerVr, PlacementFacesTheTarget) {
  GameWorld w;
  ASSERT_TRUE(w.Load(SceneJson(
      "Level_2", {SettingsJson(", \"useVR\": true"), ManagementJson(0, false), PlayerJson()})));
  w.Frames(2);
  Player* p = w.Get<Player>("/Player");
  GameObject* camera = w.Find("/Player/Body/Head/Eyes/Camera");
  ASSERT_TRUE(p->useVR);
  // 0 comes last, so it is reached from a turned root and not from the untouched start.
  for (float yaw : {90.0f, 200.0f, 0.0f}) {
    SCOPED_TRACE(yaw);
    // Where the headset happens to look.
    camera->transform().SetLocalEulerAngles(Vec3(0, 35, 0));
    p->SetCameraYRotation(yaw);
    // The yaw in the world, made of the root's turn and the headset's own 35 degrees. For a target
    // of 90 the root has to supply 55.
    const float got = camera->transform().eulerAngles().y;
    // Compared round the circle, so 359.9995 counts as close to 0.
    EXPECT_NEAR(std::remainder(got - yaw, 360.0f), 0.0f, 1e-3) << got;
  }
}

TEST_F(PlayerTest, ControlSetUpForEachMode) {
  // The flags add up and the more specific one decides: touch or a controller on top of VR changes
  // the input mode, and the controller also changes the movement. Reach grows from 1.5 to 1.95 in
  // all the headset modes. Only plain VR slows the reticle, to about 0.29.
  struct Row {
    const char* flags;
    int inputMode;
    float reach;
    int movementOn;  // MovementKind: 0 touch, 1 controller, 2 VR, 3 headset
    const char* interfaceChild;
    bool damp;
    float reticleSpeed;
  } rows[] = {
      {"", 1, 1.5f, 0, "TouchControls", false, 1.0f},
      {", \"useVR\": true", 2, 1.95f, 2, "VRMenu", false, 1.0f / 3.5f},
      {", \"useVR\": true, \"useVRTouch\": true", 3, 1.95f, 2, "VRMenu", false, 1.0f},
      {", \"useVR\": true, \"useController\": true, \"yAxis\": \"Vertical\", \"xAxis\": "
       "\"Horizontal\", \"btnFire1\": 330",
       4, 1.95f, 1, "VRMenu", true, 1.0f},
      {", \"OculusVR\": true", 5, 1.95f, 3, "VRMenu", true, 1.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.flags);
    GameWorld world;
    ASSERT_TRUE(world.Load(
        SceneJson("Level_2", {SettingsJson(r.flags), ManagementJson(0, false), PlayerJson()})));
    world.Frames(2);
    auto* i = world.Get<FakeInteractions>("/Player/Interactions");
    EXPECT_EQ(i->mode, r.inputMode);
    EXPECT_NEAR(i->reach, r.reach, 1e-5);
    int on = 0;
    for (const RoleRef<MovementRole>& m : FindRoles<MovementRole>(world.Find("/Player"))) {
      const int kind = static_cast<int>(m->movementKind());
      // Checked for each movement on the player, so one left running beside the chosen one fails
      // here.
      EXPECT_EQ(m.component()->enabled(), kind == r.movementOn) << "kind " << kind;
      on += m.component()->enabled();
    }
    if (r.movementOn == 2) EXPECT_FALSE(world.Get<VRMovement>("/Player")->UseTouchButton);
    if (r.inputMode == 4) {
      auto* cm = world.Get<ControllerMovement>("/Player");
      // The learned bindings reach the movement component: an axis name in the settings turns on
      // axis input, and the stored number 330 arrives as the first joystick button.
      EXPECT_TRUE(cm->useAxis);
      EXPECT_EQ(cm->yAxis, "Vertical");
      EXPECT_EQ(cm->btnFire1, KeyCode::JoystickButton0);
    }
    // Catches the case the loop cannot: a wanted kind missing from the player would pass every
    // comparison with none switched on.
    EXPECT_EQ(on, 1);
    EXPECT_TRUE(world.Find(std::string("/Player/Interface/") + r.interfaceChild)->activeSelf());
    EXPECT_EQ(world.Get<RBCharacterController>("/Player")->_dampXMovement, r.damp);
    EXPECT_NEAR(world.Get<FakeReticle>("/Player/Reticle")->spriteSpeed, r.reticleSpeed, 1e-5);
  }
}

TEST_F(PlayerTest, DeveloperModeUsesTheKeyboardAndMarksTheCamera) {
  Start();
  auto* i = w.Get<FakeInteractions>("/Player/Interactions");
  EXPECT_EQ(i->mode, 0);
  EXPECT_EQ(i->actionKey, static_cast<int>(KeyCode::E));
  EXPECT_NE(w.Get<EditorMouseLook>("/Player/Body/Head/Eyes/Camera"), nullptr);
  // The keyboard goes through the controller movement here, so that is the one kind left on.
  for (const RoleRef<MovementRole>& m : FindRoles<MovementRole>(w.Find("/Player")))
    EXPECT_EQ(m.component()->enabled(), m->movementKind() == MovementKind::Controller);
  EXPECT_FALSE(w.Find("/Player/Interface/TouchControls")->activeSelf());
}

TEST_F(PlayerTest, CrouchAndStandMoveTheHeadAndThePin) {
  Start();
  GameObject* head = w.Find("/Player/Body/Head");
  auto* motor = w.Get<RBCharacterController>("/Player");
  EXPECT_FLOAT_EQ(player->InitialYHeadPosition_, 0.7f);
  // Set by hand, so that crouching has a pin to release and standing one to restore.
  motor->StaticY_ = true;
  player->Crouch(0.5f);
  EXPECT_FALSE(player->IsStanding_);
  EXPECT_FALSE(motor->StaticY_);
  EXPECT_FLOAT_EQ(head->transform().localPosition().y, 0.5f);
  player->Crouch(0.3f);
  EXPECT_FLOAT_EQ(head->transform().localPosition().y, 0.5f) << "a second crouch changes nothing";
  player->Stand();
  EXPECT_TRUE(player->IsStanding_);
  EXPECT_TRUE(motor->StaticY_);
  EXPECT_FLOAT_EQ(head->transform().localPosition().y, 0.7f);
  // The switch crouches to a head height of its own, 0.4, where Crouch takes the height from its
  // caller.
  player->SwitchStanding();
  EXPECT_FLOAT_EQ(head->transform().localPosition().y, 0.4f);
  player->SwitchStanding();
  EXPECT_FLOAT_EQ(head->transform().localPosition().y, 0.7f);
}

TEST_F(PlayerTest, TurningTheViewKeepsThePitch) {
  Start();
  GameObject* head = w.Find("/Player/Body/Head");
  // A pitch other than 0, since one lost in the turn would otherwise look the same as one kept.
  head->transform().SetLocalEulerAngles(Vec3(20, 0, 0));
  player->SetCameraYRotation(90);
  EXPECT_NEAR(head->transform().localEulerAngles().x, 20, 1e-3);
  // Outside VR it is the head that turns.
  EXPECT_NEAR(head->transform().localEulerAngles().y, 90, 1e-3);
  player->ResetCamera();
  EXPECT_NEAR(head->transform().localEulerAngles().x, 20, 1e-3);
  EXPECT_NEAR(head->transform().localEulerAngles().y, 0, 1e-3);
}

TEST_F(PlayerTest, TeleportMovesBehindClosedEyesAndGivesControlBack) {
  Start();
  ASSERT_TRUE(w.engine().CreateObject("Target"));
  GameObject* target = w->Find("Target");
  target->transform().SetPosition(Vec3(5, 2, 7));
  // Facing away from the starting direction, so taking over the target's yaw shows in the head.
  target->transform().SetEulerAngles(Vec3(0, 180, 0));
  auto* lids = w.Get<FakeScreenFade>("/Player/Eyelids");
  lids->calls.clear();
  player->Teleport(target, true, 0.6f, false);
  // Control goes within the call itself, before a frame has run, so the player cannot walk while
  // the eyes close.
  EXPECT_FALSE(w.Get<RBCharacterController>("/Player")->active);
  EXPECT_EQ(lids->calls, std::vector<std::string>{"FadeOut 0.1"});
  // In the middle of the sequence: the player is already moved and crouched, but control waits for
  // the eyes to open.
  w.Seconds(0.3f);
  EXPECT_FALSE(player->IsStanding_);
  EXPECT_NEAR(w.Find("/Player")->transform().position().x, 5, 1e-4);
  EXPECT_NEAR(w.Find("/Player/Body/Head")->transform().localEulerAngles().y, 180, 1e-3);
  EXPECT_FALSE(w.Get<RBCharacterController>("/Player")->active);
  w.Seconds(0.3f);
  EXPECT_TRUE(w.Get<RBCharacterController>("/Player")->active);
  EXPECT_EQ(lids->calls, (std::vector<std::string>{"FadeOut 0.1", "FadeIn 0.1"}));
  // A new teleport stops the running one.
  player->Teleport(target, false, 0, true);
  // Called with no time between. Had the first teleport run on, it would have opened the eyes as
  // well, giving three FadeIn calls in the list and not two: one from the teleport above and one
  // from this.
  player->Teleport(target, false, 0, true);
  w.Seconds(1.0f);
  EXPECT_EQ(lids->Count("FadeIn 0.1"), 2);
  EXPECT_FALSE(w.Get<RBCharacterController>("/Player")->active) << "_lockMovement keeps it off";
}

}  // namespace
}  // namespace hush::test

/*
 * Drives objDoor and objDrawer in small headless levels, mostly by calling their action methods
 * directly and once through the player's focus and key press. Each test builds its object as JSON,
 * loads it, acts, lets simulated time pass and then reads the state and the transform. The state
 * flags change at the call while the leaf or drawer needs time to arrive, so status is checked at
 * once and position only after a wait.
 */
#include <gtest/gtest.h>

#include "InteractionWorld.h"
#include "interaction/objDoor.h"
#include "interaction/objDrawer.h"

namespace hush::test {
namespace {

// Both extra arguments are pasted straight after a component's type, so a non-empty one must begin
// with a comma. The collider is centred half a unit along x, which puts the hinge at the object's
// origin and the leaf from x 0 to 1.
std::string Door(float yaw, const std::string& doorFields, const std::string& interactable = "") {
  return R"({"name": "Door", "position": [0, 0, 5], "euler": [0, )" + std::to_string(yaw) +
         R"(, 0], "components": [{"type": "BoxCollider", "center": [0.5, 1.05, 0], "size": [1, 2.1, 0.06]},
      {"type": "Interactable")" +
         interactable + R"(}, {"type": "objDoor")" + doorFields + "}]}";
}

// Rounding absorbs the float error of a swing, so whole degrees can be compared exactly. It comes
// before the wrap so that a yaw just under 360 is already 360 when it is wrapped.
float Yaw(GameObject* o) {
  return WrapAngle360(std::round(o->transform().localEulerAngles().y));
}

// The side an opener stands on, for each facing of the front, with inversion and one-way doors.
TEST(DoorSides, DirectTimesSideTimesOptions) {
  // Status 1 means the opener is on the front's side and adds 90 degrees; status 2 subtracts 90.
  // At yaw 270 status 1 gives 360, hence 0. Inverting swaps the turn but not the status, and a
  // one-way door adds 90 for either status.
  struct Row {
    float yaw;    // the door's turn; its front then faces direct
    int direct;   // 1 +z, 2 -z, 3 -x, 4 +x
    Vec3 offset;  // opener relative to the door
    const char* fields;
    int status;
    float openYaw;
  } rows[] = {
      {0, 1, {0, 0, 1}, "", 1, 90},
      {0, 1, {0, 0, -1}, "", 2, 270},
      {180, 2, {0, 0, -1}, "", 1, 270},
      {180, 2, {0, 0, 1}, "", 2, 90},
      {270, 3, {-1, 0, 0}, "", 1, 0},
      {270, 3, {1, 0, 0}, "", 2, 180},
      {90, 4, {1, 0, 0}, "", 1, 180},
      {90, 4, {-1, 0, 0}, "", 2, 0},
      {90, 4, {1, 0, 0}, R"(, "invertDoorOpen": true)", 1, 0},
      {90, 4, {-1, 0, 0}, R"(, "invertDoorOpen": true)", 2, 180},
      {90, 4, {-1, 0, 0}, R"(, "_OnlyOneWay": true)", 2, 180},
      {90, 4, {1, 0, 0}, R"(, "_OnlyOneWay": true)", 1, 180},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message()
                 << "yaw " << r.yaw << " offset " << r.offset.x << "," << r.offset.z << r.fields);
    InteractionWorld w;
    ASSERT_TRUE(w.Load({Door(r.yaw, r.fields)}));
    auto* door = w.Get<objDoor>("/Door");
    EXPECT_EQ(door->direct, r.direct);
    door->Action(Vec3(0, 0, 5) + r.offset, false, false);  // the ghost's call
    EXPECT_EQ(door->doorStatus, r.status);
    w.Seconds(2.0f);
    EXPECT_FALSE(door->moving);
    EXPECT_EQ(Yaw(w.Find("/Door")), r.openYaw);
  }
}

TEST(DoorEntryPoints, ManualOpeningIgnoresTheLockAndAction2Closes) {
  InteractionWorld w;
  ASSERT_TRUE(w.Load({Door(0, "", R"(, "locked": true)")}));
  auto* door = w.Get<objDoor>("/Door");
  door->Action();  // the player's own route is refused by the interactable, not here
  door->Action2();
  w.Seconds(1.5f);
  // Nothing is asserted about the two calls above; the 1.5 s only lets their movement settle.
  door->OpenDoorManual();
  EXPECT_EQ(door->doorStatus, 1);
  w.Seconds(1.5f);
  EXPECT_EQ(Yaw(w.Find("/Door")), 90);
  EXPECT_TRUE(w.Get<Interactable>("/Door")->locked);
  door->Action2();
  EXPECT_EQ(door->doorStatus, 0);
  w.Seconds(1.5f);
  EXPECT_EQ(Yaw(w.Find("/Door")), 0);
}

TEST(DoorAutoClose, ClosesOnceThePlayerIsAwayNotBefore) {
  InteractionWorld w;
  ASSERT_TRUE(w.Load({Door(0, "")}));
  auto* door = w.Get<objDoor>("/Door");
  GameObject* player = w.Find("/Player");
  player->transform().SetPosition(Vec3(0.5f, 1, 4));
  door->Action(player->transform().position(), true, false);
  EXPECT_EQ(door->doorStatus, 2);
  door->Action(player->transform().position(), true, false);
  EXPECT_EQ(door->doorStatus, 2) << "the contact that opened it cannot close it";
  w.Seconds(1.0f);
  EXPECT_EQ(door->doorStatus, 2) << "1.1 units away: stays open";
  // Measured flat from the hinge, the player goes from about 1.12 units away to about 2.55, so the
  // two checks bracket the closing distance.
  player->transform().SetPosition(Vec3(0.5f, 3, 2.5f));  // height does not count
  w.Seconds(0.3f);
  EXPECT_EQ(door->doorStatus, 0);
}

TEST(DoorInteractable, ThePlayersActionOpensAwayFromThePlayer) {
  InteractionWorld w;
  ASSERT_TRUE(w.Load({Door(0, "")}));
  GameObject* player = w.Find("/Player");
  // Puts the player in line with the middle of the leaf, whose near face is then about 1.3 units
  // from the start of the focus ray.
  player->transform().SetPosition(Vec3(0.5f, 1, 3.6f));
  w.Frames(2);
  ASSERT_EQ(w.focus(), w.Find("/Door"));
  w.Press(KeyCode::E);
  auto* door = w.Get<objDoor>("/Door");
  EXPECT_EQ(door->doorStatus, 2);
  w.Seconds(1.5f);
  EXPECT_EQ(Yaw(w.Find("/Door")), 270) << "the leaf swings to +z, away from the player";
}

TEST(Drawer, SlidesOutAndBackAndIgnoresActionsMidSlide) {
  InteractionWorld w;
  ASSERT_TRUE(w.Load({R"({"name": "Drawer", "position": [0, 1, 3], "components": [
      {"type": "Interactable"}, {"type": "objDrawer", "_OpenDistance": 0.5}],
      "children": [{"name": "Model", "tag": "Interactable", "components": [{"type": "BoxCollider"}]}]})"}));
  auto* drawer = w.Get<objDrawer>("/Drawer");
  GameObject* model = w.Find("/Drawer/Model");
  drawer->Action();
  EXPECT_TRUE(drawer->State_);
  w.Frames(3);
  drawer->Action();  // mid-slide: ignored
  EXPECT_TRUE(drawer->State_);
  w.Seconds(1.5f);
  EXPECT_FALSE(drawer->Moving_);
  // The component sits on the parent but the child is what slides, towards local -z by
  // _OpenDistance.
  EXPECT_NEAR(model->transform().localPosition().z, -0.5f, 0.011f);
  drawer->Action();
  w.Seconds(1.5f);
  EXPECT_FALSE(drawer->State_);
  // The length covers all three axes, so sideways drift would fail too.
  EXPECT_NEAR(glm::length(model->transform().localPosition()), 0.0f, 0.011f);
}

}  // namespace
}  // namespace hush::test

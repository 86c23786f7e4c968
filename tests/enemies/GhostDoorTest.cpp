// Doors in her way: she opens a closed, unlocked one once, and shuts it once she is more than
// 2.1 units past it.

#include <cmath>
#include <filesystem>

#include "GhostFixture.h"
#include "interaction/Interactable.h"
#include "interaction/objDoor.h"

namespace hush::test {
namespace {

class GhostDoor : public GhostTest {
 protected:
  GhostDoor() {
    namespace fs = std::filesystem;
    for (const char* t : {"door", "icon"})
      fs::copy_file(std::string(HUSH_CONTENT_DIR) + "/templates/" + t + ".json",
                    w.contentDir() + "/templates/" + t + ".json");
  }
  /// A wall across the floor at z = 0 with a doorway around x = 0 and a door in it; she
  /// stands at z = -5 facing it, the player far off to the side. (An interactable needs the
  /// game manager.)
  /// The wall runs from edge to edge of the floor; with `gap` it ends at x = 8, leaving a way
  /// round past its east end.
  void Build(bool locked, bool gap = false) {
    const std::string walls = "," + SolidBox("WallL", Vec3(-8.3f, 1.5f, 0), Vec3(15.4f, 3, 0.2f)) +
                              "," +
                              (gap ? SolidBox("WallR", Vec3(4.3f, 1.5f, 0), Vec3(7.4f, 3, 0.2f))
                                   : SolidBox("WallR", Vec3(8.3f, 1.5f, 0), Vec3(15.4f, 3, 0.2f)));
    LoadAndBake(
        {ManagementJson(0, false), LevelJson(30, walls), PlayerAt(Vec3(12, 1, -12)),
         GhostJson(Vec3(0, 0, -5)),
         R"({"name": "Objects", "tag": "Objects", "children": [{"name": "InteractableIcons"}]},
                    {"name": "Door", "template": "door", "position": [-0.5, 0, 0],
                     "set": {"Interactable": {"locked": )" +
             std::string(locked ? "true" : "false") + "}}}"});
    door = w.Get<objDoor>("/Door");
    ASSERT_NE(door, nullptr);
  }
  /// Horizontal distance from her to the door's hinge.
  float DoorDistance() {
    Vec3 d = w.Find("/Door")->transform().position() - ghostAt();
    d.y = 0;
    return glm::length(d);
  }
  objDoor* door = nullptr;
};

TEST_F(GhostDoor, OpensOnceAndShutsItOnlyWhenPast) {
  Build(false);
  ghost()->SetFollowPosition(Vec3(0, 0, 6));
  int opens = 0, closes = 0;
  int last = door->doorStatus;
  float openedAt = -1;
  for (int i = 0; i < 500 && closes == 0; ++i) {
    w.Frames(1);
    const int s = door->doorStatus;
    if (last == 0 && s != 0) {
      ++opens;
      openedAt = DoorDistance();
      EXPECT_EQ(ghost()->DoorsWaitingForCloseList_.size(), 1u);
    }
    if (last != 0 && s == 0) {
      ++closes;
      EXPECT_GT(DoorDistance(), 2.1f) << "shut only once she is past";
    }
    if (opens > 0 && closes == 0) EXPECT_NE(s, 0) << "open while she is within 2.1";
    last = s;
  }
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(closes, 1);
  // A noise before any follow positions were collected warns of nothing.
  EXPECT_FALSE(log.Contains("fewer than 4"));
  EXPECT_GT(openedAt, 0.0f);
  EXPECT_LE(openedAt, 2.3f + 0.5f);
  EXPECT_GT(ghostAt().z, 2.1f) << "she went through";
  w.Frames(2);
  EXPECT_TRUE(ghost()->DoorsWaitingForCloseList_.empty());
}

// Shut by someone else while it waits on her list, the door is not opened again as she walks
// back into it.
TEST_F(GhostDoor, NotOpenedTwiceWhileItWaits) {
  Build(false);
  ghost()->SetFollowPosition(Vec3(0, 0, 6));
  for (int i = 0; i < 500 && ghostAt().z < 0.6f; ++i) w.Frames(1);
  ASSERT_GE(ghostAt().z, 0.6f);
  ASSERT_NE(door->doorStatus, 0);
  ASSERT_LT(DoorDistance(), 2.1f);
  while (door->moving) w.Frames(1);
  door->Action2();
  ghost()->SetFollowPosition(Vec3(0, 0, -6));
  for (int i = 0; i < 150 && !ghost()->DoorsWaitingForCloseList_.empty(); ++i) {
    w.Frames(1);
    ASSERT_EQ(door->doorStatus, 0) << "frame " << i;
  }
}

TEST_F(GhostDoor, LockedDoorStaysShut) {
  Build(true);
  ghost()->SetFollowPosition(Vec3(0, 0, 6));
  for (int i = 0; i < 300; ++i) {
    w.Frames(1);
    ASSERT_EQ(door->doorStatus, 0);
  }
  EXPECT_TRUE(ghost()->DoorsWaitingForCloseList_.empty());
}

// A locked door is a wall to her: sent to a noise behind it she stays on her side, or, with
// a way round, takes it; she never passes the shut door. Unlocked, the door is her way again.
struct LockedDoorCase {
  const char* name;
  bool gap;          // the wall ends at x = 8
  bool unlockLater;  // unlocked 8 s in, and the noise made again
};

void PrintTo(const LockedDoorCase& c, std::ostream* os) {
  *os << c.name;
}

class GhostLockedDoor : public GhostDoor, public ::testing::WithParamInterface<LockedDoorCase> {};

TEST_P(GhostLockedDoor, IsNoWayThroughButSheGoesRound) {
  const LockedDoorCase& r = GetParam();
  Build(true, r.gap);
  ghost()->SetFollowPosition(Vec3(0, 0, 6));
  bool through = false;
  for (int i = 0; i < 60 * 20; ++i) {
    w.Frames(1);
    const Vec3 at = ghostAt();
    // On the wall's line within the door's width while the door is shut.
    if (door->doorStatus == 0 && std::abs(at.x) < 1.2f && at.z > -0.1f && at.z < 0.3f)
      through = true;
    if (r.unlockLater && i == 60 * 8) {
      ASSERT_LT(at.z, 0.0f) << "kept out while locked";
      w.Find("/Door")->GetComponent<Interactable>()->locked = false;
      w.Frames(1);  // the door marks its doorway open on its next update
      ghost()->SetFollowPosition(Vec3(0, 0, 6.1f));
    }
  }
  EXPECT_FALSE(through) << "she went through the shut door";
  if (r.gap || r.unlockLater) {
    EXPECT_GT(ghostAt().z, 2.0f) << "she reached the far side";
  } else {
    EXPECT_LT(ghostAt().z, 0.0f) << "she stayed on her side";
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, GhostLockedDoor,
                         ::testing::Values(LockedDoorCase{"NoWayRound", false, false},
                                           LockedDoorCase{"AWayRoundPastTheWallsEnd", true, false},
                                           LockedDoorCase{"UnlockedAfterAWhile", false, true}),
                         [](const ::testing::TestParamInfo<LockedDoorCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace hush::test

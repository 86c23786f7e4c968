// The game's own clips and controllers: all of them load, the controllers have every state
// the game asks for, and the ghost's and the zombies' root motion set their pace.

#include <gtest/gtest.h>

#include "platform/anim/AnimationLibrary.h"

namespace hush {
namespace {

// Reads the shipped content through AnimationLibrary, so a broken or renamed file fails here and
// not in play. Names are turned into clips and controllers by the library, which returns null and
// a reason when it cannot. The tables below hold names the game code depends on, so renaming a
// state means changing both. No world is stepped: the checks are on the loaded data alone.
TEST(AnimationContent, EveryClipAndControllerLoads) {
  AnimationLibrary lib(HUSH_CONTENT_DIR);
  const auto clips = lib.ClipNames();
  const auto controllers = lib.ControllerNames();
  // Guards the loops below, which would pass without checking anything if the folder were empty or
  // not found.
  EXPECT_GT(clips.size(), 40u);
  for (const std::string& n : clips) {
    std::string error;
    EXPECT_TRUE(lib.LoadClip(n, error)) << error;
  }
  for (const std::string& n : controllers) {
    std::string error;
    EXPECT_TRUE(lib.LoadController(n, error)) << error;
  }
}

TEST(AnimationContent, ControllersHaveTheStatesTheGameAsksFor) {
  struct Case {
    const char* controller;
    std::vector<const char*> states;
  } cases[] = {
      {"player_body", {"MapIdle", "MapWakeUp", "WakeUp", "Motion", "Idle", "CamDeath", "CamHit"}},
      {"player_camera", {"MapIdle", "MapWakeUp", "WakeUp", "Motion", "Idle", "CamDeath", "CamHit"}},
      {"player_hand",
       {"Motion", "Idle", "Hand_Hold", "Hand_Push", "Hand_Grab", "Hand_Look", "Hand_Show",
        "Hand_Press", "Hand_Idle", "Hand_Reload", "Hand_Shoot1", "Hand_Shoot2", "Hand_Shoot3"}},
      {"ghost", {"run_forward", "_idle", "roar", "attack1", "attack2", "attack3", "attack4"}},
      {"zombie",
       {"idle", "walk", "shout", "attack1", "attack2", "attack3", "hit1", "hit2", "hit3", "death1",
        "death2", "death3", "dead"}},
      {"menu_camera", {"MenuIdle", "OptionsIdle", "MenuGoToMap", "MenuMapIdle"}},
      {"item", {"GrabIdle", "Idle", "Use"}},
  };
  AnimationLibrary lib(HUSH_CONTENT_DIR);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controller);
    std::string error;
    ControllerRef ctl = lib.LoadController(c.controller, error);
    // Stops the test here, because the lines below use the controller.
    ASSERT_TRUE(ctl) << error;
    for (const char* s : c.states) {
      // Find gives the state's index, or a negative number when there is no such state. The index
      // must be checked before state() uses it.
      const int i = ctl->Find(s);
      ASSERT_GE(i, 0) << s;
      EXPECT_TRUE(ctl->state(i).clip) << s;
    }
  }
  // The main menu waits for "MenuMapIdle" after "MenuGoToMap": it must come by itself.
  std::string error;
  ControllerRef menu = lib.LoadController("menu_camera", error);
  // next holds a state index, not a name, so it is compared with the index Find gives for the
  // expected state.
  EXPECT_EQ(menu->state(menu->Find("MenuGoToMap")).next, menu->Find("MenuMapIdle"));
  // Items wait while the clip named "Use" plays.
  ControllerRef item = lib.LoadController("item", error);
  // This compares the clip's own name, which is separate from the name of the state that plays it.
  EXPECT_EQ(item->state(item->Find("Use")).clip->name(), "Use");
}

// Speed limits are in units per second. Rows with 0 for both limits demand no movement whatever,
// so an idle clip with a slight drift fails.
TEST(AnimationContent, RootMotionSetsThePace) {
  AnimationLibrary lib(HUSH_CONTENT_DIR);
  struct Case {
    const char* clip;
    float minSpeed, maxSpeed;
  } cases[] = {
      // One clip for her walk and her chase: between the player's walk (2.9) and run (3.6).
      {"ghost_run_forward", 2.9f, 3.3f},
      {"zombie_walk", 0.8f, 1.5f},
      {"ghost_idle", 0, 0},
      {"zombie_idle", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    std::string error;
    AnimClipRef clip = lib.LoadClip(c.clip, error);
    ASSERT_TRUE(clip) << error;
    Vec3 d;
    float yaw;
    // Ten seconds span several passes of a short looping clip, so the result is its average pace
    // and not the speed at one moment of the stride.
    clip->RootMotion(0, 10, d, yaw);
    const float speed = glm::length(d) / 10.0f;
    EXPECT_GE(speed, c.minSpeed);
    EXPECT_LE(speed, c.maxSpeed);
    // The speed is a length and has no sign; this check catches a clip that moves backwards at the
    // right pace.
    if (c.maxSpeed > 0) EXPECT_GT(d.z, 0.0f) << "forward is +z";
  }
}

TEST(AnimationContent, NamesCannotLeaveTheAnimationsFolder) {
  AnimationLibrary lib(HUSH_CONTENT_DIR);
  // Covers ways a name can go wrong: climbing out with "..", an absolute path, empty parts, a
  // trailing slash, a space and a backslash. LoadClip has to refuse them as well as ValidName,
  // since callers may go straight to loading.
  for (const char* bad : {"../project", "/etc/passwd", "a//b", "", "ghost/", "a b", "..", "x\\y"}) {
    std::string error;
    EXPECT_FALSE(lib.LoadClip(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(AnimationLibrary::ValidName(bad)) << bad;
  }
  // A single slash between two plain parts is allowed, so content can be sorted into subfolders.
  EXPECT_TRUE(AnimationLibrary::ValidName("doors/handle_2"));
  std::string error;
  // Well formed but absent: the name passes the rules and the error speaks of the missing file
  // instead.
  EXPECT_FALSE(lib.LoadController("no_such_controller", error));
  EXPECT_NE(error.find("no file"), std::string::npos) << error;
}

}  // namespace
}  // namespace hush

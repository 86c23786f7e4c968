// The windowed front end, drawn offscreen: Escape, mouse capture, the shipped scenes as a
// player meets them, and the graphics level's share of the window.

#include <gtest/gtest.h>

#include <fstream>

#include "WindowedWorld.h"
#include "core/Settings.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"

namespace hush::test {
namespace {

// The defaults suit tests that look only at state; a test that measures the picture passes its own
// size, such as 640 by 360.
WindowedOptions Offscreen(int width = 320, int height = 180) {
  WindowedOptions o;
  o.width = width;
  o.height = height;
  o.offscreen = true;
  return o;
}

TEST(Windowed, EscapeLeavesEveryShippedScene) {
  for (const char* scene : {"SandboxRoom", "DevLevel", "NavMaze", "PhysicsSandbox",
                            "Level_End_Death", "Level_End_FullGame"}) {
    // Each scene gets a new world, because the Escape below ends the game and a game that has quit
    // cannot carry the next pass.
    WindowedWorld w;
    ASSERT_TRUE(w.Start(Offscreen(), scene)) << scene;
    ASSERT_TRUE(w.Frames(3)) << scene;
    // This only queues the event. The next Step has to run before the game can react, so the push
    // comes first and the frame after it.
    WindowedWorld::Key(SDLK_ESCAPE, true);
    EXPECT_FALSE(w.Frames(1)) << scene << ": Escape did not leave";
    EXPECT_TRUE(w->quitRequested()) << scene;
  }
}

TEST(Windowed, TheMouseTurnsTheViewOnlyOnceCapturedAndEscapeFirstReleasesIt) {
  WindowedWorld w;
  ASSERT_TRUE(w.Start(Offscreen(), "SandboxRoom"));
  ASSERT_TRUE(w.Frames(2));
  InputSystem& input = w->System<InputSystem>();
  // A reference, so each later read sees the angle as it is after the latest frame, while yaw
  // keeps a copy of the starting value to compare with.
  Transform& view = w->FindPath("/Player")->transform();
  const float yaw = view.eulerAngles().y;

  WindowedWorld::MouseMotion(60);
  ASSERT_TRUE(w.Frames(1));
  EXPECT_NEAR(view.eulerAngles().y, yaw, 1e-3f) << "a free mouse turned the view";
  EXPECT_FALSE(input.cursorLocked());

  WindowedWorld::LeftButton(true);
  // Press and release get a frame each, so the game meets the button held down before it meets it
  // released.
  ASSERT_TRUE(w.Frames(1));
  WindowedWorld::LeftButton(false);
  ASSERT_TRUE(w.Frames(1));
  EXPECT_TRUE(input.cursorLocked()) << "a click in the window captures the mouse";
  WindowedWorld::MouseMotion(60);
  ASSERT_TRUE(w.Frames(1));
  // A turn to either side counts. The limit of 1.0 is far above the 1e-3 allowed for the free
  // mouse, so rounding cannot pass for a turn.
  EXPECT_GT(std::abs(view.eulerAngles().y - yaw), 1.0f)
      << "the captured mouse did not turn the view";

  WindowedWorld::Key(SDLK_ESCAPE, true);
  EXPECT_TRUE(w.Frames(1)) << "the first Escape only releases the mouse";
  EXPECT_FALSE(input.cursorLocked());
  // The key has to come up first, so that the second Escape arrives as a new press and not as one
  // still held.
  WindowedWorld::Key(SDLK_ESCAPE, false);
  ASSERT_TRUE(w.Frames(1));
  WindowedWorld::Key(SDLK_ESCAPE, true);
  EXPECT_FALSE(w.Frames(1)) << "Escape with a free mouse leaves";
}

// The default look turns 0.05 degrees a mouse count, 7,200 counts a turn: unhurried, for a
// game of creeping and listening.
TEST(Windowed, TheDefaultMouseLookTurnsAQuarterOfADegreeInFiveCounts) {
  WindowedWorld w;
  ASSERT_TRUE(w.Start(Offscreen(), "SandboxRoom"));
  ASSERT_TRUE(w.Frames(2));
  WindowedWorld::LeftButton(true);
  ASSERT_TRUE(w.Frames(1));
  WindowedWorld::LeftButton(false);
  ASSERT_TRUE(w.Frames(1));
  ASSERT_TRUE(w->System<InputSystem>().cursorLocked());
  Transform& view = w->FindPath("/Player")->transform();
  const float yaw = view.eulerAngles().y;
  for (int i = 0; i < 3; ++i) {
    WindowedWorld::MouseMotion(300);
    ASSERT_TRUE(w.Frames(1));
  }
  float turned = view.eulerAngles().y - yaw;
  if (turned < 0) turned += 360.0f;
  EXPECT_NEAR(turned, 45.0f, 0.5f) << "900 counts";
}

TEST(Windowed, TheEndScenesShowTheirLineWholeAndCentred) {
  for (const char* scene : {"Level_End_Death", "Level_End_FullGame"}) {
    WindowedWorld w;
    ASSERT_TRUE(w.Start(Offscreen(640, 360), scene)) << scene;
    ASSERT_TRUE(w.Frames(3));
    const Image img = w.Picture();
    ASSERT_EQ(img.width, 640);
    // The columns holding the text's bright pixels, in the band the line sits in.
    int left = img.width, right = -1;
    // For a height of 360 this scans rows 144 to 215, the middle fifth of the picture.
    for (int y = img.height * 2 / 5; y < img.height * 3 / 5; ++y) {
      for (int x = 0; x < img.width; ++x) {
        const uint8_t* p = img.pixel(x, y);
        // The three bytes are added as int, so the sum cannot wrap. It must exceed 360, an average
        // of more than 120 per channel.
        if (p[0] + p[1] + p[2] > 3 * 120) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    // This must stop the test before the checks below: with no bright pixel left stays 640 and
    // right stays -1, and all three of them would pass on an empty picture.
    ASSERT_GE(right, 0) << scene << ": no text drawn";
    EXPECT_GT(left, img.width / 20) << scene << ": the line touches the left edge";
    EXPECT_LT(right, img.width - img.width / 20) << scene << ": the line touches the right edge";
    // Compares the two margins. With left 100 and right 539 the right margin is 639 - 539 = 100, a
    // perfect match; a difference of up to 32 pixels is accepted.
    EXPECT_NEAR(left, img.width - 1 - right, img.width / 20)
        << scene << ": the line is not centred";
  }
}

TEST(Windowed, TheSandboxWalkerStopsAtTheBarrel) {
  WindowedWorld w;
  ASSERT_TRUE(w.Start(Offscreen(), "SandboxRoom"));
  ASSERT_TRUE(w.Frames(2));
  // Straight at the barrel (at x 1.2, z -1.5, radius 0.25), from 1.7 units in front of it.
  Transform& walker = w->FindPath("/Player")->transform();
  walker.SetPosition(Vec3(1.2f, 1.6f, -3.2f));
  ASSERT_TRUE(w.Frames(1));
  InputSystem& input = w->System<InputSystem>();
  input.InjectAxis("Vertical", 1.0f);
  // The axis stays at 1 for 90 frames of 1/60 s, so the walker has 1.5 s to cover the gap and push
  // against the barrel.
  ASSERT_TRUE(w.Frames(90));
  input.InjectAxis("Vertical", 0.0f);
  const Vec3 p = walker.position();
  EXPECT_GT(p.z, -2.4f) << "the walker did not walk";
  // The barrel's near side is at z -1.75, so this limit keeps the walker's centre at least 0.15
  // away from it.
  EXPECT_LT(p.z, -1.9f) << "the walker went into the barrel";
}

// The first scene loads into the window, so the 70% rule of graphics level 0 starts from the
// window's own size; a level change only changes the share of the window the picture is
// rendered at.
TEST(Windowed, GraphicsLevelZeroRendersAtSeventyPercentOfTheWindow) {
  WindowedWorld w;
  const std::string file =
      ::testing::TempDir() + "/hush-graphics-probe-" + std::to_string(::getpid()) + ".json";
  // The temporary stream closes at the end of this statement, so the whole scene is on disk before
  // Start reads it.
  std::ofstream(file) << SettingsScene(0);
  ASSERT_TRUE(w.Start(Offscreen(640, 360), "", file));
  ASSERT_TRUE(w.Frames(2));
  Settings* settings = w->FindObjectOfType<Settings>();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->InitialResolution_.width, 640) << "the settings object measured no window";
  struct Step {
    int graphics;
    int width, height;
  };
  // Seventy percent of 640 by 360 is 448 by 252. Asking for level 0 repeatedly shows that the
  // share is taken from the window: taken from the last picture, the width would shrink to about
  // 313.
  const Step steps[] = {{0, 448, 252}, {1, 640, 360}, {0, 448, 252}, {3, 640, 360}};
  for (const Step& s : steps) {
    settings->graphics = s.graphics;
    // Writing the field alone is not enough; this call applies it, and the frame after it renders
    // the picture that is then measured.
    settings->UpdateGraphics();
    ASSERT_TRUE(w.Frames(1));
    const Image img = w.Picture();
    EXPECT_EQ(img.width, s.width) << "graphics " << s.graphics;
    EXPECT_EQ(img.height, s.height) << "graphics " << s.graphics;
    EXPECT_EQ(w.display().nativeWidth(), 640) << "the window itself changed size";
  }
}

}  // namespace
}  // namespace hush::test

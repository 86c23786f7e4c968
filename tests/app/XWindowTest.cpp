// The windowed front end on a real X server with no window manager (Xvfb), where nobody
// else places, sizes or switches the window: what the game asks for is all there is.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "WindowedWorld.h"
#include "XPlace.h"
#include "XvfbServer.h"
#include "core/Settings.h"
#include "platform/render/Window.h"

namespace hush::test {
namespace {

constexpr int kScreenW = 1024, kScreenH = 768;

// An Xvfb of its own, named in DISPLAY for this process.
class XServer {
 public:
  XServer() : server_(kScreenW, kScreenH) {
    if (!server_.running()) return;
    setenv("DISPLAY", server_.display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
  }
  bool running() const { return server_.running(); }

 private:
  XvfbServer server_;
};

#define REQUIRE_X(server) \
  ASSERT_TRUE((server).running()) << "Xvfb did not start (scripts/install-deps installs it)"

TEST(XWindow, FullScreenCoversTheScreenFromItsCorner) {
  XServer x;
  REQUIRE_X(x);
  WindowedWorld w;
  WindowedOptions o;
  o.fullscreen = true;
  ASSERT_TRUE(w.Start(o, "Level_End_Death"));
  ASSERT_TRUE(w.Frames(3));
  const XPlace p = WhereIs(w->System<RenderSystem>().window()->handle());
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(p.width, kScreenW);
  EXPECT_EQ(p.height, kScreenH);
  EXPECT_EQ(w.display().nativeWidth(), kScreenW) << "the game does not know the screen's size";
}

// Graphics level 0 asks for a reduced resolution, full screen: in a desktop window that is a
// smaller picture, never a switch to full screen nor a resized window.
TEST(XWindow, ALevelChangeKeepsTheDesktopWindowAndFollowsAResize) {
  XServer x;
  REQUIRE_X(x);
  WindowedWorld w;
  const std::string file =
      ::testing::TempDir() + "/hush-xgraphics-" + std::to_string(::getpid()) + ".json";
  std::ofstream(file) << SettingsScene(0);
  WindowedOptions o;
  o.width = 640;
  o.height = 360;
  ASSERT_TRUE(w.Start(o, "", file));
  ASSERT_TRUE(w.Frames(3));
  const Window& window = *w->System<RenderSystem>().window();
  auto expectWindowed = [&](int width, int height, const char* when) {
    EXPECT_EQ(SDL_GetWindowFlags(window.handle()) & SDL_WINDOW_FULLSCREEN, 0u) << when;
    const XPlace p = WhereIs(window.handle());
    EXPECT_EQ(p.width, width) << when;
    EXPECT_EQ(p.height, height) << when;
  };
  expectWindowed(640, 360, "at the start");
  EXPECT_EQ(w.Picture().width, 448);

  Settings* settings = w->FindObjectOfType<Settings>();
  ASSERT_NE(settings, nullptr);
  settings->graphics = 2;
  settings->UpdateGraphics();
  ASSERT_TRUE(w.Frames(2));
  expectWindowed(640, 360, "after raising the level");
  EXPECT_EQ(w.Picture().width, 640);
  settings->graphics = 0;
  settings->UpdateGraphics();
  ASSERT_TRUE(w.Frames(2));
  expectWindowed(640, 360, "after lowering it again");
  EXPECT_EQ(w.Picture().width, 448);

  // The player makes the window larger: the picture keeps its 70% share.
  SDL_SetWindowSize(window.handle(), 800, 450);
  ASSERT_TRUE(w.Frames(3));
  EXPECT_EQ(w.display().nativeWidth(), 800);
  EXPECT_EQ(w.Picture().width, 560);
  EXPECT_EQ(w.Picture().height, 315);
}

}  // namespace
}  // namespace hush::test

// The windowed game as a person plays it: `hush` on an X server of the test's own, driven
// with real X input events (XTest), so SDL's own window, event loop, keyboard, mouse and
// pointer capture are what the input goes through. It clicks through the main menu into a new
// game, then turns round with the mouse, opens the first door of Level_1 and walks into the
// hallway, and follows it in the game's log and on the screen.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "RunCommand.h"
#include "TestWorld.h"
#include "XDesktop.h"
#include "app/Modules.h"
#include "app/ScriptedInput.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"

extern char** environ;

namespace hush::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWindowW = 800, kWindowH = 450;
// The captured mouse at the standard sensitivity: 0.05 degrees a pixel (count).
constexpr int kHalfTurnPixels = 3600;

void Sleep(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Where the menu's buttons are in a window of kWindowW x kWindowH, from the game's own layout:
// a headless copy of the menu at that size is clicked through the same panels (all but the
// last click, which would start the level).
struct ScreenPoint {
  std::string path;
  int x = 0, y = 0;  // pixels in the window, from its top-left
};

std::vector<ScreenPoint> MenuPoints(const std::vector<std::string>& paths, std::string& error) {
  const std::string data = MakeTempDir("desktop-layout");
  std::vector<ScreenPoint> points;
  {
    EngineConfig config = TestWorld::DefaultConfig();
    config.dataDir = data;
    TestWorld w(config);
    RegisterAllTypes(w->types());
    if (!w->System<RenderSystem>().OpenOffscreen(kWindowW, kWindowH, error)) return {};
    if (const LoadResult r = w->scenes().LoadSceneNow("MainMenu"); !r.ok) {
      error = r.error;
      return {};
    }
    const DisplaySettings& d = w->System<DisplaySettings>();
    for (size_t i = 0; i < paths.size(); ++i) {
      w.Seconds(0.3f);
      GameObject* button = w.Find(paths[i]);
      Vec2 p;
      if (!button || !w->System<UiSystem>().ScreenPointOf(*button, p)) {
        error = "the menu shows no " + paths[i];
        return {};
      }
      // Picture pixels from the bottom-left to window pixels from the top-left.
      const float sx = static_cast<float>(d.nativeWidth()) / static_cast<float>(d.width());
      const float sy = static_cast<float>(d.nativeHeight()) / static_cast<float>(d.height());
      points.push_back({paths[i], static_cast<int>(p.x * sx),
                        static_cast<int>(static_cast<float>(d.nativeHeight()) - p.y * sy)});
      if (i + 1 == paths.size()) break;
      InputAction click;
      click.kind = InputAction::Kind::Click;
      click.name = paths[i];
      if (!ApplyScriptedInput(w.engine(), click, error)) return {};
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return points;
}

// `hush` started as a player starts it, on the test's display; what it prints goes to a file
// that the test reads as the log.
class Game {
 public:
  Game(const std::string& display, const std::vector<std::string>& args)
      : dir_(MakeTempDir("desktop-game")), log_(dir_ + "/out.txt") {
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=";
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      if (v.starts_with("DISPLAY=") || v.starts_with("SDL_VIDEODRIVER=") ||
          v.starts_with("WAYLAND_DISPLAY="))
        continue;
      if (v.starts_with("ASAN_OPTIONS=")) {
        asan = v + ":";
        continue;
      }
      env.push_back(v);
    }
    // Mesa's GLX driver, unloaded at exit, leaves a few allocations the leak checker cannot
    // name (an "<unknown module>"); like the test binaries that draw (support/gl/MesaLeaks.cpp),
    // the game drawing here runs without leak checking under the sanitizers.
    env.push_back(asan + "detect_leaks=0");
    env.push_back("DISPLAY=" + display);
    env.push_back("SDL_VIDEODRIVER=x11");
    env.push_back("ALSOFT_DRIVERS=null");
    std::vector<std::string> argv = {BuildDir() + "/hush", "--data-dir", dir_ + "/data"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> a, e;
    for (std::string& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    for (std::string& s : env) e.push_back(s.data());
    e.push_back(nullptr);
    posix_spawn_file_actions_t out;
    posix_spawn_file_actions_init(&out);
    posix_spawn_file_actions_addopen(&out, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&out, 1, 2);
    if (posix_spawn(&pid_, a[0], &out, nullptr, a.data(), e.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&out);
  }
  ~Game() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    if (!std::getenv("HUSH_KEEP_DESKTOP_RUN")) std::filesystem::remove_all(dir_, ec);
  }

  bool started() const { return pid_ > 0; }
  /// Everything it printed so far.
  std::string Output() const {
    std::ifstream in(log_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  /// Waits up to `seconds` for a line containing `text`; false when it does not come (or the
  /// game ends first).
  bool WaitFor(const std::string& text, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      if (Output().find(text) != std::string::npos) return true;
      if (Exited()) return Output().find(text) != std::string::npos;
      Sleep(50);
    }
    return false;
  }
  /// Asks it to close, as a window manager would, and returns its exit status (-1 when it
  /// had to be killed or died of a signal).
  int Close(double seconds) {
    if (pid_ <= 0) return status_;
    kill(pid_, SIGTERM);
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end && !Exited()) Sleep(50);
    return status_;
  }
  const std::string& dir() const { return dir_; }

 private:
  bool Exited() {
    if (pid_ <= 0) return true;
    int st = 0;
    if (waitpid(pid_, &st, WNOHANG) != pid_) return false;
    pid_ = -1;
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return true;
  }

  std::string dir_, log_;
  pid_t pid_ = -1;
  int status_ = -1;
};

const char* kMenu = "/Menu/Canvas/";

// Mean absolute difference of the colour channels, 0..255.
double MeanDifference(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height || a.rgba.empty()) return 0;
  double sum = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) {
    if (i % 4 != 3) sum += std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i]));
  }
  return sum / (static_cast<double>(a.rgba.size()) * 0.75);
}

TEST(DesktopPlay, FromTheMenuThroughTheFirstDoorWithRealKeyboardAndMouse) {
  if (!XDesktop::Available()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  const std::string m = kMenu;
  // A first run: consent, brightness, PLAY, a new game in slot 1, the standard controls, the
  // smallest world, START.
  std::string error;
  const std::vector<ScreenPoint> menu =
      MenuPoints({"/Settings/Canvas/Box/Agree", m + "BrightnessMenu/Buttons/Done",
                  m + "StartMenu/Buttons/Start", m + "SavegameMenu/Buttons/GameBlock_1_New",
                  m + "SelectMenu/Buttons/Standard", m + "OptionsMenu/Buttons/WorldPanel/Left",
                  m + "OptionsMenu/Buttons/Start"},
                 error);
  ASSERT_FALSE(menu.empty()) << error;

  XDesktop x(kWindowW, kWindowH);
  ASSERT_EQ(x.error(), "");
  Game game(x.display(), {"--width", std::to_string(kWindowW), "--height", std::to_string(kWindowH),
                          "--seed", "1"});
  ASSERT_TRUE(game.started());
  int wx = 0, wy = 0;
  const auto shown = Clock::now() + std::chrono::seconds(15);
  while (!x.FindWindow(kWindowW, kWindowH, wx, wy) && Clock::now() < shown) Sleep(50);
  ASSERT_TRUE(x.FindWindow(kWindowW, kWindowH, wx, wy)) << "no window\n" << game.Output();
  ASSERT_TRUE(game.WaitFor("Scene loaded: MainMenu", 15)) << game.Output();
  Sleep(1000);
  const std::string shot = game.dir() + "/menu.png";
  EXPECT_TRUE(x.Screenshot(shot));

  for (const ScreenPoint& p : menu) {
    SCOPED_TRACE(p.path);
    x.MoveTo(wx + p.x, wy + p.y);
    Sleep(150);
    x.Click();
    Sleep(600);
    if (p.path.ends_with("Agree")) EXPECT_TRUE(game.WaitFor("consent: yes", 3)) << game.Output();
  }
  ASSERT_TRUE(game.WaitFor("MainMenu: loading Level_1", 5)) << game.Output();
  ASSERT_TRUE(game.WaitFor("Scene loaded: Level_1", 20)) << game.Output();
  ASSERT_TRUE(game.WaitFor("Event called Trigger_WakeUp Activated", 30)) << game.Output();
  Sleep(1500);
  EXPECT_TRUE(x.Screenshot(game.dir() + "/level.png"));

  // A click in the view captures the mouse. The player wakes facing the jammed door of the
  // grown area; the hall door is 1.6 m behind. A half turn with the mouse, E on the door, and a
  // few steps with W lead into the hallway, whose trigger says so: a turn much too fast or too
  // slow would walk into a wall instead.
  x.MoveTo(wx + kWindowW / 2, wy + kWindowH / 2);
  Sleep(100);
  x.Click();
  Sleep(300);
  Image before, after;
  ASSERT_TRUE(x.Screenshot(game.dir() + "/awake.png", &before));
  x.MoveBy(kHalfTurnPixels, 0, 20);
  Sleep(400);
  ASSERT_TRUE(x.Screenshot(game.dir() + "/turned.png", &after));
  EXPECT_GT(MeanDifference(before, after), 4.0) << "the mouse did not turn the view";
  EXPECT_EQ(game.Output().find("Interactions:Action"), std::string::npos) << game.Output();
  x.Key("e", true);
  Sleep(100);
  x.Key("e", false);
  EXPECT_TRUE(game.WaitFor("Interactions:Action", 3)) << "nothing in focus\n" << game.Output();
  Sleep(800);  // the door swings open
  x.Key("w", true);
  const bool inHallway = game.WaitFor("Event called Trigger_Hallway Activated", 8);
  x.Key("w", false);
  EXPECT_TRUE(x.Screenshot(game.dir() + "/hallway.png"));
  EXPECT_TRUE(inHallway) << game.Output();

  EXPECT_EQ(game.Output().find("[E]"), std::string::npos) << game.Output();
  EXPECT_EQ(game.Close(10), 0) << game.Output();
}

}  // namespace
}  // namespace hush::test

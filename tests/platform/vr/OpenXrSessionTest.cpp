// The game's OpenXR path against the tests' own runtime (runtime/), through Debian's loader
// with the core validation layer on: the session starts on the renderer's GL context, frames
// go out with two views, the scripted head turns the camera, the controller reaches the game,
// and a runtime that closes the session leaves the game in the flat view.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <openxr/openxr.h>
#include "GameWorld.h"
#include "InteractionWorld.h"
#include "RunCommand.h"
#include "TestXrControl.h"
#include "XvfbServer.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/vr/VrRuntime.h"
#include "player/OculusMovement.h"
#include "player/TouchMovement.h"

namespace hush::test {
namespace {

// An X server of the test's own (Xvfb), so SDL makes a GLX context as on a desktop: Debian's
// validation layer knows the Xlib binding but not the EGL one.
class XServer {
 public:
  XServer() : server_(320, 240) {
    if (!server_.running()) return;
    setenv("DISPLAY", server_.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  ~XServer() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("DISPLAY");
  }
  bool up() const { return server_.running(); }

 private:
  XvfbServer server_;
};

// A small window on the test's X server for the renderer (the game's own shaders).
void OpenWindow(Engine& e, const std::string& contentDir = "") {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!contentDir.empty())
    fs::create_directory_symlink(std::string(HUSH_CONTENT_DIR) + "/shaders",
                                 contentDir + "/shaders", ec);
  WindowOptions o;
  o.width = 128;
  o.height = 64;
  o.vsync = false;
  std::string error;
  std::unique_ptr<Window> w = Window::Open(o, error);
  ASSERT_TRUE(w) << error;
  ASSERT_TRUE(e.System<RenderSystem>().AttachWindow(std::move(w), error)) << error;
}

// The OpenXR environment of one test: the test runtime, the validation layer writing what it
// finds into a file of its own.
class TestRuntimeEnv {
 public:
  TestRuntimeEnv() : report_(MakeTempDir("xrvalidation") + "/report.txt") {
    setenv("XR_RUNTIME_JSON", HUSH_TESTXR_JSON, 1);
    setenv("XR_ENABLE_API_LAYERS", "XR_APILAYER_LUNARG_core_validation", 1);
    setenv("XR_CORE_VALIDATION_EXPORT_TYPE", "text", 1);
    setenv("XR_CORE_VALIDATION_FILE_NAME", report_.c_str(), 1);
    TestXr_Reset();
  }
  ~TestRuntimeEnv() {
    for (const char* v : {"XR_RUNTIME_JSON", "XR_ENABLE_API_LAYERS",
                          "XR_CORE_VALIDATION_EXPORT_TYPE", "XR_CORE_VALIDATION_FILE_NAME"})
      unsetenv(v);
    std::error_code ec;
    if (std::getenv("HUSH_KEEP_XR_REPORT"))
      std::fprintf(stderr, "validation report: %s\n", report_.c_str());
    else
      std::filesystem::remove_all(std::filesystem::path(report_).parent_path(), ec);
  }
  /// What the validation layer reported (empty when it found nothing).
  std::string Findings() const {
    std::ifstream in(report_);
    std::stringstream s;
    s << in.rdbuf();
    std::string out, line;
    bool finding = false;
    // A finding starts with its severity and runs on over the lines that describe it.
    while (std::getline(s, line)) {
      if (line.starts_with("VALID_") || line.starts_with("Core Validation")) finding = false;
      if (line.find("VALID_ERROR") != std::string::npos ||
          line.find("VALID_WARNING") != std::string::npos || line.find("VUID") != std::string::npos)
        finding = true;
      if (finding) out += line + "\n";
    }
    return out;
  }

 private:
  std::string report_;
};

TestXrStats Stats() {
  TestXrStats s{};
  TestXr_GetStats(&s);
  return s;
}

// A glowing block straight ahead of the player, big enough for both eyes.
const char* kGlow = R"({"name": "Glow", "position": [0, 1.7, 4], "scale": [3, 3, 1],
    "components": [{"type": "MeshRenderer", "mesh": "cube", "material": {"color": [1, 1, 1, 1],
    "emission": [4, 4, 4, 1]}}]})";

// The headset control mode with the game's player template, drawn offscreen.
class OpenXrGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.up()) << "Xvfb did not start";
    ASSERT_NO_FATAL_FAILURE(OpenWindow(w.engine(), w.contentDir()));
    w->System<VrRuntime>().SetBackend(VrBackend::OpenXr);
    ASSERT_TRUE(w.Load(
        SceneJson("Level_2", {SettingsJson(R"(, "OculusVR": true)"), ManagementJson(0, false),
                              PlayerJson(), FloorJson(400), kGlow})));
    w.Seconds(0.5f);
    camera = w.Find("/Player/Body/Head/Eyes/Camera");
    ASSERT_NE(camera, nullptr);
  }
  void TearDown() override {
    EXPECT_EQ(Stats().misuse, 0) << "calls out of order";
    EXPECT_EQ(env.Findings(), "");
  }
  VrRuntime& vr() { return w->System<VrRuntime>(); }

  XServer x;
  TestRuntimeEnv env;  // before the world: the loader reads it when the world starts XR
  GameWorld w;
  GameObject* camera = nullptr;
};

TEST_F(OpenXrGameTest, TheSessionStartsAndSubmitsBothEyesSideBySide) {
  ASSERT_TRUE(vr().subsystemsRunning()) << vr().lastError();
  EXPECT_EQ(vr().backend(), VrBackend::OpenXr);
  const TestXrStats s = Stats();
  EXPECT_EQ(s.sessionsCreated, 1);
  EXPECT_EQ(s.bindingKind, 2) << "SDL made a GLX context on X11";
  EXPECT_EQ(s.sessionState, XR_SESSION_STATE_FOCUSED);
  EXPECT_GT(s.framesWithLayer, 10);
  EXPECT_EQ(s.framesEnded, s.framesWaited) << "every frame begun is ended";
  EXPECT_EQ(s.lastViewCount, 2);
  EXPECT_TRUE(s.viewsSideBySide);
  EXPECT_EQ(s.swapchainWidth, 640) << "two of the runtime's 320-pixel eyes";
  EXPECT_EQ(s.swapchainHeight, 240);
  EXPECT_EQ(vr().framesSubmitted(), s.framesWithLayer);
  // The picture is made at the headset's size, not the window's.
  EXPECT_EQ(w->System<DisplaySettings>().width(), 640);
  EXPECT_EQ(w->System<DisplaySettings>().height(), 240);
  EXPECT_TRUE(w->System<RenderSystem>().stereo());
  // The glow ahead shows in each eye's half of what reached the headset.
  EXPECT_GT(s.leftMean, 40.0f);
  EXPECT_GT(s.rightMean, 40.0f);
}

// Head poses in the runtime's right-handed space and where the camera must then look in the
// game's (the player faces +z).
TEST_F(OpenXrGameTest, TheScriptedHeadPoseMovesTheCameraAndTheEyes) {
  ASSERT_TRUE(vr().subsystemsRunning()) << vr().lastError();
  const float s = std::sqrt(0.5f);
  struct Row {
    const char* what;
    float q[4];  // x, y, z, w
    Vec3 forward;
    bool glowSeen;
  } rows[] = {{"ahead", {0, 0, 0, 1}, {0, 0, 1}, true},
              {"turned left", {0, s, 0, s}, {-1, 0, 0}, false},
              {"turned right", {0, -s, 0, s}, {1, 0, 0}, false},
              {"looking up", {s, 0, 0, s}, {0, 1, 0}, false}};
  const Vec3 rest = camera->transform().localPosition();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    TestXr_SetHead(0, 0.1f, 0, r.q[0], r.q[1], r.q[2], r.q[3]);
    w.Frames(3);
    const Vec3 f = camera->transform().forward();
    EXPECT_NEAR(f.x, r.forward.x, 1e-3f);
    EXPECT_NEAR(f.y, r.forward.y, 1e-3f);
    EXPECT_NEAR(f.z, r.forward.z, 1e-3f);
    EXPECT_NEAR(camera->transform().localPosition().y, rest.y + 0.1f, 1e-4f);
    const TestXrStats st = Stats();
    EXPECT_EQ(st.leftMean > 40.0f, r.glowSeen) << st.leftMean;
    EXPECT_EQ(st.rightMean > 40.0f, r.glowSeen) << st.rightMean;
  }
}

TEST_F(OpenXrGameTest, TheControllersInputsReachTheGame) {
  ASSERT_TRUE(vr().subsystemsRunning()) << vr().lastError();
  struct Row {
    int present, trigger, click, touch, back;
    float x, y;
  } rows[] = {{1, 0, 0, 0, 0, 0, 0},         {1, 1, 0, 0, 0, 0, 0}, {1, 0, 1, 1, 0, 0.8f, 0},
              {1, 0, 0, 1, 0, 0.5f, -0.25f}, {1, 0, 0, 0, 1, 0, 0}, {0, 1, 1, 1, 1, 1, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "present " << r.present << " trigger " << r.trigger
                                    << " click " << r.click << " back " << r.back);
    TestXr_SetController(r.present, r.trigger, r.click, r.touch, r.back, r.x, r.y);
    w.Frames(1);
    const VrControllerState& c = vr().controller();
    EXPECT_EQ(c.connected, r.present != 0);
    const bool on = r.present != 0;
    EXPECT_EQ(c.trigger, on && r.trigger);
    EXPECT_EQ(c.touchpadPressed, on && r.click);
    EXPECT_EQ(c.touchpadTouched, on && r.touch);
    EXPECT_EQ(c.back, on && r.back);
    EXPECT_FLOAT_EQ(c.touchpad.x, on ? r.x : 0.0f);
    EXPECT_FLOAT_EQ(c.touchpad.y, on ? r.y : 0.0f);
  }
}

TEST_F(OpenXrGameTest, ARuntimeThatClosesOrLosesTheSessionLeavesTheFlatView) {
  for (bool lose : {false, true}) {
    SCOPED_TRACE(lose ? "lost" : "exit");
    if (!vr().subsystemsRunning()) {
      // Bring it back as a level start would.
      vr().InitializeLoader();
      w.Frames(1);
      vr().StartSubsystems();
      w.Frames(2);
    }
    ASSERT_TRUE(vr().subsystemsRunning()) << vr().lastError();
    const int before = Stats().framesWithLayer;
    LogCapture log;
    lose ? TestXr_LoseSession() : TestXr_RequestExit();
    w.Frames(3);
    EXPECT_FALSE(vr().subsystemsRunning());
    EXPECT_FALSE(vr().loaderActive());
    EXPECT_FALSE(vr().controller().connected);
    EXPECT_FALSE(w->System<RenderSystem>().stereo());
    EXPECT_EQ(w->System<DisplaySettings>().width(), 128) << "the window's resolution again";
    EXPECT_EQ(log.Count(lose ? "VR: the OpenXR session was lost; back to the flat view"
                             : "VR: the OpenXR runtime closed the session; back to the flat view"),
              1);
    EXPECT_EQ(log.lines().size(), 1u) << "one line says it all";
    EXPECT_EQ(Stats().sessionState, 0) << "the session is destroyed";
    EXPECT_LE(Stats().framesWithLayer, before + 1);
    // The game goes on, flat.
    w.Frames(2);
  }
}

// With the session gone the headset's touchpad has nothing to report: the flat view gets the
// standard controls (keys walk where the view looks, the on-screen set is up), and a session
// that runs again gets the headset's back.
TEST_F(OpenXrGameTest, AGoneSessionHandsThePlayerTheStandardControlsAndANewOneTakesThemBack) {
  ASSERT_TRUE(vr().subsystemsRunning()) << vr().lastError();
  auto* oculus = w.Get<OculusMovement>("/Player");
  auto* touch = w.Get<TouchMovement>("/Player");
  auto* interactions = w.Get<FakeInteractions>("/Player/Interactions");
  GameObject* touchControls = w.Find("/Player/Interface/TouchControls");
  GameObject* vrMenu = w.Find("/Player/Interface/VRMenu");
  GameObject* player = w.Find("/Player");
  ASSERT_TRUE(oculus && touch && interactions && touchControls && vrMenu);
  const float headsetReach = interactions->reach;
  auto expectHeadset = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(oculus->enabled());
    EXPECT_FALSE(touch->enabled());
    EXPECT_EQ(interactions->mode, 5);
    EXPECT_FLOAT_EQ(interactions->reach, headsetReach);
    EXPECT_FALSE(touchControls->activeSelf());
    EXPECT_TRUE(vrMenu->activeSelf());
  };
  expectHeadset("at the start");

  // The head turned left and tilted when the runtime goes away.
  const Quat head = QuatFromEuler(Vec3(-20.0f, 90.0f, 15.0f));
  TestXr_SetHead(0, 0, 0, head.x, head.y, head.z, head.w);
  w.Frames(3);
  auto heading = [&] {
    Vec3 f = camera->transform().forward();
    f.y = 0;
    return glm::normalize(f);
  };
  for (bool lose : {true, false}) {
    SCOPED_TRACE(lose ? "lost" : "exit");
    const Vec3 before = heading();
    lose ? TestXr_LoseSession() : TestXr_RequestExit();
    w.Frames(3);
    ASSERT_FALSE(vr().loaderActive());
    EXPECT_FALSE(oculus->enabled());
    EXPECT_TRUE(touch->enabled());
    EXPECT_EQ(interactions->mode, 1);
    EXPECT_FLOAT_EQ(interactions->reach, headsetReach - 0.45f);
    EXPECT_TRUE(touchControls->activeSelf());
    EXPECT_FALSE(vrMenu->activeSelf());
    EXPECT_GT(glm::dot(heading(), before), 0.999f) << "the view keeps its heading";
    EXPECT_NEAR(glm::dot(camera->transform().right(), Vec3(0, 1, 0)), 0.0f, 1e-3f)
        << "without the roll";

    // Forward on the keyboard walks where the view looks.
    const Vec3 from = player->transform().position();
    w->System<InputSystem>().InjectKey(KeyCode::W, true);
    w.Seconds(1.0f);
    w->System<InputSystem>().InjectKey(KeyCode::W, false);
    w.Frames(2);
    Vec3 walked = player->transform().position() - from;
    walked.y = 0;
    EXPECT_GT(glm::length(walked), 0.5f);
    EXPECT_GT(glm::dot(glm::normalize(walked), before), 0.98f);

    // A level start brings a session up again, and with it the headset's controls.
    vr().InitializeLoader();
    w.Frames(1);
    vr().StartSubsystems();
    w.Frames(2);
    ASSERT_TRUE(vr().subsystemsRunning()) << vr().lastError();
    expectHeadset("with a new session");
  }
}

// The player's action in the headset mode: the runtime's trigger uses what is in focus.
TEST(OpenXrInteraction, ATriggerPressUsesTheObjectInFocus) {
  XServer x;
  ASSERT_TRUE(x.up()) << "Xvfb did not start";
  TestRuntimeEnv env;
  InteractionWorld w;
  ASSERT_NO_FATAL_FAILURE(OpenWindow(w.engine()));
  VrRuntime& vr = w.engine().System<VrRuntime>();
  vr.SetBackend(VrBackend::OpenXr);
  ASSERT_TRUE(w.Load({BoxAt("Thing", 1.2f, "Interactable",
                            R"(, {"type": "Interactable", "_PermanentUnlock": false})")}));
  Interactions* i = w.interactions();
  i->SetInputMode(5);
  i->VRMode = true;
  vr.InitializeLoader();
  w.Frames(1);
  vr.StartSubsystems();
  w.Frames(3);
  ASSERT_TRUE(vr.subsystemsRunning()) << vr.lastError();
  ASSERT_EQ(w.focus(), w.Find("/Thing"));
  EXPECT_FALSE(w.Get<Interactable>("/Thing")->_used);
  TestXr_SetController(1, 1, 0, 0, 0, 0, 0);
  w.Frames(2);
  EXPECT_TRUE(w.Get<Interactable>("/Thing")->_used);
  EXPECT_EQ(Stats().misuse, 0);
  EXPECT_EQ(env.Findings(), "");
}

// Without a runtime the game stays flat, says why once, and the player gets the flat controls.
TEST(OpenXrFallback, AMissingRuntimeLeavesTheFlatViewWithOneLine) {
  setenv("XR_RUNTIME_JSON", "/nonexistent/hush-no-runtime.json", 1);
  GameWorld w;
  std::filesystem::create_directory_symlink(std::string(HUSH_CONTENT_DIR) + "/shaders",
                                            w.contentDir() + "/shaders");
  std::string error;
  ASSERT_TRUE(w->System<RenderSystem>().OpenOffscreen(64, 32, error)) << error;
  w->System<VrRuntime>().SetBackend(VrBackend::OpenXr);
  LogCapture log;
  ASSERT_TRUE(
      w.Load(SceneJson("Level_2", {SettingsJson(R"(, "OculusVR": true)"), ManagementJson(0, false),
                                   PlayerJson(), FloorJson(400)})));
  w.Seconds(0.3f);
  unsetenv("XR_RUNTIME_JSON");
  EXPECT_FALSE(w->System<VrRuntime>().subsystemsRunning());
  EXPECT_FALSE(w->System<RenderSystem>().stereo());
  EXPECT_EQ(log.Count("VR loader: no OpenXR runtime is installed (XR_ERROR_RUNTIME_UNAVAILABLE); "
                      "playing in the flat view"),
            1);
  int warnings = 0;
  for (const LogLine& l : log.lines()) warnings += l.level != LogLevel::Info;
  // That line and the settings' own "Initializing XR Failed".
  EXPECT_EQ(warnings, 2);
  // The player walks with the standard controls instead of waiting for a touchpad.
  EXPECT_TRUE(w.Get<TouchMovement>("/Player")->enabled());
  EXPECT_FALSE(w.Get<OculusMovement>("/Player")->enabled());
}

// A manifest the loader would block on (a pipe) or read without end (/dev/zero) is refused
// before the loader sees it: the game stays flat and says why in one line.
TEST(OpenXrFallback, AManifestThatIsNotAFileLeavesTheFlatViewWithOneLine) {
  const std::string dir = MakeTempDir("xrmanifest");
  const std::string fifo = dir + "/runtime.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Row {
    const char* name;
    std::string manifest;
  } rows[] = {{"DevZero", "/dev/zero"}, {"Pipe", fifo}, {"Folder", dir}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    setenv("XR_RUNTIME_JSON", r.manifest.c_str(), 1);
    TestWorld w;
    VrRuntime& vr = w->System<VrRuntime>();
    vr.SetBackend(VrBackend::OpenXr);
    LogCapture log;
    vr.InitializeLoader();
    w.Frames(1);
    unsetenv("XR_RUNTIME_JSON");
    EXPECT_FALSE(vr.loaderActive());
    EXPECT_EQ(log.Count("VR loader: XR_RUNTIME_JSON " + r.manifest +
                        " is not a regular file; playing in the flat view"),
              1);
    int warnings = 0;
    for (const LogLine& l : log.lines()) warnings += l.level != LogLevel::Info;
    EXPECT_EQ(warnings, 1);
  }
  std::filesystem::remove_all(dir);
}

// Wayland and offscreen contexts are EGL: the session binds them through XR_MNDX_egl_enable.
// Debian's validation layer refuses that binding as unknown, so this runs without it.
TEST(OpenXrEgl, AnOffscreenEglContextGetsASessionToo) {
  TestRuntimeEnv env;
  unsetenv("XR_ENABLE_API_LAYERS");
  TestWorld w;  // the game's own content
  std::string error;
  ASSERT_TRUE(w->System<RenderSystem>().OpenOffscreen(64, 32, error)) << error;
  VrRuntime& vr = w->System<VrRuntime>();
  vr.SetBackend(VrBackend::OpenXr);
  vr.InitializeLoader();
  w.Frames(1);
  vr.StartSubsystems();
  w.Frames(3);
  ASSERT_TRUE(vr.subsystemsRunning()) << vr.lastError();
  EXPECT_EQ(Stats().bindingKind, 1);
  EXPECT_GT(Stats().framesWithLayer, 0);
  EXPECT_EQ(Stats().misuse, 0);
  vr.StopSubsystems();
  EXPECT_EQ(Stats().sessionState, 0);
}

}  // namespace
}  // namespace hush::test

namespace hush::test {
namespace {

// The headless runner on the OpenXR path: it opens the offscreen renderer for the session, as
// a windowed run has its window.
TEST(OpenXrHeadless, TheRunnerGivesTheSessionAContextAndSubmitsFrames) {
  const std::string dir = MakeTempDir("xrheadless");
  std::ofstream(dir + "/vr.json") << R"({"scene": "Level_2", "objects": [
    {"name": "Settings", "tag": "Settings", "components": [{"type": "Settings", "OculusVR": true}]},
    {"name": "Management", "tag": "Management", "components": [{"type": "Management", "Stage": 0}]},
    {"name": "Player", "template": "player", "position": [0, 1, 0]}]})";
  const CommandResult r =
      RunCommand("XR_RUNTIME_JSON=" + ShellQuote(HUSH_TESTXR_JSON) + " timeout 30 " +
                 ShellQuote(BuildDir() + "/hush") + " --headless --vr openxr --scene-file " +
                 ShellQuote(dir + "/vr.json") + " --frames 20 --data-dir " + ShellQuote(dir));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("OpenXR runtime: Hush test runtime"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Starting XR..."), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("no OpenXR session"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("flat view"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace hush::test

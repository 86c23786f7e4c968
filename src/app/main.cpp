// hush: the game, and with --headless the automation interface.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/Modules.h"
#include "app/ScriptedInput.h"
#include "app/Windowed.h"
#include "core/Settings.h"
#include "platform/base/ContentDir.h"
#include "platform/base/DataDir.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/vr/DeviceOrientation.h"
#include "platform/vr/VrRuntime.h"
#include "player/ControlPreferences.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <nlohmann/json.hpp>

namespace {
hush::Engine* webEngine = nullptr;
}

// The page feeds the headless runner's input lines (keys, mouse, touch, pad, clicks), one JSON
// object each, without "t": they apply now. Returns 0, or 1 with the reason logged.
extern "C" EMSCRIPTEN_KEEPALIVE int hush_input(const char* line) {
  using namespace hush;
  if (!webEngine || !line) return 1;
  nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object() || !IsScriptedInput(j)) {
    log::Warning("Page input: not an input line: {}", std::string(line).substr(0, 200));
    return 1;
  }
  if (!j.contains("t")) j["t"] = 0.0;
  InputAction action;
  std::string error;
  if (!ParseScriptedInput(j, action, error) || !ApplyScriptedInput(*webEngine, action, error)) {
    log::Warning("Page input: {}", error);
    return 1;
  }
  return 0;
}
#endif

#ifdef __EMSCRIPTEN__
// The page's device-orientation events (degrees, as the browser reports them).
extern "C" EMSCRIPTEN_KEEPALIVE void hush_device_orientation(double alpha, double beta,
                                                             double gamma, double screen) {
  if (!webEngine) return;
  webEngine->System<hush::VrRuntime>().SetDeviceOrientation(
      hush::HeadFromDeviceOrientation(static_cast<float>(alpha), static_cast<float>(beta),
                                      static_cast<float>(gamma), static_cast<float>(screen)));
}
#endif

int main(int argc, char** argv) {
  using namespace hush;
  CommandLine cl;
  std::string error;
  if (!ParseCommandLine(argc, argv, cl, error)) {
    std::fprintf(stderr, "hush: %s\n", error.c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("%s\n", VersionLine().c_str());
    return 0;
  }
#ifdef __EMSCRIPTEN__
  // The page's canvas is the display; saves live where the page mounted its storage.
  if (cl.dataDir.empty()) cl.dataDir = "/data";
#else
  if (!cl.headless) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(display && *display) && !(wayland && *wayland)) {
      std::fprintf(stderr, "hush: no display found (set DISPLAY, or run with --headless)\n");
      return 2;
    }
  }
#endif
  const ContentSearch content = FindContentDir(cl.contentDir);
  if (content.found.empty()) {
    std::fprintf(stderr, "hush: %s\n", DescribeMissingContent(content).c_str());
    return 2;
  }

  LogLevel level = LogLevel::Info;
  log::ParseLevel(cl.logLevel, level);
  log::SetLevel(level);

  EngineConfig config;
  config.headless = cl.headless;
  config.contentDir = content.found;
  config.dataDir = cl.dataDir.empty() ? DefaultDataDir() : cl.dataDir;
  if (cl.seed) {
    config.seed = *cl.seed;
    config.seedChosen = true;
  }
  std::error_code ec;
  if (!CreatePrivateDir(config.dataDir, ec)) {
    std::fprintf(stderr, "hush: --data-dir: cannot create %s: %s\n", config.dataDir.c_str(),
                 ec.message().c_str());
    return 2;
  }
  log::OpenFile(config.dataDir + "/hush.log");

  Engine engine(config);
  RegisterAllTypes(engine.types());
#ifdef __EMSCRIPTEN__
  webEngine = &engine;
#endif
  if (!cl.vr.empty()) {
    VrBackend backend = VrBackend::None;
    ParseVrBackend(cl.vr, backend);
    engine.System<VrRuntime>().SetBackend(backend);
  }

  // Analytics off and the save store set up before any scene exists.
  Settings::OnRuntimeMethodBeforeSceneLoad(engine);
  // The player's volumes hold from the first sound on.
  engine.System<ControlPreferences>().Get();
  // Components persist what they must (the settings record) when the application quits.
  struct QuitOnExit {
    Engine& e;
    ~QuitOnExit() { e.SendApplicationQuit(); }
  } quit{engine};

  if (cl.headless) return RunHeadless(engine, cl);

  std::string scene = cl.scene;
  if (scene.empty() && cl.sceneFile.empty()) {
    // The main menu starts the game; until a build has one, the sandbox room does.
    const auto names = engine.scenes().SceneNames();
    scene = std::find(names.begin(), names.end(), "MainMenu") != names.end() ? "MainMenu"
                                                                             : "SandboxRoom";
  }
  WindowedGame game(engine);
  WindowedOptions wo;
  wo.width = cl.width;
  wo.height = cl.height;
  wo.fullscreen = cl.fullscreen;
  if (const int status = game.Start(wo, scene, cl.sceneFile, error); status != 0) {
    if (status == 3) return status;  // the loader has logged why, once
    const bool noDisplay = error.starts_with("no display found");
    std::fprintf(stderr, "hush: %s%s\n", error.c_str(), noDisplay ? "; run with --headless" : "");
    return status;
  }
  return game.Run();
}

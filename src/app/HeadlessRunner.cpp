#include "app/HeadlessRunner.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/ScriptedInput.h"
#include "app/Windowed.h"
#include "platform/base/Log.h"
#include "platform/reflect/Codec.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/SceneManager.h"

namespace hush {

using json = nlohmann::json;

struct ScriptedAction {
  double t = 0;
  int line = 0;
  json body;
};

namespace {

constexpr int kExitOk = 0;
constexpr int kExitBadOptions = 2;
constexpr int kExitSceneFailed = 3;

bool ReadInputFile(const std::string& path, std::vector<ScriptedAction>& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "--input: cannot read " + path;
    return false;
  }
  std::string text;
  int lineNo = 0;
  while (std::getline(in, text)) {
    ++lineNo;
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    const json j = json::parse(text, nullptr, false);
    const std::string where = "--input: " + path + " line " + std::to_string(lineNo) + ": ";
    if (j.is_discarded() || !j.is_object()) {
      error = where + "expected one JSON object";
      return false;
    }
    auto t = j.find("t");
    if (t == j.end() || !t->is_number() || t->get<double>() < 0) {
      error = where + "needs a time \"t\" in seconds (>= 0)";
      return false;
    }
    int kinds = 0;
    for (const char* k : {"key", "mouse", "axis", "touch", "click", "call"}) kinds += j.contains(k) ? 1 : 0;
    if (kinds != 1) {
      error = where + "needs exactly one of key, mouse, axis, touch, click, call";
      return false;
    }
    if (j.contains("call")) {
      if (!j["call"].is_string() || !j.contains("method") || !j["method"].is_string()) {
        error = where + "a call needs \"call\": object path and \"method\": \"Type.Method\"";
        return false;
      }
      if (j.contains("args") && !j["args"].is_array()) {
        error = where + "\"args\" must be a list";
        return false;
      }
    } else if (!ScriptedInputAvailable()) {
      error = where + "input kind not supported yet (only \"call\")";
      return false;
    }
    out.push_back({t->get<double>(), lineNo, j});
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.t < b.t; });
  return true;
}

// A bound call from the script: the same binding rules as scene files, resolved now.
void RunCall(Engine& engine, const ScriptedAction& a) {
  const std::string where = "input line " + std::to_string(a.line) + ": ";
  json binding = {{"target", {{"ref", a.body["call"]}}},
                  {"call", a.body["method"]},
                  {"args", a.body.value("args", json::array())}};
  ReadContext ctx;
  ctx.engine = &engine;
  Binding b;
  if (!ReadBinding(binding, b, ctx)) {
    log::Error("{}{}", where, ctx.error);
    return;
  }
  for (auto& f : ctx.fixups) {
    GameObject* o = engine.FindPath(f.path);
    if (!o) {
      log::Error("{}object \"{}\" does not exist", where, f.path);
      return;
    }
    f.assign(o);
  }
  if (b.type->isComponent && !b.target->GetComponent(*b.type)) {
    log::Error("{}{} has no component {}", where, b.target->path(), b.type->name);
    return;
  }
  b.Invoke();
}

bool WriteJson(const std::string& path, const json& j) {
  std::ofstream out(path);
  if (!out) return false;
  out << j.dump(1) << '\n';
  return static_cast<bool>(out);
}

}  // namespace

int RunHeadless(Engine& engine, const CommandLine& cl) {
  std::vector<ScriptedAction> actions;
  if (!cl.inputFile.empty()) {
    std::string error;
    if (!ReadInputFile(cl.inputFile, actions, error)) {
      std::fprintf(stderr, "hush: %s\n", error.c_str());
      return kExitBadOptions;
    }
  }
  if (!cl.screenshots.empty()) {
    std::string error;
    if (!AttachOffscreenRenderer(engine, cl.width, cl.height, error)) {
      std::fprintf(stderr, "hush: --screenshot: %s\n", error.c_str());
      return kExitBadOptions;
    }
  }

  LogCapture capture;
  const LoadResult loaded = cl.sceneFile.empty() ? engine.scenes().LoadSceneNow(cl.scene)
                                                 : engine.scenes().LoadSceneFile(cl.sceneFile);
  if (!loaded.ok) {
    std::fprintf(stderr, "hush: %s\n", loaded.error.c_str());
    return kExitSceneFailed;
  }

  const float dt = static_cast<float>(cl.dt);
  const int64_t maxFrames = cl.frames ? *cl.frames
                                      : static_cast<int64_t>(std::ceil(cl.seconds.value_or(5.0) / cl.dt - 1e-6));
  std::vector<double> dumpTimes = cl.dumpAt;
  std::sort(dumpTimes.begin(), dumpTimes.end());
  std::vector<TimedScreenshot> shots = cl.screenshots;
  std::sort(shots.begin(), shots.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  json dumps = json::array();
  size_t nextAction = 0, nextDump = 0, nextShot = 0, seenLines = 0;
  bool stoppedByLog = false;
  int exitCode = kExitOk;

  int64_t frame = 0;
  for (; frame < maxFrames && !engine.quitRequested(); ++frame) {
    // Run time counts real frames, so input still arrives while a menu pauses the game.
    const double runTime = static_cast<double>(frame) * cl.dt;
    while (nextAction < actions.size() && actions[nextAction].t <= runTime + 1e-9) {
      const ScriptedAction& a = actions[nextAction++];
      if (a.body.contains("call")) {
        RunCall(engine, a);
      } else {
        std::string error;
        if (!ApplyScriptedInput(engine, a.body, error)) {
          log::Error("input line {}: {}", a.line, error);
        }
      }
    }
    engine.Frame(dt);
    const double after = static_cast<double>(frame + 1) * cl.dt;
    while (nextDump < dumpTimes.size() && dumpTimes[nextDump] <= after + 1e-9) {
      dumps.push_back(DumpWorld(engine));
      ++nextDump;
    }
    while (nextShot < shots.size() && shots[nextShot].time <= after + 1e-9) {
      if (!TakeScreenshot(engine, shots[nextShot].file)) {
        log::Error("Screenshot failed: {}", shots[nextShot].file);
        exitCode = 1;
      }
      ++nextShot;
    }
    if (!cl.untilLog.empty()) {
      const auto& lines = capture.lines();
      for (; seenLines < lines.size(); ++seenLines) {
        if (lines[seenLines].text.find(cl.untilLog) != std::string::npos) stoppedByLog = true;
      }
      if (stoppedByLog) {
        ++frame;
        break;
      }
    }
  }

  if (!cl.dumpFile.empty()) {
    const json out = cl.dumpAt.empty() ? DumpWorld(engine) : dumps;
    if (!WriteJson(cl.dumpFile, out)) {
      std::fprintf(stderr, "hush: --dump: cannot write %s\n", cl.dumpFile.c_str());
      exitCode = 1;
    }
  }

  size_t objects = 0;
  engine.ForEachObject([&](GameObject&) { ++objects; });
  int warnings = 0, errors = 0;
  for (const auto& l : capture.lines()) {
    warnings += l.level == LogLevel::Warning;
    errors += l.level == LogLevel::Error;
  }
  std::printf("hush: scene %s, %lld frames, %.2f s game time, %zu objects, %d warnings, %d errors%s\n",
              engine.scenes().activeSceneName().c_str(), static_cast<long long>(frame),
              engine.clock().time(), objects, warnings, errors,
              stoppedByLog ? " (stopped at the log line)" : "");
  if (!cl.untilLog.empty() && !stoppedByLog) {
    std::printf("hush: the log line \"%s\" did not appear\n", cl.untilLog.c_str());
  }
  return exitCode;
}

}  // namespace hush

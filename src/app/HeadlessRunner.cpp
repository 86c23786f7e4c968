/*
 * Plays a run from the command line at a fixed step per frame and turns it into dumps,
 * screenshots, sound, a summary and an exit status. The input file is checked in full before the
 * scene loads, and split into a time-sorted action list and walk orders for Steering. Within a
 * frame the order is due actions, steering, the engine's frame, sound, dumps, memory line,
 * screenshots, then the stop tests. Input is timed against the frame's start and output against
 * its end. A failing script line returns at once, while a failed write only sets the exit code, so
 * the remaining output is still attempted.
 */
#include "app/HeadlessRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/LeakCheck.h"
#include "app/ScriptedInput.h"
#include "app/Steering.h"
#include "app/Windowed.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavFile.h"
#include "platform/base/JsonParse.h"
#include "platform/base/Log.h"
#include "platform/base/TextFile.h"
#include "platform/input/InputSystem.h"
#include "platform/reflect/Codec.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/SceneManager.h"

namespace hush {

using json = nlohmann::json;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitWriteFailed = 1;
// Also returned when the offscreen renderer or the loopback mixer cannot be had, and when a script
// line fails in the middle of the run.
constexpr int kExitBadOptions = 2;
constexpr int kExitSceneFailed = 3;

// One timed line of an --input file, checked when the file is read.
struct ScriptedAction {
  // Seconds of run time, finite and not negative.
  double t = 0;
  // Counted from 1 with blank lines included; kept because sorting by time loses the file order
  // that an error message needs.
  int line = 0;
  bool isCall = false;
  InputAction input;
  json binding;  // a call, in the form scene files bind methods
};

// A call line as a binding; false with `error` when it is malformed or names no method or
// arguments of the right kind. The target object is looked up when the call is made.
bool ParseCall(Engine& engine, const json& j, json& binding, std::string& error) {
  // Unknown fields are refused because "args" is optional: a misspelt one would otherwise make the
  // call with an empty list.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k != "t" && k != "call" && k != "method" && k != "args") {
      error = "unknown field \"" + k + "\" (a call line has t, call, method, args)";
      return false;
    }
  }
  // Indexing a const json object needs the key to exist. The caller comes here only when "call" is
  // present, while "method" is tested first.
  if (!j["call"].is_string() || !j.contains("method") || !j["method"].is_string()) {
    error = "a call needs \"call\": object path and \"method\": \"Type.Method\"";
    return false;
  }
  if (j.contains("args") && !j["args"].is_array()) {
    error = "\"args\" must be a list";
    return false;
  }
  // "call" changes meaning here: in the script it is the object path, in the binding the method.
  // {"call": "A/B", "method": "T.M"} becomes target {"ref": "A/B"}, call "T.M" and args [].
  binding = {{"target", {{"ref", j["call"]}}},
             {"call", j["method"]},
             {"args", j.value("args", json::array())}};
  ReadContext ctx;
  ctx.engine = &engine;
  // This binding is read only to find errors early and is then dropped; RunCall reads the stored
  // JSON again when the action is due.
  Binding b;
  if (!ReadBinding(binding, b, ctx)) {
    error = ctx.error;
    return false;
  }
  return true;
}

// Stops at the first bad line. By then `out` may hold earlier actions, but `steering` is
// untouched, since walk orders are added only after the whole file has passed.
bool ReadInputFile(Engine& engine, const std::string& path, std::vector<ScriptedAction>& out,
                   Steering& steering, std::string& error) {
  std::string text, why;
  if (!ReadTextFile(path, text, why)) {
    error = "--input: cannot read " + path + ": " + why;
    return false;
  }
  int lineNo = 0;
  std::vector<WalkOrder> walks;
  for (size_t begin = 0; begin < text.size();) {
    size_t end = text.find('\n', begin);
    // A last line without a newline ends at the end of the text. For "a\nb", `begin` goes 0, 2, 4
    // and the loop stops, as 4 is past the size of 3.
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + begin, end - begin);
    begin = end + 1;
    ++lineNo;
    // "\r" counts as blank so that empty lines of a CRLF file are skipped too. The line number has
    // already gone up, so messages match what an editor shows.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    const std::string where = "--input: " + path + " line " + std::to_string(lineNo) + ": ";
    json j;
    if (!ParseJsonLimited(line, j, why)) {
      error = where + why;
      return false;
    }
    if (!j.is_object()) {
      error = where + "expected one JSON object";
      return false;
    }
    auto t = j.find("t");
    if (t == j.end() || !t->is_number() || !(t->get<double>() >= 0) ||
        !std::isfinite(t->get<double>())) {
      error = where + "needs a time \"t\" in seconds (>= 0)";
      return false;
    }
    // Each kind present adds one, so a line with none and a line with two fail the same test.
    int kinds = 0;
    for (const char* k :
         {"key", "mouse", "axis", "touch", "pad", "click", "focus", "call", "walkTo"})
      kinds += j.contains(k);
    if (kinds != 1) {
      error =
          where + "needs exactly one of key, mouse, axis, touch, pad, click, focus, call, walkTo";
      return false;
    }
    if (j.contains("walkTo")) {
      WalkOrder w;
      w.t = t->get<double>();
      w.line = lineNo;
      if (!ParseWalkOrder(j, w, why)) {
        error = where + why;
        return false;
      }
      walks.push_back(std::move(w));
      continue;
    }
    ScriptedAction a;
    a.t = t->get<double>();
    a.line = lineNo;
    a.isCall = j.contains("call");
    if (a.isCall ? !ParseCall(engine, j, a.binding, why) : !ParseScriptedInput(j, a.input, why)) {
      error = where + why;
      return false;
    }
    out.push_back(std::move(a));
  }
  // The runner walks this list with one forward index, so it must be in time order. The sort is
  // stable: a "down" and an "up" with the same "t" keep their order in the file.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.t < b.t; });
  std::stable_sort(walks.begin(), walks.end(),
                   [](const auto& a, const auto& b) { return a.t < b.t; });
  for (const WalkOrder& w : walks) steering.Add(w);
  return true;
}

// A bound call from the script: the same binding rules as scene files, resolved now.
bool RunCall(Engine& engine, const ScriptedAction& a, std::string& error) {
  ReadContext ctx;
  ctx.engine = &engine;
  Binding b;
  if (!ReadBinding(a.binding, b, ctx)) {
    error = ctx.error;
    return false;
  }
  // References come back as paths to be filled in. All of them must be assigned before `b.target`
  // is used below.
  for (auto& f : ctx.fixups) {
    GameObject* o = engine.FindPath(f.path);
    if (!o) {
      error = "object \"" + f.path + "\" does not exist";
      return false;
    }
    f.assign(o);
  }
  // A method of a component type needs that component on the target object; for other types the
  // test does not apply.
  if (b.type->isComponent && !b.target->GetComponent(*b.type)) {
    error = b.target->path() + " has no component " + b.type->name;
    return false;
  }
  b.Invoke();
  return true;
}

// Resident set size of this process in MB, from /proc (0 where it cannot be read).
double ResidentMb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    // The kernel gives the figure in kB. The 6 skips "VmRSS:", and atof passes over the blanks and
    // stops at the unit, so "VmRSS:  20480 kB" gives 20.
    if (line.starts_with("VmRSS:")) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return 0;
}

bool HasCamera(Engine& engine) {
  for (const Camera* c : engine.FindObjectsOfType<Camera>()) {
    if (c->isActiveAndEnabled()) return true;
  }
  return false;
}

bool WriteJson(const std::string& path, const json& j) {
  std::ofstream out(path);
  if (!out) return false;
  out << j.dump(1) << '\n';
  // A full disk shows only when the buffer reaches the file.
  out.close();
  return !out.fail();
}

}  // namespace

int RunHeadless(Engine& engine, const CommandLine& cl) {
  std::vector<ScriptedAction> actions;
  // Any value other than "pad" or "touch" steers with keys.
  Steering steering(cl.steerWith == "pad"     ? Steering::Output::Pad
                    : cl.steerWith == "touch" ? Steering::Output::Touch
                                              : Steering::Output::Keys);
  if (GamepadFamily family; ParseGamepadFamily(cl.padType, family))
    engine.System<InputSystem>().SetVirtualGamepadFamily(family);
  if (!cl.inputFile.empty()) {
    std::string error;
    if (!ReadInputFile(engine, cl.inputFile, actions, steering, error)) {
      std::fprintf(stderr, "hush: %s\n", error.c_str());
      return kExitBadOptions;
    }
  }
  // An OpenXR session draws with the renderer's GL context, so it needs one headless too.
  if (!cl.screenshots.empty() || cl.vr == "openxr") {
    std::string error;
    if (!AttachOffscreenRenderer(engine, cl.width, cl.height, error)) {
      std::fprintf(stderr, "hush: %s: %s\n",
                   cl.screenshots.empty() ? "--vr openxr" : "--screenshot", error.c_str());
      return kExitBadOptions;
    }
    // Comes after the attach because only libraries already loaded are kept; called earlier, it
    // would miss the GL driver.
    KeepLibrariesLoadedForLeakCheck();
  }

  // The sound is mixed frame by frame on the run's clock, whatever the machine's speed.
  constexpr int kAudioRate = 44100;
  std::vector<float> audio;
  // Sample frames asked of the mixer so far, one per channel pair.
  int64_t audioFrames = 0;
  AudioDevice* mixer = nullptr;
  if (!cl.audioOut.empty()) {
    AudioSystem& sound = engine.System<AudioSystem>();
    if (!sound.OpenLoopback(kAudioRate)) {
      std::fprintf(stderr, "hush: --audio-out: no loopback mixer in this OpenAL\n");
      return kExitBadOptions;
    }
    mixer = sound.device();
  }

  // Starts before the load, so lines logged while loading count in the summary and can match the
  // until-log text after the first frame.
  LogCapture capture;
  const LoadResult loaded = cl.sceneFile.empty() ? engine.scenes().LoadSceneNow(cl.scene)
                                                 : engine.scenes().LoadSceneFile(cl.sceneFile);
  // The loader has logged the one line that says why.
  if (!loaded.ok) return kExitSceneFailed;

  const float dt = static_cast<float>(cl.dt);
  const int64_t maxFrames = cl.FrameCount();
  std::vector<double> dumpTimes = cl.dumpAt;
  std::sort(dumpTimes.begin(), dumpTimes.end());
  std::vector<TimedScreenshot> shots = cl.screenshots;
  std::sort(shots.begin(), shots.end(),
            [](const auto& a, const auto& b) { return a.time < b.time; });
  json dumps = json::array();
  // Each index marks the first entry not yet handled and only moves forward, which is why the
  // lists are sorted first.
  size_t nextAction = 0, nextDump = 0, nextShot = 0, seenLines = 0;
  double nextMemory = cl.memoryEvery;
  bool stoppedByLog = false, stoppedByActive = false;
  int exitCode = kExitOk;

  int64_t frame = 0;
  for (; frame < maxFrames && !engine.quitRequested(); ++frame) {
    // Run time counts real frames, so input still arrives while a menu pauses the game.
    const double runTime = static_cast<double>(frame) * cl.dt;
    while (nextAction < actions.size() && actions[nextAction].t <= runTime + kTimeSlack) {
      const ScriptedAction& a = actions[nextAction++];
      std::string error;
      if (a.isCall ? !RunCall(engine, a, error) : !ApplyScriptedInput(engine, a.input, error)) {
        // A broken script fails the run: what follows would test something else.
        std::fprintf(stderr, "hush: --input: %s line %d: %s\n", cl.inputFile.c_str(), a.line,
                     error.c_str());
        return kExitBadOptions;
      }
    }
    // Runs after the frame's scripted actions and before the engine steps, so both kinds of input
    // are in place for the same frame.
    if (std::string error; !steering.Update(engine, runTime, error)) {
      std::fprintf(stderr, "hush: --input: %s: %s\n", cl.inputFile.c_str(), error.c_str());
      return kExitBadOptions;
    }
    engine.Frame(dt);
    const double after = static_cast<double>(frame + 1) * cl.dt;
    if (mixer) {
      // The running total is rounded, not each frame's share, so sound never drifts from the
      // clock. With a step of 0.016 s the totals are 706, 1411 and 2117, which makes frames of
      // 706, 705 and 706 samples.
      const auto due = static_cast<int64_t>(std::llround(after * kAudioRate));
      mixer->Render(static_cast<int>(due - audioFrames), audio);
      audioFrames = due;
    }
    // Several times that fall within one frame each get their own entry, all showing the same
    // state.
    while (nextDump < dumpTimes.size() && dumpTimes[nextDump] <= after + kTimeSlack) {
      dumps.push_back(DumpWorld(engine));
      ++nextDump;
    }
    // Prints at most one line a frame, then moves past every interval already covered: with 0.01 s
    // intervals and a 0.05 s step, the next is due at 0.06. The test for > 0 also keeps that inner
    // loop from running forever.
    if (cl.memoryEvery > 0 && nextMemory <= after + kTimeSlack) {
      // Read by the soak; flushed so it sees each line as it comes.
      std::printf("hush: run time %g s, resident %.1f MB\n", after, ResidentMb());
      std::fflush(stdout);
      while (nextMemory <= after + kTimeSlack) nextMemory += cl.memoryEvery;
    }
    while (nextShot < shots.size() && shots[nextShot].time <= after + kTimeSlack) {
      const std::string& file = shots[nextShot].file;
      if (!HasCamera(engine))
        log::Warning("Screenshot {}: no camera is on; the picture is black", file);
      if (!TakeScreenshot(engine, file)) {
        log::Error("Screenshot failed: {}", file);
        exitCode = kExitWriteFailed;
      }
      ++nextShot;
    }
    if (!cl.untilLog.empty()) {
      const auto& lines = capture.lines();
      // `seenLines` carries over between frames, so each captured line is searched once.
      for (; seenLines < lines.size(); ++seenLines) {
        if (lines[seenLines].text.find(cl.untilLog) != std::string::npos) stoppedByLog = true;
      }
      if (stoppedByLog) {
        // `break` skips the loop's own increment, and the summary must count the frame just
        // finished.
        ++frame;
        break;
      }
    }
    if (!cl.untilActive.empty()) {
      // Looked up anew each frame, since the object may appear late or go away.
      const GameObject* o = engine.FindPath(cl.untilActive);
      if (o && o->activeInHierarchy()) {
        stoppedByActive = true;
        ++frame;
        break;
      }
    }
  }

  if (!cl.dumpFile.empty()) {
    // With dump times given, the file holds an array with an entry for each time reached; without
    // them, one dump of the final state.
    const json out = cl.dumpAt.empty() ? DumpWorld(engine) : dumps;
    if (!WriteJson(cl.dumpFile, out)) {
      std::fprintf(stderr, "hush: --dump: cannot write %s\n", cl.dumpFile.c_str());
      exitCode = kExitWriteFailed;
    }
  }

  if (mixer) {
    std::string error;
    if (!WavFile::WriteFloat(cl.audioOut, audio, 2, kAudioRate, error)) {
      std::fprintf(stderr, "hush: --audio-out: cannot write %s: %s\n", cl.audioOut.c_str(),
                   error.c_str());
      exitCode = kExitWriteFailed;
    }
  }

  size_t objects = 0;
  engine.ForEachObject([&](GameObject&) { ++objects; });
  int warnings = 0, errors = 0;
  for (const auto& l : capture.lines()) {
    warnings += l.level == LogLevel::Warning;
    errors += l.level == LogLevel::Error;
  }
  std::printf(
      "hush: scene %s, %lld frames, %.2f s game time, %zu objects, %d warnings, %d errors%s\n",
      engine.scenes().activeSceneName().c_str(), static_cast<long long>(frame),
      engine.clock().time(), objects, warnings, errors,
      stoppedByLog      ? " (stopped at the log line)"
      : stoppedByActive ? " (stopped: the object is active)"
                        : "");
  // An unmet stop condition is only reported; the exit code stays as it is.
  if (!cl.untilLog.empty() && !stoppedByLog) {
    std::printf("hush: the log line \"%s\" did not appear\n", cl.untilLog.c_str());
  }
  if (!cl.untilActive.empty() && !stoppedByActive) {
    std::printf("hush: %s did not become active\n", cl.untilActive.c_str());
  }
  return exitCode;
}

}  // namespace hush

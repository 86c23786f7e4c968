/*
 * Turns argv into a CommandLine and works out how many frames a headless run steps. Parsing has
 * two stages: a loop reads the options one by one and checks each value's own form and range, then
 * a series of checks refuses combinations that contradict one another. The last checks compare
 * requested times with RunSeconds, which relies on FrameCount, so they must follow the ones that
 * bound the time step and the number of frames. Failure at any point returns false with one line
 * in `error`, and leaves in `out` whatever had been read by then.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/input/GamepadFamily.h"

namespace hush {

namespace {

// The whole text must be one finite number: "5s" fails because `end` stops at the s, and "inf" and
// "nan" parse but fail isfinite. Callers can therefore compare the result with a minimum without
// thinking of NaN. On failure `out` may already have been written.
bool ParseDouble(std::string_view s, double& out) {
  if (s.empty()) return false;
  std::string tmp(s);
  char* end = nullptr;
  // strtod reports a range error only through errno and never clears it, so an older error would
  // otherwise refuse a good number.
  errno = 0;
  out = std::strtod(tmp.c_str(), &end);
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// Base 10 is fixed, so "010" is ten and "0x10" is refused at the x. A number beyond 64 bits sets
// errno to ERANGE instead of passing as the clamped limit.
bool ParseInt(std::string_view s, int64_t& out) {
  if (s.empty()) return false;
  std::string tmp(s);
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(tmp.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

// Digits only: strtoull would take "-1" as 2^64-1.
bool ParseUnsigned(std::string_view s, uint64_t& out) {
  // The largest 64-bit value, 18446744073709551615, has 20 digits, so longer text is refused even
  // when it only has leading zeros.
  if (s.empty() || s.size() > 20) return false;
  for (char ch : s) {
    if (ch < '0' || ch > '9') return false;
  }
  const std::string tmp(s);
  errno = 0;
  out = std::strtoull(tmp.c_str(), nullptr, 10);
  // Twenty digits can still be too many: 99999999999999999999 passes the checks above and is
  // caught here by ERANGE. No end pointer is needed, since every character is known to be a digit.
  return errno == 0;
}

// Limits as a person writes them: 0.0001, not 0.000100.
std::string Readable(double d) {
  // A stream's default format keeps six significant digits and drops trailing zeros, so a time
  // step of 1/60 reads 0.0166667 and 2000000 reads 2e+06.
  std::ostringstream s;
  s << d;
  return s.str();
}

}  // namespace

// The defaults and choices in this text are written by hand. Change them together with the
// CommandLine defaults, kDefaultSeconds and the checks in ParseCommandLine.
std::string HelpText() {
  return R"(Hush: a first-person horror game.

Usage:
  hush [--scene NAME | --scene-file PATH] [--fullscreen] [--width W] [--height H] [--vr MODE]
       [--data-dir DIR] [--content-dir DIR]
  hush --headless (--scene NAME | --scene-file PATH) [--seconds S | --frames N] [--dt S]
       [--seed N] [--data-dir DIR] [--content-dir DIR] [--input FILE] [--steer-with keys|pad|touch]
       [--pad-type xbox|playstation|nintendo] [--until-log TEXT]
       [--until-active PATH] [--dump FILE] [--dump-at S]... [--screenshot S:FILE]... [--log-level LEVEL]
  hush --help | --version

Options:
  --headless          run without a window or sound device, at a fixed frame time
  --scene NAME        scene from content/scenes/NAME.json (default: MainMenu, else SandboxRoom)
  --scene-file PATH   scene from a file
  --seconds S         headless: run S seconds of run time (default 5)
  --frames N          headless: run N frames
  --dt S              headless: seconds per frame (default 1/60)
  --seed N            seed of the game's random numbers
  --data-dir DIR      where saves, settings and the log go (default ~/.local/share/hush)
  --content-dir DIR   the game's content folder (default: ../share/hush beside the binary,
                      else a content/ folder beside it or above it)
  --input FILE        headless: timed input, one JSON object per line
  --steer-with HOW    headless: walkTo lines steer with keys (keys and mouse, the default)
                      pad (the sticks and buttons of a virtual game controller) or touch
                      (fingers on the on-screen stick, look pad and buttons)
  --pad-type TYPE     headless: the virtual game controller is an xbox (the default),
                      playstation or nintendo pad
  --until-log TEXT    headless: stop after the frame that logs a line containing TEXT
  --until-active PATH headless: stop after the frame in which the object at PATH is active
  --dump FILE         headless: write the objects and their fields as JSON at the end
  --dump-at S         headless: dump at time S instead (repeatable; FILE gets a list)
  --screenshot S:FILE headless: render offscreen and write a PNG at time S (repeatable)
  --memory-every S    headless: print the resident memory after every S seconds of run time
  --audio-out FILE    headless: mix the run's sound on its own clock (OpenAL Soft's loopback)
                      and write it as a stereo 32-bit float WAV at 44100 Hz
  --log-level LEVEL   info, warning or error (default info)
  --vr MODE           openxr, simulated or none (headless default: simulated)
  --fullscreen        windowed: use the whole screen
  --width W, --height H  windowed: window size in pixels (default 1280x720)
  --help              this text
  --version           the version of the game

Exit status: 0 clean run; 1 the run failed (a screenshot, dump or sound could not be written);
2 cannot start (bad options, a bad --input line, no display, no content folder); 3 the scene
could not be loaded.
)";
}

std::string VersionLine() {
  return std::string("hush ") + HUSH_VERSION;
}

// Scalar options given twice keep the last value, while --dump-at and --screenshot add to their
// lists. Defaults come from the `out` passed in, so it should be a fresh CommandLine.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    // `a` keeps pointing at the option after value() moves `i` on, so errors name the option and
    // not its value.
    const std::string_view a = argv[i];
    // The next word is the value, unless it is missing, empty or another option (a forgotten
    // value must not swallow the option after it).
    auto value = [&](std::string_view& v) {
      const std::string_view next = i + 1 < argc ? std::string_view(argv[i + 1]) : "";
      // Only a double dash marks an option, so "--seconds -5" reaches the range check and is
      // refused there with its value quoted.
      if (next.empty() || next.starts_with("--")) {
        error = std::string(a) + ": needs a value";
        return false;
      }
      // Moving `i` here makes the loop skip the value; otherwise it would be read as an unknown
      // option.
      v = argv[++i];
      return true;
    };
    auto number = [&](double& d, double min) {
      std::string_view v;
      if (!value(v)) return false;
      if (!ParseDouble(v, d) || d < min) {
        error = std::string(a) + ": expected a number >= " + Readable(min) + ", got \"" +
                std::string(v) + "\"";
        return false;
      }
      return true;
    };
    auto integer = [&](int64_t& n, int64_t min, int64_t max = INT64_MAX) {
      std::string_view v;
      if (!value(v)) return false;
      if (!ParseInt(v, n) || n < min || n > max) {
        // INT64_MAX stands for no upper limit, and the message then names only the lower one.
        error = std::string(a) + ": expected an integer " +
                (max < INT64_MAX ? "in " + std::to_string(min) + ".." + std::to_string(max)
                                 : ">= " + std::to_string(min)) +
                ", got \"" + std::string(v) + "\"";
        return false;
      }
      return true;
    };
    std::string_view v;
    double d = 0;
    int64_t n = 0;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after --help, so a bad option later on the line is still an error.
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--scene") {
      if (!value(v)) return false;
      out.scene = v;
    } else if (a == "--scene-file") {
      if (!value(v)) return false;
      out.sceneFile = v;
    } else if (a == "--seconds") {
      if (!number(d, 0)) return false;
      out.seconds = d;
    } else if (a == "--frames") {
      if (!integer(n, 0, kMaxFrames)) return false;
      out.frames = n;
    } else if (a == "--dt") {
      // The lower limit also keeps FrameCount from dividing by zero.
      if (!number(d, 1e-4)) return false;
      if (d > 1.0) {
        error = "--dt: expected at most 1 second per frame";
        return false;
      }
      out.dt = d;
    } else if (a == "--seed") {
      // Every 64-bit seed is one: the whole range is taken and named when refused.
      uint64_t seed = 0;
      if (!value(v)) return false;
      if (!ParseUnsigned(v, seed)) {
        error = "--seed: expected an integer in 0..18446744073709551615, got \"" + std::string(v) +
                "\"";
        return false;
      }
      out.seed = seed;
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
      out.dataDir = v;
    } else if (a == "--content-dir") {
      if (!value(v)) return false;
      out.contentDir = v;
    } else if (a == "--input") {
      if (!value(v)) return false;
      out.inputFile = v;
    } else if (a == "--until-log") {
      if (!value(v)) return false;
      out.untilLog = v;
    } else if (a == "--until-active") {
      if (!value(v)) return false;
      out.untilActive = v;
    } else if (a == "--audio-out") {
      if (!value(v)) return false;
      out.audioOut = v;
    } else if (a == "--dump") {
      if (!value(v)) return false;
      out.dumpFile = v;
    } else if (a == "--dump-at") {
      if (!number(d, 0)) return false;
      out.dumpAt.push_back(d);
    } else if (a == "--memory-every") {
      // Zero means no reports, so the smallest accepted interval has to stay above it.
      if (!number(d, 0.001)) return false;
      out.memoryEvery = d;
    } else if (a == "--screenshot") {
      if (!value(v)) return false;
      // The first colon splits, so the path may contain others: "2.5:a:b.png" is time 2.5 and file
      // "a:b.png".
      const size_t colon = v.find(':');
      double t = 0;
      // The missing colon is tested first because the later tests use its position. An empty time
      // (":a.png") fails in ParseDouble, and an empty path ("2:") fails the last test.
      if (colon == std::string_view::npos || !ParseDouble(v.substr(0, colon), t) || t < 0 ||
          colon + 1 >= v.size()) {
        error = "--screenshot: expected S:FILE (seconds, a colon, a PNG path), got \"" +
                std::string(v) + "\"";
        return false;
      }
      out.screenshots.push_back({t, std::string(v.substr(colon + 1))});
    } else if (a == "--log-level") {
      if (!value(v)) return false;
      if (v != "info" && v != "warning" && v != "error") {
        error = "--log-level: expected info, warning or error, got \"" + std::string(v) + "\"";
        return false;
      }
      out.logLevel = v;
    } else if (a == "--steer-with") {
      if (!value(v)) return false;
      if (v != "keys" && v != "pad" && v != "touch") {
        error = "--steer-with: expected keys, pad or touch, got \"" + std::string(v) + "\"";
        return false;
      }
      out.steerWith = v;
    } else if (a == "--pad-type") {
      if (!value(v)) return false;
      // Parsed only to check the name; the text itself is what is stored.
      GamepadFamily family;
      if (!ParseGamepadFamily(v, family)) {
        error =
            "--pad-type: expected xbox, playstation or nintendo, got \"" + std::string(v) + "\"";
        return false;
      }
      out.padType = v;
    } else if (a == "--vr") {
      if (!value(v)) return false;
      if (v != "openxr" && v != "simulated" && v != "none") {
        error = "--vr: expected openxr, simulated or none, got \"" + std::string(v) + "\"";
        return false;
      }
      out.vr = v;
    } else if (a == "--fullscreen") {
      out.fullscreen = true;
    } else if (a == "--width" || a == "--height") {
      // Within this range the narrowing to int below loses nothing.
      if (!integer(n, 64, 16384)) return false;
      (a == "--width" ? out.width : out.height) = static_cast<int>(n);
    } else {
      error = std::string(a) + ": unknown option (see hush --help)";
      return false;
    }
  }
  // Help and version need no scene, so the checks on combinations are skipped.
  if (out.help || out.version) return true;
  if (!out.scene.empty() && !out.sceneFile.empty()) {
    error = "--scene-file: give either --scene or --scene-file, not both";
    return false;
  }
  // Both are optionals, so this tests whether they were given: "--seconds 0 --frames 0" is refused
  // too.
  if (out.seconds && out.frames) {
    error = "--frames: give either --seconds or --frames, not both";
    return false;
  }
  if (out.headless && out.scene.empty() && out.sceneFile.empty()) {
    error = "--headless: needs --scene NAME or --scene-file PATH";
    return false;
  }
  if (!out.headless) {
    // Use is judged by a value differing from its default, so "--steer-with keys" passes in a
    // windowed run. A new headless option needs an entry here.
    const std::pair<const char*, bool> headlessOnly[] = {
        {"--input", !out.inputFile.empty()},          {"--steer-with", out.steerWith != "keys"},
        {"--pad-type", out.padType != "xbox"},        {"--dump", !out.dumpFile.empty()},
        {"--dump-at", !out.dumpAt.empty()},           {"--screenshot", !out.screenshots.empty()},
        {"--until-log", !out.untilLog.empty()},       {"--seconds", out.seconds.has_value()},
        {"--until-active", !out.untilActive.empty()}, {"--frames", out.frames.has_value()},
        {"--memory-every", out.memoryEvery > 0},      {"--audio-out", !out.audioOut.empty()}};
    // With several such options, the one reported is the first in the table, not the first typed.
    for (const auto& [opt, used] : headlessOnly) {
      if (used) {
        error = std::string(opt) + ": only with --headless";
        return false;
      }
    }
  }
  if (!out.dumpAt.empty() && out.dumpFile.empty()) {
    error = "--dump-at: needs --dump FILE";
    return false;
  }
  if (!out.headless) return true;
  // The division stays in double because FrameCount casts to int64_t, which a huge --seconds would
  // overflow. At 1/60, 2000000 s would be 120 million frames and is refused; --frames had its
  // limit checked when read.
  if (!out.frames &&
      out.seconds.value_or(kDefaultSeconds) / out.dt > static_cast<double>(kMaxFrames)) {
    error = "--seconds: " + Readable(out.seconds.value_or(kDefaultSeconds)) + " s at --dt " +
            Readable(out.dt) + " is more than " + std::to_string(kMaxFrames) + " frames";
    return false;
  }
  // A time after the last frame would silently never happen.
  const double end = out.RunSeconds();
  // The end is that of the last whole frame, not --seconds: 1 s at --dt 0.3 runs four frames to
  // 1.2 s, so a dump at 1.1 is accepted. The slack lets a time equal to the end pass despite
  // rounding.
  for (const double t : out.dumpAt) {
    if (t > end + kTimeSlack) {
      error =
          "--dump-at: " + Readable(t) + " s is after the end of the run (" + Readable(end) + " s)";
      return false;
    }
  }
  for (const TimedScreenshot& s : out.screenshots) {
    if (s.time > end + kTimeSlack) {
      error = "--screenshot: " + Readable(s.time) + " s is after the end of the run (" +
              Readable(end) + " s)";
      return false;
    }
  }
  return true;
}

int64_t CommandLine::FrameCount() const {
  if (frames) return *frames;
  // A partial frame counts as a whole one, but the small subtraction absorbs division error:
  // 300.0000000001 gives 300 frames, not 301. Zero seconds gives zero frames.
  return static_cast<int64_t>(std::ceil(seconds.value_or(kDefaultSeconds) / dt - 1e-6));
}

double CommandLine::RunSeconds() const {
  return static_cast<double>(FrameCount()) * dt;
}

}  // namespace hush

#pragma once
// The command line of `hush`: the windowed game and the headless runner.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hush {

struct TimedScreenshot {
  double time;  // seconds of run time
  std::string file;
};

/// Most frames one headless run may step (about 19 days at 60 frames a second).
inline constexpr int64_t kMaxFrames = 100'000'000;
/// Headless run time without --seconds or --frames, seconds.
inline constexpr double kDefaultSeconds = 5.0;
/// Slack when comparing a requested time with a frame's end time, seconds.
inline constexpr double kTimeSlack = 1e-9;

struct CommandLine {
  bool help = false;
  bool version = false;  // --version
  bool headless = false;
  std::string scene;      // --scene NAME
  std::string sceneFile;  // --scene-file PATH
  std::optional<double> seconds;
  std::optional<int64_t> frames;
  double dt = 1.0 / 60.0;  // seconds per headless frame
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string contentDir;  // --content-dir DIR; empty: found at run time
  std::string inputFile;
  /// --steer-with: what the input file's walkTo lines steer with, "keys" (keys and mouse), "pad"
  /// or "touch".
  std::string steerWith = "keys";
  /// --pad-type: the family the virtual game controller claims to be.
  std::string padType = "xbox";
  std::string untilLog;
  std::string untilActive;  // --until-active PATH
  std::string dumpFile;
  std::string audioOut;  // --audio-out FILE: the run's sound as a WAV
  std::vector<double> dumpAt;
  std::vector<TimedScreenshot> screenshots;
  double memoryEvery = 0;  // --memory-every S: seconds of run time between reports; 0 none
  std::string logLevel = "info";
  std::string vr;  // openxr | simulated | none; empty: the mode's default
  bool fullscreen = false;
  int width = 1280;
  int height = 720;

  /// Frames a headless run steps unless stopped earlier: --frames, or --seconds / --dt rounded up.
  int64_t FrameCount() const;
  /// Run time at the end of the last frame, seconds.
  double RunSeconds() const;
};

/// Parses argv; false with `error` set to one line naming the option.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);
/// The text of `hush --help`.
std::string HelpText();
/// The line `hush --version` prints: "hush" and the version.
std::string VersionLine();

}  // namespace hush

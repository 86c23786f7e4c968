#pragma once
// The shipped levels played through the real `hush` runner: the scene as the main menu leaves
// it, timed input lines, and what the dumps say about objects, stages and the grown layout.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "MenuSettings.h"
#include "RunCommand.h"

namespace hush::test::levels {

using nlohmann::json;

/// A shipped scene file as JSON.
inline json LevelScene(const std::string& scene = "Level_1") {
  std::ifstream in(std::string(HUSH_CONTENT_DIR) + "/scenes/" + scene + ".json");
  return json::parse(in);
}

/// Writes `scene` into `dir` with the menu's settings object first (the standard mode); returns
/// the file.
inline std::string WriteLevel(const std::string& dir, int worldSize, int slot, bool continueGame,
                              const std::string& scene = "Level_1") {
  json s = LevelScene(scene);
  InsertMenuSettings(s, worldSize, slot, continueGame);
  const std::string file = dir + "/" + scene + ".json";
  std::ofstream(file) << s.dump();
  return file;
}

// NOLINTNEXTLINE(bugprone-exception-escape): json's destructor is not marked noexcept-safe
struct LevelRun {
  CommandResult result;
  json dumps;  // one snapshot per --dump-at time
};

/// Runs `scene` (the runner's scene options) headless for `seconds` with its data in `dir`,
/// a dump at each of `at`, the input lines `input` and the options `extra`.
inline LevelRun Hush(const std::string& dir, const std::string& scene, double seconds,
                     const std::vector<double>& at, const std::string& input = "",
                     const std::string& extra = "") {
  std::string args = scene + " --headless --seconds " + std::to_string(seconds) + " --data-dir " +
                     ShellQuote(dir + "/data") + " --dump " + ShellQuote(dir + "/dump.json") + " " +
                     extra;
  for (double t : at) args += " --dump-at " + std::to_string(t);
  if (!input.empty()) {
    std::ofstream(dir + "/in.jsonl") << input;
    args += " --input " + ShellQuote(dir + "/in.jsonl");
  }
  LevelRun r;
  r.result = RunCommand(ShellQuote(BuildDir() + "/hush") + " " + args);
  std::ifstream in(dir + "/dump.json");
  r.dumps = json::parse(in, nullptr, false);
  if (r.dumps.is_object()) r.dumps = json::array({r.dumps});
  return r;
}

/// The first object of a dump whose `key` ("path", "name") is `value`, or null.
inline const json* Object(const json& snap, const std::string& key, const std::string& value) {
  for (const json& o : snap["objects"])
    if (o[key] == value) return &o;
  return nullptr;
}

/// One reflected field of the first component `type` at `path`, or null.
inline json Field(const json& snap, const std::string& path, const std::string& type,
                  const std::string& field) {
  if (const json* o = Object(snap, "path", path))
    for (const json& c : (*o)["components"])
      if (c["type"] == type) return c["fields"].value(field, json());
  return json();
}

/// The game manager's stage, or -1.
inline int Stage(const json& snap) {
  const json s = Field(snap, "/Management", "Management", "Stage");
  return s.is_number() ? s.get<int>() : -1;
}

/// True when `path` lies below `prefix` (a path ending in '/').
inline bool Below(const std::string& path, const std::string& prefix) {
  return path.rfind(prefix, 0) == 0;
}

/// The main menu's canvas, where every menu button path starts.
inline const std::string kMenuCanvas = "/Menu/Canvas/";
inline constexpr const char* kGrownRooms = "/Level/ProcedualArea_2/Rooms/";
inline constexpr const char* kGrownCorridors = "/Level/ProcedualArea_2/Corridors/";

/// Rooms and corridors the generator placed, as "name x z yaw" lines.
inline std::vector<std::string> Layout(const json& snap) {
  std::vector<std::string> out;
  for (const json& o : snap["objects"]) {
    const std::string p = o["path"];
    for (const std::string prefix : {kGrownRooms, kGrownCorridors}) {
      if (Below(p, prefix) && p.find('/', prefix.size()) == std::string::npos) {
        char line[160];
        std::snprintf(line, sizeof line, "%s %.2f %.2f %.0f", o["name"].get<std::string>().c_str(),
                      o["position"][0].get<double>(), o["position"][2].get<double>(),
                      o["euler"][1].get<double>());
        out.push_back(line);
      }
    }
  }
  return out;
}

/// A point in a grown room's own frame (entry edge at its origin, the room along +z), in the
/// world, on the floor.
inline std::array<double, 2> InRoom(const json& room, double x, double z) {
  const double yaw = room["euler"][1].get<double>() * M_PI / 180.0;
  return {room["position"][0].get<double>() + x * std::cos(yaw) + z * std::sin(yaw),
          room["position"][2].get<double>() - x * std::sin(yaw) + z * std::cos(yaw)};
}

/// The runner options of the level tests: one seed (one grown layout) and a coarse frame.
inline const std::string kRunOptions = "--seed 7 --dt 0.025";

/// The level `level` (runner scene options) once the player is awake, grown with kRunOptions.
inline json GrownLevel(const std::string& dir, const std::string& level) {
  const LevelRun r = Hush(dir, level, 11.5, {11.4}, "", kRunOptions);
  EXPECT_EQ(r.result.status, 0) << r.result.out;
  return r.dumps.size() == 1 ? r.dumps[0] : json::object();
}

inline std::vector<const json*> GrownRooms(const json& snap) {
  std::vector<const json*> rooms;
  for (const json& o : snap["objects"]) {
    const std::string p = o["path"];
    if (Below(p, kGrownRooms) && p.find('/', std::string(kGrownRooms).size()) == std::string::npos)
      rooms.push_back(&o);
  }
  return rooms;
}

inline double DistanceXZ(const std::array<double, 2>& a, double x, double z) {
  return std::hypot(a[0] - x, a[1] - z);
}

/// The grown room whose middle lies nearest (x, z).
inline const json* RoomNearest(const json& snap, double x, double z) {
  const json* best = nullptr;
  double bestD = 1e9;
  for (const json* room : GrownRooms(snap)) {
    const double d = DistanceXZ(InRoom(*room, 0, 3), x, z);
    if (d < bestD) {
      bestD = d;
      best = room;
    }
  }
  return best;
}

/// A world point (x, z) in a grown room's own frame (the inverse of InRoom).
inline std::array<double, 2> ToRoom(const json& room, double x, double z) {
  const double yaw = room["euler"][1].get<double>() * M_PI / 180.0;
  const double dx = x - room["position"][0].get<double>();
  const double dz = z - room["position"][2].get<double>();
  return {dx * std::cos(yaw) - dz * std::sin(yaw), dx * std::sin(yaw) + dz * std::cos(yaw)};
}

inline bool Has(const LevelRun& r, const std::string& text) {
  return r.result.out.find(text) != std::string::npos;
}

class TempDir {
 public:
  TempDir() : path_(MakeTempDir("level1")) {}
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Input lines of the runner.

inline std::string Line(double t, const std::string& body) {
  return "{\"t\": " + std::to_string(t) + ", " + body + "}\n";
}
/// Puts the player at (x, 1, z) turned to `yaw` degrees.
inline std::string Place(double t, double x, double z, double yaw) {
  return Line(t, "\"call\": \"/Player\", \"method\": \"Player.SetNewPosition\", \"args\": [[" +
                     std::to_string(x) + ", 1, " + std::to_string(z) + "]]") +
         Line(t, "\"call\": \"/Player\", \"method\": \"Player.SetCameraYRotation\", \"args\": [" +
                     std::to_string(yaw) + "]");
}
inline std::string Look(double t, double mouseY) {
  return Line(t, "\"axis\": \"Mouse Y\", \"value\": " + std::to_string(mouseY));
}
inline std::string Act(double t) {
  return Line(t, "\"key\": \"E\", \"state\": \"press\"");
}
inline std::string Press(double t, const std::string& key) {
  return Line(t, "\"key\": \"" + key + "\", \"state\": \"press\"");
}
inline std::string Click(double t, const std::string& path) {
  return Line(t, "\"click\": \"" + path + "\"");
}
/// Makes her blind (mode 0) so a catch cannot interrupt a script.
inline std::string BlindGhost(double t) {
  return Line(t, "\"call\": \"/Ghost\", \"method\": \"Ghost.UpdateMode\", \"args\": [0]");
}

}  // namespace hush::test::levels

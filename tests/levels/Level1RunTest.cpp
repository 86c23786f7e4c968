// Level_1 played through the real `hush` runner: every world size starts, the story moves
// through its own triggers and items, and a continued slot comes back in the same layout.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "RunCommand.h"

namespace hush::test {
namespace {

using nlohmann::json;

json LevelScene() {
  std::ifstream in(std::string(HUSH_CONTENT_DIR) + "/scenes/Level_1.json");
  return json::parse(in);
}

// The level as the main menu leaves it: a settings object with the world size and slot.
std::string WriteLevel(const std::string& dir, int worldSize, int slot, bool continueGame) {
  json scene = LevelScene();
  scene["objects"].insert(scene["objects"].begin(), json{{"name", "Settings"},
                                                         {"tag", "Settings"},
                                                         {"components",
                                                          {{{"type", "Settings"},
                                                            {"worldsize", worldSize},
                                                            {"_SavegameSlot", slot},
                                                            {"loadNextStage", continueGame}}}}});
  const std::string file = dir + "/Level_1.json";
  std::ofstream(file) << scene.dump();
  return file;
}

// NOLINTNEXTLINE(bugprone-exception-escape): json's destructor is not marked noexcept-safe
struct LevelRun {
  CommandResult result;
  json dumps;  // one snapshot per --dump-at time
};

LevelRun Hush(const std::string& dir, const std::string& scene, double seconds,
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

const json* Object(const json& snap, const std::string& key, const std::string& value) {
  for (const json& o : snap["objects"])
    if (o[key] == value) return &o;
  return nullptr;
}

json Field(const json& snap, const std::string& path, const std::string& type,
           const std::string& field) {
  if (const json* o = Object(snap, "path", path))
    for (const json& c : (*o)["components"])
      if (c["type"] == type) return c["fields"].value(field, json());
  return json();
}

int Stage(const json& snap) {
  const json s = Field(snap, "/Management", "Management", "Stage");
  return s.is_number() ? s.get<int>() : -1;
}

// Rooms and corridors the generator placed, as "name x z yaw" lines.
std::vector<std::string> Layout(const json& snap) {
  std::vector<std::string> out;
  for (const json& o : snap["objects"]) {
    const std::string p = o["path"];
    for (const char* c : {"/Level/ProcedualArea_2/Rooms/", "/Level/ProcedualArea_2/Corridors/"}) {
      const std::string prefix = c;
      if (p.rfind(prefix, 0) == 0 && p.find('/', prefix.size()) == std::string::npos) {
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

bool Has(const LevelRun& r, const std::string& text) {
  return r.result.out.find(text) != std::string::npos;
}

class TempDir {
 public:
  TempDir() : path_(MakeTempDir("level1")) {}
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class Level1WorldSize : public ::testing::TestWithParam<int> {};

// The level as a new game starts it: no error, the slot saved and the music on at stage 1, the
// map of the grown area drawn, and then the player awake (the zone around the bed fires only
// once the body has a collider again).
TEST_P(Level1WorldSize, StartsDrawsTheMapAndWakesThePlayer) {
  TempDir dir;
  const LevelRun r =
      Hush(dir.path(), "--scene-file " + WriteLevel(dir.path(), GetParam(), 1, false), 12, {11.9},
           "", "--seed 7 --dt 0.025");
  ASSERT_EQ(r.result.status, 0) << r.result.out;
  ASSERT_EQ(r.dumps.size(), 1u) << r.result.out;
  const json& s = r.dumps[0];
  EXPECT_TRUE(Has(r, " 0 errors")) << r.result.out;
  EXPECT_TRUE(Has(r, "Saved!")) << r.result.out;
  EXPECT_TRUE(Has(r, "Procedual Meshes Baked.")) << r.result.out;
  EXPECT_EQ(Field(s, "/MapSystem", "IntroMap", "_done"), true);
  int symbols = 0;
  for (const json& o : s["objects"]) {
    const std::string p = o["path"];
    if (p.rfind("/MapSystem/MapGround/", 0) == 0 && o["name"] != "Map" && o["name"] != "MapLight" &&
        p.find('/', 21) == std::string::npos && o["active"] == true)
      ++symbols;
  }
  EXPECT_GE(symbols, 3) << "map symbols drawn";
  EXPECT_TRUE(Has(r, "Event called Trigger_WakeUp Activated")) << r.result.out;
  EXPECT_EQ(Stage(s), 1);
  EXPECT_EQ(Layout(s).size() > 4, true);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Level1WorldSize, ::testing::Values(0, 1, 2, 3));

std::string Line(double t, const std::string& body) {
  return "{\"t\": " + std::to_string(t) + ", " + body + "}\n";
}
std::string Place(double t, double x, double z, double yaw) {
  return Line(t, "\"call\": \"/Player\", \"method\": \"Player.SetNewPosition\", \"args\": [[" +
                     std::to_string(x) + ", 1, " + std::to_string(z) + "]]") +
         Line(t, "\"call\": \"/Player\", \"method\": \"Player.SetCameraYRotation\", \"args\": [" +
                     std::to_string(yaw) + "]");
}
std::string Look(double t, double mouseY) {
  return Line(t, "\"axis\": \"Mouse Y\", \"value\": " + std::to_string(mouseY));
}
std::string Act(double t) {
  return Line(t, "\"key\": \"E\", \"state\": \"press\"");
}

// Keyboard and mouse (developer mode): the storeroom drawer gives the office key, the key opens
// the office, stepping in wakes her (stage 2); the zone past the jammed door opens her second
// area (3); the exit room ends the game (4) with the end panel, whose first button goes on (104).
// Walking is stood in for by placing the player; the ghost is made blind so a catch cannot
// interrupt the script.
TEST(Level1, TheStoryReachesEveryStageThroughTheLevelsOwnTriggersAndItems) {
  TempDir dir;
  std::string in;
  in += Place(8, 5.7, -15.6, 90) + Look(8.2, -21) + Act(8.8);  // open the drawer
  in += Look(9.6, -3.5) + Act(10.2) + Look(11, 24.5);          // the key onto the belt
  in += Place(11.5, -0.6, -14.0, 270) + Act(12.2);             // the office door
  in += Place(14.5, -2.6, -14.0, 270);                         // into the office
  in += Line(15.5, "\"call\": \"/Ghost\", \"method\": \"Ghost.UpdateMode\", \"args\": [0]");
  in += Place(19, 0, 1.5, 0);       // past the jammed door, into the grown area
  in += Place(24, 0, -21.75, 180);  // the exit room
  in += Line(33, "\"click\": \"/EndCanvas/GameEnd/Buttons/GoOn\"");
  const LevelRun r = Hush(dir.path(), "--scene Level_1", 34.5, {11.4, 14.4, 16, 20, 25, 32.5}, in,
                          "--seed 7 --dt 0.025");
  ASSERT_EQ(r.result.status, 0) << r.result.out;
  ASSERT_EQ(r.dumps.size(), 6u) << r.result.out;
  const json* key = Object(r.dumps[0], "name", "Key_Office");
  ASSERT_NE(key, nullptr);
  EXPECT_NE((*key)["path"].get<std::string>().find("/Inventory/"), std::string::npos)
      << "the office key is on the belt";
  EXPECT_EQ(Stage(r.dumps[1]), 1);
  EXPECT_NE(Field(r.dumps[1], "/Door_Office", "objDoor", "doorStatus"), 0) << "the office is open";
  EXPECT_EQ(Object(r.dumps[1], "name", "Key_Office"), nullptr) << "the key was used up";
  EXPECT_EQ(Stage(r.dumps[2]), 2);
  EXPECT_TRUE(Has(r, "Init Ghost")) << r.result.out;
  EXPECT_EQ(Stage(r.dumps[3]), 3);
  EXPECT_EQ(Stage(r.dumps[4]), 4);
  const json* panel = Object(r.dumps[5], "path", "/EndCanvas/GameEnd");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ((*panel)["active"], true) << "the end panel is open";
  EXPECT_TRUE(Has(r, "Go To Stage 104")) << r.result.out;
}

// A continued slot grows the layout of its save again and enters the stage stored there.
TEST(Level1, AContinuedSlotReentersTheStoredStageInTheSameLayout) {
  TempDir dir;
  const std::string level = "--scene-file " + WriteLevel(dir.path(), 2, 2, false);
  // A save taken at stage 2 (the stage flow saves at stage 1; Save is bindable for a checkpoint).
  const std::string in =
      Line(8, "\"call\": \"/Management\", \"method\": \"Management.GoToStage\", \"args\": [2]") +
      Line(8.5, "\"call\": \"/Management\", \"method\": \"Management.Save\", \"args\": []");
  const LevelRun first = Hush(dir.path(), level, 9, {8.9}, in, "--dt 0.025");
  ASSERT_EQ(first.result.status, 0) << first.result.out;
  ASSERT_EQ(first.dumps.size(), 1u);
  const json seed =
      Field(first.dumps[0], "/Level/ProcedualArea_2", "ProcedualAreaGenerator", "_Seed");
  ASSERT_TRUE(seed.is_number());

  const std::string again = "--scene-file " + WriteLevel(dir.path(), 2, 2, true);
  const LevelRun second = Hush(dir.path(), again, 9, {8.9}, "", "--dt 0.025");
  ASSERT_EQ(second.result.status, 0) << second.result.out;
  ASSERT_EQ(second.dumps.size(), 1u);
  EXPECT_TRUE(Has(
      second, "Procedual seed " + std::to_string(seed.get<long long>()) + " (from save slot 2)"))
      << second.result.out;
  EXPECT_TRUE(Has(second, "Loaded!")) << second.result.out;
  EXPECT_EQ(Stage(second.dumps[0]), 2);
  EXPECT_TRUE(Has(second, "Init Ghost")) << second.result.out;
  EXPECT_EQ(Layout(second.dumps[0]), Layout(first.dumps[0]));
}

}  // namespace
}  // namespace hush::test

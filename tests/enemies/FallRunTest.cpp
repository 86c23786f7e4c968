// Falls played by the real runner: the player walks off an edge (or is put over a hole) and
// the fall ends on the ground below, in a glitch volume that brings them back, or, with
// nothing below, back on the last ground they stood on.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunnerDump.h"

namespace hush::test {
namespace {

using nlohmann::json;

// A floor 4 m square ending at z = 2, the player on it facing the edge, and `below` (objects,
// comma-led) under the edge.
std::string EdgeScene(const std::string& below) {
  return R"({"scene": "FallTest", "objects": [
    {"name": "Management", "tag": "Management", "components": [{"type": "Management"}, {"type": "Stages"}]},
    {"name": "Player", "template": "player", "position": [0, 1, 0]},
    {"name": "Floor", "position": [0, -0.1, 0], "scale": [4, 0.2, 4], "components": [{"type": "BoxCollider"}]})" +
         below + "]}";
}

// A glitch volume whose top is 2 m below the floor, `height` metres tall, and ground far below.
std::string VolumeBelow(int height) {
  const std::string h = std::to_string(height);
  return R"(, {"name": "Glitch", "template": "glitch_volume", "position": [0, )" +
         std::to_string(-2.0 - height / 2.0) + R"(, 4], "set": {"BoxCollider": {"size": [4, )" + h +
         R"(, 4]}}}, {"name": "Deep", "position": [0, -60.1, 4], "scale": [4, 0.2, 4], "components": [{"type": "BoxCollider"}]})";
}

const char* kWalkOff = R"({"t": 0.5, "key": "W", "state": "down"}
{"t": 1.65, "key": "W", "state": "up"}
)";

struct FallRow {
  const char* name;
  std::string scene;  // a scene file's text, or a shipped scene's name
  const char* input;
  bool caught;  // "GlitchCollision!" is logged
  Vec3 end;     // where the player is at the end
};

void PrintTo(const FallRow& r, std::ostream* os) {
  *os << r.name;
}

TEST(FallRun, AFallEndsOnTheGroundOrBackWhereThePlayerStood) {
  const char* kIntoZombieYardsGap =
      R"({"t": 1, "call": "/Player", "method": "Player.SetNewPosition", "args": [[-2.5, 1, 2]]}
{"t": 1, "call": "/Player", "method": "Player.SetCameraYRotation", "args": [270]}
{"t": 1.5, "key": "W", "state": "down"}
{"t": 1.9, "key": "W", "state": "up"}
)";
  const char* kOverLevel2sVoid =
      R"({"t": 4, "call": "/Player", "method": "Player.SetNewPosition", "args": [[5, 1, 10]]}
)";
  const FallRow rows[] = {
      {"a 1 m glitch volume catches the player", EdgeScene(VolumeBelow(1)), kWalkOff, true,
       Vec3(0, 0.96f, 2)},
      {"a 4 m glitch volume catches the player", EdgeScene(VolumeBelow(4)), kWalkOff, true,
       Vec3(0, 0.96f, 2)},
      {"a 10 m glitch volume catches the player", EdgeScene(VolumeBelow(10)), kWalkOff, true,
       Vec3(0, 0.96f, 2)},
      {"ground 60 m down ends the fall there",
       EdgeScene(
           R"(, {"name": "Deep", "position": [0, -60.1, 4], "scale": [4, 0.2, 4], "components": [{"type": "BoxCollider"}]})"),
       kWalkOff, false, Vec3(0, -59.02f, 2.4f)},
      {"nothing below brings the player back", EdgeScene(""), kWalkOff, false, Vec3(0, 0.96f, 2)},
      {"ZombieYard's gap", "ZombieYard", kIntoZombieYardsGap, true, Vec3(-3.1f, 0.95f, 2)},
      {"Level_2's safety net", "Level_2", kOverLevel2sVoid, true, Vec3(0, 0.98f, -2.5f)},
  };
  for (const FallRow& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string dir = MakeTempDir("fall");
    std::string scene = r.scene;
    if (scene.front() == '{') {
      scene = dir + "/scene.json";
      std::ofstream(scene) << r.scene;
    }
    std::ofstream(dir + "/input.jsonl") << r.input;
    std::vector<double> times;
    for (double t = 0.5; t < 11.9; t += 0.1) times.push_back(t);
    const RunnerResult run = RunScene(scene, dir + "/input.jsonl", 12.0, times);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_EQ(run.dumps.size(), times.size()) << run.out;
    EXPECT_EQ(run.out.find("GlitchCollision!") != std::string::npos, r.caught) << run.out;
    // A fall gathers speed like a body's and never passes the terminal speed.
    double lastY = 0, worstDrop = 0;
    for (size_t i = 0; i < run.dumps.size(); ++i) {
      const double y = ObjectOf(run.dumps[i], "/Player")["position"][1];
      if (i > 0) worstDrop = std::max(worstDrop, lastY - y);
      lastY = y;
    }
    EXPECT_LE(worstDrop, 50.0 * 0.1 + 0.01);
    const json end = ObjectOf(run.dumps.back(), "/Player")["position"];
    EXPECT_NEAR(end[0].get<double>(), r.end.x, 0.15);
    EXPECT_NEAR(end[1].get<double>(), r.end.y, 0.15);
    EXPECT_NEAR(end[2].get<double>(), r.end.z, 0.15);
  }
}

// Off the edge, the first 0.3 s of a fall cover what a dropped body does (0.44 m), not 60 m.
TEST(FallRun, TheFirstMomentsOfAFallAreSlow) {
  const std::string dir = MakeTempDir("fall");
  std::ofstream(dir + "/scene.json") << EdgeScene(
      R"(, {"name": "Deep", "position": [0, -60.1, 4], "scale": [4, 0.2, 4], "components": [{"type": "BoxCollider"}]})");
  std::ofstream(dir + "/input.jsonl") << kWalkOff;
  std::vector<double> times;
  for (double t = 1.0; t < 3.0; t += 1.0 / 60) times.push_back(t);
  const RunnerResult run = RunScene(dir + "/scene.json", dir + "/input.jsonl", 3.0, times);
  std::filesystem::remove_all(dir);
  ASSERT_EQ(run.status, 0) << run.out;
  ASSERT_EQ(run.dumps.size(), times.size()) << run.out;
  size_t left = 0;  // the first dump with the player off the ground
  for (; left < run.dumps.size(); ++left)
    if (!FieldsOf(run.dumps[left], "/Player", "RBCharacterController")["_isGrounded"]) break;
  ASSERT_LT(left + 18, run.dumps.size()) << "the player walked off the edge";
  const double y0 = ObjectOf(run.dumps[left], "/Player")["position"][1];
  const double y1 = ObjectOf(run.dumps[left + 18], "/Player")["position"][1];
  EXPECT_LT(y0 - y1, 1.0);
  EXPECT_GT(y0 - y1, 0.2);
}

}  // namespace
}  // namespace hush::test

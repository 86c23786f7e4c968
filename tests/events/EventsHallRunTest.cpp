// The real `hush` runner in EventsHall: the stage-1 zone, the portrait that needs its zone,
// the jump scare, the door.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunnerDump.h"

namespace hush::test {
namespace {

using nlohmann::json;

// An object that is not in the dump also reads as inactive, so a false result doesn't tell a
// switched-off object from a removed one.
bool Active(const json& snap, const std::string& path) {
  const json* o = DumpObject(snap, path);
  return o && (*o)["active"].get<bool>();
}

// Runs EventsHall with the player placed by `moves` (JSON lines) and dumps at `times`.
json RunHall(const std::string& moves, const std::vector<double>& times, std::string& out) {
  // Each run gets its own folder for the input file and removes it once the runner has finished,
  // before any result is checked.
  const std::string dir = MakeTempDir("hall");
  const std::string input = dir + "/in.jsonl";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the runner opens it.
  std::ofstream(input) << moves;
  // The run ends 0.1 s after the last dump, so times must not be empty and its latest time has to
  // come last.
  const RunnerResult r = RunScene("EventsHall", input, times.back() + 0.1, times);
  std::filesystem::remove_all(dir);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and can't be
  // used in a function that returns json.
  EXPECT_EQ(r.status, 0) << r.out;
  out = r.out;
  return r.dumps;
}

// Height is fixed at 1. The position is a list within the argument list because the method takes
// one vector, and the closing newline lets several calls be joined with +.
std::string Place(double t, double x, double z) {
  return R"({"t": )" + std::to_string(t) +
         R"(, "call": "/_FPSPlayer", "method": "Player.SetNewPosition", "args": [[)" +
         std::to_string(x) + ", 1, " + std::to_string(z) + "]]}\n";
}

// Dumps fall just before the key goes down at 1.5 s, just after it is released at 3.0 s, and well
// after the sound. They show stage 1, then stage 2 with the subtitle visible and the event still
// on, then the event off.
TEST(EventsHall, TheStageOneZoneNarratesMovesOnAndSwitchesOffAfterItsSound) {
  std::string out;
  // Walks forward (W) from the start at z = -8 into the band at z = -4.
  const json d = RunHall(R"({"t": 1.5, "key": "W", "state": "down"})"
                         "\n"
                         R"({"t": 3.0, "key": "W", "state": "up"})"
                         "\n",
                         {1.45, 3.2, 8.0}, out);
  // Stops the test when a dump is missing, since the checks below index into the list.
  ASSERT_EQ(d.size(), 3u) << out;
  EXPECT_NE(out.find("Go To Stage 2"), std::string::npos) << out;
  EXPECT_EQ(FieldsOf(d[0], "/Management", "Management")["Stage"], 1);
  EXPECT_EQ(FieldsOf(d[1], "/Management", "Management")["Stage"], 2);
  EXPECT_EQ(FieldsOf(d[1], "/Canvas/Subtitle", "Text")["text"],
            "Something is breathing at the far end of the hall.");
  EXPECT_GT(FieldsOf(d[1], "/Canvas/Subtitle", "Text")["color"][3].get<double>(), 0.5);
  EXPECT_TRUE(Active(d[1], "/Event_Stage2")) << "its whisper still plays";
  EXPECT_FALSE(Active(d[2], "/Event_Stage2"));
}

TEST(EventsHall, ThePortraitAloneDoesNothingUntilThePlayerStandsInItsZone) {
  std::string out;
  const std::string moves =
      Place(1.5, 0, 2) +
      R"({"t": 1.5, "call": "/_FPSPlayer", "method": "Player.SetCameraYRotation", "args": [90]})"
      "\n" +
      Place(3.5, 3.5, 2);
  const json d = RunHall(moves, {3.4, 3.8, 4.6, 6.5}, out);
  ASSERT_EQ(d.size(), 4u) << out;
  const json looked = FieldsOf(d[0], "/Event_Portrait", "Eventer");
  EXPECT_TRUE(looked["_Raycast"].get<bool>()) << "the portrait is looked at";
  EXPECT_FALSE(looked["activated"].get<bool>());
  EXPECT_FALSE(Active(d[0], "/ScareFigure"));
  EXPECT_TRUE(FieldsOf(d[1], "/Event_Portrait", "Eventer")["activated"].get<bool>());
  EXPECT_TRUE(Active(d[1], "/ScareFigure")) << "the jump scare shows";
  const double faded =
      FieldsOf(d[2], "/ScareFigure/Head", "MeshRenderer")["material"]["color"][3].get<double>();
  EXPECT_LT(faded, 0.9) << "and fades";
  EXPECT_FALSE(Active(d[3], "/ScareFigure"));
  EXPECT_FALSE(Active(d[3], "/Event_Portrait"));
}

// The first placement, in the band at z = -4, moves the stage to 2; the second, at 2.5 s, enters
// the door's zone. The dump at 2.4 s therefore still shows the door locked and shut. Afterwards
// only a status other than 0 is required, as the dump may catch the door moving or open.
TEST(EventsHall, AtStageTwoTheDoorEventUnlocksAndOpensTheDoor) {
  std::string out;
  const json d = RunHall(Place(1.5, 0, -4) + Place(2.5, 0, 11), {2.4, 4.0}, out);
  ASSERT_EQ(d.size(), 2u) << out;
  EXPECT_EQ(FieldsOf(d[0], "/HallDoor", "objDoor")["doorStatus"], 0);
  EXPECT_TRUE(FieldsOf(d[0], "/HallDoor", "Interactable")["locked"].get<bool>());
  EXPECT_NE(FieldsOf(d[1], "/HallDoor", "objDoor")["doorStatus"], 0);
  EXPECT_FALSE(FieldsOf(d[1], "/HallDoor", "Interactable")["locked"].get<bool>());
  EXPECT_EQ(FieldsOf(d[1], "/Canvas/Subtitle", "Text")["text"], "The lock turns by itself.");
}

// Placed into the door's zone before its stage and out again, the player stands still far
// away: the zone has let go, so walking in at stage 2 is a fresh entry that fires it.
TEST(EventsHall, APlayerPlacedOutOfAZoneHasLeftItAndTheNextEntryCounts) {
  std::string out;
  // The stage is set by a direct call, so the player need not walk through the stage-1 band and
  // stays still between leaving the door's zone and entering it again.
  const std::string stage2 =
      R"({"t": 4.5, "call": "/Management", "method": "Management.GoToStage", "args": [2]})"
      "\n";
  // In at 1.5 s at the wrong stage, out at 2.5 s, stage 2 at 4.5 s, in again at 5.0 s. If the zone
  // still counted him inside, the last entry would change no flag and the door would stay shut.
  const json d = RunHall(Place(1.5, 0, 11) + Place(2.5, 0, -8) + stage2 + Place(5.0, 0, 11),
                         {2.4, 4.4, 6.0}, out);
  ASSERT_EQ(d.size(), 3u) << out;
  EXPECT_TRUE(FieldsOf(d[0], "/Event_Door", "EventerCollision")["_Activated"].get<bool>());
  EXPECT_FALSE(FieldsOf(d[1], "/Event_Door", "EventerCollision")["_Activated"].get<bool>())
      << "placed out, still counted inside";
  EXPECT_NE(out.find("Event called Event_Door Activated"), std::string::npos) << out;
  EXPECT_NE(FieldsOf(d[2], "/HallDoor", "objDoor")["doorStatus"], 0);
}

}  // namespace
}  // namespace hush::test

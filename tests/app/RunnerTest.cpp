// Runs the real `hush` binary, as a level author or CI does.

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// What one run of the binary leaves behind. Hush() fills it, and the tests read out as plain text
// and match pieces of it.
struct RunResult {
  // The exit code, or -1 when the command did not end by exiting, for instance when a signal ended
  // it.
  int status;
  std::string out;  // stdout and stderr
};

// The folder is made on the first call and kept in a static, so later calls in this process return
// the same path. The process id in its name keeps test processes that run side by side out of each
// other's files.
fs::path Temp() {
  static const fs::path dir = [] {
    fs::path d = fs::path(::testing::TempDir()) / ("hush-runner-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// Builds a shell command, waits for it to end and returns its exit code and output. The args are
// pasted in unquoted, so the shell splits them and handles quotes: rows such as --data-dir '' and
// --until-log "Scene loaded" depend on that. There is no time limit here, so a run that blocks
// would block the test too.
RunResult Hush(const std::string& args) {
  const char* build = std::getenv("HUSH_BUILD_DIR");
  const std::string exe = std::string(build ? build : ".") + "/hush";
  // Each run overwrites this one file, so its text has to be read into the result before the next
  // run starts.
  const fs::path out = Temp() / "out.txt";
  // --data-dir comes after the caller's args, so an args string that ends in a bare option is
  // followed by another option, not by the end of the line. The order of the redirections matters:
  // stdout goes to the file first, then stderr is joined to it. The other way round, stderr would
  // miss the file.
  const std::string cmd = exe + " " + args + " --data-dir " + (Temp() / "data").string() + " > " +
                          out.string() + " 2>&1";
  // The value from system() is a wait status, not an exit code; WEXITSTATUS has a meaning only
  // once WIFEXITED is true, hence the test in the return below.
  const int raw = std::system(cmd.c_str());
  std::ifstream in(out);
  std::stringstream ss;
  ss << in.rdbuf();
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ss.str()};
}

// The search resumes one character after each hit, so overlapping matches count: "aa" is found
// twice in "aaa". An empty part matches at every position and gives size() + 1, so pass a real
// phrase.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A second call with the same name replaces the earlier file. The temporary stream is destroyed at
// the end of its statement, which flushes and closes the file before the path is handed to a run.
fs::path Write(const std::string& name, const std::string& text) {
  const fs::path p = Temp() / name;
  std::ofstream(p) << text;
  return p;
}

// Pins what the exit codes mean to a caller: 0 for a finished run or the help text, 2 for a
// refused option or input line, 3 for a scene that cannot be loaded. Code 1, for a screenshot that
// cannot be written, is covered in a later test.
TEST(Runner, ExitStatusTable) {
  const fs::path good = Write("good.json", R"({"scene": "Good", "objects": [{"name": "A"}]})");
  const fs::path bad =
      Write("bad.json",
            R"({"scene": "Bad", "objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  const fs::path input = Write("bad-input.jsonl", "{\"t\": 1}\n");
  struct Case {
    std::string args;
    int status;
    // A phrase that must occur exactly once in the joined output, so a message that is missing and
    // one that is printed twice both fail.
    std::string says;
  } cases[] = {
      {"--headless --scene-file " + good.string() + " --frames 3", 0, "3 frames"},
      {"--help", 0, "Usage"},
      {"--headless --scene-file " + good.string() + " --frames -1", 2, "--frames"},
      {"--headless --scene-file " + good.string() + " --bogus", 2, "--bogus"},
      {"--headless", 2, "--headless"},
      {"--headless --scene-file " + good.string() + " --log-level loud", 2, "--log-level"},
      {"--headless --scene-file " + good.string() + " --screenshot nope", 2, "--screenshot"},
      {"--headless --scene-file " + good.string() + " --input " + input.string(), 2, "line 1"},
      {"--headless --scene-file " + bad.string(), 3,
       "bad.json: object /A: unknown component type \"Nope\""},
      {"--headless --scene-file " + (Temp() / "missing.json").string(), 3,
       "missing.json: cannot be read"},
      {"--headless --scene ../etc/passwd", 3, "not a scene name"},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after one fails, and the args in the
  // message tell which row it was.
  for (const Case& c : cases) {
    const RunResult r = Hush(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_EQ(Count(r.out, c.says), 1) << "said once: " << c.args << "\n" << r.out;
  }
}

// A 42-byte FLAC header that announces ten minutes of 8 channels at 655,350 Hz (12.6 GB).
std::string HugeFlacHeader() {
  std::string h = "fLaC";
  // The explicit length 8 is needed because the literal contains zero bytes; without it the string
  // would end after its first byte.
  h += std::string("\x80\x00\x00\x22\x10\x00\x10\x00", 8);
  h += std::string(6, '\0');
  // Packs four numbers into 64 bits: the rate in the top 20, channels minus one in 3, bits per
  // sample minus one in 5, and the sample count in the low 36. The casts come first because a
  // 32-bit value cannot be shifted by 44. The count is 600 * 655350 = 393,210,000; times 8
  // channels and 4 bytes a sample that makes 12.6 GB.
  const uint64_t packed =
      (uint64_t{655350} << 44) | (uint64_t{7} << 41) | (uint64_t{15} << 36) | (600ull * 655350);
  // Writes the highest byte first, as FLAC stores its numbers, whatever the byte order of the
  // machine. 655350 is 0x9FFF6, so the first byte out is 0x9f.
  for (int i = 7; i >= 0; --i) h.push_back(static_cast<char>((packed >> (8 * i)) & 0xff));
  // Sixteen zero bytes complete the header: 4 + 8 + 6 + 8 + 16 = 42. No audio follows it.
  return h + std::string(16, '\0');
}

// A run and what it must end in: the exit status and one line saying what was wrong.
struct Case {
  std::string args;
  int status;
  std::string says;
};

// Each case ends at once in its status, saying so in one line (not twice).
void RunTable(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const RunResult r = Hush(c.args);
    // The args and output are cut to keep a failing row readable; substr accepts a length beyond
    // the end, so short texts pass through whole.
    EXPECT_EQ(r.status, c.status) << c.args.substr(0, 300) << "\n" << r.out.substr(0, 2000);
    EXPECT_EQ(Count(r.out, c.says), 1) << c.args.substr(0, 300) << "\n" << r.out.substr(0, 2000);
  }
}

// A headless run of a small scene with a timer at /A.
std::string GoodRun() {
  // Writes the scene again on each call and returns the options that run it, with a trailing space
  // so a caller can append its own. The timer's delay of 100 s is longer than the default run of 5
  // s, so it does not go off by itself; it is there for input lines that call TimedEvent methods.
  return "--headless --scene-file " +
         Write("good.json", R"({"scene": "Good", "objects": [{"name": "A", "components": [
           {"type": "TimedEvent", "delay": 100}]}]})")
             .string() +
         " ";
}

// A named pipe in the test's folder: opening it for reading blocks until someone writes.
fs::path Fifo() {
  const fs::path fifo = Temp() / "pipe";
  // mkfifo fails when the name is already taken, and more than one test in this process asks for
  // the pipe, so it is made only the first time.
  if (!fs::exists(fifo)) EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  return fifo;
}

// Options and files as an attacker or an unlucky author would give them.
TEST(Runner, HostileOptionsAndFilesAreRefusedAtOnce) {
  const std::string run = GoodRun(), fifo = Fifo().string();
  // 17 << 20 is 17,825,792 spaces, above the 16 MiB limit of 16,777,216 bytes. The padding sits
  // inside a string of an otherwise valid scene, so the size is the reason for the refusal.
  const std::string big = Write("big.json", R"({"scene": "Big", "objects": [], "pad": ")" +
                                                std::string(17 << 20, ' ') + "\"}")
                              .string();
  const std::string shot = (Temp() / "shot.png").string();
  // Several rows sit right at a limit: 100000001 frames is one too many, and 18446744073709551616
  // is one above the largest 64-bit seed, which itself must still run. The --dump-at row asks for
  // 2 s while 60 frames at the default step last 1 s. Nobody writes to the pipe, so a run that
  // opened it for reading would hang instead of ending in its status.
  RunTable({
      {run + "--seconds 1.6e17", 2,
       "--seconds: 1.6e+17 s at --dt 0.0166667 is more than 100000000 frames"},
      {run + "--frames 100000001", 2, "--frames: expected an integer in 0..100000000"},
      {run + "--seed 18446744073709551616", 2,
       "--seed: expected an integer in 0..18446744073709551615, got \"18446744073709551616\""},
      {run + "--seed -1", 2, "--seed: expected an integer in 0..18446744073709551615"},
      {run + "--seed 18446744073709551615 --frames 3", 0, "3 frames"},
      {run + "--dt 0.00001", 2, "--dt: expected a number >= 0.0001, got"},
      {run + "--screenshot 5.5:" + shot, 2,
       "--screenshot: 5.5 s is after the end of the run (5 s)"},
      {run + "--frames 60 --dump d.json --dump-at 2", 2,
       "--dump-at: 2 s is after the end of the run (1 s)"},
      {run + "--input --frames 3", 2, "--input: needs a value"},
      {run + "--data-dir ''", 2, "--data-dir: needs a value"},
      {run + "--input " + Temp().string(), 2, "a directory, not a file"},
      {run + "--input /dev/zero", 2, "--input: cannot read /dev/zero: not a regular file"},
      {run + "--input " + fifo, 2, "pipe: not a regular file"},
      {"--headless --scene-file /dev/zero", 3,
       "zero: cannot be read (/dev/zero): not a regular file"},
      {"--headless --scene-file " + fifo, 3, "pipe: cannot be read"},
      {"--headless --scene-file " + big, 3,
       "big.json: cannot be read (" + big + "): larger than 16 MiB"},
  });
}

// A broken automation script fails the run, naming the line, whether the fault shows when the
// file is read or when the line's time comes.
TEST(Runner, BadInputLinesFailTheRunNamingTheLine) {
  const std::string run = GoodRun();
  // The bad line is the fourth, after two good ones and a blank.
  auto script = [](const std::string& name, const std::string& bad) {
    // Blank lines count towards the number in the message: two good lines around an empty one put
    // the bad line at 4. The good TimedEvent.Fire line needs the timer that GoodRun() puts on /A.
    return "--input " + Write(name,
                              "{\"t\": 0, \"key\": \"W\", \"state\": \"down\"}\n\n"
                              "{\"t\": 0.1, \"call\": \"/A\", \"method\": \"TimedEvent.Fire\"}\n" +
                                  bad + "\n")
                            .string();
  };
  // The gone and click rows name an object that is missing at t 0.5, which can only show when that
  // time comes; the others are wrong in their own text. 4294967297 is 2^32 + 1 and would become 1
  // if cut to 32 bits, and finger 4294967296 would become 0, so both must be refused by range. The
  // Player.GetHit row expects the complaint about the argument even though /A has no Player.
  RunTable({
      {run + script("key.jsonl", R"({"t": 0, "key": "Nope", "state": "down"})"), 2,
       "line 4: unknown key \"Nope\""},
      {run + script("field.jsonl", R"({"t": 0, "key": "W", "state": "down", "when": 1})"), 2,
       "line 4: unknown field \"when\""},
      {run + script("method.jsonl", R"({"t": 0, "call": "/A", "method": "TimedEvent.Nope"})"), 2,
       "line 4: \"TimedEvent.Nope\": TimedEvent has no bindable method Nope"},
      {run + script("arg.jsonl",
                    R"({"t": 0, "call": "/A", "method": "GameObject.SetActive", "args": ["yes"]})"),
       2, "line 4: \"GameObject.SetActive\" argument 1"},
      {run + script("int.jsonl",
                    R"({"t": 0, "call": "/A", "method": "Player.GetHit", "args": [4294967297]})"),
       2, "line 4: \"Player.GetHit\" argument 1 (int): 4294967297 is out of range for an int"},
      {run + script("finger.jsonl",
                    R"({"t": 0, "touch": 4294967296, "state": "down", "pos": [0.5, 0.5]})"),
       2, "line 4: \"touch\" must be a finger number 0..9"},
      {run + script("deep.jsonl", std::string(100000, '[') + std::string(100000, ']')), 2,
       "line 4: JSON nested deeper than 1024 levels"},
      {run + script("gone.jsonl", R"({"t": 0.5, "call": "/Nowhere", "method": "TimedEvent.Fire"})"),
       2, "line 4: object \"/Nowhere\" does not exist"},
      {run + script("click.jsonl", R"({"t": 0.5, "click": "/Nowhere"})"), 2,
       "line 4: click: no active object at /Nowhere"},
      {run + script("walk.jsonl", R"({"t": 0, "walkTo": [1, 2]})"), 2,
       "line 4: \"walkTo\" must be an object path or a point [x, y, z]"},
      {run + script("within.jsonl", R"({"t": 0, "walkTo": "/A", "within": 0})"), 2,
       "line 4: \"within\" must be a number in 0.1..50"},
      {run + script("act.jsonl", R"({"t": 0, "walkTo": "/A", "act": 1})"), 2,
       "line 4: \"act\" must be true or false"},
      {run + script("walkfield.jsonl", R"({"t": 0, "walkTo": "/A", "speed": 2})"), 2,
       "line 4: unknown field \"speed\" (a walkTo line has t, walkTo, act, run, within, timeout)"},
      {run + script("pad.jsonl", R"({"t": 0, "pad": "trigger", "value": 1})"), 2,
       "line 4: unknown gamepad control (axes leftx, lefty"},
      {run + script("padvalue.jsonl", R"({"t": 0, "pad": "leftx", "value": 2})"), 2,
       "line 4: a gamepad axis line needs \"value\": -1..1"},
      {run + script("padstate.jsonl", R"({"t": 0, "pad": "south", "state": "press"})"), 2,
       "line 4: \"state\" must be"},
      {run + script("two.jsonl", R"({"t": 0, "walkTo": "/A", "click": "/A"})"), 2,
       "line 4: needs exactly one of key, mouse, axis, touch, pad, click, focus, call, walkTo"},
  });
}

// A shipped scene with `edit` applied to each component of `type`, written to `name`.
std::string EditedScene(const std::string& scene, const std::string& name, const std::string& type,
                        const std::function<void(nlohmann::json&)>& edit) {
  // HUSH_CONTENT_DIR is set when the test is built, unlike HUSH_BUILD_DIR, which is read from the
  // environment at run time.
  std::ifstream in(std::string(HUSH_CONTENT_DIR) + "/scenes/" + scene + ".json");
  // parse() throws on a missing or malformed file, which ends the test as a failure instead of
  // running an empty scene.
  nlohmann::json j = nlohmann::json::parse(in);
  // A std::function, because the lambda has to call itself through its captured name. It visits an
  // object's own components, then its children at any depth. Components that an object gets
  // through a template are not spelled out in the file, so edit does not see them.
  std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& o) {
    // The contains() test is needed because [] on a mutable json object adds a null entry for a
    // missing key, which would then be written into the edited scene.
    if (o.contains("components"))
      for (nlohmann::json& c : o["components"])
        if (c["type"] == type) edit(c);
    if (o.contains("children"))
      for (nlohmann::json& child : o["children"]) walk(child);
  };
  for (nlohmann::json& o : j["objects"]) walk(o);
  return Write(name, j.dump()).string();
}

// An --input file of the given lines.
std::string Lines(const std::string& name, const std::string& lines) {
  // The leading space lets the result be appended straight after other options.
  return " --input " + Write(name, lines).string();
}

// Screenshots that cannot be written fail the run; content that asked for gigabytes or an
// endless loop ends in a warning, or in a scene error naming the field.
TEST(Runner, HostileContentEndsInAWarningOrAnError) {
  // The paths are absolute, so they can be put into the scenes below as a clip and a texture
  // wherever the run looks for its content.
  const std::string run = GoodRun(), fifo = Fifo().string();
  const std::string flac = Write("huge.flac", HugeFlacHeader()).string();
  // At speed 1e30 a clip of 0.01 s would loop about 1.7e30 times in one frame of 1/60 s, with an
  // event at the start of each loop. The run must warn about the speed and still finish its 30
  // frames.
  const std::string noisy = Write("noisy.json", R"({"scene": "Noisy", "objects": [
      {"name": "Speaker", "components": [{"type": "AudioSource", "clip": ")" +
                                                    flac + R"("}]},
      {"name": "Dancer", "components": [{"type": "Animator", "speed": 1e30, "controller": {
        "states": {"a": {"clip": {"length": 0.01, "loop": true,
          "events": [{"time": 0, "function": "Nobody"}]}}}}}]}]})")
                                .string();
  // The same endless loop reached through the length instead of the speed: 1e-30 s would fit about
  // 1.7e28 times into a frame. This one is refused while the scene loads, so the expected status
  // is 3 and not 0.
  const std::string tiny = Write("tiny.json", R"({"scene": "Tiny", "objects": [
      {"name": "Dancer", "components": [{"type": "Animator", "controller": {
        "states": {"a": {"clip": {"length": 1e-30, "loop": true}}}}}]}]})")
                               .string();
  std::string words;
  // 16000 times the 5 bytes of "word " gives the 80000 bytes that the warning must name.
  for (int i = 0; i < 16000; ++i) words += "word ";
  const std::string wordy = Write("wordy.json", R"({"scene": "Wordy", "objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
          "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Text", "text": ")" +
                                                    words + R"("}]}]}]})")
                                .string();
  const std::string piped = Write("piped.json", R"({"scene": "Piped", "objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "cube",
        "material": {"texture": ")" + fifo + R"("}}]}]})")
                                .string();
  // Time 0 takes the picture at the start of the run, so the rows using it need only 2 or 3
  // frames. Rows that want a text or a texture looked at add this option so that the scene is
  // drawn.
  const std::string shot = " --screenshot 0:" + (Temp() / "shot.png").string();
  const std::string endless =
      EditedScene("Generated", "endless.json", "ProcedualAreaGenerator", [](nlohmann::json& g) {
        // Both amounts are far above the limit of 100, and each has its own warning. The table
        // therefore runs this scene twice, once for each message.
        g["_CorridorAmount"] = 10000;
        g["_RoomAmount"] = 2147483647;
      });
  const std::string generated = "--headless --seconds 8 --scene Generated";
  // An unfinished piece of a JSON line: it stops inside the method string, and each row adds the
  // method name, the closing quote and the brace.
  const std::string area =
      R"("call": "/Level/ProcedualArea_2", "method": "ProcedualAreaGenerator.)";
  const std::string menu = Write("pages.json", R"({"scene": "Pages", "objects": [
      {"name": "Menu", "components": [{"type": "MainMenu", "gamesPage": "../../../../etc/passwd",
        "twitterPage": "/etc/passwd"}]}]})")
                               .string();
  // 20 frames at the default step last about 0.33 s, enough to reach the call at t 0.1.
  const std::string zombies = "--headless --frames 20 --scene ZombieYard";
  // Status 0 means the run warned and went on, 3 that the scene was refused, 1 that the picture
  // could not be written. /dev/full is a device on which every write fails for lack of space. The
  // StartGenerator call is made at 0.1 s and again at 6 s, so it must be ignored early and late.
  RunTable({
      {run + "--frames 3 --screenshot 0:/dev/full", 1, "Screenshot failed: /dev/full"},
      {run + "--frames 3" + shot, 0, "no camera is on; the picture is black"},
      {"--headless --frames 30 --scene-file " + noisy, 0, "sample rate 655350 Hz is above 192000"},
      {"--headless --frames 30 --scene-file " + noisy, 0, "speed 1e+30 is outside 0..100"},
      {"--headless --scene-file " + tiny, 3,
       "\"length\" must be a number of seconds in 0.001..3600"},
      {"--headless --frames 2 --scene-file " + wordy + shot, 0, "80000 bytes, drawn up to 8192"},
      {"--headless --frames 2 --scene-file " + piped + shot, 0, "pipe\" is not a file"},
      // A grown area is grown once, with a bounded number of openings.
      {"--headless --seconds 20 --until-log \"Procedual Meshes Baked\" --scene-file " + endless, 0,
       "_CorridorAmount 10000 is above 100; 100 openings are made"},
      {"--headless --seconds 20 --until-log \"Procedual Meshes Baked\" --scene-file " + endless, 0,
       "_RoomAmount 2147483647 is above 100; 100 openings are made"},
      {generated + Lines("start.jsonl", "{\"t\": 0.1, " + area + "StartGenerator\"}\n"), 0,
       "StartGenerator: the area is grown once; ignored"},
      {generated + Lines("start2.jsonl", "{\"t\": 6, " + area + "StartGenerator\"}\n"), 0,
       "StartGenerator: the area is grown once; ignored"},
      {generated + Lines("restart.jsonl", "{\"t\": 6, " + area + "RestartGenerator\"}\n"), 0,
       "RestartGenerator: the area is finished; ignored"},
      // A negative hit would heal, and the lowest int cannot be negated.
      {zombies + Lines("heal.jsonl",
                       R"({"t": 0.1, "call": "/Objects/Zombie1", "method": "Enemy.GetHit", )"
                       R"("args": [-2147483648]})"
                       "\n"),
       0, "Enemy.GetHit on /Objects/Zombie1: strength -2147483648 is below 0; ignored"},
      // The menus open only the game's own pages.
      {"--headless --frames 10 --scene-file " + menu +
           Lines("page.jsonl",
                 R"({"t": 0.05, "call": "/Menu", "method": "MainMenu.MainMenu_BrenvikGames"})"
                 "\n"),
       0, "Open page: refused \"../../../../etc/passwd\": not one of the game's pages"},
      {"--headless --frames 10 --scene-file " + menu +
           Lines("page2.jsonl",
                 R"({"t": 0.05, "call": "/Menu", "method": "MainMenu.MainMenu_Twitter"})"
                 "\n"),
       0, "Open page: refused \"/etc/passwd\": not one of the game's pages"},
  });
}

// Counts a level or a bound call pushes to the ends of int are held there: a zombie below 0 hit
// with the largest strength, ammunition added past either end, a connector counted
// from the top, pauses drawn at the top.
TEST(Runner, GameCountsAreHeldAtTheEndsOfInt) {
  // The count starts at the largest int. Other stands 0.5 from the middle of a trigger that
  // reaches 1 to each side, so the two overlap and the count has a reason to rise past the end.
  const std::string connector = Write("connector.json", R"({"scene": "C", "objects": [
      {"name": "Piece", "children": [{"name": "Wall", "children": [{"name": "Opening",
        "children": [{"name": "Connector", "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
          {"type": "ProcedualConnector", "_Collisions": 2147483647}]}]}]}]},
      {"name": "Other", "position": [0.5, 0, 0], "components": [{"type": "BoxCollider"}]}]})")
                                    .string();
  const std::string sounds = Write("sounds.json", R"({"scene": "S", "objects": [
      {"name": "Sound", "components": [{"type": "AudioSource"},
        {"type": "RandomSFX", "minSec": 2147483647, "maxSec": 2147483647}]}]})")
                                 .string();
  // A zombie the level left alive below 0 hit points: the next hit goes past the bottom.
  std::ifstream yardIn(std::string(HUSH_CONTENT_DIR) + "/scenes/ZombieYard.json");
  nlohmann::json yard = nlohmann::json::parse(yardIn);
  for (nlohmann::json& o : yard["objects"]) {
    // Only the children of the top-level object named Objects are searched, matching the path
    // /Objects/Zombie1 used in the rows.
    if (o["name"] != "Objects") continue;
    // The nested braces build the object {"Enemy": {"HP": -5}}. Assigning it replaces whatever
    // "set" Zombie1 had before.
    for (nlohmann::json& c : o["children"])
      if (c["name"] == "Zombie1") c["set"] = {{"Enemy", {{"HP", -5}}}};
  }
  const std::string weak = Write("weak.json", yard.dump()).string();
  // Ends in a newline so that two calls can be joined into one input file. The argument is 64-bit
  // so that both ends of int print as they are.
  auto call = [](const std::string& path, const std::string& method, int64_t arg) {
    return R"({"t": 0.1, "call": ")" + path + R"(", "method": ")" + method + R"(", "args": [)" +
           std::to_string(arg) + "]}\n";
  };
  // The LL suffix makes 2147483648, which does not fit an int, a 64-bit number before the minus is
  // applied.
  const int64_t top = 2147483647, bottom = -2147483648LL;
  struct Row {
    // Names the row in a failure and also its input file, so it has to work as a file name.
    const char* name;
    std::string scene;  // --scene NAME or --scene-file PATH
    std::string input;  // lines
    const char* path;
    const char* type;
    const char* field;
    // The number the field must hold in the dump. The weak zombie starts at -5, and -5 -
    // 2147483647 = -2147483652 lies four below the lowest int, so it is held at the bottom. A hit
    // with a negative strength is ignored, so that row expects HP to stay at 3. Ammunition is
    // added twice because one call may not reach the end: from 30, adding the lowest int still
    // gives a number that fits.
    int64_t value;
  } rows[] = {
      {"ZombieBelowZeroHitAtTheTop", "--scene-file " + weak,
       call("/Objects/Zombie1", "Enemy.GetHit", top), "/Objects/Zombie1", "Enemy", "HP", bottom},
      {"ZombieHitWithTheLowestInt", "--scene ZombieYard",
       call("/Objects/Zombie1", "Enemy.GetHit", bottom), "/Objects/Zombie1", "Enemy", "HP", 3},
      {"AmmunitionPastTheTop", "--scene ZombieYard",
       call("/Objects/Gun", "Gun.AddAmmo", top) + call("/Objects/Gun", "Gun.AddAmmo", top),
       "/Objects/Gun", "Gun", "_AmmoBackup", top},
      {"AmmunitionPastTheBottom", "--scene ZombieYard",
       call("/Objects/Gun", "Gun.AddAmmo", bottom) + call("/Objects/Gun", "Gun.AddAmmo", bottom),
       "/Objects/Gun", "Gun", "_AmmoBackup", bottom},
      {"ConnectorCountedFromTheTop", "--scene-file " + connector, "",
       "/Piece/Wall/Opening/Connector", "ProcedualConnector", "_Collisions", top},
      {"PauseDrawnAtTheTop", "--scene-file " + sounds, "", "/Sound", "RandomSFX", "maxSec",
       top - 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const fs::path dump = Temp() / "ends.json";
    // All rows use the same dump file; removing it first keeps a run that wrote nothing from being
    // judged by the previous row's dump.
    fs::remove(dump);
    std::string args = "--headless --frames 20 " + r.scene + " --dump " + dump.string();
    // The connector and sound rows have no input lines: their scenes reach the limit by
    // themselves.
    if (!r.input.empty()) args += Lines(std::string(r.name) + ".jsonl", r.input);
    const RunResult run = Hush(args);
    ASSERT_EQ(run.status, 0) << run.out;
    std::ifstream in(dump);
    const nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
    // Points into d rather than copying, so it is valid only while d lives, which is until the end
    // of this pass of the loop.
    const nlohmann::json* fields = nullptr;
    // Without --dump-at the dump is a single object, so "objects" is read from d directly; with
    // two --dump-at times it is an array of such objects.
    for (const nlohmann::json& o : d["objects"]) {
      if (o["path"] != r.path) continue;
      for (const nlohmann::json& c : o["components"])
        if (c["type"] == r.type) fields = &c["fields"];
    }
    ASSERT_NE(fields, nullptr) << run.out;
    // Read as a 64-bit number so that a value outside int would be compared as it is and not
    // wrapped into range.
    EXPECT_EQ((*fields)[r.field].get<int64_t>(), r.value) << run.out;
  }
}

// SIGKILL cannot be caught, so the game gets no chance to flush or close anything. Only what had
// already reached the file can be found there afterwards.
TEST(Runner, TheLogFileKeepsEveryLineWhenTheGameIsKilled) {
  const fs::path scene = Write("long.json", R"({"scene": "Long", "objects": [{"name": "A"}]})");
  const fs::path data = Temp() / "killed";
  // Takes away an earlier log, whose "Scene loaded" line would otherwise satisfy the test.
  fs::remove_all(data);
  const char* build = std::getenv("HUSH_BUILD_DIR");
  // 100000000 frames is the most --frames accepts, so the run is still going when timeout kills it
  // after a second. The command is built here because Hush() starts with the binary and adds its
  // own data folder.
  const std::string cmd = "timeout -s KILL 1 " + std::string(build ? build : ".") +
                          "/hush --headless --scene-file " + scene.string() +
                          " --frames 100000000 --data-dir " + data.string() + " > /dev/null 2>&1";
  const int raw = std::system(cmd.c_str());
  // timeout reports a kill by this signal as 128 + 9 = 137. Any other status means the game ended
  // by itself or never started, and the log would then prove nothing.
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 128 + SIGKILL) << raw;
  std::ifstream in(data / "hush.log");
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_NE(ss.str().find("Scene loaded: Long"), std::string::npos) << ss.str();
}

// Under any umask the data folder is the player's alone, and so is every file the game writes
// there; a link planted where the log goes is not followed.
TEST(Runner, TheDataFolderAndItsFilesAreThePlayersAlone) {
  const char* build = std::getenv("HUSH_BUILD_DIR");
  const std::string exe = std::string(build ? build : ".") + "/hush";
  const fs::path scene = Write("quiet.json", R"({"scene": "Quiet", "objects": [{"name": "A"}]})");
  const fs::path data = Temp() / "private" / "hush";
  // Removes the parent as well, so the game has to create both levels of the path itself.
  fs::remove_all(data.parent_path());
  // With umask 000 the system strips no permission bits, so the modes seen below are those the
  // game itself asked for or set. The umask is confined to this shell and the game it starts.
  const std::string cmd = "umask 000; " + exe + " --headless --scene-file " + scene.string() +
                          " --frames 3 --data-dir " + data.string() + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // lstat describes a link itself instead of its target, and the mask 07777 drops the file type
  // bits so that the result compares directly with 0700 or 0600.
  auto mode = [](const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
  };
  EXPECT_EQ(mode(data), 0700u);
  // Counted so that an empty folder fails below; without it the loop would check nothing and pass.
  int files = 0;
  for (const auto& e : fs::directory_iterator(data)) {
    EXPECT_EQ(mode(e.path()), 0600u) << e.path();
    ++files;
  }
  EXPECT_GE(files, 1) << "the log at least";

  // A log left readable by an older run is narrowed; a planted link is refused, not followed.
  fs::permissions(data / "hush.log", fs::perms(0644));
  // The same command over the existing folder: now the log is already there with mode 0644 and has
  // to come out as 0600.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(mode(data / "hush.log"), 0600u);
  const fs::path victim = Temp() / "victim.txt";
  std::ofstream(victim) << "the player's own file\n";
  // The real log has to go first, because create_symlink fails when the name is taken.
  fs::remove(data / "hush.log");
  fs::create_symlink(victim, data / "hush.log");
  const fs::path out = Temp() / "private-out.txt";
  // The run must still end in 0: without its log file the game complains and plays on. This
  // command keeps its output, unlike cmd above, because the complaint is read from it.
  ASSERT_EQ(std::system((exe + " --headless --scene-file " + scene.string() +
                         " --frames 3 --data-dir " + data.string() + " > " + out.string() + " 2>&1")
                            .c_str()),
            0);
  std::ifstream said(out);
  std::stringstream text;
  text << said.rdbuf();
  EXPECT_EQ(Count(text.str(), "Cannot open log file " + (data / "hush.log").string() +
                                  ": it is a symbolic link"),
            1)
      << text.str();
  // The target of the link must hold exactly its old line, which shows that nothing was appended
  // to it or cut from it.
  std::ifstream in(victim);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "the player's own file\n");
  fs::remove_all(data.parent_path());
}

TEST(Runner, DumpsStateCallsMethodsAndStopsAtALogLine) {
  // The Clock's delay of 100 s lies far beyond the 1 s run, so a fired count of 1 can only come
  // from the scripted call. The Lamp's own timer switches the Lamp off at 0.5 s.
  const fs::path scene = Write("timed.json", R"({"scene": "Timed", "objects": [
    {"name": "Clock", "components": [{"type": "TimedEvent", "delay": 100}]},
    {"name": "Lamp", "position": [1, 2, 3], "euler": [0, 90, 0],
     "components": [{"type": "TimedEvent", "delay": 0.5,
       "onTime": [{"target": {"ref": "/Lamp"}, "call": "GameObject.SetActive", "args": [false]}]}]}]})");
  const fs::path input =
      Write("calls.jsonl", "{\"t\": 0.2, \"call\": \"/Clock\", \"method\": \"TimedEvent.Fire\"}\n");
  const fs::path dump = Temp() / "dump.json";
  // The two dump times frame the events: 0.25 comes after the call at 0.2 and before the Lamp goes
  // off at 0.5, and 1 is the end of the run. Asking twice makes the dump an array with one entry
  // for each time.
  const RunResult r =
      Hush("--headless --scene-file " + scene.string() + " --seconds 1 --input " + input.string() +
           " --dump " + dump.string() + " --dump-at 0.25 --dump-at 1");
  ASSERT_EQ(r.status, 0) << r.out;
  std::ifstream in(dump);
  const nlohmann::json d = nlohmann::json::parse(in);
  ASSERT_TRUE(d.is_array());
  ASSERT_EQ(d.size(), 2u);
  const auto& first = d[0];
  EXPECT_EQ(first["activeScene"], "Timed");
  const auto& clock = first["objects"][0];
  EXPECT_EQ(clock["path"], "/Clock");
  EXPECT_EQ(clock["components"][0]["type"], "TimedEvent");
  EXPECT_EQ(clock["components"][0]["fields"]["fired"], 1);
  // Taken from the second dump. An object that is switched off must still be listed, with its
  // place and angles intact.
  const auto& lamp = d[1]["objects"][1];
  EXPECT_EQ(lamp["active"], false);
  EXPECT_NEAR(lamp["euler"][1].get<double>(), 90, 1e-3);
  EXPECT_NEAR(lamp["position"][2].get<double>(), 3, 1e-5);

  // The awaited line is logged as the scene loads, so the run must stop after one frame instead of
  // the 600 that 10 s would take.
  const RunResult stop = Hush("--headless --scene-file " + scene.string() +
                              " --seconds 10 --until-log \"Scene loaded\"");
  EXPECT_EQ(stop.status, 0);
  EXPECT_NE(stop.out.find("1 frames"), std::string::npos) << stop.out;
}

// The soak reads these lines while the game runs: one after each interval of run time, each
// with a plausible resident size.
TEST(Runner, ReportsResidentMemoryOnRunTime) {
  const RunResult r = Hush(GoodRun() + "--seconds 1.5 --memory-every 0.5");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> times;
  // Each round handles one report line, and the search goes on from just behind the start of the
  // last hit.
  for (size_t at = r.out.find("hush: run time "); at != std::string::npos;
       at = r.out.find("hush: run time ", at + 1)) {
    const size_t end = r.out.find('\n', at);
    const std::string line = r.out.substr(at, end - at);
    // "hush: run time " is 15 characters long, so the time starts at index 15 and runs to the next
    // space.
    times.push_back(line.substr(15, line.find(' ', 15) - 15));
    // Skips the 9 characters of "resident "; atof reads the number there and stops at the first
    // character that does not belong to it.
    const double mb = std::atof(line.substr(line.find("resident ") + 9).c_str());
    EXPECT_GT(mb, 1) << line;
    EXPECT_LT(mb, 4096) << line;
  }
  // Compared as text, so the form of the numbers is fixed too: "1" and not "1.0". The list also
  // catches a report that is missing, doubled or out of order.
  EXPECT_EQ(times, (std::vector<std::string>{"0.5", "1", "1.5"})) << r.out;
  RunTable({{GoodRun() + "--memory-every 0", 2, "--memory-every: expected a number >= 0.001"},
            {"--memory-every 60", 2, "--memory-every: only with --headless"}});
}

// A walkTo line steers the player with the keys and the mouse along the navigation mesh, from
// one room of the shipped ghost house into another, opening the closed door on the way. Told
// to act on that door afterwards, it leaves the open door open.
TEST(Runner, WalkToSteersThePlayerThroughAClosedDoor) {
  // All three lines have the same time, so they are carried out in file order. The last one
  // returns to the first point, which makes the final position checkable wherever the walk to the
  // door left the player.
  const fs::path input = Write("walk.jsonl",
                               "{\"t\": 0.2, \"walkTo\": [6, 1, -5]}\n"
                               "{\"t\": 0.2, \"walkTo\": \"/DoorSouth\", \"act\": true}\n"
                               "{\"t\": 0.2, \"walkTo\": [6, 1, -5]}\n");
  const fs::path dump = Temp() / "walk.json";
  // The longer step of 0.0333 s covers the 20 s in about 600 frames, half as many as the default
  // step would need.
  const RunResult r = Hush("--headless --scene GhostHouse --seconds 20 --dt 0.0333 --input " +
                           input.string() + " --dump " + dump.string());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("walkTo (input line 1): gave up"), std::string::npos) << r.out;
  // Exactly one action: opening the door on the way. A second would mean that the "act" line had
  // worked the open door again.
  EXPECT_EQ(Count(r.out, "Interactable:Action"), 1) << "the door was shut and opened again\n"
                                                    << r.out;
  std::ifstream in(dump);
  const nlohmann::json d = nlohmann::json::parse(in);
  for (const auto& o : d["objects"]) {
    if (o["path"] == "/Player") {
      // Only x and z are compared with the target, and 0.6 leaves room for the walk to stop a
      // little short of the point. The height is not checked.
      EXPECT_NEAR(o["position"][0].get<double>(), 6, 0.6) << o["position"];
      EXPECT_NEAR(o["position"][2].get<double>(), -5, 0.6) << o["position"];
    }
    if (o["path"] != "/DoorSouth") continue;
    for (const auto& c : o["components"]) {
      if (c["type"] == "objDoor") EXPECT_NE(c["fields"]["doorStatus"], 0) << "the door stayed shut";
    }
  }  // The gamepad steering is walked through by the playthrough_gamepad test; here its option.
  // Hush() puts --data-dir behind a bare --steer-with, so the second row also shows that a
  // following option is not taken for the value.
  RunTable({{GoodRun() + "--steer-with mouse", 2,
             "--steer-with: expected keys, pad or touch, got \"mouse\""},
            {GoodRun() + "--steer-with", 2, "--steer-with: needs a value"},
            {"--steer-with pad", 2, "--steer-with: only with --headless"}});
}

// In the standard mode (a settings object, as the menu leaves it) the player walks and turns
// with the keyboard and mouse, and the same with a game controller plugged in by the script.
TEST(Runner, TheStandardModeWalksAndTurnsWithKeysAndWithAGamepad) {
  const fs::path scene = Write("standard.json", R"({"scene": "Standard", "objects": [
      {"name": "Settings", "tag": "Settings", "components": [{"type": "Settings"}]},
      {"name": "Management", "tag": "Management", "components": [
        {"type": "Management", "Stage": 1, "loadableStage": false}, {"type": "Stages"}]},
      {"name": "Player", "template": "player", "position": [0, 1, -3]},
      {"name": "Room", "template": "player_room"}]})");
  struct Case {
    const char* name;
    std::string input;
  };
  // Both scripts ask for the same thing, walking on from 1 s and a turn between 1 and 1.2 s. They
  // give the turn back to 0 but hold the walk until the run ends.
  const std::vector<Case> cases = {
      // The click captures the cursor: the mouse turns the view only once it is captured.
      {"keys",
       "{\"t\": 0.95, \"mouse\": \"left\", \"state\": \"click\"}\n"
       "{\"t\": 1, \"key\": \"W\", \"state\": \"down\"}\n"
       "{\"t\": 1, \"axis\": \"Mouse X\", \"value\": 3}\n"
       "{\"t\": 1.2, \"axis\": \"Mouse X\", \"value\": 0}\n"},
      {"gamepad",
       "{\"t\": 1, \"pad\": \"lefty\", \"value\": -1}\n"
       "{\"t\": 1, \"pad\": \"rightx\", \"value\": 1}\n"
       "{\"t\": 1.2, \"pad\": \"rightx\", \"value\": 0}\n"},
  };
  for (const Case& c : cases) {
    const fs::path input = Write(std::string(c.name) + ".jsonl", c.input);
    const fs::path dump = Temp() / (std::string(c.name) + ".json");
    // The first dump, at 0.9 s, comes before any input of either script; the second is taken at
    // the end of the run.
    const RunResult r = Hush("--headless --scene-file " + scene.string() +
                             " --seconds 3 --dump-at 0.9 --dump-at 3 --input " + input.string() +
                             " --dump " + dump.string());
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.out;
    std::ifstream in(dump);
    const nlohmann::json d = nlohmann::json::parse(in);
    ASSERT_EQ(d.size(), 2u) << c.name;
    // Returns a copy of the object with that path, or a null json when there is none, which the
    // is_object() checks below turn into a failure.
    auto find = [](const nlohmann::json& snap, const char* path) {
      for (const auto& o : snap["objects"])
        if (o["path"] == path) return o;
      return nlohmann::json();
    };
    // The player walks; its body turns.
    const nlohmann::json before = find(d[0], "/Player"), after = find(d[1], "/Player");
    const nlohmann::json bodyBefore = find(d[0], "/Player/Body"), body = find(d[1], "/Player/Body");
    ASSERT_TRUE(before.is_object() && after.is_object() && bodyBefore.is_object() &&
                body.is_object())
        << c.name;
    // Only x and z count, so settling or falling onto the floor is not mistaken for walking.
    const double dx = after["position"][0].get<double>() - before["position"][0].get<double>();
    const double dz = after["position"][2].get<double>() - before["position"][2].get<double>();
    EXPECT_GT(std::hypot(dx, dz), 3.0) << c.name << ": the player hardly moved";
    // remainder() brings the difference into -180..180, so a turn across 0 is measured the short
    // way: from 350 to 10 degrees the plain difference is -340, and the result is 20.
    const double turned = std::remainder(
        body["euler"][1].get<double>() - bodyBefore["euler"][1].get<double>(), 360.0);
    EXPECT_GT(std::fabs(turned), 3.0) << c.name << ": the view did not turn";
  }
}

}  // namespace

// Scene files written to break the loader: each is refused with one line naming the file, object
// and field, or loads and runs with at most a warning. Large inputs are generated here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "TestWorld.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/TimedEvent.h"

namespace hush::test {
namespace {

namespace fs = std::filesystem;

// One field for each number type whose range the scenes below try to break: int, 8-bit unsigned,
// 64-bit signed and float.
class Sizes : public Behaviour {
  HUSH_COMPONENT(Sizes, Behaviour)
 public:
  int count = 0;
  uint8_t small = 0;
  int64_t big = 0;
  float speed = 0;
  // Like a collider finding its body: one lookup per component on a crowded object.
  void Awake() override { partner = GetComponent<TimedEvent>(); }
  // Not passed to Reflect, so it is no scene field. It holds whatever Awake finds, which is null
  // on an object without a TimedEvent.
  TimedEvent* partner = nullptr;
  static void Reflect(TypeBuilder<Sizes>& t) {
    t.Field("count", &Sizes::count)
        .Field("small", &Sizes::small)
        .Field("big", &Sizes::big)
        .Field("speed", &Sizes::speed);
  }
};

// Reserving the full size first keeps the very large inputs from being copied again and again as
// they grow. The count must not be negative, since it is cast to an unsigned size.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The argument is the inside of the objects array, so several objects must already be joined by
// commas.
std::string Scene(const std::string& objects) {
  return R"({"scene": "Hostile", "objects": [)" + objects + "]}";
}

// Gives depth + 1 object levels, as the leaf sits inside the innermost one. Each level costs two
// JSON levels, an object and an array, so 300 makes about 600, which stays under the JSON limit of
// 1024 and reaches the object limit of 256 instead.
std::string NestedChildren(int depth) {
  return Scene(Repeat(R"({"name": "A", "children": [)", depth) + R"({"name": "Leaf"})" +
               Repeat("]}", depth));
}

std::string Roots(int n) {
  std::string objects;
  for (int i = 0; i < n; ++i)
    objects += (i ? ",{\"name\": \"R" : "{\"name\": \"R") + std::to_string(i) + "\"}";
  return Scene(objects);
}

// The fields are pasted in as raw JSON text, so a case can hold numbers that no C++ variable could
// carry.
std::string Component(const std::string& fields) {
  return Scene(R"({"name": "A", "components": [{"type": "Sizes", )" + fields + "}]}");
}

// E0 fires E1, which fires E2, ... 500 deep.
std::string ChainOfEvents() {
  std::string objects;
  // Only E0 has delay 0. The others wait 100 s, so within the few frames of the test they can fire
  // only through the chain.
  for (int i = 0; i < 500; ++i) {
    objects += (i ? "," : "") + std::string(R"({"name": "E)") + std::to_string(i) +
               R"(", "components": [{"type": "TimedEvent", "delay": )" + (i ? "100" : "0") +
               R"(, "onTime": [{"target": {"ref": "/E)" + std::to_string(i + 1) +
               R"("}, "call": "TimedEvent.Fire"}]}]})";
  }
  // E500 is added so that the reference in the last event has an object to name.
  return Scene(objects + R"(, {"name": "E500"})");
}

struct Hostile {
  const char* name;
  // A function instead of a string, so the large texts are built when their test runs and not all
  // at program start.
  std::function<std::string()> scene;
  /// Null: the scene loads and runs. Else the one error line contains this.
  const char* refusal;
  /// With a scene that loads: the one warning its first frames give contains this ("" for none).
  const char* warning = "";
};

// GoogleTest finds this by its name and uses it to print the parameter. Without it, it would fall
// back to dumping the raw bytes of the struct.
void PrintTo(const Hostile& h, std::ostream* os) {
  *os << h.name;
}

class HostileScene : public ::testing::TestWithParam<Hostile> {
 protected:
  // The process id keeps test processes that run side by side out of each other's files.
  static fs::path dir() {
    return fs::path(::testing::TempDir()) / ("hush-hostile-content-" + std::to_string(::getpid()));
  }
  static void SetUpTestSuite() {
    fs::create_directories(dir() / "templates");
    // GoogleTest treats the TEST_P cases and the TEST_F below as separate suites, so this set-up
    // can run twice in one process. Without overwrite_existing the second copy would throw.
    fs::copy_file(HUSH_CONTENT_DIR "/project.json", dir() / "project.json",
                  fs::copy_options::overwrite_existing);
    // Eight files of a few hundred bytes that would expand to 10^8 objects.
    for (int i = 0; i < 8; ++i) {
      std::ofstream f(dir() / "templates" / ("grow" + std::to_string(i) + ".json"));
      f << R"({"name": "g", "children": [)";
      // Every file holds ten children that each use the next file, so grow0 expands to 10 objects,
      // then 100, and after eight files to 10^8 leaves.
      for (int k = 0; k < 10; ++k)
        f << (k ? "," : "") << R"({"name": "c", "template": "grow)" << i + 1 << R"("})";
      f << "]}";
    }
    // Ends the chain, since grow7 still points at grow8.
    std::ofstream(dir() / "templates" / "grow8.json") << R"({"name": "leaf"})";
    // Three files of 100 levels each: no file is deep, the objects they stack are.
    for (int i = 0; i < 3; ++i) {
      // Each file nests about 200 JSON levels, well within the JSON limit. Stacked through their
      // templates, the three make 300 object levels, over the limit of 256.
      std::ofstream(dir() / "templates" / ("tall" + std::to_string(i) + ".json"))
          << Repeat(R"({"name": "A", "children": [)", 100) << R"({"name": "B", "template": "tall)"
          << i + 1 << R"("})" << Repeat("]}", 100);
    }
    std::ofstream(dir() / "templates" / "tall3.json") << R"({"name": "top"})";
    // The 5000 brackets sit inside a template, so the scene text itself is shallow and the depth
    // check has to apply to template files as well.
    std::ofstream(dir() / "templates" / "deep.json")
        << R"({"name": "d", "components": [{"type": "Sizes", "count": )" << Repeat("[", 5000)
        << Repeat("]", 5000) << "}]}";
  }
  // Runs before each test body, so Sizes is known by the time a scene names it.
  void SetUp() override { world->types().Register<Sizes>(); }
  // Static because it is called to initialise the world member, before the fixture is complete.
  static EngineConfig Config() {
    EngineConfig c = TestWorld::DefaultConfig();
    c.contentDir = dir().string();
    return c;
  }
  TestWorld world{Config()};
};

TEST_P(HostileScene, EndsInOneLineOrLoadsWithAtMostAWarning) {
  const Hostile& h = GetParam();
  // A small scene is put in place first, so a refused load can be shown to leave it running.
  ASSERT_TRUE(world.Load(R"({"scene": "Running", "objects": [{"name": "Alive"}]})"));
  const std::string text = h.scene();
  // Capture begins after the first load and after the text is built, so only lines caused by the
  // hostile scene are counted.
  LogCapture cap;
  const LoadResult r = world->scenes().LoadSceneText(text, "hostile.json");
  if (h.refusal) {
    EXPECT_FALSE(r.ok);
    // rfind with position 0 matches only at the very start, so the line must open with the file
    // name.
    EXPECT_EQ(r.error.rfind("hostile.json: ", 0), 0u) << r.error.substr(0, 300);
    // Messages are cut to 300 characters in the test output, because a faulty error could repeat a
    // huge part of the input.
    EXPECT_NE(r.error.find(h.refusal), std::string::npos) << r.error.substr(0, 300);
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
    EXPECT_LT(r.error.size(), 600u) << "error lines stay readable";
    EXPECT_EQ(cap.lines().size(), 1u);
    // A refusal must come before the old scene is touched: its name and its object are both still
    // there.
    EXPECT_EQ(world->scenes().activeSceneName(), "Running");
    EXPECT_NE(world->Find("Alive"), nullptr);
    return;
  }
  ASSERT_TRUE(r.ok) << r.error.substr(0, 300);
  // A few frames let the events with delay 0 fire, and the callback warnings come from those and
  // not from the load.
  world.Frames(3);
  int warnings = 0;
  for (const LogLine& l : cap.lines()) {
    if (l.level == LogLevel::Info) continue;
    ++warnings;
    EXPECT_EQ(l.level, LogLevel::Warning) << l.text;
    // An empty expected text matches every line, so for a case that should be quiet it is the
    // count below that fails.
    EXPECT_NE(l.text.find(h.warning), std::string::npos) << l.text;
  }
  EXPECT_EQ(warnings, *h.warning ? 1 : 0);
  // Unloading it again is part of the case (many roots used to unload in quadratic time).
  ASSERT_TRUE(world.Load(R"({"scene": "After", "objects": []})"));
}

// Several numbers are picked for what they would become if cut short. 4294967297 is 2^32 + 1 and
// would turn into 1, and layer 4294967301 would turn into 5, a valid layer. 9223372036854775808 is
// 2^63, one more than a signed 64-bit int holds. 18446744073709551616 is 2^64 and fits no 64-bit
// integer, so its message shows it as a floating-point number.
const Hostile kHostile[] = {
    Hostile{"ChildrenNested12000Deep", [] { return NestedChildren(12000); },
            "JSON nested deeper than 1024 levels at line 1"},
    Hostile{"ChildrenNested300Deep", [] { return NestedChildren(300); },
            "objects nested deeper than 256 levels"},
    Hostile{"ChildrenNested256DeepLoad", [] { return NestedChildren(255); }, nullptr},
    Hostile{"TemplatesStackedTooDeep",
            [] { return Scene(R"({"name": "T", "template": "tall0"})"); },
            "A/A/A: objects nested deeper than 256 levels"},
    Hostile{"JsonNestedDeepInAField",
            [] { return Component(R"("count": )" + Repeat("[", 100000) + Repeat("]", 100000)); },
            "JSON nested deeper than 1024 levels at line 1"},
    Hostile{"JsonNestedDeepInATemplate",
            [] { return Scene(R"({"name": "T", "template": "deep"})"); },
            "object /T: field template: deep.json is JSON nested deeper than"},
    Hostile{"ExponentialTemplates", [] { return Scene(R"({"name": "Big", "template": "grow0"})"); },
            "more than 100000 objects"},
    Hostile{"ManyComponentsOnOneObject",
            [] {
              // Every one of the 10000 Sizes looks up the TimedEvent as it wakes, so a slow lookup
              // would show. The delay of 100 s keeps the event itself quiet.
              return Scene(
                  R"({"name": "Crowd", "components": [{"type": "TimedEvent", "delay": 100})" +
                  Repeat(R"(, {"type": "Sizes"})", 10000) + "]}");
            },
            nullptr},
    Hostile{"ManyRoots", [] { return Roots(50000); }, nullptr},
    Hostile{"TooManyComponents",
            [] {
              // 2000 objects with 101 components each make 202000, just over the component limit,
              // while the object count stays far below its own. The End object is needed because
              // every repeated piece finishes with a comma.
              return Scene(Repeat(R"({"name": "C", "components": [)" +
                                      Repeat(R"({"type": "Sizes"},)", 100) +
                                      R"({"type": "Sizes"}]},)",
                                  2000) +
                           R"({"name": "End"})");
            },
            "more than 200000 components"},
    Hostile{"LongName", [] { return Scene(R"({"name": ")" + std::string(100000, 'n') + R"("})"); },
            "field name: longer than 256 characters"},
    Hostile{"IntWrapsTo1", [] { return Component(R"("count": 4294967297)"); },
            "field Sizes.count: 4294967297 is out of range for an int (-2147483648..2147483647)"},
    Hostile{"IntBeyond64Bits", [] { return Component(R"("big": 18446744073709551616)"); },
            "field Sizes.big: 1.8446744073709552e+19 is out of range"},
    Hostile{"UnsignedBeyond64BitsSigned", [] { return Component(R"("big": 9223372036854775808)"); },
            "field Sizes.big: 9223372036854775808 is out of range for a 64-bit int"},
    Hostile{"NegativeIntoUnsigned", [] { return Component(R"("small": -1)"); },
            "field Sizes.small: -1 is out of range for an 8-bit unsigned int (0..255)"},
    Hostile{"HugeWholeFloatIntoInt", [] { return Component(R"("count": 1e300)"); },
            "field Sizes.count: 1e+300 is out of range for an int"},
    Hostile{"FloatBeyondFloat", [] { return Component(R"("speed": 1e39)"); },
            "field Sizes.speed: 1e+39 is out of range for a float"},
    Hostile{"VectorBeyondFloat",
            [] { return Scene(R"({"name": "A", "position": [0, -1e39, 0]})"); },
            "field position: item 1: -1e+39 is out of range for a float"},
    Hostile{"LayerWrapsIntoRange", [] { return Scene(R"({"name": "A", "layer": 4294967301})"); },
            "field layer: expected a layer name or 0..31"},
    Hostile{
        "EventFiresItself",
        [] {
          // The event's list calls Fire on the event itself, so the first firing already closes
          // the cycle.
          return Scene(
              R"({"name": "Loop", "components": [{"type": "TimedEvent", "delay": 0, "repeat": true,
                    "interval": 0.02, "onTime": [{"target": {"ref": "/Loop"}, "call": "TimedEvent.Fire"}]}]})");
        },
        nullptr,
        "Callback cycle: a callback list calls itself again through /Loop (TimedEvent.Fire)"},
    Hostile{"EventsFireEachOther",
            [] {
              // Pong waits 100 s and so fires only when Ping calls it. Its call back to Ping
              // closes the cycle, and the warning names both steps.
              return Scene(R"({"name": "Ping", "components": [{"type": "TimedEvent", "delay": 0,
                    "onTime": [{"target": {"ref": "/Pong"}, "call": "TimedEvent.Fire"}]}]},
                    {"name": "Pong", "components": [{"type": "TimedEvent", "delay": 100,
                    "onTime": [{"target": {"ref": "/Ping"}, "call": "TimedEvent.Fire"}]}]})");
            },
            nullptr, "through /Pong (TimedEvent.Fire) -> /Ping (TimedEvent.Fire)"},
    Hostile{"LongChainOfEvents", ChainOfEvents, nullptr,
            "Callbacks nested deeper than 64 lists (from /E1 (TimedEvent.Fire) to /E64 "
            "(TimedEvent.Fire))"},
};

// Each test is named after its case, so the names in the table must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Cases, HostileScene, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

// The cycle guard lets the event go on firing on its timer; only the nested call is dropped.
TEST_F(HostileScene, ASelfFiringEventKeepsCountingOnItsTimer) {
  // A plain TEST_F on the parameterised fixture works as long as GetParam is not called. It uses
  // the fixture for its content folder and world only.
  ASSERT_TRUE(world.Load(Scene(R"({"name": "Loop", "components": [{"type": "TimedEvent", "delay": 0,
    "repeat": true, "interval": 0.02, "onTime": [{"target": {"ref": "/Loop"}, "call": "TimedEvent.Fire"}]}]})")));
  LogCapture cap;
  TimedEvent* loop = world.Find("/Loop")->GetComponent<TimedEvent>();
  world.Frames(5);
  // The count is taken after the first cycle was cut, so the growth checked below comes from later
  // firings of the timer.
  const int early = loop->fired;
  world.Frames(5);
  EXPECT_GE(loop->fired, early + 5) << "the timer goes on";
  // Ten frames of repeated cycles give a single line, so a looping event does not flood the log.
  EXPECT_EQ(cap.lines().size(), 1u) << "warned once, at the first cycle";
}

}  // namespace
}  // namespace hush::test

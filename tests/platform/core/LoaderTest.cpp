/*
 * Exercises the path from scene JSON to live objects: templates are expanded, overrides applied,
 * references resolved and callbacks bound to reflected methods. The fixture writes a small content
 * folder once per suite and gives each test a fresh world with Holder registered, which has to
 * happen before a scene naming that type is loaded. One test reads a scene that uses nearly
 * everything, a parameterized one feeds in bad scenes and checks that the running scene survives,
 * and the last loads a scene over several frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "TestWorld.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush::test {
namespace {

// Element of Holder::entries, showing that a list of reflected structs can be read, references
// inside them included. An entry that leaves out a field keeps the default given here, such as a
// weight of 1.
struct Entry {
  std::string label;
  float weight = 1;
  Ref<GameObject> where;
  // The strings are the keys looked up in the JSON; a key that is not registered is refused as an
  // unknown field, so renaming one breaks the scenes that use it.
  static void Reflect(TypeBuilder<Entry>& t) {
    t.Field("label", &Entry::label).Field("weight", &Entry::weight).Field("where", &Entry::where);
  }
};

// Component with one field of each kind the tests read, from plain numbers to references, lists
// and callbacks. The two methods are registered by name so that onDone entries can call them as
// "Holder.Add" and "Holder.Say".
class Holder : public Behaviour {
  HUSH_COMPONENT(Holder, Behaviour)
 public:
  int count = 0;
  float speed = 1;
  bool flag = false;
  std::string text;
  Vec3 offset{0};
  Color tint{1};
  Ref<GameObject> target;
  std::vector<Entry> entries;
  CallbackList onDone;
  static void Reflect(TypeBuilder<Holder>& t) {
    t.Field("count", &Holder::count)
        .Field("speed", &Holder::speed)
        .Field("flag", &Holder::flag)
        .Field("text", &Holder::text)
        .Field("offset", &Holder::offset)
        .Field("tint", &Holder::tint)
        .Field("target", &Holder::target)
        .Field("entries", &Holder::entries)
        .Field("onDone", &Holder::onDone)
        .Method("Add", &Holder::Add)
        .Method("Say", &Holder::Say);
  }
  void Add(int n) { count += n; }
  // The float goes unused but still counts as a parameter, so the JSON call has to supply it:
  // "args": ["done", 1.5].
  void Say(std::string s, float) { text = std::move(s); }
};

// A content folder of its own, so template cases do not touch the game's content.
class LoaderTest : public ::testing::Test {
 protected:
  static EngineConfig Config() {
    EngineConfig c = TestWorld::DefaultConfig();
    c.contentDir = dir().string();
    return c;
  }
  static std::filesystem::path dir() {
    // One folder per process: ctest runs the cases of this suite side by side.
    return std::filesystem::path(::testing::TempDir()) /
           ("hush-loader-content-" + std::to_string(::getpid()));
  }
  // Runs once before the first test of a suite. LoaderRefusal inherits it, so it can run twice in
  // one process on the same folder; overwrite_existing keeps the second copy of project.json from
  // throwing.
  static void SetUpTestSuite() {
    std::filesystem::create_directories(dir() / "templates");
    std::filesystem::copy_file(HUSH_CONTENT_DIR "/project.json", dir() / "project.json",
                               std::filesystem::copy_options::overwrite_existing);
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before a test can read it.
    auto write = [](const char* name, const char* text) {
      std::ofstream(dir() / "templates" / name) << text;
    };
    // "./Lid" is relative to the template's own root, so it finds the right child whatever name
    // the instance is given.
    write("crate.json", R"({"name": "crate", "components": [{"type": "Holder", "count": 2,
      "target": {"ref": "./Lid"}}], "children": [{"name": "Lid"}]})");
    // loop_a and loop_b include each other, so expanding either one would go on forever unless the
    // loader notices the cycle.
    write("loop_a.json", R"({"name": "a", "children": [{"name": "x", "template": "loop_b"}]})");
    write("loop_b.json", R"({"name": "b", "children": [{"name": "y", "template": "loop_a"}]})");
    // Cut off in the middle of the object on purpose, for the BrokenTemplate case.
    write("broken.json", R"({"name": "broken", )");
  }
  void SetUp() override { world.engine().types().Register<Holder>(); }
  TestWorld world{Config()};
};

TEST_F(LoaderTest, ReadsValuesTemplatesOverridesAndReferences) {
  ASSERT_TRUE(world.Load(R"({"scene": "Level", "objects": [
    {"name": "Box", "template": "crate", "position": [1, 2, 3], "set": {"Holder": {"speed": 4.5}}},
    {"name": "H", "layer": "UI", "tag": "Enemy", "components": [{"type": "Holder", "enabled": false,
      "count": 3, "flag": true, "text": "hi", "offset": [1, 2, 3], "tint": [0.5, 0.5, 0.5, 1],
      "target": {"ref": "/Box/Lid"},
      "entries": [{"label": "a", "where": {"ref": "/Box"}}, {"label": "b", "weight": 2}],
      "onDone": [{"target": {"ref": "/Box"}, "call": "Holder.Add", "args": [5]},
                 {"target": {"ref": "/H"}, "call": "Holder.Say", "args": ["done", 1.5]}]}]}]})"));
  // The template supplies count 2, while speed 4.5 comes from the scene's "set" block: an override
  // changes the fields it names and leaves the others as the template had them.
  Holder* box = world.Find("/Box")->GetComponent<Holder>();
  EXPECT_EQ(box->count, 2);
  EXPECT_EQ(box->speed, 4.5f);
  EXPECT_EQ(box->target.get(), world.Find("/Box/Lid")) << "./ resolves inside the template";
  EXPECT_EQ(world.Find("/Box")->transform().position(), Vec3(1, 2, 3));
  GameObject* h = world.Find("/H");
  Holder* hh = h->GetComponent<Holder>();
  EXPECT_EQ(h->layer(), 5);
  EXPECT_EQ(h->tag(), "Enemy");
  EXPECT_FALSE(hh->enabled());
  EXPECT_TRUE(hh->flag);
  EXPECT_EQ(hh->offset, Vec3(1, 2, 3));
  ASSERT_EQ(hh->entries.size(), 2u);
  EXPECT_EQ(hh->entries[0].where.get(), world.Find("/Box"));
  EXPECT_EQ(hh->entries[1].weight, 2.0f);
  // Calls run on the component named before the dot, found on the target object. Add(5) takes
  // Box's count from the template's 2 to 7, and Say replaces H's own "hi" although that Holder is
  // disabled.
  hh->onDone.Invoke();
  EXPECT_EQ(box->count, 7);
  EXPECT_EQ(hh->text, "done");
}

// One bad scene and a piece of the message it must produce. The name also becomes the test's name,
// so it has to be unique and made of letters, digits or underscores.
struct Refusal {
  const char* name;
  const char* scene;
  const char* expected;  // the one error line must contain this
};

// GoogleTest finds this by argument-dependent lookup and uses it when it prints a parameter; it
// has to stay in the namespace of Refusal.
void PrintTo(const Refusal& c, std::ostream* os) {
  *os << c.name;
}

class LoaderRefusal : public LoaderTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LoaderRefusal, RefusesWithOneLineAndKeepsTheRunningScene) {
  ASSERT_TRUE(world.Load(R"({"scene": "Running", "objects": [{"name": "Alive"}]})"));
  // Capturing starts after the good scene has loaded, so the count of one line below covers the
  // refusal alone.
  LogCapture cap;
  // The second argument is the name under which errors report the text; no such file is needed.
  const LoadResult r = world->scenes().LoadSceneText(GetParam().scene, "bad.json");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("bad.json"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find(GetParam().expected), std::string::npos) << r.error;
  EXPECT_EQ(r.error.find('\n'), std::string::npos);
  EXPECT_EQ(cap.lines().size(), 1u);
  // A refused scene must leave no trace: the old scene keeps both its name and its objects.
  EXPECT_EQ(world->scenes().activeSceneName(), "Running");
  EXPECT_NE(world->Find("Alive"), nullptr);
}

// Each row breaks one rule and is otherwise valid, so the expected text can come from that rule
// alone. Paths in the messages run from the root, as in /A/B for a nested child, and arguments are
// counted from 1. 1e99999 is valid JSON grammar but overflows a double, so it is reported as
// malformed too. "../project" names a file that does exist beside the templates folder, so the
// refusal there is about the name and not about a missing file.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderRefusal,
    ::testing::Values(
        Refusal{"MalformedJson", R"({"scene": "X", "objects": [)", "malformed JSON"},
        Refusal{"NumberOutOfRange",
                R"({"scene": "X", "objects": [{"name": "A", "position": [1e99999, 0, 0]}]})",
                "malformed JSON"},
        Refusal{"NotAnObject", R"([1, 2])", "top level"},
        Refusal{"MissingName", R"({"scene": "X", "objects": [{"tag": "Enemy"}]})", "field name"},
        Refusal{"UnknownObjectField", R"({"scene": "X", "objects": [{"name": "A", "colour": 1}]})",
                "object /A: unknown field 'colour'"},
        Refusal{"UnknownComponent",
                R"({"scene": "X", "objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                "object /A: unknown component type \"Nope\""},
        Refusal{
            "UnknownComponentField",
            R"({"scene": "X", "objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Holder", "cont": 1}]}]}]})",
            "object /A/B: field Holder.cont: unknown field"},
        Refusal{
            "WrongValueType",
            R"({"scene": "X", "objects": [{"name": "A", "components": [{"type": "Holder", "count": "three"}]}]})",
            "field Holder.count: expected an integer"},
        Refusal{"WrongVectorSize",
                R"({"scene": "X", "objects": [{"name": "A", "position": [1, 2]}]})",
                "field position"},
        Refusal{"UnknownLayer", R"({"scene": "X", "objects": [{"name": "A", "layer": "Sky"}]})",
                "unknown layer"},
        Refusal{"UnknownTag", R"({"scene": "X", "objects": [{"name": "A", "tag": "Sky"}]})",
                "unknown tag"},
        Refusal{"MissingTemplate",
                R"({"scene": "X", "objects": [{"name": "A", "template": "nothing"}]})",
                "template \"nothing\" not found"},
        Refusal{"BrokenTemplate",
                R"({"scene": "X", "objects": [{"name": "A", "template": "broken"}]})", "malformed"},
        Refusal{"TemplateIncludesItself",
                R"({"scene": "X", "objects": [{"name": "A", "template": "loop_a"}]})",
                "includes itself"},
        Refusal{"TemplateEscapesFolder",
                R"({"scene": "X", "objects": [{"name": "A", "template": "../project"}]})",
                "not a template name"},
        Refusal{
            "OverrideOfMissingComponent",
            R"({"scene": "X", "objects": [{"name": "A", "template": "crate", "set": {"TimedEvent": {}}}]})",
            "has no component TimedEvent"},
        Refusal{
            "MissingReference",
            R"({"scene": "X", "objects": [{"name": "A", "components": [{"type": "Holder", "target": {"ref": "/A/Nope"}}]}]})",
            "reference \"/A/Nope\" does not exist"},
        Refusal{
            "ReferenceToMissingComponent",
            R"({"scene": "X", "objects": [{"name": "A", "components": [{"type": "Holder", "target": {"ref": "/A", "component": "TimedEvent"}}]}]})",
            "has no component TimedEvent"},
        Refusal{
            "UnknownMethod",
            R"({"scene": "X", "objects": [{"name": "A", "components": [{"type": "Holder", "onDone": [{"target": {"ref": "/A"}, "call": "Holder.Fly", "args": []}]}]}]})",
            "no bindable method Fly"},
        Refusal{
            "WrongArgumentCount",
            R"({"scene": "X", "objects": [{"name": "A", "components": [{"type": "Holder", "onDone": [{"target": {"ref": "/A"}, "call": "Holder.Add", "args": []}]}]}]})",
            "takes 1 argument"},
        Refusal{
            "WrongArgumentType",
            R"({"scene": "X", "objects": [{"name": "A", "components": [{"type": "Holder", "onDone": [{"target": {"ref": "/A"}, "call": "Holder.Add", "args": [true]}]}]}]})",
            "argument 1 (int)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoaderTest, AsyncLoadKeepsTheOldSceneUntilReady) {
  ASSERT_TRUE(world.Load(R"({"scene": "Old", "objects": [{"name": "Old"}]})"));
  std::filesystem::create_directories(dir() / "scenes");
  {
    // The block closes the stream before the load starts; otherwise the end of the scene could
    // still sit in the buffer and the file would read as cut off.
    std::ofstream f(dir() / "scenes" / "Next.json");
    f << R"({"scene": "Next", "objects": [)";
    for (int i = 0; i < 200; ++i) f << (i ? "," : "") << R"({"name": "O)" << i << R"("})";
    f << "]}";
  }
  auto op = world->scenes().LoadSceneAsync("Next");
  int frames = 0;
  // The limit of 100 frames turns a load that never finishes into a failed check instead of a
  // hang. The old scene is checked before each frame, while the new one is still being built.
  while (!op->isDone() && frames < 100) {
    EXPECT_EQ(world->scenes().activeSceneName(), "Old");
    world.Frames(1);
    ++frames;
  }
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_GT(frames, 1) << "built over several frames";
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(world->scenes().activeSceneName(), "Next");
  // O199 is the last of the 200 objects, so finding it shows that the list was built to its end
  // before the switch.
  EXPECT_NE(world->Find("O199"), nullptr);
  EXPECT_EQ(world->Find("Old"), nullptr);
}

}  // namespace
}  // namespace hush::test

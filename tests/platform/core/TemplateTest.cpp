// Template fields and copies of templates made at run time.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "TestWorld.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/TemplateRef.h"

namespace hush::test {
namespace {

namespace fs = std::filesystem;

// Carries one object reference, to show how references in a template resolve, and a count of Awake
// calls, to show when a copy wakes and that it does so once.
class Piece : public Behaviour {
  HUSH_COMPONENT(Piece, Behaviour)
 public:
  Ref<GameObject> lid;
  int awakes = 0;
  static void Reflect(TypeBuilder<Piece>& t) { t.Field("lid", &Piece::lid); }
  void Awake() override { ++awakes; }
};

// Only holds template names in its fields, one single and one list. It makes no copies itself; the
// tests pass its fields to Instantiate.
class Spawner : public Behaviour {
  HUSH_COMPONENT(Spawner, Behaviour)
 public:
  TemplateRef piece;
  std::vector<TemplateRef> extras;
  static void Reflect(TypeBuilder<Spawner>& t) {
    t.Field("piece", &Spawner::piece).Field("extras", &Spawner::extras);
  }
};

class TemplateTest : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes running side by side out of each other's
  // files.
  static fs::path dir() {
    return fs::path(::testing::TempDir()) / ("hush-template-content-" + std::to_string(::getpid()));
  }
  // Runs once, before the first fixture object is made, so the content folder is complete by the
  // time a world is built on it.
  static void SetUpTestSuite() {
    fs::create_directories(dir() / "templates" / "icons");
    fs::copy_file(HUSH_CONTENT_DIR "/project.json", dir() / "project.json",
                  fs::copy_options::overwrite_existing);
    auto write = [](const char* name, const char* text) {
      // The stream is a temporary that closes at the end of the statement, so the file is fully
      // written before anything reads it.
      std::ofstream(dir() / "templates" / name) << text;
    };
    write("box.json", R"({"name": "box", "tag": "Interactable", "position": [0, 1, 0],
      "components": [{"type": "Piece", "lid": {"ref": "./Lid"}}], "children": [{"name": "Lid"}]})");
    write("icons/hidden.json",
          R"({"name": "hidden", "active": false, "components": [{"type": "Piece"}]})");
    // Piece reflects a field "lid" but no "lidd", so this template can't be built.
    write("bad_inside.json", R"({"name": "bad", "components": [{"type": "Piece", "lidd": null}]})");
    // "/Anchor" is not part of the template. It has to exist in the scene where the copy is
    // placed.
    write("outside_ref.json",
          R"({"name": "o", "components": [{"type": "Piece", "lid": {"ref": "/Anchor"}}]})");
    write("spawns_itself.json",
          R"({"name": "s", "components": [{"type": "Spawner", "piece": "spawns_itself"}]})");
  }
  void SetUp() override {
    world->types().Register<Piece>();
    world->types().Register<Spawner>();
  }
  static EngineConfig Config() {
    EngineConfig c = TestWorld::DefaultConfig();
    c.contentDir = dir().string();
    return c;
  }
  // Built from Config() while the fixture is constructed, before SetUp registers the types. Config
  // is static, so it needs nothing from the half-built object.
  TestWorld world{Config()};
};

TEST_F(TemplateTest, AFieldNamesATemplateThatCopiesComeOutOfActiveAsAuthored) {
  ASSERT_TRUE(world.Load(R"({"scene": "S", "objects": [
    {"name": "Spawner", "components": [{"type": "Spawner", "piece": "box", "extras": ["icons/hidden", null]}]},
    {"name": "Shelf", "position": [10, 0, 0]}]})"));
  Spawner* s = world.Find("/Spawner")->GetComponent<Spawner>();
  EXPECT_EQ(s->piece.name, "box");
  ASSERT_EQ(s->extras.size(), 2u);
  EXPECT_TRUE(s->extras[1].empty());

  GameObject* shelf = world.Find("/Shelf");
  GameObject* a = world->Instantiate(s->piece, shelf);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->parent(), shelf);
  EXPECT_EQ(a->name(), "box");
  EXPECT_TRUE(a->activeInHierarchy()) << "unlike a copy of an inactive scene object";
  EXPECT_EQ(a->GetComponent<Piece>()->awakes, 1) << "wakes at once";
  EXPECT_EQ(a->GetComponent<Piece>()->lid.get(), a->Find("Lid")) << "./ resolves inside the copy";
  // Shelf stands at (10, 0, 0) and the template's own position is (0, 1, 0), which together give
  // (10, 1, 0).
  EXPECT_EQ(a->transform().position(), Vec3(10, 1, 0))
      << "the template's own local pose, under the parent";
  // This check must come before the second copy of the box, which carries the same tag. It also
  // shows that the template itself isn't found as an object of the world.
  EXPECT_EQ(world->FindWithTag("Interactable"), a);

  // A given position replaces the template's own: the result is (0, 0, 5), without the authored
  // height of 1. With no parent given, the copy becomes a root of the active scene.
  GameObject* b = world->Instantiate(s->piece, Vec3(0, 0, 5), Quat(1, 0, 0, 0));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_EQ(b->scene(), &world->scenes().activeScene());
  EXPECT_EQ(b->transform().position(), Vec3(0, 0, 5));
  EXPECT_NE(b->GetComponent<Piece>()->lid.get(), a->GetComponent<Piece>()->lid.get())
      << "copies are separate";

  GameObject* hidden = world->Instantiate(s->extras[0]);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->activeSelf()) << "a template authored inactive stays so";
  // A copy that starts inactive does not wake until SetActive(true), and then just once.
  EXPECT_EQ(hidden->GetComponent<Piece>()->awakes, 0);
  hidden->SetActive(true);
  EXPECT_EQ(hidden->GetComponent<Piece>()->awakes, 1);
}

TEST_F(TemplateTest, SceneReferencesInATemplateResolveWhereItIsPlaced) {
  ASSERT_TRUE(world.Load(R"({"scene": "S", "objects": [
    {"name": "Spawner", "components": [{"type": "Spawner", "piece": "outside_ref"}]}, {"name": "Anchor"}]})"));
  GameObject* o = world->Instantiate(TemplateRef("outside_ref"));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->GetComponent<Piece>()->lid.get(), world.Find("/Anchor"));

  world->Destroy(world.Find("/Anchor"));
  world.Frames(1);
  // Capturing starts after the destruction and its frame, so the counts below take in only what
  // the Instantiate calls log.
  LogCapture cap;
  EXPECT_EQ(world->Instantiate(TemplateRef("outside_ref")), nullptr);
  ASSERT_EQ(cap.lines().size(), 1u);
  EXPECT_EQ(cap.lines()[0].text,
            "Instantiate: templates/outside_ref.json: object /o: field Piece.lid: reference "
            "\"/Anchor\" does not exist");
  EXPECT_EQ(world->Instantiate(TemplateRef("nothing")), nullptr);
  // An unresolved reference, an unknown name and an empty TemplateRef each return null and log one
  // line, which makes 3 in all.
  EXPECT_EQ(world->Instantiate(TemplateRef()), nullptr);
  EXPECT_EQ(cap.lines().size(), 3u) << "one line each";
}

TEST_F(TemplateTest, ATemplateFieldThatDoesNotBuildFailsTheLoad) {
  // This scene is loaded first so that each failed load below can be shown to leave it active.
  ASSERT_TRUE(world.Load(R"({"scene": "Running", "objects": [{"name": "Alive"}]})"));
  struct Case {
    const char* value;
    const char* error;
  } cases[] = {
      {R"("nothing")", "bad.json: object /S: field Spawner.piece: template \"nothing\" not found"},
      {R"("../project")",
       "bad.json: object /S: field Spawner.piece: \"../project\" is not a template name"},
      {"3",
       "bad.json: object /S: field Spawner.piece: expected a template name or null, got an "
       "integer"},
      {R"("bad_inside")",
       "bad.json: object /S: field Spawner.piece: templates/bad_inside.json: object /bad: field "
       "Piece.lidd: unknown "
       "field"},
  };
  // Each case gets its own capture, so the expected single log line is counted per load and not
  // across the table.
  for (const Case& c : cases) {
    LogCapture cap;
    const LoadResult r = world->scenes().LoadSceneText(
        std::string(
            R"({"scene": "X", "objects": [{"name": "S", "components": [{"type": "Spawner", "piece": )") +
            c.value + "}]}]}",
        "bad.json");
    EXPECT_FALSE(r.ok) << c.value;
    // rfind with position 0 can match only at the very start, so the error must begin with the
    // expected text. For the broken template, that text runs from the scene file through its field
    // to the template's own file, object and field.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(world->scenes().activeSceneName(), "Running");
  }
  // A template named in a field is built during the load, as the bad_inside case shows. Here that
  // template's field names the template again, so a load that followed the name afresh each time
  // would never finish.
  ASSERT_TRUE(
      world.Load(R"({"scene": "X", "objects": [{"name": "S", "template": "spawns_itself"}]})"))
      << "a template may name itself in a template field (a spawner of spawners)";
}

}  // namespace
}  // namespace hush::test

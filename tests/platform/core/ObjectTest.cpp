/*
 * Tests the object model while the engine runs: references, copying, scene survival, lookups,
 * transforms, bound calls and teardown. A test gets a new world with the Link probe registered,
 * builds objects by code or from scene text, changes them, and compares what the engine then
 * reports. Destroy only queues its target, so tests run a frame before they expect it gone,
 * whereas activation, tagging and re-parenting show at once. Refs are used to watch things that
 * may die, because a raw pointer to them could no longer be read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestWorld.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush::test {
namespace {

class Link : public Behaviour {
  HUSH_COMPONENT(Link, Behaviour)
 public:
  Ref<GameObject> other;
  Ref<Link> peer;
  std::vector<Ref<GameObject>> list;
  CallbackList onPing;
  int pings = 0;
  int awakes = 0;
  static void Reflect(TypeBuilder<Link>& t) {
    t.Field("other", &Link::other)
        .Field("peer", &Link::peer)
        .Field("list", &Link::list)
        .Field("onPing", &Link::onPing)
        .Field("pings", &Link::pings)
        .Method("Ping", &Link::Ping)
        .Method("Place", &Link::Place);
  }
  void Awake() override { ++awakes; }
  void Ping() { ++pings; }
  // Four arguments, as Teleport or PlayAnimation take.
  void Place(Vec3 where, float yaw, bool count, GameObject* facing) {
    // Each argument leaves its own trace, so a test can tell which of the four went astray.
    transform().SetPosition(where);
    transform().SetEulerAngles(Vec3(0, yaw, 0));
    if (count) ++pings;
    other = facing;
  }
};

class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { world->types().Register<Link>(); }
  TestWorld world;
};

TEST_F(ObjectTest, RefsReadNullOnceTheTargetIsDestroyed) {
  GameObject* a = world->CreateObject("A");
  Link* l = a->AddComponent<Link>();
  Ref<GameObject> ra(a);
  Ref<Link> rl(l);
  world->Destroy(a);
  EXPECT_EQ(ra.get(), a) << "destruction waits for the end of the frame";
  world.Frames(1);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rl);
  EXPECT_EQ(world->Find("A"), nullptr);
}

TEST_F(ObjectTest, InstantiateRemapsReferencesInsideTheTree) {
  // Proto's references cover both kinds: to its child, the child's component and itself, which a
  // copy must redirect, and to Outside, which it must keep.
  ASSERT_TRUE(world.Load(R"({"scene": "T", "objects": [
    {"name": "Outside"},
    {"name": "Proto", "active": false, "components": [
      {"type": "Link", "other": {"ref": "/Proto/Child"}, "peer": {"ref": "/Proto/Child", "component": "Link"},
       "list": [{"ref": "/Outside"}, {"ref": "/Proto"}],
       "onPing": [{"target": {"ref": "/Proto/Child"}, "call": "Link.Ping", "args": []}]}],
     "children": [{"name": "Child", "components": [{"type": "Link", "other": {"ref": "/Outside"}}]}]}
  ]})"));
  GameObject* proto = world.Find("/Proto");
  EXPECT_EQ(proto->GetComponent<Link>()->awakes, 0) << "an inactive object does not wake";
  GameObject* copy = world->Instantiate(*proto, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
  copy->SetActive(true);
  Link* root = copy->GetComponent<Link>();
  GameObject* child = copy->Find("Child");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(root->awakes, 1);
  EXPECT_EQ(root->other.get(), child);
  EXPECT_EQ(root->peer.get(), child->GetComponent<Link>());
  EXPECT_EQ(root->list[0].get(), world.Find("/Outside")) << "references out of the tree stay";
  EXPECT_EQ(root->list[1].get(), copy);
  EXPECT_EQ(child->GetComponent<Link>()->other.get(), world.Find("/Outside"));
  // The bound target must have been redirected as well: the ping lands on the copy's child and
  // leaves the prototype's child at 0.
  root->onPing.Invoke();
  EXPECT_EQ(child->GetComponent<Link>()->pings, 1);
  EXPECT_EQ(proto->Find("Child")->GetComponent<Link>()->pings, 0);
  EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
}

TEST_F(ObjectTest, SurvivorsOutliveSceneLoads) {
  ASSERT_TRUE(world.Load(R"({"scene": "One", "objects": [{"name": "Keep"}, {"name": "Lose"}]})"));
  GameObject* keep = world.Find("/Keep");
  Ref<GameObject> lose(world.Find("/Lose"));
  world->DontDestroyOnLoad(keep);
  ASSERT_TRUE(world.Load(R"({"scene": "Two", "objects": [{"name": "New"}]})"));
  EXPECT_EQ(world->scenes().activeSceneName(), "Two");
  // No frame has run since the load, so the old scene's objects are already gone when it returns.
  EXPECT_FALSE(lose);
  EXPECT_EQ(world->Find("Keep"), keep);
  EXPECT_TRUE(keep->activeInHierarchy());
  EXPECT_NE(world->Find("New"), nullptr);
}

TEST_F(ObjectTest, LookupsSeeActiveObjectsUnlessAsked) {
  // Deep's own flag is on, but its parent Off is inactive, so Root and On are the two Links that
  // count as active; passing true adds Off and Deep to make four.
  ASSERT_TRUE(world.Load(R"({"scene": "T", "objects": [
    {"name": "Root", "tag": "Management", "components": [{"type": "Link"}], "children": [
      {"name": "Off", "active": false, "tag": "Enemy", "components": [{"type": "Link"}],
       "children": [{"name": "Deep", "components": [{"type": "Link"}]}]},
      {"name": "On", "components": [{"type": "Link"}]}]}]})"));
  GameObject* root = world.Find("/Root");
  EXPECT_EQ(root->GetComponentsInChildren<Link>().size(), 2u);
  EXPECT_EQ(root->GetComponentsInChildren<Link>(true).size(), 4u);
  EXPECT_EQ(world->FindWithTag("Enemy"), nullptr);
  EXPECT_EQ(world->FindWithTag("Management"), root);
  EXPECT_EQ(world->Find("Deep"), nullptr);
  EXPECT_NE(root->Find("Off/Deep"), nullptr) << "child paths see inactive children";
  GameObject* deep = root->Find("Off/Deep");
  // The search begins at the object itself, so Deep and then Off are passed over before Root
  // matches; with true, Deep's own Link is the answer.
  EXPECT_EQ(deep->GetComponentInParent<Link>(), root->GetComponent<Link>())
      << "inactive ancestors are skipped";
  EXPECT_EQ(deep->GetComponentInParent<Link>(true), deep->GetComponent<Link>());
  EXPECT_EQ(world->FindObjectsOfType<Link>().size(), 2u);
  EXPECT_EQ(world->FindObjectsOfType<Link>(true).size(), 4u);
  // Switching Off on also makes Deep active in the hierarchy, which is when its delayed Awake
  // runs, once.
  root->Find("Off")->SetActive(true);
  EXPECT_EQ(world->FindWithTag("Enemy"), root->Find("Off"));
  EXPECT_EQ(deep->GetComponent<Link>()->awakes, 1);
}

class FindsInAwake : public Behaviour {
  HUSH_COMPONENT(FindsInAwake, Behaviour)
 public:
  Ref<GameObject> found;
  void Awake() override { found = engine().FindWithTag("Management"); }
};

TEST_F(ObjectTest, AwakeSeesObjectsLaterInTheScene) {
  world->types().Register<FindsInAwake>();
  // Early can find Late only if the loader has created and tagged both before it runs the first
  // Awake; waking objects as they are created would leave the Ref null.
  ASSERT_TRUE(world.Load(R"({"scene": "T", "objects": [
    {"name": "Early", "components": [{"type": "FindsInAwake"}]},
    {"name": "Late", "tag": "Management"}]})"));
  EXPECT_EQ(world.Find("/Early")->GetComponent<FindsInAwake>()->found.get(), world.Find("/Late"));
}

TEST_F(ObjectTest, TransformsFollowTheConvention) {
  GameObject* parent = world->CreateObject("P");
  GameObject* child = world->CreateObject("C", parent);
  parent->transform().SetPosition(Vec3(0, 0, 10));
  parent->transform().SetEulerAngles(Vec3(0, 90, 0));
  // One unit ahead of a parent at (0, 0, 10) that is turned 90 degrees about y: the local (0, 0,
  // 1) becomes (1, 0, 0), giving a world position of (1, 0, 10).
  child->transform().SetLocalPosition(Vec3(0, 0, 1));
  const Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 1, 1e-5);  // +y turns +z towards +x
  EXPECT_NEAR(p.z, 10, 1e-5);
  parent->transform().SetEulerAngles(Vec3(30, 0, 0));
  EXPECT_LT(parent->transform().forward().y, 0) << "positive x pitches down";
  // Negative angles read back as their equivalents from 0 up: -30 becomes 330 and -90 becomes 270.
  parent->transform().SetEulerAngles(Vec3(-30, -90, 0));
  const Vec3 e = parent->transform().eulerAngles();
  EXPECT_NEAR(e.x, 330, 1e-3);
  EXPECT_NEAR(e.y, 270, 1e-3);
  const uint32_t before = child->transform().changeCount();
  parent->transform().Translate(Vec3(1, 0, 0));
  EXPECT_GT(child->transform().changeCount(), before) << "a parent's move changes the child";
  // Re-parenting keeps the world pose.
  const Vec3 world0 = child->transform().position();
  child->SetParent(nullptr);
  EXPECT_NEAR(glm::length(child->transform().position() - world0), 0, 1e-4);
  EXPECT_FALSE(parent->SetParent(parent)) << "cycles are refused";
}

TEST_F(ObjectTest, BindingsCallMethodsAndSkipMissingTargets) {
  ASSERT_TRUE(world.Load(R"({"scene": "T", "objects": [
    {"name": "A", "components": [{"type": "Link", "onPing": [
      {"target": {"ref": "/B"}, "call": "Link.Ping", "args": []},
      {"target": {"ref": "/B"}, "call": "GameObject.SetActive", "args": [false]},
      {"target": {"ref": "/C"}, "call": "Link.Ping", "args": []}]}]},
    {"name": "B", "components": [{"type": "Link"}]},
    {"name": "C"}]})"));
  // The frame completes the destruction of C, so the third binding's target is null when the list
  // is invoked and has to be skipped.
  world->Destroy(world.Find("/C"));
  world.Frames(1);
  world.Find("/A")->GetComponent<Link>()->onPing.Invoke();
  EXPECT_EQ(world.Find("/B")->GetComponent<Link>()->pings, 1);
  EXPECT_FALSE(world.Find("/B")->activeSelf());
}

TEST_F(ObjectTest, BoundCallsTakeFourArgumentsAndTimeScaleNeedsNoTarget) {
  // The JSON arguments must match Place's parameters in order: an array for the vector, a number,
  // a boolean, and a reference object for the GameObject pointer. The second call names no target,
  // which Time.SetTimeScale permits.
  ASSERT_TRUE(world.Load(R"({"scene": "T", "objects": [
    {"name": "A", "components": [{"type": "Link", "onPing": [
      {"target": {"ref": "/B"}, "call": "Link.Place", "args": [[1, 2, 3], 90, true, {"ref": "/A"}]},
      {"call": "Time.SetTimeScale", "args": [0.00001]}]}]},
    {"name": "B", "components": [{"type": "Link"}]}]})"));
  world.Find("/A")->GetComponent<Link>()->onPing.Invoke();
  Link* b = world.Find("/B")->GetComponent<Link>();
  EXPECT_EQ(b->transform().position(), Vec3(1, 2, 3));
  EXPECT_NEAR(b->transform().eulerAngles().y, 90, 1e-3);
  EXPECT_EQ(b->pings, 1);
  EXPECT_EQ(b->other.get(), world.Find("/A"));
  EXPECT_FLOAT_EQ(world->clock().timeScale(), 1e-5f) << "a pause, as the menus make it";

  // The runner's `call` reads its line through the same binding reader.
  struct Case {
    float scale;
    float expected;
  } cases[] = {{0.5f, 0.5f}, {-3, 0}, {1e30f, Clock::kMaxTimeScale}};
  for (const Case& c : cases) {
    ReadContext ctx;
    ctx.engine = &world.engine();
    Binding call;
    // The inner braces around the scale make a one-element JSON array, so the first case reads
    // {"call": "Time.SetTimeScale", "args": [0.5]}.
    ASSERT_TRUE(ReadBinding(json{{"call", "Time.SetTimeScale"}, {"args", {c.scale}}}, call, ctx))
        << ctx.error;
    call.Invoke();
    EXPECT_EQ(world->clock().timeScale(), c.expected) << c.scale;
  }
  // NaN compares false with both limits, so a plain range clamp would let it through; the clock
  // has to turn it into 0.
  world->clock().SetTimeScale(std::nanf(""));
  EXPECT_EQ(world->clock().timeScale(), 0);
  ReadContext ctx;
  ctx.engine = &world.engine();
  Binding missing;
  // json::array() is spelled out because empty braces would produce null instead of an empty
  // argument list.
  EXPECT_FALSE(ReadBinding(json{{"call", "Link.Ping"}, {"args", json::array()}}, missing, ctx))
      << "component calls still need a target";
  EXPECT_NE(ctx.error.find("target"), std::string::npos);
}

TEST_F(ObjectTest, TagLookupsFollowCreationActivationRetaggingAndDestruction) {
  // Created before the load and kept across it, so two objects carry this tag afterwards and the
  // order between them can be checked.
  GameObject* keep = world->CreateObject("Settings");
  keep->SetTag("Settings");
  world->DontDestroyOnLoad(keep);
  ASSERT_TRUE(world.Load(R"({"scene": "T", "objects": [
    {"name": "Settings", "tag": "Settings"},
    {"name": "P", "children": [{"name": "E1", "tag": "Enemy"}, {"name": "E2", "tag": "Enemy", "active": false}]},
    {"name": "E3", "tag": "Enemy"}]})"));
  GameObject* e1 = world.Find("/P/E1");
  GameObject* e2 = world.Find("/P/E2");
  GameObject* e3 = world.Find("/E3");
  EXPECT_EQ(world->FindWithTag("Settings"), keep) << "the survivor was created first";
  EXPECT_EQ(world->FindObjectsWithTag("Settings"),
            (std::vector<GameObject*>{keep, world.Find("/Settings")}));
  EXPECT_EQ(world->FindObjectsWithTag("Enemy"), (std::vector<GameObject*>{e1, e3}))
      << "file order, active only";
  EXPECT_EQ(world->FindObjectsWithTag("Enemy", true), (std::vector<GameObject*>{e1, e2, e3}));
  // E2 takes E1's place ahead of E3 because results follow file order, not the moment of
  // activation.
  e1->SetActive(false);
  e2->SetActive(true);
  EXPECT_EQ(world->FindWithTag("Enemy"), e2);
  // E2's own flag stays on, but an inactive parent hides it, which leaves E3.
  world.Find("/P")->SetActive(false);
  EXPECT_EQ(world->FindWithTag("Enemy"), e3);
  e3->SetTag("Untagged");
  EXPECT_EQ(world->FindWithTag("Enemy"), nullptr);
  EXPECT_EQ(world->FindWithTag("Untagged"), e3)
      << "the untagged many are found by walking the scene";
  GameObject* late = world->CreateObject("Late");
  late->SetTag("Enemy");
  // Brings back E2 but not E1, whose own flag is off. E2 comes before Late although it became
  // active later.
  world.Find("/P")->SetActive(true);
  EXPECT_EQ(world->FindObjectsWithTag("Enemy"), (std::vector<GameObject*>{e2, late}));
  world->Destroy(world.Find("/P"));
  EXPECT_EQ(world->FindObjectsWithTag("Enemy").size(), 2u)
      << "destruction waits for the end of the frame";
  world.Frames(1);
  EXPECT_EQ(world->FindObjectsWithTag("Enemy"), (std::vector<GameObject*>{late}));
  // The copy carries the tag over and is found after its original without a SetTag call.
  GameObject* copy = world->Instantiate(*late);
  EXPECT_EQ(world->FindObjectsWithTag("Enemy"), (std::vector<GameObject*>{late, copy}));
  ASSERT_TRUE(world.Load(R"({"scene": "Next", "objects": []})"));
  // Late and its copy were made by code, yet they go with the old scene; asking for inactive
  // objects too shows that none linger.
  EXPECT_EQ(world->FindObjectsWithTag("Enemy", true), std::vector<GameObject*>{});
  EXPECT_EQ(world->FindObjectsWithTag("Settings"), (std::vector<GameObject*>{keep}));
}

class Counter : public Behaviour {
  HUSH_COMPONENT(Counter, Behaviour)
 public:
  // Shared by the whole process, so a test must set it to 0 before counting.
  static inline int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

TEST_F(ObjectTest, DestroyingParentAndChildInOneFrameTearsEachDownOnce) {
  world->types().Register<Counter>();
  ASSERT_TRUE(world.Load(R"({"scene": "T", "objects": [
    {"name": "P", "components": [{"type": "Counter"}], "children": [
      {"name": "C", "components": [{"type": "Counter"}], "children": [{"name": "G", "components": [{"type": "Counter"}]}]},
      {"name": "Stays"}]},
    {"name": "R1", "components": [{"type": "Counter"}]}, {"name": "R2"}, {"name": "R3", "components": [{"type": "Counter"}]}]})"));
  Counter::destroyed = 0;
  Ref<GameObject> c = world.Find("/P/C");
  Ref<GameObject> stays = world.Find("/P/Stays");
  // Requested in an order unlike the scene's, R3 ahead of R1, so that closing the gaps in the root
  // list is put to the test.
  world->Destroy(c.get());
  world->Destroy(world.Find("/R3"));
  world->Destroy(world.Find("/R1"));
  world.Frames(1);
  EXPECT_EQ(Counter::destroyed, 4) << "C, its child G, R1 and R3";
  EXPECT_EQ(c.get(), nullptr);
  EXPECT_EQ(world.Find("/P")->childCount(), 1);
  std::vector<std::string> roots;
  for (GameObject* r : world->scenes().activeScene().rootObjects()) roots.push_back(r->name());
  EXPECT_EQ(roots, (std::vector<std::string>{"P", "R2"})) << "the others keep their order";

  Counter::destroyed = 0;
  // The child is queued first and then its parent, so Stays is reached both by its own request and
  // through P. Stays has no Counter, so the 1 is P's.
  world->Destroy(stays.get());
  world->Destroy(world.Find("/P"));
  world.Frames(1);
  EXPECT_EQ(Counter::destroyed, 1);
  EXPECT_EQ(stays.get(), nullptr);
  EXPECT_EQ(world->scenes().activeScene().rootCount(), 1);
}

TEST_F(ObjectTest, ComponentLookupsSeeComponentsAddedAndRemovedLater) {
  GameObject* o = world->CreateObject("O");
  // Asked before a Link exists, so a lookup that remembered this miss would fail the next one.
  EXPECT_EQ(o->GetComponent<Link>(), nullptr);
  EXPECT_TRUE(o->GetComponents<Link>().empty());
  Link* a = o->AddComponent<Link>();
  EXPECT_EQ(o->GetComponent<Link>(), a);
  EXPECT_EQ(o->GetComponent(TypeOf<Link>()), a);
  Link* b = o->AddComponent<Link>();
  EXPECT_EQ(o->GetComponents<Link>(), (std::vector<Link*>{a, b}));
  world->Destroy(a);
  world.Frames(1);
  EXPECT_EQ(o->GetComponent<Link>(), b);
  EXPECT_EQ(o->GetComponent<Behaviour>(), b) << "a base type finds the derived component";
  EXPECT_EQ(o->GetComponentsInChildren<Link>(), (std::vector<Link*>{b}));
}

}  // namespace
}  // namespace hush::test

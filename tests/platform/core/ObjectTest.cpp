#include <gtest/gtest.h>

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
        .Method("Ping", &Link::Ping);
  }
  void Awake() override { ++awakes; }
  void Ping() { ++pings; }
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
  EXPECT_FALSE(lose);
  EXPECT_EQ(world->Find("Keep"), keep);
  EXPECT_TRUE(keep->activeInHierarchy());
  EXPECT_NE(world->Find("New"), nullptr);
}

TEST_F(ObjectTest, LookupsSeeActiveObjectsUnlessAsked) {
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
  EXPECT_EQ(deep->GetComponentInParent<Link>(), root->GetComponent<Link>()) << "inactive ancestors are skipped";
  EXPECT_EQ(deep->GetComponentInParent<Link>(true), deep->GetComponent<Link>());
  EXPECT_EQ(world->FindObjectsOfType<Link>().size(), 2u);
  EXPECT_EQ(world->FindObjectsOfType<Link>(true).size(), 4u);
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
  child->transform().SetLocalPosition(Vec3(0, 0, 1));
  const Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 1, 1e-5);  // +y turns +z towards +x
  EXPECT_NEAR(p.z, 10, 1e-5);
  parent->transform().SetEulerAngles(Vec3(30, 0, 0));
  EXPECT_LT(parent->transform().forward().y, 0) << "positive x pitches down";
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
  world->Destroy(world.Find("/C"));
  world.Frames(1);
  world.Find("/A")->GetComponent<Link>()->onPing.Invoke();
  EXPECT_EQ(world.Find("/B")->GetComponent<Link>()->pings, 1);
  EXPECT_FALSE(world.Find("/B")->activeSelf());
}

}  // namespace
}  // namespace hush::test

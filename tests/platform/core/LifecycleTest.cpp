/*
 * Checks the order in which the engine runs a component's lifecycle callbacks on load, during a
 * frame, on deactivation and on destruction. The probe component appends its label and the
 * callback's name to one shared list, which the fixture empties before a test starts. The test
 * empties the list again between phases, so a comparison sees only the events of the phase before
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush::test {
namespace {

std::vector<std::string> gEvents;

class Recorder : public Behaviour {
  HUSH_COMPONENT(Recorder, Behaviour)
 public:
  std::string label = "r";
  static void Reflect(TypeBuilder<Recorder>& t) { t.Field("label", &Recorder::label); }
  void Awake() override { gEvents.push_back(label + ".Awake"); }
  void OnEnable() override { gEvents.push_back(label + ".OnEnable"); }
  void Start() override { gEvents.push_back(label + ".Start"); }
  void FixedUpdate() override { gEvents.push_back(label + ".FixedUpdate"); }
  void Update() override { gEvents.push_back(label + ".Update"); }
  void LateUpdate() override { gEvents.push_back(label + ".LateUpdate"); }
  void OnDisable() override { gEvents.push_back(label + ".OnDisable"); }
  void OnDestroy() override { gEvents.push_back(label + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gEvents.clear();
    world.engine().types().Register<Recorder>();
  }
  TestWorld world;
};

TEST_F(LifecycleTest, OneFrameRunsCallbacksInOrder) {
  ASSERT_TRUE(world.Load(R"({"scene": "T", "objects": [
    {"name": "A", "components": [{"type": "Recorder", "label": "a"}]}]})"));
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  gEvents.clear();
  // The load ran Awake and OnEnable only, so Start is still due and must come ahead of the first
  // FixedUpdate.
  world.engine().Frame(0.02f);
  EXPECT_EQ(gEvents,
            (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  gEvents.clear();
  GameObject* a = world.Find("/A");
  a->SetActive(false);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a.OnDisable"}));
  a->SetActive(true);
  world.engine().Destroy(a);
  // Drops the OnEnable of the reactivation. Destroy before the frame still leaves the object its
  // updates; teardown follows them.
  gEvents.clear();
  world.engine().Frame(0.02f);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate",
                                               "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(world.Find("/A"), nullptr);
}

}  // namespace
}  // namespace hush::test

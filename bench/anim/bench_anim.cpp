// One animation step of 200 animators, each moving three children (goal: at most 0.2 ms),
// steady and while every one of them cross-fades.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/scene/Engine.h"

namespace {

using namespace hush;

// Times AnimationSystem::OnAnimate over a crowd that is built before the timed loop begins.
// MakeController turns a JSON description into one controller, and Crowd hands that same
// controller to every Animator it creates, so the clips are described once. Both benchmarks build
// their own Crowd and step it by 1/60 s; the second also restarts fades between the two states.
constexpr int kAnimators = 200;

ControllerRef MakeController() {
  // Three tracks of position and rotation, eight keys each; two states to fade between.
  auto clip = [](float phase) {
    nlohmann::json tracks = nlohmann::json::array();
    for (const char* path : {"Body", "ArmL", "ArmR"}) {
      nlohmann::json pos = nlohmann::json::array(), rot = nlohmann::json::array();
      for (int k = 0; k <= 8; ++k) {
        // Keys run from t = 0 to t = 0.8, so the last one lands on the clip's length of 0.8.
        const float t = 0.1f * k;
        pos.push_back({t, {0, 0.05f * std::sin(6.28f * (t + phase)), 0}});
        rot.push_back({t, {30 * std::sin(6.28f * (t + phase)), 0, 0}});
      }
      tracks.push_back({{"path", path}, {"position", pos}, {"rotation", rot}});
    }
    return nlohmann::json{{"length", 0.8},
                          {"loop", true},
                          {"space", "relative"},
                          {"tracks", tracks},
                          {"rootMotion", {{0, {0, 0, 3}}, {1, {0, 0, 3}}}}};
  };
  nlohmann::json doc = {{"default", "a"},
                        {"states", {{"a", {{"clip", clip(0)}}}, {"b", {{"clip", clip(0.3f)}}}}}};
  std::string error;
  return AnimatorController::Parse(doc, "bench", nullptr, error);
}

struct Crowd {
  Engine engine;
  std::vector<Animator*> animators;
  Crowd() {
    RegisterAnimTypes(engine.types());
    ControllerRef ctl = MakeController();
    for (int i = 0; i < kAnimators; ++i) {
      GameObject* o = engine.CreateObject("Figure");
      // These names repeat the track paths in MakeController, so each track has a child of that
      // name; change both lists together.
      for (const char* c : {"Body", "ArmL", "ArmR"}) engine.CreateObject(c, o);
      auto* a = o->AddComponent<Animator>();
      a->controller = ctl;
      a->applyRootMotion = true;
      animators.push_back(a);
    }
    // One step ahead of the benchmark loops, which keeps any first-step work out of the timings.
    engine.System<AnimationSystem>().OnAnimate(0.016f);
  }
};

void BM_Step200Animators(benchmark::State& state) {
  Crowd crowd;
  AnimationSystem& anim = crowd.engine.System<AnimationSystem>();
  for (auto _ : state) anim.OnAnimate(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_Step200Animators)->Unit(benchmark::kMicrosecond);

void BM_Step200AnimatorsCrossFading(benchmark::State& state) {
  Crowd crowd;
  AnimationSystem& anim = crowd.engine.System<AnimationSystem>();
  int frame = 0;
  for (auto _ : state) {
    // Every animator is always mid-fade: a new one starts every half second.
    if (frame++ % 30 == 0) {
      // Starting the fades is left out of the measurement; only the step itself is timed.
      state.PauseTiming();
      // frame has already been incremented here: step 0 sees 1 and fades to "b", step 30 sees 31
      // and fades back to "a", step 60 sees 61 and picks "b" again. Thirty steps of 1/60 s equal
      // the 0.5 s fade.
      for (Animator* a : crowd.animators)
        a->CrossFadeInFixedTime(frame % 60 == 1 ? "b" : "a", 0.5f);
      state.ResumeTiming();
    }
    anim.OnAnimate(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_Step200AnimatorsCrossFading)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// 200 light effects in one frame: each effect's Update as the frame loop calls it, over a
// mix of every effect (the random ones draw from the engine's generator). Goal: at most 20 us.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/Modules.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace {

using namespace hush;

// Every effect, with the fields that keep its busiest path running (wind, wandering, dual
// modes, short pauses).
const char* const kEffects[] = {
    R"({"type": "Candle"})",
    R"({"type": "Torch"})",
    R"({"type": "CalmEmergency"})",
    R"({"type": "IntenseEmergency"})",
    R"({"type": "Fire", "calmTime": 1, "intenseTime": 1})",
    R"({"type": "VolatileFire", "calmTime": 1, "intenseTime": 1})",
    R"({"type": "Flicker", "flickerFrequency": 50})",
    R"({"type": "HorrorFlicker"})",
    R"({"type": "FlickerBehavior", "chanceToFlicker": 0.5, "currentStay": 2})",
    R"({"type": "Blink", "timeBetween": 0.1})",
    R"({"type": "BlinkBehavior", "frequency": 0.1})",
    R"({"type": "PoliceBehavior", "blink": true, "timeBetween": 0.1})",
    R"({"type": "FireBehavior", "dualMode": true, "randomDual": true, "windSimulation": true, "moveAround": true})",
    R"({"type": "Thunder", "timeBetween": 0})",
    R"({"type": "ThunderWindow", "timeBetween": 0})",
    R"({"type": "DualColor", "secondsBetween": 0.5})",
    R"({"type": "DualColorSimple", "secondsBetween": 0.5})",
    R"({"type": "MoveBetween", "targetLocation": {"ref": "/Target"}, "secondsBetween": 0.5})",
    R"({"type": "MoveOneWay", "targetLocation": {"ref": "/Target"}, "secondsBetween": 0.5})",
    R"({"type": "QT_LightBlink"})",
};

void BM_LightEffects200(benchmark::State& state) {
  log::SetConsole(false);
  Engine engine;
  RegisterAllTypes(engine.types());
  constexpr int kCount = 200;
  std::string scene = R"({"scene": "Bench", "objects": [{"name": "Target", "position": [0, 3, 0]})";
  const int kinds = static_cast<int>(std::size(kEffects));
  for (int i = 0; i < kCount; ++i) {
    scene += R"(, {"name": "L)" + std::to_string(i) + R"(", "position": [)" +
             std::to_string(i % 20) + ", 2, " + std::to_string(i / 20) +
             R"(], "components": [{"type": "Light", "color": [1, 0.8, 0.6, 1]}, )" +
             kEffects[i % kinds] + "]}";
  }
  scene += "]}";
  if (!engine.scenes().LoadSceneText(scene, "bench").ok) {
    state.SkipWithError("scene did not load");
    return;
  }
  engine.Frame(0.02f);  // Start runs
  std::vector<Component*> effects;
  for (int i = 0; i < kCount; ++i) {
    GameObject* o = engine.FindPath("/L" + std::to_string(i));
    effects.push_back(o->component(o->componentCount() - 1));
  }
  for (auto _ : state) {
    // The clock moves on a frame at a time (a few additions, timed with the rest), so the
    // timed effects keep switching.
    engine.clock().BeginFrame(0.02f);
    for (Component* c : effects) c->Update();
  }
  state.counters["effects"] = static_cast<double>(effects.size());
}
BENCHMARK(BM_LightEffects200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

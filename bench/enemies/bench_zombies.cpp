// One frame of ZombieYard with ten zombies awake (the scene's three and seven more behind the
// door), hunting the player on the navigation mesh: their routines, path planning, door rays,
// animation and root-motion steering, with the rest of the scene (physics, lights, player).
// The same scene without zombies is the baseline; the difference is the zombies' share.
// Goal: the zombies' share at most 50 us.

#include <benchmark/benchmark.h>

#include <string>

#include "app/Modules.h"
#include "enemies/Enemy.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateRef.h"
#include "player/Player.h"

namespace {

using namespace hush;

void Yard(benchmark::State& state, bool zombies) {
  log::SetConsole(false);
  EngineConfig config;
  config.headless = true;
  Engine engine(config);
  RegisterAllTypes(engine.types());
  engine.scenes().LoadScene("ZombieYard");
  engine.Frame(0.02f);
  GameObject* objects = engine.FindWithTag("Objects");
  if (!objects) {
    state.SkipWithError("ZombieYard did not load");
    return;
  }
  if (zombies) {
    for (int i = 0; i < 7; ++i) {
      const Vec3 at(-6.0f + 2.0f * static_cast<float>(i), 0.9f, 10.5f + static_cast<float>(i % 3));
      engine.Instantiate(TemplateRef("zombie"), at, QuatFromEuler(Vec3(0, 180, 0)), objects);
    }
  } else {
    for (Enemy* e : objects->GetComponentsInChildren<Enemy>(true)) engine.Destroy(&e->gameObject());
  }
  for (int i = 0; i < 60; ++i) engine.Frame(0.02f);  // the player wakes
  // Millions of frames of blows must not end the level under the benchmark.
  if (Player* p = engine.FindWithTag("Playr")->GetComponent<Player>()) p->HP = 1 << 30;
  int count = 0;
  for (Enemy* e : objects->GetComponentsInChildren<Enemy>(true)) {
    e->AttackPlayer();
    ++count;
  }
  for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
  for (auto _ : state) engine.Frame(0.02f);
  state.counters["zombies"] = count;
}

void BM_YardTenZombies(benchmark::State& state) {
  Yard(state, true);
}
void BM_YardNoZombies(benchmark::State& state) {
  Yard(state, false);
}

BENCHMARK(BM_YardTenZombies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YardNoZombies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

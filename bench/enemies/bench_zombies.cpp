// One frame of ZombieYard with ten zombies awake (the scene's three and seven more behind the
// door), hunting the player on the navigation mesh: their routines, path planning, door rays,
// animation and root-motion steering, with the rest of the scene (physics, lights, player).
// The same scene without zombies is the baseline; the difference is the zombies' share.
// Goal: the zombies' share at most 50 us.
// BM_YardCrowd: the yard's north half packed with 200 zombies and 20 ghosts, all after the
// player. Goal: at most 4 ms a frame on one core.

#include <benchmark/benchmark.h>

#include <string>

#include "app/Modules.h"
#include "enemies/Enemy.h"
#include "enemies/Ghost.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateRef.h"
#include "player/Player.h"

namespace {

using namespace hush;

void Yard(benchmark::State& state, bool zombies, int crowd = 0, int ghosts = 0) {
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
  if (crowd > 0) {
    // Rows across the north half (x -7.6..7.6, z 9..19), behind the door.
    for (int i = 0; i < crowd; ++i) {
      const Vec3 at(-7.6f + 0.8f * static_cast<float>(i % 20), 0.9f,
                    9.0f + 1.0f * static_cast<float>((i / 20) % 11));
      engine.Instantiate(TemplateRef("zombie"), at, QuatFromEuler(Vec3(0, 180, 0)), objects);
    }
    for (int i = 0; i < ghosts; ++i) {
      const Vec3 at(-7.0f + 0.7f * static_cast<float>(i), 0.0f, 18.5f);
      engine.Instantiate(TemplateRef("ghost"), at, QuatFromEuler(Vec3(0, 180, 0)), objects);
    }
  } else if (zombies) {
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
  state.counters["ghosts"] =
      static_cast<double>(objects->GetComponentsInChildren<Ghost>(true).size());
}

void BM_YardTenZombies(benchmark::State& state) {
  Yard(state, true);
}
void BM_YardNoZombies(benchmark::State& state) {
  Yard(state, false);
}

void BM_YardCrowd(benchmark::State& state) {
  Yard(state, true, 200, 20);
}

BENCHMARK(BM_YardTenZombies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YardCrowd)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_YardNoZombies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The ghost's whole frame on GhostHouse: the sight test with its two rays and the decision
// (Ghost::Sense), her animator's step with its root motion into the agent, and the agent's
// steering step on the mesh. Goal: at most 20 us together.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/Modules.h"
#include "core/Management.h"
#include "enemies/Ghost.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace {

using namespace hush;

constexpr float kDt = 1.0f / 60.0f;

struct House {
  House() {
    log::SetConsole(false);
    std::string dir = (std::filesystem::temp_directory_path() / "hush-bench-ghost-XXXXXX").string();
    data = mkdtemp(dir.data());
    EngineConfig c;
    c.dataDir = data;
    engine = std::make_unique<Engine>(c);
    RegisterAllTypes(engine->types());
    engine->scenes().LoadSceneNow("GhostHouse");
    for (int i = 0; i < 30; ++i) engine->Frame(kDt);
    engine->FindPath("/Management")->GetComponent<Management>()->GoToStage(2);
    for (int i = 0; i < 60; ++i) engine->Frame(kDt);
    GameObject* g = engine->FindPath("/Ghost");
    ghost = g->GetComponent<Ghost>();
    anim = g->GetComponent<Animator>();
    agent = g->GetComponent<NavMeshAgent>();
  }
  ~House() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  /// Her frame, as the engine runs it.
  void GhostFrame(NavigationSystem& nav) {
    ghost->Sense();
    anim->Step(kDt);
    nav.OnAnimate(kDt);
  }
  std::string data;
  std::unique_ptr<Engine> engine;
  Ghost* ghost = nullptr;
  Animator* anim = nullptr;
  NavMeshAgent* agent = nullptr;
};

// Walking her patrol out of sight: rays cast towards the player every frame, the walk state
// playing, the agent steering round the house's corners.
void BM_GhostFramePatrol(benchmark::State& state) {
  House h;
  NavigationSystem& nav = h.engine->System<NavigationSystem>();
  const Vec3 ends[] = {Vec3(7.5f, 0, 6.5f), Vec3(3, 0, -6)};
  int64_t n = 0;
  for (auto _ : state) {
    // Back and forth between two rooms, so she never stands still.
    if ((n++ & 511) == 0) {
      h.agent->SetDestination(ends[(n >> 9) & 1]);
      h.agent->Resume();
      h.anim->Play("run_forward");
    }
    h.GhostFrame(nav);
  }
  state.counters["remaining"] = h.agent->remainingDistance();
}
BENCHMARK(BM_GhostFramePatrol)->Unit(benchmark::kMicrosecond);

// The player in plain view 6 units ahead: both rays hit the player's capsule each frame.
void BM_GhostFrameSeesPlayer(benchmark::State& state) {
  House h;
  NavigationSystem& nav = h.engine->System<NavigationSystem>();
  GameObject* player = h.engine->FindPath("/Player");
  GameObject* g = h.engine->FindPath("/Ghost");
  h.ghost->alive = false;  // her senses alone: no routine is started
  h.ghost->Stop();
  h.agent->ResetPath();
  h.agent->Warp(Vec3(-5, 0, 3));
  g->transform().SetRotation(LookRotation(Vec3(0, 0, -1)));
  player->transform().SetPosition(Vec3(-5, 1, -3));
  h.engine->Frame(kDt);
  int seen = 0;
  for (auto _ : state) {
    h.GhostFrame(nav);
    seen += h.ghost->seesPlayer();
  }
  state.counters["seen"] = benchmark::Counter(seen, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GhostFrameSeesPlayer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include "MazeGeometry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavQuery.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/nav/RegisterNav.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace hush::bench {
namespace {

// Goal: at most 150 ms on one core (Recast runs on the calling thread only).
void BM_BakeMaze(benchmark::State& state) {
  const NavGeometry maze = MazeGeometry();
  NavBuildSettings s;
  s.cellSize = static_cast<float>(state.range(0)) / 1000.0f;
  s.tileSize = static_cast<int>(state.range(1));
  int polys = 0;
  for (auto _ : state) {
    auto data = NavMeshBuilder::Build(maze, s);
    polys = data->polygonCount();
    benchmark::DoNotOptimize(data);
  }
  state.counters["polygons"] = polys;
}
BENCHMARK(BM_BakeMaze)
    ->Args({0, 128})
    ->Args({0, 64})
    ->Args({0, 256})
    ->Args({100, 128})
    ->Unit(benchmark::kMillisecond);

// Goal: at most 50 us for a path from one corner of the maze to the opposite one.
void BM_PathAcrossMaze(benchmark::State& state) {
  NavBuildSettings s;
  s.tileSize = static_cast<int>(state.range(0));
  auto data = NavMeshBuilder::Build(MazeGeometry(), s);
  NavQuery query;
  query.Bind(data.get());
  NavMeshPath path;
  const Vec3 from = MazeCellCenter(0, 0), to = MazeCellCenter(kMazeCells - 1, kMazeCells - 1);
  for (auto _ : state) {
    query.CalculatePath(from, to, NavAreas::kAllAreas, path);
    benchmark::DoNotOptimize(path);
  }
  state.counters["complete"] = path.status() == NavMeshPathStatus::PathComplete;
  state.counters["corners"] = static_cast<double>(path.corners().size());
  state.counters["length"] = path.length();
  state.counters["polygons"] = data->polygonCount();
}
BENCHMARK(BM_PathAcrossMaze)->Arg(128)->Unit(benchmark::kMicrosecond);

// The same path through Detour's findPath + findStraightPath, which the graph search
// replaces; kept to show what the graph buys.
void BM_PathAcrossMazeDetour(benchmark::State& state) {
  auto data = NavMeshBuilder::Build(MazeGeometry(), NavBuildSettings{});
  NavQuery query;
  query.Bind(data.get());
  dtQueryFilter filter;
  NavQuery::MakeFilter(NavAreas::kAllAreas, filter);
  Vec3 start;
  const uint32_t startRef =
      query.FindNearest(MazeCellCenter(0, 0), query.snapExtents(), filter, start);
  const Vec3 to = MazeCellCenter(kMazeCells - 1, kMazeCells - 1);
  NavMeshPath path;
  for (auto _ : state) {
    query.CalculatePathDetour(startRef, start, to, filter, path);
    benchmark::DoNotOptimize(path);
  }
  state.counters["corners"] = static_cast<double>(path.corners().size());
  state.counters["length"] = path.length();
}
BENCHMARK(BM_PathAcrossMazeDetour)->Unit(benchmark::kMicrosecond);

// Goal: at most 0.1 ms for one navigation step of 20 agents walking the maze, each to a
// cell five cells away, with avoidance among them.
void BM_Step20Agents(benchmark::State& state) {
  Engine engine;
  RegisterNavTypes(engine.types());
  engine.scenes().LoadSceneText(R"({"scene": "Bench", "objects": []})", "bench.json");
  GameObject* level = engine.CreateObject("Level");
  auto* surface = level->AddComponent<NavMeshSurface>();
  surface->BuildFromGeometry(MazeGeometry());
  NavigationSystem& nav = engine.System<NavigationSystem>();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 20; ++i) {
    GameObject* o = engine.CreateObject("Agent" + std::to_string(i));
    const int x = (i * 7) % kMazeCells, z = (i * 3) % kMazeCells;
    o->transform().SetPosition(MazeCellCenter(x, z));
    auto* a = o->AddComponent<NavMeshAgent>();
    a->radius = 0.4f;
    agents.push_back(a);
  }
  const float dt = 1.0f / 60.0f;
  int frame = 0;
  for (auto _ : state) {
    // Fresh goals now and then so agents keep walking instead of standing at their ends.
    if (frame++ % 600 == 0) {
      state.PauseTiming();
      for (int i = 0; i < 20; ++i) {
        const int x = (i * 7 + frame / 600 * 5) % kMazeCells, z = (i * 3 + 5) % kMazeCells;
        agents[static_cast<size_t>(i)]->SetDestination(MazeCellCenter(x, z));
      }
      state.ResumeTiming();
    }
    nav.OnAnimate(dt);
  }
  int moving = 0;
  for (NavMeshAgent* a : agents) moving += a->hasPath() && a->remainingDistance() > 0.1f;
  state.counters["moving"] = moving;
}
BENCHMARK(BM_Step20Agents)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hush::bench

BENCHMARK_MAIN();

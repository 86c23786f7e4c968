#include <benchmark/benchmark.h>

#include "MazeGeometry.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavQuery.h"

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
  auto data = NavMeshBuilder::Build(MazeGeometry(), NavBuildSettings{});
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
}
BENCHMARK(BM_PathAcrossMaze)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hush::bench

BENCHMARK_MAIN();

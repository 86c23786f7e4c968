// What the generated art costs before the first frame.
//   BM_GenerateLevelArt: every figure part and every generated picture the levels name, built
//     from nothing on one thread. Goal: <= 300 ms (run it pinned to one core: taskset -c 6).
//   BM_MeshLibraryReload: asking an engine's mesh library again for every figure part, as a
//     reloaded level does: served from what was built. Goal: microseconds, nothing rebuilt.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "platform/mesh/Figures.h"
#include "platform/mesh/MeshLibrary.h"
#include "platform/render/Image.h"
#include "platform/scene/Engine.h"

namespace hush {
namespace {

constexpr std::string_view kParts[] = {"ghost_body",  "ghost_hem",  "ghost_head", "ghost_eyes",
                                       "ghost_mouth", "ghost_hair", "ghost_arm",  "zombie_torso",
                                       "zombie_head", "zombie_arm", "zombie_leg"};
// Every picture Level_1 and its grown rooms name: the house's surfaces with their normal
// maps, and the small built-in ones.
constexpr const char* kPictures[] = {"wallpaper",
                                     "wallpaper_normal",
                                     "plaster",
                                     "plaster_normal",
                                     "floorboards",
                                     "floorboards_normal",
                                     "floorboards#2",
                                     "floorboards_normal#2",
                                     "tiles",
                                     "tiles_normal",
                                     "tiles#2",
                                     "tiles_normal#2",
                                     "panel_door",
                                     "panel_door_normal",
                                     "panel_door#2",
                                     "panel_door_normal#2",
                                     "metal",
                                     "metal_normal",
                                     "rough_concrete",
                                     "rough_concrete_normal",
                                     "rough_concrete#2",
                                     "rough_concrete_normal#2",
                                     "wood",
                                     "noise",
                                     "white",
                                     "checker",
                                     "circle",
                                     "ring",
                                     "reticle",
                                     "stick",
                                     "gradient"};

void BM_GenerateLevelArt(benchmark::State& state) {
  size_t triangles = 0;
  for (auto _ : state) {
    triangles = 0;
    for (std::string_view p : kParts) triangles += BuildFigurePart(p)->triangleCount();
    for (const char* name : kPictures) {
      Image img;
      GenerateImage(name, img);
      benchmark::DoNotOptimize(img.rgba.data());
    }
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_GenerateLevelArt)->Unit(benchmark::kMillisecond);

void BM_MeshLibraryReload(benchmark::State& state) {
  Engine engine;
  MeshLibrary& lib = engine.System<MeshLibrary>();
  for (std::string_view p : kParts) lib.Get(p);
  for (auto _ : state)
    for (std::string_view p : kParts) benchmark::DoNotOptimize(lib.Get(p).get());
}
BENCHMARK(BM_MeshLibraryReload)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hush

BENCHMARK_MAIN();

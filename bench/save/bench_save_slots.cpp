// Writing and reading a save slot as the game does it: Management::Save() (player record and
// header as one generation, each sealed, its previous version kept, atomically replaced) and
// the slot read of a continued game (both versions of both records). The key is derived before
// timing starts. Goals: save <= 5 ms, load <= 2 ms.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/Management.h"
#include "core/RegisterCore.h"
#include "core/SaveSlots.h"
#include "core/SaveTypeGame.h"
#include "core/SaveTypePlayer.h"
#include "platform/base/Log.h"
#include "platform/save/SaveSerializer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "player/RegisterPlayer.h"

namespace {

using namespace hush;

const char* kLevel = R"({"scene": "BenchLevel", "objects": [
  {"name": "Settings", "tag": "Settings", "components": [{"type": "Settings", "actStage": 0}]},
  {"name": "Management", "tag": "Management", "components": [
    {"type": "Management", "Stage": 0, "loadableStage": true}, {"type": "Stages"}]},
  {"name": "Player", "tag": "Playr", "components": [{"type": "Player"}],
   "children": [{"name": "Body", "children": [{"name": "Head"}]}]}]})";

struct Level {
  explicit Level(const char* where) {
    std::string t = std::string(where) + "/hush-bench-save-XXXXXX";
    dir = mkdtemp(t.data());
    EngineConfig c;
    c.dataDir = dir;
    engine = std::make_unique<Engine>(c);
    RegisterCoreTypes(engine->types());
    RegisterPlayerTypes(engine->types());
    log::SetConsole(false);
    engine->scenes().LoadSceneText(kLevel, "bench");
    engine->Frame(0.02f);
    manager = engine->FindPath("/Management")->GetComponent<Management>();
    manager->Stage = 2;
    manager->Save();  // derives the key
  }
  ~Level() {
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  std::string dir;
  std::unique_ptr<Engine> engine;
  Management* manager = nullptr;
};

const char* Folder(const benchmark::State& s) {
  return s.range(0) ? "/dev/shm" : "/tmp";
}

void BM_SaveSlot(benchmark::State& state) {
  Level level(Folder(state));
  for (auto _ : state) level.manager->Save();
}
BENCHMARK(BM_SaveSlot)->Arg(0)->Arg(1)->ArgName("tmpfs")->Unit(benchmark::kMillisecond);

void BM_LoadSlot(benchmark::State& state) {
  Level level(Folder(state));
  level.manager->Save();  // so that both records also have a previous version
  const SaveStore& saves = level.engine->System<SaveSerializer>().store();
  for (auto _ : state) {
    SaveTypeGame header;
    SaveTypePlayer player;
    benchmark::DoNotOptimize(SaveSlots::Read(saves, 1, header, player));
  }
}
BENCHMARK(BM_LoadSlot)->Arg(0)->Arg(1)->ArgName("tmpfs")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

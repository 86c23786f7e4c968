// EventsHall with 200 dormant scripted events added (each a zone, a look target, a sound and
// a switch, bound to a stage not reached): what the events cost a frame while nothing fires.
// Goal: at most 10 us a frame.
// Cases: the events' own per-frame work (the camera's look ray; zones and Eventers have no
// per-frame callback), with the view on the hall and on a dormant look target; and a whole
// engine frame of the hall with and without the 200 events, whose difference is their share
// of the physics step (their trigger zones) and everything else.

#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Modules.h"
#include "events/CamRaycastEvent.h"
#include "platform/base/ContentDir.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace {

using namespace hush;
using nlohmann::json;

constexpr int kEvents = 200;

// The shipped hall, with `events` dormant events on a grid west of it (bound to stage 3).
std::string Hall(int events) {
  std::ifstream in(DefaultContentDir() + "/scenes/EventsHall.json");
  json scene = json::parse(in);
  for (int i = 0; i < events; ++i) {
    const float x = -10.0f - static_cast<float>(i % 20) * 3.0f;
    const float z = static_cast<float>(i / 20) * 3.0f - 10.0f;
    json ev = {{"name", "Dormant" + std::to_string(i)},
               {"position", {x, 1, z}},
               {"components",
                {{{"type", "Eventer"}, {"atStage", 3}, {"goToNextStage", true}},
                 {{"type", "BoxCollider"}, {"size", {2, 2, 2}}, {"isTrigger", true}},
                 {{"type", "EventerCollision"}},
                 {{"type", "Event_Audio"}, {"_AudioClip", "preset:knock"}},
                 {{"type", "Event_Object"},
                  {"_Object", {{"ref", "/Lights/LampNorth"}}},
                  {"_State", false}}}},
               {"children",
                {{{"name", "Look"},
                  {"tag", "EventRaycast"},
                  {"position", {0, 0.7, 1.6}},
                  {"components",
                   {{{"type", "BoxCollider"}, {"size", {0.5, 0.5, 0.5}}},
                    {{"type", "EventerRaycast"}}}}}}}};
    scene["objects"].push_back(ev);
  }
  // Ground under the grid, just clear of the zones: a zone that touches a collider hears
  // about it every physics step, and the hall's own zones show that cost already.
  scene["objects"].push_back({{"name", "BenchFloor"},
                              {"position", {-38.5, -0.6, 18}},
                              {"components", {{{"type", "BoxCollider"}, {"size", {60, 1, 60}}}}}});
  return scene.dump();
}

struct Hallway {
  Engine engine;
  GameObject* camera = nullptr;
  CamRaycastEvent* look = nullptr;
  bool Load(benchmark::State& state, int events) {
    log::SetConsole(false);
    RegisterAllTypes(engine.types());
    if (!engine.scenes().LoadSceneText(Hall(events), "bench").ok) {
      state.SkipWithError("EventsHall did not load");
      return false;
    }
    for (int i = 0; i < 60; ++i) engine.Frame(0.02f);  // awake, standing
    camera = engine.FindPath("/_FPSPlayer/Body/Head/Eyes/Camera");
    look = camera ? camera->GetComponent<CamRaycastEvent>() : nullptr;
    if (!look) state.SkipWithError("no CamRaycastEvent on the player's camera");
    return look != nullptr;
  }
};

void LookRay(benchmark::State& state, bool atDormantTarget) {
  Hallway h;
  if (!h.Load(state, kEvents)) return;
  GameObject* player = h.engine.FindWithTag("Playr");
  if (atDormantTarget) {
    // Behind the first dormant event, looking at its target (the event is bound to stage 3).
    player->transform().SetPosition(Vec3(-10, 0.98f, -12));
  }
  for (int i = 0; i < 5; ++i) h.engine.Frame(0.02f);
  for (auto _ : state) h.look->Update();
  state.counters["looking"] = h.look->Activated_ ? 1 : 0;
}
void BM_LookRay_Hall(benchmark::State& state) {
  LookRay(state, false);
}
void BM_LookRay_AtDormantTarget(benchmark::State& state) {
  LookRay(state, true);
}

void WholeFrame(benchmark::State& state) {
  Hallway h;
  if (!h.Load(state, static_cast<int>(state.range(0)))) return;
  for (auto _ : state) h.engine.Frame(0.02f);
}

BENCHMARK(BM_LookRay_Hall);
BENCHMARK(BM_LookRay_AtDormantTarget);
BENCHMARK(WholeFrame)->Arg(0)->Arg(kEvents)->ArgName("events");

}  // namespace

BENCHMARK_MAIN();

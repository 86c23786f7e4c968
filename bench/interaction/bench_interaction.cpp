// One frame of the interaction controller in a room of 200 interactables: its focus ray, the
// focus decision, the reticle's ray and placement and the sprite's easing
// (Interactions::Update, Reticle::Update, ReticleSprite::Update). Goal: at most 5 us.
// Cases: focus held on one object; the view switching between two objects every frame (a
// fresh recognition and deselection each time); nothing within reach.

#include <benchmark/benchmark.h>

#include <string>

#include "interaction/Interactions.h"
#include "interaction/Reticle.h"
#include "interaction/ReticleSprite.h"
#include "support/BenchRoom.h"

namespace {

using namespace hush;
using namespace hush::bench;

std::string Room() {
  std::string s = std::string(", ") + kRoomPlayer + R"(,
    {"name": "Wall", "position": [0, 1.5, 12], "components": [{"type": "BoxCollider", "size": [30, 3, 0.2]}]})";
  // A grid of 200 interactables on shelves around the player, two of them right in front.
  for (int i = 0; i < 200; ++i) {
    const float x = static_cast<float>(i % 20) * 0.6f - 6.0f;
    const float z = static_cast<float>(i / 20) * 0.9f + 1.2f;
    const float y = 0.4f + static_cast<float>(i % 3) * 0.6f;
    s +=
        R"(, {"name": "Thing)" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) +
        ", " + std::to_string(y) + ", " + std::to_string(z) +
        R"(], "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"type": "Interactable"}]})";
  }
  return RoomScene("BenchRoom", s);
}

void Frame(benchmark::State& state, Vec3 viewA, Vec3 viewB) {
  const std::unique_ptr<Engine> engine = OpenRoom(state, Room());
  if (!engine) return;
  GameObject* camera = engine->FindPath(kRoomCamera);
  Interactions* interactions = camera->Find("Interactions")->GetComponent<Interactions>();
  Reticle* reticle = camera->Find("Interactions/Reticle")->GetComponent<Reticle>();
  ReticleSprite* sprite =
      camera->Find("Interactions/Reticle/ReticleSprite")->GetComponent<ReticleSprite>();
  int64_t focused = 0, n = 0;
  for (auto _ : state) {
    camera->transform().SetLocalEulerAngles((n & 1) ? viewB : viewA);
    interactions->Update();
    reticle->Update();
    sprite->Update();
    focused += interactions->IsObjectInFocus();
    ++n;
  }
  state.counters["inFocus"] = n ? static_cast<double>(focused) / static_cast<double>(n) : 0;
}

// Thing10 sits at (0, 1, 1.2), below the eyes (1.7) and ahead; Thing11 at (0.6, 1.6, 1.2).
const Vec3 kThing10(30.3f, 0, 0), kThing11(4.3f, 26.6f, 0), kWallBehind(0, 180, 0);
void BM_FocusHeld(benchmark::State& state) {
  Frame(state, kThing10, kThing10);
}
void BM_FocusSwitchingEveryFrame(benchmark::State& state) {
  Frame(state, kThing10, kThing11);
}
void BM_NothingInReach(benchmark::State& state) {
  Frame(state, kWallBehind, kWallBehind);
}

BENCHMARK(BM_FocusHeld);
BENCHMARK(BM_FocusSwitchingEveryFrame);
BENCHMARK(BM_NothingInReach);

}  // namespace

BENCHMARK_MAIN();

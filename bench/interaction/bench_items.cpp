// One frame of the hand and the inventory with eight items on the belt and one in the hand:
// the hand's easing (Hand::FixedUpdate), the belt's re-centring step (Inventory::FixedUpdate)
// and the belt's view (InventoryMenu::LateUpdate: placement, the look-down window, the focus
// check). Goal: at most 2 us. Cases: looking ahead (belt hidden, following the heading),
// looking down at the shown belt, and the belt re-centring meanwhile.

#include <benchmark/benchmark.h>

#include <string>

#include "interaction/Hand.h"
#include "interaction/Interactable.h"
#include "interaction/Inventory.h"
#include "interaction/InventoryMenu.h"
#include "support/BenchRoom.h"

namespace {

using namespace hush;
using namespace hush::bench;

std::string Room() {
  std::string s = R"(,
    {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [30, 0.2, 30]}]}, )" +
                  std::string(kRoomPlayer) + R"(,
    {"name": "Torch", "template": "torch", "position": [0.5, 0.05, 0.6]})";
  for (int i = 0; i < 8; ++i)
    s += R"(, {"name": "Key)" + std::to_string(i) + R"(", "template": "key", "position": [)" +
         std::to_string(-2.0f + 0.4f * static_cast<float>(i)) + ", 0.05, 1.5]}";
  return RoomScene("BenchItems", s);
}

void Frame(benchmark::State& state, float pitch, bool recentring) {
  const std::unique_ptr<Engine> engine = OpenRoom(state, Room());
  if (!engine) return;
  Engine& e = *engine;
  e.FindPath("/Torch")->GetComponent<Interactable>()->Action();
  for (int i = 0; i < 8; ++i)
    e.FindPath("/Key" + std::to_string(i))->GetComponent<Interactable>()->Action();
  GameObject* camera = e.FindPath(kRoomCamera);
  camera->transform().SetLocalEulerAngles(Vec3(pitch, 0, 0));
  for (int i = 0; i < 100; ++i) e.Frame(0.02f);  // moves and fades done
  Hand* hand = e.FindPath("/Player/Body/Shoulder/Arm")->GetComponent<Hand>();
  auto* menu = camera->Find("InventoryMenu")->GetComponent<InventoryMenu>();
  auto* belt = camera->Find("InventoryMenu/Inventory")->GetComponent<Inventory>();
  if (recentring) {
    belt->timeTakenDuringLerp_ = 1e9f;
    belt->targetPosition_ = belt->startPosition_ + Vec3(0.5f, 0, 0);
    belt->_isLerping = true;
  }
  int64_t shown = 0, n = 0;
  for (auto _ : state) {
    hand->FixedUpdate();
    belt->FixedUpdate();
    menu->LateUpdate();
    shown += menu->fadeIN_;
    ++n;
  }
  state.counters["shown"] = n ? static_cast<double>(shown) / static_cast<double>(n) : 0;
  state.counters["held"] = hand->CheckForItem();
  state.counters["items"] = static_cast<double>(belt->items_.size());
}

void BM_BeltHidden(benchmark::State& state) {
  Frame(state, 0, false);
}
void BM_BeltShown(benchmark::State& state) {
  Frame(state, 42, false);
}
void BM_BeltShownRecentring(benchmark::State& state) {
  Frame(state, 42, true);
}

BENCHMARK(BM_BeltHidden);
BENCHMARK(BM_BeltShown);
BENCHMARK(BM_BeltShownRecentring);

}  // namespace

BENCHMARK_MAIN();

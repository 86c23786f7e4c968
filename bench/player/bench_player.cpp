// The player and the motor per frame: Player::Update (a velocity read, three animator speeds)
// and RBCharacterController::Update (ground probe, two view directions, one capsule move)
// plus its LateUpdate height pin. Goal: at most 2 us together.

#include <benchmark/benchmark.h>

#include "app/Modules.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "player/Player.h"
#include "player/RBCharacterController.h"

namespace {

using namespace hush;

void BM_PlayerAndMotorFrame(benchmark::State& state) {
  log::SetConsole(false);
  Engine engine;
  RegisterAllTypes(engine.types());
  const char* cc = R"({"type": "CharacterController", "height": 1.8, "radius": 0.3},)";
  const char* floor = R"(, {"name": "Floor", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "size": [200, 1, 200]}]})";
  const std::string level = std::string(R"({"scene": "BenchLevel", "objects": [
    {"name": "Player", "tag": "Playr", "position": [0, 1, 0], "components": [)") +
                            cc + R"(
      {"type": "Player"}, {"type": "RBCharacterController", "_StaticY": true}],
     "children": [{"name": "Body", "children": [{"name": "Head", "position": [0, 0.7, 0],
       "children": [{"name": "Eyes", "children": [{"name": "Camera", "tag": "MainCamera"}]}]}]}]})" +
                            floor + "]}";
  engine.scenes().LoadSceneText(level, "bench");
  GameObject* root = engine.FindPath("/Player");
  Player* player = root->GetComponent<Player>();
  RBCharacterController* motor = root->GetComponent<RBCharacterController>();
  engine.Frame(0.02f);
  player->Startup(true);  // capsule on, controls on
  motor->Move(Vec3(0.3f, 1.0f, 0));
  engine.Frame(0.02f);
  int64_t n = 0;
  for (auto _ : state) {
    // Back and forth, so the capsule stays over the floor.
    if ((++n & 63) == 0) motor->Move(Vec3(0, (n & 64) ? 1.0f : -1.0f, 0));
    player->Update();
    motor->Update();
    motor->LateUpdate();
  }
  state.counters["x"] = root->transform().position().x;
}
BENCHMARK(BM_PlayerAndMotorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

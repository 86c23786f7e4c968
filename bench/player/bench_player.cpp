// The player and the motor per frame: Player::Update (a velocity read, three animator speeds)
// and RBCharacterController::Update (ground probe, two view directions, one capsule move)
// plus its LateUpdate height pin. Goal: at most 2 us together.

#include <benchmark/benchmark.h>

#include "app/Modules.h"
#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "player/ControllerMovement.h"
#include "player/DesktopTouchInput.h"
#include "player/EditorMouseLook.h"
#include "player/Flashlight.h"
#include "player/Footsteps.h"
#include "player/OculusMovement.h"
#include "player/Player.h"
#include "player/RBCharacterController.h"
#include "player/Shoulder.h"
#include "player/TouchControls.h"
#include "player/TouchMovement.h"
#include "player/VRMovement.h"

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

// The game's player template in the standard mode with a key held: every movement component
// (the four of the control modes, the desktop input of the touch controls and the developer
// mouse look), the camera effects that work per frame (shoulder, footsteps, torch) and the
// motor, each called as one frame calls it. Goal: at most 2 us together.
void BM_ControlsAndEffectsFrame(benchmark::State& state) {
  log::SetConsole(false);
  Engine engine;
  RegisterAllTypes(engine.types());
  engine.scenes().LoadSceneText(R"({"scene": "BenchControls", "objects": [
    {"name": "Settings", "tag": "Settings", "components": [{"type": "Settings"}]},
    {"name": "Management", "tag": "Management", "components": [
      {"type": "Management", "Stage": 0, "loadableStage": false}, {"type": "Stages"}]},
    {"name": "Player", "template": "player", "position": [0, 1, 0]},
    {"name": "Floor", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "size": [400, 1, 400]}]}]})",
                                "bench");
  for (int i = 0; i < 60; ++i) engine.Frame(0.02f);
  GameObject* root = engine.FindPath("/Player");
  GameObject* camera = engine.FindPath("/Player/Body/Head/Eyes/Camera");
  GameObject* touch = engine.FindPath("/Player/Interface/TouchControls");
  auto* motor = root->GetComponent<RBCharacterController>();
  auto* look = camera->GetComponent<EditorMouseLook>();
  if (!look) look = camera->AddComponent<EditorMouseLook>();
  Component* perFrame[] = {
      root->GetComponent<ControllerMovement>(),
      root->GetComponent<TouchMovement>(),
      root->GetComponent<VRMovement>(),
      root->GetComponent<OculusMovement>(),
      touch->GetComponent<TouchControls>(),
      touch->GetComponent<DesktopTouchInput>(),
      look,
      engine.FindPath("/Player/Body/Shoulder")->GetComponent<Shoulder>(),
      root->GetComponent<Footsteps>(),
      engine.FindPath("/Player/Body/Head/Eyes/Camera/Torch")->GetComponent<Flashlight>(),
      root->GetComponent<Player>(),
      motor,
  };
  auto* shoulder = engine.FindPath("/Player/Body/Shoulder")->GetComponent<Shoulder>();
  engine.System<InputSystem>().InjectKey(KeyCode::W, true);
  engine.Frame(0.02f);
  int64_t n = 0;
  for (auto _ : state) {
    // Back and forth, so the capsule stays over the floor.
    if ((++n & 255) == 0) {
      engine.System<InputSystem>().InjectKey((n & 256) ? KeyCode::W : KeyCode::S, true);
      engine.System<InputSystem>().InjectKey((n & 256) ? KeyCode::S : KeyCode::W, false);
      engine.System<InputSystem>().OnFrameBegin();
    }
    for (Component* c : perFrame) c->Update();
    motor->LateUpdate();
    shoulder->LateUpdate();
  }
  state.counters["z"] = root->transform().position().z;
}
BENCHMARK(BM_ControlsAndEffectsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

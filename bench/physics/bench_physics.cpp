// Physics speed goals: rays against a level of 2,000 static boxes (<= 1 us per ray, and at
// least 3 times as fast as Bullet's own closest-hit ray test on the same world, measured beside
// it as BM_RaycastStaticLevelBullet), one step with 500 bodies settling on a floor (<= 2 ms),
// one controller move in a 2,000-collider level (<= 10 us); overlapping scripted triggers cost
// no more than the pairs that change.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"

namespace hush {
namespace {

// A level like the generated one: 100 rooms of 8 x 8 m on a grid, each with a floor, four
// walls and 15 props (crates, tables, pillars), 2,000 static boxes in all, turned in steps of
// 90 degrees as the generator places its pieces.
void BuildLevel(Engine& e, uint64_t seed) {
  Random rng(seed);
  auto box = [&](const Vec3& pos, const Vec3& size, float yaw) {
    GameObject* o = e.CreateObject("Box");
    o->transform().SetPosition(pos);
    o->transform().SetEulerAngles(Vec3(0, yaw, 0));
    o->AddComponent<BoxCollider>()->SetSize(size);
  };
  for (int gx = 0; gx < 10; ++gx) {
    for (int gz = 0; gz < 10; ++gz) {
      const Vec3 c(static_cast<float>(gx) * 8 - 36, 0, static_cast<float>(gz) * 8 - 36);
      box(c + Vec3(0, -0.25f, 0), Vec3(8, 0.5f, 8), 0);
      // Walls with a doorway gap: two wall pieces on x sides, one on z sides.
      box(c + Vec3(-3.9f, 1.5f, -2.5f), Vec3(0.2f, 3, 3), 0);
      box(c + Vec3(-3.9f, 1.5f, 2.5f), Vec3(0.2f, 3, 3), 0);
      box(c + Vec3(0, 1.5f, -3.9f), Vec3(8, 3, 0.2f), 0);
      for (int i = 0; i < 16; ++i) {
        const Vec3 size(rng.Range(0.3f, 1.5f), rng.Range(0.3f, 2.0f), rng.Range(0.3f, 1.5f));
        box(c + Vec3(rng.Range(-3.0f, 3.0f), size.y / 2, rng.Range(-3.0f, 3.0f)), size,
            90.0f * static_cast<float>(rng.Range(0, 4)));
      }
    }
  }
}

// The level, settled, and 1,024 rays from inside it as a player's view and the ghost's sight
// cast them.
std::vector<std::pair<Vec3, Vec3>> Rays() {
  Random rng(2);
  std::vector<std::pair<Vec3, Vec3>> rays(1024);
  for (auto& [o, d] : rays) {
    o = Vec3(rng.Range(-38.0f, 38.0f), rng.Range(1.0f, 2.5f), rng.Range(-38.0f, 38.0f));
    d = glm::normalize(
        Vec3(rng.Range(-1.0f, 1.0f), rng.Range(-0.5f, 0.2f), rng.Range(-1.0f, 1.0f)));
  }
  return rays;
}

void BM_RaycastStaticLevel(benchmark::State& state) {
  log::SetConsole(false);
  Engine e;
  RegisterPhysicsTypes(e.types());
  BuildLevel(e, 1);
  PhysicsWorld& p = e.System<PhysicsWorld>();
  for (int s = 0; s < 5; ++s) p.OnPhysicsStep(0.02f);  // as a running level: the tree settled
  const std::vector<std::pair<Vec3, Vec3>> rays = Rays();
  const float length = static_cast<float>(state.range(0));
  size_t i = 0;
  int hits = 0;
  RaycastHit hit;
  for (auto _ : state) {
    const auto& [o, d] = rays[i++ & 1023];
    hits += p.Raycast(o, d, hit, length);
  }
  benchmark::DoNotOptimize(hits);
  state.counters["hitShare"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastStaticLevel)->Arg(15)->Arg(100);

// The anchor: the same rays through Bullet's own closest-hit test on the same world.
void BM_RaycastStaticLevelBullet(benchmark::State& state) {
  log::SetConsole(false);
  Engine e;
  RegisterPhysicsTypes(e.types());
  BuildLevel(e, 1);
  PhysicsWorld& p = e.System<PhysicsWorld>();
  for (int s = 0; s < 5; ++s) p.OnPhysicsStep(0.02f);
  const std::vector<std::pair<Vec3, Vec3>> rays = Rays();
  const float length = static_cast<float>(state.range(0));
  btDiscreteDynamicsWorld& world = p.bullet();
  size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const auto& [o, d] = rays[i++ & 1023];
    const Vec3 to = o + d * length;
    const btVector3 from(o.x, o.y, o.z), end(to.x, to.y, to.z);
    btCollisionWorld::ClosestRayResultCallback cb(from, end);
    world.rayTest(from, end, cb);
    hits += cb.hasHit();
  }
  benchmark::DoNotOptimize(hits);
  state.counters["hitShare"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastStaticLevelBullet)->Arg(15)->Arg(100);

void BM_StepSettlingBodies(benchmark::State& state) {
  log::SetConsole(false);
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<Engine>();
    RegisterPhysicsTypes(e->types());
    GameObject* floor = e->CreateObject("Floor");
    floor->transform().SetPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->SetSize(Vec3(60, 1, 60));
    Random rng(3);
    for (int i = 0; i < 500; ++i) {
      GameObject* o = e->CreateObject("Body");
      o->transform().SetPosition(
          Vec3(rng.Range(-20.0f, 20.0f), rng.Range(0.5f, 6.0f), rng.Range(-20.0f, 20.0f)));
      if (i % 2) {
        o->AddComponent<BoxCollider>()->SetSize(Vec3(0.6f));
      } else {
        o->AddComponent<SphereCollider>()->SetRadius(0.3f);
      }
      o->AddComponent<Rigidbody>();
    }
    PhysicsWorld& p = e->System<PhysicsWorld>();
    state.ResumeTiming();
    // Two seconds of fall, impact and settling: the cost of one average step.
    for (int s = 0; s < 100; ++s) p.OnPhysicsStep(0.02f);
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 100);
  state.SetLabel("items = steps");
}
BENCHMARK(BM_StepSettlingBodies)->Unit(benchmark::kMillisecond)->Iterations(5);

// A player walking at 3.6 m/s through the rooms, a move per 60 Hz frame, turning now and
// then. Arg 0: steers away from what it bumps into, as a player does; arg 1: keeps pressing
// into it until the next turn (walls and props every few moves, near the worst case).
// "touching" is the share of moves that met something at the sides.
void BM_ControllerMove(benchmark::State& state) {
  log::SetConsole(false);
  Engine e;
  RegisterPhysicsTypes(e.types());
  BuildLevel(e, 4);
  GameObject* player = e.CreateObject("Player");
  player->transform().SetPosition(Vec3(0, 1.1f, 0));
  auto* cc = player->AddComponent<CharacterController>();
  PhysicsWorld& p = e.System<PhysicsWorld>();
  for (int s = 0; s < 5; ++s) p.OnPhysicsStep(0.02f);
  const bool steers = state.range(0) == 0;
  Random rng(5);
  int frame = 0;
  int64_t touching = 0;
  bool turn = false;
  Vec3 heading(1, 0, 0);
  for (auto _ : state) {
    if ((++frame & 63) == 0 || turn) {
      const float a = rng.Range(0.0f, 6.2831f);
      heading = Vec3(std::cos(a), 0, std::sin(a));
      // Keep it in the level.
      if (glm::length(player->transform().position()) > 36)
        player->transform().SetPosition(Vec3(0, 1.1f, 0));
    }
    const CollisionFlags f = cc->Move((heading * 3.6f + Vec3(0, -10, 0)) * (1.0f / 60));
    const bool side = Any(f & CollisionFlags::Sides);
    touching += side;
    turn = steers && side;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["touching"] =
      static_cast<double>(touching) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_ControllerMove)->Arg(0)->Arg(1);

// Counts enters and exits, as the game's trigger scripts do.
class Counter : public Behaviour {
  HUSH_COMPONENT(Counter, Behaviour)
 public:
  void OnTriggerEnter(Collider&) override { ++inside; }
  void OnTriggerExit(Collider&) override { --inside; }
  int inside = 0;
};

// Arg triggers piled in one place, each with a script, and half of them spheres: the first
// second (every pair enters), the next second of steps with nothing changing, and the unload
// (every pair leaves). "peakMB" is the process's peak resident size after the run.
void BM_OverlappingScriptedTriggers(benchmark::State& state) {
  log::SetConsole(false);
  const int n = static_cast<int>(state.range(0));
  int64_t pairs = 0;
  for (auto _ : state) {
    auto e = std::make_unique<Engine>();
    RegisterPhysicsTypes(e->types());
    e->types().Register<Counter>();
    for (int i = 0; i < n; ++i) {
      GameObject* o = e->CreateObject("Trigger");
      o->transform().SetPosition(Vec3(0.001f * static_cast<float>(i), 0, 0));
      if (i % 2) {
        o->AddComponent<BoxCollider>()->SetIsTrigger(true);
      } else {
        o->AddComponent<SphereCollider>()->SetIsTrigger(true);
      }
      o->AddComponent<Counter>();
    }
    PhysicsWorld& p = e->System<PhysicsWorld>();
    for (int s = 0; s < 100; ++s) p.OnPhysicsStep(0.02f);
    pairs = p.contactCount();
    e.reset();
  }
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["pairs"] = static_cast<double>(pairs);
  state.counters["peakMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_OverlappingScriptedTriggers)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace hush

BENCHMARK_MAIN();

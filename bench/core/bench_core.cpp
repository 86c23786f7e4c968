// Frame overhead, routines, scene loading and Instantiate of the engine core.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateRef.h"

namespace hush {
namespace {

class Spinner : public Behaviour {
  HUSH_COMPONENT(Spinner, Behaviour)
 public:
  float angle = 0;
  float speed = 1;
  static void Reflect(TypeBuilder<Spinner>& t) {
    t.Field("angle", &Spinner::angle).Field("speed", &Spinner::speed);
  }
  void Update() override { angle += speed; }
};

EngineConfig Quiet() {
  EngineConfig c;
  c.dataDir = "/tmp";
  return c;
}

// 10,000 objects x 3 updating components: the per-component cost of one frame's Update pass.
void BM_FrameUpdate30k(benchmark::State& state) {
  Engine engine(Quiet());
  for (int i = 0; i < 10000; ++i) {
    GameObject* o = engine.CreateObject("O" + std::to_string(i));
    for (int k = 0; k < 3; ++k) o->AddComponent<Spinner>();
  }
  engine.Frame(0.0f);  // Start everything
  for (auto _ : state) engine.Frame(0.0f);
  state.SetItemsProcessed(state.iterations() * 30000);  // items: component updates
}
BENCHMARK(BM_FrameUpdate30k)->Unit(benchmark::kMillisecond);

class Waiter : public Behaviour {
  HUSH_COMPONENT(Waiter, Behaviour)
 public:
  int64_t ticks = 0;
  Routine Loop() {
    for (;;) {
      co_await NextFrame();
      ++ticks;
    }
  }
};

// 100,000 routines each waiting one frame: one frame resumes them all.
void BM_Resume100kRoutines(benchmark::State& state) {
  Engine engine(Quiet());
  GameObject* o = engine.CreateObject("R");
  Waiter* w = o->AddComponent<Waiter>();
  for (int i = 0; i < 100000; ++i) w->StartRoutine(w->Loop());
  engine.Frame(0.0f);
  for (auto _ : state) engine.Frame(0.0f);
  state.SetItemsProcessed(state.iterations() * 100000);  // items: routine resumptions
  benchmark::DoNotOptimize(w->ticks);
}
BENCHMARK(BM_Resume100kRoutines)->Unit(benchmark::kMillisecond);

std::string BigScene(int objects) {
  std::string s = R"({"scene": "Big", "objects": [)";
  for (int i = 0; i < objects / 5; ++i) {
    if (i) s += ",";
    s += R"({"name": "Room)" + std::to_string(i) + R"(", "position": [1, 0, 2], "euler": [0, 90, 0],
      "components": [{"type": "Spinner", "speed": 2}, {"type": "TimedEvent", "delay": 5}], "children": [)";
    for (int k = 0; k < 4; ++k) {
      if (k) s += ",";
      s += R"({"name": "Part)" + std::to_string(k) + R"(", "position": [0, 1, 0],
        "components": [{"type": "Spinner"}, {"type": "TimedEvent", "delay": 100,
          "onTime": [{"target": {"ref": "/Room)" +
           std::to_string(i) + R"("}, "call": "TimedEvent.Fire", "args": []}]}]})";
    }
    s += "]}";
  }
  return s + "]}";
}

// A 5,000-object scene file: parse, build, resolve references and wake.
void BM_LoadScene5000(benchmark::State& state) {
  Engine engine(Quiet());
  engine.types().Register<Spinner>();
  const std::string text = BigScene(5000);
  for (auto _ : state) {
    const LoadResult r = engine.scenes().LoadSceneText(text, "big.json");
    if (!r.ok) state.SkipWithError(r.error.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_LoadScene5000)->Unit(benchmark::kMillisecond);

// Instantiate of a 200-object template (40 rooms of 5) with references inside.
void BM_Instantiate200(benchmark::State& state) {
  Engine engine(Quiet());
  engine.types().Register<Spinner>();
  std::string text;
  std::string inner = BigScene(200);
  inner = inner.substr(inner.find('['));
  inner.pop_back();  // the closing brace of the scene object
  for (size_t p = inner.find("\"/Room"); p != std::string::npos; p = inner.find("\"/Room", p + 8)) {
    inner.insert(p + 1, "/Proto");
  }
  text = R"({"scene": "T", "objects": [{"name": "Proto", "active": false, "children": )" + inner +
         "}]}";
  const LoadResult r = engine.scenes().LoadSceneText(text, "t.json");
  if (!r.ok) {
    state.SkipWithError(r.error.c_str());
    return;
  }
  GameObject* proto = engine.FindPath("/Proto");
  for (auto _ : state) {
    GameObject* copy = engine.Instantiate(*proto);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    engine.Destroy(copy);
    engine.Frame(0.0f);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate200)->Unit(benchmark::kMicrosecond);

// Replacing a scene of N root objects (or N children of one root) with an empty one.
void BM_UnloadObjects(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool asChildren = state.range(1) != 0;
  std::string objects;
  for (int i = 0; i < n; ++i)
    objects += (i ? ",{\"name\": \"O" : "{\"name\": \"O") + std::to_string(i) + "\"}";
  const std::string text =
      asChildren ? R"({"scene": "S", "objects": [{"name": "P", "children": [)" + objects + "]}]}"
                 : R"({"scene": "S", "objects": [)" + objects + "]}";
  Engine engine(Quiet());
  for (auto _ : state) {
    state.PauseTiming();
    if (!engine.scenes().LoadSceneText(text, "s.json").ok) {
      state.SkipWithError("the scene did not load");
      return;
    }
    state.ResumeTiming();
    engine.scenes().LoadSceneText(R"({"scene": "Empty"})", "e.json");
  }
  state.SetItemsProcessed(state.iterations() * n);  // items: objects destroyed
}
BENCHMARK(BM_UnloadObjects)->Args({50000, 0})->Args({50000, 1})->Unit(benchmark::kMillisecond);

class Seeker : public Component {
  HUSH_COMPONENT(Seeker, Component)
 public:
  // As a collider looks for its body: one lookup per component of a crowded object.
  void Awake() override { benchmark::DoNotOptimize(GetComponent<Spinner>()); }
};

// One object with 10,000 components, each looking for another type on it as it wakes.
void BM_LoadCrowdedObject10k(benchmark::State& state) {
  Engine engine(Quiet());
  engine.types().Register<Spinner>();
  engine.types().Register<Seeker>();
  std::string comps;
  for (int i = 0; i < 10000; ++i) comps += (i ? "," : "") + std::string(R"({"type": "Seeker"})");
  const std::string text =
      R"({"scene": "C", "objects": [{"name": "Crowd", "components": [)" + comps + "]}]}";
  for (auto _ : state) {
    const LoadResult r = engine.scenes().LoadSceneText(text, "c.json");
    if (!r.ok) state.SkipWithError(r.error.c_str());
  }
  state.SetItemsProcessed(state.iterations() * 10000);  // items: components loaded
}
BENCHMARK(BM_LoadCrowdedObject10k)->Unit(benchmark::kMillisecond);

// FindWithTag among 10,000 objects of which 10 carry the tag and the first 5 are switched off.
void BM_FindWithTag10k(benchmark::State& state) {
  Engine engine(Quiet());
  for (int i = 0; i < 10000; ++i) {
    GameObject* o = engine.CreateObject("O" + std::to_string(i));
    if (i % 1000 == 999) {
      o->SetTag("Enemy");
      if (i < 5000) o->SetActive(false);
    }
  }
  for (auto _ : state) benchmark::DoNotOptimize(engine.FindWithTag("Enemy"));
}
BENCHMARK(BM_FindWithTag10k);

// A copy of content/templates/lamp.json (two objects, a "./" reference) built from the file.
void BM_InstantiateTemplate(benchmark::State& state) {
  Engine engine(Quiet());
  const TemplateRef lamp("lamp");
  for (auto _ : state) {
    GameObject* copy = engine.Instantiate(lamp);
    if (!copy) {
      state.SkipWithError("lamp did not build");
      return;
    }
    state.PauseTiming();
    engine.Destroy(copy);
    engine.Frame(0.0f);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hush

BENCHMARK_MAIN();

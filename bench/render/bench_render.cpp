// Renderer and canvas figures.
//   BM_DarkLevelFrame: one frame of a 2,000-object dark level with 16 lights at 1280x720 on
//     the offscreen driver (llvmpipe here), quality 1. Arguments: combined (the level's mesh
//     combiner has run), prepass (depth pre-pass on), post (a vignette and tone-mapping
//     profile applies), clearToFog (the camera clears to the fog colour, so surfaces lost in
//     the fog are skipped). Goal: >= 30 frames per second and <= 50 draw calls after combining.
//     LP_NUM_THREADS sets llvmpipe's rasteriser threads (default: one per core).
//   BM_InputAndCanvas: input sampling plus canvas layout, pointer routing and quad building for
//     200 canvas elements. Goal: <= 50 microseconds.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshCombiner.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace hush {
namespace {

EngineConfig Config() {
  EngineConfig c;
  c.headless = true;
  c.dataDir = "/tmp";
  return c;
}

// A 45 x 45 grid of rooms' pieces (floor tiles, wall posts, crates) in three materials, 16
// flickering-bulb lights, fog; the camera stands in a corner and looks across.
void BuildDarkLevel(Engine& e) {
  GameObject* env = e.CreateObject("Environment");
  RenderSettings* rs = env->AddComponent<RenderSettings>();
  rs->fog = true;
  rs->fogDensity = 0.06f;
  GameObject* cam = e.CreateObject("Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition(Vec3(-42, 1.6f, -42));
  cam->transform().SetEulerAngles(Vec3(8, 45, 0));
  cam->AddComponent<Camera>()->farClipPlane = 80;
  GameObject* level = e.CreateObject("Level");
  level->SetTag("MCS");
  level->AddComponent<MeshCombiner>();
  const char* textures[3] = {"generated:concrete", "generated:wood", ""};
  for (int i = 0; i < 2000; ++i) {
    const int gx = i % 45, gz = i / 45;
    GameObject* o = e.CreateObject("Piece" + std::to_string(i), level);
    const int kind = (gx * 7 + gz * 3) % 3;
    const float x = gx * 2.0f - 45, z = gz * 2.0f - 45;
    if (kind == 0) {
      o->transform().SetLocalPosition(Vec3(x, -0.1f, z));
      o->transform().SetLocalScale(Vec3(2, 0.2f, 2));
    } else if (kind == 1) {
      o->transform().SetLocalPosition(Vec3(x, 0.4f, z));
      o->transform().SetLocalScale(Vec3(0.8f));
    } else {
      o->transform().SetLocalPosition(Vec3(x, 1.5f, z));
      o->transform().SetLocalScale(Vec3(0.3f, 3, 0.3f));
    }
    MeshRenderer* r = o->AddComponent<MeshRenderer>();
    r->mesh = "cube";
    r->material.texture = textures[kind];
    r->material.color = Color(0.5f + 0.1f * kind, 0.5f, 0.45f, 1);
  }
  for (int i = 0; i < 16; ++i) {
    GameObject* l = e.CreateObject("Bulb" + std::to_string(i));
    l->transform().SetPosition(Vec3((i % 4) * 22.0f - 33, 2.6f, (i / 4) * 22.0f - 33));
    Light* light = l->AddComponent<Light>();
    light->range = 12;
    light->intensity = 1.5f;
    light->color = Color(1, 0.85f, 0.6f, 1);
  }
}

void BM_DarkLevelFrame(benchmark::State& state) {
  Engine e(Config());
  RegisterRenderTypes(e.types());
  std::string error;
  if (!e.System<RenderSystem>().OpenOffscreen(1280, 720, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  e.System<DisplaySettings>().SetQualityLevel(1);
  BuildDarkLevel(e);
  if (state.range(0)) e.FindWithTag("MCS")->GetComponent<MeshCombiner>()->CombineAll();
  RenderSystem& render = e.System<RenderSystem>();
  render.SetDepthPrepass(state.range(1) != 0);
  if (state.range(3)) {
    // The camera clears to the fog colour, as a level's designer would set it: surfaces the
    // fog has swallowed are then not drawn.
    e.FindPath("/Camera")->GetComponent<Camera>()->backgroundColor =
        e.FindPath("/Environment")->GetComponent<RenderSettings>()->fogColor;
  }
  if (state.range(2)) {
    // The sandbox room's profile: vignette and tone mapping.
    GameObject* env = e.FindPath("/Environment");
    PostProcessProfile* profile = env->AddComponent<PostProcessProfile>();
    profile->vignette = true;
    profile->vignettePower = 0.45f;
    profile->toneMapping = true;
    env->AddComponent<PostProcessVolume>()->sharedProfile = profile;
  }
  for (int i = 0; i < 3; ++i) e.Frame(1.0f / 60);  // warm: textures, meshes, targets
  render.WaitForGpu();
  for (auto _ : state) {
    e.Frame(1.0f / 60);
    render.WaitForGpu();
  }
  // HUSH_BENCH_SHOT=DIR writes the frame as DIR/dark_level_<the four arguments>.png.
  if (const char* dir = std::getenv("HUSH_BENCH_SHOT"))
    render.Screenshot(std::string(dir) + "/dark_level_" + std::to_string(state.range(0)) +
                      std::to_string(state.range(1)) + std::to_string(state.range(2)) +
                      std::to_string(state.range(3)) + ".png");
  state.counters["drawCalls"] = render.CountDrawCalls();
  state.counters["prepassDraws"] = render.prepassDraws();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DarkLevelFrame)
    ->ArgNames({"combined", "prepass", "post", "clearToFog"})
    ->Args({0, 0, 0, 0})
    ->Args({1, 0, 0, 0})
    ->Args({1, 1, 0, 0})
    ->Args({1, 0, 1, 0})
    ->Args({0, 0, 0, 1})
    ->Args({1, 0, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

void BM_InputAndCanvas(benchmark::State& state) {
  Engine e(Config());
  RegisterRenderTypes(e.types());
  RegisterUiTypes(e.types());
  e.System<DisplaySettings>().SetResolution(1280, 720, false);
  RenderSystem& render = e.System<RenderSystem>();  // windowless: quads are built, not drawn
  GameObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>()->referenceResolution = Vec2(1280, 720);
  // 100 buttons with a label each: 200 elements.
  for (int i = 0; i < 100; ++i) {
    GameObject* b = e.CreateObject("Button" + std::to_string(i), canvas);
    RectTransform* rt = b->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = Vec2(0, 0);
    rt->anchoredPosition = Vec2(60.0f + (i % 10) * 120.0f, 40.0f + (i / 10) * 70.0f);
    rt->sizeDelta = Vec2(110, 60);
    b->AddComponent<UiImage>()->sprite = "generated:white";
    b->AddComponent<Button>();
    GameObject* label = e.CreateObject("Label", b);
    RectTransform* lr = label->AddComponent<RectTransform>();
    lr->anchorMin = Vec2(0, 0);
    lr->anchorMax = Vec2(1, 1);
    lr->sizeDelta = Vec2(0, 0);
    label->AddComponent<Text>()->text = "Option " + std::to_string(i);
  }
  InputSystem& in = e.System<InputSystem>();
  UiSystem& ui = e.System<UiSystem>();
  e.Frame(1.0f / 60);
  int frame = 0;
  for (auto _ : state) {
    // A finger on the screen and the mouse moving: pointers are routed every frame.
    in.InjectMousePosition(Vec2(static_cast<float>(frame % 1280), 300));
    if (frame % 30 == 0) in.InjectMouseButton(0, true);
    if (frame % 30 == 15) in.InjectMouseButton(0, false);
    ++frame;
    in.OnFrameBegin();
    ui.OnFrameBegin();
    ui.OnRender();
    benchmark::DoNotOptimize(render.uiDrawList().quads().size());
    render.uiDrawList().Clear();
  }
  state.counters["elements"] = ui.elementCount();
}
BENCHMARK(BM_InputAndCanvas)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hush

BENCHMARK_MAIN();

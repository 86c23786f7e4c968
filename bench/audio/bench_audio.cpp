// Synthesising the whole preset set, as a start-up that references every sound does
// (goal: at most 150 ms), and the per-frame cost of many playing sources.

#include <benchmark/benchmark.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/audio/SoundPresets.h"
#include "platform/scene/Engine.h"

namespace {

using namespace hush;

// Measures two separate costs: building every preset's samples from nothing in each iteration, and
// running engine frames while 200 looping sources play. The second loads its clips and starts its
// sources before the loop, so only the frames and an occasional one-shot are timed.
void BM_SynthesizeAllPresets(benchmark::State& state) {
  size_t samples = 0;
  for (auto _ : state) {
    // Reset on each pass, so the "seconds" counter gives the length of one preset set, however
    // many iterations run.
    samples = 0;
    for (const std::string& name : SoundPresets::Names()) {
      auto clip = SoundPresets::Synthesize(name);
      samples += clip->samples().size();
      benchmark::DoNotOptimize(clip);
    }
  }
  state.counters["presets"] = static_cast<double>(SoundPresets::Names().size());
  state.counters["seconds"] = static_cast<double>(samples) / SoundPresets::kSampleRate;
}
BENCHMARK(BM_SynthesizeAllPresets)->Unit(benchmark::kMillisecond);

void BM_Advance200PlayingSources(benchmark::State& state) {
  Engine engine;
  RegisterAudioTypes(engine.types());
  ClipRef loop = engine.System<AudioSystem>().LoadClip("preset:ambience");
  ClipRef shot = engine.System<AudioSystem>().LoadClip("preset:click");
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 200; ++i) {
    auto* s = engine.CreateObject("S")->AddComponent<AudioSource>();
    s->clip = loop;
    s->loop = true;
    s->Play();
    sources.push_back(s);
  }
  int frame = 0;
  for (auto _ : state) {
    // Every tenth frame one source also plays the click, moving along the list: frame 10 uses
    // source 1, frame 20 source 2, and frame 2000 wraps to source 0.
    if (++frame % 10 == 0)
      sources[static_cast<size_t>(frame / 10) % sources.size()]->PlayOneShot(shot);
    engine.Frame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_Advance200PlayingSources)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

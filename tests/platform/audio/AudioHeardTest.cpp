// What a player hears: a windowed (not headless) engine opens the default device and the
// sound reaches it. OpenAL Soft's wave-file driver stands in for the sound card; it reads its
// settings once per process, so the playing half runs in a child process.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/audio/WavFile.h"
#include "platform/scene/Engine.h"

namespace hush {
namespace {

namespace fs = std::filesystem;

TEST(AudioHeard, ChildPlaysAGongThroughTheDefaultDevice) {
  if (!std::getenv("HUSH_AUDIO_CHILD"))
    GTEST_SKIP() << "runs inside AudioHeard.WindowedRunsReachTheDevice";
  EngineConfig config;
  config.headless = false;
  Engine engine(config);
  RegisterAudioTypes(engine.types());
  ASSERT_TRUE(engine.System<AudioSystem>().hasDevice());
  engine.CreateObject("Ears")->AddComponent<AudioListener>();
  auto* s = engine.CreateObject("Gong")->AddComponent<AudioSource>();
  s->clip = engine.System<AudioSystem>().LoadClip("preset:gong");
  s->Play();
  // The device plays in real time: give it a second of it.
  for (int i = 0; i < 50; ++i) {
    engine.Frame(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(s->isPlaying());
}

TEST(AudioHeard, WindowedRunsReachTheDevice) {
  if (std::getenv("HUSH_AUDIO_CHILD")) GTEST_SKIP();
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("hush-heard-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path wav = dir / "out.wav", conf = dir / "alsoft.conf";
  std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << wav.string() << "\n";
  const std::string cmd =
      "HUSH_AUDIO_CHILD=1 ALSOFT_DRIVERS=wave ALSOFT_CONF=" + conf.string() + " /proc/" +
      std::to_string(::getpid()) +
      "/exe --gtest_filter=AudioHeard.ChildPlaysAGongThroughTheDefaultDevice > " +
      (dir / "child.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "child.txt").rdbuf();
  std::string error;
  auto heard = WavFile::Load(wav.string(), error);
  ASSERT_TRUE(heard) << error;
  EXPECT_GT(heard->length(), 0.5f);
  double energy = 0;
  for (float x : heard->samples()) energy += static_cast<double>(x) * x;
  EXPECT_GT(std::sqrt(energy / static_cast<double>(heard->samples().size())), 0.01)
      << "the device got silence";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hush

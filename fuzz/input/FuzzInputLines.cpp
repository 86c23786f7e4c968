// Feeds arbitrary bytes to the headless runner as its --input file: every line must be taken
// or refused with the line named, never crash. The scene holds components of the game folders
// that calls can reach (the gun, a trigger counter, ambient sound, a timer), so a line that
// parses runs against them for a few frames.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/Modules.h"
#include "platform/base/ContentDir.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace {

namespace fs = std::filesystem;

std::string* gDir = nullptr;

constexpr const char* kScene = R"({"scene": "Fuzz", "objects": [
  {"name": "A", "components": [{"type": "TimedEvent", "delay": 100}]},
  {"name": "Gun", "components": [{"type": "Gun"}]},
  {"name": "Sound", "components": [{"type": "AudioSource"},
    {"type": "RandomSFX", "minSec": 0, "maxSec": 1}]},
  {"name": "Floor", "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
  {"name": "Piece", "children": [{"name": "Wall", "children": [{"name": "Opening", "children": [
    {"name": "Connector", "components": [{"type": "BoxCollider", "isTrigger": true},
      {"type": "ProcedualConnector"}]}]}]}]}]})";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hush::log::SetConsole(false);
  const char* base = fs::exists("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string tmpl = std::string(base) + "/hush-fuzz-input-XXXXXX";
  gDir = new std::string(mkdtemp(tmpl.data()));
  std::atexit([] { fs::remove_all(*gDir); });
  std::ofstream(*gDir + "/scene.json") << kScene;
  if (hush::DefaultContentDir().empty()) {
    std::fprintf(stderr, "fuzz_input: no content folder found beside the binary\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = *gDir + "/input.jsonl";
  {
    std::ofstream f(input, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  hush::CommandLine cl;
  cl.headless = true;
  cl.sceneFile = *gDir + "/scene.json";
  cl.inputFile = input;
  cl.frames = 6;
  cl.dt = 0.1;
  hush::EngineConfig config;
  config.headless = true;
  config.dataDir = *gDir + "/data";
  config.contentDir = hush::DefaultContentDir();
  hush::Engine engine(config);
  hush::RegisterAllTypes(engine.types());
  hush::RunHeadless(engine, cl);
  return 0;
}

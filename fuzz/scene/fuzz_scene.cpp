// Feeds arbitrary bytes to the scene loader, with the engine's and every game folder's
// components registered: it must refuse or load, never crash or leak. A
// scene that loads runs several frames, so timed events, callback lists, run-time template
// copies, destruction and tag lookups are exercised too. Inputs may be long enough to reach
// the loader's depth limits (see LLVMFuzzerInitialize).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Modules.h"
#include "platform/base/ContentDir.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateRef.h"

namespace {

namespace fs = std::filesystem;

struct Item {
  std::string name;
  hush::Ref<hush::GameObject> where;
  static void Reflect(hush::TypeBuilder<Item>& t) {
    t.Field("name", &Item::name).Field("where", &Item::where);
  }
};

class Probe : public hush::Behaviour {
  HUSH_COMPONENT(Probe, hush::Behaviour)
 public:
  int n = 0;
  uint8_t small = 0;
  float f = 0;
  hush::Vec3 v{0};
  hush::Ref<hush::GameObject> target;
  hush::Ref<Probe> peer;
  std::vector<Item> items;
  hush::CallbackList calls;
  hush::CallbackList every;  // invoked each frame
  hush::TemplateRef piece;
  static void Reflect(hush::TypeBuilder<Probe>& t) {
    t.Field("n", &Probe::n)
        .Field("small", &Probe::small)
        .Field("f", &Probe::f)
        .Field("v", &Probe::v)
        .Field("target", &Probe::target)
        .Field("peer", &Probe::peer)
        .Field("items", &Probe::items)
        .Field("calls", &Probe::calls)
        .Field("every", &Probe::every)
        .Field("piece", &Probe::piece)
        .Method("Set", &Probe::Set)
        .Method("Place", &Probe::Place)
        .Method("Spawn", &Probe::Spawn)
        .Method("Kill", &Probe::Kill)
        .Method("Tag", &Probe::Tag);
  }
  void Start() override { calls.Invoke(); }
  void Update() override {
    every.Invoke();
    // Lookups as the game makes them each frame.
    if (engine().FindWithTag("Enemy")) ++n;
    if (!GetComponent<Probe>()) __builtin_trap();
  }
  void Set(int x, hush::GameObject* o) { n = x + (o ? 1 : 0); }
  void Place(hush::Vec3 p, float yaw, bool local, hush::GameObject* parent) {
    if (local) {
      transform().SetLocalPosition(p);
    } else {
      transform().SetPosition(p);
    }
    transform().SetEulerAngles(hush::Vec3(0, yaw, 0));
    if (parent) gameObject().SetParent(parent);
  }
  // Bounded: a scene of spawners spawning spawners must not outgrow the fuzzer.
  void Spawn() {
    if (spawned_ < 4 && !piece.empty()) {
      ++spawned_;
      engine().Instantiate(piece, &gameObject());
    }
  }
  void Kill(hush::GameObject* o) { engine().Destroy(o); }
  void Tag(std::string t) { gameObject().SetTag(std::move(t)); }

 private:
  int spawned_ = 0;
};

std::string* gContent = nullptr;

// The real templates and project file, plus templates made of Probes for seeds to use.
void MakeContent() {
  const char* base = fs::exists("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string dir = std::string(base) + "/hush-fuzz-scene-XXXXXX";
  gContent = new std::string(mkdtemp(dir.data()));
  std::atexit([] { fs::remove_all(*gContent); });
  const fs::path root(*gContent);
  const fs::path content(hush::DefaultContentDir());
  if (content.empty()) {
    std::fprintf(stderr, "fuzz_scene: no content folder found beside the binary\n");
    std::abort();
  }
  fs::copy(content / "templates", root / "templates", fs::copy_options::recursive);
  fs::copy_file(content / "project.json", root / "project.json");
  std::ofstream(root / "templates" / "probe.json")
      << R"({"name": "probe", "tag": "Enemy", "components": [{"type": "Probe", "piece": "probe",
            "target": {"ref": "./Arm"}, "calls": [{"target": {"ref": "./Arm"}, "call": "GameObject.SetActive",
            "args": [false]}]}], "children": [{"name": "Arm"}]})";
  std::ofstream(root / "templates" / "pair.json")
      << R"({"name": "pair", "children": [{"name": "a", "template": "probe"}, {"name": "b", "template": "probe"}]})";
}

}  // namespace

// Lets inputs grow past libFuzzer's default 4096 bytes: objects nested to the 256-level limit
// take about 7 KB, JSON nested to its 1024-level limit 2 KB. An explicit -max_len wins.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  hush::log::SetConsole(false);
  MakeContent();
  bool given = false;
  for (int i = 1; i < *argc; ++i) given = given || std::strncmp((*argv)[i], "-max_len=", 9) == 0;
  if (!given) {
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    static char maxLen[] = "-max_len=20000";
    args.insert(args.begin() + 1, maxLen);
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hush::EngineConfig config;
  config.dataDir = "/tmp";
  config.contentDir = *gContent;
  hush::Engine engine(config);
  // Every game folder's components, so a scene of zombies, generators and triggers is fuzzed
  // as the game loads it.
  hush::RegisterAllTypes(engine.types());
  engine.types().Register<Probe>();
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!engine.scenes().LoadSceneText(text, "fuzz.json").ok) return 0;
  for (int i = 0; i < 8; ++i) engine.Frame(0.05f);
  // A second load replaces the first: the unload path runs on every scene that loaded.
  engine.scenes().LoadSceneText(
      R"({"scene": "After", "objects": [{"name": "A", "template": "pair"}]})", "after.json");
  engine.Frame(0.05f);
  return 0;
}

// Feeds arbitrary bytes to the scene loader: it must refuse or load, never crash or leak.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace {

struct Item {
  std::string name;
  hush::Ref<hush::GameObject> where;
  static void Reflect(hush::TypeBuilder<Item>& t) { t.Field("name", &Item::name).Field("where", &Item::where); }
};

class Probe : public hush::Behaviour {
  HUSH_COMPONENT(Probe, hush::Behaviour)
 public:
  int n = 0;
  float f = 0;
  hush::Vec3 v{0};
  hush::Ref<hush::GameObject> target;
  hush::Ref<Probe> peer;
  std::vector<Item> items;
  hush::CallbackList calls;
  static void Reflect(hush::TypeBuilder<Probe>& t) {
    t.Field("n", &Probe::n)
        .Field("f", &Probe::f)
        .Field("v", &Probe::v)
        .Field("target", &Probe::target)
        .Field("peer", &Probe::peer)
        .Field("items", &Probe::items)
        .Field("calls", &Probe::calls)
        .Method("Set", &Probe::Set);
  }
  void Start() override { calls.Invoke(); }
  void Set(int x, hush::GameObject* o) { n = x + (o ? 1 : 0); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    hush::log::SetConsole(false);
    return true;
  }();
  (void)quiet;
  hush::EngineConfig config;
  config.dataDir = "/tmp";
  hush::Engine engine(config);
  engine.types().Register<Probe>();
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (engine.scenes().LoadSceneText(text, "fuzz.json").ok) engine.Frame(0.02f);
  return 0;
}

#include "core/OnStartLoadLevel.h"

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace hush {

void OnStartLoadLevel::Reflect(TypeBuilder<OnStartLoadLevel>& t) {
  t.Field("_LevelName", &OnStartLoadLevel::LevelName_);
}

void OnStartLoadLevel::Start() {
  if (LevelName_.empty()) {
    log::Warning("OnStartLoadLevel on {}: no _LevelName; staying in this scene",
                 gameObject().path());
    return;
  }
  // Unused assets are released by the scene switch itself; a single-mode load replaces
  // "Level_1" along with everything else.
  engine().scenes().UnloadScene("Level_1");
  engine().scenes().LoadScene(LevelName_);
}

}  // namespace hush

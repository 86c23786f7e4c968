#pragma once
// A headless engine for tests: a scene from a JSON snippet and stepping by frames or seconds.
// Each test registers the component types it uses (all of them: RegisterAllTypes).

#include <string>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace hush::test {

/// Fixed frame time of test worlds, seconds.
inline constexpr float kTestDt = 1.0f / 50.0f;

class TestWorld {
 public:
  explicit TestWorld(EngineConfig config = DefaultConfig());

  static EngineConfig DefaultConfig();
  Engine& engine() { return engine_; }
  Engine* operator->() { return &engine_; }

  /// Loads a scene from JSON text; fails the test (and returns false) when it is refused.
  bool Load(const std::string& json, const std::string& label = "test.json");
  /// Runs n frames of kTestDt.
  void Frames(int n);
  /// Runs frames of kTestDt until `seconds` of game time passed.
  void Seconds(float seconds);
  /// Object by path, "/A/B".
  GameObject* Find(const std::string& path) { return engine_.FindPath(path); }

 private:
  Engine engine_;
};

}  // namespace hush::test

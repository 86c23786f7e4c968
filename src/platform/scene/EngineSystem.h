#pragma once
// A facility that plugs into the frame loop (physics, animation, navigation, audio, render,
// input). Created on first use through Engine::System<T>(); phases are called in `order`.

#include <nlohmann/json_fwd.hpp>

namespace hush {

class Engine;
class Scene;

class EngineSystem {
 public:
  explicit EngineSystem(Engine& engine) : engine_(engine) {}
  virtual ~EngineSystem() = default;
  EngineSystem(const EngineSystem&) = delete;
  EngineSystem& operator=(const EngineSystem&) = delete;

  /// Lower runs first within each phase (physics 100, animation 200, navigation 300,
  /// audio 400, ui 800, render 900).
  virtual int order() const { return 500; }

  /// Start of the frame, before physics: input polling.
  virtual void OnFrameBegin() {}
  /// One physics step of `dt` seconds, after FixedUpdate and the routines waiting for it.
  virtual void OnPhysicsStep(float /*dt*/) {}
  /// After Update and the frame's routines: animation, root motion, navigation agents.
  virtual void OnAnimate(float /*dt*/) {}
  /// After LateUpdate.
  virtual void OnRender() {}
  /// After the end-of-frame routines, before deferred destruction.
  virtual void OnFrameEnd() {}
  /// A scene is about to lose all its objects.
  virtual void OnSceneUnloading(Scene& /*scene*/) {}
  /// Adds this facility's figures to the dump's "summary" object (e.g. "navigation":
  /// {"polygons": n}, "render": {"drawCalls": n}).
  virtual void Summarize(nlohmann::json& /*summary*/) const {}

  Engine& engine() const { return engine_; }

 private:
  Engine& engine_;
};

}  // namespace hush

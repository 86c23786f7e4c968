/*
 * Polls input every frame and loads a menu scene once, on a fresh press or when the wait runs out.
 * Start notes the real time, Update measures from it and compares input with the previous frame's,
 * and Return picks the scene.
 */
#include "core/ReturnToMenu.h"

#include "core/Settings.h"
#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/vr/VrRuntime.h"

namespace hush {

void ReturnToMenu::Reflect(TypeBuilder<ReturnToMenu>& t) {
  t.Field("_Delay", &ReturnToMenu::Delay_)
      .Field("_Timeout", &ReturnToMenu::Timeout_)
      .Field("menuScene", &ReturnToMenu::menuScene)
      .Field("headsetMenuScene", &ReturnToMenu::headsetMenuScene);
  t.Method("Return", &ReturnToMenu::Return);
}

// Real time: an end scene may be reached from a menu that left the game clock nearly stopped.
void ReturnToMenu::Start() {
  start_ = engine().clock().unscaledTime();
}

void ReturnToMenu::Update() {
  if (leaving_) return;
  const double since = engine().clock().unscaledTime() - start_;
  const InputSystem& in = engine().System<InputSystem>();
  const VrRuntime* vr = engine().FindSystem<VrRuntime>();
  const bool held = in.anyKey();
  const bool trigger = vr && vr->controller().connected && vr->controller().trigger;
  // Only a press that starts after the pause counts.
  const bool pressed = (held && !held_) || (trigger && !triggerHeld_);
  // Updated during the pause too: a key pressed at 1.5 s and still held at 2 s is no new press and
  // must be released first.
  held_ = held;
  triggerHeld_ = trigger;
  if (since < Delay_) return;
  // A Timeout_ shorter than Delay_ only takes effect once the delay is over.
  if (pressed || (Timeout_ > 0 && since >= Timeout_)) Return();
}

void ReturnToMenu::Return() {
  if (leaving_) return;
  leaving_ = true;
  const Settings* s = Settings::Find(engine());
  // Without a settings object the choice falls to menuScene.
  const std::string& scene = s && s->OculusVR ? headsetMenuScene : menuScene;
  log::Info("Back to the menu: {}", scene);
  engine().scenes().LoadScene(scene);
}

}  // namespace hush

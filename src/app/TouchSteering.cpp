#include "app/TouchSteering.h"

#include <cmath>

#include "platform/input/InputSystem.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/scene/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TouchJoystick.h"
#include "platform/ui/TouchPad.h"
#include "platform/ui/UiInteractive.h"
#include "platform/ui/UiSystem.h"
#include "player/TouchControls.h"

namespace hush {
namespace {

// The look finger is put down again at the pad's middle before it leaves this share of the
// pad's half size (a thumb near the edge would run onto the buttons or off the screen).
constexpr float kLookReach = 0.7f;
// The stick is pushed this share of its range at most: right at the rim the finger may slip
// off the stick's rect.
constexpr float kStickReach = 0.98f;

}  // namespace

void TouchSteering::Down(Engine& engine, Finger& f, Vec2 at) {
  engine.System<InputSystem>().InjectTouch(f.id, TouchPhase::Began, at);
  f.down = true;
  f.at = at;
}

void TouchSteering::Move(Engine& engine, Finger& f, Vec2 at) {
  engine.System<InputSystem>().InjectTouch(f.id, TouchPhase::Moved, at);
  f.at = at;
}

void TouchSteering::Up(Engine& engine, Finger& f) {
  engine.System<InputSystem>().InjectTouch(f.id, TouchPhase::Ended, f.at);
  f.down = false;
}

void TouchSteering::Hold(Engine& engine, Finger& f, GameObject* control, bool want, Vec2 offset) {
  Vec2 min(0), max(0);
  float scale = 1;
  const bool there = control && engine.System<UiSystem>().ScreenRectOf(*control, min, max, scale);
  const UiInteractive* target = there ? control->GetComponent<UiInteractive>() : nullptr;
  if (!want || !target) {
    if (f.down) Up(engine, f);
    return;
  }
  if (const RectTransform* rt = control->GetComponent<RectTransform>(); rt && rt->rectSize().x > 0)
    scale_ = (max.x - min.x) / rt->rectSize().x;
  const Vec2 at = (min + max) * 0.5f + offset * scale_;
  if (!f.down) {
    Down(engine, f, at);
  } else if (!target->held()) {
    Up(engine, f);  // put down again next frame
  } else if (at != f.at) {
    Move(engine, f, at);
  }
}

void TouchSteering::Look(Engine& engine, GameObject* pad, Vec2 units) {
  Vec2 min(0), max(0);
  float scale = 1;
  const UiInteractive* target = pad ? pad->GetComponent<UiInteractive>() : nullptr;
  if (!target || !engine.System<UiSystem>().ScreenRectOf(*pad, min, max, scale)) {
    if (look_.down) Up(engine, look_);
    return;
  }
  const Vec2 middle = (min + max) * 0.5f, half = (max - min) * 0.5f;
  if (look_.down && !target->held()) {
    Up(engine, look_);
    return;
  }
  if (units == Vec2(0)) return;  // the thumb rests
  if (!look_.down) {
    Down(engine, look_, middle);
    return;
  }
  const Vec2 next = look_.at + units * scale_;
  if (std::fabs(next.x - middle.x) > kLookReach * half.x ||
      std::fabs(next.y - middle.y) > kLookReach * half.y) {
    // Lifted and put down again: this frame's turn is lost, as it is for a person.
    Up(engine, look_);
    std::swap(look_.id, nextLookId_);
    Down(engine, look_, middle);
    return;
  }
  Move(engine, look_, next);
}

void TouchSteering::Apply(Engine& engine, GameObject& player, const Wish& wish) {
  if (!controls_) controls_ = player.GetComponentInChildren<TouchControls>(true);
  TouchControls* tc = controls_.get();
  if (!tc || !tc->isActiveAndEnabled()) {
    for (Finger* f : {&stick_, &look_, &run_, &act_})
      if (f->down) Up(engine, *f);
    return;
  }
  if (!tc->shown()) {
    // Nothing on the screen yet: a thumb where the look pad is wakes the controls.
    if (!look_.down) {
      const DisplaySettings& d = engine.System<DisplaySettings>();
      Down(engine, look_,
           Vec2(0.75f * static_cast<float>(d.width()), 0.5f * static_cast<float>(d.height())));
    }
    return;
  }
  GameObject* stick = tc->LeftStick_.get();
  const TouchJoystick* joystick = stick ? stick->GetComponent<TouchJoystick>() : nullptr;
  const float range = joystick ? joystick->movementRange * kStickReach : 0.0f;
  Vec2 push = wish.stick;
  if (glm::length(push) > 1.0f) push = glm::normalize(push);
  Hold(engine, stick_, stick, push != Vec2(0), push * range);
  Hold(engine, run_, tc->Fire2_.get(), wish.run, Vec2(0));
  TouchPad* pad = tc->Touchpad_.get();
  Look(engine, pad ? &pad->gameObject() : nullptr, wish.look);
  // A tap: down in one frame, up in the next.
  if (act_.down) {
    Up(engine, act_);
  } else if (wish.act) {
    Vec2 min(0), max(0);
    float scale = 1;
    if (GameObject* button = tc->Fire1_.get();
        button && engine.System<UiSystem>().ScreenRectOf(*button, min, max, scale))
      Down(engine, act_, (min + max) * 0.5f);
  }
}

}  // namespace hush

#include "player/DesktopTouchInput.h"

#include "platform/input/InputSystem.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "player/ControlPreferences.h"
#include "player/TouchControls.h"

namespace hush {

void DesktopTouchInput::Reflect(TypeBuilder<DesktopTouchInput>& t) {
  t.Field("degreesPerMouseUnit", &DesktopTouchInput::degreesPerMouseUnit)
      .Field("stickDegreesPerSecond", &DesktopTouchInput::stickDegreesPerSecond);
}

void DesktopTouchInput::Awake() {
  controls_ = GetComponent<TouchControls>();
}

void DesktopTouchInput::Start() {
  keys_ = engine().System<ControlPreferences>().Get();
  const GameObject* root = &gameObject();
  while (root->parent()) root = root->parent();
  menu_ = FindRoleBelow<TouchMenuRole>(root);
}

bool DesktopTouchInput::Held(int32_t key, int32_t alt) const {
  const InputSystem& in = engine().System<InputSystem>();
  return in.GetKey(static_cast<KeyCode>(key)) || in.GetKey(static_cast<KeyCode>(alt));
}

bool DesktopTouchInput::Down(int32_t key, int32_t alt) const {
  const InputSystem& in = engine().System<InputSystem>();
  return in.GetKeyDown(static_cast<KeyCode>(key)) || in.GetKeyDown(static_cast<KeyCode>(alt));
}

void DesktopTouchInput::Update() {
  TouchControls* tc = controls_.get();
  if (!tc) return;
  InputSystem& in = engine().System<InputSystem>();

  // Capturing the cursor takes the click; later clicks act.
  if (in.GetMouseButtonDown(0) && !in.cursorLocked()) {
    in.SetCursorLocked(true);
    swallowClick_ = true;
  }
  if (!in.GetMouseButton(0)) swallowClick_ = false;

  if (Down(keys_.Pause_, keys_.PauseAlt_) || in.GetKeyDown(static_cast<KeyCode>(keys_.PadPause_))) {
    // The panel takes the controls away first: they note the capture to take it back.
    if (TouchMenuRole* m = menu_.get()) m->LoadPauseMenu();
    in.SetCursorLocked(false);
    return;
  }

  Vec2 stick((Held(keys_.Right_, keys_.RightAlt_) ? 1.0f : 0.0f) -
                 (Held(keys_.Left_, keys_.LeftAlt_) ? 1.0f : 0.0f),
             (Held(keys_.Forward_, keys_.ForwardAlt_) ? 1.0f : 0.0f) -
                 (Held(keys_.Back_, keys_.BackAlt_) ? 1.0f : 0.0f));
  if (stick == Vec2(0, 0)) stick = in.gamepadLeftStick();
  // A finger cannot push the stick further than its rim.
  if (glm::length(stick) > 1.0f) stick = glm::normalize(stick);
  if (stick != Vec2(0, 0)) tc->MoveStick(stick);

  const float look = tc->multiply_;
  Vec2 turn(0, 0);
  if (in.cursorLocked()) {
    const float k = degreesPerMouseUnit * keys_.MouseSensitivity_ * look;
    turn = Vec2(in.GetAxisRaw("Mouse X"), in.GetAxisRaw("Mouse Y")) * k;
    if (keys_.InvertY_) turn.y = -turn.y;
  }
  turn += in.gamepadRightStick() * (stickDegreesPerSecond * look * engine().clock().deltaTime());
  tc->Look(turn);

  const auto padAct = static_cast<KeyCode>(keys_.PadAct_);
  bool act = in.GetKey(padAct);
  bool actDown = in.GetKeyDown(padAct);
  for (int32_t k : {keys_.Act_, keys_.ActAlt_}) {
    const auto key = static_cast<KeyCode>(k);
    // The left button acts only on a captured cursor, and not with the click that captured it.
    if (key == KeyCode::Mouse0 && (!in.cursorLocked() || swallowClick_)) continue;
    act = act || in.GetKey(key);
    actDown = actDown || in.GetKeyDown(key);
  }
  // Only a key going down presses the button: the button goes away after each action and
  // comes back with the next thing in focus, and a key still held then must not act again
  // (a door would open and shut while the key is down).
  if (actDown) {
    tc->PressAction(true);
  } else if (!act) {
    tc->PressAction(false);
  }
  tc->PressRun(Held(keys_.Run_, keys_.RunAlt_) || in.GetKey(static_cast<KeyCode>(keys_.PadRun_)));
}

// A player who had the mouse captured before the pause panel (or a scene event) took the
// controls away has it captured again when they return, without a click that would act.
void DesktopTouchInput::OnEnable() {
  if (!recapture_) return;
  recapture_ = false;
  InputSystem& in = engine().System<InputSystem>();
  in.SetCursorLocked(true);
  swallowClick_ = in.GetMouseButton(0);
}

void DesktopTouchInput::OnDisable() {
  if (engine().System<InputSystem>().cursorLocked()) recapture_ = true;
  if (TouchControls* tc = controls_.get()) {
    tc->PressAction(false);
    tc->PressRun(false);
  }
}

}  // namespace hush

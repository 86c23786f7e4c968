/*
 * Learns a gamepad's bindings step by step and hands them to the settings object and the menu.
 * Update samples the input each frame into `actualbtn`, `pressed` and `axis`, and ConfigRoutine
 * waits on those fields, so learning depends on Update running. A stick push leads through the
 * axis path and a button press through the four-button path; both end with the action and run
 * buttons and then Done. A separate routine watches the connection.
 */
#include "player/Gamepad.h"

#include <cmath>

#include "core/Settings.h"
#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCodeCodec.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace hush {

void Gamepad::Reflect(TypeBuilder<Gamepad>& t) {
  t.Field("xAxis", &Gamepad::xAxis)
      .Field("yAxis", &Gamepad::yAxis)
      .Field("invertXAxis", &Gamepad::invertXAxis)
      .Field("invertYAxis", &Gamepad::invertYAxis)
      .Field("btnUp", &Gamepad::btnUp)
      .Field("btnDown", &Gamepad::btnDown)
      .Field("btnLeft", &Gamepad::btnLeft)
      .Field("btnRight", &Gamepad::btnRight)
      .Field("btnFire", &Gamepad::btnFire)
      .Field("btnJump", &Gamepad::btnJump)
      .Field("useAxis", &Gamepad::useAxis)
      .Field("actualbtn", &Gamepad::actualbtn)
      .Field("lastbtn", &Gamepad::lastbtn)
      .Field("pressed", &Gamepad::pressed)
      .Field("axis", &Gamepad::axis)
      .Field("deadZone", &Gamepad::deadZone)
      .Field("img1", &Gamepad::img1)
      .Field("img2", &Gamepad::img2)
      .Field("img3", &Gamepad::img3)
      .Field("img4", &Gamepad::img4)
      .Field("img5", &Gamepad::img5)
      .Field("img6", &Gamepad::img6)
      .Field("connected", &Gamepad::connected)
      .Field("step", &Gamepad::step);
  t.Method("StartConfig", &Gamepad::StartConfig).Method("Done", &Gamepad::Done);
}

void Gamepad::Awake() {
  if (GameObject* d = gameObject().Find("Description")) description_ = d->GetComponent<Text>();
  if (GameObject* i = gameObject().Find("GamepadImage")) image_ = i->GetComponent<UiImage>();
  // Set only after the text and image have been looked up; ConfigRoutine waits for it, so a
  // configuration started earlier still shows its first prompt.
  ready_ = true;
  StartRoutine(ConnectionWatch());
}

void Gamepad::Update() {
  const InputSystem& in = engine().System<InputSystem>();
  // The last held code in enumeration order wins; nothing held keeps the previous one.
  if (in.anyKey()) {
    for (KeyCode k : AllKeyCodes()) {
      if (in.GetKey(k)) actualbtn = k;
    }
  }
  // `actualbtn` keeps its value after the key is let go, so this turning false is how Accepted
  // sees a release.
  pressed = in.GetKey(actualbtn);
  axis = in.GetAxisRaw("Vertical") + in.GetAxisRaw("Horizontal");
}

// Polls once a second and logs only changes, so a gamepad plugged in or removed may be noticed
// about a second late.
Routine Gamepad::ConnectionWatch() {
  for (;;) {
    const bool now = !engine().System<InputSystem>().GetJoystickNames().empty();
    if (now && !connected) {
      connected = true;
      log::Info("Connected");
    } else if (!now && connected) {
      connected = false;
      log::Info("Disconnected");
    }
    co_await Wait(1.0f);
  }
}

void Gamepad::StartConfig() {
  config_.Stop();
  config_ = StartRoutine(ConfigRoutine());
}

void Gamepad::Show(const char* text, const std::string& image) {
  if (Text* d = description_.get()) d->text = text;
  if (UiImage* i = image_.get()) i->sprite = image;
}

// A key counts once it has been released and differs from the one accepted before. One long press
// therefore cannot answer two steps, and the same key cannot serve two steps in a row.
bool Gamepad::Accepted() {
  if (actualbtn == lastbtn || pressed) return false;
  lastbtn = actualbtn;
  return true;
}

// The learned axis for the current stick push, if it is past the dead zone.
void Gamepad::AxisFor(std::string& name, bool& invert, bool vertical, bool invertOnPositive) const {
  const InputSystem& in = engine().System<InputSystem>();
  const char* axisName = vertical ? "Vertical" : "Horizontal";
  const float v = in.GetAxisRaw(axisName);
  // Inside the dead zone nothing is written, so what was learned survives the stick's return to
  // the centre. With `invertOnPositive` false, a reading of 0.8 stores no inversion and -0.8
  // stores one.
  if (v >= deadZone) {
    name = axisName;
    invert = invertOnPositive;
  } else if (v <= -deadZone) {
    name = axisName;
    invert = !invertOnPositive;
  }
}

Routine Gamepad::ConfigRoutine() {
  while (!ready_) co_await NextFrame();
  const auto centred = [this] { return std::fabs(axis) <= deadZone; };

  step = 1;
  Show("press up", img1);
  actualbtn = lastbtn = KeyCode::None;
  xAxis.clear();
  yAxis.clear();
  for (;;) {
    co_await NextFrame();
    AxisFor(yAxis, invertYAxis, true, false);
    AxisFor(yAxis, invertYAxis, false, true);
    // The step waits for the stick to come back to the centre, so the same push is not read as the
    // answer to the next prompt. This test comes before Accepted, so if both would pass in one
    // frame, the axis wins.
    if (!yAxis.empty() && centred()) {
      useAxis = true;
      // A key code seen during the push is marked as used, or the next step could take it for a
      // new press.
      lastbtn = actualbtn;
      break;
    }
    if (Accepted()) {
      useAxis = false;
      btnUp = lastbtn;
      break;
    }
  }

  step = 2;
  Show("press left", img2);
  bool skipToAction = false;
  for (;;) {
    co_await NextFrame();
    // Only the axis not used for up is read here, so the two directions never share one.
    if (yAxis == "Horizontal") {
      AxisFor(xAxis, invertXAxis, true, false);
    } else {
      AxisFor(xAxis, invertXAxis, false, true);
    }
    if (!xAxis.empty() && centred() && useAxis) {
      lastbtn = actualbtn;
      skipToAction = true;
      break;
    }
    if (!useAxis && Accepted()) {
      btnLeft = lastbtn;
      break;
    }
  }

  // An axis covers both of its directions, so down and right are asked for only when movement was
  // learned as buttons.
  if (!skipToAction) {
    step = 3;
    Show("press down", img3);
    do co_await NextFrame();
    while (!Accepted());
    btnDown = lastbtn;

    step = 4;
    Show("press right", img4);
    do co_await NextFrame();
    while (!Accepted());
    btnRight = lastbtn;
  }

  step = 5;
  Show("press action button", img5);
  // Waiting a frame before each test lets Update refresh the input first. The action button must
  // differ from the last key recorded, and the run button from the action button.
  do co_await NextFrame();
  while (!Accepted());
  btnFire = lastbtn;

  step = 6;
  Show("press run button", img6);
  do co_await NextFrame();
  while (!Accepted());
  btnJump = lastbtn;
  if (Text* d = description_.get()) d->text.clear();
  step = 0;
  Done();
}

// The menu is told even when no settings object is found. The search starts at this object and
// climbs, stopping at the first one that has the role, so menus further up are not called.
void Gamepad::Done() {
  if (GameObject* o = engine().Find("Settings")) {
    if (Settings* s = o->GetComponent<Settings>()) {
      s->xAxis = xAxis;
      s->yAxis = yAxis;
      s->xAxisInv = invertXAxis;
      s->yAxisInv = invertYAxis;
      s->btnFire1 = static_cast<int>(btnFire);
      s->btnFire2 = static_cast<int>(btnJump);
      s->btnUp = static_cast<int>(btnUp);
      s->btnLeft = static_cast<int>(btnLeft);
      s->btnDown = static_cast<int>(btnDown);
      s->btnRight = static_cast<int>(btnRight);
    }
  }
  for (GameObject* o = &gameObject(); o; o = o->parent()) {
    if (GamepadMenuRole* menu = RoleOn<GamepadMenuRole>(o)) {
      menu->GamepadMenu_Done();
      break;
    }
  }
}

}  // namespace hush

/*
 * Keeps two things apart: which controls the current layout has, and whether the controls are
 * visible yet. The mode calls change the layout, the first touch (or the reflected flag) makes it
 * visible, and both end in one step that switches the child objects on or off. The desktop calls
 * raise the same events as the on-screen widgets and are checked against the layout only, so they
 * work while the controls are still hidden. Held buttons are remembered, so that each press is
 * paired with one release even when the layout changes in between.
 */
#include "player/TouchControls.h"

#include <algorithm>

#include "platform/input/InputSystem.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchJoystick.h"
#include "platform/ui/TouchPad.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace hush {

void TouchControls::Reflect(TypeBuilder<TouchControls>& t) {
  t.Field("_LeftStick", &TouchControls::LeftStick_)
      .Field("_Fire1", &TouchControls::Fire1_)
      .Field("_Fire2", &TouchControls::Fire2_)
      .Field("_Touchpad", &TouchControls::Touchpad_)
      .Field("_Fire1Btn", &TouchControls::Fire1Btn_)
      .Field("_Fire1Image", &TouchControls::Fire1Image_)
      .Field("_origXTouchSensitivity", &TouchControls::origXTouchSensitivity_)
      .Field("_origYTouchSensitivity", &TouchControls::origYTouchSensitivity_)
      .Field("_multiply", &TouchControls::multiply_)
      .Field("_HandIcon", &TouchControls::HandIcon_)
      .Field("_GrabIcon", &TouchControls::GrabIcon_)
      .Field("_CrouchIcon", &TouchControls::CrouchIcon_)
      .Field("_StandIcon", &TouchControls::StandIcon_)
      .Field("showWithoutTouch", &TouchControls::showWithoutTouch)
      .Plays<TouchControlsRole>();
  t.Method("Mode_Standard", &TouchControls::Mode_Standard)
      .Method("Mode_Interact", &TouchControls::Mode_Interact)
      .Method("Mode_Watching", &TouchControls::Mode_Watching)
      .Method("SetFire1Icon", &TouchControls::SetFire1Icon)
      .Method("SetTouchPadSpeed", &TouchControls::SetTouchPadSpeed)
      .Method("Action", &TouchControls::Action);
}

GameObject* TouchControls::Child(int index) const {
  const auto& c = gameObject().children();
  return index < static_cast<int>(c.size()) ? c[static_cast<size_t>(index)] : nullptr;
}

void TouchControls::Awake() {
  // Only empty references are filled in, so one that is already set wins over the child order. The
  // button, image, stick and run lookups further down depend on these.
  if (!LeftStick_) LeftStick_ = Child(0);
  if (!Fire1_) Fire1_ = Child(2);
  if (!Fire2_) Fire2_ = Child(3);
  if (!Touchpad_) {
    if (GameObject* pad = gameObject().Find("LookTouchPad"))
      Touchpad_ = pad->GetComponent<TouchPad>();
  }
  if (GameObject* f = Fire1_.get()) {
    if (!Fire1Btn_) Fire1Btn_ = f->GetComponent<TouchButton>();
    if (!Fire1Image_) Fire1Image_ = f->GetComponent<UiImage>();
  }
  if (TouchPad* pad = Touchpad_.get()) {
    origXTouchSensitivity_ = pad->xTouchSensitivity;
    origYTouchSensitivity_ = pad->yTouchSensitivity;
  }
  stick_ = LeftStick_ ? LeftStick_->GetComponent<TouchJoystick>() : nullptr;
  run_ = Fire2_ ? Fire2_->GetComponent<TouchButton>() : nullptr;
  // The interaction controller is a sibling of "Interface" under the player's root.
  const GameObject* root = &gameObject();
  while (root->parent()) root = root->parent();
  interactions_ = FindRoleBelow<InteractionsRole>(root);
  shown_ = showWithoutTouch;
  // The button reference is resolved by now, so an icon number stored earlier can reach it.
  ShowIcon();
  Apply();
}

void TouchControls::Update() {
  // Nothing sets the flag back, so one touch shows the controls for good.
  if (!shown_ && engine().System<InputSystem>().touchCount() > 0) {
    shown_ = true;
    Apply();
    // The touch that woke the controls went to them while they were still hidden.
    engine().System<UiSystem>().OfferHeldTouches();
  }
}

void TouchControls::SetLayout(bool stick, bool run, bool action) {
  stickOn_ = stick;
  runOn_ = run;
  actionOn_ = action;
  // A button switched off under a held key would never report its release.
  if (!actionOn_ && actionHeld_) PressAction(false);
  // A release passes the guard in PressRun although the layout flag is already off. It goes out
  // before Apply deactivates the button's object.
  if (!runOn_ && runHeld_) PressRun(false);
  Apply();
}

void TouchControls::Apply() {
  if (GameObject* s = LeftStick_.get()) s->SetActive(stickOn_ && shown_);
  if (GameObject* r = Fire2_.get()) r->SetActive(runOn_ && shown_);
  if (GameObject* a = Fire1_.get()) a->SetActive(actionOn_ && shown_);
  // The look pad belongs to all three layouts, so only visibility decides here.
  if (TouchPad* pad = Touchpad_.get()) pad->gameObject().SetActive(shown_);
}

void TouchControls::Mode_Standard() {
  SetLayout(true, true, false);
}

void TouchControls::Mode_Interact() {
  SetLayout(true, true, true);
}

void TouchControls::Mode_Watching() {
  SetLayout(false, false, true);
}

void TouchControls::SetFire1Icon(int _num) {
  // Kept for controls that have not woken yet: the thing in focus then is still in focus when
  // they do.
  icon_ = _num;
  ShowIcon();
}

void TouchControls::ShowIcon() {
  TouchButton* btn = Fire1Btn_.get();
  // Until a number has been asked for, the authored picture stays.
  if (!btn || !icon_) return;
  // Numbers other than 2, 3 and 4 fall back to the hand.
  const std::string& icon = *icon_ == 2   ? GrabIcon_
                            : *icon_ == 3 ? CrouchIcon_
                            : *icon_ == 4 ? StandIcon_
                                          : HandIcon_;
  btn->normalSprite = icon;
  btn->pressedSprite = icon;
  if (UiImage* img = Fire1Image_.get()) img->sprite = icon;
}

void TouchControls::SetTouchPadSpeed(float nextMultiply) {
  multiply_ = nextMultiply;
  if (TouchPad* pad = Touchpad_.get()) {
    // Scaling starts from the captured speeds, so calls do not add up: with an authored 0.2, a
    // factor of 2 gives 0.4 and a later factor of 1 gives 0.2 again.
    pad->xTouchSensitivity = origXTouchSensitivity_ * multiply_;
    pad->yTouchSensitivity = origYTouchSensitivity_ * multiply_;
  }
}

void TouchControls::Action() {
  if (InteractionsRole* i = interactions_.get()) i->Action();
}

void TouchControls::MoveStick(Vec2 axis) {
  // Nothing is latched here: the caller has to report the stick every frame it is held.
  if (!stickOn_) return;
  if (TouchJoystick* s = stick_.get()) s->onMove.Invoke(Vec3(axis.x, axis.y, 0));
}

void TouchControls::PressAction(bool down) {
  // Repeats are dropped, and so is a press while the layout lacks the button; a release of a held
  // button always goes through.
  if (down == actionHeld_ || (down && !actionOn_)) return;
  // Set before the event: if a listener changes the layout during the press, SetLayout sees the
  // button as held and releases it, and the later real release is then ignored as a repeat.
  actionHeld_ = down;
  if (TouchButton* b = Fire1Btn_.get()) {
    (down ? b->onPress : b->onRelease).Invoke();
  }
}

void TouchControls::PressRun(bool down) {
  if (down == runHeld_ || (down && !runOn_)) return;
  runHeld_ = down;
  if (TouchButton* b = run_.get()) {
    (down ? b->onPress : b->onRelease).Invoke();
  }
}

void TouchControls::Look(Vec2 degrees) {
  TouchPad* pad = Touchpad_.get();
  if (!pad || degrees == Vec2(0, 0)) return;
  if (GameObject* h = pad->horizontalTarget.get()) {
    Vec3 e = h->transform().localEulerAngles();
    // Yaw has no limit, unlike the pitch below.
    e.y += degrees.x;
    h->transform().SetLocalEulerAngles(e);
  }
  if (GameObject* v = pad->verticalTarget.get()) {
    Vec3 e = v->transform().localEulerAngles();
    // Angles above 180 become negative so that the clamp works across level: 350 turns into -10,
    // and looking up by 5 gives -15. Unconverted, 345 would be cut to the upper limit.
    const float pitch = e.x > 180.0f ? e.x - 360.0f : e.x;
    // Looking up is a negative pitch.
    e.x = std::clamp(pitch - degrees.y, pad->minPitch, pad->maxPitch);
    v->transform().SetLocalEulerAngles(e);
  }
}

}  // namespace hush

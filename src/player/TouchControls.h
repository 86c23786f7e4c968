#pragma once
// The on-screen controls of the touchscreen mode (object "TouchControls" under the player's
// "Interface"): movement stick, look pad, action button with an icon that tells what the
// action will do, and run button; three layouts chosen by the interaction controller and a
// look sensitivity set from the in-game menu.
//
// On a desktop the same controls answer to the keyboard, the mouse and a gamepad
// (DesktopTouchInput on the same object); their pictures show once a touch arrives, so a
// desktop player sees no stick they cannot use. The layout is kept either way.

#include <optional>
#include <string>

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/InteractionsRole.h"
#include "roles/TouchControlsRole.h"

namespace hush {

class TouchButton;
class TouchJoystick;
class TouchPad;
class UiImage;

class TouchControls : public Behaviour, public TouchControlsRole {
  HUSH_COMPONENT(TouchControls, Behaviour)
 public:
  static void Reflect(TypeBuilder<TouchControls>& t);

  /// The movement stick (default: child 0), the action button (child 2), the run button
  /// (child 3).
  Ref<GameObject> LeftStick_, Fire1_, Fire2_;
  /// The look pad (default: child "LookTouchPad").
  Ref<TouchPad> Touchpad_;
  /// The action button and its picture (on `_Fire1`).
  Ref<TouchButton> Fire1Btn_;
  Ref<UiImage> Fire1Image_;
  /// The look pad's authored speeds, captured at creation (degrees per canvas unit).
  float origXTouchSensitivity_ = 0, origYTouchSensitivity_ = 0;
  /// The look sensitivity factor.
  float multiply_ = 1.0f;
  /// Action button pictures: hand (default), grab (2), crouch (3), stand (4).
  std::string HandIcon_, GrabIcon_, CrouchIcon_, StandIcon_;
  /// Show the pictures before any touch arrives (a touch screen known to be there).
  bool showWithoutTouch = false;

  // TouchControlsRole.
  void Mode_Standard() override;
  void Mode_Interact() override;
  void Mode_Watching() override;
  void SetFire1Icon(int _num) override;
  void SetTouchPadSpeed(float nextMultiply) override;

  /// The action button's press: the interaction controller's action (bound in the template).
  void Action();

  // For the desktop input, in the layout's terms.
  bool stickOn() const { return stickOn_; }
  bool actionOn() const { return actionOn_; }
  bool runOn() const { return runOn_; }
  /// Reports the stick as a finger would, each axis -1..1.
  void MoveStick(Vec2 axis);
  /// Presses or releases the action or run button as a finger would.
  void PressAction(bool down);
  void PressRun(bool down);
  /// Turns the look pad's targets by `degrees` (x right, y up), within its pitch limits.
  void Look(Vec2 degrees);
  /// The pictures are shown (a touch arrived, or showWithoutTouch).
  bool shown() const { return shown_; }

  void Awake() override;
  void Update() override;

 private:
  void SetLayout(bool stick, bool run, bool action);
  void Apply();
  void ShowIcon();
  GameObject* Child(int index) const;

  Ref<TouchJoystick> stick_;
  Ref<TouchButton> run_;
  RoleRef<InteractionsRole> interactions_;
  bool stickOn_ = true, runOn_ = true, actionOn_ = false;
  bool shown_ = false;
  bool actionHeld_ = false, runHeld_ = false;
  // The icon last asked for (SetFire1Icon's number); none yet: the authored picture.
  std::optional<int> icon_;
};

}  // namespace hush

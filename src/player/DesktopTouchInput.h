#pragma once
// The standard (touchscreen) control mode on a desktop: the keyboard, the captured mouse and a
// game controller drive the touch controls on the same object as fingers would. Keys bound in
// the "Controls" record and the left stick feed the movement stick, the captured mouse and the
// right stick the look pad, the action keys (E, the left button while the cursor is captured)
// and the south button the action button, the run keys (Shift) and the east button the run
// button, the pause keys (Escape, P) and start the in-game menu's pause. A left click
// captures the cursor; pausing lets it go, and the controls coming back take it again.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "player/SaveTypeControls.h"
#include "roles/TouchMenuRole.h"

namespace hush {

class TouchControls;

class DesktopTouchInput : public Behaviour {
  HUSH_COMPONENT(DesktopTouchInput, Behaviour)
 public:
  static void Reflect(TypeBuilder<DesktopTouchInput>& t);

  /// Degrees turned per unit of "Mouse X" / "Mouse Y", before the sensitivities.
  float degreesPerMouseUnit = 2.0f;
  /// Degrees per second of a right stick pushed fully, before the look sensitivity.
  float stickDegreesPerSecond = 120.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Held(int32_t key, int32_t alt) const;
  bool Down(int32_t key, int32_t alt) const;

  Ref<TouchControls> controls_;
  RoleRef<TouchMenuRole> menu_;
  SaveTypeControls keys_;
  bool swallowClick_ = false;  // the click that captured the cursor is still held
  bool recapture_ = false;     // the cursor was captured when the controls went away
};

}  // namespace hush

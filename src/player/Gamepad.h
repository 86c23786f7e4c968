#pragma once
// The gamepad binding screen of the main menu ("VRGamepad"): a sequence that learns movement
// (two axes, or four buttons), the action button and the run button from what the player
// presses, then stores them in the settings object and tells the main menu. It also watches
// whether a gamepad is connected.

#include <string>

#include "platform/input/KeyCode.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/GamepadMenuRole.h"

namespace hush {

class Text;
class UiImage;

class Gamepad : public Behaviour {
  HUSH_COMPONENT(Gamepad, Behaviour)
 public:
  static void Reflect(TypeBuilder<Gamepad>& t);

  /// Learned axis names ("Horizontal"/"Vertical"; empty: none) and their inversions.
  std::string xAxis, yAxis;
  bool invertXAxis = false, invertYAxis = false;
  /// Learned buttons (`btnJump` is the run button).
  KeyCode btnUp = KeyCode::None, btnDown = KeyCode::None, btnLeft = KeyCode::None,
          btnRight = KeyCode::None, btnFire = KeyCode::None, btnJump = KeyCode::None;
  /// Movement was learned as axes.
  bool useAxis = false;
  /// The key most recently seen held, and the key accepted in the previous step.
  KeyCode actualbtn = KeyCode::None, lastbtn = KeyCode::None;
  /// `actualbtn` is held this frame.
  bool pressed = false;
  /// Raw "Vertical" + raw "Horizontal" this frame.
  float axis = 0;
  /// Axis threshold.
  float deadZone = 0.1f;
  /// One picture per step.
  std::string img1, img2, img3, img4, img5, img6;
  /// A gamepad is connected.
  bool connected = false;
  /// The step shown now (1..6; 0 while idle).
  int step = 0;

  /// Stops a configuration in progress and starts learning anew.
  void StartConfig();
  /// Stores the bindings in the settings object and tells the main menu.
  void Done();

  void Awake() override;
  void Update() override;

 private:
  Routine ConfigRoutine();
  Routine ConnectionWatch();
  void Show(const char* text, const std::string& image);
  bool Accepted();
  void AxisFor(std::string& name, bool& invert, bool vertical, bool invertOnPositive) const;

  Ref<Text> description_;
  Ref<UiImage> image_;
  bool ready_ = false;
  RoutineHandle config_;
};

}  // namespace hush

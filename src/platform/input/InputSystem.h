#pragma once
// Keyboard, mouse, game controllers and touches, sampled once at the start of each frame.
// Real devices (SDL events) and injected input (the headless runner's script, tests) go
// through the same queue, so both drive exactly the same state.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/input/GamepadFamily.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/scene/EngineSystem.h"

namespace hush {

class GamepadDevices;

class InputSystem : public EngineSystem {
 public:
  explicit InputSystem(Engine& engine);
  ~InputSystem() override;

  int order() const override { return 0; }
  void OnFrameBegin() override;

  /// Opens SDL's event and game-controller subsystems: from now on real events are polled
  /// every frame (window close requests quit the engine). False with `error` on failure.
  bool AttachDevices(std::string& error);
  bool devicesAttached() const { return devices_ != nullptr; }

  // --- Keys and buttons (keyboard, mouse buttons Mouse0.., joystick buttons) ---
  /// Held during this frame.
  bool GetKey(KeyCode k) const;
  /// Went down in this frame.
  bool GetKeyDown(KeyCode k) const;
  /// Went up in this frame.
  bool GetKeyUp(KeyCode k) const;
  /// Some key or button is held.
  bool anyKey() const { return heldCount_ > 0; }
  /// Mouse button 0 left, 1 right, 2 middle.
  bool GetMouseButton(int button) const { return GetKey(MouseButtonKey(button)); }
  bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseButtonKey(button)); }
  bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseButtonKey(button)); }

  // --- Named axes: "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel",
  // "Jump", "Fire1", "Fire2", "Fire3", "Submit", "Cancel" ---
  /// Smoothed value, -1..1 for key and stick axes; mouse axes are motion this frame.
  /// Unknown names read 0 (logged once).
  float GetAxis(std::string_view name) const;
  /// Unsmoothed value: -1, 0 or 1 from keys, the stick's value past its dead zone.
  float GetAxisRaw(std::string_view name) const;
  /// An axis used as a button ("Jump"): its positive side is held / went down / went up.
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  /// True when `name` is one of the axes above.
  static bool IsAxisName(std::string_view name);

  // --- Mouse ---
  /// Pixels, origin at the bottom-left of the screen.
  Vec2 mousePosition() const { return mousePosition_; }
  /// Wheel movement this frame (y: away from the user positive).
  Vec2 mouseScrollDelta() const { return scroll_; }
  /// A locked (captured) cursor is hidden and reports only motion; the device mouse feeds
  /// "Mouse X/Y" only while it is locked.
  bool cursorLocked() const { return cursorLocked_; }
  /// The game's window has the keyboard focus (always, headless, unless a test takes it).
  bool focused() const { return focused_; }
  /// The window gained or lost the focus: components hear OnApplicationPause(!focused).
  void SetFocused(bool focused);
  void SetCursorLocked(bool locked);

  // --- Touches ---
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// Touch i of this frame, 0 <= i < touchCount().
  const Touch& GetTouch(int i) const { return touches_[static_cast<size_t>(i)]; }

  // --- Game controllers ---
  /// Names of the connected game controllers, in connection order.
  const std::vector<std::string>& GetJoystickNames() const { return joystickNames_; }
  /// The family of the first connected pad, whose button names prompts use (Xbox: none).
  GamepadFamily gamepadFamily() const { return gamepadFamily_; }
  /// The family the virtual gamepad claims to be; before it is plugged in.
  void SetVirtualGamepadFamily(GamepadFamily family);
  /// A connected device reports a gyroscope.
  bool gyroscopeAvailable() const { return gyroscope_; }
  /// Left and right stick of the first game controller whose stick is out of its dead zone,
  /// each axis -1..1 (y forward); zero without one.
  Vec2 gamepadLeftStick() const { return leftStick_; }
  Vec2 gamepadRightStick() const { return rightStick_; }

  // --- A virtual game controller (SDL's, standard layout), for tests and scripted runs ---
  /// Attaches the devices if needed and plugs the pad in; it connects from the next frame.
  bool AttachVirtualGamepad(std::string& error);
  /// Unplugs it; harmless when none is plugged in.
  void DetachVirtualGamepad();
  /// SDL game-controller axis 0..5 (left x, left y (down positive), right x, right y, the
  /// triggers) to -1..1; button 0..14 (0 south, 1 east, 2 west, 3 north, 6 start).
  void SetVirtualGamepadAxis(int axis, float value);
  void SetVirtualGamepadButton(int button, bool down);

  // --- Injection (applied at the start of the next frame, like device events) ---
  void InjectKey(KeyCode k, bool down);
  /// Mouse button 0..6; `delayFrames` postpones it (a click is down now, up next frame).
  void InjectMouseButton(int button, bool down, int delayFrames = 0);
  /// Moves the pointer to `pixels` (bottom-left origin); the motion feeds "Mouse X/Y".
  void InjectMousePosition(Vec2 pixels, int delayFrames = 0);
  /// Sets an axis. Mouse axes ("Mouse X", "Mouse Y", "Mouse ScrollWheel") hold for one
  /// frame; the others hold until injected again (0 hands the axis back to the devices).
  /// False for an unknown axis name.
  bool InjectAxis(std::string_view name, float value);
  /// A finger going down, moving or up at `pixels` (bottom-left origin).
  void InjectTouch(int fingerId, TouchPhase phase, Vec2 pixels);

 private:
  enum class EventKind : uint8_t { Key, MouseMove, MouseDelta, Scroll, Touch, Axis };
  struct Event {
    EventKind kind;
    int code = 0;  // key code, finger id, axis index
    TouchPhase phase = TouchPhase::Began;
    bool down = false;
    Vec2 v{0, 0};
    int64_t frame = 0;  // applied at the first frame >= this
  };
  struct AxisState {
    float value = 0;     // smoothed
    float raw = 0;       // this frame, before the injected override
    float injected = 0;  // override value
    bool hasInjected = false;
  };

  void Queue(Event e);
  void ApplyEvent(const Event& e);
  void SetKey(KeyCode k, bool down);
  void BeginTouchFrame();
  void UpdateAxes(float dt);
  int AxisIndex(std::string_view name) const;
  /// Window pixels (top-left origin) to screen pixels (bottom-left origin, game resolution).
  Vec2 ToScreen(float x, float y) const;

  std::unique_ptr<GamepadDevices> devices_;
  std::array<uint8_t, kKeyCodeCount> held_{};
  std::array<uint8_t, kKeyCodeCount> down_{};
  std::array<uint8_t, kKeyCodeCount> up_{};
  std::vector<uint16_t> changed_;  // codes whose down/up flags are set this frame
  int heldCount_ = 0;
  std::vector<Event> queue_;
  std::vector<Event> later_;
  std::vector<AxisState> axes_;
  Vec2 leftStick_{0, 0}, rightStick_{0, 0};
  Vec2 mousePosition_{0, 0};
  Vec2 mouseDelta_{0, 0};
  Vec2 scroll_{0, 0};
  std::vector<Touch> touches_;
  std::vector<std::string> joystickNames_;
  GamepadFamily gamepadFamily_ = GamepadFamily::Xbox;
  GamepadFamily virtualFamily_ = GamepadFamily::Xbox;
  int64_t frame_ = 0;
  bool cursorLocked_ = false;
  bool focused_ = true;
  bool gyroscope_ = false;
  mutable bool warnedUnknownAxis_ = false;
};

}  // namespace hush

/*
 * Turns SDL events and injected input into per-frame keys, mouse motion, touches and named axes.
 * OnFrameBegin does the work in a fixed order: it clears the last frame's edges and deltas,
 * gathers device events and due delayed ones behind whatever was injected since, applies the
 * queue, and updates the axes last. The getters then only read that result. Mouse and pad buttons
 * are key codes too, so they share the keyboard's path, and without attached devices injected
 * input is the only source.
 */
#include "platform/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/input/GamepadDevices.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/scene/Engine.h"

namespace hush {

namespace {

// What drives an axis besides its keys. The stick sources still read keys first, while `Keys`
// means keys and buttons alone.
enum class AxisSource : uint8_t { Keys, StickX, StickY, MouseX, MouseY, Wheel };

// Unused key places are filled with kNone, which each loop over them has to skip.
struct AxisDef {
  std::string_view name;
  KeyCode positive[3];
  KeyCode negative[2];
  AxisSource source;
};

constexpr KeyCode kNone = KeyCode::None;

// Key and stick bindings of the named axes. Buttons used as axes ("Jump", "Fire1") have only
// a positive side.
constexpr AxisDef kAxes[] = {
    {"Horizontal",
     {KeyCode::D, KeyCode::RightArrow, kNone},
     {KeyCode::A, KeyCode::LeftArrow},
     AxisSource::StickX},
    {"Vertical",
     {KeyCode::W, KeyCode::UpArrow, kNone},
     {KeyCode::S, KeyCode::DownArrow},
     AxisSource::StickY},
    {"Mouse X", {kNone, kNone, kNone}, {kNone, kNone}, AxisSource::MouseX},
    {"Mouse Y", {kNone, kNone, kNone}, {kNone, kNone}, AxisSource::MouseY},
    {"Mouse ScrollWheel", {kNone, kNone, kNone}, {kNone, kNone}, AxisSource::Wheel},
    {"Jump", {KeyCode::Space, KeyCode::JoystickButton0, kNone}, {kNone, kNone}, AxisSource::Keys},
    {"Fire1",
     {KeyCode::LeftControl, KeyCode::Mouse0, KeyCode::JoystickButton0},
     {kNone, kNone},
     AxisSource::Keys},
    {"Fire2",
     {KeyCode::LeftAlt, KeyCode::Mouse1, KeyCode::JoystickButton1},
     {kNone, kNone},
     AxisSource::Keys},
    {"Fire3",
     {KeyCode::LeftShift, KeyCode::Mouse2, KeyCode::JoystickButton2},
     {kNone, kNone},
     AxisSource::Keys},
    {"Submit",
     {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::JoystickButton0},
     {kNone, kNone},
     AxisSource::Keys},
    {"Cancel",
     {KeyCode::Escape, KeyCode::JoystickButton1, kNone},
     {kNone, kNone},
     AxisSource::Keys},
};
// `axes_` has one state for each entry of kAxes, so one index serves both.
constexpr int kAxisCount = static_cast<int>(sizeof(kAxes) / sizeof(kAxes[0]));

// Counts of mouse motion to axis units, and wheel steps to axis units. With the look's 2
// degrees a unit a count turns 0.05 degrees, 7,200 counts a turn (about 23 cm at 800 dpi):
// the unhurried look of a game of creeping and listening, where a twitch would throw the
// view about. Scripted and injected axis values are units and do not change with it.
constexpr float kMouseSensitivity = 0.025f;
constexpr float kWheelSensitivity = 0.1f;
// Units per second key axes move towards their target and fall back to rest.
constexpr float kKeySensitivity = 3.0f;
// At 3 units a second a key axis needs a third of a second between rest and full: 20 frames of
// 0.05 at 60 frames a second.
constexpr float kKeyGravity = 3.0f;

// These axes measure motion within one frame, so an injected value lasts for one frame only. Other
// axes keep theirs until it is set to 0.
bool IsMouseAxis(AxisSource s) {
  return s == AxisSource::MouseX || s == AxisSource::MouseY || s == AxisSource::Wheel;
}

// Works on key codes, which follow the keyboard layout, not on physical positions. The range cases
// rely on both enumerations running without gaps: SDLK_c is SDLK_a + 2 and so becomes KeyCode::A +
// 2.
KeyCode KeyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  // SDL places keypad 0 after keypad 9, so it can't join this range and has its own case below.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
  }
  switch (k) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_PAUSE:
      return KeyCode::Pause;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // the phone's back key
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_QUOTE:
      return KeyCode::Quote;
    case SDLK_COMMA:
      return KeyCode::Comma;
    case SDLK_MINUS:
      return KeyCode::Minus;
    case SDLK_PERIOD:
      return KeyCode::Period;
    case SDLK_SLASH:
      return KeyCode::Slash;
    case SDLK_SEMICOLON:
      return KeyCode::Semicolon;
    case SDLK_EQUALS:
      return KeyCode::Equals;
    case SDLK_LEFTBRACKET:
      return KeyCode::LeftBracket;
    case SDLK_BACKSLASH:
      return KeyCode::Backslash;
    case SDLK_RIGHTBRACKET:
      return KeyCode::RightBracket;
    case SDLK_BACKQUOTE:
      return KeyCode::BackQuote;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_KP_0:
      return KeyCode::Keypad0;
    case SDLK_KP_PERIOD:
      return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE:
      return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY:
      return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS:
      return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS:
      return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER:
      return KeyCode::KeypadEnter;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_CAPSLOCK:
      return KeyCode::CapsLock;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    default:
      return KeyCode::None;
  }
}

// A switch rather than a subtraction, because SDL numbers the middle button before the right one
// and here right is 1 and middle is 2. The caller drops -1.
int MouseButtonFromSdl(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      return -1;
  }
}

}  // namespace

InputSystem::InputSystem(Engine& engine) : EngineSystem(engine), axes_(kAxisCount) {
  // Starting capacities, not limits: they spare ordinary frames an allocation.
  queue_.reserve(64);
  later_.reserve(16);
  changed_.reserve(32);
  touches_.reserve(10);
}

InputSystem::~InputSystem() = default;

// Can be called repeatedly; once the devices are open it does nothing. Until then OnFrameBegin
// doesn't poll SDL at all.
bool InputSystem::AttachDevices(std::string& error) {
  if (devices_) return true;
  devices_ = GamepadDevices::Open(error);
  return devices_ != nullptr;
}

// Scales window coordinates to display pixels and flips y to grow upwards. With a 1920x1080 native
// size and a 960x540 display, (480, 270) becomes (240, 405). The max calls keep a size of 0 from
// causing a division by zero.
Vec2 InputSystem::ToScreen(float x, float y) const {
  const DisplaySettings& d = engine().System<DisplaySettings>();
  const float sx =
      static_cast<float>(std::max(1, d.width())) / static_cast<float>(std::max(1, d.nativeWidth()));
  const float sy = static_cast<float>(std::max(1, d.height())) /
                   static_cast<float>(std::max(1, d.nativeHeight()));
  return Vec2(x * sx, (static_cast<float>(d.nativeHeight()) - y) * sy);
}

// `queue_` is emptied by the next OnFrameBegin, so only events due after that wait in `later_`.
// With `frame_` at 10, a delay of 0 means frame 11 and goes to `queue_`; a delay of 2 means frame
// 13 and waits.
void InputSystem::Queue(Event e) {
  if (e.frame > frame_ + 1) {
    later_.push_back(e);
  } else {
    queue_.push_back(e);
  }
}

void InputSystem::InjectKey(KeyCode k, bool down) {
  Event e{EventKind::Key};
  e.code = static_cast<int>(k);
  e.down = down;
  Queue(e);
}

void InputSystem::InjectMouseButton(int button, bool down, int delayFrames) {
  if (button < 0 || button > 6) return;
  Event e{EventKind::Key};
  // Sent as a key event, so held state and edges work as for the keyboard.
  e.code = static_cast<int>(MouseButtonKey(button));
  e.down = down;
  e.frame = frame_ + 1 + std::max(0, delayFrames);
  Queue(e);
}

// Takes display pixels with y upwards, as ToScreen returns them. The motion is worked out from the
// previous position when the event is applied, so it moves the mouse axes even while the cursor is
// free.
void InputSystem::InjectMousePosition(Vec2 pixels, int delayFrames) {
  Event e{EventKind::MouseMove};
  e.v = pixels;
  e.frame = frame_ + 1 + std::max(0, delayFrames);
  Queue(e);
}

// An unknown name gives false without a warning. The value is not clamped, and on a key or stick
// axis it holds until 0 is injected.
bool InputSystem::InjectAxis(std::string_view name, float value) {
  const int i = AxisIndex(name);
  if (i < 0) return false;
  Event e{EventKind::Axis};
  e.code = i;
  e.v.x = value;
  Queue(e);
  return true;
}

void InputSystem::InjectTouch(int fingerId, TouchPhase phase, Vec2 pixels) {
  Event e{EventKind::Touch};
  e.code = fingerId;
  e.phase = phase;
  e.v = pixels;
  Queue(e);
}

void InputSystem::SetVirtualGamepadFamily(GamepadFamily family) {
  // Only remembered here: a pad that is already attached keeps its family until it is detached and
  // attached again.
  virtualFamily_ = family;
}

bool InputSystem::AttachVirtualGamepad(std::string& error) {
  if (!AttachDevices(error)) return false;
  // Has to come before AttachVirtual, which reads the family to choose the device's ids.
  devices_->SetVirtualFamily(virtualFamily_);
  return devices_->AttachVirtual(error);
}

void InputSystem::DetachVirtualGamepad() {
  if (devices_) devices_->DetachVirtual();
}

void InputSystem::SetVirtualGamepadAxis(int axis, float value) {
  if (devices_) devices_->SetVirtualAxis(axis, value);
}

void InputSystem::SetVirtualGamepadButton(int button, bool down) {
  if (devices_) devices_->SetVirtualButton(button, down);
}

// The flag is kept even without a window, since OnFrameBegin uses it to decide whether mouse
// motion turns the view. SDL is asked only once its video subsystem is running.
void InputSystem::SetCursorLocked(bool locked) {
  cursorLocked_ = locked;
  if (devices_ && SDL_WasInit(SDL_INIT_VIDEO))
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

void InputSystem::SetKey(KeyCode k, bool down) {
  const int i = static_cast<int>(k);
  // The code indexes three arrays below, so anything outside them is dropped.
  if (i <= 0 || i >= kKeyCodeCount) return;
  const size_t u = static_cast<size_t>(i);
  if (down == (held_[u] != 0)) return;  // key repeat, or a release we never saw pressed
  held_[u] = down;
  // The count stays exact because only real changes get past the check above.
  heldCount_ += down ? 1 : -1;
  (down ? down_ : up_)[u] = 1;
  // Tells the next OnFrameBegin which edge flags to clear. A key released and pressed again in one
  // frame is listed twice, which does no harm.
  changed_.push_back(static_cast<uint16_t>(i));
}

// Ended and cancelled touches stay readable for one frame and go here. The others rest as
// Stationary until this frame's events say otherwise, so this has to run before the events are
// applied.
void InputSystem::BeginTouchFrame() {
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0, 0);
  }
}

void InputSystem::ApplyEvent(const Event& e) {
  switch (e.kind) {
    case EventKind::Key:
      SetKey(static_cast<KeyCode>(e.code), e.down);
      break;
    case EventKind::MouseMove:
      // Several moves in one frame add up: from x = 100 to 110 and then 115 gives a delta of 15.
      mouseDelta_ += e.v - mousePosition_;
      mousePosition_ = e.v;
      break;
    // Carries motion only; OnFrameBegin has already stored the pointer's position.
    case EventKind::MouseDelta:
      mouseDelta_ += e.v;
      break;
    case EventKind::Scroll:
      scroll_ += e.v;
      break;
    case EventKind::Axis: {
      AxisState& a = axes_[static_cast<size_t>(e.code)];
      a.injected = e.v.x;
      // A key or stick axis set back to 0 returns to its devices.
      a.hasInjected = IsMouseAxis(kAxes[e.code].source) || e.v.x != 0.0f;
      break;
    }
    case EventKind::Touch: {
      auto it = std::find_if(touches_.begin(), touches_.end(),
                             [&](const Touch& t) { return t.fingerId == e.code; });
      if (e.phase == TouchPhase::Began) {
        // A second Began for a finger that is still down counts as a move, so no finger id is
        // listed twice.
        if (it != touches_.end() && it->phase != TouchPhase::Ended) {
          it->deltaPosition += e.v - it->position;
          it->position = e.v;
          break;
        }
        // The finger was lifted and set down again within one frame: the new touch replaces the
        // ended one.
        if (it != touches_.end()) touches_.erase(it);
        touches_.push_back({e.code, e.v, Vec2(0, 0), TouchPhase::Began});
        break;
      }
      if (it == touches_.end()) break;  // moved or lifted a finger that never went down
      it->deltaPosition += e.v - it->position;
      it->position = e.v;
      if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
        it->phase = e.phase;
      } else if (it->phase != TouchPhase::Began) {
        it->phase = TouchPhase::Moved;
      }
      break;
    }
  }
}

void InputSystem::OnFrameBegin() {
  ++frame_;
  // Clears just the codes that changed last frame instead of both whole arrays.
  for (uint16_t c : changed_) down_[c] = up_[c] = 0;
  changed_.clear();
  mouseDelta_ = Vec2(0, 0);
  scroll_ = Vec2(0, 0);
  for (int i = 0; i < kAxisCount; ++i) {
    // Done before the queue is applied, so a value injected for this frame survives.
    if (IsMouseAxis(kAxes[i].source)) axes_[static_cast<size_t>(i)].hasInjected = false;
  }
  BeginTouchFrame();

  if (devices_) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      Event e{EventKind::Key};
      e.frame = frame_;
      switch (ev.type) {
        case SDL_QUIT:
          engine().Quit();
          break;
        case SDL_WINDOWEVENT:
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocused(false);
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocused(true);
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          // The system's repeats of a held key are not new presses.
          if (ev.key.repeat) break;
          e.code = static_cast<int>(KeyFromSdl(ev.key.keysym.sym));
          e.down = ev.type == SDL_KEYDOWN;
          queue_.push_back(e);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          // SDL also reports touches as mouse events; dropping those keeps one finger from
          // counting twice.
          if (ev.button.which == SDL_TOUCH_MOUSEID) break;
          const int b = MouseButtonFromSdl(ev.button.button);
          if (b < 0) break;
          e.code = static_cast<int>(MouseButtonKey(b));
          e.down = ev.type == SDL_MOUSEBUTTONDOWN;
          queue_.push_back(e);
          break;
        }
        case SDL_MOUSEMOTION:
          if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
          // Stored at once rather than queued, so the position follows even a free pointer.
          mousePosition_ =
              ToScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
          // A free pointer is on its way to some other window or a button; only a captured
          // mouse turns the view. Relative motion keeps working while it is captured.
          if (!cursorLocked_) break;
          e.kind = EventKind::MouseDelta;
          // SDL's y motion grows downwards, so it is negated to match the upward y used here.
          e.v = Vec2(static_cast<float>(ev.motion.xrel), static_cast<float>(-ev.motion.yrel));
          queue_.push_back(e);
          break;
        case SDL_MOUSEWHEEL:
          e.kind = EventKind::Scroll;
          e.v = Vec2(ev.wheel.preciseX, ev.wheel.preciseY);
          queue_.push_back(e);
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          e.kind = EventKind::Touch;
          // SDL's finger ids are 64 bits wide; the low 16 bits are kept to fit the event's code,
          // so 0x10003 becomes 3.
          e.code = static_cast<int>(ev.tfinger.fingerId & 0xffff);
          e.phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                    : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                              : TouchPhase::Moved;
          {
            const DisplaySettings& d = engine().System<DisplaySettings>();
            // SDL gives touches as fractions from the top left: on an 800x600 display (0.25, 0.25)
            // becomes (200, 450).
            e.v = Vec2(ev.tfinger.x * static_cast<float>(d.width()),
                       (1.0f - ev.tfinger.y) * static_cast<float>(d.height()));
          }
          queue_.push_back(e);
          break;
        }
        case SDL_CONTROLLERDEVICEADDED:
          // `which` is a device index in this event but an instance id in the removal event below,
          // as Add and Remove expect. The names, gyroscope flag and family are read again after
          // either, since any of them may have changed.
          devices_->Add(ev.cdevice.which);
          devices_->Names(joystickNames_);
          gyroscope_ = devices_->HasGyroscope();
          gamepadFamily_ = devices_->Family();
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          devices_->Remove(ev.cdevice.which);
          devices_->Names(joystickNames_);
          gyroscope_ = devices_->HasGyroscope();
          gamepadFamily_ = devices_->Family();
          break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
          const int b = ev.cbutton.button;
          // Buttons past this count have no key code.
          if (b >= kJoystickButtons) break;
          e.down = ev.type == SDL_CONTROLLERBUTTONDOWN;
          // Every pad button is both "any joystick" and its own joystick's code.
          e.code = static_cast<int>(JoystickButton(0, b));
          queue_.push_back(e);
          // Looked up for each event, because slots shift when a pad leaves. A press on the pad in
          // slot 2 is queued under the shared code and under slot 2's own.
          const int slot = devices_->SlotOf(ev.cbutton.which);
          if (slot > 0) {
            e.code = static_cast<int>(JoystickButton(slot, b));
            queue_.push_back(e);
          }
          break;
        }
        default:
          break;
      }
    }
  }

  // Delayed injections that are now due join this frame's queue.
  for (size_t i = 0; i < later_.size();) {
    if (later_[i].frame <= frame_) {
      queue_.push_back(later_[i]);
      // The last entry fills the gap, so `i` stays put to check it next. `later_` therefore keeps
      // no order.
      later_[i] = later_.back();
      later_.pop_back();
    } else {
      ++i;
    }
  }
  // A key pressed and released within one frame still reads as down this frame: defer
  // its release to the next frame so GetKeyDown and GetKey agree.
  for (size_t i = 0; i < queue_.size(); ++i) {
    const Event& e = queue_[i];
    // `down_` was cleared at the top, so a set flag means the press came earlier in this same
    // loop. Pressed and released in frame 10, a key reads as down in frame 10 and as up in frame
    // 11. The clamp keeps the index inside the array.
    if (e.kind == EventKind::Key && !e.down &&
        down_[static_cast<size_t>(std::clamp(e.code, 0, kKeyCodeCount - 1))]) {
      Event d = e;
      d.frame = frame_ + 1;
      // The scan of `later_` has already run, so this release can't come back within the same
      // frame.
      later_.push_back(d);
      continue;
    }
    ApplyEvent(e);
  }
  queue_.clear();
  // Comes last because the axes read the held keys, mouse motion and injected values the events
  // have just set.
  UpdateAxes(engine().clock().unscaledDeltaTime());
}

// Works out two numbers for each axis: `raw`, the target right now, and `value`, which eases
// towards it for keys and equals it for all other sources.
void InputSystem::UpdateAxes(float dt) {
  float stickX = 0, stickY = 0, rightX = 0, rightY = 0;
  if (devices_) {
    devices_->LeftStick(stickX, stickY);
    devices_->RightStick(rightX, rightY);
  }
  leftStick_ = Vec2(stickX, stickY);
  rightStick_ = Vec2(rightX, rightY);
  for (int i = 0; i < kAxisCount; ++i) {
    const AxisDef& d = kAxes[i];
    AxisState& a = axes_[static_cast<size_t>(i)];
    float keys = 0;
    for (KeyCode k : d.positive) keys += (k != kNone && GetKey(k)) ? 1.0f : 0.0f;
    float neg = 0;
    for (KeyCode k : d.negative) neg += (k != kNone && GetKey(k)) ? 1.0f : 0.0f;
    // Each side counts once and opposite sides cancel: D with RightArrow gives 1, D with A gives
    // 0.
    keys = (keys > 0 ? 1.0f : 0.0f) - (neg > 0 ? 1.0f : 0.0f);
    float raw = keys;
    bool smooth = true;
    switch (d.source) {
      case AxisSource::StickX:
        // Keys win over the stick. A stick is already gradual, so its value is used without
        // easing.
        if (keys == 0 && stickX != 0) raw = stickX, smooth = false;
        break;
      case AxisSource::StickY:
        if (keys == 0 && stickY != 0) raw = stickY, smooth = false;
        break;
      case AxisSource::MouseX:
        // Not multiplied by `dt`: the delta is already the distance of this frame. 40 counts give
        // 1 unit.
        raw = mouseDelta_.x * kMouseSensitivity, smooth = false;
        break;
      case AxisSource::MouseY:
        raw = mouseDelta_.y * kMouseSensitivity, smooth = false;
        break;
      case AxisSource::Wheel:
        raw = scroll_.y * kWheelSensitivity, smooth = false;
        break;
      case AxisSource::Keys:
        break;
    }
    // An injected value overrides keys, sticks and mouse alike.
    if (a.hasInjected) raw = a.injected, smooth = false;
    a.raw = raw;
    if (!smooth) {
      a.value = raw;
      continue;
    }
    // Keys ease towards their target; reversing snaps through zero first.
    if (raw != 0) {
      // With a step of 0.05, a press to the right at -0.8 gives 0.05 on that frame instead of
      // -0.75.
      if (a.value * raw < 0) a.value = 0;
      a.value = std::clamp(a.value + raw * kKeySensitivity * dt, -1.0f, 1.0f);
    } else if (a.value > 0) {
      // Stops at 0: 0.03 less a step of 0.05 would otherwise swing to the other side.
      a.value = std::max(0.0f, a.value - kKeyGravity * dt);
    } else if (a.value < 0) {
      a.value = std::min(0.0f, a.value + kKeyGravity * dt);
    }
  }
}

// Case-sensitive search; -1 means no such axis and must be checked before indexing.
int InputSystem::AxisIndex(std::string_view name) const {
  for (int i = 0; i < kAxisCount; ++i) {
    if (kAxes[i].name == name) return i;
  }
  return -1;
}

// Lets a caller test a name without setting off GetAxis's warning.
bool InputSystem::IsAxisName(std::string_view name) {
  for (const AxisDef& d : kAxes) {
    if (d.name == name) return true;
  }
  return false;
}

float InputSystem::GetAxis(std::string_view name) const {
  const int i = AxisIndex(name);
  if (i < 0) {
    // One flag serves all names, so a wrong name read each frame logs a single line, and later
    // unknown names log none.
    if (!warnedUnknownAxis_) {
      warnedUnknownAxis_ = true;
      log::Warning("Input: no axis named \"{}\"; it reads 0", name);
    }
    return 0;
  }
  return axes_[static_cast<size_t>(i)].value;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
  const int i = AxisIndex(name);
  // Passed on to GetAxis for its warning and its 0.
  if (i < 0) return GetAxis(name);
  return axes_[static_cast<size_t>(i)].raw;
}

bool InputSystem::GetButton(std::string_view name) const {
  const int i = AxisIndex(name);
  if (i < 0) return GetAxis(name) != 0;
  // While a value is injected it alone decides, and held keys are ignored. Otherwise only the
  // positive keys count: "Horizontal" is true for D but not for A.
  if (axes_[static_cast<size_t>(i)].hasInjected) return axes_[static_cast<size_t>(i)].injected > 0;
  for (KeyCode k : kAxes[i].positive) {
    if (k != kNone && GetKey(k)) return true;
  }
  return false;
}

// Edges come from key codes alone, so a value set through InjectAxis doesn't show up here.
bool InputSystem::GetButtonDown(std::string_view name) const {
  const int i = AxisIndex(name);
  if (i < 0) return false;
  for (KeyCode k : kAxes[i].positive) {
    if (k != kNone && GetKeyDown(k)) return true;
  }
  return false;
}

// A key pressed and released within one frame is reported here one frame after its press.
bool InputSystem::GetButtonUp(std::string_view name) const {
  const int i = AxisIndex(name);
  if (i < 0) return false;
  for (KeyCode k : kAxes[i].positive) {
    if (k != kNone && GetKeyUp(k)) return true;
  }
  return false;
}

bool InputSystem::GetKey(KeyCode k) const {
  const int i = static_cast<int>(k);
  // Codes outside the array read as not held, so callers may pass any value.
  return i > 0 && i < kKeyCodeCount && held_[static_cast<size_t>(i)];
}

bool InputSystem::GetKeyDown(KeyCode k) const {
  const int i = static_cast<int>(k);
  return i > 0 && i < kKeyCodeCount && down_[static_cast<size_t>(i)];
}

bool InputSystem::GetKeyUp(KeyCode k) const {
  const int i = static_cast<int>(k);
  return i > 0 && i < kKeyCodeCount && up_[static_cast<size_t>(i)];
}

void InputSystem::SetFocused(bool focused) {
  // A repeated focus event ends here, so the engine is told once for each real change. Losing
  // focus sends pause = true.
  if (focused == focused_) return;
  focused_ = focused;
  engine().SendApplicationPause(!focused);
}

}  // namespace hush

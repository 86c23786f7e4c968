#pragma once
// Key codes of keyboard keys, mouse buttons and joystick buttons. The numbering is fixed
// (scene files and settings store it) and so is the order: the gamepad screen scans codes in
// enumeration order and takes the last one held.

#include <span>
#include <string_view>

namespace hush {

enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Pause = 19,
  Escape = 27,
  Space = 32,
  Quote = 39,
  Comma = 44,
  Minus = 45,
  Period = 46,
  Slash = 47,
  Alpha0 = 48,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Semicolon = 59,
  Equals = 61,
  LeftBracket = 91,
  Backslash = 92,
  RightBracket = 93,
  BackQuote = 96,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  Keypad0 = 256,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadPeriod = 266,
  KeypadDivide = 267,
  KeypadMultiply = 268,
  KeypadMinus = 269,
  KeypadPlus = 270,
  KeypadEnter = 271,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  Insert = 277,
  Home = 278,
  End = 279,
  PageUp = 280,
  PageDown = 281,
  F1 = 282,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  CapsLock = 301,
  RightShift = 303,
  LeftShift = 304,
  RightControl = 305,
  LeftControl = 306,
  RightAlt = 307,
  LeftAlt = 308,
  Mouse0 = 323,
  Mouse1,
  Mouse2,
  Mouse3,
  Mouse4,
  Mouse5,
  Mouse6,
  // Buttons of any joystick, then of joysticks 1..8; 20 buttons each.
  JoystickButton0 = 330,
  JoystickButton1,
  JoystickButton2,
  JoystickButton3,
  JoystickButton4,
  JoystickButton5,
  JoystickButton6,
  JoystickButton7,
  JoystickButton8,
  JoystickButton9,
  Joystick1Button0 = 350,
  Joystick2Button0 = 370,
  Joystick3Button0 = 390,
  Joystick4Button0 = 410,
  Joystick5Button0 = 430,
  Joystick6Button0 = 450,
  Joystick7Button0 = 470,
  Joystick8Button0 = 490,
  LastJoystickButton = 509,
};

/// Buttons per joystick in the numbering above.
inline constexpr int kJoystickButtons = 20;
/// Joysticks with their own button codes (1..8).
inline constexpr int kJoysticks = 8;
/// Size of a table indexed by key code value.
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::LastJoystickButton) + 1;

/// The code of button `button` (0..19) of any joystick (joystick 0) or of joystick 1..8.
KeyCode JoystickButton(int joystick, int button);
/// Mouse button 0 (left), 1 (right), 2 (middle), up to 6.
inline KeyCode MouseButtonKey(int button) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

/// Every defined key code except None, in enumeration order.
std::span<const KeyCode> AllKeyCodes();
/// The scene-file name ("W", "Space", "Mouse0", "JoystickButton3", "Joystick2Button0"); empty
/// for values that name no key.
std::string_view KeyCodeName(KeyCode k);
/// Parses a name (case-sensitive, as KeyCodeName writes it; "None" too); false if unknown.
bool KeyCodeFromName(std::string_view name, KeyCode& out);

}  // namespace hush

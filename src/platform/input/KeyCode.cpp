/*
 * Translates key codes to names and back through one table, filled on first use and only read
 * afterwards. The table holds the same entries twice: names indexed by code value for direct
 * lookup, and a list of codes for enumeration and for the search by name. Joystick codes come from
 * a formula that the table also uses when it is filled, so their codes and names stay in step.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <string>
#include <vector>

namespace hush {

namespace {

struct KeyTable {
  std::array<std::string, kKeyCodeCount> names;
  std::vector<KeyCode> order;

  // The code indexes names directly, so it must lie in 0 to kKeyCodeCount - 1. The list grows in
  // call order, so the constructor has to add codes in ascending value to keep enumeration order.
  void Add(int code, std::string name) {
    names[static_cast<size_t>(code)] = std::move(name);
    order.push_back(static_cast<KeyCode>(code));
  }
  void Add(KeyCode k, std::string name) { Add(static_cast<int>(k), std::move(name)); }

  KeyTable() {
    Add(KeyCode::Backspace, "Backspace");
    Add(KeyCode::Tab, "Tab");
    Add(KeyCode::Return, "Return");
    Add(KeyCode::Pause, "Pause");
    Add(KeyCode::Escape, "Escape");
    Add(KeyCode::Space, "Space");
    Add(KeyCode::Quote, "Quote");
    Add(KeyCode::Comma, "Comma");
    Add(KeyCode::Minus, "Minus");
    Add(KeyCode::Period, "Period");
    Add(KeyCode::Slash, "Slash");
    for (int i = 0; i < 10; ++i)
      Add(static_cast<int>(KeyCode::Alpha0) + i, "Alpha" + std::to_string(i));
    Add(KeyCode::Semicolon, "Semicolon");
    Add(KeyCode::Equals, "Equals");
    Add(KeyCode::LeftBracket, "LeftBracket");
    Add(KeyCode::Backslash, "Backslash");
    Add(KeyCode::RightBracket, "RightBracket");
    Add(KeyCode::BackQuote, "BackQuote");
    for (int i = 0; i < 26; ++i)
      Add(static_cast<int>(KeyCode::A) + i, std::string(1, static_cast<char>('A' + i)));
    Add(KeyCode::Delete, "Delete");
    for (int i = 0; i < 10; ++i)
      Add(static_cast<int>(KeyCode::Keypad0) + i, "Keypad" + std::to_string(i));
    Add(KeyCode::KeypadPeriod, "KeypadPeriod");
    Add(KeyCode::KeypadDivide, "KeypadDivide");
    Add(KeyCode::KeypadMultiply, "KeypadMultiply");
    Add(KeyCode::KeypadMinus, "KeypadMinus");
    Add(KeyCode::KeypadPlus, "KeypadPlus");
    Add(KeyCode::KeypadEnter, "KeypadEnter");
    Add(KeyCode::UpArrow, "UpArrow");
    Add(KeyCode::DownArrow, "DownArrow");
    Add(KeyCode::RightArrow, "RightArrow");
    Add(KeyCode::LeftArrow, "LeftArrow");
    Add(KeyCode::Insert, "Insert");
    Add(KeyCode::Home, "Home");
    Add(KeyCode::End, "End");
    Add(KeyCode::PageUp, "PageUp");
    Add(KeyCode::PageDown, "PageDown");
    for (int i = 0; i < 12; ++i)
      Add(static_cast<int>(KeyCode::F1) + i, "F" + std::to_string(i + 1));
    Add(KeyCode::CapsLock, "CapsLock");
    Add(KeyCode::RightShift, "RightShift");
    Add(KeyCode::LeftShift, "LeftShift");
    Add(KeyCode::RightControl, "RightControl");
    Add(KeyCode::LeftControl, "LeftControl");
    Add(KeyCode::RightAlt, "RightAlt");
    Add(KeyCode::LeftAlt, "LeftAlt");
    for (int i = 0; i < 7; ++i)
      Add(static_cast<int>(KeyCode::Mouse0) + i, "Mouse" + std::to_string(i));
    // Pass 0 names the codes shared by any joystick: j = 0, b = 3 gives JoystickButton3 at 333,
    // while j = 2, b = 0 gives Joystick2Button0 at 370.
    for (int j = 0; j <= kJoysticks; ++j) {
      const std::string prefix = j == 0 ? "Joystick" : "Joystick" + std::to_string(j);
      for (int b = 0; b < kJoystickButtons; ++b) {
        Add(static_cast<int>(JoystickButton(j, b)), prefix + "Button" + std::to_string(b));
      }
    }
  }
};

// The local static is built once, even if first calls run concurrently, and lives until program
// exit, which keeps the spans and views returned below valid.
const KeyTable& Table() {
  static const KeyTable t;
  return t;
}

}  // namespace

KeyCode JoystickButton(int joystick, int button) {
  if (joystick < 0 || joystick > kJoysticks || button < 0 || button >= kJoystickButtons)
    return KeyCode::None;
  // Blocks of 20 follow one another: joystick 8, button 19 gives 330 + 8 * 20 + 19 = 509, the last
  // code.
  return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) +
                              joystick * kJoystickButtons + button);
}

std::span<const KeyCode> AllKeyCodes() {
  return Table().order;
}

std::string_view KeyCodeName(KeyCode k) {
  const int i = static_cast<int>(k);
  if (k == KeyCode::None) return "None";
  if (i < 0 || i >= kKeyCodeCount) return {};
  return Table().names[static_cast<size_t>(i)];
}

bool KeyCodeFromName(std::string_view name, KeyCode& out) {
  if (name == "None") {
    out = KeyCode::None;
    return true;
  }
  const KeyTable& t = Table();
  // Walking the listed codes skips the gaps, whose empty names would match an empty input. On
  // failure out keeps its value.
  for (KeyCode k : t.order) {
    if (t.names[static_cast<size_t>(k)] == name) {
      out = k;
      return true;
    }
  }
  return false;
}

}  // namespace hush

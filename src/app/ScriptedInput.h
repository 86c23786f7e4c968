#pragma once
// One scripted input action (a key, mouse button, axis, touch, gamepad or UI click) of the headless
// runner's --input file: checked when the file is read, fed into the input system as a person
// would later.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/base/Math.h"
#include "platform/input/KeyCode.h"

namespace hush {

class Engine;

/// A checked input action; which fields matter depends on `kind`.
struct InputAction {
  enum class Kind { Key, Mouse, Axis, Touch, Click, PadAxis, PadButton, Focus };
  Kind kind = Kind::Key;
  /// "down", "up", "press" (key), "click" (mouse), "move" (touch).
  std::string state;
  KeyCode key = KeyCode::None;
  /// Mouse button 0..6, finger 0..9, or the virtual gamepad's axis 0..5 or button 0..14.
  int index = 0;
  /// Screen point, 0..1 from the bottom-left; only when `hasPos`.
  bool hasPos = false;
  Vec2 pos{0};
  /// Axis name, or the object path a click presses.
  std::string name;
  /// Axis value.
  float value = 0;
};

/// True when `line` holds one of the input kinds (key, mouse, axis, touch, pad, click, focus).
bool IsScriptedInput(const nlohmann::json& line);
/// Reads an input line (already known to hold "t"); false with `error` naming the field when
/// a field is unknown, missing or out of range.
bool ParseScriptedInput(const nlohmann::json& line, InputAction& out, std::string& error);
/// Feeds `action` to the input system; false with `error` when it names an object that is not
/// there (a click target).
bool ApplyScriptedInput(Engine& engine, const InputAction& action, std::string& error);

}  // namespace hush

/*
 * Turns one JSON line of a script into an InputAction and later feeds that action to the input
 * system. The two halves run at different times: ParseScriptedInput settles names, ranges and
 * states without an engine, and ApplyScriptedInput relies on those checks. Whatever depends on the
 * running game, such as the display size or the object a click names, is resolved on applying.
 * Each kind fills just the fields that its branch of the apply switch reads.
 */
#include "app/ScriptedInput.h"

#include <array>
#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "platform/input/InputSystem.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"

// The runner's input actions go through the same queue as device events, so the game sees a
// script exactly as it would see a person.

namespace hush {

namespace {

using json = nlohmann::json;

std::string List(std::initializer_list<const char*> names) {
  std::string list;
  for (const char* n : names) list += std::string(list.empty() ? "" : ", ") + n;
  return list;
}

// Every field of the line is "t", the kind's own field or one of `allowed`.
bool OnlyFields(const json& line, const char* kind, std::initializer_list<const char*> allowed,
                std::string& error) {
  // The parser calls this before it looks at a kind's other fields, so a misspelt "stat" is
  // reported by name and not as a missing "state".
  for (auto it = line.begin(); it != line.end(); ++it) {
    const std::string& k = it.key();
    bool ok = k == "t" || k == kind;
    for (const char* a : allowed) ok = ok || k == a;
    if (!ok) {
      error = "unknown field \"" + k + "\" (a " + kind + " line has t, " + kind +
              (allowed.size() ? ", " + List(allowed) : "") + ")";
      return false;
    }
  }
  return true;
}

// A whole number in min..max; floats and out-of-range values are refused, never truncated.
bool ReadIndex(const json& v, int min, int max, int& out) {
  if (!v.is_number_integer()) return false;
  // An unsigned value above the int64_t range would turn negative in the conversion below, so it
  // is compared first. The cast of `max` needs it to be zero or more. A value such as 1.0 is
  // stored as a float and has already been refused.
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(max)) return false;
  const int64_t i = v.get<int64_t>();
  if (i < min || i > max) return false;
  out = static_cast<int>(i);
  return true;
}

bool ReadPoint(const json& line, InputAction& out, std::string& error) {
  auto pos = line.find("pos");
  // A missing "pos" is no error here and leaves `hasPos` false. A mouse line may go without it;
  // the touch branch refuses that itself.
  if (pos == line.end()) return true;
  if (!pos->is_array() || pos->size() != 2 || !(*pos)[0].is_number() || !(*pos)[1].is_number()) {
    error = "\"pos\" must be [x, y] in 0..1 from the bottom-left";
    return false;
  }
  const double x = (*pos)[0].get<double>(), y = (*pos)[1].get<double>();
  // Written as a negated range so that a NaN would fail as well.
  if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1)) {
    error = "\"pos\" must lie in 0..1";
    return false;
  }
  out.hasPos = true;
  out.pos = Vec2(static_cast<float>(x), static_cast<float>(y));
  return true;
}

bool ReadState(const json& line, std::initializer_list<const char*> allowed, std::string& state,
               std::string& error) {
  auto s = line.find("state");
  if (s == line.end() || !s->is_string()) {
    error = "needs a \"state\": one of " + List(allowed);
    return false;
  }
  // Stored before it is checked, so after a failure `state` still holds the refused text that the
  // message quotes.
  state = s->get<std::string>();
  for (const char* a : allowed) {
    if (state == a) return true;
  }
  error = "\"state\" must be one of " + List(allowed) + ", got \"" + state + "\"";
  return false;
}

bool MouseButton(const json& v, int& out) {
  // Numbers reach all seven buttons, while the names cover just 0 to 2. The returns below use the
  // comma operator to set `out` and give true in one statement.
  if (v.is_number()) return ReadIndex(v, 0, 6, out);
  if (!v.is_string()) return false;
  const std::string s = v.get<std::string>();
  if (s == "left") return out = 0, true;
  if (s == "right") return out = 1, true;
  if (s == "middle") return out = 2, true;
  return false;
}

// The virtual gamepad's controls by name, in SDL's game-controller order.
constexpr std::array<const char*, 6> kPadAxes = {"leftx",  "lefty",       "rightx",
                                                 "righty", "lefttrigger", "righttrigger"};
// A name's position is the number handed to the virtual gamepad, so "south" is button 0 and
// "dpright" is 14. Reordering either table would move controls without any error.
constexpr std::array<const char*, 15> kPadButtons = {
    "south",         "east",  "west",      "north",      "back",
    "guide",         "start", "leftstick", "rightstick", "leftshoulder",
    "rightshoulder", "dpup",  "dpdown",    "dpleft",     "dpright"};

template <size_t N>
int IndexOf(const std::array<const char*, N>& names, const std::string& name) {
  // Gives -1 for a name not in the table, which callers test with >= 0 because 0 is a valid
  // control.
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i);
  return -1;
}

// Scales a 0..1 point by the display size at the moment of the call: (0.5, 0.25) on 1920 x 1080
// gives (960, 270). That is why actions store the normalised point.
Vec2 Pixels(Engine& engine, Vec2 normalised) {
  const DisplaySettings& d = engine.System<DisplaySettings>();
  return Vec2(normalised.x * static_cast<float>(d.width()),
              normalised.y * static_cast<float>(d.height()));
}

}  // namespace

bool IsScriptedInput(const json& line) {
  // "call" and "walkTo" are absent because they are not input actions. A kind added to
  // ParseScriptedInput has to be added here too.
  for (const char* k : {"key", "mouse", "axis", "touch", "pad", "click", "focus"}) {
    if (line.contains(k)) return true;
  }
  return false;
}

// The first kind found decides the branch. A line that names two is still refused, since
// OnlyFields treats the second as unknown: "key" with "mouse" fails on "mouse". When the result is
// false, `out` may be partly filled and must not be applied.
bool ParseScriptedInput(const json& a, InputAction& out, std::string& error) {
  using Kind = InputAction::Kind;
  if (auto k = a.find("key"); k != a.end()) {
    out.kind = Kind::Key;
    if (!OnlyFields(a, "key", {"state"}, error)) return false;
    // KeyCode::None is refused even if the name lookup accepts it, as it stands for no key.
    if (!k->is_string() || !KeyCodeFromName(k->get<std::string>(), out.key) ||
        out.key == KeyCode::None) {
      // The name is quoted only when it is a string: the rest may be any value at all.
      error = "unknown key " + (k->is_string() ? "\"" + k->get<std::string>() + "\"" : "") +
              " (names as in \"W\", \"Space\", \"LeftShift\", \"JoystickButton0\")";
      return false;
    }
    return ReadState(a, {"down", "up", "press"}, out.state, error);
  }
  if (auto m = a.find("mouse"); m != a.end()) {
    out.kind = Kind::Mouse;
    if (!OnlyFields(a, "mouse", {"state", "pos"}, error)) return false;
    if (!MouseButton(*m, out.index)) {
      error = "\"mouse\" must be \"left\", \"right\", \"middle\" or 0..6";
      return false;
    }
    return ReadState(a, {"down", "up", "click"}, out.state, error) && ReadPoint(a, out, error);
  }
  if (auto ax = a.find("axis"); ax != a.end()) {
    out.kind = Kind::Axis;
    if (!OnlyFields(a, "axis", {"value"}, error)) return false;
    auto v = a.find("value");
    if (!ax->is_string() || v == a.end() || !v->is_number()) {
      error = "an axis line needs \"axis\": name and \"value\": number";
      return false;
    }
    out.name = ax->get<std::string>();
    // Checked while reading, so a wrong axis name stops the run before it starts and not at the
    // moment the line is due.
    if (!InputSystem::IsAxisName(out.name)) {
      error = "unknown axis \"" + out.name + "\"";
      return false;
    }
    const double value = v->get<double>();
    // The limit is tested on the double, before the value is narrowed to float.
    if (!(std::fabs(value) <= 1e6)) {
      error = "\"value\" must lie within -1000000..1000000";
      return false;
    }
    out.value = static_cast<float>(value);
    return true;
  }
  if (auto t = a.find("touch"); t != a.end()) {
    out.kind = Kind::Touch;
    if (!OnlyFields(a, "touch", {"state", "pos"}, error)) return false;
    if (!ReadIndex(*t, 0, 9, out.index)) {
      error = "\"touch\" must be a finger number 0..9";
      return false;
    }
    if (!ReadState(a, {"down", "move", "up"}, out.state, error) || !ReadPoint(a, out, error))
      return false;
    if (!out.hasPos) {
      error = "a touch needs \"pos\": [x, y]";
      return false;
    }
    return true;
  }
  if (auto pad = a.find("pad"); pad != a.end()) {
    // A value that is not a string becomes a name neither table holds, so it ends at the error
    // below without a case of its own.
    const std::string name = pad->is_string() ? pad->get<std::string>() : std::string();
    if (int axis = IndexOf(kPadAxes, name); axis >= 0) {
      out.kind = Kind::PadAxis;
      out.index = axis;
      // `kind` and `index` are already set, but an axis line takes "value" and a button line
      // "state"; mixing them up fails here as an unknown field.
      if (!OnlyFields(a, "pad", {"value"}, error)) return false;
      auto v = a.find("value");
      if (v == a.end() || !v->is_number() || !(std::fabs(v->get<double>()) <= 1.0)) {
        error = "a gamepad axis line needs \"value\": -1..1";
        return false;
      }
      out.value = static_cast<float>(v->get<double>());
      return true;
    }
    if (int button = IndexOf(kPadButtons, name); button >= 0) {
      out.kind = Kind::PadButton;
      out.index = button;
      return OnlyFields(a, "pad", {"state"}, error) &&
             ReadState(a, {"down", "up"}, out.state, error);
    }
    // These lists are written out by hand, so a name added to a table must be added to the message
    // as well.
    error = "unknown gamepad control (axes " +
            List({"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"}) +
            "; buttons south, east, west, north, start, back, guide, leftstick, rightstick, "
            "leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright)";
    return false;
  }
  if (auto c = a.find("click"); c != a.end()) {
    out.kind = Kind::Click;
    if (!OnlyFields(a, "click", {}, error)) return false;
    // Only the form of the path can be judged here: the runner reads the script before it loads
    // the scene, so the object is looked up on applying.
    if (!c->is_string() || c->get<std::string>().empty()) {
      error = "\"click\" must be an object path";
      return false;
    }
    out.name = c->get<std::string>();
    return true;
  }
  if (auto f = a.find("focus"); f != a.end()) {
    out.kind = Kind::Focus;
    if (!OnlyFields(a, "focus", {}, error)) return false;
    if (!f->is_string() || (*f != "lost" && *f != "gained")) {
      error = "\"focus\" must be \"lost\" or \"gained\"";
      return false;
    }
    out.state = f->get<std::string>();
    return true;
  }
  error = "needs exactly one of key, mouse, axis, touch, pad, click, focus, call";
  return false;
}

// Expects an action that ParseScriptedInput accepted and does not check states or ranges again. It
// can fail for a gamepad that cannot be attached or a click whose target is missing or has no
// point on screen.
bool ApplyScriptedInput(Engine& engine, const InputAction& a, std::string& error) {
  InputSystem& in = engine.System<InputSystem>();
  switch (a.kind) {
    case InputAction::Kind::Key:
      if (a.state == "press") {
        in.InjectKey(a.key, true);
        in.InjectKey(a.key, false);  // released next frame: the press is seen for one frame
      } else {
        in.InjectKey(a.key, a.state == "down");
      }
      return true;
    case InputAction::Kind::Mouse:
      // The pointer moves before the button changes, so the press lands on the new point. Without
      // "pos" no move is sent.
      if (a.hasPos) in.InjectMousePosition(Pixels(engine, a.pos));
      if (a.state == "click") {
        in.InjectMouseButton(a.index, true);
        in.InjectMouseButton(a.index, false, 1);
      } else {
        in.InjectMouseButton(a.index, a.state == "down");
      }
      return true;
    case InputAction::Kind::Axis:
      in.InjectAxis(a.name, a.value);
      return true;
    case InputAction::Kind::Touch:
      in.InjectTouch(a.index,
                     a.state == "down" ? TouchPhase::Began
                     : a.state == "up" ? TouchPhase::Ended
                                       : TouchPhase::Moved,
                     Pixels(engine, a.pos));
      return true;
    case InputAction::Kind::PadAxis:
    case InputAction::Kind::PadButton:
      // The pad is plugged in at its first line (attaching again is a no-op) and stays in.
      if (!in.AttachVirtualGamepad(error)) {
        error = "pad: " + error;
        return false;
      }
      // Both pad kinds share the attach above and part here, since an axis carries a value and a
      // button a state.
      if (a.kind == InputAction::Kind::PadAxis)
        in.SetVirtualGamepadAxis(a.index, a.value);
      else
        in.SetVirtualGamepadButton(a.index, a.state == "down");
      return true;
    case InputAction::Kind::Focus:
      in.SetFocused(a.state == "gained");
      return true;
    case InputAction::Kind::Click: {
      GameObject* target = engine.FindPath(a.name);
      if (!target) {
        error = "click: no active object at " + a.name;
        return false;
      }
      Vec2 p;
      // The point goes straight to the mouse position, without Pixels, which is only for 0..1
      // points from the script.
      if (!engine.System<UiSystem>().ScreenPointOf(*target, p)) {
        error = "click: " + a.name + " is not on a canvas on screen";
        return false;
      }
      // Pressed where it is on screen: whatever lies on top there gets the click, as for a person.
      in.InjectMousePosition(p);
      in.InjectMouseButton(0, true);
      in.InjectMouseButton(0, false, 1);
      return true;
    }
  }
  // Each kind in the enum returns from its own case, so this is reached only by a value outside
  // it.
  return false;
}

}  // namespace hush

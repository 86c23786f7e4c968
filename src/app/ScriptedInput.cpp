#include "app/ScriptedInput.h"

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

// A normalised screen point [x, y] (0..1 from the bottom-left) in pixels.
bool ReadPoint(Engine& engine, const json& action, Vec2& out, std::string& error) {
  auto pos = action.find("pos");
  if (pos == action.end()) return false;
  if (!pos->is_array() || pos->size() != 2 || !(*pos)[0].is_number() || !(*pos)[1].is_number()) {
    error = "\"pos\" must be [x, y] in 0..1 from the bottom-left";
    return false;
  }
  const float x = (*pos)[0].get<float>(), y = (*pos)[1].get<float>();
  if (x < 0 || x > 1 || y < 0 || y > 1) {
    error = "\"pos\" must lie in 0..1";
    return false;
  }
  const DisplaySettings& d = engine.System<DisplaySettings>();
  out = Vec2(x * static_cast<float>(d.width()), y * static_cast<float>(d.height()));
  return true;
}

bool ReadState(const json& action, std::initializer_list<const char*> allowed, std::string& state,
               std::string& error) {
  auto s = action.find("state");
  if (s == action.end() || !s->is_string()) {
    error = "needs a \"state\"";
    return false;
  }
  state = s->get<std::string>();
  for (const char* a : allowed) {
    if (state == a) return true;
  }
  std::string list;
  for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
  error = "\"state\" must be one of " + list + ", got \"" + state + "\"";
  return false;
}

bool MouseButton(const json& v, int& out) {
  if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 6)
    return out = v.get<int>(), true;
  if (!v.is_string()) return false;
  const std::string s = v.get<std::string>();
  if (s == "left") return out = 0, true;
  if (s == "right") return out = 1, true;
  if (s == "middle") return out = 2, true;
  return false;
}

}  // namespace

bool ScriptedInputAvailable() {
  return true;
}

bool ApplyScriptedInput(Engine& engine, const json& a, std::string& error) {
  InputSystem& in = engine.System<InputSystem>();
  std::string state;
  if (auto k = a.find("key"); k != a.end()) {
    KeyCode code = KeyCode::None;
    if (!k->is_string() || !KeyCodeFromName(k->get<std::string>(), code) || code == KeyCode::None) {
      error = "unknown key " + k->dump() +
              " (names as in \"W\", \"Space\", \"LeftShift\", \"JoystickButton0\")";
      return false;
    }
    if (!ReadState(a, {"down", "up", "press"}, state, error)) return false;
    if (state == "press") {
      in.InjectKey(code, true);
      in.InjectKey(code, false);  // released next frame: the press is seen for one frame
    } else {
      in.InjectKey(code, state == "down");
    }
    return true;
  }
  if (auto m = a.find("mouse"); m != a.end()) {
    int button = 0;
    if (!MouseButton(*m, button)) {
      error = "\"mouse\" must be \"left\", \"right\", \"middle\" or 0..6";
      return false;
    }
    if (!ReadState(a, {"down", "up", "click"}, state, error)) return false;
    Vec2 p;
    if (ReadPoint(engine, a, p, error)) {
      in.InjectMousePosition(p);
    } else if (!error.empty()) {
      return false;
    }
    if (state == "click") {
      in.InjectMouseButton(button, true);
      in.InjectMouseButton(button, false, 1);
    } else {
      in.InjectMouseButton(button, state == "down");
    }
    return true;
  }
  if (auto ax = a.find("axis"); ax != a.end()) {
    auto v = a.find("value");
    if (!ax->is_string() || v == a.end() || !v->is_number()) {
      error = "an axis action needs \"axis\": name and \"value\": number";
      return false;
    }
    if (!in.InjectAxis(ax->get<std::string>(), v->get<float>())) {
      error = "unknown axis \"" + ax->get<std::string>() + "\"";
      return false;
    }
    return true;
  }
  if (auto t = a.find("touch"); t != a.end()) {
    if (!t->is_number_integer() || t->get<int>() < 0 || t->get<int>() > 9) {
      error = "\"touch\" must be a finger number 0..9";
      return false;
    }
    if (!ReadState(a, {"down", "move", "up"}, state, error)) return false;
    Vec2 p;
    if (!ReadPoint(engine, a, p, error)) {
      if (error.empty()) error = "a touch needs \"pos\": [x, y]";
      return false;
    }
    const TouchPhase phase = state == "down" ? TouchPhase::Began
                             : state == "up" ? TouchPhase::Ended
                                             : TouchPhase::Moved;
    in.InjectTouch(t->get<int>(), phase, p);
    return true;
  }
  if (auto c = a.find("click"); c != a.end()) {
    if (!c->is_string()) {
      error = "\"click\" must be an object path";
      return false;
    }
    GameObject* target = engine.FindPath(c->get<std::string>());
    if (!target) {
      error = "click: no active object at " + c->get<std::string>();
      return false;
    }
    Vec2 p;
    if (!engine.System<UiSystem>().ScreenPointOf(*target, p)) {
      error = "click: " + c->get<std::string>() + " is not on a canvas on screen";
      return false;
    }
    // Pressed where it is on screen: whatever lies on top there gets the click, as for a person.
    in.InjectMousePosition(p);
    in.InjectMouseButton(0, true);
    in.InjectMouseButton(0, false, 1);
    return true;
  }
  error = "unknown input action";
  return false;
}

}  // namespace hush

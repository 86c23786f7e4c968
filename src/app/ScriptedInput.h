#pragma once
// Feeds one scripted input action (a key, mouse button, axis, touch or UI click) of the
// headless runner's --input file into the input system, as a person would.

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace hush {

class Engine;

/// True when this build drives the input system (key, mouse, axis, touch, click).
bool ScriptedInputAvailable();
/// Applies `action`; false with `error` set when it is malformed or names something missing.
bool ApplyScriptedInput(Engine& engine, const nlohmann::json& action, std::string& error);

}  // namespace hush

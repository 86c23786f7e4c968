#include "app/ScriptedInput.h"

#include <nlohmann/json.hpp>

// Stand-in until the input system lands.

namespace hush {

bool ScriptedInputAvailable() { return false; }

bool ApplyScriptedInput(Engine& /*engine*/, const nlohmann::json& /*action*/, std::string& error) {
  error = "not supported yet";
  return false;
}

}  // namespace hush

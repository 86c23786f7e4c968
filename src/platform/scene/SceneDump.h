#pragma once
// The state dump of the headless runner: every object of the loaded scenes with its world
// pose and every reflected field under its authored name.

#include <nlohmann/json_fwd.hpp>

namespace hush {

class Engine;
class GameObject;

/// {"frame", "time", "timeScale", "activeScene", "summary", "objects": [...]}.
nlohmann::json DumpWorld(Engine& engine);
/// One object without its children: {"path", "name", "tag", "layer", "active", ...}.
nlohmann::json DumpObject(Engine& engine, const GameObject& o);

}  // namespace hush

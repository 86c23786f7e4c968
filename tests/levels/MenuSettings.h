#pragma once
// The settings object the main menu carries into a level, for tests that load a level as a
// player reaches it.

#include <nlohmann/json.hpp>

namespace hush::test {

/// The settings object with world size `worldSize` (0..3), save slot `slot` and whether the
/// slot is continued; everything else at its defaults (the standard mode).
inline nlohmann::json MenuSettingsObject(int worldSize, int slot, bool continueGame) {
  return nlohmann::json{{"name", "Settings"},
                        {"tag", "Settings"},
                        {"components",
                         {{{"type", "Settings"},
                           {"worldsize", worldSize},
                           {"_SavegameSlot", slot},
                           {"loadNextStage", continueGame}}}}};
}

/// Puts that settings object first in `scene` (a scene file's JSON).
inline void InsertMenuSettings(nlohmann::json& scene, int worldSize, int slot, bool continueGame) {
  scene["objects"].insert(scene["objects"].begin(),
                          MenuSettingsObject(worldSize, slot, continueGame));
}

}  // namespace hush::test

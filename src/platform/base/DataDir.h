#pragma once
// Where the game writes saves, settings and its log when no folder is given.

#include <string>

namespace hush {

/// $XDG_DATA_HOME/hush, else ~/.local/share/hush, else "hush-data" in the working folder.
/// Only absolute variables count, so a stray relative value cannot move the saves.
std::string DefaultDataDir();

}  // namespace hush

#pragma once
// Where the game writes saves, settings and its log when no folder is given, and how: the
// folder and every file in it are the player's alone (0700 and 0600, whatever the umask), and
// no file is opened through a symbolic link someone planted there.

#include <string>
#include <system_error>

namespace hush {

/// $XDG_DATA_HOME/hush, else ~/.local/share/hush, else "hush-data" in the working folder.
/// Only absolute variables count, so a stray relative value cannot move the saves.
std::string DefaultDataDir();

/// Creates `dir` (and missing parents) when it does not exist; the folder made last is 0700.
/// An existing folder is left as it is. False with `ec` set when it cannot be made.
bool CreatePrivateDir(const std::string& dir, std::error_code& ec);

/// Opens `path` for appending, created 0600 when missing, never through a symbolic link; an
/// existing file is narrowed to 0600. The descriptor, or -1 with errno set.
int OpenPrivateFile(const std::string& path);

}  // namespace hush

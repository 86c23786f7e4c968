/*
 * Builds the path from environment variables alone; an unset, empty or relative one falls through
 * to the next choice.
 */
#include "platform/base/DataDir.h"

#include <cstdlib>

namespace hush {

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/hush";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/hush";
  return "hush-data";
}

}  // namespace hush

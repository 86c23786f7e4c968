#include "platform/save/SaveSerializer.h"

#include <cstdlib>

#include "platform/scene/Engine.h"

namespace hush {

SaveSerializer::SaveSerializer(Engine& engine)
    : EngineSystem(engine),
      store_(engine.config().dataDir.empty() ? DefaultDataDirectory() : engine.config().dataDir) {}

std::string SaveSerializer::DefaultDataDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/hush";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/hush";
  return "hush-data";
}

}  // namespace hush

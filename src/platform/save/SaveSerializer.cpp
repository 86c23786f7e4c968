/*
 * Sets up the save store over the configured data directory, or the default one when that is
 * empty.
 */
#include "platform/save/SaveSerializer.h"

#include "platform/base/DataDir.h"
#include "platform/scene/Engine.h"

namespace hush {

SaveSerializer::SaveSerializer(Engine& engine)
    : EngineSystem(engine),
      store_(engine.config().dataDir.empty() ? DefaultDataDir() : engine.config().dataDir) {}

}  // namespace hush

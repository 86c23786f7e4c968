#pragma once
// Tag: an object inspected close to the eyes (objWatchable). Gaze auto-click skips it and its
// floating icon stays off in gaze mode.

#include "platform/reflect/Role.h"

namespace hush {

class WatchableRole {
  HUSH_ROLE(WatchableRole)
};

}  // namespace hush

#pragma once
// The intro map of Level_1 on the object tagged "MapSystem", which the start-up waits for.

#include "platform/reflect/Role.h"

namespace hush {

class LevelMapRole {
  HUSH_ROLE(LevelMapRole)
  /// Starts drawing the map.
  virtual void CreateMap() = 0;
  /// The map is drawn.
  virtual bool done() const = 0;
};

}  // namespace hush

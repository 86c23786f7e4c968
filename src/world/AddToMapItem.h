#pragma once
// The pose of the connector at which the generator placed a piece, kept for the map.

#include "platform/base/Math.h"
#include "platform/reflect/TypeOf.h"

namespace hush {

struct AddToMapItem {
  /// World position, units.
  Vec3 Pos_{0, 0, 0};
  /// World Euler angles, degrees.
  Vec3 Eul_{0, 0, 0};

  static void Reflect(TypeBuilder<AddToMapItem>& t);
};

}  // namespace hush

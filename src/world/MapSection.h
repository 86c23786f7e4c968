#pragma once
// One piece on the intro map: where it lies (already scaled to the map, height 0) and how it
// is turned.

#include "platform/base/Math.h"
#include "platform/mesh/Bounds.h"
#include "platform/reflect/TypeOf.h"

namespace hush {

struct MapSection {
  /// Map-local position: the piece's world x and z times the map's scale, y 0.
  Vec3 Position_{0, 0, 0};
  /// The piece's world Euler angles, degrees; only y turns the symbol.
  Vec3 Eul_{0, 0, 0};
  /// Kept with the record; nothing fills or reads it.
  Bounds Bounds_;

  static void Reflect(TypeBuilder<MapSection>& t);
};

}  // namespace hush

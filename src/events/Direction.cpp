/*
 * Turns direction flags into one unit vector along a single axis.
 */
#include "events/Direction.h"

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void Direction::Reflect(TypeBuilder<Direction>& t) {
  t.Field("forward", &Direction::forward)
      .Field("back", &Direction::back)
      .Field("left", &Direction::left)
      .Field("right", &Direction::right)
      .Field("up", &Direction::up)
      .Field("down", &Direction::down);
}

Vec3 Direction::Vector() const {
  Vec3 d(0, 0, 0);
  // Each test overwrites the one before instead of adding to it: forward and left together give
  // (-1, 0, 0), not a diagonal.
  if (forward) d = Vec3(0, 0, 1);
  if (back) d = Vec3(0, 0, -1);
  if (left) d = Vec3(-1, 0, 0);
  if (right) d = Vec3(1, 0, 0);
  if (up) d = Vec3(0, 1, 0);
  if (down) d = Vec3(0, -1, 0);
  return d;
}

}  // namespace hush

#pragma once
// Something a canvas draws: an image or a text. Its colour's alpha fades it; raycast targets
// catch pointers (the topmost one under a pointer wins).

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;

class Graphic : public Behaviour {
  HUSH_COMPONENT(Graphic, Behaviour)
 public:
  /// Tint and opacity, RGBA 0..1.
  Color color{1, 1, 1, 1};
  /// Catches pointers, touches and gaze.
  bool raycastTarget = true;

  static void Reflect(TypeBuilder<Graphic>& t);
};

}  // namespace hush

#pragma once
// Marks a hand-made part of the level for the intro map: at start it adds its own object as
// one piece and removes itself (the object stays).

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class IntroMap;

class MapSector : public Behaviour {
  HUSH_COMPONENT(MapSector, Behaviour)
 public:
  static void Reflect(TypeBuilder<MapSector>& t);

  /// The map on the object tagged "MapSystem", found at start.
  Ref<IntroMap> IntroMap_;
  /// The part is a corridor rather than a room.
  bool Corridor_ = false;

  void Start() override;
};

}  // namespace hush

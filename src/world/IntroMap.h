#pragma once
// The intro map of the level on the object tagged "MapSystem": collects one record per piece
// (hand-made parts through MapSector, generated ones from the area generator) and draws a
// symbol for each, corridors first, one every 0.07 s, before the player wakes.

#include <vector>

#include "platform/mesh/Bounds.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/LevelMapRole.h"
#include "world/MapSection.h"

namespace hush {

class IntroMap : public Behaviour, public LevelMapRole {
  HUSH_COMPONENT(IntroMap, Behaviour)
 public:
  static void Reflect(TypeBuilder<IntroMap>& t);

  /// Seconds each shown symbol adds before the next.
  static constexpr float kSymbolPause = 0.07f;

  /// Corridor and room pieces in the order they were added.
  std::vector<MapSection> MapListCorridors_;
  std::vector<MapSection> MapListRooms_;
  /// The drawing has finished.
  bool done_ = false;
  /// Symbol templates for a corridor and a room: each holds a sprite (and a fader) below it.
  Ref<GameObject> CorridorObject_;
  Ref<GameObject> RoomObject_;
  /// Level units to map units.
  float scaleMap_ = 1.0f;
  /// The drawing surface; symbols become its children.
  Ref<GameObject> mapGround_;
  /// World box symbols must lie in: the box collider of the child "MapGround/Map", at start.
  Bounds MapBounds_;

  /// Records one piece (world position and Euler angles, degrees).
  void AddMapSection(bool isCorridor, Vec3 Position_, Vec3 Eul_);
  /// Starts drawing.
  void CreateMap() override;
  bool done() const override { return done_; }
  /// The drawing routine behind CreateMap.
  Routine DrawMap();

  void Start() override;

 private:
  /// Places one symbol; true when it lies inside the map and was shown.
  bool DrawSymbol(const MapSection& s, const GameObject& symbolTemplate);
  void FindBounds();
  bool boundsLooked_ = false;
  bool hasBounds_ = false;
};

}  // namespace hush

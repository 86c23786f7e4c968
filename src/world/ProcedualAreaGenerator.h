#pragma once
// Grows one area of the level at load time from corridor and room pieces: starting from one
// corridor, every wall of every new corridor stays closed, opens into a corridor or opens into
// a room; the next pass fills the openings, until the wanted numbers of openings are used up.
// Connector volumes tell free openings from blocked ones. Then the pieces go to the intro map,
// decoration and alternatives are chosen, the level's objects are moved onto spots in the
// rooms, the navigation mesh is baked, meshes combined, the level equipped for occlusion, and
// the stage flow started.
//
// Every random choice draws from the generator's own sequence, seeded once per level (from
// the save slot when a game is continued, from --seed, else from the clock), so a seed and a
// world size give the same layout on every run.

#include <cstdint>
#include <vector>

#include "platform/base/Random.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "world/AddToMapItem.h"

namespace hush {

class IntroMap;
class NavMeshSurface;

class ProcedualAreaGenerator : public Behaviour {
  HUSH_COMPONENT(ProcedualAreaGenerator, Behaviour)
 public:
  static void Reflect(TypeBuilder<ProcedualAreaGenerator>& t);

  /// Passes in a row without progress that restart the area.
  static constexpr int kStallPasses = 6;
  /// Restarts after which the area is finished as it stands rather than tried again.
  static constexpr int kMaxRestarts = 20;
  /// Wanted openings of each kind, after the world-size adjustment, beyond which a level's
  /// amounts are held (MAZE asks 12 and 14 of the defaults).
  static constexpr int32_t kMaxOpenings = 100;

  /// The first corridor takes the pose of `_CorridorObject` (switched off first) instead of
  /// the generator's own.
  bool useExistingCorridor_ = false;
  /// Holds "Rooms", "Items", "Hidings", "Movings", "Specials"; destroyed after distribution.
  Ref<GameObject> ObjectSource_;
  /// Template of every corridor piece.
  Ref<GameObject> CorridorObject_;
  /// Room templates: the children of the source's "Rooms".
  std::vector<Ref<GameObject>> RoomObjects_;
  /// The objects to distribute (moved, not copied), from the source's children.
  std::vector<Ref<GameObject>> ItemObjects_;
  std::vector<Ref<GameObject>> HideObjects_;
  std::vector<Ref<GameObject>> MoveObjects_;
  std::vector<Ref<GameObject>> SpecialObjects_;
  /// Wanted corridor and room openings before the world-size adjustment.
  int32_t CorridorAmount_ = 6;
  int32_t RoomAmount_ = 8;
  /// Openings still to make in this run.
  int32_t CAmount_ = 0;
  int32_t RAmount_ = 0;
  /// Containers "Corridors" and "Rooms" under the generator.
  Ref<GameObject> Corridors_;
  Ref<GameObject> Rooms_;
  /// The navigation surface on the generator's object or its nearest ancestor with one.
  Ref<NavMeshSurface> NMS_;
  /// This generator has finished.
  bool Done_ = false;
  /// Equip the finished level for occlusion.
  bool EnableObjectOcclusion = true;
  /// The map on the object tagged "MapSystem".
  Ref<IntroMap> IntroMap_;
  /// Pose of every corridor and room placed by the growth passes.
  std::vector<AddToMapItem> AddCorsToMap_;
  std::vector<AddToMapItem> AddRoomsToMap_;
  /// State of the growth routine.
  bool Finalize_ = false;
  int32_t AmountCheck_ = 0;
  int32_t CheckFails_ = 0;
  bool MCSerror_ = false;
  /// The level's seed (0..2^31-1) and the restarts it took.
  int32_t Seed_ = -1;
  int32_t Restarts_ = 0;

  /// Places the first corridor and starts the growth routine; an area is grown once, so a
  /// second call is refused.
  void StartGenerator();
  /// Throws the current layout away and grows a new one; refused once the area is finishing
  /// or after the restart limit.
  void RestartGenerator();
  /// Grows, finalises, bakes and starts the stages.
  Routine CreateArea();
  /// Decides every wall of one corridor; `lastPossibleCorridor` forces one corridor opening.
  void GenerateCorridorRoom(GameObject* CorridorRoom_, bool lastPossibleCorridor_);
  /// Shows variant `num` (1 closed, 2 corridor, 3 room) of a wall, switches the others off.
  void ActivateWall(GameObject* GO_, int num_);
  /// The wall's last room (or corridor) connector is free, or it has none of the kind.
  bool CheckRoomWall(GameObject* WallObject_) const;
  bool CheckCorridorWall(GameObject* WallObject_) const;
  /// Free connectors of one kind under the corridors.
  int32_t RemainingConnectors(bool CheckRooms_) const;

  void Awake() override;

 private:
  // The level's seed and world size (0..3; -1: none, the authored amounts stand): a continued
  // slot's own, else the run's seed and the chosen size. Shared with sibling generators
  // through the game manager.
  int32_t ChooseSeed(int& worldSize);
  bool CheckSetUp();
  int32_t BoundAmount(const char* field, int32_t amount) const;
  void Begin();
  void Restart();
  bool CheckWall(GameObject* wall, bool rooms) const;
  Routine AfterPhysicsStep();
  Routine Finalise();
  Routine Bake();
  void EquipOcclusion(GameObject& combinerObject);
  int Pick(size_t count) { return rng_.Range(0, static_cast<int>(count)); }

  Random rng_;
  bool setUpOk_ = false;
  bool begun_ = false;
  bool finishing_ = false;
};

}  // namespace hush

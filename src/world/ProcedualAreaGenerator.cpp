/*
 * Grows corridors and rooms from templates in alternating steps: a pass puts a piece at each
 * connector it finds, waits until physics has counted the contacts, then decides the new
 * corridors' walls, which yields the connectors of the next pass. Awake settles seed, amounts and
 * containers before Begin starts this routine. The remaining amounts are shared by these steps;
 * they fall as walls open and end the loop once used up, while passes that leave them unchanged
 * lead to a restart. Finalise and then Bake follow, and both rely on the layout no longer
 * changing.
 */
#include "world/ProcedualAreaGenerator.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string_view>

#include "core/Management.h"
#include "core/SaveSlots.h"
#include "core/SaveTypeGame.h"
#include "core/SaveTypePlayer.h"
#include "core/Settings.h"
#include "core/Stages.h"
#include "interaction/Interactable.h"
#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/mesh/MeshData.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshCombiner.h"
#include "platform/render/MeshRenderer.h"
#include "platform/save/SaveSerializer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "world/IntroMap.h"
#include "world/OcclusionObject.h"
#include "world/ProcedualConnector.h"
#include "world/TagSearch.h"

namespace hush {
namespace {

// Indexed by world size 0 to 3 and added to both amounts: the defaults 6 and 8 become 4 and 6 at
// size 0, and 12 and 14 at size 3.
constexpr int kWorldSizeChange[] = {-2, 0, 3, 6};
// Clears the sign bit, because a negative seed means that none has been chosen yet.
constexpr int32_t kSeedMask = 0x7fffffff;

// splitmix64: spreads a clock reading or a seed and a name over all bits.
uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// FNV-1a over the bytes. The cast keeps characters above 127 from being sign-extended, so a path
// hashes alike whether char is signed or not.
uint64_t Fnv(std::string_view s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
  return h;
}

// Appends behind whatever the list already holds, and leaves it as it is when the source or the
// named group is missing.
void AppendChildren(GameObject* source, const char* name, std::vector<Ref<GameObject>>& out) {
  GameObject* group = source ? source->Find(name) : nullptr;
  if (!group) return;
  for (GameObject* c : group->children()) out.emplace_back(c);
}

void SwitchOffAndDestroy(GameObject* o) {
  o->SetActive(false);
  o->engine().Destroy(o);
}

}  // namespace

void AddToMapItem::Reflect(TypeBuilder<AddToMapItem>& t) {
  t.Field("_Pos", &AddToMapItem::Pos_).Field("_Eul", &AddToMapItem::Eul_);
}

void ProcedualAreaGenerator::Reflect(TypeBuilder<ProcedualAreaGenerator>& t) {
  t.Field("_useExistingCorridor", &ProcedualAreaGenerator::useExistingCorridor_)
      .Field("_ObjectSource", &ProcedualAreaGenerator::ObjectSource_)
      .Field("_CorridorObject", &ProcedualAreaGenerator::CorridorObject_)
      .Field("_RoomObjects", &ProcedualAreaGenerator::RoomObjects_)
      .Field("_ItemObjects", &ProcedualAreaGenerator::ItemObjects_)
      .Field("_HideObjects", &ProcedualAreaGenerator::HideObjects_)
      .Field("_MoveObjects", &ProcedualAreaGenerator::MoveObjects_)
      .Field("_SpecialObjects", &ProcedualAreaGenerator::SpecialObjects_)
      .Field("_CorridorAmount", &ProcedualAreaGenerator::CorridorAmount_)
      .Field("_RoomAmount", &ProcedualAreaGenerator::RoomAmount_)
      .Field("_CAmount", &ProcedualAreaGenerator::CAmount_)
      .Field("_RAmount", &ProcedualAreaGenerator::RAmount_)
      .Field("_Corridors", &ProcedualAreaGenerator::Corridors_)
      .Field("_Rooms", &ProcedualAreaGenerator::Rooms_)
      .Field("_NMS", &ProcedualAreaGenerator::NMS_)
      .Field("_Done", &ProcedualAreaGenerator::Done_)
      .Field("EnableObjectOcclusion", &ProcedualAreaGenerator::EnableObjectOcclusion)
      .Field("_IntroMap", &ProcedualAreaGenerator::IntroMap_)
      .Field("_AddCorsToMap", &ProcedualAreaGenerator::AddCorsToMap_)
      .Field("_AddRoomsToMap", &ProcedualAreaGenerator::AddRoomsToMap_)
      .Field("_Finalize", &ProcedualAreaGenerator::Finalize_)
      .Field("_AmountCheck", &ProcedualAreaGenerator::AmountCheck_)
      .Field("_CheckFails", &ProcedualAreaGenerator::CheckFails_)
      .Field("_MCSerror", &ProcedualAreaGenerator::MCSerror_)
      .Field("_Seed", &ProcedualAreaGenerator::Seed_)
      .Field("_Restarts", &ProcedualAreaGenerator::Restarts_);
  t.Method("StartGenerator", &ProcedualAreaGenerator::StartGenerator)
      .Method("RestartGenerator", &ProcedualAreaGenerator::RestartGenerator);
}

void ProcedualAreaGenerator::Awake() {
  int worldSize = -1;
  // The seed comes first because the same call also yields the world size that the amounts below
  // depend on. A size of -1 skips the adjustment.
  Seed_ = ChooseSeed(worldSize);
  if (worldSize >= 0 && worldSize < 4) {
    CorridorAmount_ = SaturatingAdd(CorridorAmount_, kWorldSizeChange[worldSize]);
    RoomAmount_ = SaturatingAdd(RoomAmount_, kWorldSizeChange[worldSize]);
  }
  CorridorAmount_ = BoundAmount("_CorridorAmount", CorridorAmount_);
  RoomAmount_ = BoundAmount("_RoomAmount", RoomAmount_);
  NMS_ = GetComponentInParent<NavMeshSurface>(true);
  if (GameObject* map = engine().FindWithTag("MapSystem"))
    IntroMap_ = map->GetComponent<IntroMap>();
  Corridors_ = engine().CreateObject("Corridors", &gameObject());
  Rooms_ = engine().CreateObject("Rooms", &gameObject());
  GameObject* source = ObjectSource_.get();
  AppendChildren(source, "Rooms", RoomObjects_);
  AppendChildren(source, "Items", ItemObjects_);
  AppendChildren(source, "Hidings", HideObjects_);
  AppendChildren(source, "Movings", MoveObjects_);
  AppendChildren(source, "Specials", SpecialObjects_);

  // Sibling generators share one level seed, so the object's path is mixed in to give each its own
  // sequence. Renaming or moving the object in the hierarchy therefore changes the layout a seed
  // produces.
  rng_.Seed(Mix(static_cast<uint64_t>(Seed_) ^ Fnv(gameObject().path())));
  setUpOk_ = CheckSetUp();
  if (!setUpOk_) {
    // The hand-made rest of the level must still start.
    StartRoutine(Bake());
    return;
  }
  Begin();
}

// Every corridor opening brings up to three more walls: an amount without a bound never ends.
// Amounts of 0 or less all want nothing; they are held too, so the counting down stays in range.
int32_t ProcedualAreaGenerator::BoundAmount(const char* field, int32_t amount) const {
  if (amount > kMaxOpenings) {
    log::Warning("ProcedualAreaGenerator {}: {} {} is above {}; {} openings are made",
                 gameObject().path(), field, amount, kMaxOpenings, kMaxOpenings);
    return kMaxOpenings;
  }
  // The upper limit has returned already, so this only lifts very low values: -500 becomes -100,
  // while -3 and 40 pass through.
  return std::max(amount, -kMaxOpenings);
}

int32_t ProcedualAreaGenerator::ChooseSeed(int& worldSize) {
  GameObject* mo = engine().FindWithTag("Management");
  Management* management = mo ? mo->GetComponent<Management>() : nullptr;
  Settings* settings = Settings::Find(engine());
  const int chosen =
      settings && settings->worldsize >= 0 && settings->worldsize < 4 ? settings->worldsize : -1;
  // A sibling generator chose the level's seed (and size) already.
  if (management && management->LevelSeed_ >= 0) {
    worldSize = management->LevelWorldSize_ >= 0 ? management->LevelWorldSize_ : chosen;
    return management->LevelSeed_;
  }

  worldSize = chosen;
  int32_t seed = -1;
  // The saved seed counts only if a stage is being loaded, the slot can be read, it was saved in
  // the scene now active and its seed is not negative. If one of these fails, seed stays -1 and
  // the configured or clock seed is used below.
  if (settings && settings->loadNextStage && management && management->loadableStage) {
    SaveTypeGame header;
    SaveTypePlayer player;
    const int slot = settings->SavegameSlot_;
    if (SaveSlots::Read(engine().System<SaveSerializer>().store(), slot, header, player) ==
            SaveSlots::Found::Loaded &&
        header.Scene_ == engine().scenes().activeSceneName() && header.Seed_ >= 0) {
      seed = header.Seed_;
      log::Info("Procedual seed {} (from save slot {})", seed, slot);
      // The slot's own building: the size it grew at, whatever the menu holds now. A save
      // written before sizes were kept grows at the chosen size, as it always did.
      if (header.World_ >= 0 && header.World_ < 4) {
        worldSize = header.World_;
        log::Info("Procedual world size {} (from save slot {})", worldSize, slot);
      } else {
        log::Info("Save slot {} keeps no world size; the area grows at the chosen size {}", slot,
                  chosen);
      }
    }
  }
  if (seed < 0) {
    if (engine().config().seedChosen) {
      seed = static_cast<int32_t>(engine().config().seed & kSeedMask);
    } else {
      const auto now = std::chrono::system_clock::now().time_since_epoch().count();
      seed = static_cast<int32_t>(Mix(static_cast<uint64_t>(now)) & kSeedMask);
    }
    log::Info("Procedual seed {}", seed);
  }
  // Publishing the pair makes the siblings that wake later take the early return above. Without a
  // Management object nothing is shared, and each generator makes its own choice.
  if (management) {
    management->LevelSeed_ = seed;
    management->LevelWorldSize_ = worldSize;
  }
  return seed;
}

// Checks what growth can't do without: a corridor with at least one wall to open, and at least one
// room template, since Pick needs a count above 0. Begin refuses to run until this has succeeded.
bool ProcedualAreaGenerator::CheckSetUp() {
  const std::string at = gameObject().path();
  GameObject* corridor = CorridorObject_.get();
  if (!corridor) {
    log::Error("ProcedualAreaGenerator {}: _CorridorObject is not set; the area is not grown", at);
    return false;
  }
  GameObject* procedual = corridor->Find("Procedual");
  bool walls = false;
  for (int i = 0; procedual && i < procedual->childCount(); ++i)
    walls = walls || procedual->child(i)->CompareTag("ProcedualWall");
  if (!walls) {
    log::Error(
        "ProcedualAreaGenerator {}: corridor {} has no walls (children tagged \"ProcedualWall\" "
        "under \"Procedual\"); the area is not grown",
        at, corridor->path());
    return false;
  }
  if (RoomObjects_.empty()) {
    log::Error(
        "ProcedualAreaGenerator {}: source object {} has no \"Rooms\" with room templates; the "
        "area is not grown",
        at, ObjectSource_ ? ObjectSource_->path() : std::string("(none)"));
    return false;
  }
  return true;
}

void ProcedualAreaGenerator::StartGenerator() {
  if (begun_) {
    // A second run would grow over the first one, or tear a finished level down.
    log::Warning("ProcedualAreaGenerator {}: StartGenerator: the area is grown once; ignored",
                 gameObject().path());
    return;
  }
  Begin();
}

void ProcedualAreaGenerator::Begin() {
  // Awake calls Begin itself after a good set-up, so StartGenerator finds begun_ set by then.
  // After a failed set-up begun_ stays false, and it is this test that stops the call.
  if (!setUpOk_ || !Corridors_) return;
  begun_ = true;
  CAmount_ = CorridorAmount_;
  RAmount_ = RoomAmount_;
  Vec3 position = transform().position();
  Quat rotation = transform().rotation();
  if (useExistingCorridor_) {
    CorridorObject_->SetActive(false);
    position = CorridorObject_->transform().position();
    rotation = CorridorObject_->transform().rotation();
  }
  // The template may be inactive, as it is after the branch above, so the copy has to be switched
  // on explicitly.
  GameObject* first = engine().Instantiate(*CorridorObject_, position, rotation, Corridors_.get());
  first->SetActive(true);
  // The starting corridor uses up one of the wanted corridors: an amount of 6 leaves 5 openings to
  // make.
  --CAmount_;
  GenerateCorridorRoom(first, RemainingConnectors(false) <= 3);
  StartRoutine(CreateArea());
}

void ProcedualAreaGenerator::RestartGenerator() {
  if (finishing_ || Restarts_ >= kMaxRestarts) {
    log::Warning("ProcedualAreaGenerator {}: RestartGenerator: the area is {}; ignored",
                 gameObject().path(), finishing_ ? "finished" : "past its restart limit");
    return;
  }
  Restart();
}

// Routines are stopped before Begin, which starts the new CreateArea; the other way round the new
// one would be stopped as well. The recorded poses are dropped so that the map does not receive
// discarded pieces. The random sequence is not seeded again: the retry draws on from where the
// failed run stopped and so differs from it, yet the same seed still repeats the whole chain of
// attempts.
void ProcedualAreaGenerator::Restart() {
  if (!setUpOk_) return;
  log::Info("Restart Generator!");
  ++Restarts_;
  StopAllRoutines();
  AddCorsToMap_.clear();
  AddRoomsToMap_.clear();
  // Switched off before they go at the end of the frame, so the new run's first pass neither
  // fills the discarded openings nor counts the discarded pieces.
  for (GameObject* c : Corridors_->children()) SwitchOffAndDestroy(c);
  for (GameObject* c : Rooms_->children()) SwitchOffAndDestroy(c);
  Begin();
}

bool ProcedualAreaGenerator::CheckWall(GameObject* wall, bool rooms) const {
  bool free = true;
  if (!wall) return free;
  for (ProcedualConnector* c : wall->GetComponentsInChildren<ProcedualConnector>()) {
    if (c->RoomConnector_ == rooms) free = c->Collisions_ <= 0;
  }
  return free;
}

bool ProcedualAreaGenerator::CheckRoomWall(GameObject* WallObject_) const {
  return CheckWall(WallObject_, true);
}

bool ProcedualAreaGenerator::CheckCorridorWall(GameObject* WallObject_) const {
  return CheckWall(WallObject_, false);
}

int32_t ProcedualAreaGenerator::RemainingConnectors(bool CheckRooms_) const {
  if (!Corridors_) return 0;
  int32_t n = 0;
  // Openings switched off with their wall variant should not count, so the result changes with
  // every ActivateWall call and must be asked for again after each corridor.
  for (ProcedualConnector* c : Corridors_->GetComponentsInChildren<ProcedualConnector>()) {
    if (c->RoomConnector_ == CheckRooms_ && c->Collisions_ < 1) ++n;
  }
  return n;
}

void ProcedualAreaGenerator::ActivateWall(GameObject* GO_, int num_) {
  if (!GO_) return;
  const std::vector<GameObject*> variants = GO_->children();
  for (size_t i = 0; i < variants.size(); ++i) {
    // Variants are numbered from 1, so number 2 is the child at index 1. Only the parts below the
    // chosen variant are switched on, not the variant itself, so it must still be active. Deciding
    // the same wall twice with different numbers would leave the second choice inside a variant
    // that the first call switched off.
    if (static_cast<int>(i) + 1 == num_) {
      for (GameObject* part : variants[i]->children()) part->SetActive(true);
    } else {
      variants[i]->SetActive(false);
    }
  }
}

void ProcedualAreaGenerator::GenerateCorridorRoom(GameObject* CorridorRoom_,
                                                  bool lastPossibleCorridor_) {
  if (!CorridorRoom_) return;
  GameObject* procedual = CorridorRoom_->Find("Procedual");
  const auto walls = TagSearch::Children(procedual, "ProcedualWall");
  if (walls) {
    int forced = -1;
    // A forced corridor opening keeps growth from running out of walls. It is made even if only
    // rooms are still wanted, because new rooms need new corridor walls; with CAmount_ 0 and
    // RAmount_ 3 the opening is extra and CAmount_ stays 0. If no wall is free, nothing is forced
    // and the loop below decides them all.
    if (lastPossibleCorridor_ && (CAmount_ > 0 || RAmount_ > 0)) {
      std::vector<int> free;
      for (size_t i = 0; i < walls->size(); ++i) {
        if (CheckCorridorWall((*walls)[i])) free.push_back(static_cast<int>(i));
      }
      if (!free.empty()) {
        forced = free[static_cast<size_t>(Pick(free.size()))];
        ActivateWall((*walls)[static_cast<size_t>(forced)], 2);
        if (CAmount_ > 0) --CAmount_;
      }
    }
    for (size_t i = 0; i < walls->size(); ++i) {
      if (static_cast<int>(i) == forced) continue;
      GameObject* wall = (*walls)[i];
      // Both amounts are read afresh for each wall, since the walls before it may have used them
      // up. With CAmount_ 1 and RAmount_ 2, a wall free for both draws 0 and becomes a corridor;
      // CAmount_ is then 0, so the next wall can only turn into a room or stay closed.
      const bool corridor = CheckCorridorWall(wall) && CAmount_ > 0;
      const bool room = CheckRoomWall(wall) && RAmount_ > 0;
      int variant = 1;
      if (corridor && room) {
        variant = rng_.Range(0, 2) == 0 ? 2 : 3;
      } else if (corridor) {
        variant = 2;
      } else if (room) {
        variant = 3;
      }
      ActivateWall(wall, variant);
      if (variant == 3 && RAmount_ > 0) --RAmount_;
      if (variant == 2 && CAmount_ > 0) --CAmount_;
    }
  }
  if (const auto decoration = TagSearch::Children(procedual, "ProcedualOnOff")) {
    // Each piece takes one draw from the shared sequence, so adding or removing decoration in the
    // template shifts all later choices for the same seed.
    for (GameObject* d : *decoration) {
      if (rng_.Range(0, 2) == 0) {
        d->SetActive(true);
      } else {
        Destroy(d);
      }
    }
  }
}

Routine ProcedualAreaGenerator::AfterPhysicsStep() {
  // Contacts are counted in the step's simulation, after the routines waiting for the step:
  // the end of that frame is the first moment the counts know the pieces just placed.
  co_await NextFixedStep();
  co_await EndOfFrame();
}

Routine ProcedualAreaGenerator::CreateArea() {
  // A restart runs this routine again on the same fields, so the state of the abandoned run has to
  // be cleared here.
  Finalize_ = false;
  AmountCheck_ = 0;
  CheckFails_ = 0;
  std::vector<Ref<GameObject>> newCorridors;
  for (;;) {
    // Only the first pass can find nothing wanted (amounts of 0 or less): the openings the
    // first corridor made are then filled and the area finished, instead of never starting.
    if (!(CAmount_ > 0 || RAmount_ > 0 || Finalize_)) Finalize_ = true;

    newCorridors.clear();
    // The pose is read before the connector goes, and the connector is destroyed even if the room
    // template is gone, so that no opening is filled twice. The wait after the loop lets that
    // removal take effect before free connectors are counted.
    for (ProcedualConnector* c : Corridors_->GetComponentsInChildren<ProcedualConnector>()) {
      GameObject& at = c->gameObject();
      const Vec3 position = at.transform().position();
      const Quat rotation = at.transform().rotation();
      const AddToMapItem pose{position, at.transform().eulerAngles()};
      if (c->RoomConnector_) {
        const GameObject* room = RoomObjects_[static_cast<size_t>(Pick(RoomObjects_.size()))].get();
        if (room) {
          engine().Instantiate(*room, position, rotation, Rooms_.get())->SetActive(true);
          AddRoomsToMap_.push_back(pose);
        }
      } else {
        GameObject* corridor =
            engine().Instantiate(*CorridorObject_, position, rotation, Corridors_.get());
        corridor->SetActive(true);
        newCorridors.emplace_back(corridor);
        AddCorsToMap_.push_back(pose);
      }
      Destroy(&at);
    }
    co_await AfterPhysicsStep();

    for (const Ref<GameObject>& corridor : newCorridors) {
      // Worked out again for each corridor, because deciding the one before it changed the count.
      // Both kinds need 4 free openings: with 5 for corridors but 3 for rooms, this corridor is
      // still made to open one way on.
      const bool plenty = RemainingConnectors(false) >= 4 && RemainingConnectors(true) >= 4;
      GenerateCorridorRoom(corridor.get(), !plenty);
    }
    // Once the amounts are used up, one more pass is needed: it fills the openings the previous
    // pass decided on, and with nothing left to spend the new corridors close all their walls.
    // Leaving the loop earlier would keep those openings unfilled.
    if (Finalize_) break;

    if (CAmount_ <= 0 && RAmount_ <= 0) Finalize_ = true;
    const int32_t sum = CAmount_ + RAmount_;
    // A pass that opens nothing leaves the sum as it was. If 5 openings remain, the first such
    // pass stores 5 and the next six that still end at 5 reach the limit; one more opening made in
    // between sets the count back to 0.
    if (sum == AmountCheck_) {
      if (++CheckFails_ >= kStallPasses) {
        if (Restarts_ < kMaxRestarts) {
          Restart();
          // Restart has already started the successor, which uses the same fields, so this run
          // must end without touching them.
          co_return;
        }
        log::Error(
            "ProcedualAreaGenerator {}: no layout with the wanted openings after {} restarts; the "
            "area is finished as it stands",
            gameObject().path(), Restarts_);
        Finalize_ = true;
      }
    } else {
      AmountCheck_ = sum;
      CheckFails_ = 0;
    }
    co_await NextFrame();
  }
  // Set before Finalise, which moves the level's objects into the rooms and destroys the source
  // with the room templates. A restart after that would have nothing left to grow from.
  finishing_ = true;
  co_await Finalise();
  co_await Bake();
}

Routine ProcedualAreaGenerator::Finalise() {
  if (IntroMap* map = IntroMap_.get()) {
    for (const AddToMapItem& e : AddCorsToMap_) map->AddMapSection(true, e.Pos_, e.Eul_);
    for (const AddToMapItem& e : AddRoomsToMap_) map->AddMapSection(false, e.Pos_, e.Eul_);
  }
  if (const auto decoration = TagSearch::Descendants(Rooms_.get(), "ProcedualOnOff")) {
    for (GameObject* d : *decoration) {
      if (rng_.Range(0, 2) == 0) {
        SwitchOffAndDestroy(d);
      } else {
        d->SetActive(true);
      }
    }
  }
  for (GameObject* container : {Rooms_.get(), Corridors_.get()}) {
    const auto groups = TagSearch::Descendants(container, "ProcedualOnly1");
    if (!groups) continue;
    for (GameObject* g : *groups) {
      const std::vector<GameObject*> alternatives = g->children();
      // Pick has no valid index to give for an empty group.
      if (alternatives.empty()) continue;
      const int keep = Pick(alternatives.size());
      // Exactly one alternative of the group survives. Discarded ones exist until the end of the
      // frame, so a group nested inside one can still be visited later in this loop.
      for (size_t i = 0; i < alternatives.size(); ++i) {
        if (static_cast<int>(i) == keep) {
          alternatives[i]->SetActive(true);
        } else {
          SwitchOffAndDestroy(alternatives[i]);
        }
      }
    }
  }

  struct Kind {
    const char* tag;
    std::vector<Ref<GameObject>>* objects;
    bool moving;
  };
  const Kind kinds[] = {{"ProcedualSpot_Item", &ItemObjects_, false},
                        {"ProcedualSpot_Hide", &HideObjects_, false},
                        {"ProcedualSpot_Moving", &MoveObjects_, true},
                        {"ProcedualSpot_Special", &SpecialObjects_, false}};
  std::optional<std::vector<GameObject*>> spots[4];
  // The four lists are taken before the first object moves into a room, so that a spot brought
  // along by a moved object can't be handed out.
  for (int k = 0; k < 4; ++k) spots[k] = TagSearch::Descendants(Rooms_.get(), kinds[k].tag);
  for (int k = 0; k < 4; ++k) {
    for (const Ref<GameObject>& ref : *kinds[k].objects) {
      GameObject* o = ref.get();
      if (!o) continue;
      // Each spot is used once, since it is erased after its draw. With 3 items and 2 spots, two
      // items are placed and the third finds the list empty and is removed; spare spots simply
      // stay empty.
      if (!spots[k] || spots[k]->empty()) {
        SwitchOffAndDestroy(o);
        continue;
      }
      std::vector<GameObject*>& free = *spots[k];
      const size_t index = static_cast<size_t>(Pick(free.size()));
      GameObject* spot = free[index];
      // Read before the change of parent, which can rewrite local angles. The object keeps its own
      // tilt but takes its heading from the spot: (10, 45, 5) becomes (10, 0, 5).
      const Vec3 euler = o->transform().localEulerAngles();
      o->SetParent(spot, true);
      o->transform().SetLocalPosition(Vec3(0));
      o->transform().SetLocalEulerAngles(Vec3(euler.x, 0, euler.z));
      if (Rigidbody* body = o->GetComponentInChildren<Rigidbody>(true)) {
        // Speed gained before the move must not carry the object off its spot. Objects of the
        // moving kind are also handed over to the physics simulation here.
        body->SetVelocity(Vec3(0));
        if (kinds[k].moving) body->SetIsKinematic(false);
      }
      if (Interactable* interactable = o->GetComponentInChildren<Interactable>(true))
        interactable->GenerateIcon(true);
      free.erase(free.begin() + static_cast<std::ptrdiff_t>(index));
    }
  }

  co_await EndOfFrame();
  // By now the placed objects hang under their spots, so destroying the source does not take them
  // along. The second wait gives the removal time to happen before Bake gathers geometry.
  if (GameObject* source = ObjectSource_.get()) SwitchOffAndDestroy(source);
  co_await EndOfFrame();
}

Routine ProcedualAreaGenerator::Bake() {
  if (GameObject* parent = gameObject().parent()) {
    int unfinished = 0;
    // The level-wide work is left to the last generator to get here. With two of them, the first
    // sees the other unfinished, marks itself done and leaves; the second then counts 0 and bakes
    // for both. Done_ must be set before leaving, or the second would leave too and the stages
    // would not start.
    for (ProcedualAreaGenerator* g : parent->GetComponentsInChildren<ProcedualAreaGenerator>()) {
      if (g != this && !g->Done_) ++unfinished;
    }
    if (unfinished > 0) {
      Done_ = true;
      co_return;
    }
  }
  co_await NextFrame();
  // The reference is tested again on each waiting frame, because the surface can disappear with
  // its object while the bake is running.
  if (NavMeshSurface* surface = NMS_.get()) {
    surface->collectObjects = CollectObjects::Children;
    surface->BuildNavMesh();
    while (NMS_ && (NMS_->building() || !NMS_->HasData())) co_await NextFrame();
    log::Info("NavMeshes Baked.");
  }

  GameObject* mcsObject = engine().FindWithTag("MCS");
  Ref<MeshCombiner> mcs = mcsObject ? mcsObject->GetComponent<MeshCombiner>() : nullptr;
  if (mcs) {
    // A failure sets MCSerror_, which also ends the wait below, so the level still gets its
    // occlusion set-up and its stages instead of hanging.
    if (!mcs->CombineAll()) {
      log::Error("MCS Error");
      MCSerror_ = true;
    }
    while (mcs && !mcs->isCombined() && !MCSerror_) co_await NextFrame();
    log::Info("Procedual Meshes Baked.");
    if (EnableObjectOcclusion && mcsObject) EquipOcclusion(*mcsObject);
  }

  // Comes last so that the stages start on a finished navigation mesh and combined meshes. Done_
  // is set even if no Stages component is found.
  GameObject* mo = engine().FindWithTag("Management");
  if (Stages* stages = mo ? mo->GetComponent<Stages>() : nullptr) stages->Startup();
  Done_ = true;
}

void ProcedualAreaGenerator::EquipOcclusion(GameObject& combinerObject) {
  // Renderers the combiner merged draw nothing on their own: hiding them would save nothing
  // and their trigger boxes would only cost contact pairs. The batches and what was left
  // alone (interactables, transparent surfaces) are equipped.
  for (MeshRenderer* r : combinerObject.GetComponentsInChildren<MeshRenderer>()) {
    GameObject& o = r->gameObject();
    if (&o == &combinerObject || r->combined() || o.GetComponent<OcclusionObject>()) continue;
    const MeshData* mesh = r->sharedMesh();
    if (!mesh) continue;
    // The box takes the mesh's own local bounds, so it follows the object's transform. It is added
    // before the OcclusionObject, whose Start collects the colliders present.
    BoxCollider* box = o.AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetCenter(mesh->bounds.center);
    box->SetSize(mesh->bounds.size());
    o.AddComponent<OcclusionObject>();
  }
  // Unlike the loop above, this adds no collider: an object without one is passed over, as is one
  // already equipped. A negative layer accepts all layers, and a missing root is skipped, so the
  // calls below need no checks of their own.
  auto equip = [](GameObject* root, int layer) {
    if (!root) return;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
      GameObject& o = r->gameObject();
      if (&o == root || (layer >= 0 && o.layer() != layer)) continue;
      if (!o.GetComponent<Collider>() || o.GetComponent<OcclusionObject>()) continue;
      o.AddComponent<OcclusionObject>();
    }
  };
  GameObject* parent = gameObject().parent();
  GameObject* grand = parent ? parent->parent() : nullptr;
  equip(grand, 11);
  equip(grand, 13);
  equip(engine().FindWithTag("Objects"), -1);
}

}  // namespace hush

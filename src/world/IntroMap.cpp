/*
 * Keeps scaled records of the level's pieces in two lists and turns them into symbols on the map.
 * One routine walks the corridor list and then the room list, and DrawSymbol accepts or discards
 * each record. Records may still arrive while it runs, but a corridor added after the corridor
 * pass has ended gets no symbol.
 */
#include "world/IntroMap.h"

#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/reflect/Role.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "roles/SpriteFadeRole.h"

namespace hush {

void MapSection::Reflect(TypeBuilder<MapSection>& t) {
  t.Field("_Position", &MapSection::Position_).Field("_Eul", &MapSection::Eul_);
}

void IntroMap::Reflect(TypeBuilder<IntroMap>& t) {
  t.Field("_MapListCorridors", &IntroMap::MapListCorridors_)
      .Field("_MapListRooms", &IntroMap::MapListRooms_)
      .Field("_done", &IntroMap::done_)
      .Field("_CorridorObject", &IntroMap::CorridorObject_)
      .Field("_RoomObject", &IntroMap::RoomObject_)
      .Field("_scaleMap", &IntroMap::scaleMap_)
      .Field("_mapGround", &IntroMap::mapGround_)
      .State("_MapBounds",
             [](const IntroMap& m) {
               const Vec3 c = m.MapBounds_.center, e = m.MapBounds_.extents;
               return nlohmann::json{{"center", {c.x, c.y, c.z}}, {"extents", {e.x, e.y, e.z}}};
             })
      .Plays<LevelMapRole>();
  t.Method("AddMapSection", &IntroMap::AddMapSection).Method("CreateMap", &IntroMap::CreateMap);
}

void IntroMap::Start() {
  // DrawMap makes the same test, so the bounds are looked up once whether the drawing or this
  // start comes first.
  if (!boundsLooked_) FindBounds();
}

void IntroMap::FindBounds() {
  boundsLooked_ = true;
  GameObject* map = gameObject().Find("MapGround/Map");
  BoxCollider* box = map ? map->GetComponent<BoxCollider>() : nullptr;
  if (!box) {
    log::Warning("IntroMap on {}: no box collider on \"MapGround/Map\"; every symbol is drawn",
                 gameObject().path());
    return;
  }
  MapBounds_ = box->bounds();
  hasBounds_ = true;
}

void IntroMap::AddMapSection(bool isCorridor, Vec3 Position_, Vec3 Eul_) {
  MapSection s;
  // Height is dropped because the map is flat. With a scale of 0.5, a piece at (10, 3, -4) is
  // stored as (5, 0, -2).
  s.Position_ = Vec3(scaleMap_ * Position_.x, 0.0f, scaleMap_ * Position_.z);
  s.Eul_ = Eul_;
  (isCorridor ? MapListCorridors_ : MapListRooms_).push_back(s);
}

void IntroMap::CreateMap() {
  StartRoutine(DrawMap());
}

bool IntroMap::DrawSymbol(const MapSection& s, const GameObject& symbolTemplate) {
  GameObject* copy = engine().Instantiate(symbolTemplate, Vec3(0), Quat(1, 0, 0, 0));
  if (!copy) return false;
  copy->SetParent(mapGround_.get(), true);
  copy->transform().SetLocalPosition(s.Position_);
  copy->transform().SetLocalEulerAngles(Vec3(0, s.Eul_.y, 0));
  // The templates wait switched off beside the map; each symbol is a live copy.
  copy->SetActive(true);

  SpriteRenderer* sprite = copy->GetComponentInChildren<SpriteRenderer>();
  // A copy without a sprite is refused; without known map bounds, one with a sprite is accepted
  // wherever it lies.
  bool inside = sprite != nullptr;
  if (sprite && hasBounds_) {
    const Bounds b = sprite->bounds();
    // Both corners are tested at the map box's own centre height, so x and z alone decide and a
    // symbol floating above a thin box still counts.
    const float y = MapBounds_.center.y;
    inside = MapBounds_.Contains(Vec3(b.min().x, y, b.min().z)) &&
             MapBounds_.Contains(Vec3(b.max().x, y, b.max().z));
  }
  if (!inside) {
    // Switched off as well, so the refused copy is not seen while it waits to be destroyed.
    copy->SetActive(false);
    Destroy(copy);
    return false;
  }
  if (RoleRef<SpriteFadeRole> fader = FindRoleBelow<SpriteFadeRole>(copy)) {
    fader->setMaxAlpha();
  } else {
    // Without a fader the symbol still has to appear.
    sprite->color.w = 1.0f;
  }
  return true;
}

Routine IntroMap::DrawMap() {
  if (!boundsLooked_) FindBounds();
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<MapSection>& list = pass == 0 ? MapListCorridors_ : MapListRooms_;
    const Ref<GameObject>& symbol = pass == 0 ? CorridorObject_ : RoomObject_;
    for (size_t i = 0; i < list.size(); ++i) {
      // Tested for each record, since the template or the surface may go away during a wait.
      if (!symbol || !mapGround_) break;
      // Copy the record: the list may grow while this routine waits.
      const MapSection s = list[i];
      // Refused symbols cost no time: ten records with four shown take about 4 x 0.07 = 0.28 s.
      if (DrawSymbol(s, *symbol)) co_await Wait(kSymbolPause);
    }
  }
  done_ = true;
  co_await NextFrame();
}

}  // namespace hush

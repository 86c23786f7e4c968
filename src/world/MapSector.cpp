/*
 * At start, hands the object's world position and rotation to the map on the tagged object, then
 * removes this component whether or not a map was found.
 */
#include "world/MapSector.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "world/IntroMap.h"

namespace hush {

void MapSector::Reflect(TypeBuilder<MapSector>& t) {
  t.Field("_IntroMap", &MapSector::IntroMap_).Field("_Corridor", &MapSector::Corridor_);
}

void MapSector::Start() {
  GameObject* system = engine().FindWithTag("MapSystem");
  IntroMap_ = system ? system->GetComponent<IntroMap>() : nullptr;
  if (IntroMap* map = IntroMap_.get())
    map->AddMapSection(Corridor_, transform().position(), transform().eulerAngles());
  Destroy(this);
}

}  // namespace hush

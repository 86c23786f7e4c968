/*
 * Looks the player up by tag once in Awake and heals it on each Action. The lookup is not
 * repeated, so with no player at that time Action does nothing.
 */
#include "events/Event_RegainHP.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "player/Player.h"

namespace hush {

void Event_RegainHP::Reflect(TypeBuilder<Event_RegainHP>& t) {
  t.Field("RegainHP", &Event_RegainHP::RegainHP)
      .Field("_Player", &Event_RegainHP::Player_)
      .Plays<InteractableActionRole>();
}

void Event_RegainHP::Awake() {
  GameObject* p = engine().FindWithTag("Playr");
  Player_ = p ? p->GetComponent<Player>() : nullptr;
}

void Event_RegainHP::Action() {
  if (Player* p = Player_.get()) p->RegainHealth(RegainHP);
}

}  // namespace hush

#pragma once
// Heals the player by RegainHP points (up to full).

#include "events/EventAction.h"

namespace hush {

class Player;

class Event_RegainHP : public EventAction {
  HUSH_COMPONENT(Event_RegainHP, EventAction)
 public:
  static void Reflect(TypeBuilder<Event_RegainHP>& t);

  /// Points healed.
  int RegainHP = 1;
  /// The Player of the object tagged "Playr".
  Ref<Player> Player_;

  void Action() override;
  void Awake() override;
};

}  // namespace hush

#pragma once
// A scripted event: when every trigger kind it uses (a zone it is walked into, an object it
// is looked at) holds at its stage, it fires once: it may send the game to the next stage,
// runs its callbacks and the action components on its object, and switches its object off
// once its sound has ended (and a timed teleport has brought the player back).

#include <vector>

#include "platform/reflect/CallbackList.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace hush {

class AudioSource;
class EventAction;
class Event_Teleport;
class Management;

class Eventer : public Behaviour {
  HUSH_COMPONENT(Eventer, Behaviour)
 public:
  static void Reflect(TypeBuilder<Eventer>& t);

  /// Stage the event is bound to; <= 0: any stage.
  int atStage = 0;
  /// On firing with atStage > 0, first send the game to stage atStage + 1.
  bool goToNextStage = false;
  /// Called when the event fires, before the action components.
  CallbackList Action_;

  /// The event has fired; it never fires again.
  bool activated = false;
  /// A zone trigger belongs to the event / the player is inside one of its zones.
  bool UseCollision_ = false, Collision_ = false;
  /// A look trigger belongs to the event / the player looks at it.
  bool UseRaycast_ = false, Raycast_ = false;
  /// The game manager (the object named "Management").
  Ref<Management> myMan;

  /// Evaluates the triggers and fires if due (called by the triggers when one becomes true).
  void Action();

  void Awake() override;
  void Start() override;

 private:
  void DoIt();
  Routine SwitchOff();

  Ref<AudioSource> audio_;
  std::vector<Ref<EventAction>> actions_;  // in firing order
  Ref<Event_Teleport> teleport_;
};

}  // namespace hush

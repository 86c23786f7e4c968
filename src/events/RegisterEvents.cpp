/*
 * Passes the component types of the scripted events to the registry it is given, from triggers and
 * actions to texts and sounds. It is a plain list with no conditions and keeps no state of its
 * own.
 */
#include "events/RegisterEvents.h"

#include "events/AudioLatencyStart.h"
#include "events/AutoGong.h"
#include "events/CamRaycastEvent.h"
#include "events/ControlHints.h"
#include "events/EventAction.h"
#include "events/Event_Animation.h"
#include "events/Event_Audio.h"
#include "events/Event_DestroyInteractable.h"
#include "events/Event_Door.h"
#include "events/Event_Fade.h"
#include "events/Event_JumpScare.h"
#include "events/Event_MoveObject.h"
#include "events/Event_Object.h"
#include "events/Event_RegainHP.h"
#include "events/Event_SpawnAmmo.h"
#include "events/Event_Teleport.h"
#include "events/Eventer.h"
#include "events/EventerCollision.h"
#include "events/EventerRaycast.h"
#include "events/FadeTextAndPanel.h"
#include "events/MoveTo.h"
#include "events/Moving.h"
#include "events/RandomSFX.h"
#include "events/Subtitle.h"
#include "events/TriggerAnimSound.h"
#include "events/TriggerSound.h"
#include "events/Underline.h"
#include "platform/reflect/TypeRegistry.h"

namespace hush {

void RegisterEventsTypes(TypeRegistry& r) {
  r.Register<Eventer>();
  r.Register<EventerCollision>();
  r.Register<EventerRaycast>();
  r.Register<CamRaycastEvent>();
  r.Register<EventAction>();
  // Registering an action type does not make an event run it: Eventer::Awake names the kinds it
  // gathers, and their order, in a list of its own, so a new kind has to be added there too.
  r.Register<Event_Animation>();
  r.Register<Event_Audio>();
  r.Register<Event_Door>();
  r.Register<Event_Object>();
  r.Register<Event_MoveObject>();
  r.Register<Event_SpawnAmmo>();
  r.Register<Event_DestroyInteractable>();
  r.Register<Event_Fade>();
  r.Register<Event_JumpScare>();
  r.Register<Event_Teleport>();
  r.Register<Event_RegainHP>();
  // MoveTo, Subtitle and FadeTextAndPanel derive from Behaviour and not EventAction; an event's
  // callback list can reach them through the methods their Reflect names.
  r.Register<MoveTo>();
  r.Register<Moving>();
  r.Register<Subtitle>();
  r.Register<ControlHints>();
  r.Register<Underline>();
  r.Register<FadeTextAndPanel>();
  r.Register<TriggerSound>();
  r.Register<TriggerAnimSound>();
  r.Register<AutoGong>();
  r.Register<RandomSFX>();
  r.Register<AudioLatencyStart>();
}

}  // namespace hush

#include "events/Eventer.h"

#include "core/Management.h"
#include "events/EventAction.h"
#include "events/Event_Animation.h"
#include "events/Event_Audio.h"
#include "events/Event_DestroyInteractable.h"
#include "events/Event_Door.h"
#include "events/Event_Fade.h"
#include "events/Event_JumpScare.h"
#include "events/Event_MoveObject.h"
#include "events/Event_Object.h"
#include "events/Event_SpawnAmmo.h"
#include "events/Event_Teleport.h"
#include "events/EventerCollision.h"
#include "events/EventerRaycast.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

namespace {

// The kinds an event runs, in the order it runs them; within a kind, in component order.
// The teleport is not here: an event runs only its first one, last.
template <typename... Kinds>
void GatherInOrder(const GameObject& o, std::vector<Ref<EventAction>>& out) {
  auto gather = [&]<typename K>() {
    for (K* a : o.GetComponents<K>()) out.emplace_back(a);
  };
  (gather.template operator()<Kinds>(), ...);
}

}  // namespace

void Eventer::Reflect(TypeBuilder<Eventer>& t) {
  t.Field("atStage", &Eventer::atStage)
      .Field("goToNextStage", &Eventer::goToNextStage)
      .Field("_Action", &Eventer::Action_)
      .Field("activated", &Eventer::activated)
      .Field("_UseCollision", &Eventer::UseCollision_)
      .Field("_Collision", &Eventer::Collision_)
      .Field("_UseRaycast", &Eventer::UseRaycast_)
      .Field("_Raycast", &Eventer::Raycast_)
      .Field("myMan", &Eventer::myMan)
      .Method("Action", &Eventer::Action);
}

void Eventer::Awake() {
  GameObject* man = engine().Find("Management");
  myMan = man ? man->GetComponent<Management>() : nullptr;
  if (!myMan) {
    log::Warning("Component Missing! (event {} finds no object named \"Management\")",
                 gameObject().path());
    Destroy(&gameObject());
    return;
  }
  audio_ = GetComponent<AudioSource>();
  actions_.clear();
  GatherInOrder<Event_Animation, Event_Audio, Event_Door, Event_Object, Event_MoveObject,
                Event_SpawnAmmo, Event_DestroyInteractable, Event_Fade, Event_JumpScare>(
      gameObject(), actions_);
  teleport_ = GetComponent<Event_Teleport>();
}

void Eventer::Start() {
  if (!myMan || UseCollision_ || UseRaycast_) return;  // without a manager it is going already
  // A trigger on an inactive child announces itself only when it wakes.
  if (GetComponentInChildren<EventerCollision>(true) ||
      GetComponentInChildren<EventerRaycast>(true))
    return;
  log::Warning(
      "Eventer on {} has no EventerCollision or EventerRaycast on it or below; it fires only "
      "when a callback calls Eventer.Action",
      gameObject().path());
}

void Eventer::Action() {
  const bool zone = !UseCollision_ || Collision_;
  const bool look = !UseRaycast_ || Raycast_;
  if (!zone || !look || activated) return;
  if (atStage > 0) {
    Management* man = myMan.get();
    if (!man || man->Stage != atStage) return;
    // The stage moves before anything of the event runs, so its actions see the new stage.
    if (goToNextStage) man->GoToStage(atStage + 1);
  }
  DoIt();
}

void Eventer::DoIt() {
  log::Info("Event called {} Activated", gameObject().name());
  activated = true;
  Action_.Invoke();
  for (const Ref<EventAction>& a : actions_) {
    if (EventAction* action = a.get()) action->Action();
  }
  if (Event_Teleport* t = teleport_.get()) t->Action();
  // An Event_Audio added after this component woke brings its source only now.
  if (!audio_) audio_ = GetComponent<AudioSource>();
  // A callback may have switched the event off already; then there is nothing to wait for.
  if (gameObject().activeInHierarchy()) StartRoutine(SwitchOff());
}

Routine Eventer::SwitchOff() {
  while (audio_ && audio_->isPlaying()) co_await NextFrame();
  while (teleport_ && teleport_->Active_) co_await NextFrame();
  gameObject().SetActive(false);
}

}  // namespace hush

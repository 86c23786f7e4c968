/*
 * Forwards Action to the Management found in Awake, with nextStage choosing between the following
 * stage and a fixed one.
 */
#include "interaction/objStage.h"

#include "core/Management.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void objStage::Reflect(TypeBuilder<objStage>& t) {
  t.Field("nextStage", &objStage::nextStage)
      .Field("myMan", &objStage::myMan)
      .Plays<InteractableActionRole>();
  t.Method("Action", &objStage::Action);
}

void objStage::Awake() {
  if (GameObject* m = engine().Find("Management")) myMan = m->GetComponent<Management>();
  if (!myMan) {
    log::Warning("Cant Find Management!");
    // Removes this component; the object itself stays.
    Destroy(this);
  }
}

void objStage::Action() {
  Management* m = myMan.get();
  if (!m) return;
  // The default 0 advances by one step, while 3 asks for stage 3.
  if (nextStage <= 0) {
    m->GoToNextStage();
  } else {
    m->GoToStage(nextStage);
  }
}

}  // namespace hush

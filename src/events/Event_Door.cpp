/*
 * Drives a door from Open_ and Lock_, treating doorStatus 0 as closed and any other value as open.
 */
#include "events/Event_Door.h"

#include "interaction/objDoor.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void Event_Door::Reflect(TypeBuilder<Event_Door>& t) {
  t.Field("_Door", &Event_Door::Door_)
      .Field("_Open", &Event_Door::Open_)
      .Field("_Lock", &Event_Door::Lock_)
      .Plays<InteractableActionRole>();
}

void Event_Door::Awake() {
  if (!Door_) WarnMissing("_Door");
}

void Event_Door::Action() {
  objDoor* door = Door_.get();
  if (!door) return;
  if (!Lock_) door->UnlockDoor();
  // A door already in the wanted state matches neither branch, so only its lock is touched.
  if (door->doorStatus != 0 && !Open_) {
    door->Action2();
  } else if (door->doorStatus == 0 && Open_) {
    door->OpenDoorManual();
  }
  if (Lock_) door->LockDoor();
}

}  // namespace hush

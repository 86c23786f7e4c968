/*
 * Passes each Action straight on to the callbacks bound in myEvent, and does nothing else.
 */
#include "interaction/objSpriteBtn.h"

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void objSpriteBtn::Reflect(TypeBuilder<objSpriteBtn>& t) {
  t.Field("myEvent", &objSpriteBtn::myEvent).Plays<InteractableActionRole>();
  t.Method("Action", &objSpriteBtn::Action);
}

void objSpriteBtn::Action() {
  myEvent.Invoke();
}

}  // namespace hush

/*
 * Checks each trigger entry against the tag and a reflected flag before invoking the callbacks.
 */
#include "sample/SamplePlayerTrigger.h"

#include "platform/physics/Collider.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void SamplePlayerTrigger::Reflect(TypeBuilder<SamplePlayerTrigger>& t) {
  t.Field("onEnter", &SamplePlayerTrigger::onEnter).Field("fired", &SamplePlayerTrigger::fired);
}

void SamplePlayerTrigger::OnTriggerEnter(Collider& other) {
  if (fired || !other.gameObject().CompareTag("Playr")) return;
  // Set before the callbacks run, so an entry they cause cannot start them again.
  fired = true;
  onEnter.Invoke();
}

}  // namespace hush

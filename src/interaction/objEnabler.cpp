/*
 * Performs a one-time swap: Action plays the sound, hides this object, activates the target and
 * leaves the final destruction to the Removal coroutine. Awake caches the components that both of
 * them use.
 */
#include "interaction/objEnabler.h"

#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"

namespace hush {

void objEnabler::Reflect(TypeBuilder<objEnabler>& t) {
  t.Field("pickupSound", &objEnabler::pickupSound)
      .Field("goToEnable", &objEnabler::goToEnable)
      .Field("audSource", &objEnabler::audSource)
      .Field("myRen", &objEnabler::myRen)
      .Field("myCol", &objEnabler::myCol)
      .Plays<InteractableActionRole>();
  t.Method("Action", &objEnabler::Action);
}

void objEnabler::Awake() {
  myRen = GetComponent<MeshRenderer>();
  myCol = GetComponent<Collider>();
  audSource = GetComponent<AudioSource>();
  if (!myRen || !myCol) {
    log::Warning("Renderer or Collider is missing on Item!");
    // Removes this component alone, whereas Removal destroys the whole object.
    Destroy(this);
  }
}

void objEnabler::Action() {
  if (!audSource) audSource = GetComponent<AudioSource>();
  AudioSource* source = audSource.get();
  if (pickupSound && source) source->PlayOneShot(pickupSound);
  // Only the renderer and collider go off; the object stays active because its audio source and
  // the Removal routine are still needed.
  if (MeshRenderer* r = myRen.get()) r->SetEnabled(false);
  if (Collider* c = myCol.get()) c->SetEnabled(false);
  if (GameObject* target = goToEnable.get()) target->SetActive(true);
  StartRoutine(Removal());
}

Routine objEnabler::Removal() {
  if (pickupSound && audSource) {
    // The pickup sound is heard to its end before the object goes.
    while (true) {
      // Playback is checked every second frame, and a vanished audio source also ends the wait.
      co_await NextFrame();
      co_await NextFrame();
      AudioSource* a = audSource.get();
      if (!a || !a->isPlaying()) break;
    }
  }
  engine().Destroy(&gameObject());
}

}  // namespace hush

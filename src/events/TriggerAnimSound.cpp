/*
 * Answers the player's entry by switching its own collider off, then starting the animation, then
 * the sound. A missing animation is skipped quietly, while a missing sound is logged as an error.
 */
#include "events/TriggerAnimSound.h"

#include "events/TriggerSound.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void TriggerAnimSound::Reflect(TypeBuilder<TriggerAnimSound>& t) {
  t.Field("m_Sound", &TriggerAnimSound::m_Sound);
}

void TriggerAnimSound::OnTriggerEnter(Collider& other) {
  if (other.gameObject().name() != TriggerSound::kPlayerName) return;
  if (Collider* own = GetComponent<Collider>()) {
    // A collider already off means the zone is used up, so a further contact plays nothing.
    if (!own->enabled()) return;
    own->SetEnabled(false);
  }
  if (Animation* anim = GetComponent<Animation>()) anim->Play();
  if (!m_Sound) {
    log::Error("TriggerAnimSound: Sound not specified for - {}", gameObject().name());
    return;
  }
  engine().System<AudioSystem>().PlayClipAtPoint(m_Sound, transform().position());
}

}  // namespace hush

/*
 * Checks the entering object's name, uses the zone up by switching its collider off, then plays
 * the clip at a point in the world; a zone without a clip is used up silently.
 */
#include "events/TriggerSound.h"

#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void TriggerSound::Reflect(TypeBuilder<TriggerSound>& t) {
  t.Field("m_Sound", &TriggerSound::m_Sound);
}

void TriggerSound::OnTriggerEnter(Collider& other) {
  if (other.gameObject().name() != kPlayerName) return;
  if (Collider* own = GetComponent<Collider>()) {
    if (!own->enabled()) return;  // already used (a second contact in the same step)
    own->SetEnabled(false);
  }
  if (m_Sound) engine().System<AudioSystem>().PlayClipAtPoint(m_Sound, transform().position());
}

}  // namespace hush

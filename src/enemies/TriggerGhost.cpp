#include "enemies/TriggerGhost.h"

#include "enemies/Ghost.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void TriggerGhost::Reflect(TypeBuilder<TriggerGhost>& t) {
  t.Field("_ghost", &TriggerGhost::_ghost);
  t.Method("TriggerGhostPosition", &TriggerGhost::TriggerGhostPosition);
}

void TriggerGhost::Awake() {
  FindGhost();
}

// Again at Start: a ghost later in the scene file was not active yet at Awake.
void TriggerGhost::Start() {
  if (!_ghost) FindGhost();
}

void TriggerGhost::FindGhost() {
  GameObject* g = engine().FindWithTag("Ghost");
  _ghost = g ? g->GetComponent<Ghost>() : nullptr;
}

void TriggerGhost::TriggerGhostPosition() {
  if (Ghost* g = _ghost.get()) g->SetFollowPosition(transform().position());
}

}  // namespace hush

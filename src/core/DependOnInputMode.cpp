#include "core/DependOnInputMode.h"

#include "core/InteractionHooks.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void DependOnInputMode::Reflect(TypeBuilder<DependOnInputMode>& t) {
  t.Field("_InputMode", &DependOnInputMode::InputMode_);
}

void DependOnInputMode::Update() {
  if (decided_) return;
  decided_ = true;
  InteractionHooks* interactions = nullptr;
  if (GameObject* player = engine().FindWithTag("Playr")) {
    for (Component* c : player->GetComponentsInChildren<Component>(true)) {
      if ((interactions = dynamic_cast<InteractionHooks*>(c))) break;
    }
  }
  if (interactions && interactions->inputMode() == InputMode_) return;
  gameObject().SetActive(false);
}

}  // namespace hush

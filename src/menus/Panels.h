#pragma once
// Menus show and hide panels through references that a scene may leave empty.

#include "platform/scene/GameObject.h"

namespace hush {

inline void ShowPanel(const Ref<GameObject>& panel, bool on) {
  if (GameObject* g = panel.get()) g->SetActive(on);
}

inline bool PanelShown(const Ref<GameObject>& panel) {
  const GameObject* g = panel.get();
  return g && g->activeInHierarchy();
}

}  // namespace hush

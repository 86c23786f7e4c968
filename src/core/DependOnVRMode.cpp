/*
 * Compares useVR once and deactivates the object on a mismatch.
 */
#include "core/DependOnVRMode.h"

#include "core/Settings.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void DependOnVRMode::Reflect(TypeBuilder<DependOnVRMode>& t) {
  t.Field("_VRMode", &DependOnVRMode::VRMode_);
}

void DependOnVRMode::Update() {
  if (decided_) return;
  // Set before the test, so an object reactivated later is not checked again.
  decided_ = true;
  Settings* settings = Settings::Find(engine());
  if (settings && settings->useVR == VRMode_) return;
  gameObject().SetActive(false);
}

}  // namespace hush

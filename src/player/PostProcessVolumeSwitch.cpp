/*
 * Puts one of three configured profiles, chosen by number, on a post-processing volume, which
 * Awake looks up on the same object unless one is already assigned.
 */
#include "player/PostProcessVolumeSwitch.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/PostProcessVolume.h"

namespace hush {

void PostProcessVolumeSwitch::Reflect(TypeBuilder<PostProcessVolumeSwitch>& t) {
  // The registered names differ from the members', as _PPVolume for PPVolume_, so renaming a
  // member need not change them.
  t.Field("_PPVolume", &PostProcessVolumeSwitch::PPVolume_)
      .Field("_ProfileLow", &PostProcessVolumeSwitch::ProfileLow_)
      .Field("_ProfileMedium", &PostProcessVolumeSwitch::ProfileMedium_)
      .Field("_ProfileHigh", &PostProcessVolumeSwitch::ProfileHigh_);
  t.Method("SetProfileNumber", &PostProcessVolumeSwitch::SetProfileNumber);
}

void PostProcessVolumeSwitch::Awake() {
  if (!PPVolume_) PPVolume_ = GetComponent<PostProcessVolume>();
}

void PostProcessVolumeSwitch::SetProfileNumber(int _num) {
  PostProcessVolume* v = PPVolume_.get();
  // Without a volume, as before Awake has found one, the request is dropped, not remembered.
  if (!v) return;
  if (_num == 1) v->sharedProfile = ProfileLow_;
  if (_num == 2) v->sharedProfile = ProfileMedium_;
  if (_num == 3) v->sharedProfile = ProfileHigh_;
}

}  // namespace hush

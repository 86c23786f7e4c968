/*
 * Caches two renderer lists on the first copy, then matches them by index each time the copy runs.
 * Copying and clearing both go through one setter and can alternate freely, because clearing
 * touches only the targets and leaves the source values to copy from again. The source has to be
 * set before the first copy, as the lists are not gathered again.
 */
#include "world/CopyLightmapChildren.h"

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace hush {

void CopyLightmapChildren::Reflect(TypeBuilder<CopyLightmapChildren>& t) {
  t.Field("_SourceLightmap", &CopyLightmapChildren::SourceLightmap_)
      .Field("_SourceRen", &CopyLightmapChildren::SourceRen_)
      .Field("_TargetRen", &CopyLightmapChildren::TargetRen_);
  t.Method("CopyLightmaps", &CopyLightmapChildren::CopyLightmaps)
      .Method("ResetLightmaps", &CopyLightmapChildren::ResetLightmaps);
}

void CopyLightmapChildren::Awake() {
  CopyLightmaps();
}

void CopyLightmapChildren::CopyLightmaps() {
  // Collected once: the hierarchy below does not change while the level runs, and the flicker
  // copies many times.
  if (!collected_) {
    collected_ = true;
    TargetRen_.clear();
    for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>(true)) TargetRen_.emplace_back(r);
    SourceRen_.clear();
    if (GameObject* source = SourceLightmap_.get()) {
      for (MeshRenderer* r : source->GetComponentsInChildren<MeshRenderer>(true))
        SourceRen_.emplace_back(r);
    }
  }
  // Without a source the targets keep their present assignment, but they have been collected by
  // now, so a reset can still clear them.
  if (!SourceLightmap_) return;
  // Pairs are formed by index alone, so a differing count stops the whole copy before any target
  // changes.
  if (SourceRen_.size() != TargetRen_.size()) {
    log::Error("CopyLightmaps: Source and Target Objects not matching on: {}", gameObject().name());
    return;
  }
  for (size_t i = 0; i < TargetRen_.size(); ++i) {
    const MeshRenderer* s = SourceRen_[i].get();
    if (s) SetLightmap(TargetRen_[i].get(), s->lightmapIndex, s->lightmapScaleOffset);
  }
}

void CopyLightmapChildren::ResetLightmaps() {
  if (!collected_) return;
  for (const Ref<MeshRenderer>& r : TargetRen_) SetLightmap(r.get(), -1, Vec4(1, 1, 0, 0));
}

void CopyLightmapChildren::SetLightmap(MeshRenderer* TargetRenderer_, int lmIndex_,
                                       Vec4 lmScaleOffset_) {
  if (!TargetRenderer_) return;
  TargetRenderer_->lightmapIndex = lmIndex_;
  TargetRenderer_->lightmapScaleOffset = lmScaleOffset_;
}

}  // namespace hush

/*
 * Looks up both renderers on waking and copies the light-map index together with its scale-offset,
 * since the two only make sense as a pair.
 */
#include "world/CopyLightmap.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace hush {

void CopyLightmap::Reflect(TypeBuilder<CopyLightmap>& t) {
  t.Field("_SourceLightmap", &CopyLightmap::SourceLightmap_)
      .Field("_SourceRen", &CopyLightmap::SourceRen_)
      .Field("_ThisRen", &CopyLightmap::ThisRen_);
  t.Method("CopyLightmaps", &CopyLightmap::CopyLightmaps)
      .Method("SetLightmap", &CopyLightmap::SetLightmap);
}

void CopyLightmap::Awake() {
  CopyLightmaps();
}

void CopyLightmap::CopyLightmaps() {
  ThisRen_ = GetComponent<MeshRenderer>();
  if (GameObject* source = SourceLightmap_.get()) {
    // A source object without a renderer leaves this one's assignment unchanged, unlike an empty
    // source, which clears it. The values are copied once, so later changes on the source need
    // another call.
    SourceRen_ = source->GetComponent<MeshRenderer>();
    SetLightmap();
  } else if (MeshRenderer* own = ThisRen_.get()) {
    own->lightmapIndex = -1;
    own->lightmapScaleOffset = Vec4(1, 1, 0, 0);
  }
}

void CopyLightmap::SetLightmap() {
  MeshRenderer* own = ThisRen_.get();
  const MeshRenderer* source = SourceRen_.get();
  if (!own || !source) return;
  own->lightmapIndex = source->lightmapIndex;
  own->lightmapScaleOffset = source->lightmapScaleOffset;
}

}  // namespace hush

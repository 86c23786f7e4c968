#pragma once
// Registers the renderer's scene components.

namespace hush {
class TypeRegistry;
/// Camera, Light, MeshRenderer, SpriteRenderer, RenderSettings, PostProcessProfile,
/// PostProcessVolume, CRTEffect, MeshCombiner.
void RegisterRenderTypes(TypeRegistry& registry);
}  // namespace hush

#pragma once
// The five render-quality presets, 0 (lowest) .. 4 (ultra).

namespace hush {

struct QualityPreset {
  /// Fraction of the screen resolution the scene renders at; limit: 0.25..1.
  float resolutionScale = 1.0f;
  /// Lights per object; limit: 1..8.
  int lightsPerObject = 4;
  /// Multisample anti-aliasing samples, 1 for none.
  int msaaSamples = 1;
  /// Shadow-map size of the torch in pixels, 0 for no shadows.
  int shadowMapSize = 0;
  /// Surfaces bend their normals by their normal maps (an extra texture read per pixel).
  bool normalMaps = false;

  /// The preset for a level; levels outside 0..4 are clamped.
  static const QualityPreset& ForLevel(int level);
};

}  // namespace hush

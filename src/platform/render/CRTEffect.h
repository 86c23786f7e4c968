#pragma once
// The CRT-style screen distortion: bent edges, scan lines, rolling noise and colour fringes.
// Sits on a camera's object and is switched on and off as a whole (`enabled`); it distorts
// the main camera's picture while enabled.

#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;

class CRTEffect : public Behaviour {
  HUSH_COMPONENT(CRTEffect, Behaviour)
 public:
  /// Barrel bend of the picture, 0..1.
  float distortion = 0.2f;
  /// Darkness of the scan lines, 0..1.
  float scanlines = 0.5f;
  /// Strength of the static, 0..1.
  float noise = 0.25f;
  /// Colour fringe width, 0..1.
  float colorBleed = 0.5f;

  static void Reflect(TypeBuilder<CRTEffect>& t);
};

}  // namespace hush

#pragma once
// Surfaces lost in the fog: past some distance the fog leaves a surface indistinguishable
// from the fog colour in an 8-bit picture, so it need not be drawn (when the background is
// the fog colour too, nothing shows where it was).

#include "platform/render/FrameLists.h"

namespace hush {

/// Distance from the camera, world units, beyond which fog brings a colour whose channels
/// differ from the fog colour by at most `contrast` (HDR, >= 0) to within a quarter of one
/// 8-bit step of it. Infinite when fog is off or never gets that thick.
float FogHiddenDistance(const Environment& env, float contrast);

/// The brightest channel a lit surface can reach: colour times (ambient, the lights' colours
/// and a light map, each at full strength) plus emission.
float MaxSurfaceBrightness(const Color& color, const Color& emission, const Vec3& ambient,
                           const Vec3& lightSum, bool lightmap);

}  // namespace hush

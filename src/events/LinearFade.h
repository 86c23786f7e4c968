#pragma once
// The game's linear fades step t from 0 by frame time / duration while t is below 1 and stop
// without setting the end value. Summed float steps land a hair below 1 (50 x 0.02 gives
// 0.99999964), which would add a step at the end value itself; t counts as 1 from here on.

namespace hush {

/// A fade step runs while t is below this.
inline constexpr float kFadeEnd = 1.0f - 1e-5f;

/// A fade or move this short (or of no length) sets its end value at once instead: a step of
/// frame time / 0 would end it before it moved at all.
inline constexpr float kInstantFade = 1e-6f;

}  // namespace hush

#pragma once
// A snapshot of one animator state: what GetCurrentAnimatorStateInfo returns.

#include <string>
#include <string_view>

namespace hush {

struct AnimatorStateInfo {
  /// The state's name; empty when the animator has no state.
  std::string name;
  /// Seconds one pass of the state takes (clip length / state speed); 0 without a clip.
  float length = 0;
  /// Passes played: 0 at the start, 1 at the end of the first pass, growing past 1.
  float normalizedTime = 0;
  /// The state's own speed multiplier.
  float speed = 1;
  bool loop = false;

  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

}  // namespace hush

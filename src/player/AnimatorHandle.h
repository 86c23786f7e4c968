#pragma once
// A weak handle on an object's Animator with the operations the player uses. Empty (every
// call a no-op) when the object has none or the build has no animation module.

#include <string_view>

#include "platform/scene/Object.h"

namespace hush {

class Component;
class GameObject;

class AnimatorHandle {
 public:
  /// The animator on `o`, or an empty handle.
  static AnimatorHandle On(GameObject* o);

  explicit operator bool() const { return static_cast<bool>(animator_); }
  /// Playback speed multiplier.
  void SetSpeed(float speed);
  /// Cross-fades to `state` over `seconds`.
  void CrossFade(std::string_view state, float seconds);
  /// Jumps to `state` at once.
  void Play(std::string_view state);
  /// The current state of the first layer is `state`.
  bool IsInState(std::string_view state) const;
  /// Length of the current state, seconds (0 when empty).
  float currentStateLength() const;
  /// Destroys the animator component (its object stays).
  void DestroyAnimator();

 private:
  Ref<Component> animator_;
};

}  // namespace hush

#pragma once
// The interaction controller (Interactions) among the player's children.
// Implemented by the component of a later module; core finds it with
// GetComponent<InteractionHooks>() and skips the call when nothing implements it.

namespace hush {

class InteractionHooks {
 public:
  virtual ~InteractionHooks() = default;
  /// Control mode 0..5.
  virtual int inputMode() const = 0;
  virtual void SetInputMode(int mode) = 0;
  /// Reach of the focus ray, units.
  virtual float interactionDistance() const = 0;
  virtual void SetInteractionDistance(float d) = 0;
  /// Key code of the action key (a KeyCode value; E in developer mode).
  virtual void SetActionKey(int keyCode) = 0;
};

}  // namespace hush

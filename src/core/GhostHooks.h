#pragma once
// What the stage script asks of the ghost (the ghost implements it).
// Implemented by the component of a later module; core finds it with GetComponent<GhostHooks>()
// and skips the call when nothing implements it.

namespace hush {

class GhostHooks {
 public:
  virtual ~GhostHooks() = default;
  /// Brings her to life in mode 0..4 (the difficulty).
  virtual void InitGhost(int mode) = 0;
  virtual void ResetPosition() = 0;
  virtual void GetFollowPositions() = 0;
  virtual void CalcUsePositions() = 0;
  /// The end of the game.
  virtual void End() = 0;
};

}  // namespace hush

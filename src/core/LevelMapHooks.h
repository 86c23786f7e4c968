#pragma once
// The intro map of Level_1 on the object tagged "MapSystem".
// Implemented by the component of a later module; core finds it with GetComponent<LevelMapHooks>()
// and skips the call when nothing implements it.

namespace hush {

class LevelMapHooks {
 public:
  virtual ~LevelMapHooks() = default;
  /// Starts drawing the map.
  virtual void CreateMap() = 0;
  /// The map is drawn.
  virtual bool done() const = 0;
};

}  // namespace hush

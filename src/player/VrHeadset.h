#pragma once
// What the VR runtime does for the player each frame while its subsystems run, before any
// component updates: the picture goes side by side in stereo, the head pose turns the tracked
// cameras (HeadTracking), and on the simulated runtime the mouse turns the head and keys
// stand in for the headset controller:
//
//   mouse          head yaw and pitch
//   W/A/S/D        finger on the touchpad, held down, at its top/left/bottom/right
//   Q / E          touchpad clicked at its left / right edge (snap turns)
//   Space          touchpad clicked in its middle (run toggle)
//   F, left button trigger (the action)
//   Backspace      Back

#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/Object.h"

namespace hush {

class Behaviour;

class VrHeadset : public EngineSystem {
 public:
  explicit VrHeadset(Engine& engine) : EngineSystem(engine) {}

  /// After the input (0) and the VR runtime (50).
  int order() const override { return 60; }
  void OnFrameBegin() override;

  /// Turns `camera` with the head from now on, at `restPosition` plus the head's offset.
  void Track(Behaviour& camera, Vec3 restPosition);
  void Untrack(const Behaviour& camera);

  /// Degrees the simulated head turns per unit of "Mouse X" / "Mouse Y".
  float degreesPerMouseUnit = 2.0f;

 private:
  void Simulate();

  struct Tracked {
    Ref<Behaviour> camera;
    Vec3 restPosition;
  };
  std::vector<Tracked> tracked_;
  bool stereo_ = false;
  float yaw_ = 0, pitch_ = 0;
};

}  // namespace hush

#pragma once
// Delivers clip events: calls the named method ("Method" or "Type.Method") on every enabled
// component of the animated object that has it; when none has, on the nearest ancestor
// whose components do (the camera's animator sits below the player that handles
// "WakeEnd"). An event nobody receives is warned about once.

#include <string>
#include <vector>

namespace hush {

class GameObject;
class AnimationClip;
struct ClipEvent;

class ClipEventDispatcher {
 public:
  /// Delivers `event` of `clip`, played on `object`.
  void Fire(GameObject& object, const AnimationClip& clip, const ClipEvent& event);

 private:
  std::vector<std::string> warned_;
};

}  // namespace hush

#pragma once
// Teaches the controls as the first rooms need them: one subtitle line each for walking and
// looking (at the wake-up), acting (the first time something usable is in focus) and the belt
// (the first item taken), naming the player's own keys, pad buttons or touch controls. A line
// waits until the subtitle on screen has faded, so no narration is cut short, and comes again
// when narration cuts it short. Walking is taught first.

#include <deque>
#include <string>

#include "platform/input/GamepadFamily.h"
#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class Interactions;
class Inventory;
class Subtitle;
struct SaveTypeControls;

/// The controls a hint teaches.
enum class HintControl : int { Walk, Act, Belt };

/// How the player plays: the interaction controller's mode, and for the desktop mode whether
/// a game controller is connected (its buttons are named then).
struct HintDevice {
  int inputMode = 0;
  bool pad = false;
  GamepadFamily family = GamepadFamily::Xbox;
};

/// The line teaching `control` with `keys` (the Controls record) on `device`.
std::string ControlHintLine(HintControl control, const SaveTypeControls& keys,
                            const HintDevice& device);

class ControlHints : public Behaviour {
  HUSH_COMPONENT(ControlHints, Behaviour)
 public:
  static void Reflect(TypeBuilder<ControlHints>& t);

  /// The subtitle the lines show on.
  Ref<Subtitle> subtitle;
  /// The walk hint follows the first narration line once it has faded, or comes this many
  /// seconds after the start when none shows.
  float walkDelay = 8.0f;

  void Start() override;
  void Update() override;

 private:
  HintDevice Device() const;
  void Due(HintControl control);
  // The hint on screen: a narration line replacing it early puts it back in the queue.
  bool onScreen_ = false;
  // It has begun to show (its first frame is still transparent).
  bool fadedIn_ = false;
  HintControl current_ = HintControl::Walk;
  std::string currentLine_;
  float elapsed_ = 0;
  bool narrated_ = false, walkDue_ = false, actDue_ = false, beltDue_ = false;
  std::deque<HintControl> queue_;
  Ref<Interactions> interactions_;
  Ref<Inventory> belt_;
};

}  // namespace hush

#pragma once
// Fades every mesh and sprite renderer below another object to opaque or transparent over `_time`
// seconds, after `_delay` seconds. Like every linear fade of the game it stops at the last step
// below the end, without setting the end value itself.

#include <vector>

#include "events/EventAction.h"
#include "platform/routine/Routine.h"

namespace hush {

class MeshRenderer;
class SpriteRenderer;

class Event_Fade : public EventAction {
  HUSH_COMPONENT(Event_Fade, EventAction)
 public:
  static void Reflect(TypeBuilder<Event_Fade>& t);

  /// The object faded (with its children).
  Ref<GameObject> Object_;
  /// Fade to alpha 1 (true) or 0.
  bool FadeIn = false;
  /// Seconds the fade lasts (scaled); limit: > 0.
  float time_ = 1.0f;
  /// Seconds before it starts (scaled).
  float delay_ = 0.0f;
  /// The renderers below the target, taken at creation.
  std::vector<Ref<MeshRenderer>> renderers_;
  std::vector<Ref<SpriteRenderer>> spriteRenderers_;

  void Action() override;
  /// Sets the alpha of every material of the target's renderers at once, keeping RGB.
  void SetAlpha(float aValue);
  void Awake() override;

 private:
  Routine Fade(float endAlpha);
};

}  // namespace hush

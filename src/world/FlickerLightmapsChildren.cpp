/*
 * Alternates between copying and clearing light maps in an endless routine, which starts only if a
 * copier sits on the same object.
 */
#include "world/FlickerLightmapsChildren.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "world/CopyLightmapChildren.h"

namespace hush {

void FlickerLightmapsChildren::Reflect(TypeBuilder<FlickerLightmapsChildren>& t) {
  t.Field("_CLC", &FlickerLightmapsChildren::CLC_)
      .Field("_minPauseTime", &FlickerLightmapsChildren::minPauseTime_)
      .Field("_maxPauseTime", &FlickerLightmapsChildren::maxPauseTime_);
}

void FlickerLightmapsChildren::Start() {
  CLC_ = GetComponent<CopyLightmapChildren>();
  if (CLC_) StartRoutine(Flicker());
}

Routine FlickerLightmapsChildren::Flicker() {
  Random& rng = engine().random();
  for (;;) {
    co_await Wait(rng.Range(minPauseTime_, maxPauseTime_));
    // The copier may have gone away during the pause, so it is checked after each wait, before
    // use.
    if (!CLC_) co_return;
    CLC_->CopyLightmaps();
    co_await Wait(rng.Range(minPauseTime_, maxPauseTime_));
    if (!CLC_) co_return;
    CLC_->ResetLightmaps();
    // Puts a frame between rounds even when both pauses are zero.
    co_await NextFrame();
  }
}

}  // namespace hush

#include "platform/scene/TimedEvent.h"

#include <limits>

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void TimedEvent::Reflect(TypeBuilder<TimedEvent>& t) {
  t.Field("delay", &TimedEvent::delay)
      .Field("repeat", &TimedEvent::repeat)
      .Field("interval", &TimedEvent::interval)
      .Field("onTime", &TimedEvent::onTime)
      .Field("fired", &TimedEvent::fired)
      .Method("Fire", &TimedEvent::Fire);
}

void TimedEvent::Start() {
  StartRoutine(Run());
}

void TimedEvent::Fire() {
  if (fired < std::numeric_limits<int>::max()) ++fired;  // counts up to INT_MAX, then stays
  onTime.Invoke();
}

Routine TimedEvent::Run() {
  co_await Wait(delay > 0 ? delay : 0);
  Fire();
  // A zero interval would fire every frame forever; clamp to one frame's worth.
  while (repeat) {
    co_await Wait(interval > 1e-3f ? interval : 1e-3f);
    Fire();
  }
}

}  // namespace hush

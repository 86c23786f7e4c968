#include "app/FramePacer.h"

#include <thread>

namespace hush {

FramePacer::FramePacer(int refreshHz) : period_(1.0 / (refreshHz >= 1 ? refreshHz : 60)) {}

double FramePacer::WaitAfter(double frameSeconds) const {
  // A vsync'd frame lands a little under or over one period; only a frame well short of it
  // ran unpaced.
  if (frameSeconds < 0 || frameSeconds >= 0.9 * period_) return 0;
  return period_ - frameSeconds;
}

void FramePacer::Pace(Clock::time_point frameStart) const {
  const double took = std::chrono::duration<double>(Clock::now() - frameStart).count();
  const double wait = WaitAfter(took);
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace hush

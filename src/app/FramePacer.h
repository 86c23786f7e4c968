#pragma once
// Keeps the windowed loop at the display's refresh rate when the swap does not wait for it
// (vsync refused by the driver, or a software GL that ignores it), so one room does not take
// a whole core drawing frames nobody sees.

#include <chrono>

namespace hush {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  /// `refreshHz`: the display's refresh rate; limit: >= 1 (lower reads as 60).
  explicit FramePacer(int refreshHz);

  /// Shortest frame, seconds.
  double period() const { return period_; }
  /// How long to wait after a frame that took `frameSeconds` (drawing and swap included):
  /// the rest of the period when the frame was clearly shorter than one refresh, else 0. A
  /// frame that already took about a period was paced by vsync and must not wait again (it
  /// would miss the next refresh).
  double WaitAfter(double frameSeconds) const;
  /// Sleeps WaitAfter(now - frameStart).
  void Pace(Clock::time_point frameStart) const;

 private:
  double period_;
};

}  // namespace hush

#pragma once
// Runs every started routine: parks each at its wait and resumes it in the frame phase that
// wait belongs to. Slots are generation-checked so stale handles read as ended.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/routine/Routine.h"

namespace hush {

class Clock;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Starts `r` now: it runs up to its first wait before this returns.
  RoutineHandle Start(Routine r);
  /// Ends a routine; a running one ends when it next waits.
  void Stop(uint32_t slot, uint32_t generation);
  bool Running(uint32_t slot, uint32_t generation) const;
  /// Ends every routine.
  void StopAll();
  /// Routines started and not yet ended.
  size_t activeCount() const { return active_; }

  // Frame phases, called by the engine.
  void RunFixedStep();
  void RunFrame();
  void RunEndOfFrame();

  // Called by the awaitables.
  void ParkSeconds(uint32_t slot, std::coroutine_handle<> at, double seconds, bool scaled);
  void ParkPhase(uint32_t slot, std::coroutine_handle<> at, WaitKind kind);
  void ParkPredicate(uint32_t slot, std::coroutine_handle<> at, std::function<bool()> until);
  void ParkOnRoutine(uint32_t slot, std::coroutine_handle<> at, uint32_t otherSlot,
                     uint32_t otherGen);
  void SetCurrent(uint32_t slot, std::coroutine_handle<> at) { slots_[slot].current = at; }
  void MarkDone(uint32_t slot) { slots_[slot].done = true; }

 private:
  struct Slot {
    std::coroutine_handle<> top;
    std::coroutine_handle<> current;
    std::function<bool()> predicate;
    std::vector<uint64_t> waiters;  // (slot << 32 | generation) of routines awaiting this one
    double until = 0;
    double slack = 0;  // how far short of `until` still counts as reached, seconds
    int64_t frame = 0;
    uint32_t generation = 1;
    WaitKind wait = WaitKind::None;
    bool inUse = false, running = false, done = false, stopRequested = false;
  };
  struct Entry {
    uint32_t slot, generation;
  };

  void Park(uint32_t slot, std::coroutine_handle<> at, WaitKind kind, std::vector<Entry>& list);
  void Resume(uint32_t slot);
  void Finish(uint32_t slot);
  bool Ready(const Slot& s) const;
  bool Valid(const Entry& e) const {
    return e.slot < slots_.size() && slots_[e.slot].inUse &&
           slots_[e.slot].generation == e.generation;
  }
  void RunList(std::vector<Entry>& list, std::vector<Entry>& scratch, bool checkReady);

  const Clock& clock_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<Entry> frameList_, fixedList_, endList_;
  std::vector<Entry> scratch_;
  size_t active_ = 0;
};

}  // namespace hush

/*
 * Runs coroutines out of numbered slots. Start puts a routine in a slot and resumes it at once.
 * Each awaitable then parks the innermost frame in that slot, and the Run calls resume what was
 * parked for their phase. Resume is the one place that enters a coroutine, and it checks the
 * slot's flags once control comes back. Finish frees the slot, raises its generation so that old
 * entries and handles stop matching, and then wakes the routines that waited on it. A resumed
 * routine can start others and move slots_, so slots are looked up again by index afterwards.
 */
#include "platform/routine/RoutineScheduler.h"

#include <cmath>
#include <exception>

#include "platform/base/Check.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"

namespace hush {
namespace {
// Frame times are floats summed in double: the sum drifts from the true time by a few float
// roundings of the time waited (and the double's own rounding of the clock), never by a fixed
// amount. A fixed slack would end waits shorter than itself at once at a menu's time scale.
constexpr double kRelativeSlack = 1e-6;
constexpr double kClockSlack = 1e-12;
}  // namespace

// --- Routine and awaitables -------------------------------------------------------------

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  // A nested routine shares its parent's slot, so ending it only moves `current` back to the
  // parent and jumps there; the slot stays in use.
  if (p.continuation) {
    p.scheduler->SetCurrent(p.slot, p.continuation);
    return p.continuation;
  }
  // The outermost routine only sets a flag. The no-op handle returns control to Resume, which sees
  // `done` and destroys the frame from outside it.
  if (p.scheduler) p.scheduler->MarkDone(p.slot);
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
  log::Error("A routine threw an exception; stopping.");
  std::terminate();
}

// The child takes over the parent's slot instead of getting one of its own, so stopping that slot
// ends the whole chain. Returning the child's handle starts it without another nested resume call.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = h_.promise();
  const promise_type& p = parent.promise();
  child.scheduler = p.scheduler;
  child.slot = p.slot;
  child.continuation = parent;
  p.scheduler->SetCurrent(p.slot, h_);
  return h_;
}

bool RoutineHandle::running() const {
  return scheduler_ && scheduler_->Running(slot_, generation_);
}

void RoutineHandle::Stop() {
  if (scheduler_) scheduler_->Stop(slot_, generation_);
}

// Unlike awaiting a Routine directly, this waits on a routine in another slot, so both keep their
// own lifetimes.
void RoutineHandle::await_suspend(Routine::Handle waiter) noexcept {
  const auto& p = waiter.promise();
  p.scheduler->ParkOnRoutine(p.slot, waiter, slot_, generation_);
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().scheduler->ParkSeconds(h.promise().slot, h, seconds, true);
}

void WaitUnscaledSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().scheduler->ParkSeconds(h.promise().slot, h, seconds, false);
}

void WaitPhase::await_suspend(Routine::Handle h) const noexcept {
  h.promise().scheduler->ParkPhase(h.promise().slot, h, kind);
}

void WaitPredicate::await_suspend(Routine::Handle h) noexcept {
  h.promise().scheduler->ParkPredicate(h.promise().slot, h, std::move(until));
}

// --- Scheduler --------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
  StopAll();
}

RoutineHandle RoutineScheduler::Start(Routine r) {
  if (!r.valid()) return {};
  // From here the slot owns the frame, and Finish destroys it.
  Routine::Handle h = r.Release();
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.top = h;
  s.current = h;
  s.inUse = true;
  s.done = s.running = s.stopRequested = false;
  s.wait = WaitKind::None;
  h.promise().scheduler = this;
  h.promise().slot = index;
  ++active_;
  // Read before Resume, because a routine that never waits is finished inside that call. With
  // generation 1 here and 2 after Finish, the returned handle correctly reads as ended.
  const uint32_t gen = s.generation;
  Resume(index);
  return RoutineHandle(this, index, gen);
}

bool RoutineScheduler::Running(uint32_t slot, uint32_t generation) const {
  if (slot >= slots_.size()) return false;
  const Slot& s = slots_[slot];
  // A routine asked to stop already counts as ended here, even while its frame is still executing.
  return s.inUse && s.generation == generation && !s.done && !s.stopRequested;
}

void RoutineScheduler::Stop(uint32_t slot, uint32_t generation) {
  if (!Running(slot, generation)) return;
  Slot& s = slots_[slot];
  if (s.running) {
    // Destroying a frame that is executing is undefined; end it when it next suspends.
    s.stopRequested = true;
    return;
  }
  Finish(slot);
}

void RoutineScheduler::StopAll() {
  // Goes by index and rereads the size, since Stop can resume waiters that start new routines and
  // grow slots_.
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].inUse) Stop(i, slots_[i].generation);
  }
}

void RoutineScheduler::Park(uint32_t slot, std::coroutine_handle<> at, WaitKind kind,
                            std::vector<Entry>& list) {
  Slot& s = slots_[slot];
  s.current = at;
  s.wait = kind;
  s.frame = clock_.frameCount();
  list.push_back({slot, s.generation});
}

void RoutineScheduler::ParkSeconds(uint32_t slot, std::coroutine_handle<> at, double seconds,
                                   bool scaled) {
  Slot& s = slots_[slot];
  const double now = scaled ? clock_.time() : clock_.unscaledTime();
  s.until = now + seconds;
  // A 2 s wait ending at clock time 100000 gets 2e-6 for the summed frame times plus 1e-7 for the
  // clock's own rounding.
  s.slack = std::abs(seconds) * kRelativeSlack + std::abs(s.until) * kClockSlack;
  Park(slot, at, scaled ? WaitKind::Seconds : WaitKind::UnscaledSeconds, frameList_);
}

void RoutineScheduler::ParkPhase(uint32_t slot, std::coroutine_handle<> at, WaitKind kind) {
  switch (kind) {
    case WaitKind::FixedStep:
      Park(slot, at, kind, fixedList_);
      break;
    case WaitKind::EndOfFrame:
      Park(slot, at, kind, endList_);
      break;
    default:
      // Any kind without a list of its own becomes a plain wait for the next frame.
      Park(slot, at, WaitKind::Frame, frameList_);
      break;
  }
}

void RoutineScheduler::ParkPredicate(uint32_t slot, std::coroutine_handle<> at,
                                     std::function<bool()> until) {
  slots_[slot].predicate = std::move(until);
  Park(slot, at, WaitKind::Predicate, frameList_);
}

void RoutineScheduler::ParkOnRoutine(uint32_t slot, std::coroutine_handle<> at, uint32_t otherSlot,
                                     uint32_t otherGen) {
  Slot& s = slots_[slot];
  s.current = at;
  s.wait = WaitKind::Routine;
  // The waiter joins no phase list; only Finish of the other slot wakes it. Slot 3 with generation
  // 5 is packed as 0x0000000300000005.
  slots_[otherSlot].waiters.push_back((uint64_t(slot) << 32) | s.generation);
  (void)otherGen;  // await_ready already saw it running
}

bool RoutineScheduler::Ready(const Slot& s) const {
  if (s.frame >= clock_.frameCount())
    return false;  // parked this frame: next frame at the earliest
  switch (s.wait) {
    case WaitKind::Seconds:
      return clock_.time() + s.slack >= s.until;
    case WaitKind::UnscaledSeconds:
      return clock_.unscaledTime() + s.slack >= s.until;
    case WaitKind::Predicate:
      return s.predicate();
    default:
      return true;
  }
}

void RoutineScheduler::RunList(std::vector<Entry>& list, std::vector<Entry>& scratch,
                               bool checkReady) {
  // Routines parked while this list runs land in `list` again and wait for its next run.
  scratch.clear();
  scratch.swap(list);
  for (size_t i = 0; i < scratch.size(); ++i) {
    const Entry e = scratch[i];
    // An entry can outlive its routine when an earlier one in this pass stopped it; the generation
    // check also covers a slot that has been reused since.
    if (!Valid(e) || slots_[e.slot].stopRequested) continue;
    if (checkReady && !Ready(slots_[e.slot])) {
      list.push_back(e);
      continue;
    }
    Resume(e.slot);
  }
  scratch.clear();
}

void RoutineScheduler::RunFixedStep() {
  std::vector<Entry> scratch;
  // Skips Ready, whose frame test would hold back a routine parked in the same frame, so one
  // routine can wake on several fixed steps within a frame.
  RunList(fixedList_, scratch, false);
}

void RoutineScheduler::RunFrame() {
  RunList(frameList_, scratch_, true);
}

void RoutineScheduler::RunEndOfFrame() {
  std::vector<Entry> scratch;
  // Skips Ready as well: a routine parked during this frame must wake at the end of this same
  // frame.
  RunList(endList_, scratch, false);
}

void RoutineScheduler::Resume(uint32_t slot) {
  {
    Slot& s = slots_[slot];
    HUSH_CHECK(s.inUse && !s.running, "resumed a routine that is free or already running");
    s.running = true;
    s.wait = WaitKind::None;
    s.predicate = nullptr;
    std::coroutine_handle<> h = s.current;
    h.resume();  // may start other routines and grow slots_
  }
  // Looked up again, as the reference above may point into storage that slots_ has left.
  Slot& s = slots_[slot];
  s.running = false;
  if (s.done || s.stopRequested) Finish(slot);
}

void RoutineScheduler::Finish(uint32_t slot) {
  std::vector<uint64_t> waiters;
  {
    Slot& s = slots_[slot];
    // The waiters and the top handle are taken out and the slot reset before the frame is
    // destroyed, so a destructor in it that stops its own handle finds nothing to end.
    waiters.swap(s.waiters);
    std::coroutine_handle<> top = s.top;
    s.top = s.current = nullptr;
    s.predicate = nullptr;
    s.inUse = false;
    s.done = s.stopRequested = false;
    s.wait = WaitKind::None;
    ++s.generation;
    --active_;
    free_.push_back(slot);
    // Destroying the top frame destroys the child frames it owns.
    if (top) top.destroy();
  }
  for (uint64_t w : waiters) {
    const Entry e{static_cast<uint32_t>(w >> 32), static_cast<uint32_t>(w)};
    // A waiter may itself have been stopped, or its slot given to another routine, since it
    // registered.
    if (Valid(e) && slots_[e.slot].wait == WaitKind::Routine && !slots_[e.slot].running) {
      Resume(e.slot);
    }
  }
}

}  // namespace hush

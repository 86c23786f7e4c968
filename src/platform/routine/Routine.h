#pragma once
// Resumable routines as C++20 coroutines:
//
//   Routine Stage1() { co_await Wait(0.5f); ... co_await OtherRoutine(); }
//
// A component starts one with StartRoutine(); it runs at once up to its first wait, and the
// scheduler resumes it at the frame phase its wait belongs to. Awaiting a Routine value runs
// it as a child that ends with its parent; awaiting a RoutineHandle only waits for it.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace hush {

class RoutineScheduler;

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = 0;
    std::coroutine_handle<> continuation;  // parent waiting for this child

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  bool valid() const { return static_cast<bool>(h_); }
  /// Hands the frame over to the scheduler.
  Handle Release() { return std::exchange(h_, nullptr); }

  // Awaiting a Routine runs it as a child of the awaiting routine.
  bool await_ready() const noexcept { return !h_; }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

/// Names one started routine; reads as not running once it ended or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(RoutineScheduler* s, uint32_t slot, uint32_t generation)
      : scheduler_(s), slot_(slot), generation_(generation) {}

  /// True while the routine has not ended and has not been stopped.
  bool running() const;
  /// Ends the routine (and its children) now; safe from inside the routine itself.
  void Stop();
  explicit operator bool() const { return running(); }

  // Awaiting a handle waits until that routine ends or is stopped.
  bool await_ready() const noexcept { return !running(); }
  void await_suspend(Routine::Handle waiter) noexcept;
  void await_resume() const noexcept {}

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }

 private:
  RoutineScheduler* scheduler_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

/// What a routine is waiting for.
enum class WaitKind : uint8_t {
  None,
  Seconds,
  UnscaledSeconds,
  Frame,
  FixedStep,
  EndOfFrame,
  Predicate,
  Routine
};

/// Awaitable: resume after `seconds` of game (scaled) time, at the earliest next frame.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Awaitable: resume after `seconds` of real time, ignoring the time scale (paused menus).
struct WaitUnscaledSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Awaitable for the simple waits: next frame, next physics step, end of this frame.
struct WaitPhase {
  WaitKind kind;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Awaitable: resume in the first frame (after this one) in which `until` returns true.
struct WaitPredicate {
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

/// Seconds of scaled game time.
inline WaitSeconds Wait(float seconds) {
  return {seconds};
}
/// Seconds of real time.
inline WaitUnscaledSeconds WaitRealtime(float seconds) {
  return {seconds};
}
/// Until the next frame's routine phase.
inline WaitPhase NextFrame() {
  return {WaitKind::Frame};
}
/// Until after the next physics step's FixedUpdate calls.
inline WaitPhase NextFixedStep() {
  return {WaitKind::FixedStep};
}
/// Until after this frame has been rendered.
inline WaitPhase EndOfFrame() {
  return {WaitKind::EndOfFrame};
}
/// Until `pred` is true (checked once per frame).
inline WaitPredicate WaitUntil(std::function<bool()> pred) {
  return {std::move(pred)};
}
/// While `pred` is true (checked once per frame).
inline WaitPredicate WaitWhile(std::function<bool()> pred) {
  return {[p = std::move(pred)] { return !p(); }};
}

}  // namespace hush

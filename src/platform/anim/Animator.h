#pragma once
// Plays an animator controller on an object: one state at a time (layer 0), immediate jumps
// and cross-fades, playback speed, clip events and root motion. Stepped by the animation
// system after Update. Root motion of each step goes, in this order of preference, to the
// object's components that override OnAnimatorMove, to a RootMotionReceiver on the object
// (the navigation agent), or, with applyRootMotion, to the transform.

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/anim/ClipEventDispatcher.h"
#include "platform/anim/TrackBinder.h"
#include "platform/scene/Component.h"

namespace hush {

class AnimationSystem;
class RootMotionReceiver;
template <typename T>
class TypeBuilder;

class Animator : public Behaviour {
  HUSH_COMPONENT(Animator, Behaviour)
 public:
  static void Reflect(TypeBuilder<Animator>& t);
  Animator();
  ~Animator() override;

  /// The states it plays; assigning another one restarts in that one's default state.
  ControllerRef controller;
  /// Playback speed multiplier of every state and fade; limit: 0..AnimatorState::kMaxSpeed
  /// (outside counts as the nearer end).
  float speed = 1.0f;
  /// Without an OnAnimatorMove handler or a RootMotionReceiver, move the transform by the
  /// root motion.
  bool applyRootMotion = false;

  /// Jumps to `state` at its start; nothing when it is already the state playing (and no
  /// fade runs). An unknown name is warned about once.
  void Play(std::string_view state);
  /// Jumps to `state` at `normalizedTime` (0 start, 1 end of the first pass), always.
  void Play(std::string_view state, int layer, float normalizedTime);
  /// Fades into `state` over `normalizedDuration` x the current state's length.
  void CrossFade(std::string_view state, float normalizedDuration);
  /// Fades into `state` over `seconds` (scaled by speed). The current state stays the one
  /// being left until the fade ends. Fading to the state playing or being faded to is
  /// ignored; `seconds` <= 0 jumps.
  void CrossFadeInFixedTime(std::string_view state, float seconds);

  /// The state playing on `layer` (only layer 0 exists; others answer the same).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// The state being faded to, or an empty info when no fade runs.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const { return (void)layer, fading_; }
  /// True when the controller has a state of that name.
  bool HasState(std::string_view state) const;
  /// The clip of the current state, or null.
  const AnimationClip* currentClip() const;
  /// World displacement of the last animation step.
  const Vec3& deltaPosition() const { return deltaPosition_; }
  /// Turn of the last animation step.
  const Quat& deltaRotation() const { return deltaRotation_; }

  /// Looks up animated children again (after children were added or replaced).
  void Rebind();
  /// One animation step of `dt` seconds of scaled time: advance, pose, root motion, events.
  void Step(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Playback {
    int state = -1;
    double time = 0;     // clip seconds played
    bool fresh = false;  // just entered: events at its start time fire too
  };

  void Bind();
  int Resolve(std::string_view state);
  void Enter(int state, double time);
  void StartFade(int state, float seconds);
  void Snapshot();
  void WritePose(float fadeWeight);
  float StateLength(int state) const;
  float NormalizedTime(const Playback& p) const;
  AnimatorStateInfo Info(const Playback& p) const;
  void CollectEvents(const Playback& p, double from);
  void DeliverRootMotion(float dt);
  void RefreshReceivers();

  ControllerRef bound_;
  TrackBinder binder_;
  // Per state: the track of each binding (-1: none) and its channels (1 position, 2 rotation).
  std::vector<int> trackOf_;
  std::vector<uint8_t> channels_;
  std::vector<Vec3> snapPosition_;
  std::vector<Quat> snapRotation_;
  std::vector<uint8_t> snapChannels_;
  Playback cur_, next_;
  bool fading_ = false;
  bool frozenFrom_ = false;  // the fade starts from a frozen pose (a fade was interrupted)
  float fadeDuration_ = 0, fadeElapsed_ = 0;
  Vec3 deltaPosition_{0, 0, 0};
  Quat deltaRotation_{1, 0, 0, 0};

  std::vector<const ClipEvent*> firing_;
  std::vector<const AnimationClip*> firingClips_;
  ClipEventDispatcher events_;
  std::vector<std::string> unknownStates_;

  // Who takes the root motion; refreshed when the object's components change.
  size_t receiversForCount_ = static_cast<size_t>(-1);
  std::vector<Ref<Component>> moveHandlers_;
  Ref<Component> receiverComponent_;
  RootMotionReceiver* receiver_ = nullptr;

  friend class AnimationSystem;
  AnimationSystem* system_ = nullptr;
  int slot_ = -1;
};

}  // namespace hush

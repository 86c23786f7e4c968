#pragma once
// The simple clip player: clips registered under names, one playing at a time, no fades
// and no root motion. Interactables' add-ons, doors' handles and event actions use it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipEventDispatcher.h"
#include "platform/anim/TrackBinder.h"
#include "platform/scene/Component.h"

namespace hush {

class AnimationSystem;
template <typename T>
class TypeBuilder;

class Animation : public Behaviour {
  HUSH_COMPONENT(Animation, Behaviour)
 public:
  static void Reflect(TypeBuilder<Animation>& t);
  Animation();
  ~Animation() override;

  /// The default clip (Play() without a name), registered under its own name.
  AnimClipRef clip;
  /// More clips, each registered under its own name.
  std::vector<AnimClipRef> clips;
  /// Play the default clip whenever the component is switched on.
  bool playAutomatically = true;

  /// Registers `clip` under `name` (replacing a clip of that name). Null is ignored.
  void AddClip(const AnimClipRef& clip, std::string_view name);
  /// Plays the default clip from its start; false when there is none.
  bool Play();
  /// Plays the clip registered as `name` from its start, stopping any other; false (with a
  /// warning) when no clip has that name.
  bool Play(std::string_view name);
  /// Stops playing; the pose stays where it is.
  void Stop();
  bool isPlaying() const { return playing_ >= 0; }
  /// True while the clip registered as `name` plays.
  bool IsPlaying(std::string_view name) const;
  /// Clips registered.
  int GetClipCount() const { return static_cast<int>(entries_.size()); }
  /// The clip registered as `name`, or null.
  AnimClipRef GetClip(std::string_view name) const;

  /// One step of `dt` seconds of scaled time.
  void Step(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Entry {
    std::string name;
    AnimClipRef clip;
    std::vector<int> binding;  // per track
  };
  int Find(std::string_view name) const;
  void Register();
  bool Begin(int entry);
  void Pose();

  std::vector<Entry> entries_;
  TrackBinder binder_;
  ClipEventDispatcher events_;
  std::vector<const ClipEvent*> firing_;
  int playing_ = -1;
  double time_ = 0;
  bool fresh_ = false;
  bool registered_ = false;

  friend class AnimationSystem;
  AnimationSystem* system_ = nullptr;
  int slot_ = -1;
};

}  // namespace hush

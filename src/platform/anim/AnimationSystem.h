#pragma once
// The animation facility: the clip and controller library, and the step that advances every
// enabled Animator and Animation once per frame, after Update and before navigation.

#include <string_view>
#include <vector>

#include "platform/anim/AnimationLibrary.h"
#include "platform/scene/EngineSystem.h"

namespace hush {

class Animation;
class Animator;

class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(Engine& engine);
  int order() const override { return 200; }

  AnimationLibrary& library() { return library_; }
  /// A clip or controller by name (one warning per missing name).
  AnimClipRef Clip(std::string_view name) { return library_.Clip(name); }
  ControllerRef Controller(std::string_view name) { return library_.Controller(name); }

  /// Enabled animators and clip players being stepped.
  int animatorCount() const { return static_cast<int>(animators_.size()) - animatorHoles_; }
  int animationCount() const { return static_cast<int>(animations_.size()) - animationHoles_; }

  /// Steps every animator, then every clip player, by `dt` seconds of scaled time.
  void OnAnimate(float dt) override;
  void Summarize(nlohmann::json& summary) const override;

  // Registration by the components while they are enabled.
  void Register(Animator& a);
  void Unregister(Animator& a);
  void Register(Animation& a);
  void Unregister(Animation& a);

 private:
  template <typename T>
  void Compact(std::vector<T*>& list, int& holes);
  template <typename T>
  void Add(std::vector<T*>& list, T& c);
  template <typename T>
  void Remove(std::vector<T*>& list, T& c, int& holes);

  AnimationLibrary library_;
  std::vector<Animator*> animators_;
  std::vector<Animation*> animations_;
  int animatorHoles_ = 0, animationHoles_ = 0;
  bool stepping_ = false;
};

}  // namespace hush

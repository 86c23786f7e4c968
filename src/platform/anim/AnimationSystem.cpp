/*
 * Keeps the enabled animators and clip players in two lists and steps each list once per frame,
 * animators first. Each component stores its own index in slot_, so taking one out needs no
 * search. Outside a pass the last element fills the freed place; during a pass the place is only
 * nulled, and Compact closes the gaps once both passes are over.
 */
#include "platform/anim/AnimationSystem.h"

#include <nlohmann/json.hpp>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Engine.h"

namespace hush {

AnimationSystem::AnimationSystem(Engine& engine)
    : EngineSystem(engine), library_(engine.config().contentDir) {
  animators_.reserve(64);
  animations_.reserve(64);
}

void AnimationSystem::OnAnimate(float dt) {
  // Handlers called from a step (events, OnAnimatorMove) may switch components on or off:
  // removals leave holes filled in after the pass; additions wait for the next frame.
  stepping_ = true;
  // The count is read once, so an animator that a handler pushes onto this list lies beyond it,
  // and indexing survives the reallocation such a push can cause.
  const size_t na = animators_.size();
  for (size_t i = 0; i < na; ++i) {
    if (Animator* a = animators_[i]) a->Step(dt);
  }
  const size_t nc = animations_.size();
  for (size_t i = 0; i < nc; ++i) {
    if (Animation* a = animations_[i]) a->Step(dt);
  }
  stepping_ = false;
  Compact(animators_, animatorHoles_);
  Compact(animations_, animationHoles_);
}

template <typename T>
void AnimationSystem::Compact(std::vector<T*>& list, int& holes) {
  if (holes == 0) return;
  size_t w = 0;
  // Survivors keep their order: with [A, null, C], C moves from slot 2 to slot 1.
  for (size_t r = 0; r < list.size(); ++r) {
    if (!list[r]) continue;
    list[w] = list[r];
    list[w]->slot_ = static_cast<int>(w);
    ++w;
  }
  list.resize(w);
  holes = 0;
}

void AnimationSystem::Summarize(nlohmann::json& summary) const {
  summary["animation"] = {{"animators", animatorCount()}, {"clipPlayers", animationCount()}};
}

template <typename T>
void AnimationSystem::Add(std::vector<T*>& list, T& c) {
  if (c.system_ == this && c.slot_ >= 0) return;
  c.system_ = this;
  c.slot_ = static_cast<int>(list.size());
  list.push_back(&c);
}

template <typename T>
void AnimationSystem::Remove(std::vector<T*>& list, T& c, int& holes) {
  if (c.system_ != this || c.slot_ < 0) return;
  const size_t i = static_cast<size_t>(c.slot_);
  // Swapping during a pass could move the last component into a place already gone by, and it
  // would miss this frame's step.
  if (stepping_) {
    list[i] = nullptr;
    ++holes;
  } else {
    list[i] = list.back();
    list[i]->slot_ = static_cast<int>(i);
    list.pop_back();
  }
  // Cleared last: when c was itself the last element, the swap above has just rewritten its slot_.
  c.slot_ = -1;
  c.system_ = nullptr;
}

void AnimationSystem::Register(Animator& a) {
  Add(animators_, a);
}
void AnimationSystem::Unregister(Animator& a) {
  Remove(animators_, a, animatorHoles_);
}
void AnimationSystem::Register(Animation& a) {
  Add(animations_, a);
}
void AnimationSystem::Unregister(Animation& a) {
  Remove(animations_, a, animationHoles_);
}

}  // namespace hush

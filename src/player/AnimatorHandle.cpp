/*
 * Forwards the player's animation calls to an Animator held as a Ref<Component>. On() fills the
 * reference, and the operations look it up anew each time, doing nothing or returning false or 0
 * when it yields null. Without HUSH_HAS_ANIM, stubs give those same empty answers, so callers need
 * no conditional code.
 */
#include "player/AnimatorHandle.h"

#include <string>

#include "platform/scene/GameObject.h"

#if HUSH_HAS_ANIM
#include "platform/anim/Animator.h"
#endif

namespace hush {

#if HUSH_HAS_ANIM

namespace {
// The unchecked downcast holds because On() is the only place that fills animator_, and it stores
// the result of GetComponent<Animator>().
Animator* Get(const Ref<Component>& r) {
  return static_cast<Animator*>(r.get());
}
}  // namespace

AnimatorHandle AnimatorHandle::On(GameObject* o) {
  AnimatorHandle h;
  if (o) h.animator_ = o->GetComponent<Animator>();
  return h;
}
void AnimatorHandle::SetSpeed(float speed) {
  if (Animator* a = Get(animator_)) a->speed = speed;
}
void AnimatorHandle::CrossFade(std::string_view state, float seconds) {
  if (Animator* a = Get(animator_)) a->CrossFadeInFixedTime(std::string(state), seconds);
}
void AnimatorHandle::Play(std::string_view state) {
  if (Animator* a = Get(animator_)) a->Play(std::string(state));
}
bool AnimatorHandle::IsInState(std::string_view state) const {
  Animator* a = Get(animator_);
  return a && a->GetCurrentAnimatorStateInfo(0).IsName(std::string(state));
}
float AnimatorHandle::currentStateLength() const {
  Animator* a = Get(animator_);
  return a ? a->GetCurrentAnimatorStateInfo(0).length : 0.0f;
}
void AnimatorHandle::DestroyAnimator() {
  if (Component* a = animator_.get()) a->Destroy(a);
  // Empties the handle at once, so later calls do nothing.
  animator_.Reset();
}

#else

AnimatorHandle AnimatorHandle::On(GameObject*) {
  return {};
}
void AnimatorHandle::SetSpeed(float) {}
void AnimatorHandle::CrossFade(std::string_view, float) {}
void AnimatorHandle::Play(std::string_view) {}
bool AnimatorHandle::IsInState(std::string_view) const {
  return false;
}
float AnimatorHandle::currentStateLength() const {
  return 0.0f;
}
void AnimatorHandle::DestroyAnimator() {}

#endif

}  // namespace hush

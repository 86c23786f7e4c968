/*
 * Plays the states of an animator controller on an object and its children. Bind turns the
 * assigned controller into flat lookup tables and enters its default state; the play and fade
 * calls only change the playback records cur_ and next_. Step does the rest in a fixed order:
 * advance time, gather root motion and events, write the pose, start automatic transitions, hand
 * out the motion, fire the events. A newly assigned controller takes effect lazily, when one of
 * these calls finds that it differs from bound_.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/RootMotionReceiver.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Field("applyRootMotion", &Animator::applyRootMotion);
  t.State("state", [](const Animator& a) { return a.GetCurrentAnimatorStateInfo(0).name; });
  t.State("normalizedTime",
          [](const Animator& a) { return a.GetCurrentAnimatorStateInfo(0).normalizedTime; });
  t.State("inTransition", [](const Animator& a) { return a.IsInTransition(0); });
  t.Method("Play", static_cast<void (Animator::*)(std::string_view)>(&Animator::Play))
      .Method("CrossFade", &Animator::CrossFade)
      .Method("CrossFadeInFixedTime", &Animator::CrossFadeInFixedTime)
      .Method("Rebind", &Animator::Rebind);
}

Animator::Animator() {
  firing_.reserve(8);
  firingClips_.reserve(8);
}

Animator::~Animator() {
  if (system_) system_->Unregister(*this);
}

void Animator::Awake() {
  if (!(speed >= 0 && speed <= AnimatorState::kMaxSpeed)) {
    log::Warning("Animator on {}: speed {} is outside 0..{}; it plays at the nearer end",
                 gameObject().path(), speed, AnimatorState::kMaxSpeed);
  }
  if (controller != bound_) Bind();
}

void Animator::OnEnable() {
  engine().System<AnimationSystem>().Register(*this);
  if (controller != bound_) Bind();
}

// Playback is left as it is, so enabling again resumes at the same state and time unless the
// controller or state was changed meanwhile.
void Animator::OnDisable() {
  if (system_) system_->Unregister(*this);
}

void Animator::Bind() {
  bound_ = controller;
  binder_.Clear();
  trackOf_.clear();
  channels_.clear();
  cur_ = next_ = Playback{};
  fading_ = frozenFrom_ = false;
  if (!bound_) return;
  const auto& states = bound_->states();
  for (const AnimatorState& s : states) {
    if (!s.clip) continue;
    // This first pass registers every path, so the binding count is final before the tables are
    // sized by it; the Bind calls in the second pass only look indices up.
    for (const ClipTrack& tr : s.clip->tracks()) binder_.Bind(tr.path);
  }
  const size_t nb = binder_.size();
  // One row per state, one column per binding: with 4 bindings, state 2 and binding 1 use entry 2
  // * 4 + 1 = 9.
  trackOf_.assign(states.size() * nb, -1);
  channels_.assign(states.size() * nb, 0);
  for (size_t s = 0; s < states.size(); ++s) {
    if (!states[s].clip) continue;
    const auto& tracks = states[s].clip->tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
      const size_t b = static_cast<size_t>(binder_.Bind(tracks[i].path));
      trackOf_[s * nb + b] = static_cast<int>(i);
      channels_[s * nb + b] = static_cast<uint8_t>((tracks[i].position.empty() ? 0 : 1) |
                                                   (tracks[i].rotation.empty() ? 0 : 2));
    }
  }
  snapPosition_.assign(nb, Vec3(0));
  snapRotation_.assign(nb, Quat(1, 0, 0, 0));
  snapChannels_.assign(nb, 0);
  binder_.Resolve(gameObject());
  Enter(bound_->defaultState(), 0);
}

void Animator::Rebind() {
  binder_.Resolve(gameObject());
}

// Binds a pending controller first, since an index only has meaning in the controller it was
// looked up in. Gives -1 without a controller or for an unknown name.
int Animator::Resolve(std::string_view state) {
  if (controller != bound_) Bind();
  if (!bound_) return -1;
  const int i = bound_->Find(state);
  if (i < 0 &&
      std::find(unknownStates_.begin(), unknownStates_.end(), state) == unknownStates_.end()) {
    unknownStates_.emplace_back(state);
    log::Warning("Animator on \"{}\": controller \"{}\" has no state \"{}\"", name(),
                 bound_->name(), state);
  }
  return i;
}

void Animator::Enter(int state, double time) {
  // Children added or replaced since binding are picked up when states change.
  if (!binder_.complete()) binder_.Resolve(gameObject());
  cur_ = Playback{state, time, true};
  next_ = Playback{};
  fading_ = frozenFrom_ = false;
}

void Animator::Play(std::string_view state) {
  const int i = Resolve(state);
  // While a fade runs, even the state being left is entered anew, because the jump also has to end
  // the fade.
  if (i < 0 || (!fading_ && cur_.state == i)) return;
  Enter(i, 0);
}

void Animator::Play(std::string_view state, int /*layer*/, float normalizedTime) {
  const int i = Resolve(state);
  if (i < 0) return;
  const AnimatorState& s = bound_->state(i);
  Enter(i, s.clip ? static_cast<double>(std::max(0.0f, normalizedTime)) * s.clip->length() : 0.0);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration) {
  const int i = Resolve(state);
  if (i < 0) return;
  // Relative to the state being left; with none, to the target.
  const float base = StateLength(cur_.state >= 0 ? (fading_ ? next_.state : cur_.state) : i);
  // A 2 s clip at state speed 2 lasts 1 s, so 0.25 fades for 0.25 s. Without a clip the length is
  // 0 and the fade becomes a jump.
  CrossFadeInFixedTime(state, normalizedDuration * base);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds) {
  const int i = Resolve(state);
  if (i < 0) return;
  // During a fade only the incoming state counts as already playing; asking for the one being left
  // starts a new fade back to it.
  if (fading_ ? next_.state == i : cur_.state == i) return;
  if (cur_.state < 0 || seconds <= 0) {
    Enter(i, 0);
    return;
  }
  StartFade(i, seconds);
}

void Animator::StartFade(int state, float seconds) {
  if (!binder_.complete()) binder_.Resolve(gameObject());
  // Has to run before cur_, next_ and frozenFrom_ change, since it reads from them which channels
  // were being animated.
  Snapshot();
  if (fading_) {
    // Interrupted: fade on from the pose as it is, with the state that was coming in as
    // the one being left.
    frozenFrom_ = true;
    // The promoted state keeps its time, so its events and root motion go on although its side of
    // the pose now comes from the snapshot.
    cur_ = next_;
  } else {
    frozenFrom_ = false;
  }
  next_ = Playback{state, 0, true};
  fading_ = true;
  fadeDuration_ = seconds;
  fadeElapsed_ = 0;
}

// Records each found object's present local pose and the channels in use. Interrupted fades pile
// their channels up, so one animated only by an earlier state still takes part in the next blend.
void Animator::Snapshot() {
  const size_t nb = binder_.size();
  for (size_t b = 0; b < nb; ++b) {
    uint8_t m = frozenFrom_ ? snapChannels_[b] : 0;
    if (cur_.state >= 0) m |= channels_[static_cast<size_t>(cur_.state) * nb + b];
    if (fading_ && next_.state >= 0) m |= channels_[static_cast<size_t>(next_.state) * nb + b];
    snapChannels_[b] = m;
    if (Transform* t = binder_.target(static_cast<int>(b))) {
      snapPosition_[b] = t->localPosition();
      snapRotation_[b] = t->localRotation();
    }
  }
}

float Animator::StateLength(int state) const {
  if (!bound_ || state < 0) return 0;
  const AnimatorState& s = bound_->state(state);
  if (!s.clip) return 0;
  // A speed of 0 would divide by zero, so the plain clip length stands in.
  return s.speed > 0 ? s.clip->length() / s.speed : s.clip->length();
}

float Animator::NormalizedTime(const Playback& p) const {
  if (!bound_ || p.state < 0) return 0;
  const AnimatorState& s = bound_->state(p.state);
  // Time counts clip seconds and is not wrapped here: 3 s on a 2 s clip gives 1.5.
  return s.clip ? static_cast<float>(p.time / s.clip->length()) : 0.0f;
}

AnimatorStateInfo Animator::Info(const Playback& p) const {
  AnimatorStateInfo info;
  if (!bound_ || p.state < 0) return info;
  const AnimatorState& s = bound_->state(p.state);
  info.name = s.name;
  info.length = StateLength(p.state);
  info.normalizedTime = NormalizedTime(p);
  info.speed = s.speed;
  info.loop = s.clip && s.clip->loop();
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
  // Before the first step a freshly assigned controller has not been bound yet.
  if (controller != bound_ && controller) {
    AnimatorStateInfo info;
    const AnimatorState& s = controller->state(controller->defaultState());
    info.name = s.name;
    info.length = s.clip ? (s.speed > 0 ? s.clip->length() / s.speed : s.clip->length()) : 0;
    info.speed = s.speed;
    info.loop = s.clip && s.clip->loop();
    return info;
  }
  return Info(cur_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int /*layer*/) const {
  return fading_ ? Info(next_) : AnimatorStateInfo{};
}

bool Animator::HasState(std::string_view state) const {
  return controller && controller->Find(state) >= 0;
}

const AnimationClip* Animator::currentClip() const {
  if (!bound_ || cur_.state < 0) return nullptr;
  return bound_->state(cur_.state).clip.get();
}

void Animator::CollectEvents(const Playback& p, double from) {
  const AnimationClip* clip = bound_->state(p.state).clip.get();
  if (!clip || clip->events().empty()) return;
  clip->CollectEvents(from, p.time, p.fresh, firing_);
  // Only the entries added by this call get this clip, so the events of the outgoing and the
  // incoming state each stay paired with their own clip.
  firingClips_.resize(firing_.size(), clip);
}

void Animator::WritePose(float w) {
  const size_t nb = binder_.size();
  if (nb == 0 || cur_.state < 0) return;
  const AnimatorState& cs = bound_->state(cur_.state);
  if (!fading_) {
    if (!cs.clip) return;
    const float t = cs.clip->LocalTime(cur_.time);
    const size_t base = static_cast<size_t>(cur_.state) * nb;
    for (size_t b = 0; b < nb; ++b) {
      const int ti = trackOf_[base + b];
      if (ti >= 0)
        binder_.Apply(*cs.clip, cs.clip->tracks()[static_cast<size_t>(ti)], static_cast<int>(b), t);
    }
    return;
  }
  const AnimatorState& ns = bound_->state(next_.state);
  const float ta = cs.clip ? cs.clip->LocalTime(cur_.time) : 0;
  const float tb = ns.clip ? ns.clip->LocalTime(next_.time) : 0;
  const size_t baseA = static_cast<size_t>(cur_.state) * nb,
               baseB = static_cast<size_t>(next_.state) * nb;
  for (size_t b = 0; b < nb; ++b) {
    Transform* tr = binder_.target(static_cast<int>(b));
    if (!tr) continue;
    // After an interruption the side being left is the snapshot with its collected channels, not
    // the clip of cur_.
    const uint8_t ca = frozenFrom_ ? snapChannels_[b] : channels_[baseA + b];
    const uint8_t cb = channels_[baseB + b];
    const uint8_t m = ca | cb;
    if (!m) continue;
    // Must precede the sampling, because relative clips apply their keys to the base that Follow
    // updates.
    binder_.Follow(static_cast<int>(b));
    // Both sides start from the snapshot, so a channel that one side lacks blends against the pose
    // at the start of the fade. With 0 there, an incoming key of 4 and w 0.25, the result is 1.
    Vec3 pa = snapPosition_[b], pb = snapPosition_[b];
    Quat ra = snapRotation_[b], rb = snapRotation_[b];
    const int tia = trackOf_[baseA + b], tib = trackOf_[baseB + b];
    if (!frozenFrom_ && tia >= 0) {
      binder_.Sample(*cs.clip, cs.clip->tracks()[static_cast<size_t>(tia)], static_cast<int>(b), ta,
                     pa, ra);
    }
    if (tib >= 0)
      binder_.Sample(*ns.clip, ns.clip->tracks()[static_cast<size_t>(tib)], static_cast<int>(b), tb,
                     pb, rb);
    binder_.Write(static_cast<int>(b), m, glm::mix(pa, pb, w), BlendRotation(ra, rb, w));
  }
}

void Animator::Step(float dt) {
  deltaPosition_ = Vec3(0);
  deltaRotation_ = Quat(1, 0, 0, 0);
  if (controller != bound_) Bind();
  if (!bound_ || cur_.state < 0) return;
  // min(max()) rather than clamp: a NaN speed counts as 0.
  const double adv =
      static_cast<double>(dt) * std::min(std::max(0.0f, speed), AnimatorState::kMaxSpeed);
  firing_.clear();
  firingClips_.clear();

  const AnimatorState& cs = bound_->state(cur_.state);
  const double curFrom = cur_.time;
  // With dt 0.02, animator speed 2 and state speed 1.5, the state moves on by 0.06 clip seconds.
  // The fade below advances by 0.04, as state speeds do not affect it.
  cur_.time += adv * cs.speed;
  Vec3 dp(0);
  float yaw = 0;
  if (cs.clip) {
    cs.clip->RootMotion(curFrom, cur_.time, dp, yaw);
    CollectEvents(cur_, curFrom);
  }
  float w = 0;
  if (fading_) {
    const AnimatorState& ns = bound_->state(next_.state);
    const double nextFrom = next_.time;
    next_.time += adv * ns.speed;
    fadeElapsed_ += static_cast<float>(adv);
    w = fadeDuration_ > 0 ? std::min(1.0f, fadeElapsed_ / fadeDuration_) : 1.0f;
    Vec3 ndp(0);
    float nyaw = 0;
    if (ns.clip) {
      ns.clip->RootMotion(nextFrom, next_.time, ndp, nyaw);
      CollectEvents(next_, nextFrom);
    }
    dp = glm::mix(dp, ndp, w);
    yaw = yaw + (nyaw - yaw) * w;
  }
  cur_.fresh = next_.fresh = false;
  // Done before the pose is written, so the last step of a fade shows the target state's pose
  // unblended.
  if (fading_ && w >= 1.0f) {
    cur_ = next_;
    next_ = Playback{};
    fading_ = frozenFrom_ = false;
  }
  WritePose(w);

  if (!fading_) {
    const AnimatorState& s = bound_->state(cur_.state);
    // Checked after the pose is written, so the snapshot of a fade started here holds this step's
    // pose. The new state begins to advance with the next step.
    if (s.next >= 0 && s.clip && NormalizedTime(cur_) >= s.exitTime) {
      if (s.fade > 0) {
        StartFade(s.next, s.fade);
      } else {
        Enter(s.next, 0);
      }
    }
  }

  // The clip's displacement is turned into world space by the rotation the object has before this
  // step's yaw is applied.
  deltaPosition_ = transform().rotation() * dp;
  if (yaw != 0) deltaRotation_ = QuatFromEuler(Vec3(0, yaw, 0));
  DeliverRootMotion(dt);

  // Last: handlers may play other states or switch this animator off.
  if (!firing_.empty()) {
    // The queued events and clips are raw pointers into the controller's data. A handler that
    // assigns another controller and plays a state rebinds at once, and without this reference the
    // old data could be freed in mid-loop.
    const ControllerRef keep = bound_;
    for (size_t i = 0; i < firing_.size(); ++i)
      events_.Fire(gameObject(), *firingClips_[i], *firing_[i]);
  }
}

// Collects the components that handle OnAnimatorMove and the first RootMotionReceiver among the
// others. Disabled ones are included, because delivery checks that each time and switching them
// then needs no refresh.
void Animator::RefreshReceivers() {
  moveHandlers_.clear();
  receiverComponent_.Reset();
  receiver_ = nullptr;
  GameObject& o = gameObject();
  for (size_t i = 0; i < o.componentCount(); ++i) {
    Component* c = o.component(i);
    if (c == this) continue;
    if (c->type().callbacks & kCbAnimatorMove) {
      moveHandlers_.emplace_back(c);
    } else if (!receiver_) {
      if (auto* r = dynamic_cast<RootMotionReceiver*>(c)) {
        receiver_ = r;
        receiverComponent_ = c;
      }
    }
  }
  receiversForCount_ = o.componentCount();
}

void Animator::DeliverRootMotion(float dt) {
  bool stale =
      receiversForCount_ != gameObject().componentCount() || (receiver_ && !receiverComponent_);
  for (const Ref<Component>& h : moveHandlers_) stale = stale || !h;
  if (stale) RefreshReceivers();
  int handled = 0;
  for (size_t i = 0; i < moveHandlers_.size(); ++i) {
    Component* c = moveHandlers_[i].get();
    if (c && c->isActiveAndEnabled()) {
      c->OnAnimatorMove();
      ++handled;
    }
  }
  // Only handlers that ran count: with all of them disabled the motion falls through to the
  // receiver, and from a disabled receiver to the transform.
  if (handled > 0) return;
  if (receiver_ && receiverComponent_ && receiverComponent_->isActiveAndEnabled()) {
    receiver_->ApplyRootMotion(deltaPosition_, deltaRotation_, dt);
    return;
  }
  if (!applyRootMotion) return;
  // Only what changed: each transform edit re-marks the whole subtree.
  Transform& t = transform();
  if (deltaRotation_ != Quat(1, 0, 0, 0))
    t.SetRotation(glm::normalize(deltaRotation_ * t.rotation()));
  if (deltaPosition_ != Vec3(0)) t.SetPosition(t.position() + deltaPosition_);
}

}  // namespace hush

/*
 * Plays one clip at a time out of a list of named entries. The authored clips join the list once,
 * on the first Awake, OnEnable or Play; starting a clip records its index and rewinds the clock.
 * Step then advances the clock, gathers the events passed, poses, decides whether the clip has
 * ended and fires the events last. `playing_` indexes `entries_` and stays valid because entries
 * are replaced or appended, not removed.
 */
#include "platform/anim/Animation.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void Animation::Reflect(TypeBuilder<Animation>& t) {
  t.Field("clip", &Animation::clip)
      .Field("clips", &Animation::clips)
      .Field("playAutomatically", &Animation::playAutomatically);
  t.Method("Play", static_cast<bool (Animation::*)()>(&Animation::Play))
      .Method("PlayClip", static_cast<bool (Animation::*)(std::string_view)>(&Animation::Play))
      .Method("Stop", &Animation::Stop);
}

Animation::Animation() {
  firing_.reserve(4);
}

Animation::~Animation() {
  if (system_) system_->Unregister(*this);
}

void Animation::Register() {
  if (registered_) return;
  registered_ = true;
  // Clips added in code before creation stay; the authored ones join them.
  if (clip) AddClip(clip, clip->name());
  for (const AnimClipRef& c : clips) {
    if (c) AddClip(c, c->name());
  }
}

void Animation::Awake() {
  Register();
}

void Animation::OnEnable() {
  Register();
  engine().System<AnimationSystem>().Register(*this);
  // OnDisable leaves `playing_` and `time_` alone, so a clip under way when the component was
  // switched off carries on instead of restarting.
  if (playAutomatically && clip && playing_ < 0) Play();
}

void Animation::OnDisable() {
  if (system_) system_->Unregister(*this);
}

int Animation::Find(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void Animation::AddClip(const AnimClipRef& c, std::string_view name) {
  if (!c) return;
  Entry e{std::string(name), c, {}};
  for (const ClipTrack& tr : c->tracks()) e.binding.push_back(binder_.Bind(tr.path));
  const int i = Find(name);
  if (i >= 0) {
    // The old clip's time means nothing in its replacement, so playback stops.
    if (playing_ == i) playing_ = -1;
    entries_[static_cast<size_t>(i)] = std::move(e);
  } else {
    entries_.push_back(std::move(e));
  }
}

bool Animation::Play() {
  Register();
  if (!clip) return false;
  int i = Find(clip->name());
  if (i < 0) {
    AddClip(clip, clip->name());
    i = Find(clip->name());
  }
  return Begin(i);
}

bool Animation::Play(std::string_view name) {
  Register();
  const int i = Find(name);
  if (i < 0) {
    log::Warning("Animation on \"{}\": no clip named \"{}\"", this->name(), name);
    return false;
  }
  return Begin(i);
}

bool Animation::Begin(int entry) {
  binder_.Resolve(gameObject());
  playing_ = entry;
  time_ = 0;
  // Makes the first Step take in events at exactly 0, which the open start of its interval would
  // leave out.
  fresh_ = true;
  return true;
}

void Animation::Stop() {
  playing_ = -1;
}

bool Animation::IsPlaying(std::string_view name) const {
  return playing_ >= 0 && entries_[static_cast<size_t>(playing_)].name == name;
}

AnimClipRef Animation::GetClip(std::string_view name) const {
  const int i = Find(name);
  return i < 0 ? nullptr : entries_[static_cast<size_t>(i)].clip;
}

void Animation::Pose() {
  const Entry& e = entries_[static_cast<size_t>(playing_)];
  const float t = e.clip->LocalTime(time_);
  const auto& tracks = e.clip->tracks();
  for (size_t i = 0; i < tracks.size(); ++i) binder_.Apply(*e.clip, tracks[i], e.binding[i], t);
}

void Animation::Step(float dt) {
  if (playing_ < 0) return;
  // Event handlers may replace this entry through AddClip; the copy keeps the clip, and the events
  // `firing_` points to, alive until the last one has fired.
  const AnimClipRef keep = entries_[static_cast<size_t>(playing_)].clip;
  const double from = time_;
  time_ += dt;
  firing_.clear();
  keep->CollectEvents(from, time_, fresh_, firing_);
  fresh_ = false;
  Pose();  // a clip that ends is posed at its last key first
  // Cleared before the events fire, so that a handler calling Play starts a clip that stays
  // started.
  if (!keep->loop() && time_ >= keep->length()) playing_ = -1;
  for (const ClipEvent* e : firing_) events_.Fire(gameObject(), *keep, *e);
}

}  // namespace hush

/*
 * Maps paths to slots that callers address by index: Bind hands out the index, Resolve attaches
 * the object, then Sample and Apply use both. Slots are only appended, so an index holds until
 * Clear.
 */
#include "platform/anim/TrackBinder.h"

#include "platform/scene/GameObject.h"

namespace hush {

// Binding a path again returns its old index, so tracks with the same path share one object and
// one rest pose.
int TrackBinder::Bind(std::string_view path) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].path == path) return static_cast<int>(i);
  }
  Slot s;
  s.path = std::string(path);
  slots_.push_back(std::move(s));
  return static_cast<int>(slots_.size()) - 1;
}

void TrackBinder::Resolve(GameObject& root) {
  for (Slot& s : slots_) {
    if (s.object) continue;
    GameObject* o = s.path.empty() ? &root : root.Find(s.path);
    if (!o) continue;
    s.object = o;
    // The rest pose is taken once; an object found again later may already be posed by a clip.
    if (!s.everFound) {
      s.everFound = true;
      s.restPosition = o->transform().localPosition();
      s.restRotation = o->transform().localRotation();
    }
  }
}

bool TrackBinder::complete() const {
  for (const Slot& s : slots_) {
    if (!s.object) return false;
  }
  return true;
}

Transform* TrackBinder::target(int i) const {
  GameObject* o = slots_[static_cast<size_t>(i)].object.get();
  return o ? &o->transform() : nullptr;
}

void TrackBinder::Sample(const AnimationClip& clip, const ClipTrack& track, int i, float t,
                         Vec3& pos, Quat& rot) const {
  const Slot& s = slots_[static_cast<size_t>(i)];
  if (!track.position.empty()) {
    pos = AnimationClip::SamplePosition(track, t);
    if (clip.relative()) pos += s.restPosition;
  }
  if (!track.rotation.empty()) {
    rot = AnimationClip::SampleRotation(track, t);
    // The rest rotation goes on the left, so the key turns within the rest pose's axes.
    if (clip.relative()) rot = s.restRotation * rot;
  }
}

void TrackBinder::Apply(const AnimationClip& clip, const ClipTrack& track, int i, float t) const {
  Transform* tr = target(i);
  if (!tr) return;
  Vec3 p;
  Quat r;
  Sample(clip, track, i, t, p, r);
  // Sample leaves `p` or `r` unset for a missing channel, hence the same tests here.
  if (!track.position.empty()) tr->SetLocalPosition(p);
  if (!track.rotation.empty()) tr->SetLocalRotation(r);
}

}  // namespace hush

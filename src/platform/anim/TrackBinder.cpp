/*
 * Keeps one slot per animated path and turns clip keys into local poses on the objects found
 * there. Bind hands out slot indices and Resolve fills in the objects. Each write then goes
 * through Follow, Sample and Write in that order, because sampling a relative clip reads the rest
 * pose, which Follow corrects by comparing the object with what Write stored.
 */
#include "platform/anim/TrackBinder.h"

#include "platform/scene/GameObject.h"

namespace hush {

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
    // Only the first find sets the rest pose; a replacement found later under the same path keeps
    // that base.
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
    if (clip.relative()) rot = s.restRotation * rot;
  }
}

void TrackBinder::Apply(const AnimationClip& clip, const ClipTrack& track, int i, float t) {
  if (!target(i)) return;
  Follow(i);
  Vec3 p;
  Quat r;
  Sample(clip, track, i, t, p, r);
  // Sample sets p and r only for channels the track has, so this mask keeps the unset ones from
  // being written.
  const uint8_t channels =
      static_cast<uint8_t>((track.position.empty() ? 0 : 1) | (track.rotation.empty() ? 0 : 2));
  Write(i, channels, p, r);
}

void TrackBinder::Follow(int i) {
  Slot& s = slots_[static_cast<size_t>(i)];
  Transform* tr = target(i);
  if (!tr) return;
  // The fixed camera, a teleport or a script moved the object: keep that move.
  if ((s.written & 1) && tr->localPosition() != s.writtenPosition) {
    // With rest y 1 and written y 1.5, an object moved to y 3.5 gets rest y 3. Storing the new
    // position next keeps a second call from adding the move again.
    s.restPosition += tr->localPosition() - s.writtenPosition;
    s.writtenPosition = tr->localPosition();
  }
  if ((s.written & 2) && tr->localRotation() != s.writtenRotation) {
    s.restRotation =
        glm::normalize(tr->localRotation() * glm::inverse(s.writtenRotation) * s.restRotation);
    s.writtenRotation = tr->localRotation();
  }
}

void TrackBinder::Write(int i, uint8_t channels, const Vec3& pos, const Quat& rot) {
  Slot& s = slots_[static_cast<size_t>(i)];
  Transform* tr = target(i);
  if (!tr) return;
  if (channels & 1) {
    tr->SetLocalPosition(pos);
    // Read back rather than copied from pos, so that a value the transform adjusts is not taken
    // for someone else's move in Follow.
    s.writtenPosition = tr->localPosition();
  }
  if (channels & 2) {
    tr->SetLocalRotation(rot);
    s.writtenRotation = tr->localRotation();
  }
  s.written |= channels;
}

}  // namespace hush

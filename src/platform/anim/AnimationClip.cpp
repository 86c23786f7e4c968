/*
 * Parses a clip document strictly and answers what playback asks of the result: which pose, how
 * much root motion, which events. Parse stops at the first problem and reads the length before the
 * tracks and events, whose times are checked against it. The ordered keys, sorted events and
 * running root-motion integrals it leaves behind are what the samplers, CollectEvents and
 * Cumulative build on. Playback time is kept by the caller in unwrapped seconds; LocalTime,
 * RootMotion and CollectEvents each do their own wrapping or clamping.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace hush {

namespace {

using json = nlohmann::json;

bool ReadVec3(const json& v, Vec3& out) {
  if (!v.is_array() || v.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!v[static_cast<size_t>(i)].is_number()) return false;
    out[i] = v[static_cast<size_t>(i)].get<float>();
  }
  return true;
}

// An unknown key is an error, so a misspelt field fails the parse instead of being ignored.
// `where` brings its own trailing space.
bool CheckKeys(const json& doc, const std::initializer_list<const char*> allowed,
               const std::string& where, std::string& error) {
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) {
      error = where + "has no field \"" + it.key() + "\"";
      return false;
    }
  }
  return true;
}

// Keys as [time, value]; times within 0..limit and never decreasing.
template <typename Key, typename ReadValue>
bool ReadKeys(const json& list, float limit, const std::string& where, std::vector<Key>& out,
              ReadValue readValue, std::string& error) {
  if (!list.is_array()) {
    error = where + ": expected a list of [time, value] keys";
    return false;
  }
  float last = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    const json& k = list[i];
    const std::string at = where + " key " + std::to_string(i);
    // Only the minimum size is checked here, because root-motion keys may carry a third element;
    // `readValue` decides the exact size.
    if (!k.is_array() || k.size() < 2 || !k[0].is_number()) {
      error = at + ": expected [time, value]";
      return false;
    }
    Key key{};
    const float t = k[0].get<float>();
    // The slack of 1e-5 keeps a key at the very end from being refused over float rounding.
    if (!(t >= 0 && t <= limit + 1e-5f)) {
      error = at + ": time " + std::to_string(t) + " is outside 0.." + std::to_string(limit);
      return false;
    }
    // Equal times are allowed and make a step: with keys at 0, 1, 1 and 2, the value jumps at 1 to
    // that of the third key.
    if (t < last) {
      error = at + ": times must not decrease";
      return false;
    }
    last = t;
    if (!readValue(k, key)) {
      error = at + ": bad value";
      return false;
    }
    out.push_back(key);
  }
  return true;
}

bool ReadEventArg(const json& v, EventArg& out) {
  if (v.is_boolean()) {
    out = v.get<bool>();
  } else if (v.is_number()) {
    out = v.get<double>();
  } else if (v.is_string()) {
    out = v.get<std::string>();
  } else {
    Vec3 p;
    if (!ReadVec3(v, p)) return false;
    out = p;
  }
  return true;
}

// With keys at 0, 1 and 3, t = 2 gives index 1. A `t` before the first key gives 0 as well, a case
// the samplers settle before calling this.
template <typename K>
size_t Segment(const std::vector<K>& keys, float t) {
  // Index of the last key at or before t (keys are few; binary search keeps long tracks cheap).
  auto it =
      std::upper_bound(keys.begin(), keys.end(), t, [](float x, const K& k) { return x < k.time; });
  return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Parse(const json& doc, const std::string& name,
                                                    std::string& error) {
  if (!doc.is_object()) {
    error = "a clip is a JSON object";
    return nullptr;
  }
  if (!CheckKeys(doc, {"name", "length", "loop", "space", "tracks", "rootMotion", "events"},
                 "a clip ", error))
    return nullptr;
  auto clip = std::make_shared<AnimationClip>();
  clip->name_ = name;
  if (auto it = doc.find("name"); it != doc.end()) {
    if (!it->is_string()) {
      error = "\"name\" must be a string";
      return nullptr;
    }
    clip->name_ = it->get<std::string>();
  }
  auto len = doc.find("length");
  // Shorter clips would make playback pass thousands of loops per frame.
  if (len == doc.end() || !len->is_number() || !(len->get<double>() >= kMinLength) ||
      !(len->get<double>() <= kMaxLength)) {
    error = "\"length\" must be a number of seconds in 0.001..3600";
    return nullptr;
  }
  clip->length_ = static_cast<float>(len->get<double>());
  if (auto it = doc.find("loop"); it != doc.end()) {
    if (!it->is_boolean()) {
      error = "\"loop\" must be true or false";
      return nullptr;
    }
    clip->loop_ = it->get<bool>();
  }
  if (auto it = doc.find("space"); it != doc.end()) {
    if (*it == "relative") {
      clip->relative_ = true;
    } else if (*it != "absolute") {
      error = "\"space\" must be \"absolute\" or \"relative\"";
      return nullptr;
    }
  }
  const float limit = clip->length_;
  if (auto it = doc.find("tracks"); it != doc.end()) {
    if (!it->is_array()) {
      error = "\"tracks\" must be a list";
      return nullptr;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const json& t = (*it)[i];
      const std::string where = "tracks[" + std::to_string(i) + "]";
      if (!t.is_object()) {
        error = where + " must be an object";
        return nullptr;
      }
      if (!CheckKeys(t, {"path", "position", "rotation"}, where + " ", error)) return nullptr;
      ClipTrack track;
      if (auto p = t.find("path"); p != t.end()) {
        if (!p->is_string()) {
          error = where + ".path must be a string";
          return nullptr;
        }
        track.path = p->get<std::string>();
      }
      if (auto p = t.find("position"); p != t.end()) {
        if (!ReadKeys<PositionKey>(
                *p, limit, where + ".position", track.position,
                [](const json& k, PositionKey& out) {
                  out.time = k[0].get<float>();
                  return k.size() == 2 && ReadVec3(k[1], out.value);
                },
                error))
          return nullptr;
      }
      if (auto p = t.find("rotation"); p != t.end()) {
        if (!ReadKeys<RotationKey>(
                *p, limit, where + ".rotation", track.rotation,
                [](const json& k, RotationKey& out) {
                  out.time = k[0].get<float>();
                  Vec3 e;
                  if (k.size() != 2 || !ReadVec3(k[1], e)) return false;
                  // Converted once here; sampling then blends quaternions along the shorter arc,
                  // so a turn of more than half a circle needs keys in between.
                  out.value = QuatFromEuler(e);
                  return true;
                },
                error))
          return nullptr;
      }
      if (track.position.empty() && track.rotation.empty()) {
        error = where + " has no position or rotation keys";
        return nullptr;
      }
      // Each path may have one track, so two tracks cannot compete for the same object. A missing
      // `path` counts as "", so two tracks without one clash too.
      for (const ClipTrack& other : clip->tracks_) {
        if (other.path == track.path) {
          error = where + ": a second track for \"" + track.path + "\"";
          return nullptr;
        }
      }
      clip->tracks_.push_back(std::move(track));
    }
  }
  if (auto it = doc.find("rootMotion"); it != doc.end()) {
    // [t, [vx, vy, vz]] or [t, [vx, vy, vz], yawDegreesPerSecond], t normalised 0..1.
    if (!ReadKeys<RootMotionKey>(
            *it, 1.0f, "rootMotion", clip->rootMotion_,
            [](const json& k, RootMotionKey& out) {
              out.t = k[0].get<float>();
              out.yawSpeed = 0;
              if (k.size() == 3) {
                if (!k[2].is_number()) return false;
                out.yawSpeed = k[2].get<float>();
              } else if (k.size() != 2) {
                return false;
              }
              return ReadVec3(k[1], out.velocity);
            },
            error))
      return nullptr;
  }
  if (auto it = doc.find("events"); it != doc.end()) {
    if (!it->is_array()) {
      error = "\"events\" must be a list";
      return nullptr;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const json& e = (*it)[i];
      const std::string where = "events[" + std::to_string(i) + "]";
      // A value that is not an object skips CheckKeys and leaves `error` empty, which is how the
      // two failures are told apart; `error` must therefore come into Parse empty.
      if (!e.is_object() || !CheckKeys(e, {"time", "function", "args"}, where + " ", error)) {
        if (error.empty()) error = where + " must be an object";
        return nullptr;
      }
      ClipEvent ev;
      auto t = e.find("time");
      if (t == e.end() || !t->is_number() || t->get<float>() < 0 ||
          t->get<float>() > limit + 1e-5f) {
        error = where + ".time must be a number within 0.." + std::to_string(limit);
        return nullptr;
      }
      // Pulls an event accepted by the rounding slack back onto the end, so that playback stopping
      // exactly at `length_` still passes it.
      ev.time = std::min(t->get<float>(), limit);
      auto f = e.find("function");
      if (f == e.end() || !f->is_string() || f->get<std::string>().empty()) {
        error = where + ".function must name a method (\"Method\" or \"Type.Method\")";
        return nullptr;
      }
      ev.function = f->get<std::string>();
      if (auto a = e.find("args"); a != e.end()) {
        if (!a->is_array() || a->size() > 2) {
          error = where + ".args must be a list of at most two values";
          return nullptr;
        }
        for (const json& v : *a) {
          EventArg arg;
          if (!ReadEventArg(v, arg)) {
            error = where + ".args: values are booleans, numbers, strings or [x, y, z]";
            return nullptr;
          }
          ev.args.push_back(std::move(arg));
        }
      }
      clip->events_.push_back(std::move(ev));
    }
    // Stable, so events with the same time fire in document order.
    std::stable_sort(clip->events_.begin(), clip->events_.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }
  // Running integrals at each root-motion key, so any interval costs two lookups.
  const auto& rm = clip->rootMotion_;
  clip->rootCumulative_.resize(rm.size());
  clip->yawCumulative_.resize(rm.size());
  Vec3 acc(0);
  float yaw = 0;
  for (size_t i = 0; i < rm.size(); ++i) {
    if (i > 0) {
      const float du = rm[i].t - rm[i - 1].t;
      // The trapezoid rule is exact because velocity is linear between keys. Velocity 0 at t = 0
      // and 2 at t = 1 give integrals 0 and 1, in normalised time until Cumulative multiplies by
      // the length.
      acc += (rm[i].velocity + rm[i - 1].velocity) * (0.5f * du);
      yaw += (rm[i].yawSpeed + rm[i - 1].yawSpeed) * (0.5f * du);
    }
    clip->rootCumulative_[i] = acc;
    clip->yawCumulative_[i] = yaw;
  }
  return clip;
}

float AnimationClip::LocalTime(double time) const {
  if (time <= 0) return 0;
  // Wrapped in double, as a float would lose fine steps after long playback. At 2.5 s a 2 s clip
  // gives 0.5 when looping and 2 when not; at exactly 2 s a looping clip is back at 0.
  if (loop_) return static_cast<float>(std::fmod(time, static_cast<double>(length_)));
  return std::min(static_cast<float>(time), length_);
}

// Needs at least one position key. The parser only ensures that a track has keys of one kind, so
// callers must check `track.position` first; SampleRotation has the same rule for
// `track.rotation`.
Vec3 AnimationClip::SamplePosition(const ClipTrack& track, float t) {
  const auto& k = track.position;
  if (k.size() == 1 || t <= k.front().time) return k.front().value;
  if (t >= k.back().time) return k.back().value;
  const size_t i = Segment(k, t);
  const float span = k[i + 1].time - k[i].time;
  const float w = span > 0 ? (t - k[i].time) / span : 1.0f;
  return glm::mix(k[i].value, k[i + 1].value, w);
}

Quat AnimationClip::SampleRotation(const ClipTrack& track, float t) {
  const auto& k = track.rotation;
  if (k.size() == 1 || t <= k.front().time) return k.front().value;
  if (t >= k.back().time) return k.back().value;
  const size_t i = Segment(k, t);
  const float span = k[i + 1].time - k[i].time;
  const float w = span > 0 ? (t - k[i].time) / span : 1.0f;
  return BlendRotation(k[i].value, k[i + 1].value, w);
}

// Needs at least one root-motion key; RootMotion returns early without one. Past the first key the
// result adds three parts: the stretch before that key, the stored integral up to key i, and the
// partial segment from key i to u. With velocity 0 at t = 0 and 2 at t = 1, length 4 and u = 0.5,
// the velocity at u is 1, the area (0 + 1) * 0.5 * 0.5 = 0.25 and the displacement 0.25 * 4 = 1.
void AnimationClip::Cumulative(float u, Vec3& d, float& yaw) const {
  const auto& k = rootMotion_;
  // Before the first key and after the last the velocity holds its end value.
  if (u <= k.front().t) {
    d = k.front().velocity * (u * length_);
    yaw = k.front().yawSpeed * (u * length_);
    return;
  }
  const float head = k.front().t;
  size_t i = 0;
  while (i + 1 < k.size() && k[i + 1].t <= u) ++i;
  Vec3 acc = k.front().velocity * head + rootCumulative_[i];
  float y = k.front().yawSpeed * head + yawCumulative_[i];
  const float du = u - k[i].t;
  if (i + 1 < k.size()) {
    const float span = k[i + 1].t - k[i].t;
    const float w = span > 0 ? du / span : 0.0f;
    const Vec3 v = glm::mix(k[i].velocity, k[i + 1].velocity, w);
    const float ys = k[i].yawSpeed + (k[i + 1].yawSpeed - k[i].yawSpeed) * w;
    acc += (k[i].velocity + v) * (0.5f * du);
    y += (k[i].yawSpeed + ys) * (0.5f * du);
  } else {
    acc += k[i].velocity * du;
    y += k[i].yawSpeed * du;
  }
  d = acc * length_;
  yaw = y * length_;
}

void AnimationClip::RootMotion(double from, double to, Vec3& displacement, float& yaw) const {
  displacement = Vec3(0);
  yaw = 0;
  if (rootMotion_.empty() || to <= from) return;
  const double L = length_;
  double u0 = std::max(0.0, from) / L;
  double u1 = std::max(0.0, to) / L;
  Vec3 d0, d1;
  float y0, y1;
  if (loop_) {
    const double n0 = std::floor(u0), n1 = std::floor(u1);
    Cumulative(static_cast<float>(u0 - n0), d0, y0);
    Cumulative(static_cast<float>(u1 - n1), d1, y1);
    Vec3 full;
    float fullYaw;
    Cumulative(1.0f, full, fullYaw);
    // Whole passes are added and the two partial ones corrected for. For a 2 s loop at a constant
    // 1 unit per second, moving from 1.5 to 4.5 s gives full = 2, passes = 2, d1 = 0.5 and d0 =
    // 1.5, so 2 * 2 + 0.5 - 1.5 = 3.
    const float passes = static_cast<float>(n1 - n0);
    displacement = full * passes + d1 - d0;
    yaw = fullYaw * passes + y1 - y0;
    return;
  }
  // Time past the end of a clip that does not loop adds no motion.
  u0 = std::min(u0, 1.0);
  u1 = std::min(u1, 1.0);
  Cumulative(static_cast<float>(u0), d0, y0);
  Cumulative(static_cast<float>(u1), d1, y1);
  displacement = d1 - d0;
  yaw = y1 - y0;
}

// The interval is open at `from` and closed at `to`, so two consecutive steps sharing a boundary
// fire an event there once. `out` receives pointers into `events_`, valid only while the clip
// lives.
void AnimationClip::CollectEvents(double from, double to, bool includeStart,
                                  std::vector<const ClipEvent*>& out) const {
  if (events_.empty() || to < from || (to == from && !includeStart)) return;
  const double L = length_;
  if (!loop_) {
    for (const ClipEvent& e : events_) {
      const double t = e.time;
      if ((t > from || (includeStart && t >= from)) && t <= to) out.push_back(&e);
    }
    return;
  }
  // Passes are [kL, (k+1)L); an event at `time` of pass k sits at kL + time. A frame longer
  // than a few passes (a hitch) fires only the last few passes' events.
  // The pass count is an integer so the loop advances even where doubles stop counting.
  constexpr int kMaxPasses = 4;
  double k0 = std::floor(std::max(0.0, from) / L);
  const double k1 = std::floor(to / L);
  // With a length of 1, moving from 0 to 10.5 gives k0 = 0 and k1 = 10; k0 is raised to 6 and
  // passes 6 to 10 are visited, five in all, since the loop below includes both ends.
  if (k1 - k0 > kMaxPasses) k0 = k1 - kMaxPasses;
  const int passes = static_cast<int>(std::min<double>(k1 - k0, kMaxPasses));
  for (int p = 0; p <= passes; ++p) {
    const double k = k0 + p;
    for (const ClipEvent& e : events_) {
      const double t = k * L + e.time;
      if ((t > from || (includeStart && t >= from)) && t <= to) out.push_back(&e);
    }
  }
}

}  // namespace hush

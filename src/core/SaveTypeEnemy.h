#pragma once
// Per-object state of an enemy (part of the save vocabulary; nothing writes it yet).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/save/SaveReader.h"
#include "platform/save/SaveWriter.h"

namespace hush {

struct SaveTypeEnemy {
  static constexpr std::string_view kSaveType = "SaveTypeEnemy";
  std::string _ID;
  Vec3 _Position{0, 0, 0};
  Vec3 _Rotation{0, 0, 0};
  int32_t _HP = 0;
  bool _Alive = false;
  int32_t _FollowRange = 0;
  int32_t _OriginalFollowRange = 0;

  void Write(SaveWriter& w) const {
    w.String(_ID);
    w.Vector(_Position);
    w.Vector(_Rotation);
    w.Int(_HP);
    w.Bool(_Alive);
    w.Int(_FollowRange);
    w.Int(_OriginalFollowRange);
  }
  void Read(SaveReader& r) {
    r.String(_ID);
    r.Vector(_Position);
    r.Vector(_Rotation);
    r.Int(_HP);
    r.Bool(_Alive);
    r.Int(_FollowRange);
    r.Int(_OriginalFollowRange);
  }
  bool operator==(const SaveTypeEnemy&) const = default;
};

}  // namespace hush

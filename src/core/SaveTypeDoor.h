#pragma once
// Per-object state of a door (part of the save vocabulary; nothing writes it yet).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/save/SaveReader.h"
#include "platform/save/SaveWriter.h"

namespace hush {

struct SaveTypeDoor {
  static constexpr std::string_view kSaveType = "SaveTypeDoor";
  std::string _ID;
  Vec3 _Position{0, 0, 0};
  Vec3 _Rotation{0, 0, 0};
  bool _Locked = false;
  int32_t _DoorStatus = 0;

  void Write(SaveWriter& w) const {
    w.String(_ID);
    w.Vector(_Position);
    w.Vector(_Rotation);
    w.Bool(_Locked);
    w.Int(_DoorStatus);
  }
  void Read(SaveReader& r) {
    r.String(_ID);
    r.Vector(_Position);
    r.Vector(_Rotation);
    r.Bool(_Locked);
    r.Int(_DoorStatus);
  }
  bool operator==(const SaveTypeDoor&) const = default;
};

}  // namespace hush

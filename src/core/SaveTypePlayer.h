#pragma once
// A save slot's player: where the body stood and looked, and its hit points. Ammunition is written
// as 0 and never read.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/save/SaveReader.h"
#include "platform/save/SaveWriter.h"

namespace hush {

struct SaveTypePlayer {
  static constexpr std::string_view kSaveType = "SaveTypePlayer";
  Vec3 _PlayerPosition{0, 0, 0};
  Vec3 _BodyRotation{0, 0, 0};
  Vec3 _HeadRotation{0, 0, 0};
  int32_t HP = 0;
  int32_t Ammunition = 0;

  void Write(SaveWriter& w) const {
    w.Vector(_PlayerPosition);
    w.Vector(_BodyRotation);
    w.Vector(_HeadRotation);
    w.Int(HP);
    w.Int(Ammunition);
  }
  void Read(SaveReader& r) {
    r.Vector(_PlayerPosition);
    r.Vector(_BodyRotation);
    r.Vector(_HeadRotation);
    r.Int(HP);
    r.Int(Ammunition);
  }
  bool operator==(const SaveTypePlayer&) const = default;
};

}  // namespace hush

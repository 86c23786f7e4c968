#pragma once
// Per-object pose of a moved object (part of the save vocabulary; nothing writes it yet).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/save/SaveReader.h"
#include "platform/save/SaveWriter.h"

namespace hush {

struct SaveTypeMoving {
  static constexpr std::string_view kSaveType = "SaveTypeMoving";
  std::string _ID;
  Vec3 _Position{0, 0, 0};
  Vec3 _Rotation{0, 0, 0};

  void Write(SaveWriter& w) const {
    w.String(_ID);
    w.Vector(_Position);
    w.Vector(_Rotation);
  }
  void Read(SaveReader& r) {
    r.String(_ID);
    r.Vector(_Position);
    r.Vector(_Rotation);
  }
  bool operator==(const SaveTypeMoving&) const = default;
};

}  // namespace hush

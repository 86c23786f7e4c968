#pragma once
// Per-object state of a door (part of the save vocabulary; nothing writes it yet).

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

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

  static constexpr auto Fields() {
    return std::tuple(&SaveTypeDoor::_ID, &SaveTypeDoor::_Position, &SaveTypeDoor::_Rotation,
                      &SaveTypeDoor::_Locked, &SaveTypeDoor::_DoorStatus);
  }
  bool operator==(const SaveTypeDoor&) const = default;
};

}  // namespace hush

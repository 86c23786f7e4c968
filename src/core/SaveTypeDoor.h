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
  std::string ID_;
  Vec3 Position_{0, 0, 0};
  Vec3 Rotation_{0, 0, 0};
  bool Locked_ = false;
  int32_t DoorStatus_ = 0;

  static constexpr auto Fields() {
    return std::tuple(&SaveTypeDoor::ID_, &SaveTypeDoor::Position_, &SaveTypeDoor::Rotation_,
                      &SaveTypeDoor::Locked_, &SaveTypeDoor::DoorStatus_);
  }
  bool operator==(const SaveTypeDoor&) const = default;
};

}  // namespace hush

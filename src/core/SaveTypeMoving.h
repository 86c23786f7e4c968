#pragma once
// Per-object pose of a moved object (part of the save vocabulary; nothing writes it yet).

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/base/Math.h"
#include "platform/save/SaveReader.h"
#include "platform/save/SaveWriter.h"

namespace hush {

struct SaveTypeMoving {
  static constexpr std::string_view kSaveType = "SaveTypeMoving";
  std::string ID_;
  Vec3 Position_{0, 0, 0};
  Vec3 Rotation_{0, 0, 0};

  static constexpr auto Fields() {
    return std::tuple(&SaveTypeMoving::ID_, &SaveTypeMoving::Position_, &SaveTypeMoving::Rotation_);
  }
  bool operator==(const SaveTypeMoving&) const = default;
};

}  // namespace hush

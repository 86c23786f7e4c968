#pragma once
// A save slot's player: where the body stood and looked, and its hit points. Ammunition is written
// as 0 and never read.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/base/Math.h"
#include "platform/save/SaveReader.h"
#include "platform/save/SaveWriter.h"

namespace hush {

struct SaveTypePlayer {
  static constexpr std::string_view kSaveType = "SaveTypePlayer";
  Vec3 PlayerPosition_{0, 0, 0};
  Vec3 BodyRotation_{0, 0, 0};
  Vec3 HeadRotation_{0, 0, 0};
  int32_t HP = 0;
  int32_t Ammunition = 0;

  static constexpr auto Fields() {
    return std::tuple(&SaveTypePlayer::PlayerPosition_, &SaveTypePlayer::BodyRotation_,
                      &SaveTypePlayer::HeadRotation_, &SaveTypePlayer::HP,
                      &SaveTypePlayer::Ammunition);
  }
  bool operator==(const SaveTypePlayer&) const = default;
};

}  // namespace hush

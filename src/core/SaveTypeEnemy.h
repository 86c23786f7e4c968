/*
 * Plain record of one enemy's identity, pose, hit points and follow ranges, listing its members
 * for generic save code.
 */
#pragma once
// Per-object state of an enemy (part of the save vocabulary; nothing writes it yet).

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/base/Math.h"
#include "platform/save/SaveReader.h"
#include "platform/save/SaveWriter.h"

namespace hush {

struct SaveTypeEnemy {
  static constexpr std::string_view kSaveType = "SaveTypeEnemy";
  std::string ID_;
  Vec3 Position_{0, 0, 0};
  Vec3 Rotation_{0, 0, 0};
  int32_t HP_ = 0;
  // A default record describes an enemy that is not alive and has 0 hit points, so whoever fills
  // it must set both.
  bool Alive_ = false;
  int32_t FollowRange_ = 0;
  int32_t OriginalFollowRange_ = 0;

  // A new member must be added here by hand, whereas the defaulted comparison includes it by
  // itself.
  static constexpr auto Fields() {
    return std::tuple(&SaveTypeEnemy::ID_, &SaveTypeEnemy::Position_, &SaveTypeEnemy::Rotation_,
                      &SaveTypeEnemy::HP_, &SaveTypeEnemy::Alive_, &SaveTypeEnemy::FollowRange_,
                      &SaveTypeEnemy::OriginalFollowRange_);
  }
  bool operator==(const SaveTypeEnemy&) const = default;
};

}  // namespace hush

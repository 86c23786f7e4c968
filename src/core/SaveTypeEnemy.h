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
  std::string _ID;
  Vec3 _Position{0, 0, 0};
  Vec3 _Rotation{0, 0, 0};
  int32_t _HP = 0;
  bool _Alive = false;
  int32_t _FollowRange = 0;
  int32_t _OriginalFollowRange = 0;

  static constexpr auto Fields() {
    return std::tuple(&SaveTypeEnemy::_ID, &SaveTypeEnemy::_Position, &SaveTypeEnemy::_Rotation,
                      &SaveTypeEnemy::_HP, &SaveTypeEnemy::_Alive, &SaveTypeEnemy::_FollowRange,
                      &SaveTypeEnemy::_OriginalFollowRange);
  }
  bool operator==(const SaveTypeEnemy&) const = default;
};

}  // namespace hush

#pragma once
// The settings record under "Settings": the three player-chosen levels.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/base/Math.h"
#include "platform/save/SaveReader.h"
#include "platform/save/SaveWriter.h"

namespace hush {

struct SaveTypeSettings {
  static constexpr std::string_view kSaveType = "SaveTypeSettings";
  int32_t _Difficulty = 2;
  int32_t _Graphics = 1;
  int32_t _World = 1;

  static constexpr auto Fields() {
    return std::tuple(&SaveTypeSettings::_Difficulty, &SaveTypeSettings::_Graphics,
                      &SaveTypeSettings::_World);
  }
  bool operator==(const SaveTypeSettings&) const = default;
};

}  // namespace hush

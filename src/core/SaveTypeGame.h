#pragma once
// A save slot's header: when it was saved, in which scene, at which stage.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/base/Math.h"
#include "platform/save/SaveReader.h"
#include "platform/save/SaveWriter.h"

namespace hush {

struct SaveTypeGame {
  static constexpr std::string_view kSaveType = "SaveTypeGame";
  std::string _Date;
  std::string _Time;
  std::string _Scene;
  int32_t _Stage = 0;

  static constexpr auto Fields() {
    return std::tuple(&SaveTypeGame::_Date, &SaveTypeGame::_Time, &SaveTypeGame::_Scene,
                      &SaveTypeGame::_Stage);
  }
  bool operator==(const SaveTypeGame&) const = default;
};

}  // namespace hush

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
  std::string Date_;
  std::string Time_;
  std::string Scene_;
  int32_t Stage_ = 0;

  static constexpr auto Fields() {
    return std::tuple(&SaveTypeGame::Date_, &SaveTypeGame::Time_, &SaveTypeGame::Scene_,
                      &SaveTypeGame::Stage_);
  }
  bool operator==(const SaveTypeGame&) const = default;
};

}  // namespace hush

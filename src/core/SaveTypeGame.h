#pragma once
// A save slot's header: when it was saved, in which scene, at which stage, and the seed and
// world size the scene's generated area grew from (so a continued game regrows the same
// layout).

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
  /// Seed of the level's generated area, 0..2^31-1; -1: none (a level without one, or a record
  /// written before seeds were kept).
  int32_t Seed_ = -1;
  /// World size the generated area grew at, 0..3 (small .. maze); -1: none (a level without
  /// one, or a record written before sizes were kept).
  int32_t World_ = -1;

  static constexpr auto Fields() {
    return std::tuple(&SaveTypeGame::Date_, &SaveTypeGame::Time_, &SaveTypeGame::Scene_,
                      &SaveTypeGame::Stage_);
  }
  static constexpr auto OptionalFields() {
    return std::tuple(&SaveTypeGame::Seed_, &SaveTypeGame::World_);
  }
  bool operator==(const SaveTypeGame&) const = default;
};

}  // namespace hush

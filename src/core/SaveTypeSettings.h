#pragma once
// The settings record under "Settings": the three player-chosen levels.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/save/SaveReader.h"
#include "platform/save/SaveWriter.h"

namespace hush {

struct SaveTypeSettings {
  static constexpr std::string_view kSaveType = "SaveTypeSettings";
  int32_t _Difficulty = 2;
  int32_t _Graphics = 1;
  int32_t _World = 1;

  void Write(SaveWriter& w) const {
    w.Int(_Difficulty);
    w.Int(_Graphics);
    w.Int(_World);
  }
  void Read(SaveReader& r) {
    r.Int(_Difficulty);
    r.Int(_Graphics);
    r.Int(_World);
  }
  bool operator==(const SaveTypeSettings&) const = default;
};

}  // namespace hush

#pragma once
// A save slot's header: when it was saved, in which scene, at which stage.

#include <cstdint>
#include <string>
#include <string_view>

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

  void Write(SaveWriter& w) const {
    w.String(_Date);
    w.String(_Time);
    w.String(_Scene);
    w.Int(_Stage);
  }
  void Read(SaveReader& r) {
    r.String(_Date);
    r.String(_Time);
    r.String(_Scene);
    r.Int(_Stage);
  }
  bool operator==(const SaveTypeGame&) const = default;
};

}  // namespace hush

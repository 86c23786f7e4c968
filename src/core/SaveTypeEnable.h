#pragma once
// Per-object on/off state (part of the save vocabulary; nothing writes it yet).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/save/SaveReader.h"
#include "platform/save/SaveWriter.h"

namespace hush {

struct SaveTypeEnable {
  static constexpr std::string_view kSaveType = "SaveTypeEnable";
  std::string _ID;
  bool _State = false;

  void Write(SaveWriter& w) const {
    w.String(_ID);
    w.Bool(_State);
  }
  void Read(SaveReader& r) {
    r.String(_ID);
    r.Bool(_State);
  }
  bool operator==(const SaveTypeEnable&) const = default;
};

}  // namespace hush

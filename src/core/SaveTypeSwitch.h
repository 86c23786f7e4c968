#pragma once
// Per-object state of a switch (part of the save vocabulary; nothing writes it yet).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/save/SaveReader.h"
#include "platform/save/SaveWriter.h"

namespace hush {

struct SaveTypeSwitch {
  static constexpr std::string_view kSaveType = "SaveTypeSwitch";
  std::string _ID;
  bool _Locked = false;

  void Write(SaveWriter& w) const {
    w.String(_ID);
    w.Bool(_Locked);
  }
  void Read(SaveReader& r) {
    r.String(_ID);
    r.Bool(_Locked);
  }
  bool operator==(const SaveTypeSwitch&) const = default;
};

}  // namespace hush

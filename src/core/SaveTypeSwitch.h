#pragma once
// Per-object state of a switch (part of the save vocabulary; nothing writes it yet).

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/base/Math.h"
#include "platform/save/SaveReader.h"
#include "platform/save/SaveWriter.h"

namespace hush {

struct SaveTypeSwitch {
  static constexpr std::string_view kSaveType = "SaveTypeSwitch";
  std::string ID_;
  bool Locked_ = false;

  static constexpr auto Fields() {
    return std::tuple(&SaveTypeSwitch::ID_, &SaveTypeSwitch::Locked_);
  }
  bool operator==(const SaveTypeSwitch&) const = default;
};

}  // namespace hush

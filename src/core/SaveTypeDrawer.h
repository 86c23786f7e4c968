#pragma once
// Per-object state of a drawer (part of the save vocabulary; nothing writes it yet).

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/base/Math.h"
#include "platform/save/SaveReader.h"
#include "platform/save/SaveWriter.h"

namespace hush {

struct SaveTypeDrawer {
  static constexpr std::string_view kSaveType = "SaveTypeDrawer";
  std::string ID_;
  Vec3 Position_{0, 0, 0};
  bool Locked_ = false;
  bool State_ = false;

  static constexpr auto Fields() {
    return std::tuple(&SaveTypeDrawer::ID_, &SaveTypeDrawer::Position_, &SaveTypeDrawer::Locked_,
                      &SaveTypeDrawer::State_);
  }
  bool operator==(const SaveTypeDrawer&) const = default;
};

}  // namespace hush

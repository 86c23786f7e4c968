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
  std::string _ID;
  Vec3 _Position{0, 0, 0};
  bool _Locked = false;
  bool _State = false;

  static constexpr auto Fields() {
    return std::tuple(&SaveTypeDrawer::_ID, &SaveTypeDrawer::_Position, &SaveTypeDrawer::_Locked,
                      &SaveTypeDrawer::_State);
  }
  bool operator==(const SaveTypeDrawer&) const = default;
};

}  // namespace hush

#pragma once
// Per-object state of a drawer (part of the save vocabulary; nothing writes it yet).

#include <cstdint>
#include <string>
#include <string_view>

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

  void Write(SaveWriter& w) const {
    w.String(_ID);
    w.Vector(_Position);
    w.Bool(_Locked);
    w.Bool(_State);
  }
  void Read(SaveReader& r) {
    r.String(_ID);
    r.Vector(_Position);
    r.Bool(_Locked);
    r.Bool(_State);
  }
  bool operator==(const SaveTypeDrawer&) const = default;
};

}  // namespace hush

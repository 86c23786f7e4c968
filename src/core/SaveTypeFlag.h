#pragma once
// The records that hold one object's identifier and one flag: switched on (SaveTypeEnable),
// an event fired (SaveTypeEvent), an item taken (SaveTypeItem). Each keeps its own type name
// in the store, so one can never be read as another.

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/save/SaveReader.h"
#include "platform/save/SaveWriter.h"

namespace hush {

/// A string usable as a template argument.
template <size_t N>
struct RecordName {
  constexpr RecordName(const char (&s)[N]) { std::copy_n(s, N, text); }
  char text[N];
};

template <RecordName Name>
struct SaveTypeFlag {
  static constexpr std::string_view kSaveType = Name.text;
  std::string ID_;
  bool State_ = false;

  static constexpr auto Fields() { return std::tuple(&SaveTypeFlag::ID_, &SaveTypeFlag::State_); }
  bool operator==(const SaveTypeFlag&) const = default;
};

}  // namespace hush

#pragma once
// What the save store needs of a record type: its type name (stored with the record, so a
// record of another type reads as absent) and the order in which it writes and reads its
// fields.
//
//   struct SaveTypeEnable {
//     static constexpr std::string_view kSaveType = "SaveTypeEnable";
//     std::string _ID; bool _State = false;
//     void Write(SaveWriter& w) const { w.String(_ID); w.Bool(_State); }
//     void Read(SaveReader& r) { r.String(_ID); r.Bool(_State); }
//   };

#include <concepts>
#include <string_view>

#include "platform/save/SaveReader.h"
#include "platform/save/SaveWriter.h"

namespace hush {

template <typename R>
concept SaveRecord = std::default_initializable<R> &&
    requires(const R& c, R& m, SaveWriter& w, SaveReader& r) {
  { R::kSaveType } -> std::convertible_to<std::string_view>;
  c.Write(w);
  m.Read(r);
};

}  // namespace hush

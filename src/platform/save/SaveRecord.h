#pragma once
// What the save store needs of a record type: its type name (stored with the record, so a
// record of another type reads as absent) and its fields in stored order, named once so that
// writing and reading can never disagree.
//
//   struct SaveTypeEnable {
//     static constexpr std::string_view kSaveType = "SaveTypeEnable";
//     std::string _ID; bool _State = false;
//     static constexpr auto Fields() { return std::tuple(&SaveTypeEnable::_ID,
//     &SaveTypeEnable::_State); }
//   };
//
// Field types: bool, int32_t, float, std::string, Vec3.
//
// A field added to a record later goes into an optional `static constexpr auto
// OptionalFields()` tuple, written after Fields(): a record written before it was added ends
// early and still reads, with those fields left at their defaults.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "platform/save/SaveReader.h"
#include "platform/save/SaveWriter.h"

namespace hush {

template <typename R>
concept SaveRecord = std::default_initializable<R> && requires {
  { R::kSaveType } -> std::convertible_to<std::string_view>;
  R::Fields();
};

namespace detail {

template <typename T>
void WriteSaveField(SaveWriter& w, const T& v) {
  if constexpr (std::is_same_v<T, bool>)
    w.Bool(v);
  else if constexpr (std::is_same_v<T, int32_t>)
    w.Int(v);
  else if constexpr (std::is_same_v<T, float>)
    w.Float(v);
  else if constexpr (std::is_same_v<T, std::string>)
    w.String(v);
  else if constexpr (std::is_same_v<T, Vec3>)
    w.Vector(v);
  else
    static_assert(sizeof(T) == 0, "save fields: bool, int32_t, float, std::string, Vec3");
}

template <typename T>
void ReadSaveField(SaveReader& r, T& v) {
  if constexpr (std::is_same_v<T, bool>)
    r.Bool(v);
  else if constexpr (std::is_same_v<T, int32_t>)
    r.Int(v);
  else if constexpr (std::is_same_v<T, float>)
    r.Float(v);
  else if constexpr (std::is_same_v<T, std::string>)
    r.String(v);
  else if constexpr (std::is_same_v<T, Vec3>)
    r.Vector(v);
  else
    static_assert(sizeof(T) == 0, "save fields: bool, int32_t, float, std::string, Vec3");
}

}  // namespace detail

template <typename R>
concept HasOptionalSaveFields = requires {
  R::OptionalFields();
};

/// Writes every field of `record` in order (the optional ones last).
template <SaveRecord R>
void WriteRecord(SaveWriter& w, const R& record) {
  std::apply([&](auto... m) { (detail::WriteSaveField(w, record.*m), ...); }, R::Fields());
  if constexpr (HasOptionalSaveFields<R>)
    std::apply([&](auto... m) { (detail::WriteSaveField(w, record.*m), ...); },
               R::OptionalFields());
}

/// Reads every field of `record` in order; optional fields only while the payload goes on.
/// Check the reader's ok() after.
template <SaveRecord R>
void ReadRecord(SaveReader& r, R& record) {
  std::apply([&](auto... m) { (detail::ReadSaveField(r, record.*m), ...); }, R::Fields());
  if constexpr (HasOptionalSaveFields<R>) {
    std::apply(
        [&](auto... m) { ((r.atEnd() ? void() : detail::ReadSaveField(r, record.*m)), ...); },
        R::OptionalFields());
  }
}

}  // namespace hush

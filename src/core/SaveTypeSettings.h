/*
 * Carries the levels between Settings and its stored record; Settings checks their ranges when
 * loading, not this type.
 */
#pragma once
// The settings record under "Settings": the three player-chosen levels.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/base/Math.h"
#include "platform/save/SaveReader.h"
#include "platform/save/SaveWriter.h"

namespace hush {

struct SaveTypeSettings {
  static constexpr std::string_view kSaveType = "SaveTypeSettings";
  // These defaults (2, 1, 1) match the fallbacks Settings::LoadSettings uses for out-of-range
  // values, so change both together.
  int32_t Difficulty_ = 2;
  int32_t Graphics_ = 1;
  int32_t World_ = 1;

  static constexpr auto Fields() {
    return std::tuple(&SaveTypeSettings::Difficulty_, &SaveTypeSettings::Graphics_,
                      &SaveTypeSettings::World_);
  }
  bool operator==(const SaveTypeSettings&) const = default;
};

}  // namespace hush

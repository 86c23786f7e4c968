#pragma once
// The advertising consent under "Consent": asked for once, then remembered.

#include <cstdint>
#include <string_view>
#include <tuple>

#include "platform/save/SaveRecord.h"

namespace hush {

struct SaveTypeConsent {
  static constexpr std::string_view kSaveType = "SaveTypeConsent";
  static constexpr std::string_view kId = "Consent";
  /// The player agreed to advertising.
  bool Agreed_ = false;

  static constexpr auto Fields() { return std::tuple(&SaveTypeConsent::Agreed_); }
  bool operator==(const SaveTypeConsent&) const = default;
};

}  // namespace hush

#pragma once
// The advertising service on the settings object.

#include "platform/reflect/Role.h"

namespace hush {

class AdvertisingRole {
  HUSH_ROLE(AdvertisingRole)
  /// Shows a full-screen interstitial advert (capped in time by the service).
  virtual void showInterstitial() = 0;
};

}  // namespace hush

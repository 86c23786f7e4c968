#pragma once
// The advertising service on the settings object.
// Implemented by the component of a later module; core finds it with
// GetComponent<AdvertisingHooks>() and skips the call when nothing implements it.

namespace hush {

class AdvertisingHooks {
 public:
  virtual ~AdvertisingHooks() = default;
  /// Shows a full-screen interstitial advert (capped in time by the service).
  virtual void showInterstitial() = 0;
};

}  // namespace hush

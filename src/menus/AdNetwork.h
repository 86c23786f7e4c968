#pragma once
// The advertising package, local and our own: it keeps the consent record, is initialised
// once consent is known, and then always has an interstitial ready (the game's own card,
// shown by the advertising service). Nothing is fetched from a network.

#include <string>
#include <string_view>

#include "platform/scene/EngineSystem.h"

namespace hush {

class AdNetwork : public EngineSystem {
 public:
  explicit AdNetwork(Engine& engine) : EngineSystem(engine) {}

  /// The player has answered the consent question (a record exists).
  bool HasConsentRecord() const;
  /// The stored answer; false when none.
  bool consent() const;
  /// Stores the answer (yes or no) under "Consent".
  void SetConsent(bool agreed);
  /// Readies the interstitials; logged once.
  void Initialize();
  bool initialized() const { return initialized_; }
  /// An interstitial can be shown now (initialised and not disabled for tests).
  bool IsInterstitialReady() const { return initialized_ && !unavailable_; }
  /// Makes interstitials unavailable (a test of the "no ad in time" path).
  void SetUnavailable(bool on) { unavailable_ = on; }
  /// The network name reported when an interstitial closes.
  static constexpr std::string_view kNetwork = "Hush";

  /// The package's debug switch; when on, the debug writer logs.
  bool debug() const { return debug_; }
  void SetDebug(bool on) { debug_ = on; }
  /// The package's on-screen debug writer (the log, here).
  void DebugWrite(std::string_view text) const;

 private:
  bool initialized_ = false;
  bool unavailable_ = false;
  bool debug_ = false;
};

}  // namespace hush

#pragma once
// Decides when an interstitial advert is shown, on the settings object: the first two
// requests are served, later ones only 180 s (game time) after the last advert; none in VR
// through the ordinary request. The interstitial is the game's own full-screen card (the
// child "Interstitial"), closed by its button or after `interstitialSeconds` of real time.

#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "roles/AdvertisingRole.h"

namespace hush {

class Settings;
template <typename T>
class TypeBuilder;

class AdService : public Behaviour, public AdvertisingRole {
  HUSH_COMPONENT(AdService, Behaviour)
 public:
  static void Reflect(TypeBuilder<AdService>& t);

  /// An interstitial is being shown.
  bool adIsActive = false;
  /// Suppresses the ordinary requests.
  bool testMode = false;
  /// Seconds of game time since the last advert was started.
  int secondsCounter = 0;
  /// Minimum spacing of adverts after the second one, seconds.
  int AdCapSeconds = 180;
  /// The first and the second request are still to come.
  bool firstAd = true;
  bool secondAd = true;
  /// Advertising is allowed at all (off: the service removes itself).
  bool AllowAds = true;
  /// The settings on this object.
  Ref<Settings> settings_;
  /// The card shown as the interstitial (child "Interstitial"), or none.
  Ref<GameObject> Interstitial_;
  /// Real seconds after which the card closes by itself.
  float interstitialSeconds = 5.0f;

  /// Ordinary request (the death panel, the stage script).
  void showInterstitial() override;
  /// Request that ignores test mode and VR (the main menu in phone VR).
  void ForceInterstitial();
  /// The package reports that an interstitial closed; `advertiser` names who served it.
  void InterstitialClosed(const std::string& advertiser);
  /// Adds one second to the counter (called every second of game time).
  void CountSecond();
  /// Closes the card now (its button).
  void CloseInterstitial();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Request(bool ordinary);
  bool XrActive() const;
  Routine WaitAndShow(bool ordinary);
  Routine CountSeconds();
  Routine AutoClose();
  void ShowCard();
  RoutineHandle showIntRoutine_;
  RoutineHandle autoClose_;
};

}  // namespace hush

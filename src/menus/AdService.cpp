/*
 * Shows the game's interstitial card: a request passes consent, VR and spacing checks, waits until
 * the network is ready, then puts up the card and slows the game until it closes. Ordinary and
 * forced requests share Request and WaitAndShow; a flag decides whether test mode and VR matter.
 * The button and the timer both close the card through CloseInterstitial. A routine ticking once a
 * second feeds the counter that spaces the adverts.
 */
#include "menus/AdService.h"

#include <limits>

#include "core/Settings.h"
#include "menus/AdNetwork.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/vr/VrRuntime.h"

namespace hush {
namespace {

// The game holds still behind the card, as it does behind a menu.
constexpr float kCardTimeScale = 1e-5f;

}  // namespace

void AdService::Reflect(TypeBuilder<AdService>& t) {
  t.Field("adIsActive", &AdService::adIsActive)
      .Field("testMode", &AdService::testMode)
      .Field("secondsCounter", &AdService::secondsCounter)
      .Field("AdCapSeconds", &AdService::AdCapSeconds)
      .Field("firstAd", &AdService::firstAd)
      .Field("secondAd", &AdService::secondAd)
      .Field("AllowAds", &AdService::AllowAds)
      .Field("_settings", &AdService::settings_)
      .Field("_Interstitial", &AdService::Interstitial_)
      .Field("interstitialSeconds", &AdService::interstitialSeconds)
      .Plays<AdvertisingRole>();
  t.Method("showInterstitial", &AdService::showInterstitial)
      .Method("ForceInterstitial", &AdService::ForceInterstitial)
      .Method("InterstitialClosed", &AdService::InterstitialClosed)
      .Method("CountSecond", &AdService::CountSecond)
      .Method("CloseInterstitial", &AdService::CloseInterstitial);
}

void AdService::Awake() {
  if (!Interstitial_) Interstitial_ = gameObject().Find("Interstitial");
}

void AdService::Start() {
  settings_ = GetComponent<Settings>();
  if (!AllowAds) {
    Destroy(this);
    return;
  }
  StartRoutine(CountSeconds());
}

void AdService::OnDestroy() {
  // A service destroyed while its card is up would otherwise leave its hold on the game clock.
  engine().clock().ReleaseTimeScale(this);
}

Routine AdService::CountSeconds() {
  for (;;) {
    co_await Wait(1.0f);
    CountSecond();
  }
}

void AdService::CountSecond() {
  // Stops at the largest int, since signed overflow is undefined.
  if (secondsCounter < std::numeric_limits<int>::max()) ++secondsCounter;
}

bool AdService::XrActive() const {
  return engine().System<VrRuntime>().subsystemsRunning();
}

void AdService::showInterstitial() {
  Request(true);
}
void AdService::ForceInterstitial() {
  Request(false);
}

void AdService::Request(bool ordinary) {
  if (!AllowAds) return;
  log::Info("AllowAds");
  // The consent question promises a choice: without a yes no card is shown, forced or not.
  if (!engine().System<AdNetwork>().consent()) {
    log::Info("No advertising consent: no advert shown.");
    return;
  }
  if (ordinary) {
    const bool vr = settings_ && settings_->useVR;
    if (testMode || vr || XrActive()) {
      log::Info("Test Mode. No Ads possible.");
      return;
    }
  }
  log::Info("Show Interstitial");
  // The first request passes whatever the counter says, and so does the second through secondAd.
  // From the third on, a counter of 100 against a cap of 180 is refused with 80 seconds to wait,
  // while 180 passes.
  if (firstAd) {
    firstAd = false;
  } else if (secondsCounter < AdCapSeconds && !secondAd) {
    if (ordinary) log::Info("Ad Cap Limit. Please wait {} seconds.", AdCapSeconds - secondsCounter);
    return;
  } else {
    secondAd = false;
  }
  // Reset when the request is accepted, not when the card appears, so a request that ends without
  // a card still uses up its turn.
  secondsCounter = 0;
  // A newer accepted request replaces one that is still waiting.
  StopRoutine(showIntRoutine_);
  showIntRoutine_ = StartRoutine(WaitAndShow(ordinary));
}

Routine AdService::WaitAndShow(bool ordinary) {
  AdNetwork& network = engine().System<AdNetwork>();
  // Polls up to 30 times, a second apart, and leaves at once when an interstitial is ready.
  for (int i = 0; i < 30 && !network.IsInterstitialReady(); ++i) co_await Wait(1.0f);
  // VR is checked again because it may have started during the wait; forced requests skip this.
  const bool vrNow = ordinary && ((settings_ && settings_->useVR) || XrActive());
  if (!network.consent()) {
    // Withdrawn in the settings while this request waited.
    log::Info("No advertising consent: no advert shown.");
  } else if (network.IsInterstitialReady() && !vrNow) {
    adIsActive = true;
    log::Info("Interstitial Available");
    ShowCard();
  } else {
    adIsActive = false;
    log::Info("Cant reach ad server in desired time.");
  }
  co_await NextFrame();
}

void AdService::ShowCard() {
  GameObject* card = Interstitial_.get();
  if (!card) {
    // No card to show: the advert closes at once, as a package with nothing to show would.
    InterstitialClosed(std::string(AdNetwork::kNetwork));
    return;
  }
  card->SetActive(true);
  engine().clock().HoldTimeScale(this, kCardTimeScale);
  StopRoutine(autoClose_);
  autoClose_ = StartRoutine(AutoClose());
}

Routine AdService::AutoClose() {
  // Must be real time: under the card's time scale of 0.00001, five game seconds would take
  // 500,000 real ones.
  co_await WaitRealtime(interstitialSeconds);
  CloseInterstitial();
}

void AdService::CloseInterstitial() {
  // The button and the timer can both arrive here; the later one finds the flag cleared and does
  // nothing.
  if (!adIsActive) return;
  StopRoutine(autoClose_);
  if (GameObject* card = Interstitial_.get()) card->SetActive(false);
  // Only the card's own hold ends: a menu opened or closed meanwhile keeps its say.
  engine().clock().ReleaseTimeScale(this);
  InterstitialClosed(std::string(AdNetwork::kNetwork));
}

void AdService::InterstitialClosed(const std::string& advertiser) {
  adIsActive = false;
  AdNetwork& network = engine().System<AdNetwork>();
  if (network.debug()) {
    const std::string text = "Interstitial closed from: " + advertiser + " -> Resume Game ";
    log::Info("{}", text);
    network.DebugWrite(text);
  }
}

}  // namespace hush

/*
 * Keeps an interstitial loaded, shows it for a request and finishes that request when the
 * interstitial hides or fails to display. It does not start the SDK itself: AdManager calls
 * InitializeInterstitialAds once the SDK is ready, which subscribes the handlers and asks for the
 * first load. shown_ carries the request from ShowInterstitialAd to the handler that ends it, and
 * that handler asks for the next load before it runs a callback. Failed loads are tried again
 * after a wait that follows AdManager's delay rule.
 */
#include "game/ads/interstitial_ad_manager.hpp"

#include <utility>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/ads/ad_services.hpp"
#include "game/ads/events_manager.hpp"

namespace game {

using services::AdAction;
using services::AdType;

thread_local engine::InstanceSlot<InterstitialAdManager> InterstitialAdManager::instance;

namespace {
void SendInterstitialEvent(const engine::Engine& engine, AdAction action,
                           std::string_view placement) {
  ads::SendAdEvent(engine, action, AdType::Interstitial, placement);
}
} // namespace

void InterstitialAdManager::Awake() {
  // A duplicate leaves before it reads the settings; only the registered manager needs an ad unit
  // id.
  if (!ads::RegisterSurvivingManager(instance, *this))
    return;
  // The host's setting is a fallback: an id set on the component beforehand stays.
  if (adUnitId.empty() && ads::Host(engine()))
    adUnitId = ads::Host(engine())->settings.interstitialAdUnitId;
}

void InterstitialAdManager::OnDestroy() {
  // Each handler holds a bare `this`, so the subscriptions have to end with the component.
  subscriptions_.clear();
}

void InterstitialAdManager::InitializeInterstitialAds() {
  engine().log.Info("InitializeInterstitialAds");
  services::AdMediation* mediation = ads::Mediation(engine());
  if (!mediation)
    return;
  subscriptions_.clear(); // a second initialisation must not double every handler
  services::FullScreenAdEvents& events = mediation->interstitial;
  using Info = const services::AdInfo&;
  using Error = const services::AdError&;
  using Id = const std::string&;
  subscriptions_.push_back(
      events.onAdLoaded.Subscribe([this](Id id, Info i) { OnInterstitialLoadedEvent(id, i); }));
  subscriptions_.push_back(events.onAdLoadFailed.Subscribe(
      [this](Id id, Error e) { OnInterstitialLoadFailedEvent(id, e); }));
  subscriptions_.push_back(events.onAdDisplayed.Subscribe(
      [this](Id id, Info i) { OnInterstitialDisplayedEvent(id, i); }));
  subscriptions_.push_back(
      events.onAdClicked.Subscribe([this](Id id, Info i) { OnInterstitialClickedEvent(id, i); }));
  subscriptions_.push_back(
      events.onAdHidden.Subscribe([this](Id id, Info i) { OnInterstitialHiddenEvent(id, i); }));
  subscriptions_.push_back(events.onAdDisplayFailed.Subscribe(
      [this](Id id, Error e) { OnInterstitialAdFailedToDisplayEvent(id, e); }));
  subscriptions_.push_back(
      events.onAdRevenuePaid.Subscribe([this](Id id, Info i) { OnAdRevenuePaidEvent(id, i); }));
  // Asked for only after every handler is subscribed, so that a quick answer, loaded or failed, is
  // not lost.
  LoadInterstitial();
}

void InterstitialAdManager::LoadInterstitial() {
  engine().log.Info("LoadInterstitial");
  if (services::AdMediation* mediation = ads::Mediation(engine()))
    mediation->LoadInterstitial(adUnitId);
  SendInterstitialEvent(engine(), AdAction::Request, "iad_Requested");
}

void InterstitialAdManager::ShowInterstitialAd(AdRequest request) {
  engine().log.Info("ShowInterstitialAd");
  SendDesignEvent(engine(), "applovin:iad:iadShowCall");
  services::AdMediation* mediation = ads::Mediation(engine());
  if (mediation && mediation->IsInterstitialReady(adUnitId)) {
    // Stored before the show call, so that an event raised during it finds the request it belongs
    // to.
    shown_ = std::move(request);
    mediation->ShowInterstitial(adUnitId);
    SendDesignEvent(engine(), "applovin:iad:iadWillDisplay");
    return;
  }
  // This load serves a later show; the present request does not wait for it and ends as
  // unavailable straight after.
  LoadInterstitial();
  GoOnWithoutInterstitial(std::move(request));
}

// ---- events ----

void InterstitialAdManager::OnInterstitialLoadedEvent(const std::string&, const services::AdInfo&) {
  engine().log.Info("OnInterstitialLoadedEvent");
  SendInterstitialEvent(engine(), AdAction::Loaded, "iad_Loaded");
  SendInterstitialEvent(engine(), AdAction::Loaded, "iad_Initialized");
  // Ends the run of failures, so the next one waits 2 seconds again; the wait still pending is
  // stopped because its load is no longer needed.
  retryAttempt = 0;
  StopCoroutine(retryRoutine_);
}

void InterstitialAdManager::OnInterstitialLoadFailedEvent(const std::string&,
                                                          const services::AdError&) {
  engine().log.Info("OnInterstitialLoadFailedEvent");
  SendInterstitialEvent(engine(), AdAction::FailedShow, "iad_FailedToLoad");
  retryAttempt += 1;
  StopCoroutine(retryRoutine_);
  // Shares the delay rule with the rewarded advertisements but keeps its own count: the second
  // failure in a row waits 4 seconds, the fifth 32. The old wait is stopped first, so only one is
  // pending.
  retryRoutine_ = StartCoroutine(RetryLoadAfter(AdManager::RetryDelaySeconds(retryAttempt)));
}

void InterstitialAdManager::OnInterstitialDisplayedEvent(const std::string&,
                                                         const services::AdInfo&) {
  engine().log.Info("OnInterstitialDisplayedEvent");
  SendInterstitialEvent(engine(), AdAction::Show, "iad_Show");
  SendInterstitialEvent(engine(), AdAction::Show, "iad_Displayed");
}

void InterstitialAdManager::OnInterstitialClickedEvent(const std::string&,
                                                       const services::AdInfo&) {
  engine().log.Info("OnInterstitialClickedEvent");
  SendInterstitialEvent(engine(), AdAction::Clicked, "iad_Clicked");
}

void InterstitialAdManager::OnInterstitialAdFailedToDisplayEvent(const std::string&,
                                                                 const services::AdError&) {
  engine().log.Info("OnInterstitialAdFailedToDisplayEvent");
  SendInterstitialEvent(engine(), AdAction::FailedShow, "iad_FailedToShow");
  // The exchange empties shown_, so a later event cannot end the same request twice.
  AdRequest failed = std::exchange(shown_, {});
  LoadInterstitial();
  GoOnWithoutInterstitial(std::move(failed));
}

void InterstitialAdManager::OnAdRevenuePaidEvent(const std::string&,
                                                 const services::AdInfo& adInfo) {
  ads::SendAdImpression(engine(), adInfo);
}

void InterstitialAdManager::OnInterstitialHiddenEvent(const std::string&, const services::AdInfo&) {
  engine().log.Info("OnInterstitialHiddenEvent");
  // Taken out before the callback runs: `watched` may call ShowInterstitialAd, which stores a new
  // request in shown_, and clearing it afterwards would lose that one.
  AdRequest done = std::exchange(shown_, {});
  LoadInterstitial();
  // The callback is optional, as ShowInterstitialAd can be called without a request.
  if (done.watched)
    done.watched();
}

// The notice depends on the callback: a request with no `unavailable` ends silently, whereas
// AdManager's NoVideoAvailable passes even an empty one on to the notice.
void InterstitialAdManager::GoOnWithoutInterstitial(AdRequest request) {
  // The interstitial comes between two levels; without one the player still goes on.
  if (request.unavailable)
    ads::TellNoAdThen(engine(), std::move(request.unavailable));
}

engine::Sequence InterstitialAdManager::RetryLoadAfter(double seconds) {
  co_await engine::WaitRealSeconds(seconds);
  // Makes a single try; another failure comes back through OnInterstitialLoadFailedEvent, which
  // sets the next wait.
  LoadInterstitial();
}

} // namespace game

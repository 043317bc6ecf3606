/*
 * Keeps a rewarded advertisement loaded, shows it for one request at a time and finishes that
 * request when the advertisement closes or fails to display. Control arrives from two sides:
 * features call ShowRewardedAd, directly or through RequestRewarded, and the mediation service
 * calls the handlers that InitializeRewardedAds subscribes once the SDK reports itself
 * initialised. shown_ and adOnScreen_ join the two sides: a show sets both, and the hidden or
 * display-failed handler resets both before any callback of the request runs. A failed load starts
 * a growing wait in retryRoutine_, which a successful load cancels.
 */
#include "game/ads/ad_manager.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "game/ads/ad_services.hpp"
#include "game/ads/events_manager.hpp"
#include "game/ads/interstitial_ad_manager.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/live_scene.hpp"

namespace game {

using services::AdAction;
using services::AdType;

// Each thread has its own slot, so a manager registered on one thread is not found from another.
thread_local engine::InstanceSlot<AdManager> AdManager::instance;

namespace {
void SendRewardedEvent(const engine::Engine& engine, AdAction action, std::string_view placement) {
  ads::SendAdEvent(engine, action, AdType::RewardedVideo, placement);
}

} // namespace

void AdManager::Awake() {
  if (!ads::RegisterSurvivingManager(instance, *this))
    return;
  // An id already set on the component wins; the host's setting only fills an empty one.
  if (adUnitId.empty() && ads::Host(engine()))
    adUnitId = ads::Host(engine())->settings.rewardedAdUnitId;
}

void AdManager::Start() {
  // A component that is not the registered one stops here, so it neither subscribes nor starts the
  // SDK again.
  if (!IsTheLiveManager())
    return;
  services::ServiceHost* host = ads::Host(engine());
  if (!host || !host->ads) {
    engine().log.Warning("AdManager: no ad service is running; rewarded ads are off");
    return;
  }
  if (host->analytics)
    host->analytics->Initialize();
  sdkSubscriptions_.clear();
  // Subscribed before InitializeSdk, so that an event raised during that call still finds its
  // handler.
  sdkSubscriptions_.push_back(host->ads->onSdkInitialized.Subscribe(
      [this](const services::SdkConfiguration& c) { OnSdkInitializedEvent(c); }));
  host->ads->SetSdkKey(host->settings.sdkKey);
  host->ads->SetUserId("USER_ID");
  host->ads->InitializeSdk();
}

void AdManager::OnDestroy() {
  // The handlers capture a bare `this`, so no subscription may outlive the component.
  sdkSubscriptions_.clear();
  rewardedSubscriptions_.clear();
}

void AdManager::OnSdkInitializedEvent(const services::SdkConfiguration& /*configuration*/) {
  InitializeRewardedAds();
  // The interstitial manager has no SDK subscription of its own: this call is what starts it, if
  // it is live by now.
  if (InterstitialAdManager::instance)
    InterstitialAdManager::instance->InitializeInterstitialAds();
}

void AdManager::InitializeRewardedAds() {
  services::AdMediation* mediation = ads::Mediation(engine());
  if (!mediation)
    return;
  // A second initialisation replaces the subscriptions rather than doubling every handler.
  rewardedSubscriptions_.clear();
  services::RewardedAdEvents& events = mediation->rewarded;
  auto& subs = rewardedSubscriptions_;
  using Info = const services::AdInfo&;
  using Error = const services::AdError&;
  using Id = const std::string&;
  subs.push_back(
      events.onAdLoaded.Subscribe([this](Id id, Info i) { OnRewardedAdLoadedEvent(id, i); }));
  subs.push_back(events.onAdLoadFailed.Subscribe(
      [this](Id id, Error e) { OnRewardedAdLoadFailedEvent(id, e); }));
  subs.push_back(
      events.onAdDisplayed.Subscribe([this](Id id, Info i) { OnRewardedAdDisplayedEvent(id, i); }));
  subs.push_back(
      events.onAdClicked.Subscribe([this](Id id, Info i) { OnRewardedAdClickedEvent(id, i); }));
  subs.push_back(events.onAdRevenuePaid.Subscribe(
      [this](Id id, Info i) { OnRewardedAdRevenuePaidEvent(id, i); }));
  subs.push_back(
      events.onAdHidden.Subscribe([this](Id id, Info i) { OnRewardedAdHiddenEvent(id, i); }));
  subs.push_back(events.onAdDisplayFailed.Subscribe(
      [this](Id id, Error e) { OnRewardedAdFailedToDisplayEvent(id, e); }));
  subs.push_back(events.onAdReceivedReward.Subscribe(
      [this](Id id, const services::AdReward& r) { OnRewardedAdReceivedRewardEvent(id, r); }));
  // A second handler on the same event as OnRewardedAdRevenuePaidEvent: that one only logs, this
  // one reports the impression.
  subs.push_back(
      events.onAdRevenuePaid.Subscribe([this](Id id, Info i) { OnAdRevenuePaidEvent(id, i); }));
  // Comes last, so that the outcome of the first load reaches the handlers above.
  LoadRewardedAd();
}

void AdManager::LoadRewardedAd() {
  engine().log.Info("LoadRewardedAd");
  if (services::AdMediation* mediation = ads::Mediation(engine()))
    mediation->LoadRewardedAd(adUnitId);
  SendRewardedEvent(engine(), AdAction::Request, "rad_Requested");
}

void AdManager::ShowRewardedAd(AdRequest request) {
  engine().log.Info("ShowRewardedAd");
  SendDesignEvent(engine(), "applovin:rad:radShowCall");
  services::AdMediation* mediation = ads::Mediation(engine());
  // A request made while another advertisement is on screen falls through to the unavailable path
  // and leaves shown_ to its owner.
  if (!adOnScreen_ && mediation && mediation->IsRewardedAdReady(adUnitId)) {
    // Tells how the latest call went, not what is on screen: the close does not reset it.
    isRewardedAdShowed = true;
    // The request and the flag are stored before the service is called, because a hidden or
    // display-failed event raised inside that call must find them.
    shown_ = std::move(request);
    adOnScreen_ = true;
    mediation->ShowRewardedAd(adUnitId);
    SendDesignEvent(engine(), "applovin:rad:radWillDisplay");
    return;
  }
  isRewardedAdShowed = false;
  // With an advertisement on screen no load is asked for here; its close or display failure does
  // that.
  if (!adOnScreen_)
    LoadRewardedAd();
  NoVideoAvailable(std::move(request));
}

bool AdManager::IsRewardedAdReady() {
  services::AdMediation* mediation = ads::Mediation(engine());
  // The same test as in ShowRewardedAd; the two must change together, or a feature would offer an
  // advertisement that the show then refuses.
  return !adOnScreen_ && mediation && mediation->IsRewardedAdReady(adUnitId);
}

void AdManager::NoVideoAvailable(AdRequest request) {
  ads::TellNoAdThen(engine(), std::move(request.unavailable));
}

void ads::RequestRewarded(engine::Engine& engine, std::string_view who, AdRequest request) {
  if (!AdManager::instance) {
    engine.log.Warning(std::string(who) + ": no rewarded-ad manager is running");
    return;
  }
  AdManager::instance->ShowRewardedAd(std::move(request));
}

void ads::TellNoAdThen(engine::Engine& engine, std::function<void()> then) {
  // The controller takes `then` over, so this path must return: running it below as well would use
  // a moved-from function.
  if (GameController* gc = LiveController()) {
    gc->OnAdNotAvailable(std::move(then));
    return;
  }
  engine.log.Info("No video available right now");
  if (then)
    then();
}

// ---- events ----

void AdManager::OnRewardedAdLoadedEvent(const std::string&, const services::AdInfo&) {
  SendRewardedEvent(engine(), AdAction::Loaded, "rad_Loaded");
  SendRewardedEvent(engine(), AdAction::Loaded, "rad_Initialized");
  // The next failure counts from one again and waits 2 seconds, however long the earlier waits had
  // grown.
  retryAttempt = 0;
  StopCoroutine(retryRoutine_); // an ad is here: the pending retry has nothing to do
  engine().log.Info("OnRewardedAdLoadedEvent");
}

void AdManager::OnRewardedAdLoadFailedEvent(const std::string&, const services::AdError&) {
  SendRewardedEvent(engine(), AdAction::FailedShow, "rad_FailedToLoad");
  retryAttempt += 1;
  engine().log.Info("OnRewardedAdLoadFailedEvent");
  // Back off before asking again; a newer failure restarts the wait.
  StopCoroutine(retryRoutine_);
  // The counter has already been raised, so the first failure waits 2 seconds and the third 8. The
  // handle is kept so that a loaded advertisement or a newer failure can stop the wait.
  retryRoutine_ = StartCoroutine(RetryLoadAfter(RetryDelaySeconds(retryAttempt)));
}

void AdManager::OnRewardedAdDisplayedEvent(const std::string&, const services::AdInfo&) {
  engine().log.Info("OnRewardedAdDisplayedEvent");
  SendRewardedEvent(engine(), AdAction::Show, "rad_Show");
  SendRewardedEvent(engine(), AdAction::Show, "rad_Displayed");
}

void AdManager::OnRewardedAdClickedEvent(const std::string&, const services::AdInfo&) {
  engine().log.Info("OnRewardedAdClickedEvent");
  SendRewardedEvent(engine(), AdAction::Clicked, "rad_Clicked");
}

void AdManager::OnRewardedAdRevenuePaidEvent(const std::string&, const services::AdInfo&) {
  engine().log.Info("OnRewardedAdRevenuePaidEvent");
}

void AdManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const services::AdError&) {
  engine().log.Info("OnRewardedAdFailedToDisplayEvent");
  SendRewardedEvent(engine(), AdAction::FailedShow, "rad_FailedToShow");
  // The request is taken out and the flag lowered before the request ends, since its callback may
  // ask for another advertisement, which a raised flag would turn away.
  AdRequest failed = std::exchange(shown_, {});
  adOnScreen_ = false;
  LoadRewardedAd();
  NoVideoAvailable(std::move(failed));
}

void AdManager::OnRewardedAdReceivedRewardEvent(const std::string&, const services::AdReward&) {
  engine().log.Info("OnRewardedAdReceivedRewardEvent");
  // The reward goes with the close, not with this event.
  SendRewardedEvent(engine(), AdAction::RewardReceived, "rad_RewardRecieved");
}

void AdManager::OnAdRevenuePaidEvent(const std::string&, const services::AdInfo& adInfo) {
  ads::SendAdImpression(engine(), adInfo);
}

void AdManager::OnRewardedAdHiddenEvent(const std::string&, const services::AdInfo&) {
  engine().log.Info("OnRewardedAdHiddenEvent");
  // Taken first: what the completion does may ask for the next advertisement.
  AdRequest done = std::exchange(shown_, {});
  // Must be lowered before `watched` runs, or a show asked for from inside it would be refused as
  // if this advertisement were still up.
  adOnScreen_ = false;
  LoadRewardedAd();
  // ShowRewardedAd accepts a request without callbacks, and calling an empty std::function throws.
  if (done.watched)
    done.watched();
}

// ---- retry ----

double AdManager::RetryDelaySeconds(int retryAttempt) {
  // Two to the power of the attempt, with the attempt held to 0..6: attempt 3 gives 8 seconds,
  // attempt 9 is cut to 6 and gives 64, and zero or less gives 1. The interstitial manager uses
  // the same rule.
  return std::ldexp(1.0, std::clamp(retryAttempt, 0, 6));
}

engine::Sequence AdManager::RetryLoadAfter(double seconds) {
  // Real time: a paused game (time scale 0) still gets its next ad.
  co_await engine::WaitRealSeconds(seconds);
  // One wait makes one try; if that fails too, the load-failed handler starts the next, longer
  // wait.
  LoadRewardedAd();
}

} // namespace game

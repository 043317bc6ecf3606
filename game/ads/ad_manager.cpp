#include "game/ads/ad_manager.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "game/ads/ad_services.hpp"
#include "game/ads/events_manager.hpp"
#include "game/ads/interstitial_ad_manager.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/ui/ui_manager.hpp"

namespace game {

using services::AdAction;
using services::AdType;

thread_local engine::InstanceSlot<AdManager> AdManager::instance;

namespace {
void SendRewardedEvent(const engine::Engine& engine, AdAction action, std::string_view placement) {
  ads::SendAdEvent(engine, action, AdType::RewardedVideo, placement);
}

// A routing flag of the live game-play scene and what its request gets at the close.
struct Route {
  bool* flag;
  void (*complete)(GameController&);
  void (*drop)(GameController&); // what else goes with the flag when no ad came
};

// The routing flags in their fixed order (null where the scene lacks the flag's owner).
std::array<Route, 5> Routes(GameController& gc) {
  Player* p = gc.player;
  UiManager* ui = gc.uiManager;
  const auto nothing = [](GameController&) {};
  return {{
      {&gc.isCoinsReceived_Ad, [](GameController& c) { c.OnCoinsReceivedCallBack(); },
       [](GameController& c) { c.DropCoinOffers(); }},
      {&gc.isEnergyFinished_Ad,
       [](GameController& c) {
         if (c.energyContainer)
           c.energyContainer->ProceedToGame();
       },
       nothing},
      {p ? &p->isWatchAdOnSkip : nullptr,
       [](GameController& c) { c.player->ClosePunishmentPopup(); }, nothing},
      {&gc.isHintRevealed, [](GameController& c) { c.CloseHintPopup(); }, nothing},
      {ui ? &ui->isLevelHintAdWatch : nullptr,
       [](GameController& c) { c.uiManager->OnLevelHintRevealed(); }, nothing},
  }};
}

// The routes whose flag is set, one bit each in the fixed order.
unsigned SetRoutes() {
  GameController* gc = GameController::Instance.get();
  if (!gc)
    return 0;
  unsigned set = 0;
  const auto routes = Routes(*gc);
  for (size_t i = 0; i < routes.size(); ++i) {
    if (routes[i].flag && *routes[i].flag)
      set |= 1u << i;
  }
  return set;
}

// Clears every set flag outside `keep`, with what goes with it: those requests get nothing.
void DropRoutes(unsigned keep) {
  GameController* gc = GameController::Instance.get();
  if (!gc)
    return;
  const auto routes = Routes(*gc);
  for (size_t i = 0; i < routes.size(); ++i) {
    if (!(keep & (1u << i)))
      ads::TakeRequest(routes[i].flag, [&] { routes[i].drop(*gc); });
  }
}
} // namespace

void AdManager::Awake() {
  if (!ads::RegisterSurvivingManager(instance, *this))
    return;
  if (adUnitId.empty() && ads::Host(engine()))
    adUnitId = ads::Host(engine())->settings.rewardedAdUnitId;
}

void AdManager::Start() {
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
  sdkSubscriptions_.push_back(host->ads->onSdkInitialized.Subscribe(
      [this](const services::SdkConfiguration& c) { OnSdkInitializedEvent(c); }));
  host->ads->SetSdkKey(host->settings.sdkKey);
  host->ads->SetUserId("USER_ID");
  host->ads->InitializeSdk();
}

void AdManager::OnDestroy() {
  sdkSubscriptions_.clear();
  rewardedSubscriptions_.clear();
}

void AdManager::OnSdkInitializedEvent(const services::SdkConfiguration& /*configuration*/) {
  InitializeRewardedAds();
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
  subs.push_back(
      events.onAdRevenuePaid.Subscribe([this](Id id, Info i) { OnAdRevenuePaidEvent(id, i); }));
  LoadRewardedAd();
}

void AdManager::LoadRewardedAd() {
  engine().log.Info("LoadRewardedAd");
  if (services::AdMediation* mediation = ads::Mediation(engine()))
    mediation->LoadRewardedAd(adUnitId);
  SendRewardedEvent(engine(), AdAction::Request, "rad_Requested");
}

void AdManager::ShowRewardedAd() {
  engine().log.Info("ShowRewardedAd");
  SendDesignEvent(engine(), "applovin:rad:radShowCall");
  services::AdMediation* mediation = ads::Mediation(engine());
  if (!adOnScreen_ && mediation && mediation->IsRewardedAdReady(adUnitId)) {
    isRewardedAdShowed = true;
    routesOfShownAd_ = SetRoutes();
    adOnScreen_ = true;
    mediation->ShowRewardedAd(adUnitId);
    SendDesignEvent(engine(), "applovin:rad:radWillDisplay");
    return;
  }
  isRewardedAdShowed = false;
  if (!adOnScreen_)
    LoadRewardedAd();
  NoVideoAvailable();
}

bool AdManager::IsRewardedAdReady() {
  services::AdMediation* mediation = ads::Mediation(engine());
  return !adOnScreen_ && mediation && mediation->IsRewardedAdReady(adUnitId);
}

void AdManager::NoVideoAvailable() {
  DropRoutes(adOnScreen_ ? routesOfShownAd_ : 0u);
  if (GameController* gc = GameController::Instance.get())
    gc->OnAdNotAvailable();
  else
    engine().log.Info("No video available right now");
}

// ---- events ----

void AdManager::OnRewardedAdLoadedEvent(const std::string&, const services::AdInfo&) {
  SendRewardedEvent(engine(), AdAction::Loaded, "rad_Loaded");
  SendRewardedEvent(engine(), AdAction::Loaded, "rad_Initialized");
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
  adOnScreen_ = false;
  routesOfShownAd_ = 0;
  LoadRewardedAd();
  NoVideoAvailable();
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
  const unsigned routes = std::exchange(routesOfShownAd_, 0u);
  adOnScreen_ = false;
  LoadRewardedAd();
  RouteRewards(routes);
}

// ---- reward routing ----

void AdManager::RouteRewards(unsigned routes) {
  // Every request of this ad completes, in this fixed order: one close may finish several
  // requests made together (a hint and a skip asked for before the ad showed).
  GameController* gc = GameController::Instance.get();
  if (!gc)
    return;
  const auto table = Routes(*gc);
  for (size_t i = 0; i < table.size(); ++i) {
    if (routes & (1u << i))
      ads::TakeRequest(table[i].flag, [&] { table[i].complete(*gc); });
  }
  DropRoutes(0u);
}

// ---- retry ----

double AdManager::RetryDelaySeconds(int retryAttempt) {
  return std::ldexp(1.0, std::clamp(retryAttempt, 0, 6));
}

engine::Sequence AdManager::RetryLoadAfter(double seconds) {
  // Real time: a paused game (time scale 0) still gets its next ad.
  co_await engine::WaitRealSeconds(seconds);
  LoadRewardedAd();
}

} // namespace game

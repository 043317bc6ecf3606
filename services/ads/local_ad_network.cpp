/*
 * Plays the part of an ad service inside the game, with timers and an overlay in place of a real
 * network. A unit, keyed by format and id, goes from loading to holding an ad, and Show uses that
 * ad up. Load starts a timer on the agent, FinishLoad settles the outcome, and the overlay reports
 * back through the listener methods. Public operations pass the consent gate in Allows first, and
 * outcomes leave through Post, which delays them to a later frame. At most one ad, of either
 * format, is on screen, recorded in showing_.
 */
#include "services/ads/local_ad_network.hpp"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/main_thread_queue.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"

namespace services {

// ---- agent ----

void AdNetworkAgent::StartLoadTimer(uint64_t loadId, double seconds) {
  StartCoroutine(FinishLoadAfter(loadId, seconds));
}

void AdNetworkAgent::StartInitializeTimer(double seconds) {
  StartCoroutine(FinishInitializeAfter(seconds));
}

engine::Sequence AdNetworkAgent::FinishLoadAfter(uint64_t loadId, double seconds) {
  co_await engine::WaitRealSeconds(seconds);
  // Tested after the wait, since the network may have been destroyed in the meantime.
  if (network)
    network->FinishLoad(loadId);
}

engine::Sequence AdNetworkAgent::FinishInitializeAfter(double seconds) {
  co_await engine::WaitRealSeconds(seconds);
  if (network)
    network->FinishInitialize();
}

// ---- network ----

LocalAdNetwork::LocalAdNetwork(engine::SceneObject& home, AdNetworkSettings settings)
    : engine_(home.engine()), settings_(settings), rngState_(settings.seed) {
  agent_ = &home.AddComponent<AdNetworkAgent>();
  // The agent and the overlay both need their way back to the network: without it timers would end
  // silently and clicks would go nowhere.
  agent_->network = this;
  overlay_ = &CreateAdOverlay(home);
  overlay_->listener = this;
}

LocalAdNetwork::~LocalAdNetwork() {
  // From here on the agent, the overlay and the events on their way find the network gone.
  ExpireRefs();
  // Either object may already be gone if its home was destroyed first, hence the tests.
  if (agent_)
    engine_.Destroy(*agent_);
  if (overlay_) {
    overlay_->Hide();
    engine_.Destroy(overlay_->gameObject());
  }
}

bool LocalAdNetwork::Allows(std::string_view operation) {
  if (hasConsent_)
    return true;
  // The insert succeeds only for a name not yet in the set, which limits the warning to one per
  // operation.
  if (refusedOperations_.emplace(operation).second)
    engine_.log.Warning("ads: refused " + std::string(operation) + " before consent");
  return false;
}

void LocalAdNetwork::SetHasUserConsent(bool hasConsent) {
  hasConsent_ = hasConsent;
  // Forgetting the refusals lets each operation warn again if consent is later withdrawn.
  if (hasConsent)
    refusedOperations_.clear();
}

// Stored as given; its shape is checked in InitializeSdk, so a bad key shows up only there.
void LocalAdNetwork::SetSdkKey(std::string_view sdkKey) {
  if (Allows("SetSdkKey"))
    sdkKey_.assign(sdkKey);
}

void LocalAdNetwork::SetUserId(std::string_view userId) {
  if (Allows("SetUserId"))
    userId_.assign(userId);
}

// A failure here is only logged and raises no event, so a caller waiting for onSdkInitialized gets
// nothing.
void LocalAdNetwork::InitializeSdk() {
  if (!Allows("InitializeSdk"))
    return;
  if (!IsValidSdkKey(sdkKey_)) {
    // The key itself stays out of the log: only what is wrong with it.
    engine_.log.Error("ads: InitializeSdk failed: the SDK key must be " +
                      std::to_string(kSdkKeyLength) +
                      " letters, digits or underscores (set it before initialising; it has " +
                      std::to_string(sdkKey_.size()) + " characters)");
    return;
  }
  if (!agent_) {
    engine_.log.Error("ads: InitializeSdk failed: the ad network's object is gone");
    return;
  }
  agent_->StartInitializeTimer(settings_.initializeSeconds);
}

void LocalAdNetwork::FinishInitialize() {
  // Set at once, while the event follows in a later frame; loads are accepted from this point on.
  initialized_ = true;
  Post([this] { onSdkInitialized.Invoke(SdkConfiguration{}); });
}

// ---- loads ----

void LocalAdNetwork::LoadRewardedAd(std::string_view adUnitId) {
  Load(AdFormat::Rewarded, adUnitId, "LoadRewardedAd");
}

void LocalAdNetwork::LoadInterstitial(std::string_view adUnitId) {
  Load(AdFormat::Interstitial, adUnitId, "LoadInterstitial");
}

// A refusal for lack of consent raises no event, whereas the failed checks after it answer with
// onAdLoadFailed.
void LocalAdNetwork::Load(AdFormat format, std::string_view adUnitId, std::string_view operation) {
  if (!Allows(operation))
    return;
  std::string id(adUnitId);
  if (!IsValidAdUnitId(id)) {
    PostLoadFailed(format, std::move(id), AdErrorCode::InvalidAdUnit,
                   "the ad unit id must be 16 hexadecimal digits");
    return;
  }
  if (!initialized_) {
    PostLoadFailed(format, std::move(id), AdErrorCode::NotInitialized,
                   "load requested before the SDK reported it is initialised");
    return;
  }
  if (!agent_) {
    PostLoadFailed(format, std::move(id), AdErrorCode::LoadFailed,
                   "the ad network's object is gone");
    return;
  }
  // Creates the unit on its first load. The checks come before it, so a malformed id or an early
  // request adds no entry.
  Unit& unit = units_[UnitKey{format, id}];
  if (unit.loading)
    return; // the load under way answers this request as well
  // An ad already held is announced again, with no new timer and no new fill draw.
  if (unit.hasLoadedAd) {
    AdInfo info = DescribeAd(format, id);
    Post([this, format, id = std::move(id), info = std::move(info)] {
      EventsOf(format).onAdLoaded.Invoke(id, info);
    });
    return;
  }
  unit.loading = true;
  // The number ties the timer to this load; FinishLoad uses it to find the unit again.
  unit.loadId = nextLoadId_++;
  agent_->StartLoadTimer(unit.loadId, settings_.loadLatencySeconds);
}

void LocalAdNetwork::FinishLoad(uint64_t loadId) {
  auto it = std::find_if(units_.begin(), units_.end(), [loadId](const auto& entry) {
    return entry.second.loading && entry.second.loadId == loadId;
  });
  if (it == units_.end())
    return;
  const auto& [format, id] = it->first;
  Unit& unit = it->second;
  // Cleared before the outcome is decided, so a unit whose load failed can be asked to load again.
  unit.loading = false;
  if (settings_.failLoads || injectedLoadFailures_ > 0) {
    // The clamp matters when failLoads alone caused the failure: the counter is then 0 and must
    // not become -1.
    injectedLoadFailures_ = std::max(0, injectedLoadFailures_ - 1);
    PostLoadFailed(format, id, AdErrorCode::LoadFailed, "the network could not load an ad");
    return;
  }
  // Drawn only for loads that did not fail above, so a forced failure does not advance the random
  // sequence.
  if (!DrawFill()) {
    PostLoadFailed(format, id, AdErrorCode::NoFill, "no ad to fill the request");
    return;
  }
  unit.hasLoadedAd = true;
  // Copies the key out of the map entry, because the event runs after this method has returned.
  Post([this, format = format, id = id, info = DescribeAd(format, id)] {
    EventsOf(format).onAdLoaded.Invoke(id, info);
  });
}

bool LocalAdNetwork::DrawFill() {
  // splitmix64: small, seeded, and the same on every platform.
  uint64_t z = (rngState_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 53 bits, which a double holds exactly, so the draw stays below 1. With the
  // strict comparison a fill rate of 1.0 always fills, 0.0 never does, and a draw of exactly 0.25
  // misses at 0.25.
  const double draw = static_cast<double>(z >> 11) * 0x1.0p-53; // [0, 1)
  return draw < settings_.fillRate;
}

// ---- readiness and showing ----

bool LocalAdNetwork::IsRewardedAdReady(std::string_view adUnitId) {
  return IsReady(AdFormat::Rewarded, adUnitId, "IsRewardedAdReady");
}

bool LocalAdNetwork::IsInterstitialReady(std::string_view adUnitId) {
  return IsReady(AdFormat::Interstitial, adUnitId, "IsInterstitialReady");
}

bool LocalAdNetwork::IsReady(AdFormat format, std::string_view adUnitId,
                             std::string_view operation) {
  if (!Allows(operation))
    return false;
  // Uses find, so asking about an unknown id creates no unit; the format is part of the key, so an
  // id loaded as rewarded is not ready as interstitial.
  auto it = units_.find(UnitKey{format, std::string(adUnitId)});
  return it != units_.end() && it->second.hasLoadedAd;
}

void LocalAdNetwork::ShowRewardedAd(std::string_view adUnitId) {
  Show(AdFormat::Rewarded, adUnitId, "ShowRewardedAd");
}

void LocalAdNetwork::ShowInterstitial(std::string_view adUnitId) {
  Show(AdFormat::Interstitial, adUnitId, "ShowInterstitial");
}

void LocalAdNetwork::Show(AdFormat format, std::string_view adUnitId, std::string_view operation) {
  if (!Allows(operation))
    return;
  std::string id(adUnitId);
  auto it = units_.find(UnitKey{format, id});
  if (it == units_.end() || !it->second.hasLoadedAd) {
    PostDisplayFailed(format, std::move(id), AdErrorCode::AdNotReady, "no loaded ad to show");
    return;
  }
  // Tested before the loaded ad is used up, so a unit refused here keeps its ad for a later try.
  if (showing_) {
    PostDisplayFailed(format, std::move(id), AdErrorCode::FullscreenAdAlreadyShowing,
                      "another ad is on screen");
    return;
  }
  it->second.hasLoadedAd = false; // an ad is shown once, whatever happens next
  if (!overlay_) {
    PostDisplayFailed(format, std::move(id), AdErrorCode::DisplayFailed, "the ad overlay is gone");
    return;
  }
  if (settings_.failDisplays || injectedDisplayFailures_ > 0) {
    injectedDisplayFailures_ = std::max(0, injectedDisplayFailures_ - 1);
    PostDisplayFailed(format, std::move(id), AdErrorCode::DisplayFailed,
                      "the ad could not be displayed");
    return;
  }
  AdInfo info = DescribeAd(format, id);
  // Recorded before the overlay starts, because the listener methods ignore news while showing_ is
  // empty. It takes copies, as id and info are moved into the event below.
  showing_ = Shown{format, id, info};
  overlay_->Show(format, format == AdFormat::Rewarded ? settings_.rewardedCountdownSeconds
                                                      : settings_.interstitialCountdownSeconds);
  // Both events share one delivery, so displayed comes before revenue paid in the same frame.
  Post([this, format, id = std::move(id), info = std::move(info)] {
    EventsOf(format).onAdDisplayed.Invoke(id, info);
    EventsOf(format).onAdRevenuePaid.Invoke(id, info);
  });
}

void LocalAdNetwork::CloseShownAd() {
  if (!showing_)
    return;
  Shown shown = std::move(*showing_);
  // Emptied before anything else happens, so a second call returns early and each shown ad posts
  // onAdHidden once.
  showing_.reset();
  if (overlay_)
    overlay_->Hide();
  Post([this, shown = std::move(shown)] {
    EventsOf(shown.format).onAdHidden.Invoke(shown.adUnitId, shown.info);
  });
}

// ---- the overlay's news ----

void LocalAdNetwork::OnAdCountdownEnded() {
  if (!showing_)
    return;
  if (showing_->format == AdFormat::Rewarded) {
    // Posted before the test-mode close below, and with its own copy of the id, since CloseShownAd
    // empties showing_.
    Post([this, id = showing_->adUnitId] {
      rewarded.onAdReceivedReward.Invoke(id, AdReward{"reward", 1});
    });
  }
  if (settings_.testMode)
    CloseShownAd();
}

// Does not check the count-down itself; the overlay's click handler has done so before calling.
void LocalAdNetwork::OnAdCloseClicked() {
  CloseShownAd();
}

void LocalAdNetwork::OnAdContentClicked() {
  if (!showing_)
    return;
  Post([this, shown = *showing_] {
    EventsOf(shown.format).onAdClicked.Invoke(shown.adUnitId, shown.info);
  });
}

// ---- helpers ----

FullScreenAdEvents& LocalAdNetwork::EventsOf(AdFormat format) {
  // Returns the part both formats share; the reward event lies outside it and is reached through
  // `rewarded` directly.
  if (format == AdFormat::Rewarded)
    return rewarded;
  return interstitial;
}

AdInfo LocalAdNetwork::DescribeAd(AdFormat format, const std::string& adUnitId) const {
  AdInfo info;
  info.adUnitIdentifier = adUnitId;
  info.adFormat = std::string(ToString(format));
  info.networkName = std::string(kNetworkName);
  info.revenue =
      format == AdFormat::Rewarded ? settings_.rewardedRevenue : settings_.interstitialRevenue;
  return info;
}

void LocalAdNetwork::Post(std::function<void()> deliver) {
  PostAfterFrame(engine_.time.frameCount, std::move(deliver));
}

void LocalAdNetwork::PostAfterFrame(uint64_t frame, std::function<void()> deliver) {
  // Work posted while the engine handles input is drained in that same frame: hold it back,
  // so an event never arrives in the frame of what caused it.
  engine_.mainThread.Post(
      [self = engine::Ref<LocalAdNetwork>(this), frame, deliver = std::move(deliver)]() mutable {
        // This test is what lets the posted closures capture a plain `this`: they run only while
        // the network exists.
        if (!self)
          return;
        // Work posted in frame 100 and drained in frame 100 goes back into the queue, still marked
        // 100, and is delivered once the count reaches 101.
        if (self->engine_.time.frameCount <= frame) {
          self->PostAfterFrame(frame, std::move(deliver));
          return;
        }
        deliver();
      });
}

void LocalAdNetwork::PostLoadFailed(AdFormat format, std::string adUnitId, AdErrorCode code,
                                    std::string message) {
  Post([this, format, id = std::move(adUnitId), error = AdError{code, std::move(message)}] {
    EventsOf(format).onAdLoadFailed.Invoke(id, error);
  });
}

void LocalAdNetwork::PostDisplayFailed(AdFormat format, std::string adUnitId, AdErrorCode code,
                                       std::string message) {
  Post([this, format, id = std::move(adUnitId), error = AdError{code, std::move(message)}] {
    EventsOf(format).onAdDisplayFailed.Invoke(id, error);
  });
}

} // namespace services

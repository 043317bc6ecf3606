/*
 * Gives the ad-network tests their log of events and their ready-made network. The recorder
 * subscribes to the service's events and appends each one to a single list, in order of arrival
 * and stamped with the engine's frame count; the tests then query that list by name. The harness
 * builds the network on a persistent object, attaches the recorder before start-up so that no
 * event is missed, and steps the engine until an expected event is in the list. Teardown runs the
 * other way: recorder, network, then scene objects.
 */
#include "tests/services/ads/ads_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.hpp"

namespace ads_test {

std::string ValidSdkKey() {
  std::string key = "test_sdk_key_";
  // Pads the 13-character prefix with K up to the required length, which for 86 means 73 of them,
  // so the key stays valid if the constant grows.
  key.resize(services::kSdkKeyLength, 'K');
  return key;
}

// The callbacks capture `this`, so the recorder must stay at one address while subscribed. The
// subscriptions are kept as members because they have to last as long as the recording does.
EventRecorder::EventRecorder(services::AdMediation& mediation, const engine::Engine& engine)
    : engine_(engine) {
  subscriptions_.push_back(mediation.onSdkInitialized.Subscribe(
      [this](const services::SdkConfiguration&) { Record("initialized", "", nullptr, nullptr); }));
  Subscribe(mediation.rewarded, "rewarded.");
  Subscribe(mediation.interstitial, "interstitial.");
  subscriptions_.push_back(mediation.rewarded.onAdReceivedReward.Subscribe(
      [this](const std::string& id, const services::AdReward&) {
        Record("rewarded.reward", id, nullptr, nullptr);
      }));
}

void EventRecorder::Subscribe(services::FullScreenAdEvents& events, const std::string& prefix) {
  // A lambda that makes lambdas: given "loaded" with the prefix "rewarded.", it returns a callback
  // that owns the finished name "rewarded.loaded". The name is captured by value since the
  // callback outlives this function.
  const auto info = [this, prefix](std::string name) {
    return [this, name = prefix + name](const std::string& id, const services::AdInfo& i) {
      Record(name, id, &i, nullptr);
    };
  };
  const auto error = [this, prefix](std::string name) {
    return [this, name = prefix + name](const std::string& id, const services::AdError& e) {
      Record(name, id, nullptr, &e);
    };
  };
  subscriptions_.push_back(events.onAdLoaded.Subscribe(info("loaded")));
  subscriptions_.push_back(events.onAdLoadFailed.Subscribe(error("loadFailed")));
  subscriptions_.push_back(events.onAdDisplayed.Subscribe(info("displayed")));
  subscriptions_.push_back(events.onAdClicked.Subscribe(info("clicked")));
  subscriptions_.push_back(events.onAdRevenuePaid.Subscribe(info("revenuePaid")));
  subscriptions_.push_back(events.onAdHidden.Subscribe(info("hidden")));
  subscriptions_.push_back(events.onAdDisplayFailed.Subscribe(error("displayFailed")));
}

void EventRecorder::Record(std::string what, const std::string& adUnitId,
                           const services::AdInfo* info, const services::AdError* error) {
  Heard h;
  h.what = std::move(what);
  h.adUnitId = adUnitId;
  // Taken when the event is delivered, not when the call that caused it was made; tests compare
  // the two to prove that delivery was deferred.
  h.frame = engine_.time.frameCount;
  // Events carry an info, an error or neither. What is absent keeps its default value in the
  // record.
  if (info)
    h.info = *info;
  if (error)
    h.error = *error;
  heard.push_back(std::move(h));
}

std::vector<std::string> EventRecorder::Names() const {
  std::vector<std::string> names;
  for (const Heard& h : heard)
    names.push_back(h.what);
  return names;
}

size_t EventRecorder::Count(std::string_view what) const {
  return static_cast<size_t>(
      std::count_if(heard.begin(), heard.end(), [what](const Heard& h) { return h.what == what; }));
}

// Searches from the newest backwards and gives null if the event was never heard. The pointer
// leads into `heard`, so it may dangle once another event is recorded; use it before stepping on.
const Heard* EventRecorder::Last(std::string_view what) const {
  for (auto it = heard.rbegin(); it != heard.rend(); ++it) {
    if (it->what == what)
      return &*it;
  }
  return nullptr;
}

void DestroyAllRoots(testing_support::GameHarness& h) {
  engine::Engine& e = h.engine();
  std::vector<engine::SceneObject*> roots;
  // Both lists are copied to plain pointers first, so that destroying an object cannot disturb the
  // list being walked. The final step gives the engine a frame in which to carry the destruction
  // out.
  for (const auto& r : e.sceneRoots())
    roots.push_back(r.get());
  for (const auto& r : e.persistentRoots())
    roots.push_back(r.get());
  for (engine::SceneObject* r : roots)
    e.Destroy(*r);
  h.Step();
}

// Order matters: the recorder listens before anything can be raised, and consent precedes the key
// and the initialisation, which are refused without it. Options that switch consent off must
// therefore switch `initialize` off too.
NetworkHarness::NetworkHarness(NetworkOptions options) {
  home = &engine().CreateObject("AdNetworkHome");
  engine().DontDestroyOnLoad(*home);
  network = std::make_unique<services::LocalAdNetwork>(*home, options.settings);
  events = std::make_unique<EventRecorder>(*network, engine());
  if (options.consent)
    network->SetHasUserConsent(true);
  if (options.initialize) {
    network->SetSdkKey(ValidSdkKey());
    network->SetUserId("USER_ID");
    network->InitializeSdk();
    EXPECT_TRUE(StepUntilHeard("initialized", 5.0));
  }
}

NetworkHarness::~NetworkHarness() {
  // The recorder holds subscriptions to the network, and the network lives on `home`, so each goes
  // before the thing it depends on.
  events.reset();
  network.reset();
  DestroyAllRoots(h);
}

void NetworkHarness::Load(services::AdFormat format) {
  const bool rewarded = format == services::AdFormat::Rewarded;
  // Counts successes and failures together, before the request, so that either outcome ends the
  // wait and answers to earlier loads do not. With 2 answers so far, the wait ends at 3.
  const size_t answered =
      events->Count(rewarded ? "rewarded.loaded" : "interstitial.loaded") +
      events->Count(rewarded ? "rewarded.loadFailed" : "interstitial.loadFailed");
  if (rewarded) {
    network->LoadRewardedAd(kRewardedUnit);
  } else {
    network->LoadInterstitial(kInterstitialUnit);
  }
  EXPECT_TRUE(h.StepUntil(
      [&] {
        return events->Count(rewarded ? "rewarded.loaded" : "interstitial.loaded") +
                   events->Count(rewarded ? "rewarded.loadFailed" : "interstitial.loadFailed") >
               answered;
      },
      30.0));
}

void NetworkHarness::Show(services::AdFormat format) {
  if (format == services::AdFormat::Rewarded) {
    network->ShowRewardedAd(kRewardedUnit);
  } else {
    network->ShowInterstitial(kInterstitialUnit);
  }
}

bool NetworkHarness::StepUntilHeard(std::string_view what, double maxSeconds) {
  // Only events after this point count. Call it right after the action in question: if the event
  // has already arrived, this waits for another one and may time out.
  const size_t before = events->Count(what);
  return h.StepUntil([&] { return events->Count(what) > before; }, maxSeconds);
}

} // namespace ads_test

/*
 * Checks how the persistent ad and analytics objects are created and activated, using a bare
 * harness instead of the full game scene. One test runs with a service host and follows the
 * objects from inactive to registered; the other leaves the host out and checks that the ad
 * managers can still be called.
 */
#include "game/ads/ads_objects.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "game/ads/ad_manager.hpp"
#include "game/ads/events_manager.hpp"
#include "game/ads/firebase_manager.hpp"
#include "game/ads/interstitial_ad_manager.hpp"
#include "services/service_host.hpp"
#include "tests/support/game_harness.hpp"

namespace {

TEST(AdsObjects, ComeBackInactiveAndRegisterOnlyWhenActivated) {
  testing_support::GameHarness h;
  services::ServiceSettings settings;
  settings.eventsInMemoryOnly = true;
  // The two ids differ so that a mix-up between the managers would show. They are compared while
  // the objects are still inactive, so creation has to fill them in, not activation.
  settings.rewardedAdUnitId = "1111111111111111";
  settings.interstitialAdUnitId = "2222222222222222";
  services::CreateServiceHost(h.engine(), settings);

  engine::SceneObject& ads = game::CreateAdsObjects(h.engine());
  engine::SceneObject& firebase = game::CreateFirebaseObject(h.engine());
  EXPECT_EQ(ads.name(), "AdsObj");
  EXPECT_EQ(firebase.name(), "FirebaseObj");
  EXPECT_FALSE(ads.activeSelf());
  EXPECT_FALSE(firebase.activeSelf());
  ASSERT_NE(ads.GetComponent<game::AdManager>(), nullptr);
  ASSERT_NE(ads.GetComponent<game::InterstitialAdManager>(), nullptr);
  ASSERT_NE(firebase.GetComponent<game::FirebaseManager>(), nullptr);
  ASSERT_NE(firebase.GetComponent<game::EventsManager>(), nullptr);
  EXPECT_EQ(ads.GetComponent<game::AdManager>()->adUnitId, "1111111111111111");
  EXPECT_EQ(ads.GetComponent<game::InterstitialAdManager>()->adUnitId, "2222222222222222");

  // Letting frames pass first proves that stepping the engine does not register an inactive
  // object's managers.
  h.Step(3);
  EXPECT_FALSE(game::AdManager::instance);
  EXPECT_FALSE(game::InterstitialAdManager::instance);
  EXPECT_FALSE(game::FirebaseManager::Instance);
  EXPECT_FALSE(game::EventsManager::Instance);
  EXPECT_FALSE(ads.persistent());

  ads.SetActive(true);
  firebase.SetActive(true);
  // No frame is stepped after SetActive, so registration and persistence must both happen inside
  // that call. Moving either to a later frame would fail these checks.
  EXPECT_EQ(game::AdManager::instance.get(), ads.GetComponent<game::AdManager>());
  EXPECT_EQ(game::InterstitialAdManager::instance.get(),
            ads.GetComponent<game::InterstitialAdManager>());
  EXPECT_EQ(game::FirebaseManager::Instance.get(), firebase.GetComponent<game::FirebaseManager>());
  EXPECT_EQ(game::EventsManager::Instance.get(), firebase.GetComponent<game::EventsManager>());
  EXPECT_TRUE(ads.persistent());
  EXPECT_TRUE(firebase.persistent());
}

TEST(AdsObjects, WithoutAServiceHostTheManagersStayQuiet) {
  testing_support::GameHarness h;
  engine::SceneObject& ads = game::CreateAdsObjects(h.engine());
  ads.SetActive(true);
  h.Step(2);
  EXPECT_EQ(game::AdManager::instance->adUnitId, "");
  // Two frames have run by now, so a count of one also shows that the message is not repeated each
  // frame.
  EXPECT_EQ(h.log().Count("AdManager: no ad service is running; rewarded ads are off"), 1u);
  game::AdManager::instance->ShowRewardedAd(); // no service: logs, sends nothing, no crash
  game::InterstitialAdManager::instance->ShowInterstitialAd();
  // Counted after the show calls, so activation, two frames and one show request together may log
  // a single load line for each kind of ad.
  EXPECT_EQ(h.log().Count("LoadRewardedAd"), 1u);
  EXPECT_EQ(h.log().Count("LoadInterstitial"), 1u);
}

} // namespace

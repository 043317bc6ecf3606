/*
 * Drives the consent pop-up on the splash scene through the front-end fixture and checks what
 * follows from its buttons: the stored consent, the screens shown, the recorded events and the
 * pages opened. The last test needs no scene; it calls the site host check directly with a table
 * of settings.
 */
#include <gtest/gtest.h>

#include "engine/log/log.hpp"
#include "game/frontend/consent_popup.hpp"
#include "tests/game/frontend/front_end_fixture.hpp"

namespace {

using front_end_testing::FrontEnd;

TEST(ConsentPopup, AgreeingStoresConsentSendsItsEventFirstAndStartsTheServices) {
  FrontEnd f;
  f.h.LoadScene(game::kSplashScene);
  f.h.Step();
  ASSERT_TRUE(f.h.Click(f.ButtonNamed(game::kAgreeButtonName))) << f.h.lastError();

  EXPECT_EQ(f.h.prefs().GetString("consent"), "agreed");
  EXPECT_FALSE(f.Shows(game::kConsentPopupName));
  EXPECT_TRUE(f.Shows(game::kLoadingScreenName));
  EXPECT_TRUE(f.Shows("FirebaseObj"));
  EXPECT_TRUE(f.Shows("AdsObj"));

  // The ad request is not expected in the frame of the click, so the services get a second to
  // record it before the events are copied.
  f.h.StepSeconds(1.0);
  const auto events = f.Events();
  ASSERT_FALSE(events.empty());
  // get_if gives null when the first record is of another kind, so a different event at the front
  // stops the test before it is dereferenced.
  const auto* first = std::get_if<services::DesignEvent>(&events.front());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, "Splash:ConsentPopup:Agreed");
  // The position of the ad request is left open; one matching record among the events is enough.
  bool requested = false;
  for (const auto& r : events) {
    if (const auto* ad = std::get_if<services::AdEvent>(&r))
      requested |= ad->placement == "rad_Requested";
  }
  EXPECT_TRUE(requested);
}

TEST(ConsentPopup, PagesOpenUnderTheConfiguredHost) {
  // The settings must be filled before the fixture is built, because its scene builders take their
  // own copy.
  game::FrontEndSettings settings;
  settings.siteHost = "https://pages.tavlon.test:8443";
  FrontEnd f(settings);
  f.h.LoadScene(game::kSplashScene);
  f.h.Step();
  ASSERT_TRUE(f.h.Click(f.ButtonNamed(game::kPrivacyButtonName))) << f.h.lastError();
  ASSERT_TRUE(f.h.Click(f.ButtonNamed(game::kTermsButtonName))) << f.h.lastError();
  EXPECT_EQ(f.opened, (std::vector<std::string>{"https://pages.tavlon.test:8443/privacy.html",
                                                "https://pages.tavlon.test:8443/tos.html"}));
  // Reading the pages is not agreeing.
  EXPECT_TRUE(f.Shows(game::kConsentPopupName));
  EXPECT_EQ(f.h.prefs().GetString("consent"), "");
}

TEST(ConsentPopup, SiteHostSettingIsCheckedBeforeUse) {
  struct Case {
    const char* setting;
    const char* host; // what the pages open under
    bool refused;
  };
  const Case cases[] = {
      {nullptr, game::kDefaultSiteHost, false},
      {"", game::kDefaultSiteHost, false},
      {"tavlon.test", "https://tavlon.test", false},
      {"http://tavlon.test:8080/", "http://tavlon.test:8080", false},
      {"HTTPS://Tavlon.Test", "HTTPS://Tavlon.Test", false},
      {"https://tavlon.test/pages", game::kDefaultSiteHost, true},
      {"https://tavlon.test?x=1", game::kDefaultSiteHost, true},
      {"javascript:alert(1)", game::kDefaultSiteHost, true},
      {"file:///etc/passwd", game::kDefaultSiteHost, true},
      {"https://evil.test;rm -rf ~", game::kDefaultSiteHost, true},
      {"https://user@tavlon.test", game::kDefaultSiteHost, true},
      {"https://tavlon.test:99999", game::kDefaultSiteHost, true},
      {"https://tav lon.test", game::kDefaultSiteHost, true},
  };
  for (const Case& c : cases) {
    // A new log for each row keeps one row's refusal from satisfying the next.
    engine::Log log;
    log.SetEchoToStderr(false);
    EXPECT_EQ(game::ResolveSiteHost(c.setting, "TAVLON_SITE_HOST", log), c.host)
        << (c.setting ? c.setting : "(unset)");
    EXPECT_EQ(log.Contains("TAVLON_SITE_HOST: refused the site host"), c.refused)
        << (c.setting ? c.setting : "(unset)");
  }
}

} // namespace

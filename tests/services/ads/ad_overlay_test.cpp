/*
 * Drives the ad overlay inside a simulated game: a test builds a scene, shows the overlay,
 * advances frames and then reads the overlay's texts, button states and reports. Taps and clicks
 * go through the harness, so a button that is covered or disabled does not react. What the overlay
 * reports lands in a counting listener, while the game's own button counts the clicks that get
 * past the overlay. Times are given in seconds with a frame or two of margin, because the clock
 * moves in whole frames.
 */
#include "services/ads/ad_overlay.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/services/ads/ads_test_support.hpp"

namespace {

using ads_test::kFrame;
using services::AdFormat;

// Counts instead of flags, so a test can tell a single report from a repeated one.
struct Listener : services::AdOverlayListener {
  int countdownEnded = 0;
  int closeClicked = 0;
  int contentClicked = 0;
  void OnAdCountdownEnded() override { ++countdownEnded; }
  void OnAdCloseClicked() override { ++closeClicked; }
  void OnAdContentClicked() override { ++contentClicked; }
};

// An overlay beside a game screen: a canvas with a high sort order and a full-screen button.
struct OverlayScene {
  // Addresses of this object are handed out here: the overlay points at `listener` and the
  // button's callback captures `this`. A scene must therefore stay where it was built and not be
  // copied or moved.
  OverlayScene() {
    engine::SceneObject& home = h.engine().CreateObject("Home");
    overlay = &services::CreateAdOverlay(home);
    overlay->listener = &listener;

    engine::SceneObject& game = h.engine().CreateObject("GameCanvas");
    game.AddComponent<engine::RectTransform>();
    game.AddComponent<engine::Canvas>().sortOrder = 5000;
    engine::SceneObject& buttonObject = game.CreateChild("GameButton");
    auto& rect = buttonObject.AddComponent<engine::RectTransform>();
    rect.stretch = true;
    buttonObject.AddComponent<engine::Image>();
    gameButton = &buttonObject.AddComponent<engine::Button>();
    gameButton->onClick.AddPersistentListener([this] { ++gameClicks; });
    h.Step();
  }
  // The body of a destructor runs before the members go, so the scene's objects are torn down
  // while the harness and the listener they refer to still exist.
  ~OverlayScene() { ads_test::DestroyAllRoots(h); }

  testing_support::GameHarness h;
  Listener listener;
  services::AdOverlay* overlay = nullptr;
  engine::Button* gameButton = nullptr;
  int gameClicks = 0;
};

// Clicking the game's full-screen button is the real check here: a hidden overlay that still took
// input would leave the count at 0.
TEST(AdOverlay, StartsHiddenAndLeavesTheGameClickable) {
  OverlayScene s;
  EXPECT_FALSE(s.overlay->gameObject().activeInHierarchy());
  EXPECT_TRUE(s.h.Click(*s.gameButton)) << s.h.lastError();
  EXPECT_EQ(s.gameClicks, 1);
}

TEST(AdOverlay, CoversEveryCanvasAndTakesEveryTap) {
  OverlayScene s;
  s.overlay->Show(AdFormat::Rewarded, 5.0);
  s.h.Step();
  // The game's canvas has sort order 5000, so a tie is not enough: the overlay must be strictly
  // above it.
  EXPECT_GT(s.overlay->canvas->sortOrder, 5000);
  EXPECT_FALSE(s.h.Click(*s.gameButton));
  EXPECT_NE(s.h.lastError().find("covered by 'AdBackdrop'"), std::string::npos) << s.h.lastError();

  // Taps anywhere on the screen, corners included, land on the overlay.
  const engine::Engine& e = s.h.engine();
  const float w = static_cast<float>(e.screenWidth);
  const float hgt = static_cast<float>(e.screenHeight);
  for (engine::vec2 p : {engine::vec2(1.0f, 1.0f), engine::vec2(w - 1.0f, hgt - 1.0f),
                         engine::vec2(w * 0.5f, hgt * 0.5f), engine::vec2(5.0f, hgt - 5.0f)}) {
    s.h.TapScreen(p);
    // The zero click count at the end would also hold if a tap hit nothing at all, so the hit test
    // confirms that something lies under each point and belongs to the overlay.
    engine::Graphic* top = s.h.engine().ui.HitTest(p);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->gameObject().IsDescendantOf(s.overlay->gameObject()));
  }
  EXPECT_EQ(s.gameClicks, 0);
}

TEST(AdOverlay, CountsDownInRealTimeWhileTheGameIsPaused) {
  OverlayScene s;
  // With a time scale of 0 the game's scaled clock stands still, so the countdown can only advance
  // on unscaled time.
  s.h.engine().time.timeScale = 0.0f;
  s.overlay->Show(AdFormat::Rewarded, 5.0);
  EXPECT_EQ(s.overlay->title->text(), "Advertisement");
  EXPECT_EQ(s.overlay->countdown->text(), "Reward in 5");
  // The extra frame carries the clock past the whole second: 5 - 1.02 leaves about 3.98, which is
  // displayed rounded up as 4. Three seconds later about 0.98 is left and the text says 1.
  s.h.StepSeconds(1.0 + kFrame);
  EXPECT_EQ(s.overlay->countdown->text(), "Reward in 4");
  s.h.StepSeconds(3.0);
  EXPECT_EQ(s.overlay->countdown->text(), "Reward in 1");
  EXPECT_FALSE(s.overlay->closeButton->interactable);
  // Tried with about a second to go: the click has to be refused and the listener must hear
  // nothing, not merely see the button drawn as disabled.
  EXPECT_FALSE(s.h.Click(*s.overlay->closeButton));
  EXPECT_EQ(s.listener.closeClicked, 0);

  s.h.StepSeconds(1.0);
  EXPECT_EQ(s.listener.countdownEnded, 1);
  EXPECT_EQ(s.overlay->countdown->text(), "Reward earned");
  EXPECT_TRUE(s.overlay->closeButton->interactable);
  ASSERT_TRUE(s.h.Click(*s.overlay->closeButton)) << s.h.lastError();
  EXPECT_EQ(s.listener.closeClicked, 1);
}

TEST(AdOverlay, TheCloseButtonWaitsForTheEndOfTheCountDownOfEachFormat) {
  struct Case {
    AdFormat format;
    double seconds;
    const char* firstText;
  };
  for (const Case c : {Case{AdFormat::Rewarded, 5.0, "Reward in 5"},
                       Case{AdFormat::Interstitial, 3.0, "Close in 3"}}) {
    OverlayScene s;
    s.overlay->Show(c.format, c.seconds);
    EXPECT_EQ(s.overlay->countdown->text(), c.firstText);
    // Brackets the end closely. For 5 seconds this stops at about 4.96, with the button still off,
    // and the next three frames bring it to about 5.02, with the button on and exactly one report.
    s.h.StepSeconds(c.seconds - 2 * kFrame);
    EXPECT_FALSE(s.overlay->closeButton->interactable) << c.firstText;
    s.h.StepSeconds(3 * kFrame);
    EXPECT_TRUE(s.overlay->closeButton->interactable) << c.firstText;
    EXPECT_EQ(s.listener.countdownEnded, 1) << c.firstText;
  }
}

TEST(AdOverlay, HideTakesItDownAndStopsTheCountDown) {
  OverlayScene s;
  s.overlay->Show(AdFormat::Interstitial, 3.0);
  s.h.StepSeconds(1.0);
  s.overlay->Hide();
  // One second before hiding plus three after it makes 4, more than the 3 the ad asked for, so a
  // countdown that kept running while hidden would have reported by now.
  s.h.StepSeconds(3.0);
  EXPECT_FALSE(s.overlay->gameObject().activeInHierarchy());
  EXPECT_EQ(s.listener.countdownEnded, 0);
  EXPECT_TRUE(s.h.Click(*s.gameButton)) << s.h.lastError();

  // Shown again, it counts from the start with its close button off.
  s.overlay->Show(AdFormat::Interstitial, 3.0);
  EXPECT_EQ(s.overlay->countdown->text(), "Close in 3");
  EXPECT_FALSE(s.overlay->closeButton->interactable);
}

TEST(AdOverlay, LearnMoreTellsTheListener) {
  OverlayScene s;
  s.overlay->Show(AdFormat::Rewarded, 5.0);
  s.h.Step();
  // The click comes while the countdown is still running: this button, unlike the close button,
  // works from the start and leaves the overlay up.
  ASSERT_TRUE(s.h.Click(*s.overlay->learnMoreButton)) << s.h.lastError();
  EXPECT_EQ(s.listener.contentClicked, 1);
  EXPECT_TRUE(s.overlay->isShowing());
}

// Nothing of the game shows through the advertisement: its backdrop is opaque, whatever look
// the app gives it, and every word and button of the overlay lies on it.
TEST(AdOverlay, IsOpaqueAndHoldsItsWordsOnItsBackdrop) {
  OverlayScene s;
  EXPECT_EQ(s.overlay->backdrop->color.a, 1.0f);
  services::AdOverlayLook look;
  // Asks for a half-transparent backdrop on purpose. The red, green and blue must be taken over,
  // but the alpha of 0.5 has to come out as 1.
  look.backdrop = engine::vec4(0.2f, 0.1f, 0.1f, 0.5f);
  look.text = engine::vec4(0.9f, 0.9f, 0.8f, 1.0f);
  s.overlay->ApplyLook(look);
  EXPECT_EQ(s.overlay->backdrop->color, engine::vec4(0.2f, 0.1f, 0.1f, 1.0f));
  EXPECT_EQ(s.overlay->countdown->color, look.text);
  const engine::SceneObject& backdrop = s.overlay->backdrop->gameObject();
  // The list's element type is spelled out because texts and buttons are different pointer types,
  // from which a braced list could not deduce a common one.
  for (const engine::Component* part : std::initializer_list<const engine::Component*>{
           s.overlay->title, s.overlay->countdown, s.overlay->learnMoreButton,
           s.overlay->closeButton})
    EXPECT_TRUE(part->gameObject().IsDescendantOf(backdrop)) << part->gameObject().name();
}

// Until it may be pressed, the close button says how long it still waits.
TEST(AdOverlay, TheCloseButtonCountsDownToWhenItWorks) {
  OverlayScene s;
  // Finds the label anew on each call and reads its current text, so the same lambda serves
  // before, during and after a countdown.
  const auto caption = [&] {
    return s.overlay->closeButton->gameObject()
        .FindChild("Label")
        ->GetComponent<engine::Text>()
        ->text();
  };
  EXPECT_EQ(caption(), "Close");
  s.overlay->Show(AdFormat::Rewarded, 5.0);
  EXPECT_EQ(caption(), "Close in 5");
  s.h.StepSeconds(1.0 + kFrame);
  EXPECT_EQ(caption(), "Close in 4");
  // Brings the total to 5 seconds and one frame, just past the end, where the number disappears
  // from the caption and the button starts to work.
  s.h.StepSeconds(4.0);
  EXPECT_TRUE(s.overlay->closeButton->interactable);
  EXPECT_EQ(caption(), "Close");
  s.overlay->Hide();
  s.overlay->Show(AdFormat::Interstitial, 3.0);
  EXPECT_EQ(caption(), "Close in 3") << "a new ad counts from its start";
}

} // namespace

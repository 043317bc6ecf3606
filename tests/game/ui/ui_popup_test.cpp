/*
 * These tests set messages, callbacks and picture kinds on the scene's pop-ups, then open them and
 * check what is shown, run or logged. Callbacks are registered while a pop-up is closed and
 * observed through real clicks after it is activated. The picture of a kind is chosen at the
 * moment of activation, so the kind has to be set first. Missing labels, empty callbacks and
 * unknown kinds must end in a log line rather than a crash.
 */
#include "game/ui/ui_popup.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "game/ui/popups.hpp"
#include "tests/game/ui/ui_fixture.hpp"

namespace {

using game::GenericPopTypeEnum;
using ui_test::UiScene;

TEST(UiPopUp, CoinsLineIsTheCountFollowedByCoins) {
  UiScene s;
  struct Case {
    const char* count;
    const char* line;
  };
  // The count is joined on as text without a check, so an empty count still leaves the space
  // before "Coins".
  for (const Case c : {Case{"50", "50 Coins"}, Case{"", " Coins"}, Case{"1250", "1250 Coins"}}) {
    s.ui->popups->winScreen->UpdateCoins(c.count);
    EXPECT_EQ(UiScene::CoinsLine(*s.ui->popups->winScreen), c.line) << "count '" << c.count << "'";
  }
}

TEST(UiPopUp, DisplayTextSetsTheMessage) {
  UiScene s;
  s.ui->popups->oneBtnPopUp->DisplayText("Find the Exit Key");
  EXPECT_EQ(UiScene::Info(*s.ui->popups->oneBtnPopUp), "Find the Exit Key");
}

TEST(UiPopUp, MissingLabelIsReportedNotFatal) {
  UiScene s;
  game::UiPopUp& popUp = *s.ui->popups->twoBtnPopUp;
  // Unlinking the label makes the call take its error path; the log line names the pop-up's
  // object, so the faulty one can be found.
  popUp.infoText = nullptr;
  popUp.DisplayText("hello");
  EXPECT_TRUE(s.h.log().Contains("'TwoBtnPopUp' has no infoText"));
}

TEST(OneBtnPopup, LatestRegistrationReplacesRunTimeCallbacksAndKeepsSceneBindings) {
  UiScene s;
  game::OneBtnPopup& popUp = *s.ui->popups->oneBtnPopUp;
  int scene = 0, first = 0, second = 0;
  // A binding made in the scene is persistent, a registered callback is a run-time listener.
  // Registering clears just the run-time ones, so one click runs this binding and the second
  // callback, but not the first.
  popUp.btnOne->onClick.AddPersistentListener([&] { ++scene; });
  popUp.RegisterFunctionOnBtnOne([&] { ++first; });
  popUp.RegisterFunctionOnBtnOne([&] { ++second; });
  popUp.gameObject().SetActive(true);
  ASSERT_TRUE(s.h.Click(*popUp.btnOne)) << s.h.lastError();
  EXPECT_EQ(scene, 1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(TwoBtnPopup, EachButtonRunsOnlyItsOwnLatestCallback) {
  UiScene s;
  game::TwoBtnPopup& popUp = *s.ui->popups->punishmentPopup;
  // Both buttons' first callbacks share the stale counter, so its staying at 0 shows that each
  // registration replaced the one before it.
  int one = 0, two = 0, stale = 0;
  popUp.RegisterFunctionOnBtnOne([&] { ++stale; });
  popUp.RegisterFunctionOnBtnTwo([&] { ++stale; });
  popUp.RegisterFunctionOnBtnOne([&] { ++one; });
  popUp.RegisterFunctionOnBtnTwo([&] { ++two; });
  popUp.gameObject().SetActive(true);
  ASSERT_TRUE(s.h.Click(*popUp.btnTwo)) << s.h.lastError();
  EXPECT_EQ(two, 1);
  EXPECT_EQ(one, 0);
  // The pop-up is still open here, because neither callback closes it.
  ASSERT_TRUE(s.h.Click(*popUp.btnOne)) << s.h.lastError();
  EXPECT_EQ(one, 1);
  EXPECT_EQ(stale, 0);
}

TEST(TwoBtnPopup, EmptyCallbackLeavesOnlySceneBindingsAndSaysSo) {
  UiScene s;
  game::TwoBtnPopup& popUp = *s.ui->popups->twoBtnPopUp;
  int old = 0;
  popUp.RegisterFunctionOnBtnTwo([&] { ++old; });
  // An empty callback still removes the earlier one, so the click goes through without running
  // anything outdated.
  popUp.RegisterFunctionOnBtnTwo(nullptr);
  popUp.gameObject().SetActive(true);
  ASSERT_TRUE(s.h.Click(*popUp.btnTwo)) << s.h.lastError();
  EXPECT_EQ(old, 0);
  EXPECT_TRUE(s.h.log().Contains("'TwoBtnPopUp' was opened without a callback for btnTwo"));
}

TEST(GenericPopUp, EachOpeningShowsThePictureOfItsKind) {
  UiScene s;
  game::UiPopUp& popUp = *s.ui->popups->oneBtnPopUp;
  game::GenericPopUp& generic = UiScene::Generic(popUp);
  // The last field tells whether opening should log a request to set the kind. It separates
  // Objective from the fallbacks, which show the same picture.
  struct Case {
    GenericPopTypeEnum kind;
    const engine::Sprite* picture;
    bool asksForAKind;
  };
  // None, Key and values outside the enum, such as 42 and -1, all fall back to the objective
  // picture.
  const Case cases[] = {
      {GenericPopTypeEnum::CLUE, &s.clueSprite, false},
      {GenericPopTypeEnum::REWARD, &s.rewardSprite, false},
      {GenericPopTypeEnum::PUNISHMENT, &s.punishmentSprite, false},
      {GenericPopTypeEnum::Objective, &s.objectiveSprite, false},
      {GenericPopTypeEnum::HINT, &s.hintSprite, false},
      {GenericPopTypeEnum::None, &s.objectiveSprite, true},
      {GenericPopTypeEnum::Key, &s.objectiveSprite, true},
      {static_cast<GenericPopTypeEnum>(42), &s.objectiveSprite, true},
      {static_cast<GenericPopTypeEnum>(-1), &s.objectiveSprite, true},
  };
  for (const Case& c : cases) {
    // One scene serves all the cases and its log keeps growing, so each case compares with the
    // count just before it: one more for a fallback, none otherwise.
    const size_t before = s.h.log().Count("Please set type of PopUp");
    generic.popUpType = c.kind;
    popUp.gameObject().SetActive(true);
    EXPECT_EQ(UiScene::Title(popUp), c.picture) << "kind " << static_cast<int>(c.kind);
    EXPECT_EQ(s.h.log().Count("Please set type of PopUp"), before + (c.asksForAKind ? 1 : 0))
        << "kind " << static_cast<int>(c.kind);
    // Closing makes the next activation a real change of state; on a pop-up already active,
    // SetActive(true) would not count as a new opening and the old picture would stay.
    popUp.gameObject().SetActive(false);
  }
}

} // namespace

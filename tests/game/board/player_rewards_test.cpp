/*
 * Lands the piece on reward, clue, door and key tiles and checks what the player gains and what
 * the shared one-button pop-up says. The usual path is to close the objective, roll onto the tile
 * and wait for the effect. Some effects act at the landing, others when the pop-up's button is
 * pressed or when a flight ends, so the waits differ from test to test. Where a test rolls more
 * than once, it closes any pop-up and lets the earlier landing settle before the next roll.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/ui/animations.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "tests/game/board/effects_test_support.hpp"

namespace {

using namespace effects_test;
using game::RewardType;

TEST(RewardTile, GemAddsExactlyOneStarWhenItsFlightEnds) {
  auto f = Play({Start(), F::Reward(RewardType::GEMS), Key(), Door()});
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  EXPECT_EQ(f->currentTileIndex(), 1);
  EXPECT_TRUE(f->tile(1)->isOccupied);
  // The flight starts half a second after the landing and adds its star 3.8 s later.
  ASSERT_TRUE(f->harness().StepUntil([&] { return Stars(*f) == 1; }, 5.0));
  // The star is due 0.5 + 3.8 = 4.3 s after the landing, inside the 5 s wait. The further ten
  // seconds would bring out a star paid twice.
  f->harness().StepSeconds(10.0);
  EXPECT_EQ(Stars(*f), 1);
  EXPECT_EQ(f->ui()->readouts->starNum->text(), "1");
}

TEST(RewardTile, EnergyRewardsChangeTheBarOnlyOnTheirButton) {
  struct Case {
    RewardType reward;
    const char* text;
    int cellsAfterPress;
  };
  // Both kinds bring the bar from 9 back to 10. The five seconds spent with the pop-up open show
  // that time alone does not pay the reward.
  for (const Case c : {Case{RewardType::EXTRA_ENERGY_BAR, "You got an extra energy bar", 10},
                       Case{RewardType::ENERGY_GETS_FULL, "The energy gets full", 10}}) {
    auto f = Play({Start(), F::Reward(c.reward), Key(), Door()});
    ASSERT_TRUE(f->StepToObjectiveAndClose());
    ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
    ASSERT_TRUE(f->StepUntilOpen(f->ui()->popups->oneBtnPopUp)) << c.text;
    EXPECT_EQ(f->PopupText(f->ui()->popups->oneBtnPopUp), c.text);
    f->harness().StepSeconds(5.0);
    EXPECT_EQ(Cells(*f), 9) << "the roll used one cell; the reward waits for its button";
    ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->oneBtnPopUp)) << f->lastError();
    EXPECT_EQ(Cells(*f), c.cellsAfterPress) << c.text;
    EXPECT_FALSE(f->IsOpen(f->ui()->popups->oneBtnPopUp));
  }
}

TEST(RewardTile, NoEnergyConsumeFreesTheNextRollFromTheLandingOn) {
  auto f = Play({Start(), F::Reward(RewardType::NO_ENERGY_CONSUME), Plain(), Key(), Door()});
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  // Set at the landing, before its pop-up opens.
  EXPECT_TRUE(f->player()->isNoEnergyConsume);
  ASSERT_TRUE(f->StepUntilOpen(f->ui()->popups->oneBtnPopUp));
  EXPECT_EQ(f->PopupText(f->ui()->popups->oneBtnPopUp),
            "No energy will consume for a next dice roll");
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->oneBtnPopUp));
  ASSERT_TRUE(f->StepUntilIdle());
  // This roll is the free one: the bar stays at 9 and the flag is cleared, so the roll after it
  // costs a cell again, 9 - 1 = 8.
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  EXPECT_EQ(Cells(*f), 9) << "the free roll used no cell";
  EXPECT_FALSE(f->player()->isNoEnergyConsume);
  ASSERT_TRUE(f->StepUntilOpen(f->ui()->popups->oneBtnPopUp)); // the clue
  ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->oneBtnPopUp));
  ASSERT_TRUE(f->StepUntilIdle());
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  EXPECT_EQ(Cells(*f), 8);
}

TEST(RewardTile, RewardsWithoutAnEffectOnlyPlayTheSoundAndMarkTheTile) {
  for (RewardType r :
       {RewardType::NONE, RewardType::KEYS, RewardType::LOCKS, RewardType::MAGINSTICK}) {
    auto f = Play({Start(), F::Reward(r), Key(), Door()});
    ASSERT_TRUE(f->StepToObjectiveAndClose());
    f->engine().audio.ClearPlayed();
    ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
    // There is no pop-up to wait for, so three seconds pass to give an unwanted one the time to
    // appear. The tile is still marked as used.
    f->harness().StepSeconds(3.0);
    EXPECT_FALSE(f->IsOpen(f->ui()->popups->oneBtnPopUp)) << game::ToString(r);
    EXPECT_TRUE(f->tile(1)->isOccupied);
    EXPECT_EQ(Stars(*f), 0);
    EXPECT_EQ(Cells(*f), 9);
  }
}

TEST(ClueTile, ShowsItsTextAfterOneSecond) {
  auto f = Play({Start(), F::Clue("The key lies two tiles ahead."), Key(), Door()});
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  ASSERT_TRUE(f->StepUntilOpen(f->ui()->popups->oneBtnPopUp));
  EXPECT_EQ(f->PopupText(f->ui()->popups->oneBtnPopUp), "The key lies two tiles ahead.");
  // The one-button pop-up also carries rewards and notices, so its type is checked as well as its
  // words.
  auto* generic = f->ui()->popups->oneBtnPopUp->gameObject().GetComponent<game::GenericPopUp>();
  EXPECT_EQ(generic->popUpType, game::GenericPopTypeEnum::CLUE);
}

TEST(ExitDoorTile, WithoutTheKeyAsksForItAgainOnEveryLanding) {
  auto f = Play({Start(), Door(), Plain(), Key()});
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  // On the second turn 1 + 4 = 5, which on a ring of four is tile 1 again. The key on tile 3 is
  // only passed, and a passed tile has no effect, so the door still asks for it. Without the
  // re-arming by the button, the door would count as used and stay silent.
  for (int landing = 1; landing <= 2; ++landing) {
    // First from the start, then once round the ring of four back onto the door (past the key).
    ASSERT_TRUE(f->RollAndWalk(landing == 1 ? 1 : 4)) << f->lastError();
    ASSERT_EQ(f->currentTileIndex(), 1);
    ASSERT_TRUE(f->StepUntilOpen(f->ui()->popups->oneBtnPopUp)) << "landing " << landing;
    EXPECT_EQ(f->PopupText(f->ui()->popups->oneBtnPopUp), "Find the Exit Key");
    EXPECT_TRUE(f->tile(1)->isOccupied);
    ASSERT_TRUE(f->ClickPopupButton(f->ui()->popups->oneBtnPopUp));
    EXPECT_FALSE(f->tile(1)->isOccupied) << "the button re-arms the door";
    EXPECT_FALSE(f->controller()->isGameWin);
    ASSERT_TRUE(f->StepUntilIdle());
  }
}

TEST(KeyTile, HoldsTheKeyHidesTheLevelsKeyHintAndReArmsTheHintButton) {
  auto f = Play({Start(), Key(), Plain(), Door()}, 4); // level 5
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  // KeyHintOf takes the level number, 5, and not the index 4. The hint is shown and the button
  // disabled by hand so that the changes made by the key can be seen.
  f->ui()->hints->KeyHintOf(5)->SetActive(true);
  f->ui()->hints->hintBtnWithAd->interactable = false;
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  EXPECT_TRUE(f->player()->hasExitKey);
  EXPECT_FALSE(f->ui()->hints->KeyHintOf(5)->activeSelf());
  // 3.2 s after the landing; the walk's 4.5 s pause has passed by now.
  EXPECT_TRUE(f->ui()->hints->hintBtnWithAd->interactable);
  EXPECT_TRUE(f->ui()->hints->activebulb->activeSelf());
  EXPECT_FALSE(f->ui()->hints->deActivebulb->activeSelf());
}

} // namespace

namespace {

TEST(RewardTile, TwoGemsInQuickSuccessionFlyTheirStarsOneAfterTheOther) {
  using namespace effects_test;
  // Level 2: no re-roll window, so the second gem is reached while the first star still flies.
  auto f = Play({Start(), F::Reward(game::RewardType::GEMS), F::Reward(game::RewardType::GEMS),
                 Key(), Door()},
                1);
  ASSERT_TRUE(f->StepToObjectiveAndClose());
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  // The first flight starts 0.5 s after the landing, so by now it is under way. It pays its star
  // 3.8 s after it started, which leaves time for the second roll.
  f->harness().StepSeconds(0.6);
  ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
  engine::SceneObject& star = *f->ui()->animations->flyingStar;
  // Every star paid from here comes home in sight: the flying star shows in the frame before.
  int paid = Stars(*f);
  bool shownBefore = star.activeInHierarchy();
  ASSERT_TRUE(f->harness().StepUntil(
      [&] {
        // The order in here matters: the star count is compared while shownBefore still describes
        // the frame before, and only then is shownBefore refreshed for the next frame.
        const int stars = Stars(*f);
        if (stars > paid) {
          EXPECT_TRUE(shownBefore) << "star " << stars << " was paid unseen";
          paid = stars;
        }
        shownBefore = star.activeInHierarchy();
        return paid == 2;
      },
      15.0));
}

} // namespace

namespace {

// A clue is the level's own words; where they have gone stale (they lead to a key the player
// already holds) a plain line under them says so.
TEST(StaleClue, AKeyClueReadOnceTheKeyIsHeldSaysSoUnderItsWords) {
  using namespace effects_test;
  struct Case {
    const char* name;
    std::vector<game::TileContent> tiles; // the clue is the third tile, walked onto one by one
    const char* clue;
    // An empty note means that none may show, as for a clue that is still of use.
    const char* note;
  };
  const Case cases[] = {
      {"a key clue after the key",
       {Start(), Key(), F::Clue("The key is 7 tiles ahead."), Door()},
       "The key is 7 tiles ahead.",
       "You already have the key"},
      {"a key clue before the key",
       {Start(), F::TileOf(game::TileType::None), F::Clue("The key is the very next tile."), Key(),
        Door()},
       "The key is the very next tile.",
       ""},
      {"a door clue after the key",
       {Start(), Key(), F::Clue("The exit door is 8 tiles ahead."), Door()},
       "The exit door is 8 tiles ahead.",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = Play(c.tiles);
    ASSERT_TRUE(f->StepToObjectiveAndClose()) << f->lastError();
    ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
    ASSERT_TRUE(f->StepUntilIdle());
    f->harness().StepSeconds(6.0); // the key's flight, if it was the key
    ASSERT_TRUE(f->RollAndWalk(1)) << f->lastError();
    ASSERT_TRUE(f->harness().StepUntil(
        [&] { return f->PopupText(f->ui()->popups->oneBtnPopUp) == c.clue; }, 4.0));
    EXPECT_EQ(f->PopupText(f->ui()->popups->oneBtnPopUp), c.clue) << "the clue's words stay";
    const engine::SceneObject* note = f->harness().Find("NoticeNote");
    // The note object may be absent or hidden. Both read as an empty string, so one comparison
    // covers the cases with and without a note.
    const std::string shown = note && note->activeInHierarchy()
                                  ? note->GetComponent<engine::Text>()->text()
                                  : std::string();
    EXPECT_EQ(shown, c.note);
  }
}

} // namespace

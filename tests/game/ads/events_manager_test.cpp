/*
 * Checks which analytics events the game sends, with what values and in what order. Most tests
 * build an AdsGame, step a frame so start-up events are recorded, note the event count, trigger
 * one action and compare the records from that count on. Tests that call the senders directly skip
 * the scene load, which keeps level events out of the comparison. The remaining tests cover events
 * raised by play itself, running without services, and a second copy of the manager object.
 */
#include "game/ads/events_manager.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "game/ads/ads_objects.hpp"
#include "game/board/player.hpp"
#include "tests/game/ads/ads_fixture.hpp"

namespace {

using ads_test::AdsGame;
using services::DesignEvent;
using services::EventRecord;
using services::MeasurementEvent;
using services::ProgressionEvent;
using services::ProgressionStatus;
using testing_support::GamePlayFixture;

// Like AdsGame's DesignIds, but limited to records from a given position, so a test can ignore
// what was sent before its own action.
std::vector<std::string> DesignIdsFrom(const AdsGame& g, size_t from) {
  std::vector<std::string> ids;
  for (const auto& r : g.EventsFrom(from)) {
    if (const auto* d = std::get_if<DesignEvent>(&r))
      ids.push_back(d->id);
  }
  return ids;
}

// The level index counts from zero while event names count from one, so index 2 must appear as
// Level3 in each of the three events.
TEST(EventsManager, SettingUpLevelThreeSendsItsThreeEventsInOrder) {
  AdsGame g({.levelIndex = 2});
  g.h().Step();
  const std::vector<EventRecord> expected = {
      ProgressionEvent{ProgressionStatus::Start, "Tavlon", "Episode1", "Level3", 0},
      MeasurementEvent{"Level_3_Started", {}},
      DesignEvent{"Gameplay:Episode1:Level3", 0.0f},
  };
  const auto events = g.Events();
  // Guards the begin() + 3 below, which would run past the end of a shorter list. Later events are
  // allowed; just the first three are compared.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(std::vector<EventRecord>(events.begin(), events.begin() + 3), expected);
  EXPECT_EQ(g.LogCount("Prog:: Start:Episode1:Level3"), 1u);
}

TEST(EventsManager, TheLevelSequencesSendProgressionMeasurementAndDesignInOrder) {
  struct Case {
    void (*send)(int);
    ProgressionStatus status;
    const char* measurement;
  };
  for (const Case c :
       {Case{game::LogLevelCompleted, ProgressionStatus::Complete, "Level_12_Completed"},
        Case{game::LogLevelFailed, ProgressionStatus::Fail, "Level_12_Failed"},
        Case{game::LogLevelStarted, ProgressionStatus::Start, "Level_12_Started"}}) {
    // Each case gets a fresh game, so records and log lines from one status cannot leak into the
    // next.
    AdsGame g({.loadScene = false});
    g.h().Step();
    const size_t from = g.EventCount();
    c.send(12);
    const std::vector<EventRecord> expected = {
        ProgressionEvent{c.status, "Tavlon", "Episode1", "Level12", 0},
        MeasurementEvent{c.measurement, {}},
        DesignEvent{"Gameplay:Episode1:Level12", 0.0f},
    };
    // Compares the whole tail of the list, so an extra, missing or reordered event fails, not just
    // a wrong value.
    EXPECT_EQ(g.EventsFrom(from), expected) << c.measurement;
  }
}

TEST(EventsManager, DesignEventsOfTheCatalogueCarryTheLevelNumberAndTheValueZero) {
  AdsGame g({.loadScene = false});
  g.h().Step();
  game::EventsManager& e = *game::EventsManager::Instance;
  struct Case {
    // A std::function is needed because these lambdas capture the manager, whereas the free
    // functions in the sequence test fit a plain function pointer.
    std::function<void(int)> send;
    const char* id;
  };
  const Case cases[] = {
      {[&](int n) { e.LogDesignEvent(n); }, "Gameplay:Episode1:Level7"},
      {[&](int n) { e.PunishmentPopUp_DesignEvent(n); },
       "Gameplay:PunishmentPopUpAppeared:Episode1:Level7"},
      {[&](int n) { e.PunishmentPopUp_WatchAdButton_DesignEvent(n); },
       "Gameplay:PunishmentPopUp:Ad_Button_Clicked:Episode1:Level7"},
      {[&](int n) { e.PunishmentPopUp_ProceedButton_DesignEvent(n); },
       "Gameplay:PunishmentPopUp:Proceed_Button_Clicked:Episode1:Level7"},
      {[&](int n) { e.PunishmentPopUp_AdWatched_DesignEvent(n); },
       "Gameplay:PunishmentPopUp:Ad_Has_Been_Watched:Episode1:Level7"},
  };
  for (const Case& c : cases) {
    const size_t from = g.EventCount();
    c.send(7);
    EXPECT_EQ(g.EventsFrom(from), (std::vector<EventRecord>{DesignEvent{c.id, 0.0f}})) << c.id;
  }
}

TEST(EventsManager, AProgressionEventIsLoggedThenSent) {
  AdsGame g({.loadScene = false});
  g.h().Step();
  const size_t from = g.EventCount();
  // All the arguments differ, so swapped fields would be noticed. The log line carries the status
  // and the last two strings; the first string and the score of 5 are checked through the record
  // alone.
  game::EventsManager::Instance->LogProgressionEvent(ProgressionStatus::Fail, "W", "P", "Ph", 5);
  EXPECT_EQ(g.LogCount("Prog:: Fail:P:Ph"), 1u);
  EXPECT_EQ(g.EventsFrom(from), (std::vector<EventRecord>{
                                    ProgressionEvent{ProgressionStatus::Fail, "W", "P", "Ph", 5}}));
}

TEST(EventsManager, SendDesignEventSendsTheIdWithoutAValue) {
  AdsGame g({.loadScene = false});
  g.h().Step();
  const size_t from = g.EventCount();
  game::SendDesignEvent(g.h().engine(), "Gameplay:No_Internt_Popup");
  // An absent value is not the same as zero: this sender must leave the value empty, while the
  // manager's own design events carry 0.0f.
  EXPECT_EQ(g.EventsFrom(from),
            (std::vector<EventRecord>{DesignEvent{"Gameplay:No_Internt_Popup", std::nullopt}}));
  EXPECT_EQ(game::ProductAnalyticsService(g.h().engine()), g.host->analytics.get());
}

TEST(EventsManager, ALockOfFifteenSecondsInLevelFiveSendsItsTwoDesignEventsInOrder) {
  using game::TileType;
  // The punishment tile sits one step after the start, so a roll of 1 lands on it. The level is
  // placed at index 4, which the events report as level 5.
  const auto level = GamePlayFixture::MakeLevel({
      GamePlayFixture::TileOf(TileType::START_TILE),
      GamePlayFixture::Punishment(game::PunishmentType::LOCK_15_SEC),
      GamePlayFixture::TileOf(TileType::None),
      GamePlayFixture::TileOf(TileType::KEY),
      GamePlayFixture::TileOf(TileType::None),
      GamePlayFixture::TileOf(TileType::EXITDOOR),
  });
  AdsGame g({.levelIndex = 4, .content = GamePlayFixture::ContentWithLevel(level, 4)});
  ASSERT_TRUE(g.f.StepToObjectiveAndClose());
  // Taken after the objective is closed, so events from level start are left out.
  const size_t from = g.EventCount();
  ASSERT_TRUE(g.f.RollAndWalk(1)) << g.f.lastError();
  // Gives the pop-up time to appear, since its event is expected after the one for the punishment
  // itself.
  g.h().StepSeconds(2.0);
  std::vector<std::string> ids;
  for (const std::string& id : DesignIdsFrom(g, from)) {
    // Dice-roll counters are also design events and would shift the positions checked below, so
    // they are dropped first.
    if (!id.starts_with("Gameplay:Level_Number5:Dice_Roll_Count_"))
      ids.push_back(id);
  }
  ASSERT_GE(ids.size(), 2u);
  EXPECT_EQ(ids[0], "Gameplay:Level_Number5Punishment:LOCK_15_SEC");
  EXPECT_EQ(ids[1], "Gameplay:PunishmentPopUpAppeared:Episode1:Level5");
}

TEST(EventsManager, WithoutServicesTheSendersDoNothing) {
  testing_support::GameHarness h;
  engine::SceneObject& obj = game::CreateFirebaseObject(h.engine());
  obj.SetActive(true);
  EXPECT_EQ(game::ProductAnalyticsService(h.engine()), nullptr);
  game::SendDesignEvent(h.engine(), "Gameplay:Nothing");
  game::LogLevelStarted(2);
  // The progression line is logged even though there is no service to receive the event.
  EXPECT_EQ(h.log().Count("Prog:: Start:Episode1:Level2"), 1u);
  h.Step();
  EXPECT_TRUE(h.log().Contains("FirebaseManager: no app-measurement service is running"));
}

TEST(EventsManager, SurvivesSceneLoadsAndALaterCopyRemovesItself) {
  AdsGame g;
  g.h().Step();
  // Kept as a raw pointer to compare identity later: both the duplicate and the scene reload must
  // leave this same instance registered.
  game::EventsManager* first = game::EventsManager::Instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(g.firebaseObj->persistent());
  engine::SceneObject& copy = game::CreateFirebaseObject(g.engine());
  copy.SetActive(true);
  // The duplicate's components are looked up after a frame has passed. The scene object itself
  // must still exist, because the checks below call into it; what disappears is its two managers.
  g.h().Step();
  EXPECT_EQ(copy.GetComponent<game::EventsManager>(), nullptr);
  EXPECT_EQ(copy.GetComponent<game::FirebaseManager>(), nullptr);
  // The constructor has already loaded the scene once, so this is a reload, which a non-persistent
  // manager object would not be expected to survive.
  g.f.Load();
  g.h().Step();
  EXPECT_EQ(game::EventsManager::Instance.get(), first);
}

} // namespace

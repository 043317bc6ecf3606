// An empty energy bar is never a wall: where neither choice of its pop-up works now (no ad can
// be shown, and the stars are short of the price), the notice that says so offers what the
// player can still do: buy the stars missing in the store when the coins allow (they then pay
// the price), or leave the level. Played as a player does, by clicks on what shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/net/reachability.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/board/store_offers.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "tests/game/ads/ads_fixture.hpp"

namespace {

using ads_test::AdsGame;
using ads_test::AdsGameOptions;
using F = testing_support::GamePlayFixture;

constexpr const char* kNoVideo = "No video available right now";
constexpr const char* kNoInternet = "OOPS! INTERNET CONNECTION IS REQUIRED";
constexpr const char* kNotEnoughStars = "Not Enough Stars. Please watch Ad to continue";

// The ways the energy pop-up's advertisement finds none.
struct Outage {
  const char* name;
  double fillRate;
  bool failDisplays;
  bool offline;
  const char* notice; // what the player reads after pressing "Watch ad"
};
constexpr Outage kOutages[] = {
    {"no fill", 0.0, false, false, kNoVideo},
    {"failing displays", 1.0, true, false, kNoVideo},
    {"offline", 1.0, false, true, kNoInternet},
};

game::GameContent LongLevel() {
  std::vector<game::TileContent> tiles{F::TileOf(game::TileType::START_TILE)};
  for (int i = 0; i < 12; ++i)
    tiles.push_back(F::TileOf(game::TileType::None));
  tiles.push_back(F::TileOf(game::TileType::KEY));
  tiles.push_back(F::TileOf(game::TileType::EXITDOOR));
  return F::ContentWithLevel(F::MakeLevel(std::move(tiles)), 1);
}

// Level 2 of a long ring, with the player's wallet saved from earlier runs.
struct Wall {
  Wall(const Outage& o, int stars, int coins, game::GameContent content = LongLevel())
      : g(Options(o, std::move(content))) {
    g.engine().prefs().SetInt("Stars", stars);
    g.engine().prefs().SetInt("Coins", coins);
    if (o.offline)
      g.engine().network.Force(false);
  }
  static AdsGameOptions Options(const Outage& o, game::GameContent content) {
    AdsGameOptions options;
    options.content = std::move(content);
    options.levelIndex = 1;
    options.fillRate = o.fillRate;
    options.failDisplays = o.failDisplays;
    return options;
  }

  // Ten one-step rolls: the bar is empty and its pop-up waits.
  bool EmptyTheBar() {
    if (!g.f.StepToObjectiveAndClose())
      return false;
    for (int roll = 0; roll < 10; ++roll) {
      if (!g.f.RollAndWalk(1))
        return false;
    }
    g.h().StepSeconds(2.0); // the ad network has had its time to fill, or not
    return g.f.StepUntilOpen(ui().popups->twoBtnPopUp, 3.0);
  }
  // Presses a choice of the energy pop-up and waits for the notice over it.
  bool Choose(int button, const std::string& notice) {
    if (!g.f.ClickPopupButton(ui().popups->twoBtnPopUp, button))
      return false;
    return g.h().StepUntil(
        [&] {
          return g.f.IsOpen(ui().popups->oneBtnPopUp) &&
                 g.f.PopupText(ui().popups->oneBtnPopUp) == notice;
        },
        3.0);
  }
  // Clicks a button by name once what it lies on has come to rest.
  bool Click(const char* name) {
    g.h().StepSeconds(1.0);
    engine::SceneObject* o = g.h().Find(name);
    const auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!b) {
      error = std::string("no button ") + name;
      return false;
    }
    if (!g.h().Click(*b)) {
      error = g.h().lastError();
      return false;
    }
    g.h().Step(2);
    return true;
  }
  // Whether a button by that name shows and takes a click where it is.
  bool Offers(const char* name) {
    engine::SceneObject* o = g.h().Find(name);
    return o && o->activeInHierarchy();
  }
  std::string Note() {
    engine::SceneObject* o = g.h().Find("NoticeNote");
    const auto* t = o && o->activeInHierarchy() ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : std::string();
  }
  bool Shows(const char* name) {
    engine::SceneObject* o = g.h().Find(name);
    return o && o->activeInHierarchy();
  }
  game::UiManager& ui() { return *g.f.ui(); }
  int Stars() { return g.engine().prefs().GetInt("Stars"); }
  int Coins() { return g.engine().prefs().GetInt("Coins"); }

  AdsGame g;
  std::string error;
};

TEST(EnergyWall, TheNoticeOffersTheStoreAndTheStarsBoughtThereThenPay) {
  for (const Outage& o : kOutages) {
    SCOPED_TRACE(o.name);
    Wall w(o, 3, 100);
    ASSERT_TRUE(w.EmptyTheBar());
    ASSERT_TRUE(w.Choose(1, o.notice)) << w.g.f.lastError();
    EXPECT_EQ(w.g.f.PopupText(w.ui().popups->oneBtnPopUp), o.notice) << "the quoted notice stays";
    EXPECT_TRUE(w.Offers("BuyStarsBtn"));
    EXPECT_TRUE(w.Offers("LeaveLevelBtn"));
    EXPECT_NE(w.Note().find("Buy stars"), std::string::npos) << w.Note();

    ASSERT_TRUE(w.Click("BuyStarsBtn")) << w.error;
    EXPECT_FALSE(w.g.f.IsOpen(w.ui().popups->oneBtnPopUp));
    ASSERT_TRUE(w.Shows("StorePanel")) << "the store opens over the energy pop-up";
    EXPECT_TRUE(w.g.f.IsOpen(w.ui().popups->twoBtnPopUp));
    ASSERT_TRUE(w.Click("Buy3Stars")) << w.error;
    EXPECT_EQ(w.Stars(), 6);
    EXPECT_EQ(w.Coins(), 0);
    ASSERT_TRUE(w.Click("CloseStore")) << w.error;
    ASSERT_TRUE(w.g.f.IsOpen(w.ui().popups->twoBtnPopUp)) << "and returns to it";

    // The stars bought count towards the price the pop-up remembered.
    ASSERT_TRUE(w.g.f.ClickPopupButton(w.ui().popups->twoBtnPopUp, 0)) << w.g.f.lastError();
    w.g.h().Step(2);
    EXPECT_FALSE(w.g.f.IsOpen(w.ui().popups->twoBtnPopUp));
    EXPECT_FALSE(w.g.f.IsOpen(w.ui().popups->oneBtnPopUp)) << "no \"Not Enough Stars\" now";
    EXPECT_EQ(w.Stars(), 1);
    EXPECT_EQ(w.g.f.energy()->currentEnergyCells, game::EnergyContainer::kCells);
    EXPECT_TRUE(w.g.f.RollAndWalk(1)) << "play goes on: " << w.g.f.lastError();
  }
}

TEST(EnergyWall, WithTooFewCoinsTheNoticeOffersLeavingAndTheLevelIsPlayedAgain) {
  for (const Outage& o : kOutages) {
    SCOPED_TRACE(o.name);
    Wall w(o, 3, 99); // two stars short: 100 coins would buy three
    ASSERT_TRUE(w.EmptyTheBar());
    ASSERT_TRUE(w.Choose(1, o.notice)) << w.g.f.lastError();
    EXPECT_FALSE(w.Offers("BuyStarsBtn"));
    ASSERT_TRUE(w.Offers("LeaveLevelBtn"));
    EXPECT_NE(w.Note().find("Leave"), std::string::npos) << w.Note();

    // Staying brings the energy pop-up back; leaving asks first, then goes home.
    ASSERT_TRUE(w.Click("LeaveLevelBtn")) << w.error;
    ASSERT_TRUE(w.g.f.IsOpen(w.ui().popups->warningPopUp));
    ASSERT_TRUE(w.g.f.ClickPopupButton(w.ui().popups->warningPopUp, 1)) << w.g.f.lastError();
    w.g.h().Step(2);
    ASSERT_TRUE(w.g.f.IsOpen(w.ui().popups->twoBtnPopUp));
    ASSERT_TRUE(w.Choose(1, o.notice)) << w.g.f.lastError();
    ASSERT_TRUE(w.Click("LeaveLevelBtn")) << w.error;
    ASSERT_TRUE(w.g.f.ClickPopupButton(w.ui().popups->warningPopUp, 0)) << w.g.f.lastError();
    w.g.h().Step(3);
    EXPECT_EQ(w.g.engine().scenes.activeSceneName(), "splash");
    EXPECT_EQ(w.g.engine().prefs().GetInt("STARTING_LEVEL", -1), 1) << "the same level next";
    EXPECT_EQ(w.Stars(), 3) << "nothing was paid";
    EXPECT_EQ(w.Coins(), 99);
  }
}

TEST(EnergyWall, TheWayOutShowsOnlyWhereNeitherChoiceWorks) {
  struct Case {
    const char* name;
    double fillRate;
    int stars;
    int button; // 0: Pay, 1: Watch ad
    const char* notice;
    bool wayOut;
  };
  const Case cases[] = {
      // An ad is ready: "Not Enough Stars" still sends the player to it.
      {"stars short, an ad ready", 1.0, 3, 0, kNotEnoughStars, false},
      // No ad: the notice of Pay offers the way out as well.
      {"stars short, no ad", 0.0, 3, 0, kNotEnoughStars, true},
      // Pay works: the notice of the failed ad leaves the player that choice.
      {"no ad, stars enough", 0.0, 5, 1, kNoVideo, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wall w({c.name, c.fillRate, false, false, c.notice}, c.stars, 500);
    ASSERT_TRUE(w.EmptyTheBar());
    ASSERT_TRUE(w.Choose(c.button, c.notice)) << w.g.f.lastError();
    EXPECT_EQ(w.Offers("LeaveLevelBtn"), c.wayOut);
    EXPECT_EQ(w.Offers("BuyStarsBtn"), c.wayOut);
    EXPECT_EQ(w.Note().empty(), !c.wayOut) << w.Note();
  }
}

TEST(EnergyWall, TheWayOutGoesWithItsNoticeAndComesBackWithTheNext) {
  Wall w(kOutages[0], 3, 100);
  ASSERT_TRUE(w.EmptyTheBar());
  ASSERT_TRUE(w.Choose(1, kNoVideo)) << w.g.f.lastError();
  ASSERT_TRUE(w.Offers("BuyStarsBtn"));
  ASSERT_TRUE(w.g.f.ClickPopupButton(w.ui().popups->oneBtnPopUp)) << w.g.f.lastError();
  w.g.h().Step(2);
  ASSERT_TRUE(w.g.f.ClickPopupButton(w.ui().popups->twoBtnPopUp, 0)) << w.g.f.lastError();
  ASSERT_TRUE(w.g.h().StepUntil([&] { return w.g.f.IsOpen(w.ui().popups->oneBtnPopUp); }, 2.0));
  EXPECT_EQ(w.g.f.PopupText(w.ui().popups->oneBtnPopUp), kNotEnoughStars);
  EXPECT_TRUE(w.Offers("BuyStarsBtn")) << "no ad and short: the way out again";
}

TEST(EnergyWall, OtherMessagesOfTheNoticeShowNoWayOut) {
  // After the wall, the same pop-up opens for a clue: its own message only.
  std::vector<game::TileContent> tiles{F::TileOf(game::TileType::START_TILE)};
  for (int i = 0; i < 10; ++i)
    tiles.push_back(F::TileOf(game::TileType::None));
  tiles.push_back(F::Clue("The key is 2 tiles ahead."));
  tiles.push_back(F::TileOf(game::TileType::None));
  tiles.push_back(F::TileOf(game::TileType::KEY));
  tiles.push_back(F::TileOf(game::TileType::EXITDOOR));
  Wall w(kOutages[0], 3, 100, F::ContentWithLevel(F::MakeLevel(std::move(tiles)), 1));
  ASSERT_TRUE(w.EmptyTheBar());
  ASSERT_TRUE(w.Choose(1, kNoVideo)) << w.g.f.lastError();
  ASSERT_TRUE(w.Click("BuyStarsBtn")) << w.error;
  ASSERT_TRUE(w.Click("Buy3Stars")) << w.error;
  ASSERT_TRUE(w.Click("CloseStore")) << w.error;
  ASSERT_TRUE(w.g.f.ClickPopupButton(w.ui().popups->twoBtnPopUp, 0)) << w.g.f.lastError();
  w.g.h().Step(2);
  ASSERT_TRUE(w.g.f.RollAndWalk(1)) << w.g.f.lastError(); // onto the clue
  ASSERT_TRUE(w.g.h().StepUntil(
      [&] { return w.g.f.PopupText(w.ui().popups->oneBtnPopUp) == "The key is 2 tiles ahead."; },
      3.0));
  EXPECT_FALSE(w.Offers("BuyStarsBtn"));
  EXPECT_FALSE(w.Offers("LeaveLevelBtn"));
  EXPECT_EQ(w.Note(), "");
}

TEST(EnergyWall, PayLooksUnaffordableWhileTheStarsAreShortAndStillSaysWhy) {
  const auto face = [](Wall& w) {
    return w.ui().popups->twoBtnPopUp->btnOne->gameObject().GetComponent<engine::Image>()->color;
  };
  engine::vec4 affordable;
  {
    Wall enough(kOutages[0], 5, 0);
    ASSERT_TRUE(enough.EmptyTheBar());
    affordable = face(enough);
  }
  Wall w(kOutages[0], 3, 100);
  ASSERT_TRUE(w.EmptyTheBar());
  const engine::vec4 grey = face(w);
  EXPECT_NE(grey, affordable);
  EXPECT_LT(std::max({grey.r, grey.g, grey.b}) - std::min({grey.r, grey.g, grey.b}), 0.1f)
      << "a grey face, not the colour of a choice";
  ASSERT_TRUE(w.Choose(0, kNotEnoughStars)) << "it still presses, and the notice says why";

  // Stars bought at the wall make it affordable again.
  ASSERT_TRUE(w.Click("BuyStarsBtn")) << w.error;
  ASSERT_TRUE(w.Click("Buy3Stars")) << w.error;
  EXPECT_EQ(face(w), affordable);
}

} // namespace

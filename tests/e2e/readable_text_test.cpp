// Every word the game shows reads on what it is drawn on: 4.5:1 for body text, 3:1 for large
// text. A polite bot plays the whole game from the consent to the last level (every pop-up,
// notice and advertisement it meets), and the screens it never opens (settings, stores, the
// hint pop-up, the home confirmation) are opened as a player does; at every frame where what
// shows changed, every label is measured against the colours under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/world_label.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/autoplay/autoplay_bot.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/autoplay/transcript.hpp"
#include "game/board/tile.hpp"
#include "game/scenes/main_menu_scene.hpp"
#include "game/scenes/scene_registry.hpp"
#include "game/scenes/style.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "services/service_settings.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/gameplay_fixture.hpp"
#include "tests/support/text_contrast.hpp"

namespace {

using testing_support::TextContrast;

constexpr testing_support::LargeText kLarge{game::style::type::kLargeText,
                                            game::style::type::kLargeBoldText};

// What shows, cheaply: which labels are drawn, with which text and colour.
size_t ShownSignature(const engine::Engine& engine) {
  size_t h = 0;
  std::function<void(const engine::SceneObject&)> walk = [&](const engine::SceneObject& o) {
    if (!o.activeSelf())
      return;
    for (const auto& c : o.components()) {
      if (const auto* t = dynamic_cast<const engine::Text*>(c.get()); t && t->enabled())
        h = h * 1000003u ^ (reinterpret_cast<size_t>(t) + t->version());
      if (const auto* b = dynamic_cast<const engine::Button*>(c.get()))
        h = h * 31u + (b->interactable ? 1u : 2u);
    }
    for (const auto& child : o.children())
      walk(*child);
  };
  for (const auto* roots : {&engine.sceneRoots(), &engine.persistentRoots()}) {
    for (const auto& root : *roots)
      walk(*root);
  }
  return h;
}

// Measures what shows whenever it changed; keeps each label's worst reading.
class ContrastWatch {
public:
  explicit ContrastWatch(const engine::Engine& engine) : engine_(engine) {}

  void Look(const std::string& where) {
    const size_t now = ShownSignature(engine_);
    if (now == last_)
      return;
    last_ = now;
    for (TextContrast& c : testing_support::ShownTextContrasts(engine_, kLarge)) {
      const std::string key = c.label + "|" + c.text;
      auto it = worst_.find(key);
      if (it == worst_.end() || c.ratio < it->second.first.ratio)
        worst_[key] = {std::move(c), where};
    }
  }

  bool Saw(std::string_view label) const {
    return std::any_of(worst_.begin(), worst_.end(),
                       [label](const auto& entry) { return entry.second.first.label == label; });
  }

  void ExpectAllReadable() const {
    std::vector<std::pair<TextContrast, std::string>> all;
    for (const auto& [key, reading] : worst_)
      all.push_back(reading);
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return a.first.ratio < b.first.ratio; });
    EXPECT_GT(all.size(), 10u) << "hardly any labels were seen";
    for (const auto& [c, where] : all)
      EXPECT_GE(c.ratio, c.needed) << Describe(c) << " (" << where << ")";
    std::cout << "  " << all.size() << " labels read\n";
    // The least readable ones, for the record.
    for (size_t i = 0; i < std::min<size_t>(8, all.size()); ++i)
      std::cout << "  worst " << i + 1 << ": " << Describe(all[i].first) << "\n";
  }

private:
  const engine::Engine& engine_;
  size_t last_ = 0;
  std::map<std::string, std::pair<TextContrast, std::string>> worst_;
};

std::unique_ptr<testing_support::GameHarness> PreparedGame() {
  auto h = std::make_unique<testing_support::GameHarness>();
  h->engine().log.SetEchoToStderr(false);
  const auto& content = testing_support::GamePlayFixture::AssetContent();
  services::ServiceSettings settings;
  settings.eventsInMemoryOnly = true;
  settings.adNetwork = game::FastAdNetwork(settings.adNetwork);
  game::PrepareUnattendedGame(h->engine(), settings, content,
                              game::FrontEndSettingsFrom(content.tuning, h->engine().log));
  return h;
}

TEST(ReadableText, EveryLabelOfAWholeGameReadsOnWhatItIsDrawnOn) {
  auto h = PreparedGame();
  engine::Engine& e = h->engine();
  ContrastWatch watch(e);
  game::Transcript transcript(e, [](const game::TranscriptEvent&) {});
  game::AutoplayBot bot(e, game::BotPolicy{}, 7);
  e.LoadSceneNow(game::kSplashScene);
  const double end = 1500.0;
  while (!transcript.gameCompleted() && e.time.unscaledTime < end) {
    h->Step();
    transcript.Observe();
    watch.Look(e.scenes.activeSceneName());
    bot.Tick();
  }
  ASSERT_TRUE(transcript.gameCompleted()) << "the bot did not finish the game";
  EXPECT_EQ(transcript.levelsWon(), 6);
  for (const char* met : {"AdCountdown", "InfoText", "CoinsText", "StarNum", "LogoName"})
    EXPECT_TRUE(watch.Saw(met)) << met << " was never seen on the way";
  watch.ExpectAllReadable();
}

// A button of the scene by name, pressed as a player would; the frames after it are looked at.
bool Press(testing_support::GameHarness& h, ContrastWatch& watch, const char* name) {
  engine::SceneObject* o = h.Find(name);
  auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
  if (button == nullptr || !h.Click(*button))
    return false;
  for (int i = 0; i < 30; ++i) {
    h.Step();
    watch.Look(name);
  }
  return true;
}

TEST(ReadableText, TheMenusSettingsStoreAndNoticeRead) {
  auto h = PreparedGame();
  ContrastWatch watch(h->engine());
  h->LoadScene(game::kMainMenuScene);
  h->StepSeconds(0.5);
  watch.Look("menu");
  for (const char* name :
       {game::kSettingButtonName, game::kSettingCloseButtonName, game::kShopButtonName,
        "Buy15Stars", game::kNoticeOkButtonName, game::kShopCloseButtonName}) {
    EXPECT_TRUE(Press(*h, watch, name)) << name << ": " << h->lastError();
  }
  watch.ExpectAllReadable();
}

TEST(ReadableText, TheGamePlaySettingsStoreHintAndHomeConfirmationRead) {
  testing_support::GamePlayFixture f({.levelIndex = 3});
  ContrastWatch watch(f.engine());
  ASSERT_TRUE(f.StepToObjective());
  f.harness().StepSeconds(1.0);
  watch.Look("objective");
  ASSERT_TRUE(f.CloseObjective()) << f.lastError();
  f.harness().StepSeconds(1.0);
  watch.Look("board");
  for (const char* name : {"SettingBtn", "SettingCloseBtn", "StoreBtn", "CloseStore",
                           "HintPopupBtn", "CloseHintPopup", "HomeBtn"}) {
    EXPECT_TRUE(Press(f.harness(), watch, name)) << name << ": " << f.harness().lastError();
  }
  ASSERT_TRUE(f.IsOpen(f.ui()->popups->warningPopUp));
  ASSERT_TRUE(f.ClickPopupButton(f.ui()->popups->warningPopUp, 1)) << f.lastError();
  // The re-roll window counts down over the board.
  f.ForceRoll(2);
  ASSERT_TRUE(f.TapDice());
  ASSERT_TRUE(f.harness().StepUntil(
      [&] { return f.ui()->DiceReRollCheck->gameObject().activeInHierarchy(); }, 10.0));
  for (int i = 0; i < 60; ++i) {
    f.harness().Step();
    watch.Look("re-roll window");
  }
  watch.ExpectAllReadable();
}

// The tiles' captions ("START", "KEY", "EXIT") read on every board wherever the tile lies: each
// stands facing the camera and grows with its distance, so the far tile's caption is as tall on
// screen as the near one's, and none is smaller than the display's smallest words. Measured
// as the renderer lays them (engine/render/world_label.hpp), at a small phone, a tall one and
// a wide screen, on the smallest and the largest ring.
TEST(ReadableText, TileCaptionsReadAsLargeFarAsNearOnEveryBoard) {
  struct Shape {
    int width, height;
  };
  for (const Shape shape : {Shape{540, 960}, Shape{1080, 2400}, Shape{1920, 1080}}) {
    const int last =
        static_cast<int>(testing_support::GamePlayFixture::AssetContent().levels.size()) - 1;
    for (int index : {0, last}) {
      SCOPED_TRACE(testing::Message()
                   << shape.width << "x" << shape.height << ", level index " << index);
      testing_support::GamePlayOptions options;
      options.levelIndex = index;
      options.harness.screenWidth = shape.width;
      options.harness.screenHeight = shape.height;
      testing_support::GamePlayFixture f(std::move(options));
      ASSERT_TRUE(f.StepToObjective());
      const engine::Camera& camera = *f.engine().mainCamera();
      const engine::SceneObject& eye = camera.gameObject();
      const engine::LabelView view{eye.WorldPosition(), eye.Forward(),
                                   engine::vec3(eye.WorldMatrix() * engine::vec4(0, 1, 0, 0))};
      // The display's smallest words, in pixels of this screen.
      const auto* header = f.ui()->header->GetComponent<engine::RectTransform>();
      const float smallest = game::style::type::kSmall * header->ScreenSize().y / header->size.y;
      std::vector<std::pair<std::string, float>> heights;
      const size_t tiles = f.content().levels[static_cast<size_t>(index)].tiles.size();
      for (size_t t = 0; t < tiles; ++t) {
        const engine::SceneObject& tile = f.tile(static_cast<int>(t))->gameObject();
        const engine::SceneObject* label = tile.FindChild("Label");
        const auto* caption = label ? label->GetComponent<engine::Text>() : nullptr;
        if (caption == nullptr || caption->text().empty())
          continue;
        const engine::LabelBasis flat = engine::FlatLabelBasis(label->WorldMatrix(), view);
        const bool pictured = label->GetComponent<engine::Image>() != nullptr;
        const engine::vec3 foot = pictured ? flat.At(engine::kCaptionUnderPicture) : flat.origin;
        const engine::LabelBasis standing = engine::StandingCaptionBasis(foot, flat, view);
        const engine::vec3 low = camera.WorldToScreenPoint(standing.At({0.0f, 0.0f}));
        const engine::vec3 high =
            camera.WorldToScreenPoint(standing.At({0.0f, engine::kCaptionUnderPictureBox.y}));
        heights.emplace_back(caption->text() + " on " + tile.name(), std::abs(high.y - low.y));
      }
      ASSERT_GE(heights.size(), 3u) << "the start, the key and the exit door";
      float tallest = 0.0f;
      for (const auto& [what, h] : heights)
        tallest = std::max(tallest, h);
      for (const auto& [what, h] : heights) {
        EXPECT_GE(h, smallest) << what << " is " << h << " px, under the display's smallest words ("
                               << smallest << " px)";
        EXPECT_GE(h, 0.85f * tallest) << what << " is " << h << " px beside " << tallest << " px";
      }
    }
  }
}

} // namespace

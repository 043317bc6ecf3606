// The celebrations drawn by the GL renderer, in portrait and in landscape: a won level's screen,
// whose stars stand beside the title and put none of their gold on the title's line, and the
// ending after the last level with its totals counted up. TAVLON_SHOTS_DIR, when set, keeps
// each picture as a PNG (docs/contact-sheet is made of such pictures). Skipped where no GL
// context can be made.
#include <gtest/gtest.h>
#ifndef TAVLON_HAS_WINDOW
TEST(CelebrationPicture, NeedsTheWindowBackends) {
  GTEST_SKIP() << "built without the window backends (TAVLON_WINDOW=OFF)";
}
#else
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/content/level_content.hpp"
#include "game/scenes/main_menu_scene.hpp"
#include "game/ui/level_end_screens.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "platform/glfw/offscreen_renderer.hpp"
#include "platform/glfw/png_file.hpp"
#include "services/service_settings.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

using engine::vec2;

struct Shape {
  const char* name;
  int width;
  int height;
};

const Shape kShapes[] = {{"Portrait540x960", 540, 960}, {"Landscape1920x1080", 1920, 1080}};

std::string ShapeName(const testing::TestParamInfo<Shape>& info) {
  return info.param.name;
}

testing_support::HarnessOptions HarnessFor(const Shape& s) {
  testing_support::HarnessOptions o;
  o.screenWidth = s.width;
  o.screenHeight = s.height;
  return o;
}

// A drawn frame, top row first.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  // The pixel at screen coordinates (origin bottom-left).
  const uint8_t* At(int x, int y) const {
    return &rgb[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                 static_cast<size_t>(x)) *
                3];
  }
};

Frame Draw(platform::glfw::OffscreenRenderer& offscreen, engine::Engine& e) {
  offscreen.Render(e);
  Frame f;
  f.width = offscreen.width();
  f.height = offscreen.height();
  offscreen.ReadPixels(f.rgb);
  return f;
}

// Keeps the frame as TAVLON_SHOTS_DIR/NAME.png when the variable is set.
void Keep(const Frame& f, const std::string& name) {
  const char* dir = std::getenv("TAVLON_SHOTS_DIR");
  if (dir == nullptr || *dir == '\0')
    return;
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  std::string error;
  EXPECT_TRUE(platform::glfw::WritePng(std::filesystem::path(dir) / (name + ".png"), f.width,
                                       f.height, f.rgb, error))
      << error;
}

// The stars' gold: bright and warm, unlike the title's dark ink and the paper.
bool Gold(const uint8_t* p) {
  return p[0] > 200 && p[1] > 140 && p[1] < 225 && p[2] < 110;
}

// How many gold pixels lie in the screen rectangle (clipped to the frame).
int GoldIn(const Frame& f, vec2 lo, vec2 hi) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(lo.y)); y < std::min(f.height, static_cast<int>(hi.y));
       ++y) {
    for (int x = std::max(0, static_cast<int>(lo.x)); x < std::min(f.width, static_cast<int>(hi.x));
         ++x)
      n += Gold(f.At(x, y)) ? 1 : 0;
  }
  return n;
}

class CelebrationPicture : public testing::TestWithParam<Shape> {};

// Level 1 played as a new player plays it, to its win: a moment after the screen opens the
// stars stand at both ends of the title and none of their gold is on its line of words.
TEST_P(CelebrationPicture, TheWinScreensStarsStandBesideTheTitle) {
  const Shape& s = GetParam();
  testing_support::GamePlayOptions options;
  options.harness = HarnessFor(s);
  testing_support::GamePlayFixture f(std::move(options));
  platform::glfw::OffscreenRenderer offscreen(f.engine().log);
  std::string error;
  if (!offscreen.Create(s.width, s.height, {}, error))
    GTEST_SKIP() << "no GL context here: " << error;
  game::UiManager& ui = *f.ui();
  ASSERT_TRUE(f.StepToObjective());
  auto won = [&] { return f.IsOpen(ui.popups->tutorialWinScreen); };
  for (int round = 0; round < 40 && !won(); ++round) {
    ASSERT_TRUE(f.PlayLikeANewPlayer(
        [&] { return won() || f.OpenPopup() != nullptr || ui.popups->keyFoundPopUp->activeSelf(); },
        300.0))
        << f.lastError();
    if (won())
      break;
    f.harness().StepSeconds(1.5);
    if (game::UiPopUp* popup = f.OpenPopup();
        popup != nullptr && popup != ui.popups->tutorialWinScreen) {
      ASSERT_TRUE(f.ClickPopupButton(popup, 0)) << f.lastError();
    } else if (ui.popups->keyFoundPopUp->activeSelf()) {
      engine::SceneObject* close = ui.popups->keyFoundPopUp->FindChild("CloseKeyFound");
      ASSERT_TRUE(f.harness().Click(*close->GetComponent<engine::Button>()));
    }
  }
  ASSERT_TRUE(won()) << "level 1 was not won";
  f.harness().StepSeconds(1.6); // the panel has flown in, the stars have settled
  const Frame frame = Draw(offscreen, f.engine());
  Keep(frame, std::string("win_") + s.name);

  const auto* title = ui.popups->levelEnd->tutorialWinScreen.title->gameObject()
                          .GetComponent<engine::RectTransform>();
  const vec2 c = title->ScreenCenter();
  const vec2 half = title->ScreenSize() * 0.5f;
  EXPECT_EQ(GoldIn(frame, c - half, c + half), 0) << "gold on the title's line";
  const float reach = half.y * 3.0f; // as far out as the stars stand
  EXPECT_GT(GoldIn(frame, {c.x - half.x - reach, c.y - half.y}, {c.x - half.x, c.y + half.y}), 20)
      << "no star at the title's left end";
  EXPECT_GT(GoldIn(frame, {c.x + half.x, c.y - half.y}, {c.x + half.x + reach, c.y + half.y}), 20)
      << "no star at the title's right end";
}

// A game of one level played to its end by the bot: the ending's totals count up to the
// saved ones, drawn in their places.
TEST_P(CelebrationPicture, TheEndingCountsTheTotalsUp) {
  const Shape& s = GetParam();
  testing_support::GameHarness h(HarnessFor(s));
  h.engine().log.SetEchoToStderr(false);
  platform::glfw::OffscreenRenderer offscreen(h.engine().log);
  std::string error;
  if (!offscreen.Create(s.width, s.height, {}, error))
    GTEST_SKIP() << "no GL context here: " << error;
  game::GameContent content = testing_support::GamePlayFixture::AssetContent();
  content.levels.resize(1);
  services::ServiceSettings settings;
  settings.eventsInMemoryOnly = true;
  settings.adNetwork = game::FastAdNetwork(settings.adNetwork);
  game::PrepareUnattendedGame(h.engine(), settings, content,
                              game::FrontEndSettingsFrom(content.tuning, h.engine().log));
  game::AutoplayOptions autoplay;
  autoplay.frameTime = h.frameTime();
  const game::AutoplayResult run = game::RunAutoplay(h.engine(), autoplay, nullptr);
  ASSERT_TRUE(run.completed) << run.failure;
  const engine::Text& whole = *h.Get("EndingCoins").GetComponent<engine::Text>();
  const engine::Text& shown = *h.Get("EndingCoinsShown").GetComponent<engine::Text>();
  ASSERT_EQ(whole.text(), "Coins: " + std::to_string(run.coins));
  std::vector<std::string> counts{shown.text()};
  for (int frame = 0; frame < 90; ++frame) {
    h.Step();
    if (counts.back() != shown.text())
      counts.push_back(shown.text());
  }
  EXPECT_EQ(shown.text(), whole.text());
  if (run.coins > 10)
    EXPECT_GE(counts.size(), 3u) << "the total jumped to its end";
  EXPECT_EQ(h.Get("EndingStarsShown").GetComponent<engine::Text>()->text(),
            h.Get("EndingStars").GetComponent<engine::Text>()->text());
  Keep(Draw(offscreen, h.engine()), std::string("ending_") + s.name);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CelebrationPicture, testing::ValuesIn(kShapes), ShapeName);

} // namespace

#endif // TAVLON_HAS_WINDOW

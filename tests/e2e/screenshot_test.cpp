// The real scenes drawn off-screen by the GL renderer, checked without golden images: each
// picture must not be blank, and the panel a scene lays out must show in its own colour inside
// the rectangle the layout gives it (and not just outside it), on screens of several shapes.
// Skipped where no GL context can be made (no EGL and no display).
#include <gtest/gtest.h>

#ifndef TAVLON_HAS_WINDOW

// In a build without the window backends this is the file's one test, so the run reports a skip
// with its reason instead of silently having no screenshot tests.
TEST(OffscreenRenderer, NeedsTheWindowBackends) {
  GTEST_SKIP() << "built without the window backends (TAVLON_WINDOW=OFF)";
}

#else

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/fx/mesh_exploder.hpp"
#include "engine/fx/particle_effect.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/autoplay/autoplay_bot.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/board/game_controller.hpp"
#include "game/content/level_content.hpp"
#include "game/scenes/main_menu_scene.hpp"
#include "game/scenes/scene_registry.hpp"
#include "game/scenes/splash_scene.hpp"
#include "game/scenes/style.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "platform/glfw/key_shortcuts.hpp"
#include "platform/glfw/offscreen_renderer.hpp"
#include "services/ads/local_ad_network.hpp"
#include "services/service_host.hpp"
#include "services/service_settings.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/gameplay_fixture.hpp"

#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

using engine::vec2;
using engine::vec3;
using engine::vec4;

// A screen size in pixels. Each test gives the same size to the game and to the off-screen
// renderer, because layout rectangles are compared with pixels directly, with no scaling between
// them.
struct Size {
  int width;
  int height;
};

// An RGB picture, top row first, read with screen coordinates (origin bottom-left).
struct Picture {
  int width = 0;
  int height = 0;
  // Three bytes per pixel, rows packed without padding, so a full picture holds width * height * 3
  // bytes. At() relies on that.
  std::vector<uint8_t> rgb;

  // Returns channels in the range 0 to 255. Coordinates off the picture are clamped to the nearest
  // border pixel, so a caller that must not read a border pixel by mistake has to check the range
  // itself. The picture must have at least one pixel.
  vec3 At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Flips y, as the rows are stored from the top. In a 540x960 picture the point (2, 2) lies in
    // stored row 957, at byte (957 * 540 + 2) * 3 = 1550346. The cast makes the multiplication run
    // in size_t.
    const uint8_t* p = &rgb[(static_cast<size_t>(height - 1 - y) * width + x) * 3];
    return vec3(p[0], p[1], p[2]);
  }
  // Compares channel by channel and ignores the colour's alpha. The colour's channels run from 0
  // to 1 and are scaled to bytes: 0.5 becomes 127.5, which at the default tolerance matches the
  // values 123 to 132.
  bool Near(vec2 screen, vec4 color, float tolerance = 5.0f) const {
    const vec3 d =
        glm::abs(At(static_cast<int>(screen.x), static_cast<int>(screen.y)) - vec3(color) * 255.0f);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
  }
};

// Renders the engine's scene at its screen size; skips the test without a GL context.
class Shooter {
public:
  // Must succeed before Shoot() or renderer() is used, since both go through the pointer set here.
  // On failure it returns false and error() holds the reason, which OPEN_OR_SKIP prints.
  bool Open(engine::Engine& engine, Size size) {
    offscreen_ = std::make_unique<platform::glfw::OffscreenRenderer>(engine.log);
    return offscreen_->Create(size.width, size.height, {}, error_);
  }
  // Draws the engine as it stands and steps nothing itself. Tests step the game first, and two
  // shots with no step between them differ only by what the test changed in the meantime.
  Picture Shoot(engine::Engine& engine) {
    offscreen_->Render(engine);
    Picture p;
    p.width = offscreen_->width();
    p.height = offscreen_->height();
    offscreen_->ReadPixels(p.rgb);
    return p;
  }
  const std::string& error() const { return error_; }
  platform::gl::GlRenderer& renderer() { return offscreen_->renderer(); }

private:
  // Null until Open() is called. A second Open() would replace the renderer, and with it the
  // statistics that renderer() gives access to.
  std::unique_ptr<platform::glfw::OffscreenRenderer> offscreen_;
  std::string error_;
};

// GTEST_SKIP returns from the function it is expanded in, so this belongs in the test body itself,
// not in a helper. A braced size such as Size{540, 960} needs its own parentheses, or the
// preprocessor takes its comma as the start of another argument.
#define OPEN_OR_SKIP(camera, engine, size)                                                         \
  if (!(camera).Open((engine), (size)))                                                            \
  GTEST_SKIP() << "no GL context here: " << (camera).error()

// Many colours and real contrast: not an empty or single-colour frame.
void ExpectNotBlank(const Picture& p) {
  // Holds colours reduced to five bits per channel, so shades that fall in the same step of 8
  // count as one and faint noise on a flat frame does not pass for many colours.
  std::set<uint32_t> colours;
  double sum = 0.0;
  double squares = 0.0;
  int n = 0;
  // Every seventh pixel in both directions is enough for statistics: a 540x960 frame gives 78 *
  // 138 = 10764 samples. Starting at 0 gives at least one sample for a picture that is not empty,
  // so the divisions by n below are defined.
  for (int y = 0; y < p.height; y += 7) {
    for (int x = 0; x < p.width; x += 7) {
      const vec3 c = p.At(x, y);
      // Packs the three reduced channels into one 15-bit key. For (255, 128, 0) they are 31, 16
      // and 0, giving 31744 + 512 = 32256.
      colours.insert((static_cast<uint32_t>(c.r) >> 3) << 10 |
                     (static_cast<uint32_t>(c.g) >> 3) << 5 | (static_cast<uint32_t>(c.b) >> 3));
      const double luma = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
      sum += luma;
      squares += luma * luma;
      ++n;
    }
  }
  const double mean = sum / n;
  EXPECT_GE(colours.size(), 24u) << "the frame has hardly any colours";
  // The standard deviation of luma, from the mean of the squares less the square of the mean. A
  // frame half at 0 and half at 24 has mean 12 and mean square 288, so sqrt(288 - 144) = 12 just
  // passes.
  EXPECT_GE(std::sqrt(squares / n - mean * mean), 12.0) << "the frame has no contrast";
}

// The element's colour fills most of its rectangle (children and text cover the rest), and the
// points just outside its four edges show something else.
void ExpectDrawnWhereLaidOut(const Picture& p, const engine::SceneObject& element) {
  // The element needs both a RectTransform and an Image. A failed ASSERT here leaves only this
  // helper: the calling test is marked as failed but runs on.
  const auto* rt = element.GetComponent<engine::RectTransform>();
  const auto* image = element.GetComponent<engine::Image>();
  ASSERT_NE(rt, nullptr) << element.name();
  ASSERT_NE(image, nullptr) << element.name();
  const vec2 c = rt->ScreenCenter();
  const vec2 half = rt->ScreenSize() * 0.5f;
  // Rejects an element that has collapsed to 20 pixels or less in a direction, before its points
  // are sampled.
  ASSERT_GT(half.x, 10.0f);
  ASSERT_GT(half.y, 10.0f);
  int inside = 0;
  int matching = 0;
  for (int j = 0; j < 24; ++j) {
    for (int i = 0; i < 24; ++i) {
      // Takes the centres of a 24x24 grid, shrunk by 0.9. The outermost points sit at 0.9583 *
      // 0.9, about 86% of the way from the centre to the edge, so the border itself is never
      // sampled.
      const vec2 q = c + half * vec2((i + 0.5f) / 12.0f - 1.0f, (j + 0.5f) / 12.0f - 1.0f) * 0.9f;
      ++inside;
      matching += p.Near(q, image->color) ? 1 : 0;
    }
  }
  // At least 288 of the 576 points must match. The rest is left for captions, buttons and other
  // children drawn over the element.
  EXPECT_GE(matching, inside / 2) << "'" << element.name() << "' laid out at (" << c.x << ", "
                                  << c.y << ") size " << 2 * half.x << "x" << 2 * half.y
                                  << " shows its colour at only " << matching << " of " << inside
                                  << " points";
  // The outside points lie 6 pixels beyond the middle of each edge, so an edge that is blurred or
  // rounded to the next pixel does not count as a spill.
  const float gap = 6.0f;
  const vec2 outside[4] = {{c.x - half.x - gap, c.y},
                           {c.x + half.x + gap, c.y},
                           {c.x, c.y + half.y + gap},
                           {c.x, c.y - half.y - gap}};
  for (const vec2& q : outside) {
    // Without this check At() would clamp the point back to the screen's border, which may lie
    // inside the panel, and a correct picture would fail.
    if (q.x < 0.0f || q.y < 0.0f || q.x >= p.width || q.y >= p.height)
      continue; // a panel taller or wider than the screen
    // The tolerance is tighter than the 5 used inside, so a background that merely resembles the
    // panel's colour is not taken for a spill.
    EXPECT_FALSE(p.Near(q, image->color, 3.0f))
        << "'" << element.name() << "' colour spills outside its rectangle at (" << q.x << ", "
        << q.y << ")";
  }
}

// A game as the app prepares an unattended run: services, content, the four scenes.
std::unique_ptr<testing_support::GameHarness> PreparedGame(Size size) {
  // The harness gets the same size as the renderer will. No scene is loaded here: each test picks
  // its own, after it has made sure of a GL context.
  testing_support::HarnessOptions options;
  options.screenWidth = size.width;
  options.screenHeight = size.height;
  auto h = std::make_unique<testing_support::GameHarness>(std::move(options));
  h->engine().log.SetEchoToStderr(false);
  const auto& content = testing_support::GamePlayFixture::AssetContent();
  services::ServiceSettings settings;
  settings.eventsInMemoryOnly = true;
  game::PrepareUnattendedGame(h->engine(), settings, content,
                              game::FrontEndSettingsFrom(content.tuning, h->engine().log));
  return h;
}

// Tests of this suite run once for each size in kShapes, which they read with GetParam().
class ScreenShapes : public testing::TestWithParam<Size> {};

// Two portrait screens of the same shape at different resolutions, one landscape screen and one
// very tall one. A new size must also meet the portrait checks of the menu test if its height is
// at least its width.
const Size kShapes[] = {{540, 960}, {1080, 1920}, {960, 540}, {720, 1560}};

// Becomes the last part of the test's name, such as 540x960. GoogleTest needs these names to be
// unique and made of letters, digits and underscores only.
std::string ShapeName(const testing::TestParamInfo<Size>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

TEST_P(ScreenShapes, SplashShowsTheConsentPanelWhereItIsLaidOut) {
  auto h = PreparedGame(GetParam());
  Shooter camera;
  OPEN_OR_SKIP(camera, h->engine(), GetParam());
  h->LoadScene(game::kSplashScene);
  // The pop-up may not exist yet, so the condition checks for null before it asks whether the
  // pop-up is active.
  ASSERT_TRUE(h->StepUntil(
      [&] {
        const auto* popup = h->Find(game::kConsentPopupName);
        return popup && popup->activeInHierarchy();
      },
      10.0))
      << "the consent pop-up never opened";
  // The wait above ends as soon as the pop-up is active, so the scene is stepped a little further
  // before its layout is compared with pixels.
  h->StepSeconds(0.5);
  const Picture p = camera.Shoot(h->engine());
  ExpectNotBlank(p);
  ExpectDrawnWhereLaidOut(p, h->Get("ConsentPanel"));
  ExpectDrawnWhereLaidOut(p, h->Get(game::kAgreeButtonName));
}

TEST_P(ScreenShapes, MainMenuShowsThePlayButtonWhereItIsLaidOut) {
  auto h = PreparedGame(GetParam());
  Shooter camera;
  OPEN_OR_SKIP(camera, h->engine(), GetParam());
  h->LoadScene(game::kMainMenuScene);
  h->StepSeconds(1.0);
  const Picture p = camera.Shoot(h->engine());
  ExpectNotBlank(p);
  ExpectDrawnWhereLaidOut(p, h->Get(game::kPlayButtonName));
}

// The brightest luma inside an element's laid-out rectangle.
float BrightestIn(const Picture& p, const engine::SceneObject& element) {
  const auto* rt = element.GetComponent<engine::RectTransform>();
  // The element must have a RectTransform. A maximum, unlike an average, finds thin light letters
  // on a dark ground: one white pixel gives 255. Whatever else is drawn inside the rectangle
  // counts too, and an empty rectangle gives 0.
  const vec2 min = rt->ScreenCenter() - rt->ScreenSize() * 0.5f;
  const vec2 max = rt->ScreenCenter() + rt->ScreenSize() * 0.5f;
  float brightest = 0.0f;
  for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); ++y) {
    for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x)
      brightest = std::max(brightest, glm::dot(p.At(x, y), vec3(0.30f, 0.59f, 0.11f)));
  }
  return brightest;
}

// How many pixels of a rectangle differ between two frames.
int ChangedPixelsIn(const Picture& a, const Picture& b, vec2 min, vec2 max) {
  int changed = 0;
  // Looks at every second pixel in both directions, so the result is about a quarter of the
  // changed area: a count of 100 stands for roughly 400 pixels. Both pictures must have the same
  // size. A rectangle with max below min gives 0.
  for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); y += 2) {
    for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); x += 2) {
      const vec3 d = glm::abs(a.At(x, y) - b.At(x, y));
      // The channel that differs most decides, and it must move by more than 6 of 255, so rounding
      // between frames is not counted as change.
      changed += std::max({d.x, d.y, d.z}) > 6.0f ? 1 : 0;
    }
  }
  return changed;
}

// The title menu: the logo at the top, the board turning over the sea in the middle, and the
// menu's card with the play button filling the lower third; only the board moves.
TEST_P(ScreenShapes, MainMenuShowsTheLogoALivingBoardAndItsCardBelow) {
  auto h = PreparedGame(GetParam());
  Shooter camera;
  OPEN_OR_SKIP(camera, h->engine(), GetParam());
  h->LoadScene(game::kMainMenuScene);
  h->StepSeconds(1.0);
  // Two shots of the same scene, 1.5 seconds apart. What moves differs between them, and what
  // stands still must match.
  const Picture first = camera.Shoot(h->engine());
  h->StepSeconds(1.5);
  const Picture later = camera.Shoot(h->engine());
  ExpectNotBlank(later);
  ExpectDrawnWhereLaidOut(later, h->Get(game::kPlayButtonName));

  const auto* emblem = h->Get("LogoEmblem").GetComponent<engine::RectTransform>();
  int gold = 0;
  // A grid of 21x21 points from -10/21 to 10/21 of the emblem's size, so all of them lie inside
  // its rectangle. The wide tolerance of 30 lets blended pixels of the thin ring count, and 9 hits
  // of 441 are enough.
  for (int j = -10; j <= 10; ++j) {
    for (int i = -10; i <= 10; ++i) {
      const vec2 q = emblem->ScreenCenter() + emblem->ScreenSize() * vec2(i, j) / 21.0f;
      gold += later.Near(q, game::style::palette::kGold, 30.0f) ? 1 : 0;
    }
  }
  EXPECT_GT(gold, 8) << "the emblem's gold ring is drawn";

  const float w = static_cast<float>(GetParam().width);
  const float hgt = static_cast<float>(GetParam().height);
  // The checks above hold for all shapes. Those below depend on the portrait layout, so a
  // landscape screen ends the test here.
  if (w > hgt)
    return; // a landscape screen shows the portrait layout's middle only
  const auto* card = h->Get("MenuCard").GetComponent<engine::RectTransform>();
  // Screen y grows upwards, so low values are near the bottom: on a 960 high screen the card's
  // centre must be below 320 and its lower edge below 48.
  EXPECT_LT(card->ScreenCenter().y, hgt / 3.0f) << "the card sits in the lower third";
  EXPECT_LT(card->ScreenCenter().y - card->ScreenSize().y * 0.5f, hgt * 0.05f)
      << "and reaches down to the bottom";
  // Uses 0.45 of the size on each side of the centre, the inner 90% of the card, so that the
  // moving board showing at the card's edges does not count as a change of the card.
  const vec2 cardMin = card->ScreenCenter() - card->ScreenSize() * 0.45f;
  const vec2 cardMax = card->ScreenCenter() + card->ScreenSize() * 0.45f;
  EXPECT_EQ(ChangedPixelsIn(first, later, cardMin, cardMax), 0) << "the card stands still";
  // The area searched for movement runs from the card's upper edge to half an emblem height below
  // the emblem's lower edge. If the two ever overlapped, the area would be empty, the count 0 and
  // the test would fail.
  const float boardTop = emblem->ScreenCenter().y - emblem->ScreenSize().y;
  const float boardBottom = card->ScreenCenter().y + card->ScreenSize().y * 0.5f;
  EXPECT_GT(ChangedPixelsIn(first, later, {w * 0.2f, boardBottom}, {w * 0.8f, boardTop}), 100)
      << "the board behind the menu moves";
}

// The game-play display in its colours: the opaque footer, the energy count in light words and
// the hint button in its reward colour.
TEST_P(ScreenShapes, GamePlayDisplayShowsItsBarsAndTheEnergyCount) {
  testing_support::GamePlayOptions options;
  // The index counts from 0, so this is level 4.
  options.levelIndex = 3;
  options.harness.screenWidth = GetParam().width;
  options.harness.screenHeight = GetParam().height;
  testing_support::GamePlayFixture f(std::move(options));
  Shooter camera;
  OPEN_OR_SKIP(camera, f.engine(), GetParam());
  // The objective pop-up has to be closed first, as its backdrop dims the whole display and none
  // of the colours checked below would match.
  ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
  f.harness().StepSeconds(1.0);
  const Picture p = camera.Shoot(f.engine());
  ExpectNotBlank(p);
  ExpectDrawnWhereLaidOut(p, *f.ui()->footer);
  ExpectDrawnWhereLaidOut(p, f.ui()->hints->hintBtnWithAd->gameObject());
  EXPECT_GT(BrightestIn(p, f.harness().Get("EnergyCount")), 200.0f) << "the count is drawn";
}

TEST(OffscreenRenderer, AButtonThatCannotBePressedDimsItsLabelWithItsPicture) {
  auto h = PreparedGame({540, 960});
  Shooter camera;
  // The parentheses around the size keep its comma from splitting the macro's arguments.
  OPEN_OR_SKIP(camera, h->engine(), (Size{540, 960}));
  h->LoadScene(game::kMainMenuScene);
  h->StepSeconds(1.0);
  engine::SceneObject& play = h->Get(game::kPlayButtonName);
  const engine::SceneObject* label = play.FindChild("Caption");
  ASSERT_NE(label, nullptr);
  const float pressable = BrightestIn(camera.Shoot(h->engine()), *label);
  // Nothing is stepped between the two shots, so the disabled look has to come from the button's
  // state at the moment of drawing.
  play.GetComponent<engine::Button>()->interactable = false;
  const Picture off = camera.Shoot(h->engine());
  EXPECT_GT(pressable, 200.0f) << "the caption is drawn light on the button";
  // The limit is relative to the enabled caption: if that reached 230, the disabled one must stay
  // below 184.
  EXPECT_LT(BrightestIn(off, *label), pressable * 0.8f) << "the caption of a disabled button";
  // The point lies 40% of the width to the right of the centre, still inside the button but away
  // from its middle. It is compared with the colour the Image holds now, so dimming must happen in
  // drawing and not by overwriting that field.
  EXPECT_FALSE(
      off.Near(play.GetComponent<engine::RectTransform>()->ScreenCenter() +
                   vec2(play.GetComponent<engine::RectTransform>()->ScreenSize().x * 0.4f, 0.0f),
               play.GetComponent<engine::Image>()->color, 12.0f))
      << "the button's own picture takes the disabled look too";
}

TEST_P(ScreenShapes, LevelOneShowsTheObjectivePanelWhereItIsLaidOut) {
  testing_support::GamePlayOptions options;
  options.levelIndex = 0;
  options.harness.screenWidth = GetParam().width;
  options.harness.screenHeight = GetParam().height;
  testing_support::GamePlayFixture f(std::move(options));
  Shooter camera;
  OPEN_OR_SKIP(camera, f.engine(), GetParam());
  ASSERT_TRUE(f.StepToObjective()) << "the objective pop-up never opened";
  f.harness().StepSeconds(1.5); // the panel's fly-in
  const engine::SceneObject* panel = f.ui()->popups->oneBtnPopUp->gameObject().FindChild("Panel");
  ASSERT_NE(panel, nullptr);
  const Picture p = camera.Shoot(f.engine());
  ExpectNotBlank(p);
  ExpectDrawnWhereLaidOut(p, *panel);
  ExpectDrawnWhereLaidOut(p, f.ui()->popups->oneBtnPopUp->btnOne->gameObject());
}

// An open pop-up's backdrop dims the whole screen: the header's buttons and every corner as
// much as the board, on screens of every shape.
TEST_P(ScreenShapes, ObjectivePopUpDimsTheHeaderAndTheCorners) {
  testing_support::GamePlayOptions options;
  options.harness.screenWidth = GetParam().width;
  options.harness.screenHeight = GetParam().height;
  testing_support::GamePlayFixture f(std::move(options));
  Shooter camera;
  OPEN_OR_SKIP(camera, f.engine(), GetParam());
  ASSERT_TRUE(f.StepToObjective()) << "the objective pop-up never opened";
  f.harness().StepSeconds(1.5);
  engine::SceneObject& popup = f.ui()->popups->oneBtnPopUp->gameObject();
  const Picture open = camera.Shoot(f.engine());
  // Hides the panel and its backdrop together, without a step in between, so the game is at the
  // same moment in both shots and the pop-up is the only difference.
  popup.SetActive(false);
  const Picture closed = camera.Shoot(f.engine());
  popup.SetActive(true);

  const auto* home = f.ui()->home->gameObject().GetComponent<engine::RectTransform>();
  ASSERT_NE(home, nullptr);
  const int w = GetParam().width;
  const int h = GetParam().height;
  // The points use the screen's bottom-left origin, so h - 3 is near the top. The corners are
  // taken two pixels in from each edge, where a backdrop fitted to another screen shape would
  // leave a gap.
  const struct {
    const char* what;
    vec2 at;
  } points[] = {{"the home button", home->ScreenCenter()},
                {"the top left corner", {2, h - 3}},
                {"the top right corner", {w - 3, h - 3}},
                {"the bottom left corner", {2, 2}},
                {"the bottom right corner", {w - 3, 2}}};
  // The plain sum of the three channels, from 0 to 765.
  auto brightness = [](const Picture& p, vec2 q) {
    const vec3 c = p.At(static_cast<int>(q.x), static_cast<int>(q.y));
    return c.r + c.g + c.b;
  };
  for (const auto& point : points) {
    const float before = brightness(closed, point.at);
    // The display's bars are dark (red words must read on them): a dim still shows there.
    ASSERT_GT(before, 20.0f) << point.what << " is too dark to tell a dim";
    // Measured against the same point without the pop-up, so dark and light places are held to the
    // same rule: 300 must fall below 210, and 21 below 14.7.
    EXPECT_LT(brightness(open, point.at), 0.7f * before)
        << point.what << " at (" << point.at.x << ", " << point.at.y << ") is not dimmed";
  }
}

// A level of four tiles (start, key, door, clue) as level 4: the key on the first roll, the door
// on the second, and the win screen open. A ground of lava on tile 1 instead of the key makes it
// a game over.
testing_support::GamePlayOptions LevelFourOn(Size size, std::vector<game::TileContent> tiles) {
  using F = testing_support::GamePlayFixture;
  game::LevelContent level = F::MakeLevel(std::move(tiles));
  level.name = "Canyon";
  testing_support::GamePlayOptions options;
  // The level is placed at index 3, and levelIndex below must name the same place, or the test
  // would play another level.
  options.content = F::ContentWithLevel(std::move(level), 3);
  options.levelIndex = 3;
  options.harness.screenWidth = size.width;
  options.harness.screenHeight = size.height;
  return options;
}

TEST_P(ScreenShapes, LevelCompleteScreenShowsNextLevelFirstAndEnterPressesIt) {
  using F = testing_support::GamePlayFixture;
  // The order of the tiles is the route: a roll of 1 from the start reaches the key, and a second
  // roll of 1 reaches the door.
  F f(LevelFourOn(GetParam(),
                  {F::TileOf(game::TileType::START_TILE), F::TileOf(game::TileType::KEY),
                   F::TileOf(game::TileType::EXITDOOR), F::Clue("Nothing here.")}));
  Shooter camera;
  OPEN_OR_SKIP(camera, f.engine(), GetParam());
  // The chain stops at the first step that fails, so lastError() speaks of that step. The wait for
  // idle between the two rolls is needed because the second roll can begin only once the first
  // move is over.
  ASSERT_TRUE(f.StepToObjectiveAndClose() && f.RollAndWalk(1) && f.StepUntilIdle() &&
              f.RollAndWalk(1) && f.StepUntilOpen(f.ui()->popups->winScreen, 5.0))
      << f.lastError();
  f.harness().StepSeconds(1.5); // the burst settles
  game::TwoBtnPopup& win = *f.ui()->popups->winScreen;
  const Picture p = camera.Shoot(f.engine());
  ExpectNotBlank(p);
  ExpectDrawnWhereLaidOut(p, *win.gameObject().FindChild("Panel"));
  ExpectDrawnWhereLaidOut(p, win.btnTwo->gameObject());
  ExpectDrawnWhereLaidOut(p, win.btnOne->gameObject());
  EXPECT_EQ(platform::glfw::FirstPopupButton(f.engine()), win.btnTwo)
      << "Enter goes on to the next level; Play again is never the default";
  // Goes through the keyboard shortcut's own function, so the check covers the press itself and
  // not just which button would be chosen.
  ASSERT_TRUE(platform::glfw::PressFirstPopupButton(f.engine()));
  f.harness().Step();
  // The scene runs no interstitial manager: the press reached the request for one.
  EXPECT_TRUE(f.harness().log().Contains("ShowAd_OnNextLevel: no interstitial manager is running"))
      << "Next level asked for its interstitial";
  EXPECT_EQ(f.engine().prefs().GetInt("Coins"), 0) << "nothing paid before the advertisement";
}

TEST_P(ScreenShapes, GameOverShowsWhatHappenedOnItsPanel) {
  using F = testing_support::GamePlayFixture;
  // The lava stands where the other level has its key, so a single roll of 1 ends the game.
  F f(LevelFourOn(GetParam(),
                  {F::TileOf(game::TileType::START_TILE),
                   F::Punishment(game::PunishmentType::GAME_OVER, game::TextureType::LAVA),
                   F::TileOf(game::TileType::KEY), F::TileOf(game::TileType::EXITDOOR)}));
  Shooter camera;
  OPEN_OR_SKIP(camera, f.engine(), GetParam());
  ASSERT_TRUE(f.StepToObjectiveAndClose() && f.RollAndWalk(1) &&
              f.StepUntilOpen(f.ui()->popups->punishmentPopup, 5.0))
      << f.lastError();
  f.harness().StepSeconds(1.5); // the panel's fly-in
  game::TwoBtnPopup& penalty = *f.ui()->popups->punishmentPopup;
  const Picture p = camera.Shoot(f.engine());
  ExpectNotBlank(p);
  ExpectDrawnWhereLaidOut(p, *penalty.gameObject().FindChild("Panel"));
  ExpectDrawnWhereLaidOut(p, penalty.btnOne->gameObject());
  // Asks about the whole chain of parents, since details switched on under a hidden parent would
  // not be seen.
  EXPECT_TRUE(f.harness().Get("GameOverDetails").activeInHierarchy());
}

// Runs each of the suite's tests once per size, so one added TEST_P means four more test runs.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, testing::ValuesIn(kShapes), ShapeName);

// The bot plays a game of one level (the first of the levels file) to its end: the menu opens
// on the ending, drawn where it is laid out.
TEST(OffscreenRenderer, TheEndingAfterTheLastLevelShowsTheTotals) {
  const Size size{540, 960};
  testing_support::HarnessOptions options;
  options.screenWidth = size.width;
  options.screenHeight = size.height;
  testing_support::GameHarness h(std::move(options));
  h.engine().log.SetEchoToStderr(false);
  Shooter camera;
  OPEN_OR_SKIP(camera, h.engine(), size);
  // A copy, since the next line shortens the list of levels and the shared asset content must stay
  // as it is for other tests.
  game::GameContent content = testing_support::GamePlayFixture::AssetContent();
  // With one level left, the first level is also the last, and finishing it leads straight to the
  // ending.
  content.levels.resize(1);
  services::ServiceSettings settings;
  settings.eventsInMemoryOnly = true;
  settings.adNetwork = game::FastAdNetwork(settings.adNetwork);
  game::PrepareUnattendedGame(h.engine(), settings, content,
                              game::FrontEndSettingsFrom(content.tuning, h.engine().log));
  game::AutoplayOptions autoplay;
  // The bot's run advances by the same frame time as the harness, which steps the same engine
  // afterwards.
  autoplay.frameTime = h.frameTime();
  const game::AutoplayResult run = game::RunAutoplay(h.engine(), autoplay, nullptr);
  ASSERT_TRUE(run.completed) << run.failure;
  h.StepSeconds(0.5);
  const Picture p = camera.Shoot(h.engine());
  ExpectNotBlank(p);
  ExpectDrawnWhereLaidOut(p, h.Get("EndingPanel"));
  ExpectDrawnWhereLaidOut(p, h.Get(game::kEndingCloseButtonName));
  // The text is compared with the coins counted by the run itself, so the test holds whatever
  // amount the bot earns.
  EXPECT_EQ(h.Get("EndingCoins").GetComponent<engine::Text>()->text(),
            "Coins: " + std::to_string(run.coins));
  ASSERT_TRUE(h.Click(*h.Get(game::kEndingCloseButtonName).GetComponent<engine::Button>()));
  h.Step();
  EXPECT_FALSE(h.Get(game::kEndingScreenName).activeSelf()) << "the menu is next";
}

// A board pixel seen through a pop-up's dim backdrop: dark, yet of a colour (red, green, the
// sand of the island) where the sea is blue and the panel's paper is light and nearly grey.
bool LooksLikeDimmedBoard(vec3 c) {
  // Three conditions: dark (strongest channel below 100), coloured (channels more than 12 apart)
  // and not led by blue. (60, 40, 30) passes; (20, 40, 70) fails because blue leads; (90, 88, 80)
  // fails because its spread is only 10.
  const float high = std::max({c.r, c.g, c.b});
  const float low = std::min({c.r, c.g, c.b});
  return high < 100.0f && high - low > 12.0f && c.b < std::max(c.r, c.g);
}

// Level four's ring is small enough to lie wholly under the grown objective panel. The board
// must still be drawn: outside the panel (and its drop shadow) the frame is the same with and
// without the panel, and with the panel hidden its tiles show where the panel was.
TEST(OffscreenRenderer, LevelFourBoardStaysDrawnUnderTheGrownObjectivePanel) {
  testing_support::GamePlayOptions options;
  options.levelIndex = 3;
  options.harness.screenWidth = 270;
  options.harness.screenHeight = 480;
  testing_support::GamePlayFixture f(std::move(options));
  Shooter camera;
  OPEN_OR_SKIP(camera, f.engine(), (Size{270, 480}));
  ASSERT_TRUE(f.StepToObjective()) << "the objective pop-up never opened";
  f.harness().StepSeconds(1.5); // the panel's fly-in
  engine::SceneObject* panel = f.ui()->popups->oneBtnPopUp->gameObject().FindChild("Panel");
  ASSERT_NE(panel, nullptr);
  const auto* rt = panel->GetComponent<engine::RectTransform>();
  ASSERT_NE(rt, nullptr);
  const vec2 c = rt->ScreenCenter();
  const vec2 half = rt->ScreenSize() * 0.5f;
  // 135 is half of the 270 pixel width, so the panel must be wider than 162 pixels. A smaller one
  // would not cover the ring, and the test would prove nothing.
  ASSERT_GT(half.x, 0.6f * 135.0f) << "the panel has grown to most of the screen's width";

  const Picture withPanel = camera.Shoot(f.engine());
  // Only the panel is hidden, not the whole pop-up: the backdrop stays in both frames, so they are
  // dimmed alike and can be compared pixel by pixel.
  panel->SetActive(false);
  const Picture without = camera.Shoot(f.engine());
  panel->SetActive(true);

  const vec2 shadow(12.0f); // the drop shadow's reach past the panel, in pixels here
  auto underPanel = [&](int x, int y) {
    // The margin is 12 pixels at the sides but 24 above and below. Pixels inside it are left out
    // of the comparison, since the shadow rightly changes them.
    return std::abs(x - c.x) <= half.x + shadow.x && std::abs(y - c.y) <= half.y + 2 * shadow.y;
  };
  int outside = 0;
  int differing = 0;
  int tilesUnder = 0;
  for (int y = 0; y < without.height; ++y) {
    for (int x = 0; x < without.width; ++x) {
      if (underPanel(x, y)) {
        // Counted in the frame without the panel, as the panel would cover the tiles in the other
        // one.
        tilesUnder += LooksLikeDimmedBoard(without.At(x, y)) ? 1 : 0;
        continue;
      }
      ++outside;
      const vec3 d = glm::abs(withPanel.At(x, y) - without.At(x, y));
      // Allows a difference of 2 in the strongest channel for rounding; anything more counts as a
      // change.
      differing += std::max({d.x, d.y, d.z}) > 2.0f ? 1 : 0;
    }
  }
  EXPECT_EQ(differing, 0) << "the panel changed " << differing << " of " << outside
                          << " pixels outside its rectangle";
  EXPECT_GT(tilesUnder, 500) << "with the panel hidden, the dimmed ring shows under it";
}

TEST(OffscreenRenderer, GamePlayFrameTakesFewerThanFiftyDrawCalls) {
  testing_support::GamePlayOptions options;
  options.harness.screenWidth = 540;
  options.harness.screenHeight = 960;
  testing_support::GamePlayFixture f(std::move(options));
  Shooter camera;
  OPEN_OR_SKIP(camera, f.engine(), (Size{540, 960}));
  ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
  f.harness().StepSeconds(2.5);
  ASSERT_TRUE(f.TapDice()) << f.lastError();
  f.harness().StepSeconds(2.6); // landed; the piece walks
  // The picture is thrown away. The shot is taken so that the renderer's statistics describe this
  // very frame, and it must come before they are read.
  camera.Shoot(f.engine());
  const platform::gl::RenderStats& stats = camera.renderer().lastFrame();
  // The two lower bounds give the limit on draw calls its meaning: an empty frame would also need
  // few calls.
  EXPECT_GT(stats.instances, 20) << "the board's tiles, the piece and the die are drawn";
  EXPECT_GT(stats.interfaceQuads, 50) << "the heads-up display is drawn";
  EXPECT_LT(stats.drawCalls, 50);
}

// The menu's living board is a handful of meshes: a frame of it costs few draw calls.
TEST(OffscreenRenderer, MainMenuFrameWithItsBoardTakesFewDrawCalls) {
  auto h = PreparedGame({540, 960});
  Shooter camera;
  OPEN_OR_SKIP(camera, h->engine(), (Size{540, 960}));
  h->LoadScene(game::kMainMenuScene);
  h->StepSeconds(1.0);
  camera.Shoot(h->engine());
  const platform::gl::RenderStats& stats = camera.renderer().lastFrame();
  // Makes sure the board is in the frame, so a low number of draw calls cannot come from an empty
  // scene.
  EXPECT_GT(stats.instances, 12) << "the ring's tiles, the island, the die and the sea are drawn";
  EXPECT_LT(stats.drawCalls, 30);
}

// The advertisement a player meets between levels hides the game completely: wherever its own
// words and buttons are not, the screen is its backdrop's colour and nothing else.
TEST(OffscreenRenderer, AnAdvertisementHidesEverythingOfTheGameUnderIt) {
  auto h = PreparedGame({540, 960});
  Shooter camera;
  OPEN_OR_SKIP(camera, h->engine(), (Size{540, 960}));
  game::AutoplayBot bot(h->engine(), game::BotPolicy{}, 7);
  h->LoadScene(game::kSplashScene);
  const auto* host = services::ServiceHost::Of(h->engine());
  ASSERT_NE(host, nullptr);
  // The overlay belongs to the local network, so the cast must succeed; another network in its
  // place would stop the test here.
  const auto* network = dynamic_cast<const services::LocalAdNetwork*>(host->ads.get());
  ASSERT_NE(network, nullptr);
  const services::AdOverlay* overlay = network->overlay();
  // The bot acts once per step and plays from the splash scene onwards, until the overlay shows or
  // the limit of 300 is reached.
  ASSERT_TRUE(h->StepUntil(
      [&] {
        bot.Tick();
        return overlay->isShowing();
      },
      300.0))
      << "no advertisement came in the first levels";
  h->StepSeconds(0.3);
  const Picture p = camera.Shoot(h->engine());
  // The parts that may show a colour other than the backdrop's. A new visible part of the overlay
  // has to be added here, or its pixels are reported as the game showing through.
  const engine::Component* parts[] = {overlay->title, overlay->countdown, overlay->learnMoreButton,
                                      overlay->closeButton};
  const auto onAPart = [&](vec2 q) {
    for (const engine::Component* part : parts) {
      const auto* rt = part->gameObject().GetComponent<engine::RectTransform>();
      // Each rectangle is widened by 4 pixels on every side, so soft edges of letters and buttons
      // are not sampled as backdrop.
      const vec2 half = rt->ScreenSize() * 0.5f + vec2(4.0f);
      if (glm::all(glm::lessThanEqual(glm::abs(q - rt->ScreenCenter()), half)))
        return true;
    }
    return false;
  };
  int sampled = 0;
  int other = 0;
  // A point every 9 pixels gives 60 * 107 = 6420 on this screen, before those on the overlay's
  // parts are left out.
  for (int y = 3; y < p.height; y += 9) {
    for (int x = 3; x < p.width; x += 9) {
      const vec2 q(static_cast<float>(x), static_cast<float>(y));
      if (onAPart(q))
        continue;
      ++sampled;
      other += p.Near(q, overlay->backdrop->color, 3.0f) ? 0 : 1;
    }
  }
  // More than 3000 points must remain. If the excluded parts covered nearly everything, the check
  // below would pass without having looked at much.
  EXPECT_GT(sampled, 3000);
  EXPECT_EQ(other, 0) << other << " of " << sampled << " points show something under the ad";
}

TEST(OffscreenRenderer, ParticleBurstsAndShardsAreDrawnWhileTheyLast) {
  testing_support::GamePlayOptions options;
  options.harness.screenWidth = 270;
  options.harness.screenHeight = 480;
  testing_support::GamePlayFixture f(std::move(options));
  Shooter camera;
  OPEN_OR_SKIP(camera, f.engine(), (Size{270, 480}));
  ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
  f.harness().StepSeconds(1.0);
  // Draws a frame each time it is called, because the count describes the last frame drawn and
  // would otherwise be out of date.
  auto instances = [&] {
    camera.Shoot(f.engine());
    return camera.renderer().lastFrame().instances;
  };
  // The baseline for the counts below. They are exact, so nothing else in the scene may appear or
  // vanish while the effects run.
  const int before = instances();
  auto* lava = f.harness().Get("LavaEffect").GetComponent<engine::ParticleEffect>();
  ASSERT_NE(lava, nullptr);
  lava->Play();
  f.harness().StepSeconds(0.2);
  // Each particle is one instance, and at 0.2 seconds the whole burst must be alive.
  EXPECT_EQ(instances(), before + lava->burstCount);
  // With the 0.2 seconds already stepped, this goes past the end of the burst, and its particles
  // must be gone from the frame.
  f.harness().StepSeconds(lava->duration);
  EXPECT_EQ(instances(), before) << "the burst is over";

  engine::SceneObject& ice = f.harness().Get("IceExploder");
  // The block is inactive when the baseline is taken, so switching it on adds exactly one
  // instance.
  ice.SetActive(true);
  f.harness().Step();
  EXPECT_EQ(instances(), before + 1) << "the ice block";
  engine::MeshExploder* exploder = f.engine().meshExploder.get();
  ASSERT_TRUE(exploder);
  exploder->Explode(ice);
  f.harness().Step();
  // The shards replace the block: the sum has no extra 1 for it, so a block left visible would
  // fail here.
  EXPECT_EQ(instances(), before + exploder->fragmentCount) << "the block is gone, its shards fly";
  // The extra 0.1 seconds puts the shot clearly after the last shard's end and not on the same
  // frame.
  f.harness().StepSeconds(exploder->lifetime + 0.1);
  EXPECT_EQ(instances(), before);
}

TEST(OffscreenRenderer, ScreenshotWritesAPngOfTheAskedSize) {
  auto h = PreparedGame(Size{300, 500});
  h->LoadScene(game::kMainMenuScene);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("tavlon-screenshot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       ".png");
  platform::glfw::ScreenshotRequest request;
  request.file = file;
  // The capture steps the scene for this long by itself; the test does no stepping of its own, and
  // the clock is checked afterwards.
  request.afterSeconds = 0.5;
  request.width = 300;
  request.height = 500;
  std::string error;
  if (!platform::glfw::CaptureScreenshot(h->engine(), request, {}, error)) {
    // A missing GL context is told from other failures by the text of the message, so that wording
    // must stay the same here and in the capture code. Any other error fails the test.
    if (error.find("no off-screen GL context") != std::string::npos)
      GTEST_SKIP() << error;
    FAIL() << error;
  }
  EXPECT_GE(h->engine().time.unscaledTime, 0.5) << "the scene was stepped before the shot";
  int w = 0;
  int hgt = 0;
  int channels = 0;
  // The last argument asks for three channels whatever the file holds, which is the layout Picture
  // needs. The file's own number of channels goes to the variable and is not checked.
  unsigned char* pixels = stbi_load(file.string().c_str(), &w, &hgt, &channels, 3);
  ASSERT_NE(pixels, nullptr) << "the file is not a PNG: " << stbi_failure_reason();
  EXPECT_EQ(w, 300);
  EXPECT_EQ(hgt, 500);
  // stb_image gives the top row first, as Picture expects. The bytes are copied into the vector,
  // so the loaded block can be freed on the next line.
  Picture p{w, hgt, std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(w) * hgt * 3)};
  stbi_image_free(pixels);
  std::filesystem::remove(file);
  // The scene was laid out at 300x500, the size of the file, so its rectangles apply to the loaded
  // picture unchanged. This also shows that colours and row order survive the writing.
  ExpectDrawnWhereLaidOut(p, h->Get(game::kPlayButtonName));
}

TEST(OffscreenRenderer, ScreenshotIntoAMissingFolderFailsNamingIt) {
  auto h = PreparedGame(Size{64, 64});
  h->LoadScene(game::kMainMenuScene);
  platform::glfw::ScreenshotRequest request;
  request.file = "/nonexistent-tavlon-folder/shot.png";
  request.width = 64;
  request.height = 64;
  std::string error;
  const bool written = platform::glfw::CaptureScreenshot(h->engine(), request, {}, error);
  // Must come before the checks: without a GL context the capture fails as well, but for a reason
  // that says nothing about the folder.
  if (error.find("no off-screen GL context") != std::string::npos)
    GTEST_SKIP() << error;
  EXPECT_FALSE(written);
  // The message has to name the path, so that whoever asked for the shot can see which folder is
  // missing.
  EXPECT_NE(error.find("/nonexistent-tavlon-folder"), std::string::npos) << error;
}

} // namespace

#endif // TAVLON_HAS_WINDOW

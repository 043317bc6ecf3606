// The game on screens of every shape, from 4:3 landscape to 21:9 portrait, some with a notch,
// a gesture bar or rounded corners simulated as safe-area insets. From the layout and the
// camera's projection, as the player meets them:
//  - every display element, every pop-up and every screen of the front end lies fully inside
//    the safe area (only backdrops and the bars' own backgrounds reach past it, on purpose);
//  - every tile of every level, and the die, lies in the free band between the top display
//    and the footer;
//  - and, where a GL context can be made, the frames drawn at a few shapes are not blank.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/camera/virtual_camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/board/player.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/board/tile.hpp"
#include "game/content/level_content.hpp"
#include "game/scenery/board_framing.hpp"
#include "game/scenery/way_point_follower.hpp"
#include "game/scenes/gameplay_builder.hpp"
#include "game/scenes/main_menu_scene.hpp"
#include "game/scenes/scene_registry.hpp"
#include "game/scenes/splash_scene.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "game/ui/ui_text.hpp"
#include "services/service_settings.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/gameplay_fixture.hpp"

#ifdef TAVLON_HAS_WINDOW
#include "platform/glfw/offscreen_renderer.hpp"
#endif

namespace {

using engine::ScreenInsets;
using engine::ScreenRect;
using engine::vec2;
using engine::vec3;
using testing_support::GamePlayFixture;

struct Shape {
  const char* name;
  int width;
  int height;
  ScreenInsets insets; // left, top, right, bottom
};

// Today's phones (19.5:9 and 20:9 the most), small windows, tablets both ways, a squarish
// window, 21:9 portrait and 4:3 landscape; a notch, gesture bars and rounded corners on some.
const Shape kShapes[] = {
    {"Phone1440x3120Notch", 1440, 3120, {0, 145, 0, 60}},
    {"Phone1080x2400", 1080, 2400, {}},
    {"Phone1080x2400Corners", 1080, 2400, {40, 96, 40, 40}},
    {"Phone1170x2532Notch", 1170, 2532, {0, 141, 0, 102}},
    {"Phone720x1280", 720, 1280, {}},
    {"Window540x1170", 540, 1170, {}},
    {"Tablet1536x2048", 1536, 2048, {}},
    {"Landscape1920x1080", 1920, 1080, {}},
    {"Landscape1920x1080Notch", 1920, 1080, {90, 0, 90, 40}},
    {"Tablet2048x1536", 2048, 1536, {}},
    {"Window1000x960", 1000, 960, {}},
    {"Portrait21x9", 1080, 2520, {0, 110, 0, 50}},
    {"Landscape4x3", 1024, 768, {}},
};

void PrintTo(const Shape& s, std::ostream* out) {
  *out << s.width << "x" << s.height << " insets " << s.insets.left << "," << s.insets.top << ","
       << s.insets.right << "," << s.insets.bottom;
}

std::string ShapeName(const testing::TestParamInfo<Shape>& info) {
  return info.param.name;
}

testing_support::HarnessOptions HarnessFor(const Shape& s) {
  testing_support::HarnessOptions o;
  o.screenWidth = s.width;
  o.screenHeight = s.height;
  o.safeAreaInsets = s.insets;
  return o;
}

std::string Describe(const ScreenRect& r) {
  std::ostringstream out;
  out << "(" << r.min.x << ", " << r.min.y << ")..(" << r.max.x << ", " << r.max.y << ")";
  return out.str();
}

ScreenRect RectOf(const engine::RectTransform& rt) {
  const vec2 c = rt.ScreenCenter();
  const vec2 half = rt.ScreenSize() * 0.5f;
  return {c - half, c + half};
}

bool Draws(const engine::SceneObject& o) {
  for (const auto& c : o.components()) {
    if (auto* g = dynamic_cast<const engine::Graphic*>(c.get()); g && g->enabled())
      return true;
  }
  return false;
}

// Whether to look at what is shown now, or at everything a screen can show.
enum class Look { Shown, Everything };

// An element that waits off-screen slides in by its "in" tween: where that brings it, with
// what it holds, is what the player sees. The shift on screen, or none.
vec2 SlideIn(const engine::SceneObject& o) {
  const auto* tweens = o.GetComponent<engine::TweenAnimation>();
  if (tweens == nullptr || o.parent() == nullptr)
    return vec2(0.0f);
  for (const engine::TweenPreset& p : tweens->presets) {
    if (p.id == "in" && p.kind == engine::TweenKind::LocalMove)
      return vec2(p.to - o.localPosition) * vec2(o.parent()->LossyScale());
  }
  return vec2(0.0f);
}

void CollectOutside(const engine::SceneObject& o, const ScreenRect& safe, vec2 screen, Look look,
                    vec2 shift, std::vector<std::string>& out) {
  if (look == Look::Shown && !o.activeSelf())
    return;
  if (const auto* canvas = o.GetComponent<engine::Canvas>();
      canvas && look == Look::Shown && !canvas->enabled())
    return;
  const auto* rt = o.GetComponent<engine::RectTransform>();
  if (rt && Draws(o) && !rt->stretch && !rt->reachScreenEdges) {
    ScreenRect r = RectOf(*rt);
    r = {r.min + shift, r.max + shift};
    if (r.max.x <= 0.0f || r.max.y <= 0.0f || r.min.x >= screen.x || r.min.y >= screen.y) {
      const vec2 slide = SlideIn(o);
      shift += slide;
      r = {r.min + slide, r.max + slide};
    }
    if (!safe.Contains(r, 0.5f))
      out.push_back("'" + o.name() + "' at " + Describe(r));
  }
  for (const auto& child : o.children())
    CollectOutside(*child, safe, screen, look, shift, out);
}

// What of the tree under `root` lies outside the safe area, as "'name' at (rect)" lines.
std::string Outside(engine::Engine& e, const engine::SceneObject& root, Look look) {
  e.ui.LayoutIfScreenChanged();
  std::vector<std::string> out;
  const vec2 screen(static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight));
  CollectOutside(root, e.SafeArea(), screen, look, vec2(0.0f), out);
  std::string text;
  for (const std::string& line : out)
    text += line + "\n";
  return text;
}

class ScreenShape : public testing::TestWithParam<Shape> {
protected:
  std::string SafeAreaText() const {
    const Shape& s = GetParam();
    const ScreenRect safe = engine::SafeAreaOf(s.width, s.height, s.insets);
    return "safe area " + Describe(safe);
  }
};

// ---- the game-play display and its pop-ups ----

engine::SceneObject& Hud(GamePlayFixture& f) {
  return f.harness().Get("UiCanvas");
}
engine::SceneObject& PopupLayer(GamePlayFixture& f) {
  return f.harness().Get("PopupCanvas");
}

bool IsShown(const engine::SceneObject* o) {
  return o != nullptr && o->activeInHierarchy();
}

// Level 4 shows the whole display: the header's counters and buttons, the objective bar, the
// footer's two hint buttons. Its buttons open their screens as a player opens them.
TEST_P(ScreenShape, DisplayAndTheScreensItOpensLieInTheSafeArea) {
  testing_support::GamePlayOptions options;
  options.levelIndex = 3;
  options.harness = HarnessFor(GetParam());
  GamePlayFixture f(std::move(options));
  game::UiManager& ui = *f.ui();

  // Whatever any screen of the layer can show, open or not.
  EXPECT_EQ(Outside(f.engine(), PopupLayer(f), Look::Everything), "") << SafeAreaText();

  ASSERT_TRUE(f.StepToObjective());
  f.harness().StepSeconds(1.5); // the panel flies in from the start tile
  EXPECT_EQ(Outside(f.engine(), PopupLayer(f), Look::Shown), "") << "the objective pop-up";
  ASSERT_TRUE(f.CloseObjective()) << f.lastError();
  f.harness().StepSeconds(1.0);
  ASSERT_TRUE(IsShown(&ui.hints->hintBtnWithAd->gameObject()));
  EXPECT_EQ(Outside(f.engine(), Hud(f), Look::Shown), "") << "the display; " << SafeAreaText();

  struct Opener {
    const char* what;
    engine::Button* open;
    engine::SceneObject* screen;
    const char* close;
  };
  const Opener openers[] = {
      {"settings", ui.settingBtn, ui.popups->SettingScreen, "SettingCloseBtn"},
      {"store", ui.store, &f.harness().Get("StorePanel"), "CloseStore"},
      {"hint", f.harness().Get("HintPopupBtn").GetComponent<engine::Button>(), ui.popups->hintPopup,
       "CloseHintPopup"},
      {"home confirmation", ui.home, &ui.popups->warningPopUp->gameObject(), "BtnTwo"},
  };
  for (const Opener& o : openers) {
    SCOPED_TRACE(o.what);
    ASSERT_TRUE(f.harness().Click(*o.open)) << f.harness().lastError();
    f.harness().StepSeconds(0.5);
    ASSERT_TRUE(IsShown(o.screen));
    EXPECT_EQ(Outside(f.engine(), PopupLayer(f), Look::Shown), "") << SafeAreaText();
    engine::SceneObject* close = o.screen->FindChild("Panel");
    ASSERT_NE(close, nullptr);
    close = close->FindChild(o.close);
    ASSERT_NE(close, nullptr) << o.close;
    ASSERT_TRUE(f.harness().Click(*close->GetComponent<engine::Button>()))
        << f.harness().lastError();
    f.harness().Step();
    EXPECT_FALSE(IsShown(o.screen));
  }

  // A roll: the rolled number pops up in the status row.
  ASSERT_TRUE(f.TapDice()) << f.lastError();
  ASSERT_TRUE(
      f.harness().StepUntil([&] { return ui.readouts->diceNumberText->text() != ""; }, 10.0));
  f.harness().StepSeconds(0.5);
  EXPECT_EQ(Outside(f.engine(), Hud(f), Look::Shown), "") << "the rolled number";
}

// Levels 1 and 4 played through as a new player plays them: every pop-up that opens
// on the way (clues, rewards, penalties, the key), and the win screen at the end.
TEST_P(ScreenShape, PopUpsOfPlayedLevelsLieInTheSafeArea) {
  std::set<std::string> seen;
  for (int index : {0, 3}) {
    SCOPED_TRACE(testing::Message() << "level " << index + 1);
    testing_support::GamePlayOptions options;
    options.levelIndex = index;
    options.harness = HarnessFor(GetParam());
    GamePlayFixture f(std::move(options));
    game::UiManager& ui = *f.ui();
    ASSERT_TRUE(f.StepToObjective());
    auto opened = [&] { return f.OpenPopup() != nullptr || IsShown(ui.popups->keyFoundPopUp); };
    bool won = false;
    for (int round = 0; round < 60 && !won; ++round) {
      ASSERT_TRUE(f.PlayLikeANewPlayer(opened, 300.0)) << f.lastError();
      f.harness().StepSeconds(1.5); // the fly-in
      game::UiPopUp* popup = f.OpenPopup();
      const std::string name =
          popup ? popup->gameObject().name() : ui.popups->keyFoundPopUp->name();
      SCOPED_TRACE(name);
      seen.insert(name);
      EXPECT_EQ(Outside(f.engine(), PopupLayer(f), Look::Shown), "") << SafeAreaText();
      EXPECT_EQ(Outside(f.engine(), Hud(f), Look::Shown), "") << SafeAreaText();
      if (popup == nullptr) {
        engine::SceneObject* close = ui.popups->keyFoundPopUp->FindChild("CloseKeyFound");
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(f.harness().Click(*close->GetComponent<engine::Button>()))
            << f.harness().lastError();
      } else if (popup == ui.popups->tutorialWinScreen || popup == ui.popups->winScreen) {
        won = true;
      } else {
        ASSERT_TRUE(f.ClickPopupButton(popup, 0)) << f.lastError();
      }
    }
    EXPECT_TRUE(won) << "the level was not won";
  }
  std::string names;
  for (const std::string& n : seen)
    names += n + " ";
  // The penalty and energy pop-ups share these frames: DisplayAndTheScreensItOpens checks
  // every screen of the layer, open or not.
  for (const char* expected : {"OneBtnPopUp", "TutorialWinScreen", "WinScreen"})
    EXPECT_TRUE(seen.count(expected)) << expected << " never opened; seen: " << names;
}

// ---- the board, through the camera ----

// The screen band between the lowest edge of the top display and the top edge of the footer,
// within the safe area.
ScreenRect FreeBand(GamePlayFixture& f) {
  game::UiManager& ui = *f.ui();
  ScreenRect band = f.engine().SafeArea();
  for (const engine::SceneObject* bar : {ui.header, &f.harness().Get("ObjectivePanel")})
    band.max.y = std::min(band.max.y, RectOf(*bar->GetComponent<engine::RectTransform>()).min.y);
  band.min.y =
      std::max(band.min.y, RectOf(*ui.footer->GetComponent<engine::RectTransform>()).max.y);
  return band;
}

// The eight corners of a box around `centre`, as the main camera shows them.
std::vector<vec2> Corners(const engine::Camera& camera, vec3 centre, vec3 half) {
  std::vector<vec2> out;
  for (int i = 0; i < 8; ++i) {
    const vec3 corner =
        centre + vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    const vec3 s = camera.WorldToScreenPoint(corner);
    out.push_back(s.z > 0.0f ? vec2(s) : vec2(-1e6f)); // behind the camera: nowhere on screen
  }
  return out;
}

std::string NotIn(const ScreenRect& band, const std::string& what, const std::vector<vec2>& pts) {
  std::string faults;
  for (const vec2& p : pts) {
    if (p.x < band.min.x - 1.0f || p.x > band.max.x + 1.0f || p.y < band.min.y - 1.0f ||
        p.y > band.max.y + 1.0f) {
      std::ostringstream out;
      out << what << " has a corner at (" << p.x << ", " << p.y << ")\n";
      faults += out.str();
      break;
    }
  }
  return faults;
}

TEST_P(ScreenShape, EveryTileOfEveryLevelAndTheDieShowBetweenTheDisplayAndTheFooter) {
  const int levels = static_cast<int>(GamePlayFixture::AssetContent().levels.size());
  for (int index = 0; index < levels; ++index) {
    SCOPED_TRACE(testing::Message() << "level " << index + 1);
    testing_support::GamePlayOptions options;
    options.levelIndex = index;
    options.harness = HarnessFor(GetParam());
    GamePlayFixture f(std::move(options));
    ASSERT_TRUE(f.StepToObjective()); // the environment camera is live and the blend is over
    const engine::Camera* camera = f.engine().mainCamera();
    ASSERT_NE(camera, nullptr);
    const auto* brain = camera->gameObject().GetComponent<engine::CameraBrain>();
    ASSERT_TRUE(brain && brain->live());
    ASSERT_EQ(brain->live()->gameObject().name(), "EnvironmentCamera");
    ASSERT_FALSE(brain->isBlending());

    const ScreenRect band = FreeBand(f);
    ASSERT_GT(band.Size().y, 0.0f);
    std::string faults;
    const size_t tiles = f.content().levels[static_cast<size_t>(index)].tiles.size();
    for (size_t t = 0; t < tiles; ++t) {
      const game::Tile* tile = f.tile(static_cast<int>(t));
      ASSERT_NE(tile, nullptr);
      faults += NotIn(
          band, "tile " + std::to_string(t) + " (" + tile->gameObject().name() + ")",
          Corners(*camera, tile->gameObject().WorldPosition(), 0.5f * game::gameplay::kTileSize));
    }
    const float die = f.content().tuning.diceSize;
    faults +=
        NotIn(band, "the die", Corners(*camera, f.diceObject()->WorldPosition(), vec3(0.5f * die)));
    EXPECT_EQ(faults, "") << "free band " << Describe(band);
  }
}

// The corners of what `o` and its children draw, in the world.
void DrawnPoints(const engine::SceneObject& o, std::vector<vec3>& out) {
  if (const auto* r = o.GetComponent<engine::MeshRenderer>();
      r && r->mesh && o.activeInHierarchy()) {
    const engine::mat4 world = o.WorldMatrix();
    for (int i = 0; i < 8; ++i) {
      const vec3 c(i & 1 ? r->mesh->boundsMax.x : r->mesh->boundsMin.x,
                   i & 2 ? r->mesh->boundsMax.y : r->mesh->boundsMin.y,
                   i & 4 ? r->mesh->boundsMax.z : r->mesh->boundsMin.z);
      out.push_back(vec3(world * engine::vec4(c, 1.0f)));
    }
  }
  for (const auto& child : o.children())
    DrawnPoints(*child, out);
}

// What `o` draws, moved to `at` and turned any way about the vertical (a gull or a boat turns
// as it goes): a box as wide as its farthest point from its middle, as the camera shows it.
std::vector<vec2> DrawnCorners(const engine::Camera& camera, const engine::SceneObject& o,
                               vec3 at) {
  std::vector<vec3> points;
  DrawnPoints(o, points);
  const vec3 origin = o.WorldPosition();
  float across = 0.0f;
  float low = 0.0f;
  float high = 0.0f;
  for (const vec3& p : points) {
    across = std::max(across, glm::length(engine::vec2(p.x - origin.x, p.z - origin.z)));
    low = std::min(low, p.y - origin.y);
    high = std::max(high, p.y - origin.y);
  }
  return Corners(camera, at + vec3(0.0f, 0.5f * (low + high), 0.0f),
                 vec3(across, 0.5f * (high - low), across));
}

// What `o` draws where it is, as the camera shows it.
std::vector<vec2> DrawnCornersHere(const engine::Camera& camera, const engine::SceneObject& o) {
  std::vector<vec3> points;
  DrawnPoints(o, points);
  std::vector<vec2> out;
  for (const vec3& p : points) {
    const vec3 s = camera.WorldToScreenPoint(p);
    out.push_back(s.z > 0.0f ? vec2(s) : vec2(-1e6f));
  }
  return out;
}

ScreenRect Bounding(const std::vector<vec2>& points) {
  ScreenRect r{vec2(1e9f), vec2(-1e9f)};
  for (const vec2& p : points) {
    r.min = glm::min(r.min, p);
    r.max = glm::max(r.max, p);
  }
  return r;
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The boat and the gulls keep out of play: wherever on its route each one is, what it draws
// covers no tile of the level and not the piece, as the camera shows them at the shape. Each
// route is followed leg by leg in steps of a fifth of a unit (the mover glides straight from
// one way point to the next); the first and the last level have the smallest and the largest
// rings.
TEST_P(ScreenShape, GullsAndTheBoatNeverCrossTheRingOrThePiece) {
  const int last = static_cast<int>(GamePlayFixture::AssetContent().levels.size()) - 1;
  for (int index : {0, last}) {
    SCOPED_TRACE(testing::Message() << "level " << index + 1);
    testing_support::GamePlayOptions options;
    options.levelIndex = index;
    options.harness = HarnessFor(GetParam());
    GamePlayFixture f(std::move(options));
    ASSERT_TRUE(f.StepToObjective());
    const engine::Camera* camera = f.engine().mainCamera();
    ASSERT_NE(camera, nullptr);
    std::vector<std::pair<std::string, ScreenRect>> play;
    const size_t tiles = f.content().levels[static_cast<size_t>(index)].tiles.size();
    for (size_t t = 0; t < tiles; ++t) {
      const engine::SceneObject& tile = f.tile(static_cast<int>(t))->gameObject();
      play.emplace_back(tile.name(), Bounding(Corners(*camera, tile.WorldPosition(),
                                                      0.5f * game::gameplay::kTileSize)));
    }
    const engine::SceneObject& piece = f.player()->gameObject();
    play.emplace_back("the piece", Bounding(DrawnCornersHere(*camera, piece)));
    int movers = 0;
    for (const char* name : {"Boat", "Bird", "SecondBird"}) {
      const engine::SceneObject& mover = f.harness().Get(name);
      const auto* follower = mover.GetComponent<game::WayPointFollower>();
      ASSERT_NE(follower, nullptr) << name;
      ASSERT_GE(follower->Waypoints.size(), 3u) << name;
      ++movers;
      std::string faults;
      const size_t n = follower->Waypoints.size();
      for (size_t leg = 0; leg < n && faults.empty(); ++leg) {
        const vec3 from = follower->Waypoints[leg]->WorldPosition();
        const vec3 to = follower->Waypoints[(leg + 1) % n]->WorldPosition();
        const int steps = std::max(1, static_cast<int>(glm::distance(from, to) / 0.2f));
        for (int k = 0; k <= steps && faults.empty(); ++k) {
          const vec3 at = glm::mix(from, to, static_cast<float>(k) / static_cast<float>(steps));
          const ScreenRect drawn = Bounding(DrawnCorners(*camera, mover, at));
          for (const auto& [what, rect] : play) {
            if (Overlap(drawn, rect)) {
              std::ostringstream out;
              out << name << " at (" << at.x << ", " << at.y << ", " << at.z << ") covers " << what
                  << ": " << Describe(drawn) << " over " << Describe(rect);
              faults = out.str();
              break;
            }
          }
        }
      }
      EXPECT_EQ(faults, "");
    }
    EXPECT_EQ(movers, 3);
  }
}

// Where a display element stands at its full size, drawn or not: a block that pops up in its
// place is hidden there at rest, and shows at this rectangle.
ScreenRect RestRect(engine::Engine& e, const engine::SceneObject& o) {
  e.ui.LayoutIfScreenChanged();
  const auto* rt = o.GetComponent<engine::RectTransform>();
  const vec2 c = rt->ScreenCenter();
  const vec2 half = rt->size * e.ui.scaleFactor() * 0.5f;
  return {c - half, c + half};
}

// The roll's prompt, the rolled number, the lock's timer and the re-roll button stand clear of
// every tile of every level and of the die, on every shape: the prompt as the player sees it
// when the die waits for a tap, the others where they show when they come.
TEST_P(ScreenShape, RollPromptNumberTimerAndReRollCoverNoTile) {
  const int levels = static_cast<int>(GamePlayFixture::AssetContent().levels.size());
  for (int index = 0; index < levels; ++index) {
    SCOPED_TRACE(testing::Message() << "level " << index + 1);
    testing_support::GamePlayOptions options;
    options.levelIndex = index;
    options.harness = HarnessFor(GetParam());
    GamePlayFixture f(std::move(options));
    ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
    engine::SceneObject& prompt = f.harness().Get("TextReferencePlate");
    const engine::Camera* camera = f.engine().mainCamera();
    ASSERT_NE(camera, nullptr);
    std::vector<std::pair<std::string, ScreenRect>> play;
    const size_t tiles = f.content().levels[static_cast<size_t>(index)].tiles.size();
    for (size_t t = 0; t < tiles; ++t) {
      const engine::SceneObject& tile = f.tile(static_cast<int>(t))->gameObject();
      play.emplace_back(tile.name(), Bounding(Corners(*camera, tile.WorldPosition(),
                                                      0.5f * game::gameplay::kTileSize)));
    }
    const float die = f.content().tuning.diceSize;
    play.emplace_back(
        "the die", Bounding(Corners(*camera, f.diceObject()->WorldPosition(), vec3(0.5f * die))));
    game::UiManager& ui = *f.ui();
    const std::pair<const char*, ScreenRect> widgets[] = {
        {"the prompt", RestRect(f.engine(), prompt)},
        {"the rolled number", RestRect(f.engine(), ui.readouts->diceNumberBlock->gameObject())},
        {"the timer", RestRect(f.engine(), ui.readouts->timerBlock->gameObject())},
        {"the re-roll button", RestRect(f.engine(), ui.DiceReRollCheck->gameObject())},
    };
    std::string faults;
    for (const auto& [widget, rect] : widgets) {
      ASSERT_GT(rect.Size().x, 1.0f) << widget;
      for (const auto& [what, over] : play) {
        if (Overlap(rect, over))
          faults += std::string(widget) + " " + Describe(rect) + " covers " + what + " " +
                    Describe(over) + "\n";
      }
    }
    EXPECT_EQ(faults, "");
    if (index == 0) {
      // The prompt and the number show where they were measured, and neither waits in view
      // before it comes.
      ASSERT_TRUE(f.harness().StepUntil([&] { return prompt.activeInHierarchy(); }, 5.0))
          << "the prompt never showed";
      const ScreenRect promptShown = RectOf(*prompt.GetComponent<engine::RectTransform>());
      EXPECT_NEAR(promptShown.min.x, RestRect(f.engine(), prompt).min.x, 1.0f);
      EXPECT_NEAR(promptShown.max.y, RestRect(f.engine(), prompt).max.y, 1.0f);
      EXPECT_FALSE(ui.readouts->diceNumberBlock->gameObject()
                       .FindChild("DiceNumberBlockCard")
                       ->activeSelf());
      EXPECT_FALSE(ui.readouts->timerBlock->gameObject().FindChild("TimerBlockCard")->activeSelf());
      ASSERT_TRUE(f.TapDice()) << f.lastError();
      engine::SceneObject& card =
          *ui.readouts->diceNumberBlock->gameObject().FindChild("DiceNumberBlockCard");
      ASSERT_TRUE(f.harness().StepUntil(
          [&] {
            return card.activeInHierarchy() &&
                   ui.readouts->diceNumberBlock->gameObject().localScale.x > 0.999f;
          },
          10.0));
      const ScreenRect shown = RectOf(*card.GetComponent<engine::RectTransform>());
      const ScreenRect rest = RestRect(f.engine(), ui.readouts->diceNumberBlock->gameObject());
      EXPECT_NEAR(shown.min.x, rest.min.x, 1.0f);
      EXPECT_NEAR(shown.max.y, rest.max.y, 1.0f);
    }
  }
}

// ---- the front end ----

std::unique_ptr<testing_support::GameHarness> PreparedGame(const Shape& shape) {
  auto h = std::make_unique<testing_support::GameHarness>(HarnessFor(shape));
  const auto& content = GamePlayFixture::AssetContent();
  services::ServiceSettings settings;
  settings.eventsInMemoryOnly = true;
  game::PrepareUnattendedGame(h->engine(), settings, content,
                              game::FrontEndSettingsFrom(content.tuning, h->engine().log));
  return h;
}

TEST_P(ScreenShape, SplashConsentAndMenuScreensLieInTheSafeArea) {
  auto h = PreparedGame(GetParam());
  h->LoadScene(game::kSplashScene);
  ASSERT_TRUE(h->StepUntil([&] { return IsShown(h->Find(game::kConsentPopupName)); }, 10.0));
  EXPECT_EQ(Outside(h->engine(), h->Get("SplashCanvas"), Look::Everything), "")
      << "the title, the consent panel and the loading screen; " << SafeAreaText();

  h->LoadScene(game::kMainMenuScene);
  h->Step();
  EXPECT_EQ(Outside(h->engine(), h->Get("MenuCanvas"), Look::Everything), "")
      << "the menu, its settings and its shop; " << SafeAreaText();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShape, testing::ValuesIn(kShapes), ShapeName);

// ---- the board framing itself ----

// The framing's closed form, checked against the projection it stands for: every point inside
// the asked area, and the area used to its edge on one axis at least (no closer would do).
TEST(BoardFraming, SeesEveryPointInsideTheAreaAsCloseAsItCan) {
  const std::vector<vec3> ring = {{-8, 0, -10}, {8, 0, -10}, {-8, 2, 10}, {8, 2, 10},
                                  {0, 0, 0},    {-6, 0, 4},  {6, 1, -4}};
  const engine::quat rotation = glm::quatLookAt(glm::normalize(vec3(0, -24, -16)), vec3(0, 1, 0));
  struct Case {
    float fov;
    float aspect;
    ScreenRect area;
  };
  const Case cases[] = {
      {63.7f, 1080.0f / 1920.0f, {{-0.9f, -0.7f}, {0.9f, 0.6f}}},
      {22.3f, 1920.0f / 1080.0f, {{-1.0f, -0.5f}, {1.0f, 0.4f}}},
      {78.0f, 1080.0f / 2520.0f, {{-0.8f, -0.2f}, {0.6f, 0.9f}}}, // off centre
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fov);
    const vec3 at = game::BoardFraming::FramingPosition(ring, rotation, c.fov, c.aspect, c.area, 2);
    const engine::mat4 view =
        glm::inverse(glm::translate(engine::mat4(1.0f), at) * glm::mat4_cast(rotation));
    const engine::mat4 projection = glm::perspective(glm::radians(c.fov), c.aspect, 0.1f, 500.0f);
    vec2 lo(1e9f), hi(-1e9f);
    for (const vec3& p : ring) {
      const engine::vec4 clip = projection * view * engine::vec4(p, 1.0f);
      ASSERT_GT(clip.w, 0.0f);
      const vec2 ndc = vec2(clip) / clip.w;
      lo = glm::min(lo, ndc);
      hi = glm::max(hi, ndc);
    }
    EXPECT_GE(lo.x, c.area.min.x - 1e-3f);
    EXPECT_GE(lo.y, c.area.min.y - 1e-3f);
    EXPECT_LE(hi.x, c.area.max.x + 1e-3f);
    EXPECT_LE(hi.y, c.area.max.y + 1e-3f);
    const bool fillsWidth =
        std::abs(lo.x - c.area.min.x) < 1e-3f && std::abs(hi.x - c.area.max.x) < 1e-3f;
    const bool fillsHeight =
        std::abs(lo.y - c.area.min.y) < 1e-3f && std::abs(hi.y - c.area.max.y) < 1e-3f;
    EXPECT_TRUE(fillsWidth || fillsHeight) << "the ring touches both edges of one axis";
  }
}

// ---- pictures ----

#ifdef TAVLON_HAS_WINDOW

// Many colours and real contrast: not an empty or single-colour frame.
void ExpectNotBlank(const std::vector<uint8_t>& rgb) {
  std::set<uint32_t> colours;
  double sum = 0.0;
  double squares = 0.0;
  int n = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3 * 97) {
    colours.insert(static_cast<uint32_t>(rgb[i] >> 3) << 10 |
                   static_cast<uint32_t>(rgb[i + 1] >> 3) << 5 | (rgb[i + 2] >> 3));
    const double luma = 0.3 * rgb[i] + 0.59 * rgb[i + 1] + 0.11 * rgb[i + 2];
    sum += luma;
    squares += luma * luma;
    ++n;
  }
  const double mean = sum / n;
  EXPECT_GE(colours.size(), 24u) << "the frame has hardly any colours";
  // A landscape frame is mostly sea around the ring: some contrast, not a portrait's.
  EXPECT_GE(std::sqrt(squares / n - mean * mean), 6.0) << "the frame has no contrast";
}

class DrawnShape : public testing::TestWithParam<Shape> {};

TEST_P(DrawnShape, GamePlayFrameIsNotBlank) {
  const Shape& s = GetParam();
  testing_support::GamePlayOptions options;
  options.harness = HarnessFor(s);
  GamePlayFixture f(std::move(options));
  platform::glfw::OffscreenRenderer offscreen(f.engine().log);
  std::string error;
  if (!offscreen.Create(s.width, s.height, {}, error))
    GTEST_SKIP() << "no GL context here: " << error;
  ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
  f.harness().StepSeconds(1.0);
  offscreen.Render(f.engine());
  std::vector<uint8_t> rgb;
  offscreen.ReadPixels(rgb);
  ASSERT_EQ(rgb.size(), static_cast<size_t>(s.width) * s.height * 3);
  ExpectNotBlank(rgb);
}

const Shape kDrawnShapes[] = {kShapes[0], kShapes[7], kShapes[10], kShapes[12]};

INSTANTIATE_TEST_SUITE_P(Shapes, DrawnShape, testing::ValuesIn(kDrawnShapes), ShapeName);

#endif // TAVLON_HAS_WINDOW

} // namespace

// The board's art as the GL renderer draws it off-screen: a revealed hint rings its tile and
// pulses, every ground shows its own look on its tiles, the die's shadow darkens its plate.
// Skipped where no GL context can be made (no EGL and no display).
#include <gtest/gtest.h>

#ifdef TAVLON_HAS_WINDOW

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/level.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/board/tile.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/glfw/offscreen_renderer.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

using engine::vec2;
using engine::vec3;
using engine::vec4;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The frame, read at screen points (origin bottom-left, as the camera gives them).
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  vec3 At(vec2 screen) const {
    const int x = std::clamp(static_cast<int>(screen.x), 0, width - 1);
    const int y = std::clamp(static_cast<int>(screen.y), 0, height - 1);
    const uint8_t* p = &rgb[(static_cast<size_t>(height - 1 - y) * width + x) * 3];
    return vec3(p[0], p[1], p[2]);
  }
};

struct Board {
  testing_support::GamePlayFixture f;
  std::unique_ptr<platform::glfw::OffscreenRenderer> renderer;
  std::string error;

  explicit Board(int levelIndex) : f(Options(levelIndex)) {}
  static testing_support::GamePlayOptions Options(int levelIndex) {
    testing_support::GamePlayOptions o;
    o.levelIndex = levelIndex;
    o.harness.screenWidth = kWidth;
    o.harness.screenHeight = kHeight;
    return o;
  }
  bool Open() {
    renderer = std::make_unique<platform::glfw::OffscreenRenderer>(f.engine().log);
    return renderer->Create(kWidth, kHeight, {}, error);
  }
  Frame Shoot() {
    renderer->Render(f.engine());
    Frame frame{renderer->width(), renderer->height(), {}};
    renderer->ReadPixels(frame.rgb);
    return frame;
  }
  vec2 ScreenOf(vec3 world) { return vec2(f.engine().mainCamera()->WorldToScreenPoint(world)); }
};

#define OPEN_OR_SKIP(board)                                                                        \
  if (!(board).Open())                                                                             \
  GTEST_SKIP() << "no GL context here: " << (board).error

game::Tile* TileOfKind(testing_support::GamePlayFixture& f, game::TileType kind) {
  for (game::Tile* t : f.controller()->currentLevel->tiles) {
    if (t->tileType == kind)
      return t;
  }
  return nullptr;
}

// The hint's gold, lit and glowing: far from the water's blue and the tiles' greens and greys.
bool Gold(vec3 c) {
  return c.r > 200.0f && c.g > 140.0f && c.b < 110.0f;
}

// Screen points on a circle of `radius` round the tile's centre, just over its slab.
std::vector<vec2> AroundTile(Board& b, const game::Tile& tile, float radius) {
  const vec3 centre = tile.gameObject().WorldPosition() + vec3(0.0f, 0.23f, 0.0f);
  std::vector<vec2> points;
  for (int i = 0; i < 24; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 24.0f;
    points.push_back(b.ScreenOf(centre + radius * vec3(std::cos(a), 0.0f, std::sin(a))));
  }
  return points;
}

int GoldAt(const Frame& frame, const std::vector<vec2>& points) {
  int n = 0;
  for (vec2 p : points)
    n += Gold(frame.At(p)) ? 1 : 0;
  return n;
}

// Level 3's free hint reveals the key's marker: a gold ring round the key tile, where without
// the marker there is none, and it widens and narrows as time goes on.
TEST(BoardArt, ARevealedHintRingsTheKeyTileAndPulses) {
  Board b(2);
  OPEN_OR_SKIP(b);
  ASSERT_TRUE(b.f.StepToObjectiveAndClose()) << b.f.lastError();
  game::UiManager& ui = *b.f.ui();
  ASSERT_TRUE(b.f.harness().Click(*ui.hints->hintBtn)) << b.f.harness().lastError();
  b.f.harness().StepSeconds(1.0);
  ASSERT_TRUE(ui.hints->KeyHintOf(3)->activeInHierarchy());
  const game::Tile* key = TileOfKind(b.f, game::TileType::KEY);
  ASSERT_NE(key, nullptr);

  // Mid-way across the ring's band, whatever its pulse: outside the slab's edges.
  const std::vector<vec2> band = AroundTile(b, *key, 1.115f);
  const Frame shown = b.Shoot();
  ui.hints->KeyHintOf(3)->SetActive(false);
  const Frame hidden = b.Shoot();
  ui.hints->KeyHintOf(3)->SetActive(true);
  int ringOnly = 0;
  for (vec2 p : band)
    ringOnly += Gold(shown.At(p)) && !Gold(hidden.At(p)) ? 1 : 0;
  EXPECT_GE(ringOnly, 8) << "the ring does not show round the key tile";

  // Just outside the ring at its narrowest: gold in some frames of a pulse, not in others.
  const std::vector<vec2> outer = AroundTile(b, *key, 1.3f);
  int least = 24;
  int most = 0;
  for (int i = 0; i < 8; ++i) {
    const int n = GoldAt(b.Shoot(), outer);
    least = std::min(least, n);
    most = std::max(most, n);
    b.f.harness().StepSeconds(0.13);
  }
  EXPECT_GE(most - least, 6) << "the ring does not pulse (" << least << " to " << most << ")";
}

// What a tile's slab shows between its badge and its edge, the freeze penalty's ground apart.
std::string LookName(const game::Tile& t) {
  if (t.tileType == game::TileType::PUNISHMENT &&
      t.punishmentType == game::PunishmentType::LOCK_15_SEC)
    return "ice";
  switch (t.textureType) {
  case game::TextureType::LAVA:
    return "lava";
  case game::TextureType::ROCK:
    return "rock";
  case game::TextureType::WATER:
    return "water";
  case game::TextureType::MUD:
    return "mud";
  case game::TextureType::GRASS:
    return "grass";
  case game::TextureType::NONE:
    break;
  }
  return "none";
}

// Level 5 has every ground: each looks like itself (red lava, blue water, green grass, brown
// mud, grey rock, pale ice) and unlike every other.
TEST(BoardArt, EveryGroundShowsItsOwnLookOnItsTiles) {
  Board b(4);
  OPEN_OR_SKIP(b);
  ASSERT_TRUE(b.f.StepToObjectiveAndClose()) << b.f.lastError();
  b.f.harness().StepSeconds(1.0);
  const Frame frame = b.Shoot();
  std::map<std::string, vec3> sum;
  std::map<std::string, int> count;
  for (game::Tile* t : b.f.controller()->currentLevel->tiles) {
    const game::TileType kind = t->tileType;
    if (kind == game::TileType::START_TILE || kind == game::TileType::KEY ||
        kind == game::TileType::EXITDOOR)
      continue; // the goal tiles wear the colours of their kind
    const engine::mat4 world = t->gameObject().WorldMatrix();
    for (float side : {0.8f, -0.8f}) {
      const vec3 at = vec3(world * vec4(side, 0.16f, 0.0f, 1.0f));
      sum[LookName(*t)] += frame.At(b.ScreenOf(at));
      count[LookName(*t)] += 1;
    }
  }
  std::map<std::string, vec3> look;
  for (const auto& [name, total] : sum)
    look[name] = total / static_cast<float>(count[name]);
  for (const char* name : {"lava", "rock", "water", "mud", "grass", "ice"})
    ASSERT_TRUE(look.count(name)) << "level 5 has no " << name << " tile";
  auto describe = [](vec3 c) {
    return "(" + std::to_string(static_cast<int>(c.r)) + ", " +
           std::to_string(static_cast<int>(c.g)) + ", " + std::to_string(static_cast<int>(c.b)) +
           ")";
  };
  const vec3 lava = look["lava"], rock = look["rock"], water = look["water"], mud = look["mud"],
             grass = look["grass"], ice = look["ice"];
  EXPECT_TRUE(lava.r > lava.g + 60.0f && lava.g > lava.b) << "lava " << describe(lava);
  EXPECT_TRUE(water.b > water.r + 60.0f && water.b > water.g + 20.0f)
      << "water " << describe(water);
  EXPECT_TRUE(grass.g > grass.r + 20.0f && grass.g > grass.b + 40.0f)
      << "grass " << describe(grass);
  EXPECT_TRUE(mud.r > mud.g && mud.g > mud.b && mud.r < lava.r - 40.0f) << "mud " << describe(mud);
  EXPECT_LT(std::max({rock.r, rock.g, rock.b}) - std::min({rock.r, rock.g, rock.b}), 30.0f)
      << "rock " << describe(rock);
  EXPECT_TRUE(ice.b > 200.0f && ice.r > 150.0f && ice.b >= ice.r) << "ice " << describe(ice);
  for (const auto& [a, ca] : look) {
    for (const auto& [c, cc] : look) {
      if (a < c) {
        EXPECT_GT(glm::length(ca - cc), 40.0f)
            << a << " " << describe(ca) << " and " << c << " " << describe(cc) << " look alike";
      }
    }
  }
}

// While the die is up in the air its shadow lies on the plate under it: the plate there is
// darker than where the shadow does not reach, and than the same spot with the shadow hidden.
TEST(BoardArt, TheDieCastsASoftShadowOnItsPlate) {
  Board b(4);
  OPEN_OR_SKIP(b);
  ASSERT_TRUE(b.f.StepToObjectiveAndClose()) << b.f.lastError();
  b.f.harness().StepSeconds(1.0);
  b.f.ForceRoll(2);
  ASSERT_TRUE(b.f.TapDice());
  b.f.harness().StepSeconds(0.8); // risen
  engine::SceneObject& platform = *b.f.controller()->dicePlatform;
  engine::SceneObject& shadow = b.f.harness().Get("DiceShadow");
  const vec3 under = shadow.WorldPosition();
  // Beside the middle, where the die, high above, does not hide the plate from the camera.
  const vec2 spot = b.ScreenOf(under + vec3(0.45f, 0.0f, 0.3f));
  const Frame shown = b.Shoot();
  shadow.SetActive(false);
  const Frame hidden = b.Shoot();
  shadow.SetActive(true);
  auto luma = [](vec3 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
  EXPECT_LT(luma(shown.At(spot)), 0.8f * luma(hidden.At(spot)))
      << "no shadow on the plate under the die";
  ASSERT_TRUE(platform.activeInHierarchy());
}

} // namespace

#endif // TAVLON_HAS_WINDOW

// The guidance around the die tells the truth: "Tap the dice to roll" and the arrow show only
// while a tap would roll, the arrow lies beside the die over no tile, and a tap that does not
// roll says why by the die. Played and read as a player sees the display.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/board/level.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/ui/popups.hpp"
#include "tests/game/board/effects_test_support.hpp"

namespace {

using namespace effects_test;

// Drawn: shown, and every canvas above it enabled.
bool Drawn(const engine::SceneObject* o) {
  // A null object counts as not drawn, which lets callers pass the result of Find straight in.
  if (!o || !o->activeInHierarchy())
    return false;
  // Starts at the object itself and goes up to the root. Switching a canvas off leaves its objects
  // active, so the test for activity alone would call them drawn.
  for (const engine::SceneObject* p = o; p; p = p->parent()) {
    if (const auto* c = p->GetComponent<engine::Canvas>(); c && !c->enabled())
      return false;
  }
  return true;
}

// Starts inside out, with the lowest corner at the largest float and the highest at the smallest,
// so the first point taken in sets both corners. Both overloads of OnScreen give their result in
// this form.
struct ScreenRect {
  engine::vec2 lo{std::numeric_limits<float>::max()};
  engine::vec2 hi{std::numeric_limits<float>::lowest()};
  // Strict comparisons: rectangles that only share an edge do not overlap. Spans 0 to 10 and 10 to
  // 20 on x give false, spans 0 to 11 and 10 to 20 give true if y agrees.
  bool Overlaps(const ScreenRect& o) const {
    return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
  }
};

// Where an object's box collider shows on screen.
ScreenRect OnScreen(engine::Engine& e, const engine::SceneObject& o) {
  ScreenRect r;
  const auto* box = o.GetComponent<engine::BoxCollider>();
  // An object without a collider is measured as a cube of side 1 about its own origin.
  const engine::vec3 c = box ? box->center : engine::vec3(0.0f);
  const engine::vec3 h = box ? box->size * 0.5f : engine::vec3(0.5f);
  for (int k = 0; k < 8; ++k) {
    // The three low bits of k choose the sign on each axis, so 0 to 7 visit the eight corners. For
    // k = 5, binary 101, the corner is +x, -y, +z.
    const engine::vec3 local =
        c + engine::vec3(k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z);
    // Corners go through the object's world matrix before the camera, so its parents' position,
    // rotation and scale count too. That is what lets the test with the moving platform work.
    const engine::vec3 s = e.mainCamera()->WorldToScreenPoint(
        engine::vec3(o.WorldMatrix() * engine::vec4(local, 1.0f)));
    // Only x and y are kept. The result is the upright rectangle around all corners, which can be
    // larger than the visible shape, so a finding of no overlap is on the strict side.
    r.lo = glm::min(r.lo, engine::vec2(s));
    r.hi = glm::max(r.hi, engine::vec2(s));
  }
  return r;
}

// Display elements already know their place on screen, so no camera is needed and the rectangles
// of both overloads can be compared directly.
ScreenRect OnScreen(const engine::RectTransform& rt) {
  const engine::vec2 c = rt.ScreenCenter(), h = rt.ScreenSize() * 0.5f;
  return {c - h, c + h};
}

// Owns the game and reads its guidance by looking the objects up anew at each call, so that no
// answer rests on an earlier state. References taken from the fixture are good only as long as the
// Guide lives.
struct Guide {
  explicit Guide(std::vector<game::TileContent> tiles, int levelIndex = 0)
      : f(Play(std::move(tiles), levelIndex)) {}
  bool Prompt() const { return Drawn(f->harness().Find("TextReferenceWords")); }
  bool Arrow() const { return Drawn(f->harness().Find("PointingArrow")); }
  // What the display says by the die, or empty.
  std::string Note() const {
    const engine::SceneObject* o = f->harness().Find("DieNoteWords");
    // Drawn comes first because it also rules out null before the text is read.
    return Drawn(o) ? o->GetComponent<engine::Text>()->text() : std::string();
  }
  std::unique_ptr<GamePlayFixture> f;
};

// Puts the given tiles right behind the start, then eight empty ones, the key and the door.
// Ring({}) has 11 tiles with the key at index 9, so the short rolls in these tests stay clear of
// key and door.
std::vector<game::TileContent> Ring(std::vector<game::TileContent> first) {
  std::vector<game::TileContent> tiles{Start()};
  tiles.insert(tiles.end(), first.begin(), first.end());
  for (int i = 0; i < 8; ++i)
    tiles.push_back(F::TileOf(game::TileType::None));
  tiles.push_back(Key());
  tiles.push_back(Door());
  return tiles;
}

TEST(DieGuide, ThePromptAndTheArrowShowOnlyWhileATapWouldRoll) {
  // Two rolls of 1 are planned: the first ends on the empty tile 1, the second on the clue at tile
  // 2.
  Guide g(Ring({F::TileOf(game::TileType::None), F::Clue("A clue")}));
  GamePlayFixture& f = *g.f;
  ASSERT_TRUE(f.StepToObjective());
  EXPECT_FALSE(g.Prompt()) << "under the objective pop-up";
  EXPECT_FALSE(g.Arrow());
  ASSERT_TRUE(f.CloseObjective());
  f.harness().StepSeconds(0.5);
  EXPECT_TRUE(g.Prompt()) << "play has started: a tap rolls";
  EXPECT_TRUE(g.Arrow());

  // The result must be set before the tap that starts the roll.
  f.ForceRoll(1);
  ASSERT_TRUE(f.TapDice());
  f.harness().Step(2);
  EXPECT_FALSE(g.Prompt()) << "the die is in the air";
  EXPECT_FALSE(g.Arrow());
  ASSERT_TRUE(f.harness().StepUntil([&] { return f.player()->isWalking(); }, 10.0));
  EXPECT_FALSE(g.Prompt()) << "the piece walks";
  EXPECT_FALSE(g.Arrow());
  ASSERT_TRUE(f.StepUntilIdle());
  f.harness().StepSeconds(1.5);
  EXPECT_TRUE(g.Prompt()) << "at rest on an empty tile";

  // Onto the clue: its pop-up covers the die.
  ASSERT_TRUE(f.RollAndWalk(1)) << f.lastError();
  ASSERT_TRUE(f.StepUntilOpen(f.ui()->popups->oneBtnPopUp, 3.0));
  EXPECT_FALSE(g.Prompt()) << "behind the clue's pop-up";
  EXPECT_FALSE(g.Arrow());
  ASSERT_TRUE(f.ClickPopupButton(f.ui()->popups->oneBtnPopUp)) << f.lastError();
  f.harness().StepSeconds(1.0);
  EXPECT_TRUE(g.Arrow()) << "the pop-up closed: the arrow points at the die again";
}

TEST(DieGuide, TheArrowLiesBesideTheDieOverNoTileWhateverTheCamera) {
  // Indices count from zero, so these are levels 1 and 4.
  for (int levelIndex : {0, 3}) { // the piece opening and the close-up opening
    SCOPED_TRACE("level " + std::to_string(levelIndex + 1));
    Guide g(Ring({}), levelIndex);
    GamePlayFixture& f = *g.f;
    ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
    f.harness().StepSeconds(2.0);
    ASSERT_TRUE(g.Arrow());
    const auto& rt = *f.harness().Get("PointingArrow").GetComponent<engine::RectTransform>();
    const ScreenRect arrow = OnScreen(rt);
    const ScreenRect die = OnScreen(f.engine(), f.dice()->gameObject());
    for (int i = 0; i < static_cast<int>(f.controller()->currentLevel->tiles.size()); ++i)
      EXPECT_FALSE(arrow.Overlaps(OnScreen(f.engine(), f.tile(i)->gameObject())))
          << "over tile " << i;
    // Next to the die, level with it.
    EXPECT_FALSE(arrow.Overlaps(die)) << "it does not hide the die";
    // The die's height on screen serves as the measure of nearness, so the limit grows and shrinks
    // with the camera's distance instead of being a fixed number of pixels.
    const float dieHeight = die.hi.y - die.lo.y;
    EXPECT_LT(arrow.lo.x - die.hi.x, dieHeight) << "right beside it";
    // The arrow's middle has to lie between the die's lower and upper edge; the arrow itself may
    // be taller than the die.
    const float arrowMid = (arrow.lo.y + arrow.hi.y) * 0.5f;
    EXPECT_GT(arrowMid, die.lo.y);
    EXPECT_LT(arrowMid, die.hi.y);
  }
}

// Beside the die, level with it, not over it.
void ExpectBesideTheDie(GamePlayFixture& f) {
  const auto& rt = *f.harness().Get("PointingArrow").GetComponent<engine::RectTransform>();
  const ScreenRect arrow = OnScreen(rt);
  const ScreenRect die = OnScreen(f.engine(), f.dice()->gameObject());
  EXPECT_FALSE(arrow.Overlaps(die)) << "it does not hide the die";
  // Only the right side is accepted: an arrow to the left of the die would pass the overlap check
  // but not this one.
  EXPECT_GT(arrow.lo.x, die.hi.x - 1.0f);
  EXPECT_LT(arrow.lo.x - die.hi.x, die.hi.y - die.lo.y) << "right beside it";
  const float arrowMid = (arrow.lo.y + arrow.hi.y) * 0.5f;
  EXPECT_GT(arrowMid, die.lo.y);
  EXPECT_LT(arrowMid, die.hi.y);
}

// The die's place on screen is found again whenever what it depends on changes: the die's
// platform carries it; the screen changes shape, and the camera's view with it.
TEST(DieGuide, TheArrowFollowsTheDieWhenItOrTheViewMoves) {
  Guide g(Ring({}));
  GamePlayFixture& f = *g.f;
  ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
  f.harness().StepSeconds(2.0);
  ASSERT_TRUE(g.Arrow());
  ExpectBesideTheDie(f);
  const auto& arrow = f.harness().Get("PointingArrow");
  // The changes are applied in turn to one game and add up: the last one brings the die back, but
  // on the screen that is already 240 wider. Lambdas without captures convert to the plain
  // function pointer.
  const struct {
    const char* change;
    void (*apply)(GamePlayFixture&);
  } changes[] = {
      {"the platform carries the die",
       [](GamePlayFixture& f) {
         f.dice()->gameObject().parent()->localPosition += engine::vec3(0.8f, 0.0f, 0.3f);
       }},
      {"the screen widens", [](GamePlayFixture& f) { f.engine().screenWidth += 240; }},
      {"the platform carries the die back",
       [](GamePlayFixture& f) {
         f.dice()->gameObject().parent()->localPosition -= engine::vec3(0.8f, 0.0f, 0.3f);
       }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    // A copy, taken before the change, since the arrow object itself moves.
    const engine::vec3 before = arrow.WorldPosition();
    c.apply(f);
    // One frame is all the arrow gets to catch up.
    f.harness().Step();
    ASSERT_TRUE(g.Arrow());
    EXPECT_NE(arrow.WorldPosition(), before) << "the arrow moved with the die on screen";
    ExpectBesideTheDie(f);
  }
}

TEST(DieGuide, ARefusedTapSaysWhyByTheDie) {
  // Each case gets a fresh game, brought by reach to a moment at which the die refuses a tap;
  // words is the whole text expected then.
  struct Case {
    const char* when;
    std::vector<game::TileContent> tiles;
    int levelIndex;
    // Brings the game to the moment of the tap; true when it got there.
    bool (*reach)(GamePlayFixture&);
    const char* words;
  };
  const Case cases[] = {
      {"the piece walks", Ring({}), 0,
       [](GamePlayFixture& f) {
         // A walk of three tiles, long enough for the piece to be still on its way once the
         // cooldown is over.
         f.ForceRoll(3);
         // The comma operator runs the wait and then yields true, so the wait can stand at the end
         // of the chain and is skipped if the walk never began.
         return f.TapDice() &&
                f.harness().StepUntil([&] { return f.player()->isWalking(); }, 10.0) &&
                (f.harness().StepSeconds(1.1), true); // the tap's cooldown has passed
       },
       "Wait for the walk"},
      {"the freeze's frost", Ring({F::Punishment(game::PunishmentType::LOCK_15_SEC)}), 3,
       [](GamePlayFixture& f) {
         // Button 0 is the pop-up's first button, which takes the penalty instead of skipping it.
         if (!f.RollAndWalk(1) || !f.StepUntilOpen(f.ui()->popups->punishmentPopup, 3.0) ||
             !f.ClickPopupButton(f.ui()->popups->punishmentPopup, 0))
           return false;
         f.harness().StepSeconds(1.5);
         return true;
       },
       "Frozen: wait for the timer"},
      {"the one-minute lock counts down",
       Ring({F::Punishment(game::PunishmentType::LOCK_ONE_MINUTE)}), 3,
       [](GamePlayFixture& f) {
         if (!f.RollAndWalk(1) || !f.StepUntilOpen(f.ui()->popups->oneBtnPopUp, 3.0) ||
             !f.ClickPopupButton(f.ui()->popups->oneBtnPopUp, 0))
           return false;
         f.harness().StepSeconds(1.5);
         // Confirms that the countdown is running, so a lock that never began fails here and not
         // later as a missing note.
         return f.player()->isPenaltyLocked();
       },
       "Frozen: wait for the timer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    Guide g(c.tiles, c.levelIndex);
    GamePlayFixture& f = *g.f;
    ASSERT_TRUE(f.StepToObjectiveAndClose()) << f.lastError();
    f.harness().StepSeconds(1.0);
    ASSERT_TRUE(c.reach(f)) << f.lastError();
    // No words may show before the tap, or the text found afterwards could belong to something
    // else.
    EXPECT_EQ(g.Note(), "");
    // The count of refusals tells a refused tap from one that missed the die, which would also
    // leave the die unrolled.
    const int refused = f.dice()->refusedTaps();
    f.harness().Tap(f.dice()->gameObject());
    f.harness().Step();
    ASSERT_EQ(f.dice()->refusedTaps(), refused + 1) << "the tap reached the die and was refused";
    EXPECT_EQ(g.Note(), c.words);
    // By the die: just under it.
    const ScreenRect die = OnScreen(f.engine(), f.dice()->gameObject());
    const ScreenRect note =
        OnScreen(*f.harness().Get("DieNote").GetComponent<engine::RectTransform>());
    // Screen y grows upward, so the note's upper edge is compared with the die's lower edge. It
    // may reach one unit into the die, and the gap must be smaller than the die is high.
    EXPECT_LT(note.hi.y, die.lo.y + 1.0f);
    EXPECT_LT(die.lo.y - note.hi.y, die.hi.y - die.lo.y);
    f.harness().StepSeconds(2.0);
    EXPECT_EQ(g.Note(), "") << "the words go after a moment";
  }
}

} // namespace

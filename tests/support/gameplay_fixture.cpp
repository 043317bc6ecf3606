/*
 * Builds content for the game-play scene, loads the scene into a headless engine and plays it
 * through taps, clicks and frame steps. Content is completed or checked just before the scene is
 * registered, and the scene gets a shared copy of it. The accessors look up live objects on each
 * call instead of caching them, and give null (or -1 for a tile index) when something on the way
 * is missing. The driving methods step the harness until a condition holds and return false if it
 * doesn't; several leave a reason in lastError_. A test normally loads, steps to the objective,
 * closes it, and only then rolls.
 */
#include "tests/support/gameplay_fixture.hpp"

#include <gtest/gtest.h>

#include <cassert>
#include <stdexcept>

#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "game/board/die_faces.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/level.hpp"
#include "game/board/player.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/board/tile.hpp"
#include "game/scenes/gameplay_scene.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"

namespace testing_support {

namespace {

// The content, or (with the test failed) none: the scene then has nothing to play.
game::GameContent Checked(game::ContentResult<game::GameContent> result) {
  // A test cannot go on without its content: thrown, it fails the test with the message
  // instead of playing an empty board.
  if (!result)
    throw std::runtime_error("content rejected: " + result.error().Message());
  return std::move(result).value();
}

// Finds a button by the pop-up's dynamic type. Index 1 gives btnTwo on a TwoBtnPopup but null on a
// OneBtnPopup; any other index or pop-up type also gives null, which ClickPopupButton reports as a
// missing button.
engine::Button* ButtonOf(const game::UiPopUp& popup, int index) {
  if (auto* one = dynamic_cast<const game::OneBtnPopup*>(&popup))
    return index == 0 ? one->btnOne : nullptr;
  if (auto* two = dynamic_cast<const game::TwoBtnPopup*>(&popup))
    return index == 0 ? two->btnOne : index == 1 ? two->btnTwo : nullptr;
  return nullptr;
}

} // namespace

// ---- content ----

const game::GameContent& GamePlayFixture::AssetContent() {
  // Initialised on the first call. If loading throws, the static stays uninitialised and the next
  // call tries again, so each test that needs the content fails with the message.
  static const game::GameContent content = LoadContent(kAssetsDir);
  return content;
}

game::GameContent GamePlayFixture::LoadContent(const std::string& assetsDir) {
  return Checked(game::LoadContent(assetsDir));
}

game::GameContent GamePlayFixture::ParseContent(std::string_view json) {
  auto whole = game::ParseContent(json, "inline content");
  // Only this one error leads to the second parse. Any other, such as a bad level, must surface
  // with its own message.
  const bool hasNoTuning = !whole && whole.error().kind == game::ContentErrorKind::MissingField &&
                           whole.error().field == "tuning";
  if (!hasNoTuning)
    return Checked(std::move(whole));
  game::GameContent content;
  // Set before ParseLevels, which takes the tuning as an argument.
  content.tuning = AssetContent().tuning;
  auto levels = game::ParseLevels(json, "inline content", content.tuning);
  if (!levels)
    throw std::runtime_error("content rejected: " + levels.error().Message());
  content.levels = std::move(levels).value();
  return content;
}

game::TileContent GamePlayFixture::TileOf(game::TileType kind) {
  game::TileContent t;
  t.kind = kind;
  return t;
}

game::TileContent GamePlayFixture::Reward(game::RewardType reward) {
  game::TileContent t = TileOf(game::TileType::REWARD);
  t.reward = reward;
  return t;
}

game::TileContent GamePlayFixture::Punishment(game::PunishmentType punishment,
                                              game::TextureType ground) {
  game::TileContent t = TileOf(game::TileType::PUNISHMENT);
  t.punishment = punishment;
  t.texture = ground;
  return t;
}

game::TileContent GamePlayFixture::Clue(std::string text) {
  game::TileContent t = TileOf(game::TileType::CLUE);
  t.clue = std::move(text);
  return t;
}

game::LevelContent GamePlayFixture::MakeLevel(std::vector<game::TileContent> tiles) {
  game::LevelContent level;
  level.name = "Test level";
  level.hint = "A test hint.";
  level.tiles = std::move(tiles);
  // Spaced by the assets' tuning, whatever tuning the content that later holds this level has.
  // Positions already set on the tiles are overwritten.
  const std::vector<engine::vec2> ring =
      game::CirclePositions(level.tiles.size(), AssetContent().tuning.tileSpacing);
  for (size_t i = 0; i < level.tiles.size(); ++i)
    level.tiles[i].position = ring[i];
  return level;
}

game::GameContent GamePlayFixture::ContentWithLevel(game::LevelContent level, int levelIndex) {
  game::GameContent content;
  content.tuning = AssetContent().tuning;
  // Fillers take the places before the level: with levelIndex 3 they are entries 0, 1 and 2, and
  // the level becomes entry 3. With 0 there are none.
  for (int i = 0; i < levelIndex; ++i) {
    content.levels.push_back(
        MakeLevel({TileOf(game::TileType::START_TILE), TileOf(game::TileType::KEY),
                   TileOf(game::TileType::EXITDOOR)}));
  }
  content.levels.push_back(std::move(level));
  return content;
}

// ---- the scene ----

GamePlayFixture::GamePlayFixture(GamePlayOptions options)
    : harness_(std::move(options.harness)),
      content_(options.content ? std::move(*options.content) : AssetContent()),
      levelIndex_(options.levelIndex), storeLevelIndex_(options.storeLevelIndex),
      checkContent_(options.checkContent) {
  // The statics that outlive a scene start from the program's first values in every test.
  game::Player::totalCoins = 0;
  game::Player::totalStars = 0;
  if (options.load)
    Load();
}

GamePlayFixture::~GamePlayFixture() = default;

// Works on content_ in place, so it has to run before Load copies content_ for the scene. Rejected
// content is reported with ADD_FAILURE, which marks the test failed but doesn't stop it: the load
// still goes ahead.
void GamePlayFixture::PrepareContent() {
  if (!checkContent_) {
    // Unchecked levels still need places on the ground for the piece to walk to.
    for (game::LevelContent& level : content_.levels) {
      const auto ring = game::CirclePositions(level.tiles.size(), content_.tuning.tileSpacing);
      for (size_t i = 0; i < level.tiles.size(); ++i) {
        // A position the test chose itself is kept; only missing ones are filled.
        if (!level.tiles[i].position)
          level.tiles[i].position = ring[i];
      }
    }
    return;
  }
  // The same rules as a load from files, so a test's own level meets them too.
  if (auto error = game::ValidateTuning(content_.tuning, "inline content"))
    ADD_FAILURE() << "tuning rejected: " << error->Message();
  if (auto error = game::ValidateLevels(content_.levels, "inline content", content_.tuning))
    ADD_FAILURE() << "levels rejected: " << error->Message();
}

// May be called again to reload. Registration is then skipped, so the scene keeps the content
// registered the first time, and only the preference and the load are repeated.
void GamePlayFixture::Load() {
  engine::Engine& e = engine();
  if (!e.scenes.Has(game::kGamePlaySceneName)) {
    PrepareContent();
    game::RegisterGamePlayScene(e, std::make_shared<const game::GameContent>(content_));
    // The scenes the game-play scene leaves for: empty stand-ins, so a test sees the change.
    const char* others[] = {"splash", "MainMenu", "GamePlayLoading"};
    for (int i = 0; i < 3; ++i) {
      if (!e.scenes.Has(others[i]))
        e.scenes.Register(others[i], i, [](engine::Engine&) {});
    }
  }
  // When this is off, the key keeps whatever the preference store already holds, so a test can
  // supply its own saved state.
  if (storeLevelIndex_)
    e.prefs().SetInt("STARTING_LEVEL", levelIndex_);
  harness_.LoadScene(game::kGamePlaySceneName);
}

game::GameController* GamePlayFixture::controller() const {
  return game::GameController::Instance.get();
}

game::Player* GamePlayFixture::player() const {
  auto* gc = controller();
  return gc ? gc->player : nullptr;
}

game::RollingDice* GamePlayFixture::dice() const {
  auto* gc = controller();
  return gc ? gc->rollingDice : nullptr;
}

game::UiManager* GamePlayFixture::ui() const {
  auto* gc = controller();
  return gc ? gc->uiManager : nullptr;
}

game::EnergyContainer* GamePlayFixture::energy() const {
  auto* gc = controller();
  return gc ? gc->energyContainer : nullptr;
}

game::DiceCheckZoneScript* GamePlayFixture::zone() const {
  engine::SceneObject* z = harness_.Find("DiceCheckZone");
  return z ? z->GetComponent<game::DiceCheckZoneScript>() : nullptr;
}

engine::SceneObject* GamePlayFixture::diceObject() const {
  auto* d = dice();
  return d ? &d->gameObject() : nullptr;
}

// The negative check comes before the cast to size_t, which would turn -1 into a huge index.
game::Tile* GamePlayFixture::tile(int index) const {
  auto* gc = controller();
  if (!gc || !gc->currentLevel || index < 0 ||
      index >= static_cast<int>(gc->currentLevel->tiles.size()))
    return nullptr;
  return gc->currentLevel->tiles[static_cast<size_t>(index)];
}

// Compares addresses, so a tile with equal contents from another level is not found and gives -1.
int GamePlayFixture::tileIndexOf(const game::Tile* t) const {
  auto* gc = controller();
  if (!gc || !gc->currentLevel)
    return -1;
  const auto& tiles = gc->currentLevel->tiles;
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (tiles[i] == t)
      return static_cast<int>(i);
  }
  return -1;
}

int GamePlayFixture::currentTileIndex() const {
  auto* p = player();
  return p ? tileIndexOf(p->currentTile) : -1;
}

// ---- driving ----

bool GamePlayFixture::StepToObjective() {
  // ui() is asked again on every check, as it may be null in the first frames. The 6 s limit
  // leaves slack over the expected 3.5 s: 270 frames against about 158 at 1/45 s.
  return harness_.StepUntil([this] { return ui() && IsOpen(ui()->popups->oneBtnPopUp); }, 6.0);
}

bool GamePlayFixture::CloseObjective() {
  auto* gc = controller();
  // isGameStarted is read after the click, so the result is true only if play has really begun. If
  // the click worked but play did not start, lastError() is empty.
  return gc && ClickPopupButton(ui()->popups->oneBtnPopUp, 0) && gc->isGameStarted;
}

bool GamePlayFixture::StepToObjectiveAndClose() {
  return StepToObjective() && CloseObjective();
}

bool GamePlayFixture::TapDice() {
  game::RollingDice* d = dice();
  if (!d) {
    lastError_ = "no die in the scene";
    return false;
  }
  // The die's roll count is the evidence: if it is the same after the tap, no roll started.
  const int before = d->count();
  harness_.Tap(d->gameObject());
  if (d->count() == before) {
    lastError_ = "the die refused the tap";
    return false;
  }
  return true;
}

// Overwrites every entry of the die's orientation list with the one for `steps`, so whichever
// entry a roll picks, the result is the same. The source is content_, not the die's own list, so a
// later call can still find the other faces after this one has flattened the list.
void GamePlayFixture::ForceRoll(int steps) {
  const int k = game::FaceForSteps(steps);
  assert(k >= 0 && "ForceRoll takes a step count from 1 to 6");
  game::RollingDice* d = dice();
  // With asserts compiled out, a k of -1 becomes a huge size_t here and the die is left unchanged.
  if (!d || static_cast<size_t>(k) >= content_.tuning.dicePos.size())
    return;
  d->pos.assign(content_.tuning.dicePos.size(), content_.tuning.dicePos[static_cast<size_t>(k)]);
}

bool GamePlayFixture::RollAndWalk(int steps, double maxSeconds) {
  ForceRoll(steps);
  if (!TapDice())
    return false;
  game::Player* p = player();
  // Two waits are needed: right after the tap the piece still stands, so waiting only for "not
  // walking" would succeed at once. Each wait gets the full maxSeconds, so the call can take up to
  // twice that.
  if (!harness_.StepUntil([p] { return p->isWalking(); }, maxSeconds)) {
    lastError_ = "no walk started after the roll";
    return false;
  }
  if (!harness_.StepUntil([p] { return !p->isWalking(); }, maxSeconds)) {
    lastError_ = "the walk did not end";
    return false;
  }
  return true;
}

bool GamePlayFixture::StepUntilIdle(double maxSeconds) {
  return harness_.StepUntil(
      [this] {
        auto* gc = controller();
        // doMove and isDiceThrow are tested as well, so a die that has landed but whose walk has
        // not begun does not count as idle.
        return gc && !gc->player->doMove && !gc->player->isWalking() &&
               !gc->rollingDice->isRolling && !gc->isDiceThrow;
      },
      maxSeconds);
}

// A null pop-up counts as closed, so callers can pass pointers unchecked.
bool GamePlayFixture::IsOpen(const game::UiPopUp* popup) const {
  return popup && popup->gameObject().activeInHierarchy();
}

std::string GamePlayFixture::PopupText(const game::UiPopUp* popup) const {
  return popup && popup->infoText ? popup->infoText->text() : std::string();
}

bool GamePlayFixture::StepUntilOpen(const game::UiPopUp* popup, double maxSeconds) {
  return harness_.StepUntil([this, popup] { return IsOpen(popup); }, maxSeconds);
}

// Clicks aim at the button's centre, so the panel should be at rest first. A pop-up without a
// panel or rest position has nothing to wait for and passes at once.
bool GamePlayFixture::WaitForFlyIn(const game::UiPopUp& popup) {
  auto* generic = popup.gameObject().GetComponent<game::GenericPopUp>();
  game::UiManager* u = ui();
  if (!generic || !generic->infoPopUp || !u || !u->popups->defaultPos)
    return true;
  engine::SceneObject* panel = generic->infoPopUp;
  engine::SceneObject* rest = u->popups->defaultPos;
  // The fly-in pulls the panel a fraction of the way each frame: near enough is a few pixels.
  return harness_.StepUntil(
      [panel, rest, u] {
        // No flight, or a flight of another panel, means this one is not being moved.
        if (!u->popups->IsFlying() || u->popups->targetPopUp != panel)
          return true;
        const engine::vec2 d = engine::vec2(panel->WorldPosition() - rest->WorldPosition());
        // Both must hold: 1.5 units away at scale 0.895 is near enough, but at scale 0.88 the wait
        // goes on.
        return glm::length(d) < 2.0f && std::abs(panel->localScale.x - 0.9f) < 0.01f;
      },
      3.0);
}

bool GamePlayFixture::ClickPopupButton(game::UiPopUp* popup, int index) {
  // Cleared first, so that a reason found afterwards belongs to this call.
  lastError_.clear();
  if (!IsOpen(popup)) {
    lastError_ = "the pop-up is not open";
    return false;
  }
  engine::Button* button = ButtonOf(*popup, index);
  if (!button) {
    lastError_ = "the pop-up has no button " + std::to_string(index);
    return false;
  }
  if (!WaitForFlyIn(*popup)) {
    lastError_ = "the pop-up's panel did not come to rest";
    return false;
  }
  if (!harness_.Click(*button)) {
    lastError_ = harness_.lastError();
    return false;
  }
  return true;
}

game::UiPopUp* GamePlayFixture::OpenPopup() const {
  game::UiManager* u = ui();
  if (!u)
    return nullptr;
  // Topmost first, as the player sees them.
  game::UiPopUp* order[] = {u->popups->oneBtnPopUp,       u->popups->warningPopUp,
                            u->popups->punishmentPopup,   u->popups->twoBtnPopUp,
                            u->popups->tutorialWinScreen, u->popups->winScreen};
  // The win screens come last, so PlayLikeANewPlayer answers any other open pop-up before it stops
  // at a win.
  for (game::UiPopUp* p : order) {
    if (IsOpen(p))
      return p;
  }
  return nullptr;
}

// Each pass checks `done`, then handles the first thing that applies: pop-up, free hint, or die.
// After a pop-up or hint click the loop starts over, since the click may have changed what is
// showing.
bool GamePlayFixture::PlayLikeANewPlayer(const std::function<bool()>& done, double maxSeconds,
                                         std::vector<int>* stops) {
  constexpr double kLookAtTheTile = 1.5; // seconds a player looks before tapping again
  const double end = engine().time.unscaledTime + maxSeconds;
  // Starting from the current tile keeps it out of `stops`: from tile 0, stops on 3 and then 5
  // record 3, 5. Stopping twice running on one tile adds nothing.
  int lastTile = currentTileIndex();
  double stillSince = engine().time.unscaledTime;
  auto record = [&] {
    if (stops && currentTileIndex() != lastTile) {
      lastTile = currentTileIndex();
      stops->push_back(lastTile);
    }
  };
  while (engine().time.unscaledTime < end) {
    if (!player()->isWalking())
      record();
    if (done()) {
      record(); // a win comes while the walk still pauses
      return true;
    }
    game::UiManager& u = *ui();
    if (game::UiPopUp* p = OpenPopup()) {
      if (p == u.popups->tutorialWinScreen || p == u.popups->winScreen)
        return done();
      if (!ClickPopupButton(p, 0))
        return false;
      continue;
    }
    if (u.hints->HintButton && u.hints->HintButton->activeInHierarchy() && u.hints->hintBtn) {
      if (!harness_.Click(*u.hints->hintBtn)) {
        lastError_ = harness_.lastError();
        return false;
      }
      continue;
    }
    const game::Player& piece = *player();
    const game::RollingDice& die = *dice();
    const double now = engine().time.unscaledTime;
    // Any movement restarts the wait: last seen at 10.0 s, it holds back the next tap until 11.5
    // s.
    if (piece.doMove || die.isRolling || controller()->isDiceThrow)
      stillSince = now;
    if (now - stillSince >= kLookAtTheTile && die.canRoll) {
      // The re-roll button goes before the die. Results are ignored on purpose: a refused press
      // leaves stillSince alone, so it is tried again on the next pass.
      if (u.DiceReRollCheckRedo && u.DiceReRollCheckRedo->isActiveAndEnabled())
        harness_.Click(*u.DiceReRollCheckRedo);
      else if (diceObject()->activeInHierarchy())
        TapDice();
    }
    harness_.Step();
  }
  return done();
}

} // namespace testing_support

/*
 * Judges the state that a frame has left against the rules of play and returns the first one found
 * broken, with the evidence. Check tests the wallet first, in or out of a level, then compares the
 * live level's walks, energy, pop-ups and timers with what the previous Check remembered. Several
 * rules are about changes between two frames, so Check has to run after every frame and NotePress
 * has to be told of presses as they happen. A new game controller resets what was remembered of
 * the level. Times are unscaled, so the timers keep running while the game is paused.
 */
#include "game/autoplay/chaos_invariants.hpp"

#include <algorithm>
#include <iterator>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/autoplay/autoplay_bot.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/level.hpp"
#include "game/board/live_scene.hpp"
#include "game/board/player.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/board/tile.hpp"
#include "game/preference_keys.hpp"
#include "game/ui/animations.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/modal_stack.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "services/ads/ad_overlay.hpp"

namespace game {

namespace {

// Long enough for the one-minute lock and a walk after it: a die refusing longer than this
// with nothing on screen to press is a level that cannot go on.
constexpr double kStuckSeconds = 90.0;
// How long the time scale may stay at zero with neither an advertisement nor the warning pop-up on
// screen to explain it.
constexpr double kPausedSeconds = 5.0;
// A change of the wallet or the bar this soon after a press (or an advertisement's close,
// which is a press too) has its cause in that press.
constexpr double kPressEffectSeconds = 1.5;

// Null counts as not showing, and so does an active object below an inactive parent.
bool Shows(const engine::SceneObject* o) {
  return o && o->activeInHierarchy();
}
bool Shows(const engine::Component* c) {
  return c && c->gameObject().activeInHierarchy();
}

bool AdOnScreen(const engine::Engine& engine) {
  const services::AdOverlay* overlay = services::FindAdOverlay(engine);
  return overlay && overlay->isShowing();
}

bool IsMoveBack(PunishmentType type) {
  return type == PunishmentType::MOVE_2_BACKWARDS || type == PunishmentType::MOVE_3_BACKWARDS ||
         type == PunishmentType::MOVE_4_BACKWARDS || type == PunishmentType::MOVE_TO_START;
}

// A missing cell or a cell without an image counts as not shown, so a gap in the bar turns up as a
// mismatch with the counter.
int CellsShown(const EnergyContainer& energy) {
  int shown = 0;
  for (const EnergyCell* cell : energy.energyCells)
    shown += cell && cell->cellImage && cell->cellImage->enabled() ? 1 : 0;
  return shown;
}

// FNV-1a, a piece at a time.
struct StateHash {
  std::uint64_t h = 0xCBF29CE484222325ull;
  // Feeds in eight bytes, lowest first, whatever the byte order of the machine: the value 1 goes
  // in as a 1 followed by seven zeros.
  void Add(std::uint64_t value) {
    for (int i = 0; i < 8; ++i, value >>= 8) {
      h ^= value & 0xFF;
      h *= 0x100000001B3ull;
    }
  }
  void Add(std::string_view text) {
    for (unsigned char c : text) {
      h ^= c;
      h *= 0x100000001B3ull;
    }
    // The length closes the text, so neighbouring texts cannot run together: "ab" then "c" feeds
    // in other bytes than "a" then "bc".
    Add(text.size());
  }
};

// What the pop-ups say, one text each (empty while closed).
std::string_view TextOf(const UiPopUp* p) {
  return p && p->infoText && p->gameObject().activeInHierarchy()
             ? std::string_view(p->infoText->text())
             : std::string_view();
}

// Skips null entries and returns null for a level without such a tile, so the caller has to test
// the result.
const Tile* FirstTileOf(const Level& level, TileType kind) {
  for (const Tile* t : level.tiles) {
    if (t && t->tileType == kind)
      return t;
  }
  return nullptr;
}

} // namespace

ChaosInvariants::ChaosInvariants(engine::Engine& engine)
    : engine_(engine), start_(engine.time.unscaledTime) {
  // Matches kStatesKept in SomethingNew, so the list does not reallocate during a run.
  seenStates_.reserve(256);
}

double ChaosInvariants::Now() const {
  return engine_.time.unscaledTime - start_;
}

// lastPressAt_ starts a billion seconds in the past, so this is false until the first press is
// noted.
bool ChaosInvariants::PressedLately(double seconds) const {
  return Now() - lastPressAt_ <= seconds;
}

std::optional<InvariantBreak> ChaosInvariants::Break(std::string_view rule,
                                                     std::string details) const {
  return InvariantBreak{std::string(rule), std::move(details), Now()};
}

// What was pressed does not matter here, just when: the later checks ask how long ago the last
// press was.
void ChaosInvariants::NotePress(const BotPress&) {
  lastPressAt_ = Now();
}

std::optional<InvariantBreak> ChaosInvariants::Check() {
  if (auto broken = CheckWallet())
    return broken;
  GameController* gc = LiveController();
  // CheckLevel dereferences these without testing them again, so a level that lacks one of them is
  // passed over for this frame.
  if (!gc || gc->isDestroyed() || !gc->player || !gc->uiManager || !gc->energyContainer ||
      !gc->rollingDice || !gc->currentLevel) {
    // Forgetting the controller makes the next one count as new, even if it is allocated at the
    // same address.
    controller_ = nullptr;
    return std::nullopt;
  }
  if (gc != controller_) {
    // A level (re)started: its walks, cells and presses count from here.
    unchangedSince_ = -1.0;
    seenStates_.clear();
    controller_ = gc;
    movePenaltyPresses_ = 0;
    moveBackText_.clear();
    // The present totals become the baseline, so walks and cells that exist at first sight are not
    // taken for changes.
    forwardWalks_ = gc->player->forwardWalks();
    backwardWalks_ = gc->player->backwardWalks();
    cells_ = gc->energyContainer->currentEnergyCells;
    freeWalk_ = gc->player->isNoEnergyConsume;
    emptyBar_ = gc->energyContainer->energyFinished;
    penaltyLock_ = gc->player->isPenaltyLocked();
    for (std::string& text : popUpTexts_)
      text.clear();
    refusingSince_ = -1.0;
    pausedSince_ = -1.0;
  }
  return CheckLevel(*gc);
}

std::optional<InvariantBreak> ChaosInvariants::CheckLevel(GameController& gc) {
  const Player& player = *gc.player;
  const UiManager& ui = *gc.uiManager;
  const EnergyContainer& energy = *gc.energyContainer;
  const RollingDice& dice = *gc.rollingDice;
  const std::string level = " (level " + std::to_string(gc.levelnumber) + ")";

  // ---- walks ----
  // A move-back penalty's pop-up that closes (by its button, whatever tap reached it) allows
  // one walk back; one skipped by an advertisement allows one that never comes.
  // The pop-up is told by the message it opened with while the piece stood on the penalty.
  const Tile* standsOn = player.currentTile;
  // Both tests are needed: the same penalty tile type also covers punishments that do not move the
  // piece back, and those must not allow a backward walk.
  const bool onMoveBack = standsOn && standsOn->tileType == TileType::PUNISHMENT &&
                          IsMoveBack(standsOn->punishmentType);
  const UiPopUp* penaltyPopUps[] = {ui.popups->oneBtnPopUp, ui.popups->punishmentPopup};
  bool moveBackShows = false;
  for (const UiPopUp* p : penaltyPopUps) {
    if (!Shows(p) || !p->infoText)
      continue;
    const std::string& text = p->infoText->text();
    // Stored once per opening and kept after the piece has left the tile, because from then on the
    // pop-up is recognised by this text alone.
    if (moveBackText_.empty() && onMoveBack)
      moveBackText_ = text;
    moveBackShows = moveBackShows || (!moveBackText_.empty() && text == moveBackText_);
  }
  // The remembered message is gone from both pop-ups, so it has closed: it is counted once and
  // forgotten. This runs before the backward-walk test, so a walk that starts in the same frame as
  // the close is already allowed.
  if (!moveBackText_.empty() && !moveBackShows) {
    ++movePenaltyPresses_;
    moveBackText_.clear();
  }
  if (player.walksRunning() > 1)
    return Break("one walk at a time", std::to_string(player.walksRunning()) + " walks" + level);
  // Both numbers are running totals. Two walks after three landings pass, since a walk may still
  // be to come; three walks after two landings do not.
  if (player.forwardWalks() > dice.landings()) {
    return Break("walk from a roll", std::to_string(player.forwardWalks()) +
                                         " forward walks after " + std::to_string(dice.landings()) +
                                         " landings" + level);
  }
  if (player.backwardWalks() > movePenaltyPresses_) {
    return Break("walk from a penalty",
                 std::to_string(player.backwardWalks()) + " backward walks after " +
                     std::to_string(movePenaltyPresses_) + " move-back pop-ups closed" + level);
  }

  // ---- energy ----
  const int cells = energy.currentEnergyCells;
  if (cells < 0 || cells > EnergyContainer::kCells)
    return Break("energy in range", std::to_string(cells) + " cells" + level);
  if (CellsShown(energy) != cells) {
    return Break("energy in range", "the bar shows " + std::to_string(CellsShown(energy)) +
                                        " cells and counts " + std::to_string(cells) + level);
  }
  const int walks = player.forwardWalks() + player.backwardWalks();
  // The walks begun since the previous check. They are judged by the bar, free-walk flag and lock
  // remembered from that check, because the current values may already show the effect of the walk
  // itself.
  const int newWalks = walks - (forwardWalks_ + backwardWalks_);
  if (newWalks > 0 && emptyBar_)
    return Break("walk in its time", "a walk started on an empty bar" + level);
  if (newWalks > 0 && penaltyLock_)
    return Break("walk in its time", "a walk started while a penalty held play" + level);
  if (newWalks > 0) {
    // The flag frees one walk, not several. From 5 cells, one paid walk must leave 4, one free
    // walk 5, and two walks with the flag set 4. The clamp keeps the expectation at 0 on an empty
    // bar.
    const int paid = freeWalk_ ? newWalks - 1 : newWalks;
    const int expected = std::max(0, cells_ - paid);
    if (cells != expected) {
      return Break("one cell per walk", std::to_string(newWalks) + " walk(s) took the bar from " +
                                            std::to_string(cells_) + " to " +
                                            std::to_string(cells) + " cells" + level);
    }
  } else if (cells != cells_) {
    // Without a walk, a press may fill the bar completely or add one cell.
    const bool refill = cells == EnergyContainer::kCells || cells == cells_ + 1;
    // The division rounds down, so 7 cells may become 3. A single cell cannot be halved: going
    // from 1 to 0 without a walk is a break.
    const bool halved = cells == cells_ / 2 && cells_ > 1;
    if (!PressedLately(kPressEffectSeconds) || !(refill || halved)) {
      return Break("one cell per walk", "the bar went from " + std::to_string(cells_) + " to " +
                                            std::to_string(cells) + " cells with no walk" + level);
    }
  }
  // Remembered after the energy checks above, which need the values of the previous frame.
  forwardWalks_ = player.forwardWalks();
  backwardWalks_ = player.backwardWalks();
  cells_ = cells;
  freeWalk_ = player.isNoEnergyConsume;
  emptyBar_ = energy.energyFinished;
  penaltyLock_ = player.isPenaltyLocked();

  // ---- pop-ups ----
  const UiPopUp* messages[] = {ui.popups->oneBtnPopUp, ui.popups->twoBtnPopUp,
                               ui.popups->punishmentPopup};
  for (size_t i = 0; i < std::size(messages); ++i) {
    const UiPopUp* p = messages[i];
    // Tests the pop-up's own active flag, so one that is open under a hidden layer still counts as
    // open here.
    const bool open = p && p->gameObject().activeSelf() && p->infoText;
    const std::string& text = open ? p->infoText->text() : std::string();
    // A press just before may have closed it and let the next message in, within one frame.
    if (open && !popUpTexts_[i].empty() && text != popUpTexts_[i] && !PressedLately(0.1)) {
      std::string what = "'" + p->gameObject().name();
      what += "' showing \"" + popUpTexts_[i];
      what += "\" was opened again with \"" + text;
      what += "\"" + level;
      return Break("pop-up open and closed", what);
    }
    // A closed pop-up stores an empty text, so its next message counts as a fresh opening. A
    // replaced message is reported when the pop-up was open in two checks running with different
    // texts.
    popUpTexts_[i] = text;
  }
  // The button must be both interactable and enabled; with either one off, the lit bulb would
  // promise a click that does nothing.
  if (Shows(ui.hints->activebulb) && Shows(ui.hints->hintBtnWithAd) &&
      !(ui.hints->hintBtnWithAd->interactable && ui.hints->hintBtnWithAd->enabled())) {
    return Break("looks pressable, works",
                 "the hint bulb is lit but its button takes no click" + level);
  }
  // Every pop-up with a message, by its kind: one open under a hidden layer is on no stack.
  for (size_t kind = 0; kind < kScreenKinds; ++kind) {
    const UiPopUp* p = ui.popups->PopupOf(static_cast<ScreenKind>(kind));
    if (p && p->gameObject().activeSelf() && !p->gameObject().activeInHierarchy()) {
      return Break("pop-up open and closed",
                   "'" + p->gameObject().name() + "' is open but its layer is hidden" + level);
    }
  }

  // ---- stuck ----
  const double now = Now();
  const bool ad = AdOnScreen(engine_);
  // Time standing still is expected under an advertisement or the warning pop-up; otherwise the
  // pause has to end within kPausedSeconds. A negative pausedSince_ means that no such pause is
  // being timed.
  if (engine_.time.timeScale <= 0.0f && !ad && !Shows(ui.popups->warningPopUp)) {
    if (pausedSince_ < 0.0)
      pausedSince_ = now;
    if (now - pausedSince_ > kPausedSeconds)
      return Break("stuck", "the game is paused with no way back" + level);
  } else {
    pausedSince_ = -1.0;
  }
  // Null means that the die does not refuse; otherwise this is the reason, which goes into the
  // break's details.
  const char* refusal = dice.TurnRefusal();
  // A screen, an advertisement or a button over the board is something to press.
  const bool waiting = refusal != nullptr && !ad && !ScreensHoldTheDie(engine_) &&
                       !Shows(ui.DiceReRollCheckRedo) && !Shows(ui.DiceReRollCheck) &&
                       engine_.time.timeScale > 0.0f;
  // The wait has to be unbroken. If a pop-up shows after 80 seconds, the timer is cleared and a
  // full 90 seconds must pass again.
  if (!waiting) {
    refusingSince_ = -1.0;
  } else {
    if (refusingSince_ < 0.0)
      refusingSince_ = now;
    if (now - refusingSince_ > kStuckSeconds) {
      return Break("stuck", std::string("no pop-up for ") + std::to_string(kStuckSeconds) +
                                " s and the die refuses: " + refusal + level);
    }
  }

  // Pop-ups that stay while nothing new comes of what is pressed, or of waiting: a dead end.
  const bool screens = ScreensHoldTheDie(engine_) || ad || engine_.time.timeScale <= 0.0f;
  // With nothing on screen, the states seen are dropped, so the next pop-up starts afresh. In the
  // next condition SomethingNew stands first because it also records the state; the negative timer
  // is just the fallback that starts the count.
  if (!screens) {
    unchangedSince_ = -1.0;
    seenStates_.clear();
  } else if (SomethingNew(gc, ad) || unchangedSince_ < 0.0) {
    unchangedSince_ = now;
  } else if (now - unchangedSince_ > kStuckSeconds) {
    return Break("stuck", std::string("pop-ups open for ") + std::to_string(kStuckSeconds) +
                              " s and no press changed anything: \"" +
                              std::string(TextOf(ui.popups->oneBtnPopUp)) + "\" over \"" +
                              std::string(TextOf(ui.popups->twoBtnPopUp)) +
                              std::string(TextOf(ui.popups->punishmentPopup)) + "\"" + level);
  }

  // ---- winnable ----
  const Tile* key = FirstTileOf(*gc.currentLevel, TileType::KEY);
  const Tile* door = FirstTileOf(*gc.currentLevel, TileType::EXITDOOR);
  // A used key tile must have left the key with the player, or the exit could not be opened.
  if (key && key->isOccupied && !player.hasExitKey)
    return Break("winnable", "the key tile was used but the key is not held" + level);
  // An occupied door is normal while a landing is pending, the piece walks or the one-button
  // pop-up shows. With none of these under way, it is reported as blocked.
  if (door && door->isOccupied && !player.isLandingPending() && !Shows(ui.popups->oneBtnPopUp) &&
      !player.isWalking()) {
    return Break("winnable", "the exit door is marked used and nothing will clear it" + level);
  }
  return std::nullopt;
}

// Hashes what the player can see and what a press could change, and looks the hash up among those
// already seen. If two screens alternate as A, B, A, B, just the first A and the first B are new,
// so going round in circles does not restart the stuck timer.
bool ChaosInvariants::SomethingNew(const GameController& gc, bool adOnScreen) {
  const UiManager& ui = *gc.uiManager;
  const Player& player = *gc.player;
  StateHash state;
  // One bit per screen kind, so the order in which the open screens are visited does not affect
  // the hash.
  std::uint64_t open = 0;
  ForEachOpenScreen(engine_, [&open](const GameScreen& screen) {
    open |= std::uint64_t{1} << static_cast<unsigned>(screen.kind);
  });
  state.Add(open);
  for (const UiPopUp* p : {static_cast<const UiPopUp*>(ui.popups->oneBtnPopUp),
                           static_cast<const UiPopUp*>(ui.popups->twoBtnPopUp),
                           static_cast<const UiPopUp*>(ui.popups->punishmentPopup)})
    state.Add(TextOf(p));
  // Coins fill the upper 32 bits and stars the lower. Stars are cast to unsigned first, so that a
  // negative number could not spread into the coins' half. CheckWallet has refreshed both earlier
  // in the same Check.
  state.Add(static_cast<std::uint64_t>(coins_) << 32 | static_cast<std::uint32_t>(stars_));
  state.Add(static_cast<std::uint64_t>(gc.energyContainer->currentEnergyCells));
  state.Add(static_cast<std::uint64_t>(player.forwardWalks()) +
            static_cast<std::uint64_t>(player.backwardWalks()));
  // The address serves as the identity of the tile the piece stands on; the tile is not read.
  state.Add(reinterpret_cast<std::uintptr_t>(player.currentTile));
  // Packs four flags into one number: a running game with the key held and no advertisement gives
  // 2 + 4 = 6.
  state.Add((adOnScreen ? 1u : 0u) | (engine_.time.timeScale > 0.0f ? 2u : 0u) |
            (player.hasExitKey ? 4u : 0u) | (gc.isGameWin ? 8u : 0u));
  if (std::find(seenStates_.begin(), seenStates_.end(), state.h) != seenStates_.end())
    return false;
  // Many different screens in a row are a game going on, not a dead end.
  constexpr size_t kStatesKept = 256;
  // After a clear, an old screen counts as new again, which restarts the stuck timer once.
  if (seenStates_.size() >= kStatesKept)
    seenStates_.clear();
  seenStates_.push_back(state.h);
  return true;
}

// Runs outside levels too. It records the star's flight before comparing, so that a star landing
// around this frame counts as a cause.
std::optional<InvariantBreak> ChaosInvariants::CheckWallet() {
  const Animations* fx = LiveAnimations();
  if (fx && Shows(fx->flyingStar))
    lastStarFlightAt_ = Now();
  const std::int32_t coins = engine_.prefs().GetInt(prefkey::kCoins);
  const std::int32_t stars = engine_.prefs().GetInt(prefkey::kStars);
  if (coins < 0 || stars < 0) {
    return Break("wallet", "coins " + std::to_string(coins) + ", stars " + std::to_string(stars));
  }
  // The flight is noted while the star shows, so this leaves half a second after it vanishes for
  // the stored count to rise.
  const bool starFlewHome = Now() - lastStarFlightAt_ <= 0.5;
  // coins_ is -1 until the first reading, which is therefore taken as the baseline and not as a
  // change.
  if (coins_ >= 0 && coins != coins_ && !PressedLately(kPressEffectSeconds)) {
    return Break("wallet", "coins went from " + std::to_string(coins_) + " to " +
                               std::to_string(coins) + " with no press");
  }
  // A flown star explains a rise of exactly one: 4 to 5 passes without a press, 4 to 6 does not.
  if (stars_ >= 0 && stars != stars_ && !PressedLately(kPressEffectSeconds) &&
      !(starFlewHome && stars == stars_ + 1)) {
    return Break("wallet", "stars went from " + std::to_string(stars_) + " to " +
                               std::to_string(stars) + " with no press and no star flown home");
  }
  coins_ = coins;
  stars_ = stars;
  return std::nullopt;
}

} // namespace game

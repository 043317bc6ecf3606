/*
 * Turns the state that each frame leaves behind into events, by comparing it with what the
 * previous look remembered. Observe runs the scene, wallet, advertisement, splash and game-play
 * checks in that order, and a difference worth reporting goes through Emit, which stamps the time
 * and calls the sink. The scene check comes first because it renews the scene name and the splash
 * objects used later in the same call. The game-play checks share one controller and a set of
 * baselines that Attach resets after a load. A change that appears and vanishes between two calls
 * leaves no event.
 */
#include "game/autoplay/transcript.hpp"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/printable_text.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/ui_elements.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/level.hpp"
#include "game/board/live_scene.hpp"
#include "game/board/player.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/board/tile.hpp"
#include "game/board/tile_kinds.hpp"
#include "game/preference_keys.hpp"
#include "game/scenes/loading_scenes.hpp"
#include "game/scenes/scene_registry.hpp"
#include "game/scenes/splash_scene.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "services/ads/ad_overlay.hpp"

namespace game {

// ---- formatting ----

std::string FormatReadable(const TranscriptEvent& event) {
  // snprintf cuts a long kind to fit the buffer. Time 12.34 with kind "land" gives the time
  // right-aligned in 9 columns, two spaces, then the kind padded to 8.
  char head[48];
  std::snprintf(head, sizeof head, "%9.2f  %-8s ", event.time, event.kind.c_str());
  // The details quote texts of the content (a clue, a pop-up's message): printed by the rule
  // for text from outside.
  return head + engine::PrintableText(event.text);
}

std::string FormatJson(const TranscriptEvent& event) {
  nlohmann::ordered_json j;
  // Rounds to hundredths: 12.3456 becomes 1234.56, then 1235, then 12.35.
  j["t"] = std::round(event.time * 100.0) / 100.0;
  j["kind"] = event.kind;
  // Numbers stay JSON numbers and strings stay strings. A field named "t" or "kind" would
  // overwrite the value set above.
  for (const TranscriptField& f : event.fields)
    std::visit([&](const auto& v) { j[f.name] = v; }, f.value);
  // Every character past ASCII as a \u escape, so no control character of the content reaches
  // the terminal raw (a C1 one included); a text that is not UTF-8 is mended, not thrown on.
  return j.dump(-1, ' ', /*ensure_ascii=*/true, nlohmann::ordered_json::error_handler_t::replace);
}

// ---- the observer ----

namespace {

// Chooses how ObservePopups words an opening and which label it compares for changes.
enum class PopupKind { Message, Energy, Win };

std::string Quoted(std::string_view text) {
  std::string q = "\"";
  q += engine::StripRichText(text);
  q += '"';
  return q;
}

// Tiles are matched by address. The result is -1 without a level, for a null tile, or for a tile
// of another level, and OnLanded treats a start of -1 as unknown.
int IndexOf(const GameController& c, const Tile* tile) {
  if (!c.currentLevel || !tile)
    return -1;
  const auto& tiles = c.currentLevel->tiles;
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (tiles[i] == tile)
      return static_cast<int>(i);
  }
  return -1;
}

std::string TileKindText(const Tile& tile) {
  return TileLabel(tile.tileType, tile.rewardType, tile.punishmentType);
}

} // namespace

services::AdOverlay* AdOverlayOf(const engine::Engine& engine,
                                 engine::Ref<services::AdOverlay>& known) {
  // While no overlay is found, `known` stays empty and the next call searches again.
  if (!known)
    known = services::FindAdOverlay(engine);
  return known.get();
}

// One pop-up followed from frame to frame. The pointers are borrowed from the scene, so the list
// is cleared when the controller changes or a scene load completes.
struct Transcript::Watched {
  const char* name;
  PopupKind kind;
  UiPopUp* popup;              // with its texts, or null
  engine::SceneObject* object; // what shows
  // Starts false, so a pop-up already open at the first look is reported as an opening.
  bool wasActive = false;
  std::string shownText;
};

Transcript::Transcript(engine::Engine& engine, TranscriptSink sink)
    : engine_(engine), sink_(std::move(sink)), startTime_(engine.time.unscaledTime) {}

// Defined here because the vector of Watched needs the complete type to be destroyed, and the
// header only declares it.
Transcript::~Transcript() = default;

double Transcript::Now() const {
  return engine_.time.unscaledTime - startTime_;
}

void Transcript::Emit(std::string kind, std::string text, std::vector<TranscriptField> fields) {
  TranscriptEvent event;
  event.time = Now();
  event.kind = std::move(kind);
  event.text = std::move(text);
  event.fields = std::move(fields);
  // Counted before the sink runs and even without one, so eventCount does not depend on somebody
  // listening.
  ++eventCount_;
  // The bot's own presses are not the game moving on.
  if (event.kind != "press")
    lastEventTime_ = event.time;
  // An empty std::function throws when called, hence the test.
  if (sink_)
    sink_(event);
}

void Transcript::Add(std::string kind, std::string text, std::vector<TranscriptField> fields) {
  Emit(std::move(kind), std::move(text), std::move(fields));
}

void Transcript::Observe() {
  ObserveScene();
  ObserveWallet();
  ObserveAd();
  if (sceneName_ == kSplashScene)
    ObserveSplash();
  ObserveGamePlay();
}

// ---- scenes ----

void Transcript::ObserveScene() {
  const std::string& active = engine_.scenes.activeSceneName();
  if (active != sceneName_) {
    // Must run before sceneName_ is overwritten, as it needs the scene being left.
    // completionPending_ was set by ObservePopups in an earlier call, and going anywhere but the
    // main menu drops it.
    if (sceneName_ == kGamePlayScene && active == kMainMenuScene && completionPending_)
      gameCompleted_ = true;
    completionPending_ = false;
    sceneName_ = active;
    // The event may have to wait: for the game-play scene it is held back over as many frames as
    // the level number needs.
    scenePending_ = true;
    // Looked up once per scene change and kept as raw pointers, which is why they are read only
    // while the splash scene is the active one.
    consentPopup_ = engine_.Find(kConsentPopupName);
    splashLoading_ = engine_.Find(kLoadingScreenName);
    consentShown_ = false;
    consentReported_ = false;
  }
  if (!scenePending_)
    return;
  if (sceneName_ != kGamePlayScene) {
    scenePending_ = false;
    Emit("scene", sceneName_, {{"scene", sceneName_}});
    return;
  }
  // The level is known once the controller has set it up, on the scene's first frame.
  const GameController* c = LiveController();
  if (c && c->levelnumber > 0) {
    scenePending_ = false;
    Emit("scene", sceneName_ + " level " + std::to_string(c->levelnumber),
         {{"scene", sceneName_}, {"level", std::int64_t{c->levelnumber}}});
  }
}

void Transcript::ObserveSplash() {
  const bool popupShown = consentPopup_ && consentPopup_->activeInHierarchy();
  // Two paths lead to one closing report per visit: the pop-up is seen and later disappears, or it
  // is never seen and the loading screen shows up instead.
  if (popupShown && !consentShown_) {
    consentShown_ = true;
    consentAsked_ = true;
    Emit("consent", "asked", {{"consent", "asked"}});
    return;
  }
  if (consentReported_ || popupShown)
    return;
  if (consentShown_) {
    consentReported_ = true;
    // Read only once the pop-up has gone. Any stored value other than the agreed one is reported
    // as closed.
    const bool agreed = engine_.prefs().GetString(prefkey::kConsent) == prefkey::kConsentAgreed;
    Emit("consent", agreed ? "agreed" : "closed without agreeing",
         {{"consent", agreed ? "agreed" : "closed"}});
  } else if (splashLoading_ && splashLoading_->activeInHierarchy()) {
    consentReported_ = true;
    Emit("consent", "already given, not asked again", {{"consent", "stored"}});
  }
}

// ---- wallet and advertisements ----

void Transcript::ObserveWallet() {
  const engine::PreferenceStore& store = engine_.prefs();
  // Both the store and its change count are compared, since a different store could happen to have
  // the same count.
  if (walletKnown_ && &store == walletStore_ && store.changeCount() == walletChanges_)
    return;
  walletStore_ = &store;
  walletChanges_ = store.changeCount();
  const std::int32_t coins = engine_.prefs().GetInt(prefkey::kCoins);
  const std::int32_t stars = engine_.prefs().GetInt(prefkey::kStars);
  // The first look only takes the baseline. Otherwise a player starting with 50 coins would be
  // reported as earning 50.
  if (!walletKnown_) {
    walletKnown_ = true;
    coins_ = coins;
    stars_ = stars;
    return;
  }
  auto report = [this](const char* what, std::int32_t before, std::int32_t now) {
    if (now == before)
      return;
    // Widened before subtracting, so the difference of two 32-bit values cannot overflow. Going
    // from 120 to 100 gives -20 and the text "coins -20, now 100". A gain and a payment between
    // two looks show up only as their net change.
    const std::int64_t change = std::int64_t{now} - before;
    const bool gain = change > 0;
    Emit(gain ? "reward" : "pay",
         std::string(what) + (gain ? " +" : " -") + std::to_string(gain ? change : -change) +
             ", now " + std::to_string(now),
         {{"currency", what}, {"change", change}, {"total", std::int64_t{now}}});
  };
  report("coins", coins_, coins);
  report("stars", stars_, stars);
  coins_ = coins;
  stars_ = stars;
}

void Transcript::ObserveAd() {
  services::AdOverlay* overlay = AdOverlayOf(engine_, adOverlay_);
  // True only with an overlay present, so the code after the early returns may dereference it.
  const bool showing = overlay && overlay->isShowing();
  if (showing == adShowing_)
    return;
  adShowing_ = showing;
  if (!showing) {
    Emit("ad", "closed", {{"ad", "closed"}});
    return;
  }
  // The count-down names what the advertisement gives: a reward, or nothing.
  const bool rewarded = overlay->countdown && overlay->countdown->text().rfind("Reward", 0) == 0;
  // The test above looks at the start of the text only. An overlay without a count-down is
  // reported as interstitial too.
  const char* format = rewarded ? "rewarded" : "interstitial";
  Emit("ad", std::string(format) + " shown", {{"ad", "shown"}, {"format", format}});
}

// ---- the game-play scene ----

void Transcript::Attach(GameController& c) {
  // Everything below is a baseline for one load of the scene, so roll numbers start again at 1
  // when a level is entered anew.
  controller_ = &c;
  popups_.clear();
  rolls_ = 0;
  dieRaised_ = false;
  steps_.clear();
  lastTile_ = nullptr;
  lastTileUsed_ = false;
  walkStartIndex_ = -1;
  // -1 means no reading yet, which keeps ObserveEnergy silent the first time.
  energy_ = -1;
  lastWonLevel_ = 0;
  UiManager* ui = c.uiManager;
  if (!ui)
    return;
  // Objects that are missing are left out here, so ObservePopups and OpenPopups can use w.object
  // without a null test.
  auto watch = [this](const char* name, PopupKind kind, UiPopUp* popup,
                      engine::SceneObject* object) {
    if (object)
      popups_.push_back(Watched{name, kind, popup, object, false, {}});
  };
  auto objectOf = [](engine::Component* comp) { return comp ? &comp->gameObject() : nullptr; };
  watch("oneBtnPopUp", PopupKind::Message, ui->popups->oneBtnPopUp,
        objectOf(ui->popups->oneBtnPopUp));
  watch("twoBtnPopUp", PopupKind::Energy, ui->popups->twoBtnPopUp,
        objectOf(ui->popups->twoBtnPopUp));
  watch("punishmentPopup", PopupKind::Message, ui->popups->punishmentPopup,
        objectOf(ui->popups->punishmentPopup));
  watch("winScreen", PopupKind::Win, ui->popups->winScreen, objectOf(ui->popups->winScreen));
  watch("tutorialWinScreen", PopupKind::Win, ui->popups->tutorialWinScreen,
        objectOf(ui->popups->tutorialWinScreen));
  watch("warningPopUp", PopupKind::Message, ui->popups->warningPopUp,
        objectOf(ui->popups->warningPopUp));
  // These two are plain objects without a UiPopUp, so they are reported by name with no text.
  watch("hintPopup", PopupKind::Message, nullptr, ui->popups->hintPopup);
  watch("keyFoundPopUp", PopupKind::Message, nullptr, ui->popups->keyFoundPopUp);
}

void Transcript::ObserveGamePlay() {
  GameController* c = LiveController();
  // The address alone is not enough: after a reload a new controller may sit where the old one
  // was. The load count catches that case.
  if (c != controller_ || (c && loadsSeen_ != engine_.scenes.loadsCompleted())) {
    loadsSeen_ = engine_.scenes.loadsCompleted();
    controller_ = nullptr;
    popups_.clear();
    if (c)
      Attach(*c);
  }
  // Until the controller has set its level number, nothing is compared and the baselines stay as
  // Attach left them.
  if (!controller_ || controller_->levelnumber <= 0)
    return;
  ObservePopups();
  ObserveDie();
  ObserveWalk();
  ObserveEnergy();
}

void Transcript::ObservePopups() {
  const int level = controller_->levelnumber;
  for (Watched& w : popups_) {
    const bool active = w.object->activeInHierarchy();
    // The energy pop-up says the same each time; its price is what changes.
    const engine::Text* label = w.kind == PopupKind::Energy
                                    ? controller_->uiManager->readouts->starInvestCount
                                : w.popup ? w.popup->infoText
                                          : nullptr;
    const std::string* text = label ? &label->text() : nullptr;
    // A pop-up that stays open is reported again when its text changes. One without a label is
    // reported only when it opens.
    const bool changed = active && text && *text != w.shownText;
    if (active && (!w.wasActive || changed)) {
      if (text)
        w.shownText = *text;
      switch (w.kind) {
      case PopupKind::Win: {
        ++levelsWon_;
        // With 10 levels, a 10 stored here makes completionPending_ true below, and ObserveScene
        // then takes a move to the main menu as the end of the game.
        lastWonLevel_ = level;
        std::string coins = w.popup && w.popup->rewardedCoinsText
                                ? w.popup->rewardedCoinsText->text()
                                : std::string();
        Emit("win", "level " + std::to_string(level) + ", " + engine::StripRichText(coins),
             {{"level", std::int64_t{level}}, {"coinsLine", coins}});
        break;
      }
      case PopupKind::Energy: {
        const std::string price = text ? *text : "?";
        Emit("energy", "finished: pay " + price + " stars or watch an advertisement",
             {{"energy", "finished"}, {"price", price}, {"level", std::int64_t{level}}});
        break;
      }
      case PopupKind::Message:
        Emit("popup", std::string(w.name) + (text ? " " + Quoted(*text) : std::string()),
             {{"popup", w.name},
              {"text", text ? engine::StripRichText(*text) : std::string()},
              {"level", std::int64_t{level}}});
        break;
      }
    }
    // Updated even when nothing was reported, or a pop-up that closes and opens again would go
    // unnoticed.
    w.wasActive = active;
  }
  // The menu follows the last level only when the player goes on from its win screen.
  completionPending_ =
      lastWonLevel_ > 0 && lastWonLevel_ == static_cast<int>(controller_->levels.size());
}

void Transcript::ObserveDie() {
  const RollingDice* dice = controller_->rollingDice;
  if (!dice)
    return;
  // The die rises to a height of 4 for every roll and rests near 0.
  const bool raised = dice->gameObject().localPosition.y > 1.0f;
  // Only the crossing counts: heights 0, 2, 4, 3, 0 on successive looks make one roll.
  if (raised && !dieRaised_) {
    ++rolls_;
    Emit("roll",
         "level " + std::to_string(controller_->levelnumber) + ", roll " + std::to_string(rolls_),
         {{"level", std::int64_t{controller_->levelnumber}}, {"roll", std::int64_t{rolls_}}});
  }
  dieRaised_ = raised;
}

void Transcript::ObserveWalk() {
  const Player* player = controller_->player;
  const UiManager* ui = controller_->uiManager;
  if (!player || !ui || !ui->readouts->diceNumberText)
    return;
  const std::string& shown = ui->readouts->diceNumberText->text();
  // The dice-number text marks the walk: it starts when the text appears and ends when it is empty
  // again. The first text seen is kept, and later changes during the walk are not read.
  if (steps_.empty() && !shown.empty()) {
    steps_ = shown;
    // lastTile_ still holds the tile of the previous look, from before the text appeared.
    walkStartIndex_ = IndexOf(*controller_, lastTile_);
  } else if (!steps_.empty() && shown.empty()) {
    Tile* tile = player->currentTile;
    // The effect shows as isOccupied turning true on the same tile between the previous look and
    // this one. A tile already occupied at the previous look therefore gives false.
    const bool tookEffect = tile && tile == lastTile_ && !lastTileUsed_ && tile->isOccupied;
    OnLanded(tile, tookEffect);
    steps_.clear();
  }
  // Updated last, because the comparisons above need the values of the previous look.
  lastTile_ = player->currentTile;
  lastTileUsed_ = lastTile_ && lastTile_->isOccupied;
}

void Transcript::OnLanded(Tile* tile, bool tookEffect) {
  const int level = controller_->levelnumber;
  const Player* player = controller_->player;
  const int index = IndexOf(*controller_, tile);
  const int count =
      controller_->currentLevel ? static_cast<int>(controller_->currentLevel->tiles.size()) : 0;
  // Collects the digits and skips other characters, so "12" gives 12 and a text without digits
  // gives 0.
  int steps = 0;
  for (char ch : steps_)
    steps = (ch >= '0' && ch <= '9') ? steps * 10 + (ch - '0') : steps;
  // On a ring of 20 tiles, 5 steps from tile 18 give 23 % 20 = 3: landing on 3 is forward, on 13
  // is back. An unknown start or an empty ring counts as forward.
  const bool forward =
      count == 0 || walkStartIndex_ < 0 || (walkStartIndex_ + steps) % count == index;
  const std::string kind = tile ? TileKindText(*tile) : "none";
  const EnergyContainer* energy = controller_->energyContainer;
  const bool empty = energy && energy->energyFinished;
  const bool withKey = tile && tile->tileType == TileType::EXITDOOR && player && player->hasExitKey;
  std::string text = std::to_string(steps) + (steps == 1 ? " step" : " steps") +
                     (forward ? " to tile " : " back to tile ") + std::to_string(index) + ": " +
                     kind;
  // The order matters: an empty bar explains a missing effect before anything else, and the door
  // reached with the key is not called already used.
  if (empty)
    text += " (energy empty, no effect)";
  else if (withKey)
    text += " with the key";
  else if (!tookEffect)
    text += " (already used)";
  Emit("land", text,
       {{"level", std::int64_t{level}},
        {"steps", std::int64_t{steps}},
        {"direction", forward ? "forward" : "back"},
        {"tile", std::int64_t{index}},
        {"tileKind", kind},
        {"effect", std::int64_t{tookEffect ? 1 : 0}},
        {"energy", std::int64_t{energy ? energy->currentEnergyCells : -1}}});
  // The follow-up events describe what the tile did, so a landing without effect ends with the
  // land event.
  if (!tookEffect || !tile)
    return;
  if (tile->tileType == TileType::PUNISHMENT) {
    const std::string name(ToString(tile->punishmentType));
    Emit("penalty", name, {{"penalty", name}, {"level", std::int64_t{level}}});
  } else if (tile->tileType == TileType::REWARD) {
    // ObserveWallet also emits "reward" for a gain in coins or stars. That one carries a
    // "currency" field, this one a "reward" field.
    const std::string name(ToString(tile->rewardType));
    Emit("reward", name, {{"reward", name}, {"level", std::int64_t{level}}});
  } else if (tile->tileType == TileType::KEY) {
    Emit("reward", "the key", {{"reward", "key"}, {"level", std::int64_t{level}}});
  }
}

void Transcript::ObserveEnergy() {
  const EnergyContainer* energy = controller_->energyContainer;
  if (!energy)
    return;
  const int now = energy->currentEnergyCells;
  // Losing a single cell is not reported. A larger drop is called halved, and any rise is
  // reported.
  if (energy_ >= 0 && now != energy_ && (now > energy_ || energy_ - now > 1)) {
    // Reaching kCells by more than one cell is a refill; going from kCells - 1 to kCells is only a
    // gain.
    const char* what =
        now > energy_
            ? (now == EnergyContainer::kCells && energy_ + 1 < now ? "refilled" : "gained")
            : "halved";
    Emit("energy", std::string(what) + ", " + std::to_string(now) + " cells",
         {{"energy", what}, {"cells", std::int64_t{now}}});
  }
  // Stored on silent looks too, so single-cell losses on successive looks do not add up to a
  // halving.
  energy_ = now;
}

// ---- diagnostics ----

int Transcript::currentLevel() const {
  // Asks for the live controller instead of controller_, so the answer does not depend on when
  // Observe last ran.
  const GameController* c = LiveController();
  return c ? c->levelnumber : 0;
}

std::string Transcript::OpenPopups() const {
  std::string open;
  auto add = [&open](std::string_view what) {
    if (!open.empty())
      open += ", ";
    open += what;
  };
  for (const Watched& w : popups_) {
    if (!w.object->activeInHierarchy())
      continue;
    std::string entry = w.name;
    // Uses the message for the energy pop-up as well, where ObservePopups compares the price.
    if (w.popup && w.popup->infoText)
      entry += " " + Quoted(w.popup->infoText->text());
    add(entry);
  }
  if (consentPopup_ && sceneName_ == kSplashScene && consentPopup_->activeInHierarchy())
    add("the consent pop-up");
  if (adShowing_)
    add("an advertisement");
  return open.empty() ? "none" : open;
}

} // namespace game

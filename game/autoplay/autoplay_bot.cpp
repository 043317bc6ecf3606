#include "game/autoplay/autoplay_bot.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/autoplay/die_tap_point.hpp"
#include "game/autoplay/player_draws.hpp"
#include "game/autoplay/transcript.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/live_scene.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/frontend/main_menu_ui_manager.hpp"
#include "game/scenes/main_menu_scene.hpp"
#include "game/scenes/scene_registry.hpp"
#include "game/scenes/splash_scene.hpp"
#include "game/ui/animations.hpp"
#include "game/ui/counter_flight.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/modal_stack.hpp"
#include "game/ui/notice_extras.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "game/ui/ui_text.hpp"
#include "services/ads/ad_overlay.hpp"

namespace game {

namespace {

// Null counts as not shown, so callers can pass optional references directly. An object under an
// inactive parent is not shown either.
bool Shows(const engine::SceneObject* o) {
  return o && o->activeInHierarchy();
}
bool Shows(const engine::Component* c) {
  return c && c->gameObject().activeInHierarchy();
}

// The number a label shows, or -1 when it shows none.
int NumberOn(const engine::Text* label) {
  if (!label)
    return -1;
  int value = -1;
  // Reads the first run of digits and stops at the character after it. "Pay 12/30" gives 12: the
  // letters are skipped, 1 makes the value 1, 2 makes it 1 * 10 + 2, and the slash ends the loop.
  for (char ch : label->text()) {
    if (ch >= '0' && ch <= '9')
      value = (value < 0 ? 0 : value * 10) + (ch - '0');
    else if (value >= 0)
      break;
  }
  return value;
}

// The first two numbers a text shows ("3 stars - 100 coins": 3 and 100); -1 for a missing one.
std::pair<int, int> TwoNumbersOn(std::string_view text) {
  int numbers[2] = {-1, -1};
  int found = 0;
  for (size_t i = 0; i < text.size() && found < 2; ++i) {
    if (text[i] < '0' || text[i] > '9')
      continue;
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      value = value * 10 + (text[i] - '0');
    numbers[found++] = value;
  }
  return {numbers[0], numbers[1]};
}

const engine::Text* CaptionLabel(const engine::Button& button) {
  const engine::SceneObject* c = button.gameObject().FindChild("Caption");
  return c ? c->GetComponent<engine::Text>() : nullptr;
}

// The buttons under `o` whose caption reads "N star(s) - M coins", depth first.
void CollectStarPackages(engine::SceneObject& o, std::vector<engine::Button*>& out) {
  if (auto* b = o.GetComponent<engine::Button>()) {
    const engine::Text* caption = CaptionLabel(*b);
    if (caption && caption->text().find("star") != std::string::npos &&
        caption->text().find("coin") != std::string::npos)
      out.push_back(b);
  }
  for (auto& child : o.children())
    CollectStarPackages(*child, out);
}

// What a press's line shows of its button: the caption of a front-end button (no controller
// live) and of the advertisement's own buttons (their caption child is "Label"); a game-play
// screen's button by its name alone, as the screen it is pressed on says the rest.
std::string_view CaptionOf(const engine::Button& button) {
  if (const engine::SceneObject* label = button.gameObject().FindChild("Label")) {
    if (const auto* text = label->GetComponent<engine::Text>())
      return text->text();
  }
  if (LiveController() == nullptr) {
    if (const engine::Text* text = CaptionLabel(button))
      return text->text();
  }
  return button.gameObject().name();
}

engine::Button* ButtonOf(engine::SceneObject* o) {
  return o ? o->GetComponent<engine::Button>() : nullptr;
}

// The first usable button under `o`, depth first.
engine::Button* FirstButtonUnder(engine::SceneObject& o) {
  // The object itself is tested before its children, and a disabled button does not end the
  // search.
  if (auto* b = o.GetComponent<engine::Button>(); b && b->interactable && b->isActiveAndEnabled())
    return b;
  for (auto& child : o.children()) {
    if (engine::Button* b = FirstButtonUnder(*child))
      return b;
  }
  return nullptr;
}

} // namespace

// The unsigned arithmetic wraps, so any seed is accepted, and the odd multiplier keeps different
// seeds different.
AutoplayBot::AutoplayBot(engine::Engine& engine, BotPolicy policy, std::uint64_t seed)
    : engine_(engine), policy_(policy), rng_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
}

// Reaction delays and the re-roll choice share this sequence, so adding or dropping a draw changes
// the ones after it.
double AutoplayBot::Jitter() {
  return NextPlayerDraw(rng_);
}

std::string AutoplayBot::waitingFor() const {
  if (!target_.id)
    return waiting_;
  std::string what = target_.kind == Kind::Die ? std::string("tapping the die")
                                               : "pressing " + target_.button->gameObject().name() +
                                                     " on " + target_.screen;
  return what + " (" + std::to_string(repeats_) + " time(s) in a row)";
}

void AutoplayBot::Tick() {
  Target t;
  // The order matters: a planner that returns true keeps the later ones from running, even when it
  // set no target. That is how a screen makes the bot wait.
  const bool planned = PlanAd(t) || PlanSplash(t) || PlanMenu(t) || PlanGamePlay(t);
  if (!planned || t.kind == Kind::None) {
    // Forgetting the target means that the same button gets a fresh reaction delay when it comes
    // back.
    target_ = Target{};
    return;
  }
  const double now = engine_.time.unscaledTime;
  // The id tells whether this is still the same target. With a reaction of 0.5 s, a jitter of 0.4
  // s and a draw of 0.25, a new one is acted on 0.6 s from now.
  if (t.id != target_.id) {
    target_ = t;
    repeats_ = 0;
    readyAt_ = now + policy_.reactionSeconds + Jitter() * policy_.reactionJitterSeconds;
    return;
  }
  target_ = t;
  if (now < readyAt_)
    return;
  // A failed attempt leaves readyAt_ alone, so it is tried again on the next Tick; only a press
  // that went out starts the retry wait.
  const bool acted = t.kind == Kind::Die ? TapDie() : Press(*t.button, t.screen);
  if (acted) {
    ++repeats_;
    readyAt_ = now + t.retrySeconds;
  }
}

// ---- what to do, screen by screen ----

bool AutoplayBot::PlanAd(Target& t) {
  services::AdOverlay* overlay = AdOverlayOf(engine_, adOverlay_);
  if (!overlay || !overlay->isShowing())
    return false;
  adMissing_ = false;
  if (overlay->closeButton && overlay->closeButton->interactable) {
    t = {Kind::Button, overlay->closeButton, overlay->closeButton, "ad", policy_.pressRetrySeconds};
  } else {
    Wait("the advertisement's count-down");
  }
  return true;
}

bool AutoplayBot::PlanSplash(Target& t) {
  if (engine_.scenes.activeSceneName() != kSplashScene)
    return false;
  engine::SceneObject* popup = engine_.Find(kConsentPopupName);
  if (!Shows(popup)) {
    Wait("the loading bar");
    return true;
  }
  engine::Button* agree = ButtonOf(popup->FindDescendant(kAgreeButtonName));
  // Without the button t stays empty and the planner still returns true, so the bot idles on this
  // scene.
  if (agree)
    t = {Kind::Button, agree, agree, "consent", policy_.pressRetrySeconds};
  return true;
}

bool AutoplayBot::PlanMenu(Target& t) {
  if (engine_.scenes.activeSceneName() != kMainMenuScene)
    return false;
  auto* menu = engine_.FindObjectOfType<MainMenuUiManager>();
  if (!menu)
    return true;
  engine::SceneObject* notice = engine_.Find(kNotEnoughCoinsNoticeName);
  engine::Button* button = nullptr;
  if (Shows(notice))
    button = ButtonOf(notice->FindDescendant(kNoticeOkButtonName));
  else if (Shows(menu->settingScreen))
    button = menu->settingCloseBtn;
  else if (Shows(menu->shopScreen))
    button = menu->shopCloseBtn;
  else if (playAllowed_)
    button = menu->playBtn;
  else
    Wait("nothing: the run is over");
  if (button)
    t = {Kind::Button, button, button, "menu", policy_.pressRetrySeconds};
  return true;
}

bool AutoplayBot::PlanGamePlay(Target& t) {
  if (engine_.scenes.activeSceneName() != kGamePlayScene) {
    leaving_ = payRefused_ = false;
    Wait("the next scene");
    return false;
  }
  const GameController* c = LiveController();
  if (!c || !c->uiManager) {
    Wait("the level to be set up");
    return true;
  }
  const UiManager& ui = *c->uiManager;
  // A walk shows its steps on the display until the piece stops.
  const bool walking = ui.readouts->diceNumberText && !ui.readouts->diceNumberText->text().empty();
  if (walkShown_ && !walking)
    walkEndedAt_ = engine_.time.unscaledTime;
  walkShown_ = walking;
  if (PlanPopups(t))
    return true;
  auto offer = [&](engine::Button* b, const char* screen) {
    engine::vec2 centre;
    if (!Pressable(b, centre))
      return false;
    t = {Kind::Button, b, b, screen, policy_.pressRetrySeconds};
    return true;
  };
  // The re-roll overlay points at its button.
  // A die in the air, or the cover of a roll under way: a player waits for the landing.
  const RollingDice* dice = c->rollingDice;
  if (dice && (dice->gameObject().localPosition.y > 0.05f || Shows(ui.BackgroundOverlayForDice))) {
    Wait("the die to land");
    return false;
  }
  if (Shows(ui.DiceReRollCheckRedo) && offer(ui.DiceReRollCheckRedo, "re-roll overlay"))
    return true;
  if (Shows(ui.DiceReRollCheck)) {
    if (reRollSeen_ != ui.DiceReRollCheck) {
      reRollSeen_ = ui.DiceReRollCheck;
      reRollWanted_ = Jitter() < policy_.reRollChance;
    }
    if (reRollWanted_ && offer(ui.DiceReRollCheck, "re-roll window"))
      return true;
    Wait("the re-roll window to pass");
    return true;
  }
  reRollSeen_ = nullptr;
  return PlanDie(t);
}

bool AutoplayBot::PlanPopups(Target& t) {
  const GameController& c = *LiveController();
  const UiManager& ui = *c.uiManager;
  auto twoBtn = [](const TwoBtnPopup* p, bool second) {
    return p ? (second ? p->btnTwo : p->btnOne) : nullptr;
  };
  auto oneBtn = [](const OneBtnPopup* p) { return p ? p->btnOne : nullptr; };

  // What the notices say: no advertisement came, or the stars did not pay.
  if (Shows(ui.popups->oneBtnPopUp) && ui.popups->oneBtnPopUp->infoText) {
    const std::string& text = ui.popups->oneBtnPopUp->infoText->text();
    adMissing_ =
        adMissing_ || text == kNoVideoMessage || text == "OOPS! INTERNET CONNECTION IS REQUIRED";
    if (text == "Not Enough Stars. Please watch Ad to continue") {
      payRefused_ = true;
      starsWhenRefused_ = NumberOn(ui.readouts->starNum);
    }
  }
  // Stars bought since Pay was refused count toward its price: Pay is worth a press again.
  if (!Shows(ui.popups->twoBtnPopUp) || NumberOn(ui.readouts->starNum) > starsWhenRefused_)
    payRefused_ = false;
  // Leaving is meant from the way out's press until the confirmation it opened has gone.
  if (!Shows(ui.popups->warningPopUp))
    leaving_ = false;

  // The energy-finished pop-up: pay when the star label covers the price it shows.
  const bool pay =
      policy_.payStarsWhenPossible && !payRefused_ &&
      NumberOn(ui.readouts->starNum) >= std::max(0, NumberOn(ui.readouts->starInvestCount));
  // A penalty pop-up's second button skips it by an advertisement, while advertisements come.
  bool skip = false;
  if (ui.popups->punishmentPopup && ui.popups->punishmentPopup->infoText && !adMissing_) {
    const std::string& text = ui.popups->punishmentPopup->infoText->text();
    skip = (policy_.skipGameOverByAd && text == "The game is over") ||
           (policy_.skipRestartByAd && text == "The game will restart");
  }
  // The hint pop-up's advertisement, unless none came: then "Not now".
  engine::Button* hintNotNow =
      Shows(ui.popups->hintPopup) ? ButtonOf(ui.popups->hintPopup->FindDescendant("CloseHintPopup"))
                                  : nullptr;
  engine::Button* keyFoundClose =
      Shows(ui.popups->keyFoundPopUp) ? FirstButtonUnder(*ui.popups->keyFoundPopUp) : nullptr;
  // The notice's way out of an empty bar: the store where it is offered, else leaving.
  engine::Button* notice = oneBtn(ui.popups->oneBtnPopUp);
  if (const NoticeExtras* extras = ui.popups->noticeExtras; extras && extras->wayOutShown()) {
    engine::vec2 centre;
    if (Pressable(extras->buyStars, centre)) {
      notice = extras->buyStars;
    } else if (Pressable(extras->leaveLevel, centre)) {
      notice = extras->leaveLevel;
      leaving_ = true;
    }
  }

  // Of several open screens only the one on top takes a press.
  const GameScreen* top = TopScreen(engine_);
  if (!top) {
    if (!ScreensHoldTheDie(engine_))
      return false;
    Wait("the screen over the game's to go");
    return true;
  }
  engine::Button* button = nullptr;
  switch (top->kind) {
  case ScreenKind::LeaveQuestion:
    button = twoBtn(ui.popups->warningPopUp, !leaving_);
    break;
  case ScreenKind::Notice:
    button = notice;
    break;
  case ScreenKind::Store:
    button = StoreChoice();
    break;
  case ScreenKind::EnergyFinished:
    button = twoBtn(ui.popups->twoBtnPopUp, !pay);
    break;
  case ScreenKind::Penalty:
    button = twoBtn(ui.popups->punishmentPopup, skip);
    break;
  case ScreenKind::TutorialWon:
    button = oneBtn(ui.popups->tutorialWinScreen);
    break;
  case ScreenKind::LevelWon:
    button = twoBtn(ui.popups->winScreen, policy_.goOnAfterWin);
    break;
  case ScreenKind::Hint:
    button = adMissing_ ? hintNotNow : ui.hints->revealHintBtn;
    break;
  case ScreenKind::KeyFound:
    button = keyFoundClose;
    break;
  case ScreenKind::Settings:
    button = ui.settingCloseBtn;
    break;
  case ScreenKind::HintIntroduction:
    // The introduction points at its hint button.
    button = ui.hints->hintBtn;
    break;
  }
  engine::vec2 centre;
  if (Pressable(button, centre)) {
    t = {Kind::Button, button, button, ScreenName(top->kind), policy_.pressRetrySeconds};
    return true;
  }
  Wait("a pop-up's button to become usable");
  return true;
}

engine::Button* AutoplayBot::StoreChoice() {
  const UiManager& ui = *LiveController()->uiManager;
  engine::Button* close = ButtonOf(ui.popups->storePanel->FindDescendant("CloseStore"));
  if (!Shows(ui.popups->twoBtnPopUp))
    return close;
  // The counters settle before they are read.
  const CounterFlight* stars = CounterOf(ui.readouts->starNum);
  const CounterFlight* coins = CounterOf(ui.readouts->coinsNum);
  if ((stars && stars->isFlying()) || (coins && coins->isFlying())) {
    Wait("the stars bought to land");
    return nullptr;
  }
  int missing = NumberOn(ui.readouts->starInvestCount) - NumberOn(ui.readouts->starNum);
  if (payRefused_)
    missing = std::max(missing, 1); // the pop-up counts fewer stars than the label shows
  const int wallet = NumberOn(ui.readouts->coinsNum);
  if (missing <= 0 || wallet < 0)
    return close;
  // The cheapest package that covers what is missing, else the most stars the coins buy.
  std::vector<engine::Button*> packages;
  CollectStarPackages(*ui.popups->storePanel, packages);
  engine::Button* covering = nullptr;
  engine::Button* most = nullptr;
  int coveringPrice = 0;
  int mostStars = 0;
  for (engine::Button* b : packages) {
    const auto [count, price] = TwoNumbersOn(CaptionLabel(*b)->text());
    if (count <= 0 || price < 0 || price > wallet)
      continue;
    if (count >= missing && (!covering || price < coveringPrice)) {
      covering = b;
      coveringPrice = price;
    }
    if (count > mostStars) {
      most = b;
      mostStars = count;
    }
  }
  if (covering)
    return covering;
  return most ? most : close;
}

bool AutoplayBot::PlanDie(Target& t) {
  const GameController& c = *LiveController();
  const UiManager& ui = *c.uiManager;
  const Animations* fx = ui.animations;
  const RollingDice* dice = c.rollingDice;
  if (!dice || !Shows(dice)) {
    Wait("the die to show");
    return false;
  }
  if (c.uiCanvas && !Shows(c.uiCanvas)) {
    Wait("the level's display");
    return false;
  }
  // A walk (its steps on display), what the tile then does, the frost of a freeze or a
  // lock's count-down: a player waits.
  const double now = engine_.time.unscaledTime;
  if (walkShown_) {
    Wait("the piece to finish its walk");
    return false;
  }
  // The tile the piece stopped on may still open a pop-up or play its reward.
  if (now - walkEndedAt_ < policy_.settleSeconds ||
      (fx && (Shows(fx->flyingStar) || Shows(fx->animatedKey)))) {
    Wait("what the tile does");
    return false;
  }
  if ((fx && Shows(fx->freezingEffect)) ||
      (ui.readouts->timerBlock && ui.readouts->timerBlock->check)) {
    Wait("the lock to end");
    return false;
  }
  t = {Kind::Die, nullptr, dice, "board", policy_.tapRetrySeconds};
  return true;
}

// ---- acting through the input ----

bool AutoplayBot::Pressable(const engine::Button* button, engine::vec2& centre) const {
  if (!button || !button->interactable || !button->isActiveAndEnabled())
    return false;
  const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
  if (!rect)
    return false;
  // The layout must be current before the centre is read, or a changed screen size would put the
  // click in the wrong place.
  engine_.ui.LayoutIfScreenChanged();
  centre = rect->ScreenCenter();
  const engine::Graphic* top = engine_.ui.HitTest(centre);
  // The topmost graphic may be the button's own label or image, so the walk goes up through its
  // parents. If it never meets the button, something else covers the centre.
  for (const engine::SceneObject* o = top ? &top->gameObject() : nullptr; o; o = o->parent()) {
    if (o == &button->gameObject())
      return true;
  }
  return false;
}

bool AutoplayBot::Press(engine::Button& button, const char* screen) {
  engine::vec2 centre;
  // The advertisement, splash and menu planners do not test for covers, so this check keeps their
  // clicks from landing on something else.
  if (!Pressable(&button, centre)) {
    Wait("a covered button to show");
    return false;
  }
  Click(centre);
  ++presses_;
  if (observer_)
    observer_(BotPress{button.gameObject().name(), CaptionOf(button), screen, &button});
  return true;
}

bool AutoplayBot::TapDie() {
  const GameController* c = LiveController();
  engine::Camera* camera = engine_.mainCamera();
  if (!c || !c->rollingDice || !camera)
    return false;
  const engine::SceneObject& die = c->rollingDice->gameObject();
  const engine::vec3 screen = DieTapPoint(die, *camera);
  const engine::vec2 point(screen);
  if (screen.z <= 0.0f || point.x < 0.0f || point.y < 0.0f ||
      point.x > static_cast<float>(engine_.screenWidth) ||
      point.y > static_cast<float>(engine_.screenHeight)) {
    Wait("the die to come into view");
    return false;
  }
  engine_.ui.LayoutIfScreenChanged();
  if (const engine::Graphic* top = engine_.ui.HitTest(point)) {
    // Whatever lies over the die takes the tap: a button there is meant to be tapped.
    for (const engine::SceneObject* o = &top->gameObject(); o; o = o->parent()) {
      if (auto* b = o->GetComponent<engine::Button>())
        return Press(*b, "over the die");
    }
    Wait("the die to be uncovered");
    return false;
  }
  Click(point);
  ++presses_;
  if (observer_)
    observer_(BotPress{"die", "", "board"});
  return true;
}

void AutoplayBot::Click(engine::vec2 point) {
  // Down must come before Up, and both use the same point, so the pair reads as a click and not a
  // drag.
  engine_.input.PushPointer(engine::PointerEventType::Down, point);
  engine_.input.PushPointer(engine::PointerEventType::Up, point);
}

} // namespace game

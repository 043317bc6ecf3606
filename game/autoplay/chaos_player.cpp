/*
 * Plays the game carelessly, to reach states that an orderly player would not. Each Tick may first
 * change how the advertisement network behaves, then makes at most one kind of move: a tap as a
 * walk ends, leaving through the warning pop-up, a random action, or a turn for the inner polite
 * bot. Moves are pushed as pointer events at screen points, so they pass through the game's own
 * input handling. The presses of both players go through Report to one observer. Choices are drawn
 * from a seeded generator, so the order of the draws shapes the run.
 */
#include "game/autoplay/chaos_player.hpp"

#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/net/reachability.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/autoplay/die_tap_point.hpp"
#include "game/autoplay/player_draws.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/live_scene.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "services/ads/local_ad_network.hpp"
#include "services/service_host.hpp"

namespace game {

namespace {

// Goes depth first and leaves out whole inactive branches. It does not test whether something
// covers a button.
void CollectButtons(engine::SceneObject& o, std::vector<engine::Button*>& out) {
  if (!o.activeInHierarchy())
    return;
  if (auto* b = o.GetComponent<engine::Button>(); b && b->interactable && b->isActiveAndEnabled())
    out.push_back(b);
  for (auto& child : o.children())
    CollectButtons(*child, out);
}

// Null when there is no service host or when its advertisements come from another kind of network;
// callers have to test for it.
services::LocalAdNetwork* AdNetwork(const engine::Engine& engine) {
  services::ServiceHost* host = services::ServiceHost::Of(engine);
  return host ? dynamic_cast<services::LocalAdNetwork*>(host->ads.get()) : nullptr;
}

} // namespace

// The chaos generator starts from a scrambled seed and the bot from the plain one, so one seed
// gives the two different starting points. Unsigned overflow in the product wraps and is well
// defined.
ChaosPlayer::ChaosPlayer(engine::Engine& engine, ChaosPolicy policy, std::uint64_t seed)
    : engine_(engine), policy_(policy), rng_(seed * 0xD1B54A32D192ED03ull + 0x8CB92BA72F3D8DD7ull),
      bot_(engine, BotPolicy{.reRollChance = 0.3}, seed) {
  // Captures this, so the object must stay where it was built; RunAutoplay constructs it in place.
  bot_.OnPress([this](const BotPress& press) { Report(press); });
  const services::LocalAdNetwork* network = AdNetwork(engine_);
  const bool offline = engine_.network.Forced() == std::optional<bool>(false);
  // Decided once, before ChangeAdWeather touches the settings. Conditions chosen for the run, such
  // as being offline or a fill rate below 1, therefore stay as they were set.
  fixedWeather_ =
      offline || (network && (network->settings().fillRate < 1.0 || network->settings().failLoads ||
                              network->settings().failDisplays));
}

// Replaces the previous observer; there is one at a time.
void ChaosPlayer::OnPress(std::function<void(const BotPress&)> observer) {
  observer_ = std::move(observer);
}

void ChaosPlayer::Report(const BotPress& press) {
  if (observer_)
    observer_(press);
}

double ChaosPlayer::Draw() {
  return NextPlayerDraw(rng_);
}

void ChaosPlayer::Tick() {
  const double now = engine_.time.unscaledTime;
  if (now >= nextWeatherAt_) {
    ChangeAdWeather();
    // For draws between 0 and 1, the next change comes after half to one and a half times
    // adWeatherSeconds.
    nextWeatherAt_ = now + policy_.adWeatherSeconds * (0.5 + Draw());
  }
  // The frame the piece stops (its steps leave the display): the impatient tap.
  const GameController* gc = LiveController();
  const bool walking = gc && gc->uiManager && gc->uiManager->readouts->diceNumberText &&
                       !gc->uiManager->readouts->diceNumberText->text().empty();
  // True in the one Tick after the number vanishes. Leaving the level also ends the walk; TapDie
  // then finds no controller and does nothing.
  const bool stopped = walkShown_ && !walking;
  walkShown_ = walking;
  if (stopped && Draw() < policy_.landingSnipeChance) {
    TapDie(Draw() < 0.3 ? 2 : 1);
    return;
  }
  // Now and then a player who pressed home means it: the confirmation's first button leaves.
  if (gc && gc->uiManager && gc->uiManager->popups->warningPopUp &&
      gc->uiManager->popups->warningPopUp->gameObject().activeInHierarchy() &&
      Draw() < policy_.leaveChance) {
    if (engine::Button* leave = gc->uiManager->popups->warningPopUp->btnOne) {
      if (const auto* rect = leave->gameObject().GetComponent<engine::RectTransform>()) {
        Report(BotPress{leave->gameObject().name(), "", "warningPopUp (leave)", leave});
        TapAt(rect->ScreenCenter(), 1);
        return;
      }
    }
  }
  // A zero frame time would make the chance below zero as well, so 1/45 s stands in for it.
  const double frame =
      engine_.time.unscaledDeltaTime > 0.0 ? engine_.time.unscaledDeltaTime : 1.0 / 45.0;
  // Turns a rate per second into a chance per frame: 0.9 actions per second at 1/45 s is 0.02,
  // which averages out to the rate at other frame lengths too.
  if (Draw() < policy_.actionsPerSecond * frame) {
    Act();
    return;
  }
  bot_.Tick();
}

void ChaosPlayer::Act() {
  // One draw against rising limits, so homeChance is taken out of the single tap's share. At 0.05,
  // home gets 5%, a single tap 30%, a double tap 10%, a button 40% and a random point 15%.
  const double pick = Draw();
  if (pick < policy_.homeChance) {
    PressHome();
  } else if (pick < 0.35) {
    TapDie(1);
  } else if (pick < 0.45) {
    TapDie(2); // a double tap
  } else if (pick < 0.85) {
    PressAnyButton();
  } else {
    const engine::vec2 point(static_cast<float>(Draw() * engine_.screenWidth),
                             static_cast<float>(Draw() * engine_.screenHeight));
    TapAt(point, 1);
    Report(BotPress{"screen", "", "anywhere"});
  }
}

bool ChaosPlayer::TapDie(int times) {
  const GameController* gc = LiveController();
  engine::Camera* camera = engine_.mainCamera();
  if (!gc || !gc->rollingDice || !camera || !gc->rollingDice->gameObject().activeInHierarchy())
    return false;
  const engine::SceneObject& die = gc->rollingDice->gameObject();
  const engine::vec3 screen = DieTapPoint(die, *camera);
  // At zero depth or less the point is not in front of the camera, so its x and y would not lead
  // to the die.
  if (screen.z <= 0.0f)
    return false;
  // Whatever covers the die takes the tap, as it would a finger's.
  TapAt(engine::vec2(screen), times);
  Report(BotPress{"die", "", times > 1 ? "board (double tap)" : "board"});
  return true;
}

bool ChaosPlayer::PressAnyButton() {
  std::vector<engine::Button*> buttons;
  for (auto& root : engine_.sceneRoots())
    CollectButtons(*root, buttons);
  for (auto& root : engine_.persistentRoots())
    CollectButtons(*root, buttons); // the ad overlay's close button among them
  if (buttons.empty())
    return false;
  engine::Button& b = *buttons[static_cast<size_t>(DrawBelow(static_cast<int>(buttons.size())))];
  const auto* rect = b.gameObject().GetComponent<engine::RectTransform>();
  if (!rect)
    return false;
  // Brings the layout up to date before the button's centre is read, or the tap could go to an old
  // position.
  engine_.ui.LayoutIfScreenChanged();
  // Reported before the press lands, while the screen still shows what was pressed.
  Report(BotPress{b.gameObject().name(), "", "any button", &b});
  TapAt(rect->ScreenCenter(), Draw() < 0.15 ? 2 : 1);
  return true;
}

bool ChaosPlayer::PressHome() {
  const GameController* gc = LiveController();
  engine::Button* home = gc && gc->uiManager ? gc->uiManager->home : nullptr;
  if (!home || !home->isActiveAndEnabled())
    return false;
  const auto* rect = home->gameObject().GetComponent<engine::RectTransform>();
  if (!rect)
    return false;
  engine_.ui.LayoutIfScreenChanged();
  Report(BotPress{"home", "", "Escape", home});
  TapAt(rect->ScreenCenter(), 1);
  return true;
}

void ChaosPlayer::TapAt(engine::vec2 point, int times) {
  // A double tap is down, up, down, up at the same point.
  for (int i = 0; i < times; ++i) {
    engine_.input.PushPointer(engine::PointerEventType::Down, point);
    engine_.input.PushPointer(engine::PointerEventType::Up, point);
  }
}

void ChaosPlayer::ChangeAdWeather() {
  services::LocalAdNetwork* network = AdNetwork(engine_);
  if (!network || fixedWeather_)
    return;
  services::AdNetworkSettings& s = network->settings();
  const double pick = Draw();
  // The three settings are all written each time, so nothing lingers from the last change. The
  // draw gives 15% no fill, 10% half fill, 10% failing displays, 5% failing loads and 60% normal
  // service, with one trouble at a time.
  s.fillRate = pick < 0.15 ? 0.0 : pick < 0.25 ? 0.5 : 1.0;
  s.failDisplays = pick >= 0.25 && pick < 0.35;
  s.failLoads = pick >= 0.35 && pick < 0.4;
}

} // namespace game

// The flying-star and flying-key rewards and the frost overlay of the freeze.
#include "game/ui/animations.hpp"

#include <algorithm>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/sequence.hpp"
#include "engine/log/log.hpp"
#include "engine/tween/tweens.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/level.hpp"
#include "game/board/live_scene.hpp"
#include "game/board/player.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"

namespace game {

namespace {

const engine::vec3 kFirstPunch{2.5f, 2.5f, 0.0f};
const engine::vec3 kArrivalPunch{1.2f, 1.2f, 0.0f};
const engine::vec3 kFullTurn{0.0f, 0.0f, 360.0f};

// Each step of a reward flight starts at a fixed time after the flight began, so the waits
// never add up a frame's rounding each: a star is paid 3.8 s after its flight starts.
engine::WaitAwaitable WaitUntilElapsed(const engine::Engine& e, double start, double seconds) {
  return engine::WaitSeconds(std::max(0.0, start + seconds - e.time.time));
}

void Punch(engine::Engine& e, engine::SceneObject* obj, engine::vec3 punch) {
  if (obj != nullptr)
    e.tweens.PunchScale(*obj, punch, 1.0f, 1, 1.0f);
}

void FlyTo(engine::Engine& e, engine::SceneObject* obj, const engine::SceneObject* to,
           float seconds) {
  if (obj != nullptr && to != nullptr)
    e.tweens.Move(*obj, to->WorldPosition(), seconds);
}

void PointAtDiceAfter(float seconds) {
  if (LiveController())
    LiveController()->EnablePointingCanvas(true, seconds);
}

// Level objects stay inactive until the controller activates the one being played.
bool LevelExplainsTheKey() {
  const GameController* gc = LiveController();
  return gc != nullptr && gc->Plan().Teaches(TutorialStep::ExplainKey);
}

} // namespace

// ---- the flying star ----

void Animations::AnimateStar(float /*time*/) {
  StartCoroutine(StarAnimation());
}

void Animations::ResetStar() {
  if (flyingStar == nullptr)
    return;
  // A flight that ended a moment ago may still be shrinking the star: start from rest.
  engine().tweens.KillTarget(*flyingStar);
  flyingStar->localPosition = engine::vec3(0.0f);
  flyingStar->localScale = engine::vec3(1.0f);
  flyingStar->localRotation = engine::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

engine::Sequence Animations::StarAnimation() {
  // One star flies at a time: a second gem's star follows the first instead of sharing (and
  // hiding) the one flying star.
  while (starFlights_ > 0)
    co_await engine::NextFrame();
  ++starFlights_;
  const double start = engine().time.time;
  UiManager* ui = gameObject().GetComponent<UiManager>();
  const engine::SceneObject* star = ui != nullptr ? ui->star : nullptr;
  if (flyingStar == nullptr || star == nullptr)
    engine().log.Warning("StarAnimation: flyingStar or star is not set; the star is paid unseen");

  // 1. Out of the tile: a pop.
  ResetStar();
  if (Player* player = LivePlayer())
    player->isStarFound = true;
  SetActive(flyingStar, true);
  Punch(engine(), flyingStar, kFirstPunch);
  co_await WaitUntilElapsed(engine(), start, 1.0);

  // 2. To the star display, with one full turn.
  FlyTo(engine(), flyingStar, star, 1.5f);
  if (flyingStar != nullptr)
    engine().tweens.Rotate(*flyingStar, kFullTurn, 1.0f, engine::RotateMode::FastBeyond360);
  co_await WaitUntilElapsed(engine(), start, 2.5);

  // 3. A pop on arrival.
  Punch(engine(), flyingStar, kArrivalPunch);
  co_await WaitUntilElapsed(engine(), start, 3.5);

  // 4. Shrink through zero.
  if (flyingStar != nullptr)
    engine().tweens.Scale(*flyingStar, -flyingStar->localScale, 1.0f);
  co_await WaitUntilElapsed(engine(), start, 3.8);

  // 5. Pay the star.
  --starFlights_;
  SetActive(flyingStar, false);
  if (Player* player = LivePlayer())
    player->AddStars(1);
  else
    engine().log.Warning("StarAnimation: no game controller with a player; no star is paid");
  PointAtDiceAfter(1.0f);
}

// ---- the flying key ----

void Animations::AnimationKey() {
  StartCoroutine(KeyAnimation());
}

engine::Sequence Animations::KeyAnimation() {
  const double start = engine().time.time;
  UiManager* ui = gameObject().GetComponent<UiManager>();
  engine::SceneObject* keyFound = ui != nullptr ? ui->keyFound : nullptr;
  // 1.
  co_await WaitUntilElapsed(engine(), start, 0.2);

  // 2. The key pops up in front of turning rays; the rays keep turning for the level run.
  SetActive(animatedKey, true);
  SetActive(keyBackground, true);
  if (sunRays != nullptr) {
    engine()
        .tweens.Rotate(*sunRays, kFullTurn, 5.0f, engine::RotateMode::FastBeyond360)
        .SetLoops(-1, engine::LoopType::Incremental)
        .SetEase(engine::Ease::Linear);
  }
  Punch(engine(), animatedKey, kFirstPunch);
  co_await WaitUntilElapsed(engine(), start, 1.2);

  // 3. To the key display.
  FlyTo(engine(), animatedKey, keyFound, 1.5f);
  co_await WaitUntilElapsed(engine(), start, 2.7);

  // 4. A pop on arrival.
  Punch(engine(), animatedKey, kArrivalPunch);
  co_await WaitUntilElapsed(engine(), start, 3.7);

  // 5. The display shows the found key; the hidden flying key goes back to its place.
  SetActive(animatedKey, false);
  SetActive(keyFound, true);
  SetActive(keyBackground, false);
  FlyTo(engine(), animatedKey, keyReferencePosition, 2.0f);
  PointAtDiceAfter(1.0f);
  if (!LevelExplainsTheKey())
    co_return;
  co_await WaitUntilElapsed(engine(), start, 3.8);

  // 6. A level that explains the key does so once a notice that shows has been read.
  Popups* popups = ui != nullptr ? ui->popups : nullptr;
  if (popups == nullptr)
    co_return;
  co_await popups->Free(ScreenKind::Notice);
  popups->Open(ScreenKind::Notice, {.title = GenericPopTypeEnum::REWARD,
                                    .text = kGotTheKeyMessage,
                                    .choices = {{ChoiceRole::Safe, [ui] {
                                                   if (Player* player = LivePlayer())
                                                     player->hasExitKey = true;
                                                   ui->CloseNotice(true);
                                                 }}}});
}

// ---- the freeze ----

void Animations::EnableFreezingEffectImage(bool enable) {
  SetActive(freezingEffect, enable);
}

} // namespace game

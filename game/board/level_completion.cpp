// Winning a level, going on, playing again.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/sequence.hpp"
#include "engine/log/log.hpp"
#include "engine/net/reachability.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tween/tweens.hpp"
#include "game/ads/events_manager.hpp"
#include "game/ads/interstitial_ad_manager.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/level.hpp"
#include "game/board/player.hpp"
#include "game/frontend/game_ending.hpp"
#include "game/preference_keys.hpp"
#include "game/ui/carried_reward.hpp"
#include "game/ui/level_end_screens.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"
#include "game/ui/ui_text.hpp"

namespace game {

// Runs the end of a won level, from the win to the next scene. The LevelComplete sequence fixes
// wonCoins_, waits, then opens one of two win screens, chosen by the plan's endsWithAd. The coins
// are not paid at the win: LoadNextLevel pays them when the player goes on, either straight from
// the button or after an interstitial or an offline notice. PlayAgain leaves without paying.
// wonCoins_ has to be set before a screen opens, because the buttons' callbacks reach it later
// through the controller.
void GameController::OnLevelComplete() {
  StartCoroutine(LevelComplete(0.2f));
}

// What comes before the wait takes effect at once; the screens open after it. By DefaultPlan the
// first level wins 50 x (0 + 1) = 50 coins.
engine::Sequence GameController::LevelComplete(float delay) {
  LogLevelCompleted(levelnumber);
  PlayLevelWonSound();
  isGameWin = true;
  // What going on pays is the level's own, shown on its win screen.
  wonCoins_ = Plan().reward;
  coinsRewarded = std::to_string(wonCoins_);
  // Index 1 is the second objective line, so the list needs at least two entries.
  if (uiManager->readouts->objectiveTexts &&
      uiManager->readouts->objectiveTexts->objectiveTexts.size() > 1) {
    uiManager->readouts->objectiveTexts->objectiveTexts[1]->SetText(
        "<s color=#FF0000>Locate the Exit Tile</s>");
  }
  co_await engine::WaitSeconds(delay);
  Popups* popups = uiManager->popups;
  if (popups == nullptr)
    co_return;
  // By DefaultPlan only level index 0 clears endsWithAd: its screen has a single button, which
  // goes straight on.
  if (!Plan().endsWithAd) {
    if (uiManager->tutorialWinScreenSunRays)
      StartSunRays(*uiManager->tutorialWinScreenSunRays);
    popups->Open(ScreenKind::TutorialWon,
                 {.text = "REWARD", .coins = coinsRewarded, .choices = {{ChoiceRole::GoOn, [this] {
                                                                           LoadNextLevel();
                                                                         }}}});
    ShowLevelCompleteDress(ScreenKind::TutorialWon);
  } else {
    if (uiManager->winScreenSunRays)
      StartSunRays(*uiManager->winScreenSunRays);
    popups->Open(ScreenKind::LevelWon,
                 {.text = "REWARD",
                  .coins = coinsRewarded,
                  .choices = {{ChoiceRole::Costly, [this] { PlayAgain(); }},
                              {ChoiceRole::GoOn, [this] { ShowAd_OnNextLevel(); }}}});
    ShowLevelCompleteDress(ScreenKind::LevelWon);
  }
}

void GameController::ShowLevelCompleteDress(ScreenKind screen) {
  Popups* popups = uiManager->popups;
  // popUp can be non-null only when popups is, so the next test reads popups->levelEnd without
  // checking popups again.
  const UiPopUp* popUp = popups ? popups->PopupOf(screen) : nullptr;
  if (popUp != nullptr && popups->levelEnd != nullptr)
    popups->levelEnd->ShowLevelComplete(
        *popUp, levelnumber, currentLevel ? currentLevel->displayName : "", coinsRewarded);
}

// A steady turn about z of 36 degrees a second for as long as the scene lives.
void GameController::StartSunRays(engine::SceneObject& rays) {
  // Linear easing keeps the speed even across the joins, and each incremental loop starts from the
  // angle where the last one ended.
  engine()
      .tweens.Rotate(rays, engine::vec3(0, 0, 360), 10.0f, engine::RotateMode::FastBeyond360)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Incremental);
}

void GameController::LoadNextLevel() {
  // A second press or a late callback stops here, before SaveCoins, so the reward is paid once.
  if (isLeavingLevel_)
    return;
  isLeavingLevel_ = true;
  player->SaveCoins(wonCoins_, true);
  const int next = startingLevel + 1;
  engine::PreferenceStore& prefs = engine().prefs();
  // startingLevel counts from 0: with six levels, index 4 gives next = 5 and loads it, while index
  // 5 gives 6 and ends the game.
  if (next < static_cast<int>(levels.size())) {
    // Progress only rises: replaying index 1 with 4 stored keeps the 4, though the starting level
    // still becomes 2.
    if (prefs.GetInt(prefkey::kLastLevel, 0) < next)
      prefs.SetInt(prefkey::kLastLevel, next);
    prefs.SetInt(prefkey::kStartingLevel, next);
    CarriedReward::Carry(engine(), wonCoins_); // the next level's display flies them in
    // The same scene loads again, so the next index must be stored before this call.
    engine().scenes.LoadScene(engine().scenes.activeBuildIndex());
  } else {
    GameEnding::Announce(engine(), static_cast<int>(levels.size()));
    engine().scenes.LoadSceneAsync("MainMenu");
    engine().log.Info("You not have more levels to play");
  }
}

// No preference is written here, so the stored starting level stays as it was.
void GameController::PlayAgain() {
  engine().scenes.LoadScene(engine().scenes.activeBuildIndex());
}

void GameController::ShowAd_OnNextLevel() {
  if (engine().network.Current() == engine::NetworkReachability::NotReachable) {
    // Offline is no fill at the level's end: the player reads why there is no interstitial,
    // and the next level comes (paid once).
    OnInternetConnectionFailed([this] { LoadNextLevel(); });
    return;
  }
  if (!InterstitialAdManager::instance) {
    engine().log.Warning("ShowAd_OnNextLevel: no interstitial manager is running");
    return;
  }
  // The next level comes after the interstitial, or without it once the player has read why.
  const auto next = [gc = engine::Ref<GameController>(this)] {
    if (gc)
      gc->LoadNextLevel();
  };
  // Both outcomes share one callback; if both were to fire, isLeavingLevel_ would let only the
  // first through.
  InterstitialAdManager::instance->ShowInterstitialAd({.watched = next, .unavailable = next});
}

} // namespace game

#include "game/ui/level_end_screens.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/tween/tweens.hpp"
#include "game/ui/motion_settings.hpp"
#include "game/ui/ui_popup.hpp"

namespace game {

namespace {

constexpr std::string_view kMainMenuCaption = "Main menu";
constexpr std::string_view kGoOnByAdCaption = "Watch ad to go on";
constexpr engine::vec2 kBurstRadius{400.0f, 130.0f}; // a flat ring around the title
// The ring leaves the title's own line clear: no star sits within this angle of it.
constexpr float kTitleLineClear = 0.55f;
constexpr float kBurstSeconds = 0.7f;

void SetText(engine::Text* label, std::string_view text) {
  if (label != nullptr)
    label->SetText(text);
}

// Where star `i` of `n` rests on the ring: half above the title, half below it, spread
// evenly over the two arcs that keep off the title's line.
float BurstAngle(size_t i, size_t n) {
  constexpr float kPi = 3.14159265f;
  const size_t above = (n + 1) / 2;
  const bool lower = i >= above;
  const size_t count = lower ? n - above : above;
  const size_t k = lower ? i - above : i;
  const float arc = kPi - 2.0f * kTitleLineClear;
  const float t = count > 1 ? static_cast<float>(k) / static_cast<float>(count - 1) : 0.5f;
  const float a = kTitleLineClear + arc * t;
  return lower ? -a : a;
}

} // namespace

std::string LevelTitle(int levelNumber, std::string_view levelName) {
  std::string title = "Level " + std::to_string(levelNumber);
  if (!levelName.empty())
    title += std::string(" \u00B7 ") + std::string(levelName);
  return title;
}

std::string ForfeitWarning(std::string_view coins) {
  if (coins.empty())
    return "Play again starts this level over";
  return "Play again gives up your " + std::string(coins) + " coins";
}

void LevelEndScreens::Awake() {
  if (penaltyCaptionOne != nullptr)
    captionOne_ = penaltyCaptionOne->text();
  if (penaltyCaptionTwo != nullptr)
    captionTwo_ = penaltyCaptionTwo->text();
  if (gameOverDetails != nullptr)
    gameOverDetails->SetActive(false);
}

void LevelEndScreens::ShowLevelComplete(const UiPopUp& screen, int levelNumber,
                                        std::string_view levelName, std::string_view coins) {
  const WinScreenParts* parts = &screen == winScreen.screen           ? &winScreen
                                : &screen == tutorialWinScreen.screen ? &tutorialWinScreen
                                                                      : nullptr;
  if (parts == nullptr)
    return;
  SetText(parts->title, "LEVEL " + std::to_string(levelNumber) + " COMPLETE");
  SetText(parts->name, levelName);
  SetText(parts->forfeit, ForfeitWarning(coins));
  Burst(*parts);
}

// Stars shoot out from behind the title and settle in a ring; with Reduce motion they are
// shown in their places at once.
void LevelEndScreens::Burst(const WinScreenParts& parts) {
  const bool still = IsMotionReduced(engine().prefs());
  const size_t n = parts.sparkles.size();
  for (size_t i = 0; i < n; ++i) {
    engine::SceneObject& s = *parts.sparkles[i];
    const float a = BurstAngle(i, n);
    const engine::vec3 rest(std::cos(a) * kBurstRadius.x, std::sin(a) * kBurstRadius.y, 0.0f);
    engine().tweens.KillTarget(s);
    s.SetActive(true);
    if (still) {
      s.localPosition = rest;
      s.localScale = engine::vec3(1.0f);
      continue;
    }
    s.localPosition = engine::vec3(0.0f);
    s.localScale = engine::vec3(0.2f);
    const float delay = 0.03f * static_cast<float>(i);
    engine()
        .tweens.LocalMove(s, rest, kBurstSeconds)
        .SetDelay(delay)
        .SetEase(engine::Ease::OutBack);
    engine().tweens.Scale(s, engine::vec3(1.0f), kBurstSeconds).SetDelay(delay);
  }
}

void LevelEndScreens::ShowGameOver(int levelNumber, std::string_view levelName, int tileNumber,
                                   std::string_view ground) {
  if (gameOverDetails != nullptr)
    gameOverDetails->SetActive(true);
  std::string what = "Your piece fell";
  if (!ground.empty())
    what += " into the " + std::string(ground);
  what +=
      " on tile " + std::to_string(tileNumber) + " of " + LevelTitle(levelNumber, levelName) + ".";
  SetText(gameOverWhat, what);
  SetText(gameOverWayOn, "Main menu keeps your coins and stars, and Play starts level " +
                             std::to_string(levelNumber) + " again. An ad lets you go on here.");
  SetText(penaltyCaptionOne, kMainMenuCaption);
  SetText(penaltyCaptionTwo, kGoOnByAdCaption);
}

void LevelEndScreens::HideGameOver() {
  if (gameOverDetails != nullptr)
    gameOverDetails->SetActive(false);
  SetText(penaltyCaptionOne, captionOne_);
  SetText(penaltyCaptionTwo, captionTwo_);
}

} // namespace game

#include "game/ui/level_end_screens.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/tween/tweens.hpp"
#include "game/ui/confetti.hpp"
#include "game/ui/motion_settings.hpp"
#include "game/ui/ui_popup.hpp"

namespace game {

namespace {

constexpr std::string_view kMainMenuCaption = "Main menu";
constexpr std::string_view kGoOnByAdCaption = "Watch ad to go on";
constexpr float kBurstSeconds = 0.7f;
// The resting stars stand this far out from the title box's ends, in a small arc of three.
constexpr float kBesideTitle = 48.0f;
constexpr float kStarsOutTo = 470.0f; // how far the others shoot before they go out

void SetText(engine::Text* label, std::string_view text) {
  if (label != nullptr)
    label->SetText(text);
}

} // namespace

std::string LevelTitle(int levelNumber, std::string_view levelName) {
  std::string title = "Level " + std::to_string(levelNumber);
  if (!levelName.empty())
    title += std::string(" \u00B7 ") + std::string(levelName);
  return title;
}

// The amount arrives as text, so only an empty string picks the other wording: "0" still reads as
// giving up 0 coins.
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
  // Matched by address, so a pop-up that is neither win screen gets no text and no burst.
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

engine::vec2 LevelEndScreens::StarRest(size_t i, size_t n, float titleWidth) {
  const size_t resting = std::min(n, kRestingStars);
  if (i >= resting) {
    // Out past the title, evenly round, where it goes out.
    const float a = 6.2831853f * static_cast<float>(i - resting) /
                        static_cast<float>(std::max<size_t>(1, n - resting)) +
                    0.3f;
    return {std::cos(a) * kStarsOutTo, std::sin(a) * kStarsOutTo * 0.6f};
  }
  // Half at each end of the title: the middle star of each three a little further out, one
  // above it and one below, all clear of the title box.
  const size_t perSide = (resting + 1) / 2;
  const bool right = i >= perSide;
  const size_t k = right ? i - perSide : i;
  const size_t count = right ? resting - perSide : perSide;
  const float t = count > 1 ? static_cast<float>(k) / static_cast<float>(count - 1) : 0.5f;
  const float y = (t - 0.5f) * 2.0f * 34.0f; // -34..34: within the title's line
  const float out = kBesideTitle + 30.0f * (1.0f - std::abs(t - 0.5f) * 2.0f); // middle furthest
  const float x = titleWidth * 0.5f + out;
  return {right ? x : -x, y};
}

// Stars shoot out from behind the title: six settle beside its ends, the others fly on and go
// out; confetti bursts up behind the panel and falls. With Reduce motion the six are shown in
// their places at once and nothing flies.
void LevelEndScreens::Burst(const WinScreenParts& parts) {
  const bool still = IsMotionReduced(engine().prefs());
  const size_t n = parts.sparkles.size();
  const auto* titleRect =
      parts.title ? parts.title->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  const float titleWidth = titleRect ? titleRect->size.x : 600.0f;
  for (size_t i = 0; i < n; ++i) {
    engine::SceneObject& s = *parts.sparkles[i];
    const bool rests = i < kRestingStars;
    const engine::vec3 rest(StarRest(i, n, titleWidth), 0.0f);
    const engine::vec3 size(rests && (i % 3 == 1) ? 1.35f : 1.0f);
    engine().tweens.KillTarget(s);
    s.SetActive(rests || !still);
    if (still) {
      s.localPosition = rest;
      s.localScale = size;
      continue;
    }
    s.localPosition = engine::vec3(0.0f);
    s.localScale = engine::vec3(0.2f);
    const float delay = 0.03f * static_cast<float>(i);
    engine()
        .tweens.LocalMove(s, rest, kBurstSeconds)
        .SetDelay(delay)
        .SetEase(engine::Ease::OutBack);
    if (rests) {
      engine().tweens.Scale(s, size, kBurstSeconds).SetDelay(delay);
    } else {
      // Grows as it leaves, then goes out.
      engine().tweens.Scale(s, engine::vec3(1.2f), kBurstSeconds * 0.5f).SetDelay(delay);
      engine()
          .tweens.Scale(s, engine::vec3(0.0f), kBurstSeconds * 0.5f)
          .SetDelay(delay + kBurstSeconds * 0.5f)
          .SetEase(engine::Ease::InQuad);
    }
  }
  if (parts.confetti != nullptr)
    parts.confetti->Throw();
}

void LevelEndScreens::ShowGameOver(int levelNumber, std::string_view levelName, int tileNumber,
                                   std::string_view ground) {
  if (gameOverDetails != nullptr)
    gameOverDetails->SetActive(true);
  // Built in pieces so that an empty ground drops its phrase: "Your piece fell into the water on
  // tile 7 of Level 3."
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
  // Before Awake the saved strings are empty, and writing them would blank both buttons.
  SetText(penaltyCaptionOne, captionOne_);
  SetText(penaltyCaptionTwo, captionTwo_);
}

} // namespace game

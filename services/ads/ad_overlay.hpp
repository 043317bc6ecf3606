#pragma once
// The full-screen advertisement our local ad network shows: a canvas above every other one,
// with an opaque backdrop that takes every tap and holds the rest, the title "Advertisement", a
// count-down in real time (the game's time scale does not pause it), a "Learn more" button and
// a close button that only works once the count-down has ended, and until then says how long
// it still waits ("Close in 3"). An app gives it its own look (ApplyLook).
#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/ui_elements.hpp"
#include "services/ads/ad_mediation.hpp"

namespace services {

// Told what the player does with the overlay; the ad network implements it. The overlay holds
// its listener by a self-clearing reference, and the listener its overlay the same way.
class AdOverlayListener : public engine::RefTarget {
public:
  virtual void OnAdCountdownEnded() = 0;
  virtual void OnAdCloseClicked() = 0;
  virtual void OnAdContentClicked() = 0;

protected:
  ~AdOverlayListener() = default;
};

// Colours and type sizes of the overlay; the defaults are the stand-alone look.
struct AdOverlayLook {
  engine::vec4 backdrop{0.04f, 0.04f, 0.06f, 1.0f}; // opaque: nothing under it shows through
  engine::vec4 text{1.0f};
  engine::vec4 button{0.16f, 0.35f, 0.64f, 1.0f};
  engine::vec4 buttonCaption{1.0f};
  float titleSize = 96.0f;
  float countdownSize = 64.0f;
  float captionSize = 48.0f;
};

class AdOverlay : public engine::Component {
public:
  // Above anything a scene builds.
  static constexpr int kSortOrder = 30000;

  // ---- built by CreateAdOverlay ----
  engine::Canvas* canvas = nullptr;
  engine::Image* backdrop = nullptr;
  engine::Text* title = nullptr;
  engine::Text* countdown = nullptr;
  engine::Button* learnMoreButton = nullptr;
  engine::Button* closeButton = nullptr;

  engine::Ref<AdOverlayListener> listener;

  // Repaints the overlay; an opaque backdrop stays opaque whatever the look asks.
  void ApplyLook(const AdOverlayLook& look);

  // Puts the overlay up and starts the count-down; the close button waits for its end.
  void Show(AdFormat format, double countdownSeconds);
  void Hide();
  bool isShowing() const { return showing_; }
  bool countdownEnded() const { return countdownEnded_; }

private:
  [[nodiscard]] engine::Sequence Countdown(AdFormat format, double seconds);
  void SetCountdownText(AdFormat format, int secondsLeft);
  void SetCloseCaption(int secondsLeft); // 0: the button may be pressed

  engine::SequenceHandle countdownRoutine_;
  bool showing_ = false;
  bool countdownEnded_ = false;
};

// Builds the overlay, hidden, as a child "AdOverlay" of `parent` (which must not be under a
// canvas, so the overlay's canvas is a root one). Its words and buttons lie on "AdBackdrop".
AdOverlay& CreateAdOverlay(engine::SceneObject& parent);
// The overlay CreateAdOverlay made under the engine's service host, or null without either.
AdOverlay* FindAdOverlay(const engine::Engine& engine);

} // namespace services

/*
 * Turns the kinds of button, panel and icon into concrete colours and sizes from the palette. The
 * functions keep no state, and the advertisement overlay's look is put together from the same
 * button look and type sizes.
 */
#include "game/scenes/style.hpp"

#include "services/ads/ad_overlay.hpp"

namespace game::style {

// The switch has no default, so a compiler can warn when a new kind is left out; the return after
// it serves values outside the enum. Reward has a light face and so takes ink, while the others
// take light captions.
ButtonLook LookOf(ButtonKind kind) {
  switch (kind) {
  case ButtonKind::Primary:
    return {{0.11f, 0.48f, 0.23f, 1.0f}, palette::kLight};
  case ButtonKind::Secondary:
    return {{0.16f, 0.35f, 0.64f, 1.0f}, palette::kLight};
  case ButtonKind::Danger:
    return {{0.70f, 0.17f, 0.15f, 1.0f}, palette::kLight};
  case ButtonKind::Reward:
    return {{0.98f, 0.70f, 0.20f, 1.0f}, palette::kInk};
  }
  return {palette::kNight, palette::kLight};
}

ButtonLook UnaffordableLook() {
  return {palette::kMuted, palette::kInk};
}

// The limit is inclusive: a height of 120 gives 48, a height of 119 gives 38.
float CaptionSize(float buttonHeight) {
  return buttonHeight >= 120.0f ? type::kBody : type::kSmall;
}

vec4 ColorOf(PanelKind kind) {
  switch (kind) {
  case PanelKind::Paper:
    return palette::kPaper;
  case PanelKind::Bar:
    return palette::kBar;
  case PanelKind::Plate:
    return palette::kPlate;
  case PanelKind::Backdrop:
    return palette::kNight;
  case PanelKind::Dim:
    return palette::kDim;
  }
  return palette::kNight;
}

// Every kind except Paper gets light text, so a new pale panel kind needs its own case here.
vec4 TextOn(PanelKind kind) {
  return kind == PanelKind::Paper ? palette::kInk : palette::kLight;
}

vec4 ColorOf(IconKind kind) {
  switch (kind) {
  case IconKind::OnButton:
    return palette::kLight;
  case IconKind::Treasure:
    return palette::kGold;
  case IconKind::Energy:
    return palette::kEnergy;
  case IconKind::Muted:
    return palette::kMuted;
  }
  return palette::kLight;
}

// Borrows the Secondary button's colours, so a change to that kind also changes the overlay's
// button.
services::AdOverlayLook AdOverlay() {
  services::AdOverlayLook look;
  look.backdrop = palette::kAdBackdrop;
  look.text = palette::kLight;
  look.button = LookOf(ButtonKind::Secondary).face;
  look.buttonCaption = LookOf(ButtonKind::Secondary).caption;
  look.titleSize = type::kTitle;
  look.countdownSize = type::kHeading;
  look.captionSize = type::kBody;
  return look;
}

std::vector<vec4> ConfettiColours() {
  return {palette::kGold,
          {0.95f, 0.33f, 0.38f, 1.0f},
          palette::kEnergy,
          {0.45f, 0.85f, 0.40f, 1.0f},
          {0.75f, 0.50f, 0.95f, 1.0f},
          palette::kLight};
}

} // namespace game::style

#pragma once
// The game's one visual style: the palette, the type sizes, the kinds of button, panel and icon
// every screen is built from. The splash, the menu, the loading screens, the game-play display,
// its pop-ups and store, and the advertisement overlay all read it here; no builder writes a
// colour or a type size of its own.
//
// Sizes are in the 1080 x 1920 reference units of the interface. Text is kept readable on what
// it is drawn on: WCAG's 4.5:1 for body text, 3:1 for large text (kLargeText, or kLargeBoldText
// in bold); a test reads every label the game shows against what lies under it.
#include <vector>

#include "engine/core/math.hpp"

namespace services {
struct AdOverlayLook;
}

namespace game::style {

using engine::vec4;

// ---- palette ----
namespace palette {
inline constexpr vec4 kNight{0.07f, 0.10f, 0.18f, 1.0f};      // front-end backdrops
inline constexpr vec4 kBar{0.05f, 0.07f, 0.12f, 1.0f};        // display bands: header, footer
inline constexpr vec4 kPlate{0.05f, 0.07f, 0.12f, 0.86f};     // behind words over the board
inline constexpr vec4 kPaper{0.98f, 0.95f, 0.87f, 1.0f};      // pop-up panels
inline constexpr vec4 kInk{0.13f, 0.10f, 0.09f, 1.0f};        // text on paper and on gold
inline constexpr vec4 kLight{1.0f, 1.0f, 1.0f, 1.0f};         // text on dark faces
inline constexpr vec4 kMutedLight{0.80f, 0.84f, 0.92f, 1.0f}; // secondary words on dark
inline constexpr vec4 kGold{1.0f, 0.80f, 0.20f, 1.0f};        // stars, coins, keys, rays
inline constexpr vec4 kCoinInk{0.55f, 0.33f, 0.02f, 1.0f};    // a coin amount on paper
inline constexpr vec4 kWarningInk{0.62f, 0.10f, 0.08f, 1.0f}; // what a choice gives up
inline constexpr vec4 kEnergy{0.30f, 0.85f, 0.95f, 1.0f};     // energy cells
inline constexpr vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};           // behind a modal screen
inline constexpr vec4 kDeepDim{0.0f, 0.0f, 0.0f, 0.75f};      // around what a lesson points at
inline constexpr vec4 kUntinted{1.0f, 1.0f, 1.0f, 1.0f};      // a picture in its own colours
inline constexpr vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr vec4 kTrack{0.80f, 0.75f, 0.65f, 1.0f};      // slider tracks
inline constexpr vec4 kMuted{0.55f, 0.55f, 0.58f, 1.0f};      // unlit and not-found icons
inline constexpr vec4 kRays{1.0f, 0.9f, 0.5f, 0.55f};         // sun rays behind a reward
inline constexpr vec4 kAdBackdrop{0.04f, 0.04f, 0.06f, 1.0f}; // the advertisement: opaque
// A win's confetti.
inline constexpr vec4 kConfetti[] = {{1.0f, 0.80f, 0.20f, 1.0f},  {0.95f, 0.33f, 0.38f, 1.0f},
                                     {0.30f, 0.75f, 0.95f, 1.0f}, {0.45f, 0.85f, 0.40f, 1.0f},
                                     {0.75f, 0.50f, 0.95f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
} // namespace palette

// ---- type sizes ----
namespace type {
inline constexpr float kLogo = 150.0f;      // the game's name
inline constexpr float kTitle = 96.0f;      // a screen's title
inline constexpr float kHeading = 64.0f;    // a panel's title
inline constexpr float kBody = 48.0f;       // running text
// A pop-up's message: as large as its box allows; a long one is set smaller until it fits.
inline constexpr float kMessage = 60.0f;
inline constexpr float kLabel = 44.0f;      // captions, headings inside a panel
inline constexpr float kSmall = 38.0f;      // the smallest words: display captions
inline constexpr float kNumber = 52.0f;     // balances
inline constexpr float kAmount = 60.0f;     // an amount won
inline constexpr float kTimer = 64.0f;      // a count-down
inline constexpr float kBigNumber = 140.0f; // the rolled number
// From these sizes on, text counts as large (3:1 suffices): about 32 px, or 24 px in bold,
// on a phone whose 1080 reference units span 360 px.
inline constexpr float kLargeText = 96.0f;
inline constexpr float kLargeBoldText = 72.0f;
} // namespace type

// ---- words both scenes share ----
namespace words {
inline constexpr const char* kSettings = "Settings";
inline constexpr const char* kStore = "Store";
inline constexpr const char* kClose = "Close";
inline constexpr const char* kSoundVolume = "Sound";
inline constexpr const char* kMusicVolume = "Music";
} // namespace words

// ---- buttons ----
// Primary: the way on (Play, OK, Next level). Secondary: leave a screen be (Close, Stay, Not
// now, Settings). Danger: a choice that costs the player (Leave, Accept a penalty). Reward: pays
// with an advertisement or buys (Watch ad, offers, hints, Roll again).
enum class ButtonKind { Primary, Secondary, Danger, Reward };

struct ButtonLook {
  vec4 face;
  vec4 caption;
};

ButtonLook LookOf(ButtonKind kind);
// A price button the player cannot pay now: greyed, still readable.
ButtonLook UnaffordableLook();

// Caption sizes of a button by its height: tall buttons get the body size.
float CaptionSize(float buttonHeight);

// ---- panels ----
enum class PanelKind { Paper, Bar, Plate, Backdrop, Dim };

vec4 ColorOf(PanelKind kind);
// The text colour that reads on a panel of this kind.
vec4 TextOn(PanelKind kind);

// The colours of a celebration's confetti.
std::vector<vec4> ConfettiColours();

// ---- icons ----
enum class IconKind { OnButton, Treasure, Energy, Muted };

vec4 ColorOf(IconKind kind);

// ---- the advertisement overlay ----
services::AdOverlayLook AdOverlay();

} // namespace game::style

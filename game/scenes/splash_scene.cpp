/*
 * Builds the splash scene as a tree of objects, then connects its parts through plain pointers.
 * BuildSplashScene lays down the canvas, the hidden loading screen and the hidden consent pop-up,
 * then the root objects of the ad and measurement managers. The consent pop-up and the splash
 * manager both receive the same loading screen and manager objects, so these have to exist before
 * the wiring starts. The sound manager comes last, as a root of its own with one child per audio
 * source.
 */
#include "game/scenes/splash_scene.hpp"

#include <memory>

#include "engine/audio/audio_source.hpp"
#include "engine/input/key_shortcut.hpp"
#include "game/ads/ads_objects.hpp"
#include "game/audio/effects_mix.hpp"
#include "game/frontend/consent_popup.hpp"
#include "game/frontend/splash_manager.hpp"
#include "game/scenes/front_end_widgets.hpp"
#include "game/scenes/loading_scenes.hpp"
#include "game/scenes/scene_art.hpp"

namespace game {

namespace {

// Puts each source on its own named child. A null clip is accepted and leaves the source without a
// sound of its own. The clip arrives by value and is moved in, so the caller's SoundClips keeps
// its pointer.
engine::AudioSource& Source(engine::SceneObject& parent, const char* name,
                            engine::AudioClipPtr clip) {
  auto& source = parent.CreateChild(name).AddComponent<engine::AudioSource>();
  source.clip = std::move(clip);
  return source;
}

constexpr const char* kConsentBody =
    "We show advertisements and measure how the game is played. Please read our Privacy "
    "Policy and Terms of Service. By tapping \"I Agree\" you accept both.";

// Returns the component on the pop-up's root rather than on the panel, so consent.gameObject()
// covers the dim layer and the panel together when it is switched on or off.
ConsentPopup& BuildConsentPopup(engine::SceneObject& canvas, const FrontEndSettings& settings) {
  engine::SceneObject& popup = widgets::Stretched(canvas, kConsentPopupName);
  widgets::Backdrop(popup, "ConsentDim", widgets::PanelKind::Dim);
  engine::SceneObject& panel =
      widgets::Image(popup, "ConsentPanel", {.size = {920, 1180}},
                     style::ColorOf(widgets::PanelKind::Paper), widgets::Presses::Take)
          .gameObject();
  widgets::Label(panel, "ConsentTitle", "Before you play", {.size = {840, 120}, .offset = {0, 460}},
                 style::type::kHeading, widgets::PanelKind::Paper);
  widgets::Label(panel, "ConsentText", kConsentBody, {.size = {820, 420}, .offset = {0, 170}},
                 style::type::kLabel, widgets::PanelKind::Paper);
  // Added before the buttons because their listeners capture this component by reference; it sits
  // on the parent of the panel that holds them.
  auto& consent = popup.AddComponent<ConsentPopup>();
  consent.siteHost = settings.siteHost;
  // The two page buttons share a row: offsets of -215 and 215 put them 430 apart, which leaves a
  // gap of 30 between widths of 400.
  engine::Button& privacy =
      widgets::Button(panel, kPrivacyButtonName, "Privacy Policy",
                      {.size = {400, 120}, .offset = {-215, -180}}, widgets::ButtonKind::Secondary);
  privacy.onClick.AddPersistentListener([&consent] { consent.OpenPrivacy(); });
  engine::Button& terms =
      widgets::Button(panel, kTermsButtonName, "Terms of Service",
                      {.size = {400, 120}, .offset = {215, -180}}, widgets::ButtonKind::Secondary);
  terms.onClick.AddPersistentListener([&consent] { consent.OpenTerms(); });
  // The two page captions are long: a smaller face keeps each on one line.
  for (engine::Button* b : {&privacy, &terms}) {
    // The caption pointer is used unchecked, which relies on both buttons having been made with a
    // caption. The size comes to 38 + 4 = 42.
    widgets::CaptionOf(*b)->fontSize = style::type::kSmall + 4.0f;
    // A page opens outside the game: only a deliberate tap does that, never a key.
    b->gameObject().AddComponent<engine::KeyShortcut>().access = engine::KeyAccess::NeverPressed;
  }
  widgets::Button(panel, kAgreeButtonName, "I Agree", {.size = {640, 160}, .offset = {0, -420}},
                  widgets::ButtonKind::Primary)
      .onClick.AddPersistentListener([&consent] { consent.IAgree(); });
  // Hidden only once it is complete; the splash manager gets this object as its consentPopup.
  popup.SetActive(false);
  return consent;
}

} // namespace

// Each clip is described by a kind, a name and a length, from the 0.12 click to the 32.0 music
// loop.
SoundClips MakeSoundClips() {
  SoundClips clips;
  clips.dice = scene_art::Clip(scene_art::SoundKind::Dice, "dice", 0.8f);
  clips.reward = scene_art::Clip(scene_art::SoundKind::Reward, "reward", 1.2f);
  clips.punishment = scene_art::Clip(scene_art::SoundKind::Punishment, "punishment", 1.2f);
  clips.clue = scene_art::Clip(scene_art::SoundKind::Clue, "clue", 0.9f);
  clips.click = scene_art::Clip(scene_art::SoundKind::Click, "click", 0.12f);
  clips.levelWon = scene_art::Clip(scene_art::SoundKind::LevelWon, "level_won", 1.6f);
  clips.ending = scene_art::Clip(scene_art::SoundKind::Ending, "ending_fanfare", 4.2f);
  clips.music = scene_art::Clip(scene_art::SoundKind::Music, "music", 32.0f);
  return clips;
}

SoundManager& BuildSoundManager(engine::Engine& engine, const SoundClips& clips) {
  engine::SceneObject& root = engine.CreateObject(kSoundManagerName);
  auto& sound = root.AddComponent<SoundManager>();
  sound.btnAudio = &Source(root, "BtnAudio", clips.click);
  // Music is the one source set to loop and to start by itself, and it carries its own gain.
  sound.musicAudio = &Source(root, "MusicAudio", clips.music);
  sound.musicAudio->gain = kMusicGain;
  sound.musicAudio->loop = true;
  sound.musicAudio->playOnAwake = true;
  // These two sources start without a clip. The effect clips are stored on the manager instead,
  // next to the sources.
  sound.equationAudio = &Source(root, "EquationAudio", nullptr);
  sound.audioSource = &Source(root, "EffectAudio", nullptr);
  sound.rewardSound = clips.reward;
  sound.punishmentSound = clips.punishment;
  sound.clueSound = clips.clue;
  sound.levelWonSound = clips.levelWon;
  sound.endingSound = clips.ending;
  // Only the button and effect sources join this mix. The music and equation sources stay outside
  // it, so a change to kEffectsGain does not reach them from here.
  auto& effects = root.AddComponent<EffectsMix>();
  effects.gain = kEffectsGain;
  effects.Add(*sound.btnAudio);
  effects.Add(*sound.audioSource);
  return sound;
}

void BuildSplashScene(engine::Engine& engine, const FrontEndSettings& settings) {
  engine::SceneObject& canvas = widgets::Canvas(engine, "SplashCanvas", 0);
  widgets::Fill(canvas, "SplashBackdrop", widgets::PanelKind::Backdrop);
  widgets::Logo(canvas, {.size = {900, 520}, .offset = {0, 380}});

  // Built before the consent pop-up and the splash manager, since both are given its object below.
  LoadingScene& loading = BuildLoadingScreen(canvas, kMainMenuScene, settings.loadingSpeed);
  loading.gameObject().SetActive(false);
  ConsentPopup& consent = BuildConsentPopup(canvas, settings);

  // The managers' objects, inactive until the splash knows the player agreed. Roots that
  // survive the scene come after the canvas: each leaves the scene's list of roots when its
  // manager registers, and the scene load wakes the roots in list order.
  engine::SceneObject& firebaseObj = CreateFirebaseObject(engine);
  engine::SceneObject& adsObj = CreateAdsObjects(engine);

  // The pop-up gets the same three objects as the splash manager. A replacement for one of them
  // has to be set in both places.
  consent.loadingScene = &loading.gameObject();
  consent.FirebaseObj = &firebaseObj;
  consent.AdsObj = &adsObj;

  auto& splash = canvas.CreateChild("SplashManager").AddComponent<SplashManager>();
  splash.loadingScene = &loading.gameObject();
  splash.consentPopup = &consent.gameObject();
  splash.FirebaseObj = &firebaseObj;
  splash.AdsObj = &adsObj;

  // The clips are a temporary that lives until this call ends, which is enough because the builder
  // copies each pointer it keeps.
  BuildSoundManager(engine, MakeSoundClips());
}

} // namespace game

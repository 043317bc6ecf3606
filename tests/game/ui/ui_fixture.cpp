/*
 * Builds in code a small interface scene for tests: canvas, camera, manager, buttons, hint
 * objects, pop-ups and a one-tile board, with sound on request. The constructor makes the canvas
 * and the manager first because the builders hang everything on them, then lays out the interface
 * and runs one frame. Small helpers nest, each adding components to an object made by a simpler
 * one, down to a plain child. The accessors read titles, panels and screen positions back for the
 * tests' checks.
 */
#include "tests/game/ui/ui_fixture.hpp"
#include <algorithm>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/audio/audio_source.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/ui/animations.hpp"
#include "game/ui/choice_mark.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"

namespace ui_test {

using engine::SceneObject;
using engine::vec2;
using engine::vec3;
using game::GenericPopTypeEnum;

testing_support::GamePlayOptions GamePlayAt(int levelIndex,
                                            std::optional<game::GameContent> content) {
  // Only the level and the content are set here; the other options keep their defaults. Empty
  // content is passed on empty.
  testing_support::GamePlayOptions options;
  options.levelIndex = levelIndex;
  options.content = std::move(content);
  return options;
}

UiScene::UiScene(UiSceneOptions options) {
  canvas = &engine().CreateObject("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();

  auto& cam = engine().CreateObject("MainCamera");
  cam.localPosition = vec3(0.0f, 0.0f, 10.0f); // looks down -z at the board
  camera = &cam.AddComponent<engine::Camera>();

  // The manager and its four parts share one object and are linked by hand. The builders below
  // write through these pointers, so they must be set first.
  auto& manager = Child(*canvas, "UiManager");
  ui = &manager.AddComponent<game::UiManager>();
  ui->popups = &manager.AddComponent<game::Popups>();
  ui->animations = &manager.AddComponent<game::Animations>();
  ui->hints = &manager.AddComponent<game::Hints>();
  ui->readouts = &manager.AddComponent<game::Readouts>();
  ui->popups->mainCam = camera;
  // Where flying panels come to rest. It has to project well away from the tile, as the fly-in
  // test asks for more than 100 pixels between them.
  ui->popups->defaultPos = &Element(*canvas, "DefaultPos", vec2(0.0f, 0.1f), vec2(10.0f, 10.0f));

  BuildHud();
  BuildHints();
  BuildPopUps(options);
  BuildBoard(options.levelnumber);
  if (options.withSoundManager)
    BuildSound();

  // The layout runs before the first frame so that every rectangle already has its place,
  // including those of inactive pop-ups, whose resting positions tests read before opening them.
  engine().ui.Layout();
  h.Step(); // the screen manager's first frame
}

vec2 UiScene::TileOnScreen() const {
  // The tile stands in the world, so its position goes through the camera to become the pixels
  // that interface objects use.
  return vec2(camera->WorldToScreenPoint(tile->gameObject().WorldPosition()));
}

vec2 UiScene::DefaultPosOnScreen() const {
  // An interface object's world position is already in screen pixels and needs no camera.
  return vec2(ui->popups->defaultPos->WorldPosition());
}

// Meant for pop-ups built with a GenericPopUp. The tutorial win screen and the leave question have
// none, so Generic, Panel and Title do not apply to them.
game::GenericPopUp& UiScene::Generic(game::UiPopUp& popUp) {
  auto* g = popUp.gameObject().GetComponent<game::GenericPopUp>();
  EXPECT_NE(g, nullptr) << popUp.gameObject().name() << " has no GenericPopUp";
  return *g;
}

SceneObject& UiScene::Panel(game::UiPopUp& popUp) {
  return *Generic(popUp).infoPopUp;
}

const engine::Sprite* UiScene::Title(game::UiPopUp& popUp) {
  return Generic(popUp).popUpTitleImage->sprite;
}

int UiScene::RewardSounds() {
  int n = 0;
  for (const auto& s : h.engine().audio.played()) {
    // Matched by clip name, which has to stay the one BuildSound gives the reward clip.
    if (s.clip == "reward")
      ++n;
  }
  return n;
}

// ---- building blocks ----

SceneObject& UiScene::Child(SceneObject& parent, std::string name, bool active) {
  SceneObject& o = parent.CreateChild(std::move(name));
  // Set before the caller adds any component, so an object asked for as inactive is already so
  // when its components arrive.
  o.SetActive(active);
  return o;
}

SceneObject& UiScene::Element(SceneObject& parent, std::string name, vec2 anchor, vec2 size,
                              bool active) {
  SceneObject& o = Child(parent, std::move(name), active);
  // The rectangle goes on here, so callers that need it later fetch it and do not add a second
  // one.
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.anchor = anchor;
  rt.size = size;
  return o;
}

engine::Button* UiScene::MakeButton(SceneObject& parent, std::string name, vec2 anchor) {
  SceneObject& o = Element(parent, std::move(name), anchor, vec2(160.0f, 80.0f));
  // Presses land on images, as with the pop-ups' backdrop, so the button gets one of its own.
  o.AddComponent<engine::Image>();
  return &o.AddComponent<engine::Button>();
}

engine::Text* UiScene::MakeLabel(SceneObject& parent, std::string name, vec2 anchor) {
  SceneObject& o = Element(parent, std::move(name), anchor, vec2(400.0f, 60.0f));
  return &o.AddComponent<engine::Text>();
}

game::UIText* UiScene::MakeBlock(std::string name, bool withOut) {
  // The name is copied and not moved because the label below is named after it.
  SceneObject& o = Element(*canvas, name, vec2(0.0f, 0.3f), vec2(200.0f, 100.0f));
  auto& anim = o.AddComponent<engine::TweenAnimation>();
  anim.presets.push_back(
      {"in", engine::TweenKind::LocalMove, kBlockOut, kBlockIn, 0.3f, engine::Ease::OutQuad});
  if (withOut) {
    // The same move with its ends swapped. The dice number block has both presets, the timer block
    // only "in".
    anim.presets.push_back(
        {"out", engine::TweenKind::LocalMove, kBlockIn, kBlockOut, 0.3f, engine::Ease::OutQuad});
  }
  auto& block = o.AddComponent<game::UIText>();
  // The label is a child of the block, so it slides in and out with it.
  block.dialogue = MakeLabel(o, name + "Text", vec2(0.0f));
  return &block;
}

// Builds a backdrop with a panel on it and puts the texts, buttons and title on the panel.
// firstKind is the kind shown when an opening names none, and it is read only when withGeneric is
// true.
template <class PopUp>
PopUp* UiScene::MakePopUp(std::string name, game::ScreenKind kind, bool withGeneric,
                          GenericPopTypeEnum firstKind) {
  // Pop-ups are inactive in the scene until a caller shows one; a full-screen backdrop takes
  // the presses meant for what lies under it, and its mark puts it on the modal stack.
  SceneObject& root = Element(*canvas, name, vec2(0.0f), vec2(1080.0f, 1920.0f), false);
  // Element has already added the rectangle, so it is fetched here.
  root.GetComponent<engine::RectTransform>()->stretch = true;
  root.AddComponent<engine::Image>();
  root.AddComponent<game::GameScreen>().kind = kind;
  // Only this panel flies; the backdrop stays in place and keeps covering the screen meanwhile.
  SceneObject& panel = Element(root, name + "Panel", vec2(0.0f), vec2(800.0f, 600.0f));
  auto* popUp = &root.AddComponent<PopUp>();
  popUp->infoText = MakeLabel(panel, name + "Info", vec2(0.0f, 0.2f));
  popUp->rewardedCoinsText = MakeLabel(panel, name + "Coins", vec2(0.0f, 0.0f));
  // Decided at compile time, so the one-button version never mentions btnTwo. A single button sits
  // in the middle, a pair to either side of it.
  if constexpr (std::is_same_v<PopUp, game::OneBtnPopup>) {
    // The button's name is the pop-up's name plus "BtnOne", and the tests look for it in the log,
    // as in 'OneBtnPopUpBtnOne'.
    popUp->btnOne = MakeButton(panel, name + "BtnOne", vec2(0.0f, -0.3f));
  } else {
    popUp->btnOne = MakeButton(panel, name + "BtnOne", vec2(-0.25f, -0.3f));
    popUp->btnTwo = MakeButton(panel, name + "BtnTwo", vec2(0.25f, -0.3f));
  }
  if (withGeneric) {
    auto& g = root.AddComponent<game::GenericPopUp>();
    g.popUpType = firstKind;
    g.reward = &rewardSprite;
    g.punishment = &punishmentSprite;
    g.clue = &clueSprite;
    g.objectiveSprite = &objectiveSprite;
    g.hintSprite = &hintSprite;
    SceneObject& title = Element(panel, name + "Title", vec2(0.0f, 0.4f), vec2(400.0f, 100.0f));
    g.popUpTitleImage = &title.AddComponent<engine::Image>();
    // The title must not catch presses, since it is only a picture.
    g.popUpTitleImage->raycastTarget = false;
    g.infoPopUp = &panel;
  }
  // Has to come after the buttons are assigned, because it marks them through the pop-up. Choices
  // find their buttons by these marks, so an unmarked button would get none.
  game::MarkChoices(*popUp, kind); // the roles the game gives its buttons
  return popUp;
}

// ---- the screen ----

void UiScene::BuildHud() {
  game::UiManager& u = *ui;
  u.settingBtn = MakeButton(*canvas, "SettingBtn", vec2(-0.4f, 0.45f));
  u.popups->SettingScreen =
      &Element(*canvas, "SettingScreen", vec2(0.0f), vec2(900.0f, 900.0f), false);
  // This mark is what makes the object count as the Settings screen when something asks whether
  // that screen is open.
  u.popups->SettingScreen->AddComponent<game::GameScreen>().kind = game::ScreenKind::Settings;
  // A child of the settings screen, so it appears and disappears with it.
  u.settingCloseBtn = MakeButton(*u.popups->SettingScreen, "SettingCloseBtn", vec2(0.4f, 0.4f));
  u.home = MakeButton(*canvas, "Home", vec2(0.4f, 0.45f));
  u.store = MakeButton(*canvas, "Store", vec2(0.2f, 0.45f));
  u.DiceReRollCheck = MakeButton(*canvas, "DiceReRollCheck", vec2(0.0f, -0.3f));
  u.readouts->diceNumberBlock = MakeBlock("DiceNumberBlock", true);
  // Points at the block's own label and not at a second text, so writing to either pointer changes
  // the same words.
  u.readouts->diceNumberText = u.readouts->diceNumberBlock->dialogue;
  u.readouts->timerBlock = MakeBlock("TimerBlock", false);
  u.readouts->starNum = MakeLabel(*canvas, "StarNum", vec2(-0.3f, 0.4f));
  u.readouts->coinsNum = MakeLabel(*canvas, "CoinsNum", vec2(-0.1f, 0.4f));
  u.star = &Element(*canvas, "Star", vec2(-0.3f, 0.45f), vec2(80.0f, 80.0f));
  u.animations->flyingStar =
      &Element(*canvas, "FlyingStar", vec2(0.0f), vec2(120.0f, 120.0f), false);
  // The two key pictures share one spot. Only the not-found one is active at the start, matching a
  // level whose key has yet to be collected.
  u.keyFound = &Element(*canvas, "KeyFound", vec2(0.3f, 0.45f), vec2(80.0f, 80.0f), false);
  u.keyNotFound = &Element(*canvas, "KeyNotFound", vec2(0.3f, 0.45f), vec2(80.0f, 80.0f));
  u.animations->keyBackground =
      &Element(*canvas, "KeyBackgroundFx", vec2(0.0f), vec2(1080.0f, 1920.0f), false);
  // Active itself but a child of the inactive background, so it shows only once the background
  // does.
  u.animations->sunRays =
      &Element(*u.animations->keyBackground, "SunRays", vec2(0.0f), vec2(600.0f, 600.0f));
  u.animations->animatedKey =
      &Element(*canvas, "AnimatedKey", vec2(0.0f), vec2(120.0f, 120.0f), false);
  u.animations->keyReferencePosition =
      &Element(*canvas, "KeyReferencePosition", vec2(0.0f, -0.1f), vec2(10.0f, 10.0f));
  u.animations->freezingEffect =
      &Element(*canvas, "FreezingEffect", vec2(0.0f), vec2(1080.0f, 1920.0f), false);
  SceneObject& pointing = Child(*canvas, "DicePointingCanvas");
  u.readouts->dicePointingCanvas = &pointing.AddComponent<engine::Canvas>();
  // Here the canvas component is switched off while its object stays active, unlike the hidden
  // elements above, whose objects are inactive.
  u.readouts->dicePointingCanvas->SetEnabled(false);
}

void UiScene::BuildHints() {
  game::UiManager& u = *ui;
  // The level-3 introduction: hidden until the controller shows it.
  u.hints->blackscreen =
      &Element(*canvas, "Blackscreen", vec2(0.0f), vec2(1080.0f, 1920.0f), false);
  u.hints->blackscreen->AddComponent<game::GameScreen>().kind = game::ScreenKind::HintIntroduction;
  // The introduction shows HintButton, and the manager hides hintBtn's object on its first
  // frame: they must be one object for the player to press it.
  u.hints->hintBtn = MakeButton(*canvas, "HintBtn", vec2(0.3f, 0.3f));
  u.hints->HintButton = &u.hints->hintBtn->gameObject();
  u.hints->PointingHand =
      &Element(*canvas, "PointingHand", vec2(0.2f, 0.2f), vec2(50.0f, 50.0f), false);
  u.hints->HintBackgroundOverlay =
      &Element(*canvas, "HintBackgroundOverlay", vec2(0.0f), vec2(1080.0f, 1920.0f), false);
  // The display groups the introduction hides.
  u.hints->Diceplatform =
      &Element(*canvas, "Diceplatform", vec2(0.0f, -0.4f), vec2(300.0f, 100.0f));
  u.hints->Stars = &Element(*canvas, "Stars", vec2(-0.3f, 0.45f), vec2(100.0f, 50.0f));
  u.hints->Energy = &Element(*canvas, "Energy", vec2(0.0f, 0.4f), vec2(300.0f, 50.0f));
  u.hints->Coins = &Element(*canvas, "Coins", vec2(-0.1f, 0.45f), vec2(100.0f, 50.0f));
  u.hints->Settings = &Element(*canvas, "Settings", vec2(-0.4f, 0.45f), vec2(100.0f, 50.0f));
  u.hints->KeyBackground =
      &Element(*canvas, "KeyBackground", vec2(0.3f, 0.45f), vec2(100.0f, 50.0f));
  u.hints->Footer = &Element(*canvas, "Footer", vec2(0.0f, -0.45f), vec2(1080.0f, 100.0f));
  // Made directly in the scene and not under the canvas, because it belongs to the world and has
  // no rectangle.
  u.hints->diceIsland = &engine().CreateObject("DiceIsland");
  // The hint-with-ad button and its bulbs; armed as the scene gives it.
  u.hints->hintBtnWithAd = MakeButton(*canvas, "HintBtnWithAd", vec2(0.4f, 0.3f));
  // Both bulbs lie on the button at the same spot, and the lit one is active to begin with.
  u.hints->activebulb =
      &Element(u.hints->hintBtnWithAd->gameObject(), "ActiveBulb", vec2(0.0f), vec2(20.0f));
  u.hints->deActivebulb = &Element(u.hints->hintBtnWithAd->gameObject(), "DeActiveBulb", vec2(0.0f),
                                   vec2(20.0f), false);
  u.popups->hintPopup = &Element(*canvas, "HintPopup", vec2(0.0f), vec2(800.0f, 600.0f), false);
  u.popups->hintPopup->AddComponent<game::GameScreen>().kind = game::ScreenKind::Hint;
  u.hints->revealHintBtn = MakeButton(*u.popups->hintPopup, "RevealHintBtn", vec2(0.0f, -0.3f));
  // Key and door markers alternate: the key of level n is at 2 x (n - 3) and its door one further.
  // For level 5 that is 4 and 5.
  SceneObject* markers[10];
  const char* names[10] = {"Level3KeyHint",      "Level3ExitDoorHint", "Level4KeyHint",
                           "Level4ExitDoorHint", "Level5KeyHint",      "Level5ExitDoorHint",
                           "Level6KeyHint",      "Level6ExitDoorHint", "Level7KeyHint",
                           "Level7ExitDoorHint"};
  for (int i = 0; i < 10; ++i) {
    markers[i] = &engine().CreateObject(names[i]);
    markers[i]->SetActive(false);
  }
  // Levels 3 to 6 sell hints; a seventh sells them too, and levels 1 and 2 none.
  u.hints->keyHints = {nullptr,    nullptr,    markers[0], markers[2],
                       markers[4], markers[6], markers[8]};
  u.hints->exitDoorHints = {nullptr,    nullptr,    markers[1], markers[3],
                            markers[5], markers[7], markers[9]};
}

void UiScene::BuildPopUps(const UiSceneOptions& options) {
  game::UiManager& u = *ui;
  // Later in the hierarchy is drawn on top: the home confirmation covers everything.
  using game::ScreenKind;
  u.popups->oneBtnPopUp = MakePopUp<game::OneBtnPopup>("OneBtnPopUp", ScreenKind::Notice, true,
                                                       GenericPopTypeEnum::Objective);
  u.popups->twoBtnPopUp = MakePopUp<game::TwoBtnPopup>("TwoBtnPopUp", ScreenKind::EnergyFinished,
                                                       true, GenericPopTypeEnum::PUNISHMENT);
  u.popups->punishmentPopup = MakePopUp<game::TwoBtnPopup>("PunishmentPopup", ScreenKind::Penalty,
                                                           true, GenericPopTypeEnum::PUNISHMENT);
  // The only pop-up whose first title kind the test can choose; an opening without a title shows
  // this one.
  u.popups->winScreen =
      MakePopUp<game::TwoBtnPopup>("WinScreen", ScreenKind::LevelWon, true, options.winScreenKind);
  // Built without a GenericPopUp, so the kind passed here is never read. The same goes for the
  // leave question below.
  u.popups->tutorialWinScreen = MakePopUp<game::OneBtnPopup>(
      "TutorialWinScreen", ScreenKind::TutorialWon, false, GenericPopTypeEnum::None);
  u.popups->warningPopUp = MakePopUp<game::TwoBtnPopup>("WarningPopUp", ScreenKind::LeaveQuestion,
                                                        false, GenericPopTypeEnum::None);
}

void UiScene::BuildBoard(int levelnumber) {
  auto& tileObject = engine().CreateObject("Tile");
  // Off the camera's axis, so the tile does not project to the middle of the screen.
  tileObject.localPosition = vec3(2.0f, 1.0f, 0.0f);
  tileObject.CreateChild("UsedMarker"); // a tile's first child is its used-marker overlay
  tile = &tileObject.AddComponent<game::Tile>();

  auto& playerObject = engine().CreateObject("Player");
  // Made inactive before the component is added and not switched on here; its fields are filled by
  // hand. The same holds for the controller below.
  playerObject.SetActive(false);
  player = &playerObject.AddComponent<game::Player>();
  // This is the tile that notices fly from. A test may clear it to see a panel open in place.
  player->currentTile = tile;

  auto& gcObject = engine().CreateObject("GameController");
  gcObject.SetActive(false);
  gc = &gcObject.AddComponent<game::GameController>();
  gc->player = player;
  gc->uiManager = ui;
  gc->levelnumber = levelnumber;
  // The starting level counts from zero, the level number from one: level 3 gives 2.
  gc->startingLevel = levelnumber - 1;
  // Makes at least seven levels, as many as the hint lists have entries, and more when a higher
  // number is asked for: level 9 gives nine. The level number must be at least 1, or no level
  // becomes the current one.
  for (int i = 1; i <= std::max(7, levelnumber); ++i) {
    auto& levelObject = engine().CreateObject("Level" + std::to_string(i));
    levelObject.SetActive(i == levelnumber); // the controller activates the level it plays
    game::Level& level = levelObject.AddComponent<game::Level>();
    // Plans are counted from zero too, so level 1 takes plan 0 and ends up first in the
    // controller's list.
    level.plan = game::DefaultPlan(i - 1);
    gc->levels.push_back(&level);
    if (i == levelnumber)
      gc->currentLevel = &level;
  }
  // A static pointer, so each new scene replaces the controller set by the one before it.
  game::GameController::Instance = gc;
}

void UiScene::BuildSound() {
  auto& o = engine().CreateObject("SoundManager");
  // Kept inactive until the source and the clip are in place, so the sound manager does not become
  // active half set up.
  o.SetActive(false);
  auto& source = o.AddComponent<engine::AudioSource>();
  auto& sound = o.AddComponent<game::SoundManager>();
  sound.audioSource = &source;
  // The scene and the sound manager share ownership of this clip. RewardSounds counts plays by its
  // name.
  rewardClip = std::make_shared<engine::AudioClip>(engine::AudioClip{"reward", 0.5f, 44100, {}});
  sound.rewardSound = rewardClip;
  o.SetActive(true);
}

} // namespace ui_test

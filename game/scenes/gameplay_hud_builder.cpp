// The heads-up display (the controller's uiCanvas): header with stars, coins, energy and the
// settings, home and store buttons; the objective lines and key icon; the dice-number and
// timer blocks; the footer with the hint buttons; the re-roll buttons; the overlays of the
// first rolls; the reward animations; the freeze overlay; the level-3 hint introduction.
//
// Layout, reference units from the screen centre (y up): header band y 720..960, objective
// band about 590..670, the die near the centre, re-roll button y -560 (above the footer),
// footer band y -960..-700. Only buttons, the blocking covers and the hint introduction's
// dimming screen take presses; every other picture lets them through to the die.
#include <string>

#include "engine/input/key_shortcut.hpp"
#include "engine/tween/tween_animation.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/scenery/explode_ice.hpp"
#include "game/scenes/gameplay_builder.hpp"
#include "game/scenes/scene_art.hpp"
#include "game/scenes/ui_kit.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_text.hpp"

namespace game::gameplay {

namespace {

using engine::vec2;
using engine::vec3;
using namespace ui_kit;

constexpr vec2 kRef{1080.0f, 1920.0f};
constexpr float kHeaderHeight = 240.0f;
constexpr float kFooterHeight = 260.0f;
// Where the sliding blocks wait: past the side of a landscape screen too, whose width shows
// far more than the 1080 reference units.
constexpr float kHiddenX = 2000.0f;

const engine::Sprite* Art(std::string_view name) {
  return scene_art::SpriteNamed(name);
}

void BuildHeader(Build& b, engine::SceneObject& hud) {
  UiManager& ui = *b.ui;
  engine::SceneObject& header =
      Node(hud, "Header", {kRef.x, kHeaderHeight}, {0.0f, 0.5f}, {0.0f, -kHeaderHeight * 0.5f});
  header.AddComponent<engine::Image>().color = colors::kBar;
  header.GetComponent<engine::Image>()->raycastTarget = false;
  ui.header = &header;

  engine::SceneObject& stars = Node(header, "Stars", {220, 90}, {-0.5f, 0.0f}, {130, 45});
  ui.star = &Picture(stars, "Star", {80, 80}, {0, 0}, {-60, 0}, colors::kGold, false, Art("star"))
                 .gameObject();
  ui.starNum =
      &Label(stars, "StarNum", "0", {130, 80}, {0, 0}, {45, 0}, 52.0f, engine::TextAlign::Left);
  ui.starNum->color = colors::kLightText;
  ui.Stars = &stars;

  engine::SceneObject& coins = Node(header, "Coins", {260, 90}, {-0.5f, 0.0f}, {390, 45});
  Picture(coins, "CoinIcon", {80, 80}, {0, 0}, {-80, 0}, colors::kGold, false, Art("coin"));
  ui.coinsNum =
      &Label(coins, "CoinsNum", "0", {170, 80}, {0, 0}, {45, 0}, 52.0f, engine::TextAlign::Left);
  ui.coinsNum->color = colors::kLightText;
  ui.Coins = &coins;
  ui.store =
      &MakeButton(header, "StoreBtn", "", {90, 90}, {-0.5f, 0.0f}, {580, 45}, colors::kButton);

  engine::SceneObject& settings = Node(header, "Settings", {110, 110}, {0.5f, 0.0f}, {-80, 45});
  ui.settingBtn =
      &MakeButton(settings, "SettingBtn", "", {100, 100}, {0, 0}, {0, 0}, colors::kButtonBlue);
  ui.Settings = &settings;
  ui.home =
      &MakeButton(header, "HomeBtn", "", {100, 100}, {0.5f, 0.0f}, {-210, 45}, colors::kButtonAlt);
  ui.home->gameObject().AddComponent<engine::KeyShortcut>().key = engine::Key::Escape;
  // Each header button says what it does by its picture, not only by its colour.
  const std::pair<engine::Button*, const char*> icons[] = {
      {ui.store, "store"}, {ui.settingBtn, "settings"}, {ui.home, "home"}};
  for (const auto& [button, icon] : icons) {
    Picture(button->gameObject(), std::string(icon) + "Icon", {64, 64}, {0, 0}, {0, 0},
            colors::kLightText, false, Art(icon));
  }

  // The ten cells of the energy bar, index 0 on the left, clear of the label before them.
  engine::SceneObject& energy = Node(header, "Energy", {900, 60}, {0, 0}, {0, -60});
  Label(energy, "EnergyLabel", "ENERGY", {140, 50}, {-0.5f, 0}, {80, 0}, 30.0f).color =
      colors::kLightText;
  constexpr float kFirstCellX = -240.0f; // the label ends at -300
  for (int i = 0; i < EnergyContainer::kCells; ++i) {
    engine::Image& image = Picture(energy, "EnergyCell" + std::to_string(i + 1), {62, 44}, {0, 0},
                                   {kFirstCellX + 70.0f * static_cast<float>(i), 0},
                                   colors::kEnergy, false, Art("energy_cell"));
    auto& cell = image.gameObject().AddComponent<EnergyCell>();
    cell.cellImage = &image;
    b.energy->energyCells.push_back(&cell);
  }
  ui.Energy = &energy;
}

void BuildObjectives(Build& b, engine::SceneObject& hud) {
  UiManager& ui = *b.ui;
  engine::SceneObject& band =
      Node(hud, "ObjectivePanel", {1000, 130}, {0.0f, 0.5f}, {0.0f, -kHeaderHeight - 80.0f});
  band.AddComponent<engine::Image>().color = {0.0f, 0.0f, 0.0f, 0.35f};
  band.GetComponent<engine::Image>()->raycastTarget = false;

  engine::SceneObject& key = Node(band, "KeyBackground", {110, 110}, {-0.5f, 0.0f}, {70, 0});
  key.AddComponent<engine::Image>().raycastTarget = false;
  ui.keyNotFound = &Picture(key, "KeyNotFound", {90, 90}, {0, 0}, {0, 0}, {0.6f, 0.6f, 0.6f, 1},
                            false, Art("key_outline"))
                        .gameObject();
  ui.keyFound =
      &Picture(key, "KeyFound", {90, 90}, {0, 0}, {0, 0}, colors::kGold, false, Art("key"))
           .gameObject();
  ui.keyFound->SetActive(false);
  ui.KeyBackground = &key;

  engine::SceneObject& lines = Node(band, "Objectives", {760, 120}, {0, 0}, {40, 0});
  auto& handler = lines.AddComponent<ObjectiveHandler>();
  engine::Text& keyLine =
      Label(lines, "ExitKeyObjective", "Find the Exit Key", {760, 56}, {0, 0}, {0, 28}, 40.0f);
  engine::Text& doorLine =
      Label(lines, "ExitDoorObjective", "Locate the Exit Tile", {760, 56}, {0, 0}, {0, -28}, 40.0f);
  keyLine.color = doorLine.color = colors::kLightText;
  handler.objectiveTexts = {&keyLine, &doorLine};
  ui.objectiveTexts = &handler;
  ui.exitKeyObjective = &keyLine.gameObject();
  ui.exitDoorObjective = &doorLine.gameObject();
}

// A block that slides in from off-screen: "in" brings it to `shown`, "out" takes it back.
UIText& SlidingBlock(engine::SceneObject& hud, const char* name, const char* textName, vec2 hidden,
                     vec2 shown, std::string_view text, bool withOut) {
  engine::SceneObject& block = Node(hud, name, {220, 220}, {0, 0}, hidden);
  block.AddComponent<engine::Image>().color = colors::kPanel;
  block.GetComponent<engine::Image>()->raycastTarget = false;
  engine::Text& label =
      Label(block, textName, text, {200, 200}, {0, 0}, {0, 0}, withOut ? 140.0f : 64.0f);
  auto& tweens = block.AddComponent<engine::TweenAnimation>();
  tweens.presets.push_back({"in", engine::TweenKind::LocalMove, vec3(hidden, 0.0f),
                            vec3(shown, 0.0f), 0.35f, engine::Ease::OutBack});
  if (withOut) {
    tweens.presets.push_back({"out", engine::TweenKind::LocalMove, vec3(shown, 0.0f),
                              vec3(hidden, 0.0f), 0.3f, engine::Ease::InQuad});
  }
  auto& uiText = block.AddComponent<UIText>();
  uiText.dialogue = &label;
  return uiText;
}

void BuildDieHelpers(Build& b, engine::SceneObject& hud) {
  UiManager& ui = *b.ui;
  engine::Text& reference =
      Label(hud, "TextReference", "Tap the dice to roll", {700, 70}, {0, 0}, {0, -200}, 44.0f);
  reference.color = colors::kLightText;
  b.controller->textReference = &reference.gameObject();

  // The arrow over the die; the controller and the die switch the whole canvas on and off.
  engine::SceneObject& pointing = Node(hud, "DicePointingCanvas", kRef, {0, 0}, {0, 0});
  auto& canvas = pointing.AddComponent<engine::Canvas>();
  Picture(pointing, "PointingArrow", {120, 160}, {0, 0}, {0, 300}, colors::kGold, false,
          Art("dice_arrow"));
  canvas.SetEnabled(false);
  ui.dicePointingCanvas = &canvas;

  UIText& number =
      SlidingBlock(hud, "DiceNumberBlock", "DiceNumberText", {kHiddenX, 330}, {400, 330}, "", true);
  ui.diceNumberBlock = &number;
  ui.diceNumberText = number.dialogue;
  ui.timerBlock =
      &SlidingBlock(hud, "TimerBlock", "TimerText", {-kHiddenX, 330}, {-400, 330}, "00:00", false);
}

void BuildFooter(Build& b, engine::SceneObject& hud) {
  UiManager& ui = *b.ui;
  engine::SceneObject& footer =
      Node(hud, "Footer", {kRef.x, kFooterHeight}, {0.0f, -0.5f}, {0.0f, kFooterHeight * 0.5f});
  footer.AddComponent<engine::Image>().color = colors::kBar;
  footer.GetComponent<engine::Image>()->raycastTarget = false;
  ui.footer = ui.Footer = &footer;

  engine::Button& hint =
      MakeButton(footer, "HintBtnWithAd", "", {170, 170}, {0, 0}, {380, 0}, colors::kButtonAlt);
  ui.activebulb = &Picture(hint.gameObject(), "ActiveBulb", {90, 90}, {0, 0}, {0, 10},
                           colors::kGold, false, Art("bulb_on"))
                       .gameObject();
  ui.deActivebulb = &Picture(hint.gameObject(), "DeActiveBulb", {90, 90}, {0, 0}, {0, 10},
                             {0.5f, 0.5f, 0.5f, 1}, false, Art("bulb_off"))
                         .gameObject();
  ui.deActivebulb->SetActive(false);
  Label(hint.gameObject(), "HintCaption", "HINT", {160, 40}, {0, -0.5f}, {0, 24}, 30.0f).color =
      colors::kLightText;
  ui.hintBtnWithAd = &hint;
  hint.gameObject().SetActive(false); // the level start shows it from level 4 on

  b.hintPopupButton =
      &MakeButton(footer, "HintPopupBtn", "?", {170, 170}, {0, 0}, {-380, 0}, colors::kButtonBlue);
}

void BuildOverlays(Build& b, engine::SceneObject& hud) {
  UiManager& ui = *b.ui;
  // The overlays of the first rolls only dim: presses go through to the die.
  engine::SceneObject& dim = Stretch(hud, "BackgroundOverlay", colors::kDim, false);
  dim.SetActive(false);
  ui.backgroundOverlay = &dim;

  engine::SceneObject& overlay = Node(hud, "Overlay", kRef, {0, 0}, {0, 0});
  overlay.GetComponent<engine::RectTransform>()->stretch = true;
  Picture(overlay, "TutorialHand", {140, 140}, {0, 0}, {120, -120}, colors::kLightText, false,
          Art("hand"));
  // The words are the controller's textReference; a label of its own here printed them twice.
  overlay.SetActive(false);
  ui.overlay = &overlay;

  engine::SceneObject& redo = Stretch(hud, "BackgroundOverlayRedo", colors::kDim, false);
  Label(redo, "RedoText", "Not this one! Roll the dice again.", {900, 80}, {0, 0}, {0, -300}, 48.0f)
      .color = colors::kLightText;
  redo.SetActive(false);
  ui.backgroundOverlayRedo = &redo;

  // Takes every press over the board while the die is covered (level start, a roll).
  engine::SceneObject& cover =
      Node(hud, "BackgroundOverlayForDice", {kRef.x, kRef.y - kHeaderHeight - kFooterHeight},
           {0, 0}, {0, (kFooterHeight - kHeaderHeight) * 0.5f});
  auto& coverImage = cover.AddComponent<engine::Image>();
  coverImage.color = colors::kClear;
  coverImage.raycastTarget = true;
  cover.SetActive(false);
  ui.BackgroundOverlayForDice = &cover;

  // Both re-roll buttons roll the die again through DiceRedoo.
  RollingDice* dice = b.dice;
  auto reroll = [&](const char* name) -> engine::Button& {
    engine::Button& button = MakeButton(hud, name, "Roll again", {380, 120}, {0.0f, -0.5f},
                                        {0.0f, kFooterHeight + 140.0f}, colors::kButtonAlt);
    button.onClick.AddPersistentListener([dice] { dice->DiceRedoo(); });
    button.gameObject().SetActive(false);
    return button;
  };
  ui.DiceReRollCheck = &reroll("DiceReRollCheck");
  ui.DiceReRollCheckRedo = &reroll("DiceReRollCheckRedo");
}

void BuildRewardFx(Build& b, engine::SceneObject& hud) {
  UiManager& ui = *b.ui;
  engine::SceneObject& frost = Stretch(hud, "FreezingEffect", colors::kFrost, false);
  frost.GetComponent<engine::Image>()->sprite = Art("frost");
  frost.SetActive(false);
  ui.freezingEffect = &frost;
  // The die refuses taps while the frost shows, and the ice's burst hides it again.
  b.dice->freezingTile = &frost;
  if (ui.IceExploder) {
    if (auto* ice = ui.IceExploder->GetComponent<ExplodeIce>())
      ice->freezingscreenUi = &frost;
  }

  engine::SceneObject& backdrop = Stretch(hud, "KeyBackgroundFx", colors::kDim, false);
  ui.sunRays = &Picture(backdrop, "SunRays", {900, 900}, {0, 0}, {0, 0}, {1, 0.9f, 0.5f, 0.6f},
                        false, Art("sun_rays"))
                    .gameObject();
  backdrop.SetActive(false);
  ui.keyBackground = &backdrop;
  ui.animatedKey =
      &Picture(hud, "AnimatedKey", {200, 200}, {0, 0}, {0, 0}, colors::kGold, false, Art("key"))
           .gameObject();
  ui.animatedKey->SetActive(false);
  ui.flyingStar =
      &Picture(hud, "FlyingStar", {160, 160}, {0, 0}, {0, 0}, colors::kGold, false, Art("star"))
           .gameObject();
  ui.flyingStar->SetActive(false);
  ui.keyReferencePosition = &Node(hud, "KeyReferencePosition", {10, 10}, {0, 0}, {0, 0});

  // Behind the level-start objective pop-up; its button takes it away.
  ui.objectiveBg = &Stretch(hud, "ObjectiveBg", colors::kDim, false);
}

void BuildHintIntroduction(Build& b, engine::SceneObject& hud) {
  UiManager& ui = *b.ui;
  // The dimming screen takes every press but the hint button's, which lies above it.
  ui.blackscreen = &Stretch(hud, "Blackscreen", {0, 0, 0, 0.75f}, true);
  ui.HintBackgroundOverlay =
      &Stretch(hud, "HintBackgroundOverlay", {0.1f, 0.1f, 0.3f, 0.3f}, false);
  Label(*ui.HintBackgroundOverlay, "HintIntroText",
        "Stuck? A hint shows where the key lies. This one is free!", {900, 160}, {0, 0}, {0, 100},
        48.0f)
      .color = colors::kLightText;
  // The first-hint button is the HintButton object itself: the screen manager hides the
  // button's object on its first frame, and the introduction shows HintButton again.
  engine::Button& hintBtn =
      MakeButton(hud, "HintButton", "Free hint", {420, 140}, {0, 0}, {0, -200}, colors::kButtonAlt);
  ui.hintBtn = &hintBtn;
  ui.HintButton = &hintBtn.gameObject();
  ui.PointingHand = &Picture(hud, "PointingHand", {130, 130}, {0, 0}, {190, -320},
                             colors::kLightText, false, Art("hand"))
                         .gameObject();
  for (engine::SceneObject* o :
       {ui.blackscreen, ui.HintBackgroundOverlay, ui.HintButton, ui.PointingHand})
    o->SetActive(false);
}

} // namespace

void BuildHud(Build& b) {
  engine::SceneObject& hud = b.engine.CreateObject("UiCanvas");
  auto& canvas = hud.AddComponent<engine::Canvas>();
  canvas.sortOrder = kHudSortOrder;
  hud.AddComponent<engine::RectTransform>().size = kRef;
  hud.SetActive(false); // the level start shows it 3.5 seconds in
  b.controller->uiCanvas = &canvas;

  BuildHeader(b, hud);
  BuildObjectives(b, hud);
  BuildDieHelpers(b, hud);
  BuildFooter(b, hud);
  BuildOverlays(b, hud);
  BuildRewardFx(b, hud);
  BuildHintIntroduction(b, hud);

  b.ui->Diceplatform = b.controller->dicePlatform;
  b.ui->diceIsland = b.controller->dicePlatform ? b.controller->dicePlatform->parent() : nullptr;
}

} // namespace game::gameplay

// The heads-up display (the controller's uiCanvas): header with stars, coins, energy and the
// settings, home and store buttons; the objective lines and key icon; the dice-number and
// timer blocks; the footer with the hint buttons; the re-roll buttons; the overlays of the
// first rolls; the reward animations; the freeze overlay; the level-3 hint introduction.
//
// Layout, reference units from the screen centre (y up): header band y 720..960, objective
// band about 590..670, the die near the centre, the status row y -700..-580 above the footer
// (the roll's prompt, the re-roll buttons), footer band y -960..-700 (the hint buttons, the
// rolled number and the lock's timer between them). A wide screen has another arrangement
// (HudArrangement). Only buttons, the blocking covers and the hint introduction's dimming screen
// take presses; every other picture lets them through to the die.
#include <string>
#include <tuple>

#include "engine/input/key_shortcut.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/spoken_name.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/player.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/scenery/explode_ice.hpp"
#include "game/scenes/gameplay_builder.hpp"
#include "game/scenes/scene_art.hpp"
#include "game/scenes/ui_kit.hpp"
#include "game/ui/animations.hpp"
#include "game/ui/counter_flight.hpp"
#include "game/ui/die_guide.hpp"
#include "game/ui/display_readouts.hpp"
#include "game/ui/game_screen.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/hud_arrangement.hpp"
#include "game/ui/hud_block.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_text.hpp"

namespace game::gameplay {

namespace {

using engine::vec2;
using engine::vec3;
using namespace ui_kit;
namespace palette = style::palette;
namespace type = style::type;

constexpr vec2 kRef{1080.0f, 1920.0f};
constexpr float kHeaderHeight = 240.0f;
constexpr float kFooterHeight = 260.0f;

const engine::Sprite* Art(std::string_view name) {
  return scene_art::SpriteNamed(name);
}

// A display bar runs from one side of the safe area to the other, its buttons anchored to
// those sides, and its backdrop goes on under a notch or the rounded corners it meets.
void SpanTheScreen(engine::SceneObject& bar) {
  auto* rt = bar.GetComponent<engine::RectTransform>();
  rt->stretchWidth = true;
  rt->reachScreenEdges = true;
}

void BuildHeader(const Roots& r, engine::SceneObject& hud, HudArrangement& arrangement) {
  UiManager& ui = r.ui;
  engine::SceneObject& header = Picture(hud, "Header",
                                        {.size = {kRef.x, kHeaderHeight},
                                         .anchor = {0.0f, 0.5f},
                                         .offset = {0.0f, -kHeaderHeight * 0.5f}},
                                        style::ColorOf(PanelKind::Bar))
                                    .gameObject();
  SpanTheScreen(header);
  ui.header = &header;
  // The counters and buttons of the header's top line: the safe area's width on a phone, a
  // row over the board on a wide screen (HudArrangement).
  engine::SceneObject& row = Node(header, "HeaderRow", {.size = {kRef.x, kHeaderHeight}});
  row.GetComponent<engine::RectTransform>()->stretchWidth = true;
  arrangement.headerRow = row.GetComponent<engine::RectTransform>();

  engine::SceneObject& stars =
      Node(row, "Stars", {.size = {220, 90}, .anchor = {-0.5f, 0.0f}, .offset = {130, 45}});
  ui.star = &Picture(stars, "Star", {.size = {80, 80}, .offset = {-60, 0}},
                     style::ColorOf(IconKind::Treasure), Art("star"))
                 .gameObject();
  ui.readouts->starNum = &Label(stars, "StarNum", "0", {.size = {130, 80}, .offset = {45, 0}},
                                type::kNumber, engine::TextAlign::Left, PanelKind::Bar);
  ui.hints->Stars = &stars;
  ui.readouts->starNum->gameObject().AddComponent<engine::SpokenName>("Stars", true);

  engine::SceneObject& coins =
      Node(row, "Coins", {.size = {260, 90}, .anchor = {-0.5f, 0.0f}, .offset = {390, 45}});
  ui.readouts->coinIcon = &Picture(coins, "CoinIcon", {.size = {80, 80}, .offset = {-80, 0}},
                                   style::ColorOf(IconKind::Treasure), Art("coin"))
                               .gameObject();
  ui.readouts->coinsNum = &Label(coins, "CoinsNum", "0", {.size = {170, 80}, .offset = {45, 0}},
                                 type::kNumber, engine::TextAlign::Left, PanelKind::Bar);
  ui.hints->Coins = &coins;
  ui.readouts->coinsNum->gameObject().AddComponent<engine::SpokenName>("Coins", true);
  ui.store = &MakeButton(row, "StoreBtn", "",
                         {.size = {90, 90}, .anchor = {-0.5f, 0.0f}, .offset = {580, 45}},
                         ButtonKind::Primary);

  engine::SceneObject& settings =
      Node(row, "Settings", {.size = {110, 110}, .anchor = {0.5f, 0.0f}, .offset = {-80, 45}});
  ui.settingBtn =
      &MakeButton(settings, "SettingBtn", "", {.size = {100, 100}}, ButtonKind::Secondary);
  ui.hints->Settings = &settings;
  ui.home = &MakeButton(row, "HomeBtn", "",
                        {.size = {100, 100}, .anchor = {0.5f, 0.0f}, .offset = {-210, 45}},
                        ButtonKind::Secondary);
  ui.home->gameObject().AddComponent<engine::KeyShortcut>().key = engine::Key::Escape;
  // Each header button says what it does by its picture, not only by its colour, and by its
  // name to a screen reader.
  const std::tuple<engine::Button*, const char*, const char*> icons[] = {
      {ui.store, "store", "Store"},
      {ui.settingBtn, "settings", "Settings"},
      {ui.home, "home", "Home"}};
  for (const auto& [button, icon, name] : icons) {
    Picture(button->gameObject(), std::string(icon) + "Icon", {.size = {64, 64}},
            style::ColorOf(IconKind::OnButton), Art(icon));
    button->gameObject().AddComponent<engine::SpokenName>(name);
  }

  // The ten cells of the energy bar, index 0 on the left, between their name and their count.
  engine::SceneObject& energy = Node(header, "Energy", {.size = {900, 64}, .offset = {0, -62}});
  Label(energy, "EnergyLabel", "Energy",
        {.size = {150, 50}, .anchor = {-0.5f, 0}, .offset = {75, 0}}, type::kSmall,
        engine::TextAlign::Center, PanelKind::Bar);
  constexpr float kFirstCellX = -270.0f; // the name ends at -300, the count starts at 320
  constexpr float kCellStep = 60.0f;
  for (int i = 0; i < EnergyContainer::kCells; ++i) {
    engine::Image& image =
        Picture(energy, "EnergyCell" + std::to_string(i + 1),
                {.size = {56, 60}, .offset = {kFirstCellX + kCellStep * static_cast<float>(i), 0}},
                style::ColorOf(IconKind::Energy), Art("energy_cell"));
    auto& cell = image.gameObject().AddComponent<EnergyCell>();
    cell.cellImage = &image;
    r.energy.energyCells.push_back(&cell);
  }
  auto& count = energy.AddComponent<EnergyCount>();
  count.energy = &r.energy;
  count.label = &Label(energy, "EnergyCount", "10/10",
                       {.size = {130, 50}, .anchor = {0.5f, 0}, .offset = {-65, 0}}, type::kSmall,
                       engine::TextAlign::Center, PanelKind::Bar);
  count.label->gameObject().AddComponent<engine::SpokenName>("Energy", true);
  ui.hints->Energy = &energy;
}

void BuildObjectives(const Roots& r, engine::SceneObject& hud) {
  UiManager& ui = r.ui;
  engine::SceneObject& band =
      Picture(
          hud, "ObjectivePanel",
          {.size = {1000, 130}, .anchor = {0.0f, 0.5f}, .offset = {0.0f, -kHeaderHeight - 80.0f}},
          style::ColorOf(PanelKind::Bar))
          .gameObject();

  engine::SceneObject& key =
      Picture(band, "KeyBackground",
              {.size = {110, 110}, .anchor = {-0.5f, 0.0f}, .offset = {70, 0}},
              style::ColorOf(PanelKind::Paper))
          .gameObject();
  ui.keyNotFound = &Picture(key, "KeyNotFound", {.size = {90, 90}}, style::ColorOf(IconKind::Muted),
                            Art("key_outline"))
                        .gameObject();
  ui.keyFound =
      &Picture(key, "KeyFound", {.size = {90, 90}}, style::ColorOf(IconKind::Treasure), Art("key"))
           .gameObject();
  ui.keyFound->SetActive(false);
  ui.hints->KeyBackground = &key;

  engine::SceneObject& lines = Node(band, "Objectives", {.size = {760, 120}, .offset = {40, 0}});
  auto& handler = lines.AddComponent<ObjectiveHandler>();
  engine::Text& keyLine =
      Label(lines, "ExitKeyObjective", "Find the Exit Key", {.size = {760, 56}, .offset = {0, 28}},
            type::kSmall, engine::TextAlign::Center, PanelKind::Bar);
  engine::Text& doorLine = Label(lines, "ExitDoorObjective", "Locate the Exit Tile",
                                 {.size = {760, 56}, .offset = {0, -28}}, type::kSmall,
                                 engine::TextAlign::Center, PanelKind::Bar);
  handler.objectiveTexts = {&keyLine, &doorLine};
  // The level's number and name, on a strip of its own under the objectives.
  engine::Image& strip = Picture(
      hud, "LevelTitleStrip",
      {.size = {560, 64}, .anchor = {0.0f, 0.5f}, .offset = {0.0f, -kHeaderHeight - 180.0f}},
      style::ColorOf(PanelKind::Bar));
  ui.readouts->levelTitle = &Label(strip.gameObject(), "LevelTitle", "", {.size = {540, 60}},
                                   type::kSmall, engine::TextAlign::Center, PanelKind::Bar);
  ui.readouts->levelTitle->gameObject().AddComponent<engine::SpokenName>("Level", true);
  ui.readouts->objectiveTexts = &handler;
  ui.exitKeyObjective = &keyLine.gameObject();
  ui.exitDoorObjective = &doorLine.gameObject();
}

// Whether a block goes away again ("out") after it came in.
enum class PopBack { No, Yes };

// How long a block that goes back waits before it shrinks away: a rolled number stays
// readable for at least this long, however short the walk after it.
constexpr float kNumberHoldSeconds = 1.0f;
constexpr float kBlockSize = 170.0f;

// A block that pops up where it stands: "in" grows it from nothing, "out" shrinks it away
// again; at rest it is hidden where it is (HudBlock), never parked off to a side.
UIText& PopUpBlock(engine::SceneObject& row, const char* name, const char* textName,
                   std::string_view text, PopBack back) {
  const bool goesBack = back == PopBack::Yes;
  engine::SceneObject& block = Node(row, name, {.size = {kBlockSize, kBlockSize}});
  block.localScale = vec3(0.0f);
  engine::SceneObject& card =
      Picture(block, std::string(name) + "Card", {.size = {kBlockSize, kBlockSize}},
              style::ColorOf(PanelKind::Paper), Art("panel"))
          .gameObject();
  card.SetActive(false);
  block.AddComponent<HudBlock>().card = &card;
  engine::Text& label = Label(card, textName, text, {.size = {kBlockSize - 20, kBlockSize - 20}},
                              goesBack ? type::kBigNumber : type::kTimer);
  auto& tweens = block.AddComponent<engine::TweenAnimation>();
  tweens.presets.push_back(
      {"in", engine::TweenKind::Scale, vec3(0.0f), vec3(1.0f), 0.3f, engine::Ease::OutBack});
  if (goesBack) {
    tweens.presets.push_back({"out", engine::TweenKind::Scale, vec3(1.0f), vec3(0.0f), 0.25f,
                              engine::Ease::InQuad, kNumberHoldSeconds});
  }
  auto& uiText = block.AddComponent<UIText>();
  uiText.dialogue = &label;
  return uiText;
}

// The row of the roll's prompt and the re-roll buttons, which the number and the lock's timer
// are placed from: above the footer on a phone, within the footer on a wide screen. Both
// arrangements keep it off the board: on a phone the board is framed above it.
constexpr float kStatusHeight = 120.0f;
engine::SceneObject& BuildStatusRow(engine::SceneObject& hud, const char* name,
                                    HudArrangement& arrangement) {
  engine::SceneObject& row = Node(hud, name,
                                  {.size = {kRef.x, kStatusHeight},
                                   .anchor = {0.0f, -0.5f},
                                   .offset = {0.0f, kFooterHeight + kStatusHeight * 0.5f}});
  auto* rt = row.GetComponent<engine::RectTransform>();
  rt->stretchWidth = true;
  if (arrangement.statusRow == nullptr)
    arrangement.statusRow = rt;
  else
    arrangement.alsoRows.push_back(rt);
  arrangement.places.push_back(
      {rt, {0.0f, kFooterHeight + kStatusHeight * 0.5f}, {0.0f, kFooterHeight * 0.5f}});
  return row;
}

// Where the status row's elements stand. On a phone the prompt and the re-roll button (never
// shown at once) fill the row, and the timer and the number stand in the footer between its
// hint buttons; on a wide screen all of them are in the footer: the timer and the number
// outside the hint buttons, the prompt between them.
constexpr float kFooterFromRow = -(kStatusHeight + kFooterHeight) * 0.5f;
constexpr vec2 kTimerTall{-150.0f, kFooterFromRow}, kTimerWide{-680.0f, 0.0f};
constexpr vec2 kNumberTall{150.0f, kFooterFromRow}, kNumberWide{680.0f, 0.0f};
constexpr vec2 kPromptTall{0.0f, 0.0f}, kPromptWide{0.0f, 0.0f};
constexpr vec2 kReRollTall{0.0f, 0.0f}, kReRollWide{0.0f, 0.0f};

void Place(HudArrangement& arrangement, engine::SceneObject& o, vec2 tall, vec2 wide) {
  auto* rt = o.GetComponent<engine::RectTransform>();
  rt->offset = tall;
  arrangement.places.push_back({rt, tall, wide});
}

void BuildDieHelpers(const Roots& r, const BoardParts& board, engine::SceneObject& hud,
                     engine::SceneObject& status, HudArrangement& arrangement) {
  UiManager& ui = r.ui;
  // Words over the world sit on a plate of their own (the sea behind them is bright), in the
  // status row, where they hide no tile of the ring. The game switches the prompt's object;
  // its plate shows only while a tap on the die would roll it.
  engine::SceneObject& reference = Node(status, "TextReference", {.size = {500, 76}});
  Place(arrangement, reference, kPromptTall, kPromptWide);
  engine::SceneObject& plate = Picture(reference, "TextReferencePlate", {.size = {500, 76}},
                                       style::ColorOf(PanelKind::Plate), Art("panel"))
                                   .gameObject();
  Label(plate, "TextReferenceWords", "Tap the dice to roll", {.size = {480, 64}}, type::kLabel,
        engine::TextAlign::Center, PanelKind::Plate);
  r.controller.textReference = &reference;

  // The arrow at the die; the controller and the die switch the whole canvas on and off, and
  // the guide puts the arrow beside the die while a tap would roll it.
  engine::SceneObject& pointing = Node(hud, "DicePointingCanvas", {.size = kRef});
  auto& canvas = pointing.AddComponent<engine::Canvas>();
  engine::SceneObject& arrow = Picture(pointing, "PointingArrow", {.size = {120, 160}},
                                       style::ColorOf(IconKind::Treasure), Art("dice_arrow"))
                                   .gameObject();
  canvas.SetEnabled(false);
  ui.readouts->dicePointingCanvas = &canvas;

  // Why a tap did not roll, by the die, on a plate of its own.
  engine::SceneObject& notePlate =
      Picture(hud, "DieNote", {.size = {560, 70}}, style::ColorOf(PanelKind::Plate), Art("panel"))
          .gameObject();
  engine::Text& note = Label(notePlate, "DieNoteWords", "", {.size = {540, 60}}, type::kLabel,
                             engine::TextAlign::Center, PanelKind::Plate);
  notePlate.SetActive(false);
  // The guide shows the prompt and the arrow once it sees that a tap would roll.
  plate.SetActive(false);
  arrow.SetActive(false);
  auto& guide = hud.AddComponent<DieGuide>();
  guide.dice = &board.dice;
  guide.promptShown = &plate;
  guide.arrow = &arrow;
  guide.noteShown = &notePlate;
  guide.note = &note;
  ui.readouts->dieGuide = &guide;

  UIText& number = PopUpBlock(status, "DiceNumberBlock", "DiceNumberText", "", PopBack::Yes);
  Place(arrangement, number.gameObject(), kNumberTall, kNumberWide);
  ui.readouts->diceNumberBlock = &number;
  ui.readouts->diceNumberText = number.dialogue;
  // The record is emptied when the piece arrives; the block shows its last number meanwhile.
  auto& held = number.gameObject().AddComponent<HeldNumber>();
  held.source = number.dialogue;
  held.shown = &Label(*number.dialogue->gameObject().parent(), "DiceNumberShown", "",
                      {.size = {kBlockSize - 20, kBlockSize - 20}}, type::kBigNumber);
  number.dialogue->gameObject().SetActive(false);
  ui.readouts->timerBlock = &PopUpBlock(status, "TimerBlock", "TimerText", "00:00", PopBack::No);
  Place(arrangement, ui.readouts->timerBlock->gameObject(), kTimerTall, kTimerWide);
}

engine::Button& BuildFooter(const Roots& r, engine::SceneObject& hud) {
  UiManager& ui = r.ui;
  engine::SceneObject& footer = Picture(hud, "Footer",
                                        {.size = {kRef.x, kFooterHeight},
                                         .anchor = {0.0f, -0.5f},
                                         .offset = {0.0f, kFooterHeight * 0.5f}},
                                        style::ColorOf(PanelKind::Bar))
                                    .gameObject();
  SpanTheScreen(footer);
  ui.footer = ui.hints->Footer = &footer;

  engine::Button& hint = MakeButton(footer, "HintBtnWithAd", "",
                                    {.size = {170, 170}, .offset = {380, 0}}, ButtonKind::Reward);
  ui.hints->activebulb =
      &Picture(hint.gameObject(), "ActiveBulb", {.size = {90, 90}, .offset = {0, 14}},
               style::ColorOf(IconKind::OnButton), Art("bulb_on"))
           .gameObject();
  ui.hints->deActivebulb =
      &Picture(hint.gameObject(), "DeActiveBulb", {.size = {90, 90}, .offset = {0, 14}},
               style::ColorOf(IconKind::Muted), Art("bulb_off"))
           .gameObject();
  ui.hints->deActivebulb->SetActive(false);
  Label(hint.gameObject(), "HintCaption", "Hint",
        {.size = {160, 44}, .anchor = {0, -0.5f}, .offset = {0, 26}}, type::kSmall)
      .color = style::LookOf(ButtonKind::Reward).caption;
  ui.hints->hintBtnWithAd = &hint;
  hint.gameObject().SetActive(false); // the level start shows it from level 4 on

  return MakeButton(footer, "HintPopupBtn", "?", {.size = {170, 170}, .offset = {-380, 0}},
                    ButtonKind::Secondary);
}

void BuildOverlays(const Roots& r, const BoardParts& board, engine::SceneObject& hud,
                   HudArrangement& arrangement) {
  UiManager& ui = r.ui;
  // The overlays of the first rolls only dim: presses go through to the die.
  engine::SceneObject& dim =
      Stretch(hud, "BackgroundOverlay", style::ColorOf(PanelKind::Dim), Presses::PassThrough);
  dim.SetActive(false);
  ui.backgroundOverlay = &dim;

  engine::SceneObject& overlay = Node(hud, "Overlay", {.size = kRef});
  overlay.GetComponent<engine::RectTransform>()->stretch = true;
  Picture(overlay, "TutorialHand", {.size = {140, 140}, .offset = {120, -120}},
          style::ColorOf(IconKind::OnButton), Art("hand"));
  // The words are the controller's textReference; a label of its own here printed them twice.
  overlay.SetActive(false);
  ui.overlay = &overlay;

  engine::SceneObject& redo =
      Stretch(hud, "BackgroundOverlayRedo", style::ColorOf(PanelKind::Dim), Presses::PassThrough);
  engine::SceneObject& redoPlate =
      Picture(redo, "RedoPlate", {.size = {940, 100}, .offset = {0, -300}},
              style::ColorOf(PanelKind::Plate), Art("panel"))
          .gameObject();
  Label(redoPlate, "RedoText", "Not this one! Roll the dice again.", {.size = {900, 80}},
        type::kBody, engine::TextAlign::Center, PanelKind::Plate);
  redo.SetActive(false);
  ui.backgroundOverlayRedo = &redo;

  // Takes every press over the board while the die is covered (level start, a roll).
  engine::SceneObject& cover = Picture(hud, "BackgroundOverlayForDice",
                                       {.size = {kRef.x, kRef.y - kHeaderHeight - kFooterHeight},
                                        .offset = {0, (kFooterHeight - kHeaderHeight) * 0.5f}},
                                       palette::kClear, nullptr, Presses::Take)
                                   .gameObject();
  cover.SetActive(false);
  ui.BackgroundOverlayForDice = &cover;

  // Both re-roll buttons roll the die again through DiceRedoo. They lie in the status row's
  // place, drawn over the overlays of the first rolls.
  engine::SceneObject& status = BuildStatusRow(hud, "ReRollRow", arrangement);
  RollingDice* dice = &board.dice;
  auto reroll = [&](const char* name) -> engine::Button& {
    engine::Button& button =
        MakeButton(status, name, "Roll again", {.size = {420, 120}}, ButtonKind::Reward);
    Place(arrangement, button.gameObject(), kReRollTall, kReRollWide);
    button.onClick.AddPersistentListener([dice] { dice->DiceRedoo(); });
    button.gameObject().SetActive(false);
    return button;
  };
  ui.DiceReRollCheck = &reroll("DiceReRollCheck");
  ui.DiceReRollCheckRedo = &reroll("DiceReRollCheckRedo");
  // The window after a first landing counts down on its button; the teaching overlay's button
  // waits for the player and shows no count.
  auto& countdown = ui.DiceReRollCheck->gameObject().AddComponent<ReRollCountdown>();
  countdown.caption = CaptionOf(*ui.DiceReRollCheck);
  countdown.windowSeconds = Player::kReRollWindowSeconds;
}

void BuildRewardFx(const Roots& r, const BoardParts& board, const SceneryParts& scenery,
                   engine::SceneObject& hud) {
  UiManager& ui = r.ui;
  Animations& fx = *ui.animations;
  engine::SceneObject& frost = scenery.frost; // over the board, not the display
  fx.freezingEffect = &frost;
  // The die refuses taps while the frost shows, and the ice's burst hides it again.
  board.dice.freezingTile = &frost;
  scenery.ice.freezingscreenUi = &frost;

  engine::SceneObject& backdrop =
      Stretch(hud, "KeyBackgroundFx", style::ColorOf(PanelKind::Dim), Presses::PassThrough);
  fx.sunRays = &Picture(backdrop, "SunRays", {.size = {900, 900}}, palette::kRays, Art("sun_rays"))
                    .gameObject();
  backdrop.SetActive(false);
  fx.keyBackground = &backdrop;
  const vec4 treasure = style::ColorOf(IconKind::Treasure);
  fx.animatedKey =
      &Picture(hud, "AnimatedKey", {.size = {200, 200}}, treasure, Art("key")).gameObject();
  fx.animatedKey->SetActive(false);
  fx.flyingStar =
      &Picture(hud, "FlyingStar", {.size = {160, 160}}, treasure, Art("star")).gameObject();
  fx.flyingStar->SetActive(false);
  fx.keyReferencePosition = &Node(hud, "KeyReferencePosition", {.size = {10, 10}});

  // Behind the level-start objective pop-up; its button takes it away.
  ui.objectiveBg =
      &Stretch(hud, "ObjectiveBg", style::ColorOf(PanelKind::Dim), Presses::PassThrough);
}

void BuildHintIntroduction(const Roots& r, engine::SceneObject& hud) {
  UiManager& ui = r.ui;
  // The dimming screen takes every press but the hint button's, which lies above it: a screen
  // that holds the player until the free hint is taken.
  ui.hints->blackscreen = &Stretch(hud, "Blackscreen", palette::kDeepDim, Presses::Take);
  ui.hints->blackscreen->AddComponent<GameScreen>().kind = ScreenKind::HintIntroduction;
  ui.hints->HintBackgroundOverlay =
      &Stretch(hud, "HintBackgroundOverlay", palette::kClear, Presses::PassThrough);
  engine::SceneObject& introPlate = Picture(*ui.hints->HintBackgroundOverlay, "HintIntroPlate",
                                            {.size = {940, 180}, .offset = {0, 100}},
                                            style::ColorOf(PanelKind::Plate), Art("panel"))
                                        .gameObject();
  Label(introPlate, "HintIntroText", "Stuck? A hint shows where the key lies. This one is free!",
        {.size = {900, 160}}, type::kBody, engine::TextAlign::Center, PanelKind::Plate);
  // The first-hint button is the HintButton object itself: the screen manager hides the
  // button's object on its first frame, and the introduction shows HintButton again.
  engine::Button& hintBtn =
      MakeButton(hud, "HintButton", "Free hint", {.size = {420, 140}, .offset = {0, -200}},
                 ButtonKind::Reward);
  ui.hints->hintBtn = &hintBtn;
  ui.hints->HintButton = &hintBtn.gameObject();
  ui.hints->PointingHand =
      &Picture(hud, "PointingHand", {.size = {130, 130}, .offset = {190, -320}},
               style::ColorOf(IconKind::OnButton), Art("hand"))
           .gameObject();
  for (engine::SceneObject* o : {ui.hints->blackscreen, ui.hints->HintBackgroundOverlay,
                                 ui.hints->HintButton, ui.hints->PointingHand})
    o->SetActive(false);
}

// What the player earns flies into its counter on a layer above the pop-ups: the earning is
// usually taken on a pop-up or in the store, whose backdrop dims the display.
void BuildCounterFlights(const Roots& r) {
  UiManager& ui = r.ui;
  engine::SceneObject& layer = r.engine.CreateObject("FlightCanvas");
  layer.AddComponent<engine::Canvas>().sortOrder = kFlightSortOrder;
  layer.AddComponent<engine::RectTransform>().size = kRef;
  constexpr int kIcons = 8;
  auto counter = [&](engine::SceneObject& on, engine::Text* label, engine::SceneObject* target,
                     const char* icon, vec4 color, vec2 size) -> CounterFlight& {
    auto& flight = on.AddComponent<CounterFlight>();
    flight.label = label;
    flight.target = target;
    for (int i = 0; i < kIcons; ++i) {
      engine::SceneObject& o =
          Picture(layer, on.name() + "Flying" + std::to_string(i), {.size = size}, color, Art(icon))
              .gameObject();
      o.SetActive(false);
      flight.icons.push_back(&o);
    }
    return flight;
  };
  counter(ui.readouts->coinsNum->gameObject(), ui.readouts->coinsNum, ui.readouts->coinIcon, "coin",
          style::ColorOf(IconKind::Treasure), {80, 80});
  counter(ui.readouts->starNum->gameObject(), ui.readouts->starNum, ui.star, "star",
          style::ColorOf(IconKind::Treasure), {80, 80});
  ui.readouts->energyFlight = &counter(*ui.hints->Energy, nullptr, ui.hints->Energy, "energy_cell",
                                       style::ColorOf(IconKind::Energy), {56, 60});
}

} // namespace

HudParts BuildHud(const Roots& r, const BoardParts& board, const SceneryParts& scenery) {
  engine::SceneObject& hud = r.engine.CreateObject("UiCanvas");
  auto& canvas = hud.AddComponent<engine::Canvas>();
  canvas.sortOrder = kHudSortOrder;
  hud.AddComponent<engine::RectTransform>().size = kRef;
  hud.SetActive(false); // the level start shows it 3.5 seconds in
  r.controller.uiCanvas = &canvas;

  // On an object of its own: the display is hidden for the level's first seconds.
  auto& arrangement = r.engine.CreateObject("HudArrangement").AddComponent<HudArrangement>();
  BuildHeader(r, hud, arrangement);
  BuildObjectives(r, hud);
  engine::Button& hintPopupButton = BuildFooter(r, hud);
  engine::SceneObject& status = BuildStatusRow(hud, "StatusRow", arrangement);
  BuildDieHelpers(r, board, hud, status, arrangement);
  BuildOverlays(r, board, hud, arrangement);
  BuildRewardFx(r, board, scenery, hud);
  BuildHintIntroduction(r, hud);
  BuildCounterFlights(r);
  arrangement.Arrange();

  r.ui.hints->Diceplatform = &board.dicePlatform;
  r.ui.hints->diceIsland = board.dicePlatform.parent();
  auto rect = [](engine::SceneObject* o) { return o->GetComponent<engine::RectTransform>(); };
  return {hintPopupButton,
          *r.ui.store,
          {rect(r.ui.header), rect(hud.FindChild("ObjectivePanel"))},
          {rect(r.ui.footer), rect(&status)}};
}

} // namespace game::gameplay

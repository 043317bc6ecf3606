// The pop-up layer (a canvas above the display): the six pop-ups, the key-found panel, the hint
// pop-up, the store and the settings screen.
//
// Every screen here is modal: its backdrop fills the screen and takes every press, so nothing
// below it (the die, the display's buttons) can be pressed while it shows, and it is marked with
// its kind (GameScreen), which puts it on the interface's modal stack while it shows: the die
// takes no tap while any screen is on it. The stack is the drawing order, so the one-button
// pop-up is drawn last: its notices ("Not Enough Stars", no internet, not enough coins) open
// over the other screens and stay on top.
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/input/key_shortcut.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/audio/volume_slider_binding.hpp"
#include "game/board/coin_offers.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/store_panel_controller.hpp"
#include "game/scenes/gameplay_builder.hpp"
#include "game/scenes/row_layout.hpp"
#include "game/scenes/scene_art.hpp"
#include "game/scenes/ui_kit.hpp"
#include "game/ui/affordable_look.hpp"
#include "game/ui/card_fit.hpp"
#include "game/ui/choice_mark.hpp"
#include "game/ui/confetti.hpp"
#include "game/ui/count_up.hpp"
#include "game/ui/counter_flight.hpp"
#include "game/ui/game_screen.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/level_end_screens.hpp"
#include "game/ui/message_title.hpp"
#include "game/ui/notice_extras.hpp"
#include "game/ui/open_ease.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/setting_toggle.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"

namespace game::gameplay {

namespace {

using engine::vec2;
using namespace ui_kit;
namespace palette = style::palette;
namespace type = style::type;

constexpr vec2 kPanelSize{860.0f, 880.0f};

const engine::Sprite* Art(std::string_view name) {
  return scene_art::SpriteNamed(name);
}

engine::SceneObject& ModalRoot(engine::SceneObject& layer, const char* name, ScreenKind kind) {
  engine::SceneObject& root = Stretch(layer, name, style::ColorOf(PanelKind::Dim), Presses::Take);
  root.AddComponent<GameScreen>().kind = kind;
  root.SetActive(false);
  return root;
}

engine::SceneObject& PanelOf(engine::SceneObject& root, vec2 size) {
  engine::Image& panel = Picture(root, "Panel", {.size = size}, style::ColorOf(PanelKind::Paper),
                                 Art("panel"), Presses::Take);
  return panel.gameObject();
}

// A screen that opens in place (not flown in from a tile) opens with the short ease.
engine::SceneObject& EasedPanelOf(engine::SceneObject& root, vec2 size) {
  engine::SceneObject& panel = PanelOf(root, size);
  root.AddComponent<OpenEase>().panel = &panel;
  return panel;
}

// The coins line is the win screens' only; elsewhere it stays hidden.
enum class CoinsLine { Hidden, Shown };

struct PopupLayout {
  const char* name;
  ScreenKind kind;
  GenericPopTypeEnum firstKind;
  const char* captionOne;
  const char* captionTwo; // null for one button
  CoinsLine coinsLine;
  const char* sunRaysName; // a win screen's rays behind its panel, or null
  ButtonKind kindOne = ButtonKind::Primary;
  ButtonKind kindTwo = ButtonKind::Reward;
};

struct PopupParts {
  engine::SceneObject* root = nullptr;
  engine::SceneObject* panel = nullptr;
  engine::Text* info = nullptr;
  engine::Text* coins = nullptr;
  engine::Button* one = nullptr;
  engine::Button* two = nullptr;
  engine::SceneObject* sunRays = nullptr;
};

void AttachTitleKinds(const PopupParts& p, GenericPopTypeEnum firstKind, engine::Image& title) {
  auto& generic = p.root->AddComponent<GenericPopUp>();
  generic.popUpType = firstKind;
  generic.reward = Art("title_reward");
  generic.punishment = Art("title_punishment");
  generic.clue = Art("title_clue");
  generic.objectiveSprite = Art("title_objective");
  generic.hintSprite = Art("title_hint");
  generic.popUpTitleImage = &title;
  generic.infoPopUp = p.panel;
}

PopupParts BuildPopupFrame(engine::SceneObject& layer, const PopupLayout& layout) {
  PopupParts p;
  p.root = &ModalRoot(layer, layout.name, layout.kind);
  if (layout.sunRaysName) {
    p.sunRays = &Picture(*p.root, layout.sunRaysName, {.size = {1000, 1000}, .offset = {0, 60}},
                         palette::kRays, Art("sun_rays"))
                     .gameObject();
  }
  p.panel = &PanelOf(*p.root, kPanelSize);
  engine::Image& title = Picture(*p.panel, "Title", {.size = {520, 150}, .offset = {0, 360}},
                                 style::ColorOf(IconKind::Treasure), Art("title_objective"));
  p.info =
      &Label(*p.panel, "InfoText", "", {.size = {760, 320}, .offset = {0, 90}}, type::kMessage);
  p.coins =
      &Label(*p.panel, "CoinsText", "", {.size = {600, 90}, .offset = {0, -130}}, type::kAmount);
  p.coins->color = palette::kCoinInk;
  p.coins->gameObject().SetActive(layout.coinsLine == CoinsLine::Shown);
  if (layout.captionTwo) {
    p.one = &MakeButton(*p.panel, "BtnOne", layout.captionOne,
                        {.size = {360, 130}, .offset = {-200, -320}}, layout.kindOne);
    p.two = &MakeButton(*p.panel, "BtnTwo", layout.captionTwo,
                        {.size = {360, 130}, .offset = {200, -320}}, layout.kindTwo);
  } else {
    p.one = &MakeButton(*p.panel, "BtnOne", layout.captionOne,
                        {.size = {420, 130}, .offset = {0, -320}}, layout.kindOne);
  }
  // What each button is to the player, and so which keys press it (RolesOf): a pop-up whose
  // every choice costs (stars, an advertisement, a penalty) takes no key.
  const ButtonRoles roles = RolesOf(layout.kind);
  if (roles.one)
    MarkChoice(*p.one, *roles.one);
  if (p.two && roles.two)
    MarkChoice(*p.two, *roles.two);

  AttachTitleKinds(p, layout.firstKind, title);
  return p;
}

// A level-complete screen: the title and name of the level over a burst of stars, the reward,
// "Next level" large and first (so Enter presses it), and on the two-button screen "Play
// again" small below it with the warning that it gives the reward up.
PopupParts BuildWinFrame(engine::SceneObject& layer, const PopupLayout& layout,
                         LevelEndScreens::WinScreenParts& extras) {
  PopupParts p;
  p.root = &ModalRoot(layer, layout.name, layout.kind);
  p.sunRays = &Picture(*p.root, layout.sunRaysName, {.size = {1000, 1000}, .offset = {0, 60}},
                       palette::kRays, Art("sun_rays"))
                   .gameObject();
  // The confetti flies behind the panel.
  engine::SceneObject& confetti = Node(*p.root, "Confetti", {.size = {10, 10}});
  confetti.GetComponent<engine::RectTransform>()->stretch = true;
  extras.confetti = &confetti.AddComponent<Confetti>();
  extras.confetti->MakePieces(style::ConfettiColours());
  // The card is as tall as what it holds: the one-button screen has no "Play again" and no
  // warning under it, and is shorter by their room, its contents lowered to stay centred.
  const bool twoButtons = layout.captionTwo != nullptr;
  const float lower = twoButtons ? 0.0f : -130.0f;
  const auto at = [lower](float x, float y) { return vec2(x, y + lower); };
  p.panel = &PanelOf(*p.root, {860, twoButtons ? 1160.0f : 900.0f});
  engine::Image& title = Picture(*p.panel, "Title", {.size = {360, 110}, .offset = at(0, 500)},
                                 style::ColorOf(IconKind::Treasure), Art("title_objective"));
  // The stars burst from behind the title and come to rest beside its ends (LevelEndScreens):
  // the title's box leaves room for them within the panel.
  const vec2 titleAt = at(0, 340);
  engine::SceneObject& burst = Node(*p.panel, "Burst", {.size = {10, 10}, .offset = titleAt});
  for (int i = 0; i < 12; ++i) {
    engine::SceneObject& s = Picture(burst, "Sparkle" + std::to_string(i), {.size = {48, 48}},
                                     style::ColorOf(IconKind::Treasure), Art("star"))
                                 .gameObject();
    s.SetActive(false);
    extras.sparkles.push_back(&s);
  }
  extras.title = &Label(*p.panel, "LevelCompleteTitle", "", {.size = {600, 90}, .offset = titleAt},
                        type::kHeading);
  extras.name =
      &Label(*p.panel, "LevelName", "", {.size = {800, 70}, .offset = at(0, 255)}, type::kBody);
  p.info =
      &Label(*p.panel, "InfoText", "", {.size = {760, 70}, .offset = at(0, 110)}, type::kLabel);
  Picture(*p.panel, "RewardCoin", {.size = {90, 90}, .offset = at(-190, 10)},
          style::ColorOf(IconKind::Treasure), Art("coin"));
  // The reward as the game writes it ("50 Coins"), not drawn; the line drawn counts up to it.
  p.coins = &Label(*p.panel, "CoinsValue", "", {.size = {420, 100}, .offset = at(40, 10)},
                   type::kHeading);
  p.coins->SetEnabled(false);
  engine::Text& counted =
      Label(*p.panel, "CoinsText", "", {.size = {420, 100}, .offset = at(40, 10)}, type::kHeading);
  counted.color = palette::kCoinInk;
  auto& count = counted.gameObject().AddComponent<CountUp>();
  count.source = p.coins;
  count.shown = &counted;
  engine::Button& next =
      MakeButton(*p.panel, layout.captionTwo ? "BtnTwo" : "BtnOne", "Next level",
                 {.size = {560, 150}, .offset = at(0, -210)}, ButtonKind::Primary);
  if (layout.captionTwo) {
    p.two = &next;
    p.one = &MakeButton(*p.panel, "BtnOne", layout.captionOne,
                        {.size = {360, 100}, .offset = {0, -380}}, ButtonKind::Secondary);
    extras.forfeit = &Label(*p.panel, "ForfeitWarning", "",
                            {.size = {780, 60}, .offset = {0, -470}}, type::kSmall);
    extras.forfeit->color = palette::kWarningInk;
  } else {
    p.one = &next;
  }
  AttachTitleKinds(p, layout.firstKind, title);
  return p;
}

// A pop-up of either kind with the frame it was built in.
template <class Popup> struct MadePopup {
  Popup& popup;
  PopupParts frame;
};

template <class Popup> MadePopup<Popup> AttachPopup(const PopupParts& p) {
  static_assert(std::is_same_v<Popup, OneBtnPopup> || std::is_same_v<Popup, TwoBtnPopup>,
                "MakePopup builds the one-button and two-button pop-ups only");
  auto& popup = p.root->AddComponent<Popup>();
  popup.infoText = p.info;
  popup.rewardedCoinsText = p.coins;
  popup.btnOne = p.one;
  if constexpr (std::is_same_v<Popup, TwoBtnPopup>)
    popup.btnTwo = p.two;
  return {popup, p};
}

template <class Popup>
MadePopup<Popup> MakePopup(engine::SceneObject& layer, const PopupLayout& layout) {
  return AttachPopup<Popup>(BuildPopupFrame(layer, layout));
}

// The game-over dress of the penalty pop-up: a heading, what happened and the way on, over
// the message; shown only while the pop-up says the game is over.
void BuildGameOverDetails(LevelEndScreens& ends, const PopupParts& penalty) {
  engine::SceneObject& details = Node(*penalty.panel, "GameOverDetails", {.size = {800, 600}});
  Label(details, "GameOverTitle", "GAME OVER", {.size = {760, 90}, .offset = {0, 230}},
        type::kLargeBoldText)
      .color = palette::kWarningInk;
  ends.gameOverWhat =
      &Label(details, "GameOverWhat", "", {.size = {760, 130}, .offset = {0, -60}}, type::kSmall);
  ends.gameOverWayOn =
      &Label(details, "GameOverWayOn", "", {.size = {760, 130}, .offset = {0, -170}}, type::kSmall);
  ends.gameOverDetails = &details;
  ends.penaltyCaptionOne = CaptionOf(*penalty.one);
  ends.penaltyCaptionTwo = CaptionOf(*penalty.two);
}

void BuildKeyFoundPanel(const Roots& r, engine::SceneObject& layer) {
  // A panel of its own that flies in from the key tile; its button closes it.
  engine::Image& panel = Picture(layer, "KeyFoundPopUp", {.size = {800, 700}},
                                 style::ColorOf(PanelKind::Paper), Art("panel"), Presses::Take);
  engine::SceneObject& o = panel.gameObject();
  // The one screen that is a panel without a backdrop: it covers only the board's middle.
  o.AddComponent<GameScreen>().kind = ScreenKind::KeyFound;
  Picture(o, "Key", {.size = {240, 240}, .offset = {0, 140}}, style::ColorOf(IconKind::Treasure),
          Art("key"));
  Label(o, "KeyFoundText", "You found the key! Now find the exit door.",
        {.size = {700, 160}, .offset = {0, -80}}, type::kMessage);
  GameController* controller = &r.controller;
  engine::Button& close =
      MakeButton(o, "CloseKeyFound", "Continue", {.size = {380, 120}, .offset = {0, -250}},
                 ButtonKind::Primary);
  close.onClick.AddPersistentListener([controller] { controller->ClosekeyFoundPopUp(); });
  MarkChoice(close, ChoiceRole::Safe);
  o.SetActive(false);
  r.ui.popups->keyFoundPopUp = &o;
}

void BuildHintPopup(const Roots& r, engine::Button& opener, engine::SceneObject& layer) {
  engine::SceneObject& root = ModalRoot(layer, "HintPopup", ScreenKind::Hint);
  engine::SceneObject& panel = EasedPanelOf(root, {860, 760});
  Picture(panel, "Title", {.size = {520, 150}, .offset = {0, 300}},
          style::ColorOf(IconKind::Treasure), Art("title_hint"));
  engine::Text& text =
      Label(panel, "HintText", "", {.size = {760, 300}, .offset = {0, 60}}, type::kMessage);
  r.ui.hints->revealHintBtn =
      &MakeButton(panel, "RevealHintBtn", "Watch ad", {.size = {360, 130}, .offset = {-200, -260}},
                  ButtonKind::Reward);
  engine::Button& notNow =
      MakeButton(panel, "CloseHintPopup", "Not now", {.size = {360, 130}, .offset = {200, -260}},
                 ButtonKind::Secondary);
  notNow.onClick.AddPersistentListener([&root] { root.SetActive(false); });
  MarkChoice(notNow, ChoiceRole::Safe);
  r.ui.popups->hintPopup = &root;

  // The footer's "?" opens it with the hint of the level being played.
  std::vector<std::string> hints;
  for (const LevelContent& level : r.content.levels)
    hints.push_back(level.hint);
  GameController* controller = &r.controller;
  opener.onClick.AddPersistentListener([controller, &text, &root, hints] {
    const int index = controller->levelnumber - 1;
    if (index >= 0 && index < static_cast<int>(hints.size()))
      text.SetText(hints[static_cast<size_t>(index)]);
    root.SetActive(true);
  });
}

void BuildStore(const Roots& r, engine::Button& opener, engine::SceneObject& layer) {
  engine::SceneObject& root = ModalRoot(layer, "StorePanel", ScreenKind::Store);
  engine::SceneObject& panel = EasedPanelOf(root, {980, 1640});
  Label(panel, "StoreTitle", style::words::kStore, {.size = {600, 100}, .offset = {0, 740}},
        type::kHeading);
  Label(panel, "StarsHeading", "Stars for coins", {.size = {800, 70}, .offset = {0, 650}},
        type::kLabel);

  const Economy& economy = r.content.tuning.economy;
  const RowLayout packageRows =
      RowsDown(550.0f, 110.0f, economy.starPackages.size(), 110.0f, 96.0f);
  float y = 550.0f;
  for (const StarPackage& package : economy.starPackages) {
    // The store survives scene loads: reach whichever one is live when pressed. The stars
    // bought fly from the row into the star counter.
    engine::Button& row =
        MakeButton(panel, StarPackageButtonName(package), StarPackageCaption(package),
                   {.size = {640, packageRows.height}, .offset = {0, y}}, ButtonKind::Primary);
    CounterFlight* stars = CounterOf(r.ui.readouts->starNum);
    row.onClick.AddPersistentListener([package, &row, stars] {
      if (stars)
        stars->FlyNextFrom(row.gameObject());
      if (StorePanelController* store = StorePanelController::instance.get())
        store->BuyStarPackage(package);
    });
    y -= packageRows.step;
  }

  Label(panel, "CoinsHeading", "Coins for watching ads", {.size = {800, 70}}, type::kLabel);
  GameController* controller = &r.controller;
  const RowLayout offerRows = RowsDown(-100.0f, -540.0f, economy.coinOffers.size(), 110.0f, 96.0f);
  y = -100.0f;
  controller->coinOffers->offers.assign(economy.coinOffers.size(), {});
  for (size_t i = 0; i < economy.coinOffers.size(); ++i) {
    const CoinOffer& offer = economy.coinOffers[i];
    controller->coinOffers->offers[i].offer = offer;
    const std::string name = CoinOfferName(offer);
    engine::Button& button =
        MakeButton(panel, name + "WatchAdBtn", CoinOfferCaption(offer),
                   {.size = {640, offerRows.height}, .offset = {-90, y}}, ButtonKind::Reward);
    button.onClick.AddPersistentListener([controller, i] { controller->coinOffers->Purchase(i); });
    controller->coinOffers->offers[i].watchAdBtn = &button;
    controller->coinOffers->offers[i].watchedCountText = &Label(
        panel, name + "WatchedCount", "0", {.size = {120, 90}, .offset = {330, y}}, type::kBody);
    Label(panel, name + "Needed", "/" + std::to_string(offer.adsNeeded),
          {.size = {80, 90}, .offset = {410, y}}, type::kSmall);
    y -= offerRows.step;
  }
  engine::Button& close =
      MakeButton(panel, "CloseStore", style::words::kClose,
                 {.size = {360, 110}, .offset = {0, -720}}, ButtonKind::Secondary);
  close.onClick.AddPersistentListener([&root] { root.SetActive(false); });
  MarkChoice(close, ChoiceRole::Safe);
  opener.onClick.AddPersistentListener([&root] { root.SetActive(true); });
  r.ui.popups->storePanel = &root;
}

void BuildSettings(const Roots& r, engine::SceneObject& layer) {
  engine::SceneObject& root = ModalRoot(layer, "SettingScreen", ScreenKind::Settings);
  engine::SceneObject& panel = EasedPanelOf(root, {860, 1040});
  Label(panel, "SettingsTitle", style::words::kSettings, {.size = {600, 100}, .offset = {0, 430}},
        type::kHeading);
  auto slider = [&](const char* name, const char* caption, float y) -> engine::Slider& {
    Label(panel, std::string(name) + "Label", caption, {.size = {600, 70}, .offset = {0, y + 80}},
          type::kLabel);
    engine::Image& track = Picture(panel, name, {.size = {640, 60}, .offset = {0, y}},
                                   palette::kTrack, Art("slider"), Presses::Take);
    auto& s = track.gameObject().AddComponent<engine::Slider>();
    s.minValue = 0.0f;
    s.maxValue = 1.0f;
    return s;
  };
  engine::Slider& volume = slider("VolumeSlider", style::words::kSoundVolume, 240.0f);
  engine::Slider& music = slider("MusicSlider", style::words::kMusicVolume, 20.0f);
  for (const auto& [setting, y] : {std::pair{MotionSetting::ReduceMotion, -140.0f},
                                   std::pair{MotionSetting::Vibration, -260.0f}}) {
    engine::Button& b = MakeButton(
        panel, setting == MotionSetting::ReduceMotion ? "ReduceMotionToggle" : "VibrationToggle",
        ToggleCaption(setting, false), {.size = {560, 100}, .offset = {0, y}},
        ButtonKind::Secondary);
    auto& toggle = b.gameObject().AddComponent<SettingToggle>();
    toggle.setting = setting;
    toggle.button = &b;
    toggle.caption = CaptionOf(b);
  }
  // As in the menu: this scene's own sound manager puts the stored volumes on the sliders and
  // hands them to the registered manager, whose controllers store and apply what they show.
  auto& sound = r.engine.CreateObject("SettingsSoundManager").AddComponent<SoundManager>();
  sound.volumeSlider = &volume;
  sound.musicSlider = &music;
  VolumeSliderBinding::Attach(volume, VolumeSliderBinding::Kind::GameVolume);
  VolumeSliderBinding::Attach(music, VolumeSliderBinding::Kind::Music);
  r.ui.settingCloseBtn =
      &MakeButton(panel, "SettingCloseBtn", style::words::kClose,
                  {.size = {360, 120}, .offset = {0, -410}}, ButtonKind::Secondary);
  MarkChoice(*r.ui.settingCloseBtn, ChoiceRole::Safe);
  r.ui.popups->SettingScreen = &root;
}

void BuildEnergyExtras(UiManager& ui, const PopupParts& energy) {
  // The star price sits over the pay button; the proceed button has no caller and stays hidden.
  engine::SceneObject& price =
      Node(*energy.panel, "StarPrice", {.size = {300, 90}, .offset = {-200, -210}});
  Picture(price, "StarIcon", {.size = {70, 70}, .offset = {-50, 0}},
          style::ColorOf(IconKind::Treasure), Art("star"));
  ui.readouts->starInvestCount =
      &Label(price, "StarInvestCount", "5", {.size = {120, 80}, .offset = {40, 0}}, type::kNumber,
             engine::TextAlign::Left);
  // Too few stars: Pay still takes the press (its notice says why) but looks unaffordable.
  auto& look = energy.one->gameObject().AddComponent<AffordableLook>();
  look.face =
      energy.one->targetGraphic ? dynamic_cast<engine::Image*>(energy.one->targetGraphic) : nullptr;
  look.caption = CaptionOf(*energy.one);
  look.price = ui.readouts->starInvestCount;
  const style::ButtonLook primary = style::LookOf(ButtonKind::Primary);
  const style::ButtonLook muted = style::UnaffordableLook();
  look.affordable = {primary.face, primary.caption, ui.readouts->starInvestCount->color};
  look.unaffordable = {muted.face, muted.caption, palette::kWarningInk};
}

// Under the one-button pop-up's message: a plain line, and the way out of an empty bar.
void BuildNoticeExtras(UiManager& ui) {
  engine::SceneObject& popup = ui.popups->oneBtnPopUp->gameObject();
  auto* generic = popup.GetComponent<GenericPopUp>();
  engine::SceneObject& panel = *generic->infoPopUp;
  auto& extras = popup.AddComponent<NoticeExtras>();
  extras.note =
      &Label(panel, "NoticeNote", "", {.size = {780, 110}, .offset = {0, -95}}, type::kSmall);
  extras.note->gameObject().SetActive(false);
  engine::SceneObject& wayOut = Node(panel, "WayOut", {.size = {800, 90}, .offset = {0, -200}});
  extras.wayOut = &wayOut;
  extras.buyStars = &MakeButton(wayOut, "BuyStarsBtn", "Buy stars",
                                {.size = {360, 90}, .offset = {-195, 0}}, ButtonKind::Reward);
  constexpr float kWayOutButtonX = 195.0f;
  extras.leaveLevel =
      &MakeButton(wayOut, "LeaveLevelBtn", "Leave level",
                  {.size = {360, 90}, .offset = {kWayOutButtonX, 0}}, ButtonKind::Danger);
  extras.leaveShiftAlone = -kWayOutButtonX;
  UiManager* manager = &ui;
  extras.buyStars->onClick.AddPersistentListener([manager] { manager->BuyStarsAtTheWall(); });
  extras.leaveLevel->onClick.AddPersistentListener([manager] { manager->LeaveAtTheWall(); });
  // Neither is Enter's: OK stays the default. Escape is the leave question's while they show.
  MarkChoice(*extras.buyStars, ChoiceRole::Costly);
  auto& leaveKeys = extras.leaveLevel->gameObject().AddComponent<engine::KeyShortcut>();
  leaveKeys.access = engine::KeyAccess::NeverPressed;
  extras.leaveKeys = &leaveKeys;
  wayOut.SetActive(false);
  extras.okKeys = ui.popups->oneBtnPopUp->btnOne->gameObject().GetComponent<engine::KeyShortcut>();
  ui.popups->noticeExtras = &extras;
}

// The room between a pop-up's message and its buttons: the lines that show only at times.
constexpr float kOccasionalRoom = 185.0f;

// Closes the card up around its picture, message and buttons while nothing of `roomHolds`
// shows in the room kept for it.
void FitCard(const PopupParts& p, std::vector<const engine::SceneObject*> roomHolds) {
  auto rect = [](const engine::SceneObject* o) {
    return o ? o->GetComponent<engine::RectTransform>() : nullptr;
  };
  auto& fit = p.root->AddComponent<CardFit>();
  fit.card = rect(p.panel);
  fit.room = kOccasionalRoom;
  fit.above = {rect(p.panel->FindChild("Title")), rect(&p.info->gameObject())};
  for (engine::Button* b : {p.one, p.two}) {
    if (b != nullptr)
      fit.below.push_back(rect(&b->gameObject()));
  }
  fit.roomHolds = std::move(roomHolds);
  fit.Remember();
}

} // namespace

void BuildPopups(const Roots& r, const HudParts& hud) {
  engine::SceneObject& layer = r.engine.CreateObject("PopupCanvas");
  layer.AddComponent<engine::Canvas>().sortOrder = kPopupSortOrder;
  layer.AddComponent<engine::RectTransform>().size = {1080.0f, 1920.0f};
  UiManager& ui = r.ui;
  // Where panels come to rest after flying in: the screen's centre.
  ui.popups->defaultPos = &Node(layer, "DefaultPos", {.size = {10, 10}});

  auto& ends = layer.AddComponent<LevelEndScreens>();
  ui.popups->levelEnd = &ends;
  const auto win = AttachPopup<TwoBtnPopup>(
      BuildWinFrame(layer,
                    {"WinScreen", ScreenKind::LevelWon, GenericPopTypeEnum::REWARD, "Play again",
                     "Next level", CoinsLine::Shown, "WinScreenSunRays"},
                    ends.winScreen));
  ui.popups->winScreen = &win.popup;
  ui.winScreenSunRays = win.frame.sunRays;
  ends.winScreen.screen = &win.popup;
  MarkChoices(win.popup, ScreenKind::LevelWon);
  const auto tutorialWin = AttachPopup<OneBtnPopup>(
      BuildWinFrame(layer,
                    {"TutorialWinScreen", ScreenKind::TutorialWon, GenericPopTypeEnum::REWARD,
                     "Next level", nullptr, CoinsLine::Shown, "TutorialWinScreenSunRays"},
                    ends.tutorialWinScreen));
  ui.popups->tutorialWinScreen = &tutorialWin.popup;
  ui.tutorialWinScreenSunRays = tutorialWin.frame.sunRays;
  ends.tutorialWinScreen.screen = &tutorialWin.popup;
  MarkChoices(tutorialWin.popup, ScreenKind::TutorialWon);
  const auto energy = MakePopup<TwoBtnPopup>(
      layer, {"TwoBtnPopUp", ScreenKind::EnergyFinished, GenericPopTypeEnum::PUNISHMENT, "Pay",
              "Watch ad", CoinsLine::Hidden, nullptr, ButtonKind::Primary, ButtonKind::Reward});
  ui.popups->twoBtnPopUp = &energy.popup;
  BuildEnergyExtras(ui, energy.frame);
  const auto penalty = MakePopup<TwoBtnPopup>(layer, {"PunishmentPopup", ScreenKind::Penalty,
                                                      GenericPopTypeEnum::PUNISHMENT, "Accept",
                                                      "Skip: watch ad", CoinsLine::Hidden, nullptr,
                                                      ButtonKind::Danger, ButtonKind::Reward});
  ui.popups->punishmentPopup = &penalty.popup;
  BuildGameOverDetails(ends, penalty.frame);
  FitCard(penalty.frame, {ends.gameOverDetails});
  BuildKeyFoundPanel(r, layer);
  BuildHintPopup(r, hud.hintPopupButton, layer);
  BuildStore(r, hud.storeButton, layer);
  BuildSettings(r, layer);
  // The home confirmation: leaving is the first button, and staying the one Enter and Escape
  // press.
  const auto warning = MakePopup<TwoBtnPopup>(
      layer, {"WarningPopUp", ScreenKind::LeaveQuestion, GenericPopTypeEnum::Objective, "Leave",
              "Stay", CoinsLine::Hidden, nullptr, ButtonKind::Danger, ButtonKind::Secondary});
  ui.popups->warningPopUp = &warning.popup;
  FitCard(warning.frame, {});
  // The home confirmation asks about leaving: the picture of its kind is the way out.
  ui.popups->warningPopUp->gameObject().GetComponent<GenericPopUp>()->objectiveSprite =
      Art("title_leave");
  const auto notice = MakePopup<OneBtnPopup>(
      layer, {"OneBtnPopUp", ScreenKind::Notice, GenericPopTypeEnum::Objective, "OK", nullptr,
              CoinsLine::Hidden, nullptr, ButtonKind::Primary, ButtonKind::Primary});
  ui.popups->oneBtnPopUp = &notice.popup;
  for (const auto& [message, picture] :
       {std::pair{kGotTheKeyMessage, "title_key"}, std::pair{kNoVideoMessage, "title_no_video"}}) {
    auto& title = ui.popups->oneBtnPopUp->gameObject().AddComponent<MessageTitle>();
    title.popUp = ui.popups->oneBtnPopUp;
    title.title = ui.popups->oneBtnPopUp->gameObject().GetComponent<GenericPopUp>();
    title.message = std::string(message);
    title.picture = Art(picture);
  }
  BuildNoticeExtras(ui);
  FitCard(notice.frame,
          {notice.frame.panel->FindChild("NoticeNote"), notice.frame.panel->FindChild("WayOut")});
}

} // namespace game::gameplay

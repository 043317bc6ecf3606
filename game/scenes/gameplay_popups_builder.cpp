// The pop-up layer (a canvas above the display): the six pop-ups, the key-found panel, the hint
// pop-up, the store and the settings screen.
//
// Every screen here is modal: its backdrop fills the screen and takes every press, so nothing
// below it (the die, the display's buttons) can be pressed while it shows. Each also carries a
// DiceDisable; that flag has no count, so when two screens are stacked and the upper one closes
// the die's flag says "may roll" again, but the lower screen's backdrop still takes the taps.
// The one-button pop-up is drawn last: its notices ("Not Enough Stars", no internet, not enough
// coins) open over the other screens and must stay pressable.
#include <string>

#include "game/audio/sound_manager.hpp"
#include "game/audio/volume_slider_binding.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/board/store_panel_controller.hpp"
#include "game/scenes/gameplay_builder.hpp"
#include "game/scenes/row_layout.hpp"
#include "game/scenes/scene_art.hpp"
#include "game/scenes/ui_kit.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_popup.hpp"

namespace game::gameplay {

namespace {

using engine::vec2;
using namespace ui_kit;

constexpr vec2 kPanelSize{860.0f, 880.0f};

const engine::Sprite* Art(std::string_view name) {
  return scene_art::SpriteNamed(name);
}

engine::SceneObject& ModalRoot(engine::SceneObject& layer, const char* name) {
  engine::SceneObject& root = Stretch(layer, name, colors::kDim, true);
  root.AddComponent<DiceDisable>();
  root.SetActive(false);
  return root;
}

engine::SceneObject& PanelOf(engine::SceneObject& root, vec2 size) {
  engine::Image& panel =
      Picture(root, "Panel", size, {0, 0}, {0, 0}, colors::kPanel, true, Art("panel"));
  return panel.gameObject();
}

struct PopupLayout {
  const char* name;
  GenericPopTypeEnum firstKind;
  const char* captionOne;
  const char* captionTwo; // null for one button
  bool showsCoins;
  const char* sunRaysName; // a win screen's rays behind its panel, or null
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

PopupParts BuildPopupFrame(engine::SceneObject& layer, const PopupLayout& layout) {
  PopupParts p;
  p.root = &ModalRoot(layer, layout.name);
  if (layout.sunRaysName) {
    p.sunRays = &Picture(*p.root, layout.sunRaysName, {1000, 1000}, {0, 0}, {0, 60},
                         {1.0f, 0.9f, 0.5f, 0.5f}, false, Art("sun_rays"))
                     .gameObject();
  }
  p.panel = &PanelOf(*p.root, kPanelSize);
  engine::Image& title = Picture(*p.panel, "Title", {520, 150}, {0, 0}, {0, 360}, colors::kGold,
                                 false, Art("title_objective"));
  p.info = &Label(*p.panel, "InfoText", "", {760, 320}, {0, 0}, {0, 90}, 50.0f);
  p.coins = &Label(*p.panel, "CoinsText", "", {600, 90}, {0, 0}, {0, -130}, 60.0f);
  p.coins->color = {0.85f, 0.55f, 0.05f, 1.0f};
  // The coins line is the win screens' only; elsewhere it stays hidden.
  p.coins->gameObject().SetActive(layout.showsCoins);
  if (layout.captionTwo) {
    p.one = &MakeButton(*p.panel, "BtnOne", layout.captionOne, {360, 130}, {0, 0}, {-200, -320},
                        colors::kButton);
    p.two = &MakeButton(*p.panel, "BtnTwo", layout.captionTwo, {360, 130}, {0, 0}, {200, -320},
                        colors::kButtonAlt);
  } else {
    p.one = &MakeButton(*p.panel, "BtnOne", layout.captionOne, {420, 130}, {0, 0}, {0, -320},
                        colors::kButton);
  }

  auto& generic = p.root->AddComponent<GenericPopUp>();
  generic.popUpType = layout.firstKind;
  generic.reward = Art("title_reward");
  generic.punishment = Art("title_punishment");
  generic.clue = Art("title_clue");
  generic.objectiveSprite = Art("title_objective");
  generic.hintSprite = Art("title_hint");
  generic.popUpTitleImage = &title;
  generic.infoPopUp = p.panel;
  return p;
}

OneBtnPopup* OnePopup(engine::SceneObject& layer, const PopupLayout& layout,
                      PopupParts* out = nullptr) {
  PopupParts p = BuildPopupFrame(layer, layout);
  auto& popup = p.root->AddComponent<OneBtnPopup>();
  popup.infoText = p.info;
  popup.rewardedCoinsText = p.coins;
  popup.btnOne = p.one;
  if (out)
    *out = p;
  return &popup;
}

TwoBtnPopup* TwoPopup(engine::SceneObject& layer, const PopupLayout& layout,
                      PopupParts* out = nullptr) {
  PopupParts p = BuildPopupFrame(layer, layout);
  auto& popup = p.root->AddComponent<TwoBtnPopup>();
  popup.infoText = p.info;
  popup.rewardedCoinsText = p.coins;
  popup.btnOne = p.one;
  popup.btnTwo = p.two;
  if (out)
    *out = p;
  return &popup;
}

void BuildKeyFoundPanel(Build& b, engine::SceneObject& layer) {
  // A panel of its own that flies in from the key tile; its button closes it.
  engine::Image& panel = Picture(layer, "KeyFoundPopUp", {800, 700}, {0, 0}, {0, 0}, colors::kPanel,
                                 true, Art("panel"));
  engine::SceneObject& o = panel.gameObject();
  o.AddComponent<DiceDisable>();
  Picture(o, "Key", {240, 240}, {0, 0}, {0, 140}, colors::kGold, false, Art("key"));
  Label(o, "KeyFoundText", "You found the key! Now find the exit door.", {700, 160}, {0, 0},
        {0, -80}, 48.0f);
  GameController* controller = b.controller;
  MakeButton(o, "CloseKeyFound", "Continue", {380, 120}, {0, 0}, {0, -250}, colors::kButton)
      .onClick.AddPersistentListener([controller] { controller->ClosekeyFoundPopUp(); });
  o.SetActive(false);
  b.ui->keyFoundPopUp = &o;
}

void BuildHintPopup(Build& b, engine::SceneObject& layer) {
  engine::SceneObject& root = ModalRoot(layer, "HintPopup");
  engine::SceneObject& panel = PanelOf(root, {860, 760});
  Picture(panel, "Title", {520, 150}, {0, 0}, {0, 300}, colors::kGold, false, Art("title_hint"));
  engine::Text& text = Label(panel, "HintText", "", {760, 300}, {0, 0}, {0, 60}, 46.0f);
  b.ui->revealHintBtn = &MakeButton(panel, "RevealHintBtn", "Watch ad", {360, 130}, {0, 0},
                                    {-200, -260}, colors::kButtonAlt);
  MakeButton(panel, "CloseHintPopup", "Not now", {360, 130}, {0, 0}, {200, -260},
             colors::kButtonBlue)
      .onClick.AddPersistentListener([&root] { root.SetActive(false); });
  b.ui->hintPopup = &root;

  // The footer's "?" opens it with the hint of the level being played.
  std::vector<std::string> hints;
  for (const LevelContent& level : b.content.levels)
    hints.push_back(level.hint);
  GameController* controller = b.controller;
  b.hintPopupButton->onClick.AddPersistentListener([controller, &text, &root, hints] {
    const int index = controller->levelnumber - 1;
    if (index >= 0 && index < static_cast<int>(hints.size()))
      text.SetText(hints[static_cast<size_t>(index)]);
    root.SetActive(true);
  });
}

void BuildStore(Build& b, engine::SceneObject& layer) {
  engine::SceneObject& root = ModalRoot(layer, "StorePanel");
  engine::SceneObject& panel = PanelOf(root, {980, 1640});
  Label(panel, "StoreTitle", "STORE", {600, 100}, {0, 0}, {0, 740}, 64.0f);
  Label(panel, "StarsHeading", "Stars for coins", {800, 70}, {0, 0}, {0, 650}, 44.0f);

  const RowLayout packageRows = RowsDown(550.0f, 110.0f, kStarPackages.size(), 110.0f, 96.0f);
  float y = 550.0f;
  for (const StarPackage& package : kStarPackages) {
    // The store survives scene loads: reach whichever one is live when pressed.
    MakeButton(panel, StarPackageButtonName(package),
               StarPackageCaption(package, CaptionStyle::Plain), {640, packageRows.height}, {0, 0},
               {0, y}, colors::kButton)
        .onClick.AddPersistentListener([&package] {
          if (StorePanelController* store = StorePanelController::instance.get())
            store->BuyStarPackage(package);
        });
    y -= packageRows.step;
  }

  Label(panel, "CoinsHeading", "Coins for watching ads", {800, 70}, {0, 0}, {0, 0}, 44.0f);
  GameController* controller = b.controller;
  const RowLayout offerRows = RowsDown(-100.0f, -540.0f, kCoinOffers.size(), 110.0f, 96.0f);
  y = -100.0f;
  for (size_t i = 0; i < kCoinOffers.size(); ++i) {
    const CoinOffer& offer = kCoinOffers[i];
    const std::string name = CoinOfferName(offer);
    engine::Button& button =
        MakeButton(panel, name + "WatchAdBtn", CoinOfferCaption(offer), {640, offerRows.height},
                   {0, 0}, {-90, y}, colors::kButtonAlt);
    button.onClick.AddPersistentListener([controller, i] { controller->PurchaseCoinOffer(i); });
    controller->coinOffers[i].watchAdBtn = &button;
    controller->coinOffers[i].watchedCountText =
        &Label(panel, name + "WatchedCount", "0", {120, 90}, {0, 0}, {330, y}, 48.0f);
    Label(panel, name + "Needed", "/" + std::to_string(offer.adsNeeded), {80, 90}, {0, 0}, {410, y},
          40.0f);
    y -= offerRows.step;
  }
  MakeButton(panel, "CloseStore", "Close", {360, 110}, {0, 0}, {0, -720}, colors::kButtonBlue)
      .onClick.AddPersistentListener([&root] { root.SetActive(false); });
  b.ui->store->onClick.AddPersistentListener([&root] { root.SetActive(true); });
}

void BuildSettings(Build& b, engine::SceneObject& layer) {
  engine::SceneObject& root = ModalRoot(layer, "SettingScreen");
  engine::SceneObject& panel = PanelOf(root, {860, 800});
  Label(panel, "SettingsTitle", "SETTINGS", {600, 100}, {0, 0}, {0, 320}, 64.0f);
  auto slider = [&](const char* name, const char* caption, float y) -> engine::Slider& {
    Label(panel, std::string(name) + "Label", caption, {600, 70}, {0, 0}, {0, y + 80}, 44.0f);
    engine::Image& track = Picture(panel, name, {640, 60}, {0, 0}, {0, y}, {0.8f, 0.75f, 0.65f, 1},
                                   true, Art("slider"));
    auto& s = track.gameObject().AddComponent<engine::Slider>();
    s.minValue = 0.0f;
    s.maxValue = 1.0f;
    return s;
  };
  engine::Slider& volume = slider("VolumeSlider", "Sound", 130.0f);
  engine::Slider& music = slider("MusicSlider", "Music", -90.0f);
  // As in the menu: this scene's own sound manager puts the stored volumes on the sliders and
  // hands them to the registered manager, whose controllers store and apply what they show.
  auto& sound = b.engine.CreateObject("SettingsSoundManager").AddComponent<SoundManager>();
  sound.volumeSlider = &volume;
  sound.musicSlider = &music;
  VolumeSliderBinding::Attach(volume, VolumeSliderBinding::Kind::GameVolume);
  VolumeSliderBinding::Attach(music, VolumeSliderBinding::Kind::Music);
  b.ui->settingCloseBtn = &MakeButton(panel, "SettingCloseBtn", "Close", {360, 120}, {0, 0},
                                      {0, -300}, colors::kButtonBlue);
  b.ui->SettingScreen = &root;
}

void BuildEnergyExtras(UiManager& ui, const PopupParts& energy) {
  // The star price sits over the pay button; the proceed button has no caller and stays hidden.
  engine::SceneObject& price = Node(*energy.panel, "StarPrice", {300, 90}, {0, 0}, {-200, -210});
  Picture(price, "StarIcon", {70, 70}, {0, 0}, {-50, 0}, colors::kGold, false, Art("star"));
  ui.starInvestCount = &Label(price, "StarInvestCount", "5", {120, 80}, {0, 0}, {40, 0}, 52.0f,
                              engine::TextAlign::Left);
  engine::Button& proceed = MakeButton(*energy.panel, "ProceedButton", "Proceed", {300, 80}, {0, 0},
                                       {0, -410}, colors::kButton);
  proceed.gameObject().SetActive(false);
  ui.proceedButton = &proceed;
}

} // namespace

void BuildPopups(Build& b) {
  engine::SceneObject& layer = b.engine.CreateObject("PopupCanvas");
  layer.AddComponent<engine::Canvas>().sortOrder = kPopupSortOrder;
  layer.AddComponent<engine::RectTransform>().size = {1080.0f, 1920.0f};
  UiManager& ui = *b.ui;
  // Where panels come to rest after flying in: the screen's centre.
  ui.defaultPos = &Node(layer, "DefaultPos", {10, 10}, {0, 0}, {0, 0});

  PopupParts tutorialWin, win, energy;
  ui.winScreen = TwoPopup(layer,
                          {"WinScreen", GenericPopTypeEnum::REWARD, "Play again", "Next level",
                           true, "WinScreenSunRays"},
                          &win);
  ui.winScreenSunRays = win.sunRays;
  ui.tutorialWinScreen = OnePopup(layer,
                                  {"TutorialWinScreen", GenericPopTypeEnum::REWARD, "Next level",
                                   nullptr, true, "TutorialWinScreenSunRays"},
                                  &tutorialWin);
  ui.tutorialWinScreenSunRays = tutorialWin.sunRays;
  ui.twoBtnPopUp = TwoPopup(
      layer, {"TwoBtnPopUp", GenericPopTypeEnum::PUNISHMENT, "Pay", "Watch ad", false, nullptr},
      &energy);
  BuildEnergyExtras(ui, energy);
  ui.punishmentPopup = TwoPopup(layer, {"PunishmentPopup", GenericPopTypeEnum::PUNISHMENT, "Accept",
                                        "Skip: watch ad", false, nullptr});
  BuildKeyFoundPanel(b, layer);
  BuildHintPopup(b, layer);
  BuildStore(b, layer);
  BuildSettings(b, layer);
  ui.warningPopUp = TwoPopup(
      layer, {"WarningPopUp", GenericPopTypeEnum::Objective, "Leave", "Stay", false, nullptr});
  ui.oneBtnPopUp = OnePopup(
      layer, {"OneBtnPopUp", GenericPopTypeEnum::Objective, "OK", nullptr, false, nullptr});
}

} // namespace game::gameplay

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
#include <type_traits>

#include "engine/core/engine.hpp"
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
  engine::SceneObject& root = Stretch(layer, name, colors::kDim, Presses::Take);
  root.AddComponent<DiceDisable>();
  root.SetActive(false);
  return root;
}

engine::SceneObject& PanelOf(engine::SceneObject& root, vec2 size) {
  engine::Image& panel =
      Picture(root, "Panel", {.size = size}, colors::kPanel, Art("panel"), Presses::Take);
  return panel.gameObject();
}

// The coins line is the win screens' only; elsewhere it stays hidden.
enum class CoinsLine { Hidden, Shown };

struct PopupLayout {
  const char* name;
  GenericPopTypeEnum firstKind;
  const char* captionOne;
  const char* captionTwo; // null for one button
  CoinsLine coinsLine;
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
    p.sunRays = &Picture(*p.root, layout.sunRaysName, {.size = {1000, 1000}, .offset = {0, 60}},
                         {1.0f, 0.9f, 0.5f, 0.5f}, Art("sun_rays"))
                     .gameObject();
  }
  p.panel = &PanelOf(*p.root, kPanelSize);
  engine::Image& title = Picture(*p.panel, "Title", {.size = {520, 150}, .offset = {0, 360}},
                                 colors::kGold, Art("title_objective"));
  p.info = &Label(*p.panel, "InfoText", "", {.size = {760, 320}, .offset = {0, 90}}, 50.0f);
  p.coins = &Label(*p.panel, "CoinsText", "", {.size = {600, 90}, .offset = {0, -130}}, 60.0f);
  p.coins->color = {0.85f, 0.55f, 0.05f, 1.0f};
  p.coins->gameObject().SetActive(layout.coinsLine == CoinsLine::Shown);
  if (layout.captionTwo) {
    p.one = &MakeButton(*p.panel, "BtnOne", layout.captionOne,
                        {.size = {360, 130}, .offset = {-200, -320}}, colors::kButton);
    p.two = &MakeButton(*p.panel, "BtnTwo", layout.captionTwo,
                        {.size = {360, 130}, .offset = {200, -320}}, colors::kButtonAlt);
  } else {
    p.one = &MakeButton(*p.panel, "BtnOne", layout.captionOne,
                        {.size = {420, 130}, .offset = {0, -320}}, colors::kButton);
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

// A pop-up of either kind with the frame it was built in.
template <class Popup> struct MadePopup {
  Popup& popup;
  PopupParts frame;
};

template <class Popup>
MadePopup<Popup> MakePopup(engine::SceneObject& layer, const PopupLayout& layout) {
  static_assert(std::is_same_v<Popup, OneBtnPopup> || std::is_same_v<Popup, TwoBtnPopup>,
                "MakePopup builds the one-button and two-button pop-ups only");
  PopupParts p = BuildPopupFrame(layer, layout);
  auto& popup = p.root->AddComponent<Popup>();
  popup.infoText = p.info;
  popup.rewardedCoinsText = p.coins;
  popup.btnOne = p.one;
  if constexpr (std::is_same_v<Popup, TwoBtnPopup>)
    popup.btnTwo = p.two;
  return {popup, p};
}

void BuildKeyFoundPanel(const Roots& r, engine::SceneObject& layer) {
  // A panel of its own that flies in from the key tile; its button closes it.
  engine::Image& panel = Picture(layer, "KeyFoundPopUp", {.size = {800, 700}}, colors::kPanel,
                                 Art("panel"), Presses::Take);
  engine::SceneObject& o = panel.gameObject();
  o.AddComponent<DiceDisable>();
  Picture(o, "Key", {.size = {240, 240}, .offset = {0, 140}}, colors::kGold, Art("key"));
  Label(o, "KeyFoundText", "You found the key! Now find the exit door.",
        {.size = {700, 160}, .offset = {0, -80}}, 48.0f);
  GameController* controller = &r.controller;
  MakeButton(o, "CloseKeyFound", "Continue", {.size = {380, 120}, .offset = {0, -250}},
             colors::kButton)
      .onClick.AddPersistentListener([controller] { controller->ClosekeyFoundPopUp(); });
  o.SetActive(false);
  r.ui.keyFoundPopUp = &o;
}

void BuildHintPopup(const Roots& r, engine::Button& opener, engine::SceneObject& layer) {
  engine::SceneObject& root = ModalRoot(layer, "HintPopup");
  engine::SceneObject& panel = PanelOf(root, {860, 760});
  Picture(panel, "Title", {.size = {520, 150}, .offset = {0, 300}}, colors::kGold,
          Art("title_hint"));
  engine::Text& text = Label(panel, "HintText", "", {.size = {760, 300}, .offset = {0, 60}}, 46.0f);
  r.ui.revealHintBtn =
      &MakeButton(panel, "RevealHintBtn", "Watch ad", {.size = {360, 130}, .offset = {-200, -260}},
                  colors::kButtonAlt);
  MakeButton(panel, "CloseHintPopup", "Not now", {.size = {360, 130}, .offset = {200, -260}},
             colors::kButtonBlue)
      .onClick.AddPersistentListener([&root] { root.SetActive(false); });
  r.ui.hintPopup = &root;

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
  engine::SceneObject& root = ModalRoot(layer, "StorePanel");
  engine::SceneObject& panel = PanelOf(root, {980, 1640});
  Label(panel, "StoreTitle", "STORE", {.size = {600, 100}, .offset = {0, 740}}, 64.0f);
  Label(panel, "StarsHeading", "Stars for coins", {.size = {800, 70}, .offset = {0, 650}}, 44.0f);

  const RowLayout packageRows = RowsDown(550.0f, 110.0f, kStarPackages.size(), 110.0f, 96.0f);
  float y = 550.0f;
  for (const StarPackage& package : kStarPackages) {
    // The store survives scene loads: reach whichever one is live when pressed.
    MakeButton(panel, StarPackageButtonName(package),
               StarPackageCaption(package, CaptionStyle::Plain),
               {.size = {640, packageRows.height}, .offset = {0, y}}, colors::kButton)
        .onClick.AddPersistentListener([&package] {
          if (StorePanelController* store = StorePanelController::instance.get())
            store->BuyStarPackage(package);
        });
    y -= packageRows.step;
  }

  Label(panel, "CoinsHeading", "Coins for watching ads", {.size = {800, 70}}, 44.0f);
  GameController* controller = &r.controller;
  const RowLayout offerRows = RowsDown(-100.0f, -540.0f, kCoinOffers.size(), 110.0f, 96.0f);
  y = -100.0f;
  for (size_t i = 0; i < kCoinOffers.size(); ++i) {
    const CoinOffer& offer = kCoinOffers[i];
    const std::string name = CoinOfferName(offer);
    engine::Button& button =
        MakeButton(panel, name + "WatchAdBtn", CoinOfferCaption(offer),
                   {.size = {640, offerRows.height}, .offset = {-90, y}}, colors::kButtonAlt);
    button.onClick.AddPersistentListener([controller, i] { controller->PurchaseCoinOffer(i); });
    controller->coinOffers[i].watchAdBtn = &button;
    controller->coinOffers[i].watchedCountText =
        &Label(panel, name + "WatchedCount", "0", {.size = {120, 90}, .offset = {330, y}}, 48.0f);
    Label(panel, name + "Needed", "/" + std::to_string(offer.adsNeeded),
          {.size = {80, 90}, .offset = {410, y}}, 40.0f);
    y -= offerRows.step;
  }
  MakeButton(panel, "CloseStore", "Close", {.size = {360, 110}, .offset = {0, -720}},
             colors::kButtonBlue)
      .onClick.AddPersistentListener([&root] { root.SetActive(false); });
  opener.onClick.AddPersistentListener([&root] { root.SetActive(true); });
}

void BuildSettings(const Roots& r, engine::SceneObject& layer) {
  engine::SceneObject& root = ModalRoot(layer, "SettingScreen");
  engine::SceneObject& panel = PanelOf(root, {860, 800});
  Label(panel, "SettingsTitle", "SETTINGS", {.size = {600, 100}, .offset = {0, 320}}, 64.0f);
  auto slider = [&](const char* name, const char* caption, float y) -> engine::Slider& {
    Label(panel, std::string(name) + "Label", caption, {.size = {600, 70}, .offset = {0, y + 80}},
          44.0f);
    engine::Image& track = Picture(panel, name, {.size = {640, 60}, .offset = {0, y}},
                                   {0.8f, 0.75f, 0.65f, 1}, Art("slider"), Presses::Take);
    auto& s = track.gameObject().AddComponent<engine::Slider>();
    s.minValue = 0.0f;
    s.maxValue = 1.0f;
    return s;
  };
  engine::Slider& volume = slider("VolumeSlider", "Sound", 130.0f);
  engine::Slider& music = slider("MusicSlider", "Music", -90.0f);
  // As in the menu: this scene's own sound manager puts the stored volumes on the sliders and
  // hands them to the registered manager, whose controllers store and apply what they show.
  auto& sound = r.engine.CreateObject("SettingsSoundManager").AddComponent<SoundManager>();
  sound.volumeSlider = &volume;
  sound.musicSlider = &music;
  VolumeSliderBinding::Attach(volume, VolumeSliderBinding::Kind::GameVolume);
  VolumeSliderBinding::Attach(music, VolumeSliderBinding::Kind::Music);
  r.ui.settingCloseBtn =
      &MakeButton(panel, "SettingCloseBtn", "Close", {.size = {360, 120}, .offset = {0, -300}},
                  colors::kButtonBlue);
  r.ui.SettingScreen = &root;
}

void BuildEnergyExtras(UiManager& ui, const PopupParts& energy) {
  // The star price sits over the pay button; the proceed button has no caller and stays hidden.
  engine::SceneObject& price =
      Node(*energy.panel, "StarPrice", {.size = {300, 90}, .offset = {-200, -210}});
  Picture(price, "StarIcon", {.size = {70, 70}, .offset = {-50, 0}}, colors::kGold, Art("star"));
  ui.starInvestCount = &Label(price, "StarInvestCount", "5", {.size = {120, 80}, .offset = {40, 0}},
                              52.0f, engine::TextAlign::Left);
  engine::Button& proceed = MakeButton(*energy.panel, "ProceedButton", "Proceed",
                                       {.size = {300, 80}, .offset = {0, -410}}, colors::kButton);
  proceed.gameObject().SetActive(false);
  ui.proceedButton = &proceed;
}

} // namespace

void BuildPopups(const Roots& r, const HudParts& hud) {
  engine::SceneObject& layer = r.engine.CreateObject("PopupCanvas");
  layer.AddComponent<engine::Canvas>().sortOrder = kPopupSortOrder;
  layer.AddComponent<engine::RectTransform>().size = {1080.0f, 1920.0f};
  UiManager& ui = r.ui;
  // Where panels come to rest after flying in: the screen's centre.
  ui.defaultPos = &Node(layer, "DefaultPos", {.size = {10, 10}});

  const auto win =
      MakePopup<TwoBtnPopup>(layer, {"WinScreen", GenericPopTypeEnum::REWARD, "Play again",
                                     "Next level", CoinsLine::Shown, "WinScreenSunRays"});
  ui.winScreen = &win.popup;
  ui.winScreenSunRays = win.frame.sunRays;
  const auto tutorialWin =
      MakePopup<OneBtnPopup>(layer, {"TutorialWinScreen", GenericPopTypeEnum::REWARD, "Next level",
                                     nullptr, CoinsLine::Shown, "TutorialWinScreenSunRays"});
  ui.tutorialWinScreen = &tutorialWin.popup;
  ui.tutorialWinScreenSunRays = tutorialWin.frame.sunRays;
  const auto energy =
      MakePopup<TwoBtnPopup>(layer, {"TwoBtnPopUp", GenericPopTypeEnum::PUNISHMENT, "Pay",
                                     "Watch ad", CoinsLine::Hidden, nullptr});
  ui.twoBtnPopUp = &energy.popup;
  BuildEnergyExtras(ui, energy.frame);
  ui.punishmentPopup =
      &MakePopup<TwoBtnPopup>(layer, {"PunishmentPopup", GenericPopTypeEnum::PUNISHMENT, "Accept",
                                      "Skip: watch ad", CoinsLine::Hidden, nullptr})
           .popup;
  BuildKeyFoundPanel(r, layer);
  BuildHintPopup(r, hud.hintPopupButton, layer);
  BuildStore(r, hud.storeButton, layer);
  BuildSettings(r, layer);
  ui.warningPopUp = &MakePopup<TwoBtnPopup>(layer, {"WarningPopUp", GenericPopTypeEnum::Objective,
                                                    "Leave", "Stay", CoinsLine::Hidden, nullptr})
                         .popup;
  ui.oneBtnPopUp = &MakePopup<OneBtnPopup>(layer, {"OneBtnPopUp", GenericPopTypeEnum::Objective,
                                                   "OK", nullptr, CoinsLine::Hidden, nullptr})
                        .popup;
}

} // namespace game::gameplay

#include "game/scenes/main_menu_scene.hpp"

#include <utility>

#include "game/audio/sound_manager.hpp"
#include "game/audio/volume_slider_binding.hpp"
#include "game/frontend/game_ending.hpp"
#include "game/frontend/main_meni_ui_manager.hpp"
#include "game/frontend/menu_shop.hpp"
#include "game/frontend/wallet_display.hpp"
#include "game/scenes/front_end_widgets.hpp"
#include "game/scenes/row_layout.hpp"
#include "game/scenes/scene_art.hpp"
#include "game/scenes/ui_kit.hpp"
#include "game/ui/counter_flight.hpp"
#include "game/ui/setting_toggle.hpp"

namespace game {

namespace {

// The wallet of the main screen carries the names the tests and the autoplay look up; the
// shop's copy has names of its own.
enum class WalletOf { MainScreen, Shop };

// Coins and stars side by side; the display keeps them up to date.
// Stars and coins bought in the shop fly from the row into the shop's wallet, on a layer of
// their own above the screens.
CounterFlight& AddFlight(engine::Text& label, engine::SceneObject& flights, const char* icon) {
  auto& flight = label.gameObject().AddComponent<CounterFlight>();
  flight.label = &label;
  flight.target = &label.gameObject();
  for (int i = 0; i < 8; ++i) {
    engine::Image& image =
        widgets::Image(flights, label.gameObject().name() + "Flying" + std::to_string(i),
                       {.size = {80, 80}}, ui_kit::colors::kGold, widgets::Presses::PassThrough);
    image.sprite = scene_art::SpriteNamed(icon);
    image.gameObject().SetActive(false);
    flight.icons.push_back(&image.gameObject());
  }
  return flight;
}

void BuildWallet(engine::SceneObject& parent, const char* name, engine::vec2 offset, WalletOf owner,
                 engine::SceneObject* flights = nullptr) {
  const bool lookedUp = owner == WalletOf::MainScreen;
  engine::SceneObject& panel =
      widgets::Image(parent, name, {.size = {860, 130}, .offset = offset},
                     engine::vec4(0.0f, 0.0f, 0.0f, 0.35f), widgets::Presses::PassThrough)
          .gameObject();
  widgets::Label(panel, "CoinsCaption", "Coins", {.size = {200, 100}, .offset = {-320, 0}}, 44.0f);
  auto& coins = widgets::Label(panel, lookedUp ? kWalletCoinsName : "ShopCoins", "0",
                               {.size = {200, 100}, .offset = {-130, 0}}, 56.0f);
  widgets::Label(panel, "StarsCaption", "Stars", {.size = {200, 100}, .offset = {110, 0}}, 44.0f);
  auto& stars = widgets::Label(panel, lookedUp ? kWalletStarsName : "ShopStars", "0",
                               {.size = {200, 100}, .offset = {300, 0}}, 56.0f);
  if (flights != nullptr) {
    AddFlight(coins, *flights, "coin");
    AddFlight(stars, *flights, "star");
  }
  auto& display = panel.AddComponent<WalletDisplay>();
  display.coinsText = &coins;
  display.starsText = &stars;
}

struct MainScreenParts {
  engine::SceneObject& screen;
  engine::Button& play;
  engine::Button& settings;
  engine::Button& shop;
};

MainScreenParts BuildMainScreen(engine::SceneObject& canvas) {
  engine::SceneObject& screen = widgets::Stretched(canvas, kMainScreenName);
  widgets::Label(screen, "MenuTitle", "TAVLON", {.size = {900, 220}, .offset = {0, 560}}, 140.0f);
  BuildWallet(screen, "Wallet", {0, 330}, WalletOf::MainScreen);
  engine::Button& play = widgets::Button(screen, kPlayButtonName, "Play", {.size = {620, 200}});
  engine::Button& settings = widgets::Button(screen, kSettingButtonName, "Settings",
                                             {.size = {400, 150}, .offset = {-230, -320}});
  engine::Button& shop =
      widgets::Button(screen, kShopButtonName, "Shop", {.size = {400, 150}, .offset = {230, -320}});
  return {screen, play, settings, shop};
}

struct SettingScreenParts {
  engine::SceneObject& screen;
  engine::Button& close;
  engine::Slider& volume;
  engine::Slider& music;
};

SettingScreenParts BuildSettingScreen(engine::SceneObject& canvas) {
  engine::SceneObject& screen = widgets::Stretched(canvas, kSettingScreenName);
  widgets::Backdrop(screen, "SettingBackdrop", widgets::kBackdropColor);
  widgets::Label(screen, "SettingTitle", "Settings", {.size = {800, 160}, .offset = {0, 560}},
                 96.0f);
  widgets::Label(screen, "VolumeCaption", "Game volume", {.size = {800, 90}, .offset = {0, 280}},
                 52.0f);
  engine::Slider& volume =
      widgets::Slider(screen, kVolumeSliderName, {.size = {820, 70}, .offset = {0, 180}});
  widgets::Label(screen, "MusicCaption", "Music", {.size = {800, 90}}, 52.0f);
  engine::Slider& music =
      widgets::Slider(screen, kMusicSliderName, {.size = {820, 70}, .offset = {0, -100}});
  VolumeSliderBinding::Attach(volume, VolumeSliderBinding::Kind::GameVolume);
  VolumeSliderBinding::Attach(music, VolumeSliderBinding::Kind::Music);
  for (const auto& [setting, y] : {std::pair{MotionSetting::ReduceMotion, -260.0f},
                                   std::pair{MotionSetting::Vibration, -390.0f}}) {
    engine::Button& b = widgets::Button(
        screen,
        setting == MotionSetting::ReduceMotion ? kReduceMotionToggleName : kVibrationToggleName,
        ToggleCaption(setting, false), {.size = {700, 110}, .offset = {0, y}});
    auto& toggle = b.gameObject().AddComponent<SettingToggle>();
    toggle.setting = setting;
    toggle.button = &b;
    toggle.caption = b.gameObject().FindChild("Label")->GetComponent<engine::Text>();
  }
  engine::Button& close = widgets::Button(screen, kSettingCloseButtonName, "Close",
                                          {.size = {500, 150}, .offset = {0, -560}});
  screen.SetActive(false);
  return {screen, close, volume, music};
}

void BuildNotice(engine::SceneObject& screen, MenuShop& shop) {
  engine::SceneObject& notice = widgets::Stretched(screen, kNotEnoughCoinsNoticeName);
  widgets::Backdrop(notice, "NoticeDim", widgets::kDimColor);
  engine::SceneObject& panel = widgets::Image(notice, "NoticePanel", {.size = {860, 560}},
                                              widgets::kPanelColor, widgets::Presses::Take)
                                   .gameObject();
  shop.noticeText =
      &widgets::Label(panel, "NoticeText", "", {.size = {780, 240}, .offset = {0, 90}}, 56.0f,
                      widgets::kDarkTextColor);
  widgets::Button(panel, kNoticeOkButtonName, "OK", {.size = {400, 140}, .offset = {0, -170}})
      .onClick.AddPersistentListener([&shop] { shop.CloseNotice(); });
  shop.notEnoughCoinsNotice = &notice;
  notice.SetActive(false);
}

struct ShopScreenParts {
  engine::SceneObject& screen;
  engine::Button& close;
};

ShopScreenParts BuildShopScreen(engine::SceneObject& canvas, engine::SceneObject& flights) {
  engine::SceneObject& screen = widgets::Stretched(canvas, kShopScreenName);
  widgets::Backdrop(screen, "ShopBackdrop", widgets::kBackdropColor);
  widgets::Label(screen, "ShopTitle", "Shop", {.size = {800, 160}, .offset = {0, 640}}, 96.0f);
  BuildWallet(screen, "ShopWallet", {0, 470}, WalletOf::Shop, &flights);
  CounterFlight* stars = screen.FindDescendant("ShopStars")->GetComponent<CounterFlight>();
  auto& shop = screen.AddComponent<MenuShop>();
  const RowLayout rows = RowsDown(270.0f, -390.0f, kStarPackages.size(), 165.0f, 140.0f);
  float y = 270.0f;
  for (const StarPackage& package : kStarPackages) {
    engine::Button& row = widgets::Button(screen, StarPackageButtonName(package),
                                          StarPackageCaption(package, CaptionStyle::Capitalized),
                                          {.size = {760, rows.height}, .offset = {0, y}});
    // The press comes before the wallet display's update in the same frame, which flies it.
    row.onClick.AddPersistentListener([&shop, &package, &row, stars] {
      stars->FlyNextFrom(row.gameObject());
      shop.BuyStarPackage(package);
    });
    y -= rows.step;
  }
  engine::Button& close = widgets::Button(screen, kShopCloseButtonName, "Close",
                                          {.size = {500, 150}, .offset = {0, -620}});
  BuildNotice(screen, shop);
  screen.SetActive(false);
  return {screen, close};
}

// After the last level: the totals over the menu, until the player goes on to it.
void BuildEndingScreen(engine::SceneObject& canvas, const GameEnding& ending) {
  engine::SceneObject& screen = widgets::Stretched(canvas, kEndingScreenName);
  widgets::Backdrop(screen, "EndingDim", widgets::kDimColor);
  engine::SceneObject& panel = widgets::Image(screen, "EndingPanel", {.size = {900, 1100}},
                                              widgets::kPanelColor, widgets::Presses::Take)
                                   .gameObject();
  widgets::Label(panel, "EndingTitle", "THE END", {.size = {820, 160}, .offset = {0, 400}}, 110.0f,
                 widgets::kDarkTextColor);
  widgets::Label(panel, "EndingHeadline", EndingHeadline(ending.levelsWon),
                 {.size = {820, 100}, .offset = {0, 250}}, 56.0f, widgets::kDarkTextColor);
  widgets::Label(panel, "EndingCoins", "Coins: " + std::to_string(ending.coins),
                 {.size = {820, 90}, .offset = {0, 80}}, 64.0f, widgets::kDarkTextColor);
  widgets::Label(panel, "EndingStars", "Stars: " + std::to_string(ending.stars),
                 {.size = {820, 90}, .offset = {0, -30}}, 64.0f, widgets::kDarkTextColor);
  widgets::Label(panel, "EndingThanks", "Thank you for playing Tavlon.",
                 {.size = {820, 80}, .offset = {0, -170}}, 44.0f, widgets::kDarkTextColor);
  widgets::Button(panel, kEndingCloseButtonName, "Back to menu",
                  {.size = {560, 150}, .offset = {0, -400}})
      .onClick.AddPersistentListener([&screen] { screen.SetActive(false); });
}

} // namespace

void BuildMainMenuScene(engine::Engine& engine, const FrontEndSettings& /*settings*/) {
  engine::SceneObject& canvas = widgets::Canvas(engine, "MenuCanvas", 0);
  widgets::Backdrop(canvas, "MenuBackdrop", widgets::kBackdropColor).raycastTarget = false;

  // This scene's sound manager only puts the stored volumes on the settings sliders; the
  // manager of the splash scene stays the registered one.
  engine::SceneObject& soundRoot = engine.CreateObject("MenuSoundManager");
  auto& sound = soundRoot.AddComponent<SoundManager>();

  auto& menu = canvas.CreateChild("MainMeniUiManager").AddComponent<MainMeniUiManager>();
  const MainScreenParts main = BuildMainScreen(canvas);
  menu.mainScreen = &main.screen;
  menu.playBtn = &main.play;
  menu.settingBtn = &main.settings;
  menu.shopBtn = &main.shop;
  const SettingScreenParts setting = BuildSettingScreen(canvas);
  menu.settingScreen = &setting.screen;
  menu.settingCloseBtn = &setting.close;
  sound.volumeSlider = &setting.volume;
  sound.musicSlider = &setting.music;
  engine::SceneObject& flights = widgets::Canvas(engine, "MenuFlightCanvas", 5);
  const ShopScreenParts shop = BuildShopScreen(canvas, flights);
  menu.shopScreen = &shop.screen;
  menu.shopCloseBtn = &shop.close;
  if (const GameEnding* ending = GameEnding::Take(engine))
    BuildEndingScreen(canvas, *ending);
}

} // namespace game

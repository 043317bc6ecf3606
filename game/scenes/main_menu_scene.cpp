#include "game/scenes/main_menu_scene.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/audio/volume_slider_binding.hpp"
#include "game/frontend/main_meni_ui_manager.hpp"
#include "game/frontend/menu_shop.hpp"
#include "game/frontend/wallet_display.hpp"
#include "game/scenes/front_end_widgets.hpp"
#include "game/scenes/row_layout.hpp"

namespace game {

namespace {

// The wallet of the main screen carries the names the tests and the autoplay look up; the
// shop's copy has names of its own.
enum class WalletOf { MainScreen, Shop };

// Coins and stars side by side; the display keeps them up to date.
void BuildWallet(engine::SceneObject& parent, const char* name, engine::vec2 offset,
                 WalletOf owner) {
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
  engine::Button& close = widgets::Button(screen, kSettingCloseButtonName, "Close",
                                          {.size = {500, 150}, .offset = {0, -520}});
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

ShopScreenParts BuildShopScreen(engine::SceneObject& canvas) {
  engine::SceneObject& screen = widgets::Stretched(canvas, kShopScreenName);
  widgets::Backdrop(screen, "ShopBackdrop", widgets::kBackdropColor);
  widgets::Label(screen, "ShopTitle", "Shop", {.size = {800, 160}, .offset = {0, 640}}, 96.0f);
  BuildWallet(screen, "ShopWallet", {0, 470}, WalletOf::Shop);
  auto& shop = screen.AddComponent<MenuShop>();
  const RowLayout rows = RowsDown(270.0f, -390.0f, kStarPackages.size(), 165.0f, 140.0f);
  float y = 270.0f;
  for (const StarPackage& package : kStarPackages) {
    widgets::Button(screen, StarPackageButtonName(package),
                    StarPackageCaption(package, CaptionStyle::Capitalized),
                    {.size = {760, rows.height}, .offset = {0, y}})
        .onClick.AddPersistentListener([&shop, &package] { shop.BuyStarPackage(package); });
    y -= rows.step;
  }
  engine::Button& close = widgets::Button(screen, kShopCloseButtonName, "Close",
                                          {.size = {500, 150}, .offset = {0, -620}});
  BuildNotice(screen, shop);
  screen.SetActive(false);
  return {screen, close};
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
  const ShopScreenParts shop = BuildShopScreen(canvas);
  menu.shopScreen = &shop.screen;
  menu.shopCloseBtn = &shop.close;
}

} // namespace game

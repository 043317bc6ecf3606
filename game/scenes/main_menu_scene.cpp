#include "game/scenes/main_menu_scene.hpp"

#include "game/audio/sound_manager.hpp"
#include "game/audio/volume_slider_binding.hpp"
#include "game/frontend/main_meni_ui_manager.hpp"
#include "game/frontend/menu_shop.hpp"
#include "game/frontend/wallet_display.hpp"
#include "game/scenes/front_end_widgets.hpp"
#include "game/scenes/row_layout.hpp"

namespace game {

namespace {

using engine::vec2;

// Coins and stars side by side; the display keeps them up to date.
void BuildWallet(engine::SceneObject& parent, const char* name, vec2 offset, bool named) {
  engine::SceneObject& panel = widgets::Image(parent, name, vec2(860.0f, 130.0f), offset,
                                              engine::vec4(0.0f, 0.0f, 0.0f, 0.35f), false)
                                   .gameObject();
  widgets::Label(panel, "CoinsCaption", "Coins", vec2(200.0f, 100.0f), vec2(-320.0f, 0.0f), 44.0f);
  auto& coins = widgets::Label(panel, named ? kWalletCoinsName : "ShopCoins", "0",
                               vec2(200.0f, 100.0f), vec2(-130.0f, 0.0f), 56.0f);
  widgets::Label(panel, "StarsCaption", "Stars", vec2(200.0f, 100.0f), vec2(110.0f, 0.0f), 44.0f);
  auto& stars = widgets::Label(panel, named ? kWalletStarsName : "ShopStars", "0",
                               vec2(200.0f, 100.0f), vec2(300.0f, 0.0f), 56.0f);
  auto& display = panel.AddComponent<WalletDisplay>();
  display.coinsText = &coins;
  display.starsText = &stars;
}

engine::SceneObject& BuildMainScreen(engine::SceneObject& canvas, MainMeniUiManager& menu) {
  engine::SceneObject& screen = widgets::Stretched(canvas, kMainScreenName);
  widgets::Label(screen, "MenuTitle", "TAVLON", vec2(900.0f, 220.0f), vec2(0.0f, 560.0f), 140.0f);
  BuildWallet(screen, "Wallet", vec2(0.0f, 330.0f), true);
  menu.playBtn =
      &widgets::Button(screen, kPlayButtonName, "Play", vec2(620.0f, 200.0f), vec2(0.0f, 0.0f));
  menu.settingBtn = &widgets::Button(screen, kSettingButtonName, "Settings", vec2(400.0f, 150.0f),
                                     vec2(-230.0f, -320.0f));
  menu.shopBtn = &widgets::Button(screen, kShopButtonName, "Shop", vec2(400.0f, 150.0f),
                                  vec2(230.0f, -320.0f));
  return screen;
}

engine::SceneObject& BuildSettingScreen(engine::SceneObject& canvas, MainMeniUiManager& menu,
                                        SoundManager& sound) {
  engine::SceneObject& screen = widgets::Stretched(canvas, kSettingScreenName);
  widgets::Backdrop(screen, "SettingBackdrop", widgets::kBackdropColor);
  widgets::Label(screen, "SettingTitle", "Settings", vec2(800.0f, 160.0f), vec2(0.0f, 560.0f),
                 96.0f);
  widgets::Label(screen, "VolumeCaption", "Game volume", vec2(800.0f, 90.0f), vec2(0.0f, 280.0f),
                 52.0f);
  engine::Slider& volume =
      widgets::Slider(screen, kVolumeSliderName, vec2(820.0f, 70.0f), vec2(0.0f, 180.0f));
  widgets::Label(screen, "MusicCaption", "Music", vec2(800.0f, 90.0f), vec2(0.0f, 0.0f), 52.0f);
  engine::Slider& music =
      widgets::Slider(screen, kMusicSliderName, vec2(820.0f, 70.0f), vec2(0.0f, -100.0f));
  VolumeSliderBinding::Attach(volume, VolumeSliderBinding::Kind::GameVolume);
  VolumeSliderBinding::Attach(music, VolumeSliderBinding::Kind::Music);
  sound.volumeSlider = &volume;
  sound.musicSlider = &music;
  menu.settingCloseBtn = &widgets::Button(screen, kSettingCloseButtonName, "Close",
                                          vec2(500.0f, 150.0f), vec2(0.0f, -520.0f));
  screen.SetActive(false);
  return screen;
}

void BuildNotice(engine::SceneObject& screen, MenuShop& shop) {
  engine::SceneObject& notice = widgets::Stretched(screen, kNotEnoughCoinsNoticeName);
  widgets::Backdrop(notice, "NoticeDim", widgets::kDimColor);
  engine::SceneObject& panel = widgets::Image(notice, "NoticePanel", vec2(860.0f, 560.0f),
                                              vec2(0.0f), widgets::kPanelColor, true)
                                   .gameObject();
  shop.noticeText = &widgets::Label(panel, "NoticeText", "", vec2(780.0f, 240.0f),
                                    vec2(0.0f, 90.0f), 56.0f, widgets::kDarkTextColor);
  widgets::Button(panel, kNoticeOkButtonName, "OK", vec2(400.0f, 140.0f), vec2(0.0f, -170.0f))
      .onClick.AddPersistentListener([&shop] { shop.CloseNotice(); });
  shop.notEnoughCoinsNotice = &notice;
  notice.SetActive(false);
}

engine::SceneObject& BuildShopScreen(engine::SceneObject& canvas, MainMeniUiManager& menu) {
  engine::SceneObject& screen = widgets::Stretched(canvas, kShopScreenName);
  widgets::Backdrop(screen, "ShopBackdrop", widgets::kBackdropColor);
  widgets::Label(screen, "ShopTitle", "Shop", vec2(800.0f, 160.0f), vec2(0.0f, 640.0f), 96.0f);
  BuildWallet(screen, "ShopWallet", vec2(0.0f, 470.0f), false);
  auto& shop = screen.AddComponent<MenuShop>();
  const RowLayout rows = RowsDown(270.0f, -390.0f, kStarPackages.size(), 165.0f, 140.0f);
  float y = 270.0f;
  for (const StarPackage& package : kStarPackages) {
    widgets::Button(screen, StarPackageButtonName(package),
                    StarPackageCaption(package, CaptionStyle::Capitalized),
                    vec2(760.0f, rows.height), vec2(0.0f, y))
        .onClick.AddPersistentListener([&shop, &package] { shop.BuyStarPackage(package); });
    y -= rows.step;
  }
  menu.shopCloseBtn = &widgets::Button(screen, kShopCloseButtonName, "Close", vec2(500.0f, 150.0f),
                                       vec2(0.0f, -620.0f));
  BuildNotice(screen, shop);
  screen.SetActive(false);
  return screen;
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
  menu.mainScreen = &BuildMainScreen(canvas, menu);
  menu.settingScreen = &BuildSettingScreen(canvas, menu, sound);
  menu.shopScreen = &BuildShopScreen(canvas, menu);
}

} // namespace game

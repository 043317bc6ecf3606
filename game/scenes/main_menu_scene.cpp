/*
 * Builds the menu as a tree of objects under one canvas and connects its buttons, sliders and
 * components while doing so. BuildMainMenuScene runs the helpers in order: the main screen, the
 * settings, the shop and, when a finished game left an ending to show, the ending screen. The
 * helpers hand back references to what other components need, and the scene function stores these
 * in MainMenuUiManager and SoundManager. Settings, shop and the shop's notice are built completely
 * and then switched off, so the menu starts on its main screen. The shop also needs the flight
 * canvas, which therefore exists before it.
 */
#include "game/scenes/main_menu_scene.hpp"

#include <string>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "game/audio/sound_cue.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/audio/volume_slider_binding.hpp"
#include "game/frontend/game_ending.hpp"
#include "game/frontend/main_menu_ui_manager.hpp"
#include "game/frontend/menu_shop.hpp"
#include "game/frontend/wallet_display.hpp"
#include "game/scenes/front_end_widgets.hpp"
#include "game/scenes/menu_backdrop_builder.hpp"
#include "game/scenes/row_layout.hpp"
#include "game/scenes/scene_art.hpp"
#include "game/ui/confetti.hpp"
#include "game/ui/count_up.hpp"
#include "game/ui/counter_flight.hpp"
#include "game/ui/open_ease.hpp"
#include "game/ui/setting_toggle.hpp"

namespace game {

namespace {

using style::ButtonKind;
using style::PanelKind;
using style::words::kClose;
namespace type = style::type;

// The wallet of the main screen carries the names the tests and the autoplay look up; the
// shop's copy has names of its own.
enum class WalletOf { MainScreen, Shop };

// Stars and coins bought in the shop fly from the row into the shop's wallet, on a layer of
// their own above the screens.
CounterFlight& AddFlight(engine::Text& label, engine::SceneObject& flights, const char* icon) {
  // The flight sits on the label it serves and uses that same object as its target, so the
  // pictures head for the number that changes.
  auto& flight = label.gameObject().AddComponent<CounterFlight>();
  flight.label = &label;
  flight.target = &label.gameObject();
  for (int i = 0; i < 8; ++i) {
    // Names come from the label, such as "ShopCoinsFlying0" to "ShopCoinsFlying7", which keeps the
    // coin and star pictures apart although they share one parent. They let presses through
    // because they cross the shop's buttons.
    engine::Image& image = widgets::Image(
        flights, label.gameObject().name() + "Flying" + std::to_string(i), {.size = {80, 80}},
        style::ColorOf(style::IconKind::Treasure), widgets::Presses::PassThrough);
    image.sprite = scene_art::SpriteNamed(icon);
    // The pictures start hidden, so the layer is empty until a flight needs them.
    image.gameObject().SetActive(false);
    flight.icons.push_back(&image.gameObject());
  }
  return flight;
}

// Coins and stars side by side, on a panel of `kind`; the display keeps them up to date.
void BuildWallet(engine::SceneObject& parent, const char* name, engine::vec2 offset, WalletOf owner,
                 PanelKind kind, engine::SceneObject* flights = nullptr) {
  // Two wallets exist in the scene at once, so only the main screen's labels may take the
  // looked-up names. A second label called kWalletCoinsName would make a search by name ambiguous.
  const bool lookedUp = owner == WalletOf::MainScreen;
  engine::SceneObject& panel = widgets::Panel(parent, name, {.size = {860, 120}, .offset = offset},
                                              kind, widgets::Presses::PassThrough)
                                   .gameObject();
  const auto icon = [&panel](const char* iconName, const char* sprite, float x) {
    widgets::Image(panel, iconName, {.size = {72, 72}, .offset = {x, 0}},
                   style::ColorOf(style::IconKind::Treasure), widgets::Presses::PassThrough)
        .sprite = scene_art::SpriteNamed(sprite);
  };
  icon("CoinsIcon", "coin", -370);
  widgets::Label(panel, "CoinsCaption", "Coins", {.size = {170, 100}, .offset = {-240, 0}},
                 type::kLabel, kind);
  auto& coins = widgets::Label(panel, lookedUp ? kWalletCoinsName : "ShopCoins", "0",
                               {.size = {200, 100}, .offset = {-70, 0}}, type::kNumber, kind);
  icon("StarsIcon", "star", 70);
  widgets::Label(panel, "StarsCaption", "Stars", {.size = {170, 100}, .offset = {200, 0}},
                 type::kLabel, kind);
  auto& stars = widgets::Label(panel, lookedUp ? kWalletStarsName : "ShopStars", "0",
                               {.size = {200, 100}, .offset = {350, 0}}, type::kNumber, kind);
  // Without a flight layer the labels get no CounterFlight, as in the main screen's wallet. A
  // caller that looks for the component on a label must have passed `flights`.
  if (flights != nullptr) {
    AddFlight(coins, *flights, "coin");
    AddFlight(stars, *flights, "star");
  }
  auto& display = panel.AddComponent<WalletDisplay>();
  display.coinsText = &coins;
  display.starsText = &stars;
}

// References into the object tree, handed out for wiring only; the struct owns nothing and is
// dropped once the scene is built.
struct MainScreenParts {
  engine::SceneObject& screen;
  engine::Button& play;
  engine::Button& settings;
  engine::Button& shop;
};

// The title at the top, the living board in the middle, and the menu's card filling the lower
// part of the screen.
MainScreenParts BuildMainScreen(engine::SceneObject& canvas) {
  engine::SceneObject& screen = widgets::Stretched(canvas, kMainScreenName);
  // Hung from the top and the bottom edge: on a tall screen the board gets the extra height.
  widgets::Logo(screen, {.size = {900, 420}, .anchor = {0.0f, 0.5f}, .offset = {0, -270}});

  // The offset runs from the bottom edge to the card's centre: 400 up, less half the height of
  // 760, leaves a margin of 20 under the card.
  engine::SceneObject& card =
      widgets::Panel(screen, "MenuCard",
                     {.size = {960, 760}, .anchor = {0.0f, -0.5f}, .offset = {0, 400}},
                     PanelKind::Plate, widgets::Presses::Take)
          .gameObject();
  BuildWallet(card, "Wallet", {0, 290}, WalletOf::MainScreen, PanelKind::Bar);
  // The main screen's buttons get no listeners here; they are returned and given to
  // MainMenuUiManager, which needs all three.
  engine::Button& play = widgets::Button(
      card, kPlayButtonName, "Play", {.size = {620, 190}, .offset = {0, 90}}, ButtonKind::Primary);
  widgets::CaptionOf(play)->fontSize = type::kTitle;
  // Settings and shop share a row: 400 wide at -220 and 220, their inner edges lie at -20 and 20,
  // a gap of 40.
  engine::Button& settings =
      widgets::Button(card, kSettingButtonName, style::words::kSettings,
                      {.size = {400, 140}, .offset = {-220, -130}}, ButtonKind::Secondary);
  engine::Button& shop =
      widgets::Button(card, kShopButtonName, style::words::kStore,
                      {.size = {400, 140}, .offset = {220, -130}}, ButtonKind::Secondary);
  widgets::Label(card, "MenuTagline", "Find the key, then the exit door.",
                 {.size = {880, 80}, .offset = {0, -285}}, type::kLabel, PanelKind::Plate)
      .color = style::palette::kMutedLight;
  return {screen, play, settings, shop};
}

// The sliders are returned along with the close button because SoundManager needs them too, and it
// is created outside this helper.
struct SettingScreenParts {
  engine::SceneObject& screen;
  engine::Button& close;
  engine::Slider& volume;
  engine::Slider& music;
};

// The same screen as the game-play settings: a paper panel over the dimmed menu.
SettingScreenParts BuildSettingScreen(engine::SceneObject& canvas) {
  engine::SceneObject& screen = widgets::Stretched(canvas, kSettingScreenName);
  // The backdrop is added before the panel so that the panel lies over it; the other screens keep
  // the same order.
  widgets::Backdrop(screen, "SettingBackdrop", PanelKind::Dim);
  engine::SceneObject& panel = widgets::Panel(screen, "SettingPanel", {.size = {860, 1040}},
                                              PanelKind::Paper, widgets::Presses::Take)
                                   .gameObject();
  // OpenEase belongs to the screen, the object that is switched on and off, but is given only the
  // panel, so the backdrop is not part of what it handles.
  screen.AddComponent<OpenEase>().panel = &panel;
  widgets::Label(panel, "SettingTitle", style::words::kSettings,
                 {.size = {600, 100}, .offset = {0, 430}}, type::kHeading, PanelKind::Paper);
  widgets::Label(panel, "VolumeCaption", style::words::kSoundVolume,
                 {.size = {600, 70}, .offset = {0, 320}}, type::kLabel, PanelKind::Paper);
  engine::Slider& volume =
      widgets::Slider(panel, kVolumeSliderName, {.size = {640, 60}, .offset = {0, 240}});
  widgets::Label(panel, "MusicCaption", style::words::kMusicVolume,
                 {.size = {600, 70}, .offset = {0, 100}}, type::kLabel, PanelKind::Paper);
  engine::Slider& music =
      widgets::Slider(panel, kMusicSliderName, {.size = {640, 60}, .offset = {0, 20}});
  // Each slider is bound to its own kind of volume. Exchanging the two kinds would leave the
  // captions above them naming the wrong slider.
  VolumeSliderBinding::Attach(volume, VolumeSliderBinding::Kind::GameVolume);
  VolumeSliderBinding::Attach(music, VolumeSliderBinding::Kind::Music);
  // Each pair holds a setting and the height of its row. Rows 100 high at -140 and -260 leave a
  // gap of 20, and the lower one ends at -310, above the close button's top edge at -350.
  for (const auto& [setting, y] : {std::pair{MotionSetting::ReduceMotion, -140.0f},
                                   std::pair{MotionSetting::Vibration, -260.0f}}) {
    // The caption is made with a fixed `false`, not from the stored setting. SettingToggle
    // receives the setting, the button and the caption, so it has what it needs to bring the row
    // in line.
    engine::Button& b = widgets::Button(
        panel,
        setting == MotionSetting::ReduceMotion ? kReduceMotionToggleName : kVibrationToggleName,
        ToggleCaption(setting, false), {.size = {560, 100}, .offset = {0, y}},
        ButtonKind::Secondary);
    auto& toggle = b.gameObject().AddComponent<SettingToggle>();
    toggle.setting = setting;
    toggle.button = &b;
    toggle.caption = widgets::CaptionOf(b);
  }
  engine::Button& close =
      widgets::Button(panel, kSettingCloseButtonName, kClose,
                      {.size = {360, 120}, .offset = {0, -410}}, ButtonKind::Secondary);
  // The Secondary close buttons of settings and shop pass AlsoEnter::Yes; the Primary buttons of
  // the notice and the ending keep the default.
  widgets::MarkSafeChoice(close, widgets::AlsoEnter::Yes);
  // Switched off last, when the tree is complete; MainMenuUiManager gets a pointer to the screen
  // and its close button.
  screen.SetActive(false);
  return {screen, close, volume, music};
}

// Adds the notice as a child of the shop screen, so it disappears with the shop, and gives
// MenuShop its text and root object. The text starts empty because the message depends on the
// purchase.
void BuildNotice(engine::SceneObject& screen, MenuShop& shop) {
  engine::SceneObject& notice = widgets::Stretched(screen, kNotEnoughCoinsNoticeName);
  widgets::Backdrop(notice, "NoticeDim", PanelKind::Dim);
  engine::SceneObject& panel = widgets::Panel(notice, "NoticePanel", {.size = {860, 560}},
                                              PanelKind::Paper, widgets::Presses::Take)
                                   .gameObject();
  notice.AddComponent<OpenEase>().panel = &panel;
  shop.noticeText =
      &widgets::Label(panel, "NoticeText", "", {.size = {780, 240}, .offset = {0, 90}}, type::kBody,
                      PanelKind::Paper);
  engine::Button& ok =
      widgets::Button(panel, kNoticeOkButtonName, "OK", {.size = {400, 140}, .offset = {0, -170}},
                      ButtonKind::Primary);
  // Capturing `shop` by reference works because MenuShop sits on the shop screen, an ancestor of
  // this button, and so is not a local of the builder.
  ok.onClick.AddPersistentListener([&shop] { shop.CloseNotice(); });
  widgets::MarkSafeChoice(ok);
  shop.notEnoughCoinsNotice = &notice;
  notice.SetActive(false);
}

// Only the screen and its close button leave the helper; the package rows and the notice are
// connected to MenuShop inside it.
struct ShopScreenParts {
  engine::SceneObject& screen;
  engine::Button& close;
};

// The same store as the game-play one: its title, the wallet and the star packages on paper.
ShopScreenParts BuildShopScreen(engine::SceneObject& canvas, engine::SceneObject& flights,
                                const Economy& economy) {
  engine::SceneObject& screen = widgets::Stretched(canvas, kShopScreenName);
  widgets::Backdrop(screen, "ShopBackdrop", PanelKind::Dim);
  engine::SceneObject& panel = widgets::Panel(screen, "ShopPanel", {.size = {980, 1640}},
                                              PanelKind::Paper, widgets::Presses::Take)
                                   .gameObject();
  screen.AddComponent<OpenEase>().panel = &panel;
  widgets::Label(panel, "ShopTitle", style::words::kStore, {.size = {800, 100}, .offset = {0, 720}},
                 type::kHeading, PanelKind::Paper);
  BuildWallet(panel, "ShopWallet", {0, 590}, WalletOf::Shop, PanelKind::Bar, &flights);
  // This depends on the wallet above: WalletOf::Shop gives the label the name "ShopStars", and
  // passing `flights` puts the CounterFlight on it. Changing either, or moving this line up,
  // breaks the lookup, whose result is used directly.
  CounterFlight* stars = panel.FindDescendant("ShopStars")->GetComponent<CounterFlight>();
  widgets::Label(panel, "StarsHeading", "Stars for coins", {.size = {800, 70}, .offset = {0, 470}},
                 type::kLabel, PanelKind::Paper);
  // Created before the rows and the notice, since their listeners refer to it.
  auto& shop = screen.AddComponent<MenuShop>();
  // Up to five packages keep the pitch of 165 and the height of 140. Six must share the 800
  // between 350 and -450, so the step becomes 800 / 5 = 160 and the height 140 - 5 = 135. The gap
  // between rows stays 25 either way.
  const RowLayout rows = RowsDown(350.0f, -450.0f, economy.starPackages.size(), 165.0f, 140.0f);
  float y = 350.0f;
  for (const StarPackage& package : economy.starPackages) {
    engine::Button& row =
        widgets::Button(panel, StarPackageButtonName(package), StarPackageCaption(package),
                        {.size = {760, rows.height}, .offset = {0, y}}, ButtonKind::Primary);
    // The press comes before the wallet display's update in the same frame, which flies it.
    row.onClick.AddPersistentListener([&shop, package, &row, stars] {
      // The starting point has to be set before the purchase changes the balance, so that the
      // flight leaves from the pressed row.
      stars->FlyNextFrom(row.gameObject());
      // `package` is captured as a copy, so a later press does not depend on the economy table
      // still being there. The other captures refer to objects of the scene.
      shop.BuyStarPackage(package);
    });
    // With six packages the centres run 350, 190, 30, -130, -290 and -450, ending exactly on the
    // last place given to RowsDown.
    y -= rows.step;
  }
  engine::Button& close =
      widgets::Button(panel, kShopCloseButtonName, kClose,
                      {.size = {360, 120}, .offset = {0, -700}}, ButtonKind::Secondary);
  widgets::MarkSafeChoice(close, widgets::AlsoEnter::Yes);
  // Added after the panel, so the notice and its dim layer cover the store's rows and close
  // button.
  BuildNotice(screen, shop);
  screen.SetActive(false);
  return {screen, close};
}

// A total of the ending: its picture and its line, counted up from nothing. The line the game
// writes ("Coins: 1250", `name`) is kept whole and not drawn; the drawn one counts up to it.
void EndingTotal(engine::SceneObject& panel, const char* name, const char* sprite,
                 const std::string& line, float y) {
  widgets::Image(panel, std::string(name) + "Icon", {.size = {96, 96}, .offset = {-250, y}},
                 style::ColorOf(style::IconKind::Treasure), widgets::Presses::PassThrough)
      .sprite = scene_art::SpriteNamed(sprite);
  // Both labels use this size and the same offset, so the counting line appears exactly where the
  // whole line would be.
  constexpr ui::Rect kLine{.size = {460, 100}};
  engine::Text& whole = widgets::Label(panel, name, line, {.size = kLine.size, .offset = {40, y}},
                                       type::kHeading, PanelKind::Paper);
  // Only the text component is disabled. Its object stays active, so the full line can still be
  // found by name and read by CountUp.
  whole.SetEnabled(false);
  engine::Text& shown =
      widgets::Label(panel, std::string(name) + "Shown", "",
                     {.size = kLine.size, .offset = {40, y}}, type::kHeading, PanelKind::Paper);
  auto& count = shown.gameObject().AddComponent<CountUp>();
  count.source = &whole;
  count.shown = &shown;
}

// After the last level, over the menu until the player goes on to it: a celebration. Rays
// turn behind the panel and confetti bursts behind it; a crown of stars over "THE END", the
// levels cleared, the totals counted up, and the ending's fanfare.
void BuildEndingScreen(engine::SceneObject& canvas, const GameEnding& ending) {
  // Unlike the settings and the shop, this screen is never switched off during the build, so it is
  // showing when the menu appears. Rays and confetti are added before the panel, which puts them
  // behind it.
  engine::SceneObject& screen = widgets::Stretched(canvas, kEndingScreenName);
  widgets::Backdrop(screen, "EndingDim", PanelKind::Dim);
  widgets::Image(screen, "EndingRays", {.size = {1200, 1200}, .offset = {0, 120}},
                 style::palette::kRays, widgets::Presses::PassThrough)
      .sprite = scene_art::SpriteNamed("sun_rays");
  engine::SceneObject& confetti = widgets::Stretched(screen, "EndingConfetti");
  auto& burst = confetti.AddComponent<Confetti>();
  // The pieces are made before the throw on start is requested, so there is something to throw
  // when the component starts.
  burst.MakePieces(style::ConfettiColours());
  burst.throwOnStart = true;
  engine::SceneObject& panel = widgets::Panel(screen, "EndingPanel", {.size = {900, 1100}},
                                              PanelKind::Paper, widgets::Presses::Take)
                                   .gameObject();
  screen.AddComponent<OpenEase>().panel = &panel;
  // The crown: five stars in an arc over the title, the middle one the largest.
  for (int i = 0; i < 5; ++i) {
    // k runs from -2 to 2, and its square bends the row into an arc. Star 0 is at x -240, y 475 -
    // 56 = 419 with size 76; star 1 at -120, 461 with size 96; star 2 at 0, 475 with size 120.
    // Stars 3 and 4 mirror them.
    const float k = static_cast<float>(i - 2);
    const float size = i == 2 ? 120.0f : (i == 1 || i == 3 ? 96.0f : 76.0f);
    widgets::Image(panel, "EndingStar" + std::to_string(i),
                   {.size = {size, size}, .offset = {k * 120.0f, 475.0f - k * k * 14.0f}},
                   style::ColorOf(style::IconKind::Treasure), widgets::Presses::PassThrough)
        .sprite = scene_art::SpriteNamed("star");
  }
  widgets::Label(panel, "EndingTitle", "THE END", {.size = {820, 150}, .offset = {0, 330}},
                 type::kTitle, PanelKind::Paper);
  widgets::Label(panel, "EndingHeadline", EndingHeadline(ending.levelsWon),
                 {.size = {820, 100}, .offset = {0, 200}}, type::kNumber, PanelKind::Paper);
  EndingTotal(panel, "EndingCoins", "coin", "Coins: " + std::to_string(ending.coins), 60);
  EndingTotal(panel, "EndingStars", "star", "Stars: " + std::to_string(ending.stars), -60);
  widgets::Label(panel, "EndingThanks", "Thank you for playing Tavlon.",
                 {.size = {820, 80}, .offset = {0, -200}}, type::kLabel, PanelKind::Paper);
  engine::Button& close =
      widgets::Button(panel, kEndingCloseButtonName, "Back to menu",
                      {.size = {560, 150}, .offset = {0, -400}}, ButtonKind::Primary);
  // MainMenuUiManager knows nothing of this screen, so its button closes it directly. Hiding it is
  // enough, because the menu below is already built.
  close.onClick.AddPersistentListener([&screen] { screen.SetActive(false); });
  widgets::MarkSafeChoice(close);
  screen.AddComponent<SoundCue>().play = &PlayEndingSound;
}

} // namespace

// The front-end settings are accepted but not used here; only the economy shapes this scene.
void BuildMainMenuScene(engine::Engine& engine, const FrontEndSettings& /*settings*/,
                        const Economy& economy) {
  BuildMenuBackdrop(engine);
  engine::SceneObject& canvas = widgets::Canvas(engine, "MenuCanvas", 0);

  // This scene's sound manager only puts the stored volumes on the settings sliders; the
  // manager of the splash scene stays the registered one.
  engine::SceneObject& soundRoot = engine.CreateObject("MenuSoundManager");
  // Its slider fields stay unset until the settings screen has been built further down.
  auto& sound = soundRoot.AddComponent<SoundManager>();

  // The manager has an object of its own under the canvas, outside the screens, so hiding a screen
  // does not switch off the component that controls them.
  auto& menu = canvas.CreateChild("MainMenuUiManager").AddComponent<MainMenuUiManager>();
  const MainScreenParts main = BuildMainScreen(canvas);
  menu.mainScreen = &main.screen;
  menu.playBtn = &main.play;
  menu.settingBtn = &main.settings;
  menu.shopBtn = &main.shop;
  const SettingScreenParts setting = BuildSettingScreen(canvas);
  menu.settingScreen = &setting.screen;
  menu.settingCloseBtn = &setting.close;
  // These are the same sliders that already carry a VolumeSliderBinding.
  sound.volumeSlider = &setting.volume;
  sound.musicSlider = &setting.music;
  // The flight canvas has order 5 against the menu canvas's 0, which keeps flying pictures above
  // the panels. It must exist before the shop, whose wallet creates its pictures on it.
  engine::SceneObject& flights = widgets::Canvas(engine, "MenuFlightCanvas", 5);
  const ShopScreenParts shop = BuildShopScreen(canvas, flights, economy);
  menu.shopScreen = &shop.screen;
  menu.shopCloseBtn = &shop.close;
  // A null result is the ordinary visit to the menu, without an ending. Otherwise the ending is
  // built last, to lie over the other screens, and its numbers are turned into text at once, so
  // the pointer is not kept.
  if (const GameEnding* ending = GameEnding::Take(engine))
    BuildEndingScreen(canvas, *ending);
}

} // namespace game

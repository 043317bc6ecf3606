#pragma once
// The "MainMenu" scene: the main screen (play, settings, shop and the wallet), the settings
// screen with the two volume sliders, and the shop screen with the star packages of the economy.
#include "game/board/store_offers.hpp"
#include "game/scenes/scene_registry.hpp"

namespace engine {
class Engine;
} // namespace engine

namespace game {

// Object names the tests and the autoplay look up.
inline constexpr const char* kMainScreenName = "MainScreen";
inline constexpr const char* kSettingScreenName = "SettingScreen";
inline constexpr const char* kShopScreenName = "ShopScreen";
inline constexpr const char* kPlayButtonName = "PlayButton";
inline constexpr const char* kSettingButtonName = "SettingButton";
inline constexpr const char* kSettingCloseButtonName = "SettingCloseButton";
inline constexpr const char* kShopButtonName = "ShopButton";
inline constexpr const char* kShopCloseButtonName = "ShopCloseButton";
inline constexpr const char* kVolumeSliderName = "VolumeSlider";
inline constexpr const char* kMusicSliderName = "MusicSlider";
inline constexpr const char* kWalletCoinsName = "WalletCoins";
inline constexpr const char* kWalletStarsName = "WalletStars";
inline constexpr const char* kNotEnoughCoinsNoticeName = "NotEnoughCoinsNotice";
inline constexpr const char* kNoticeOkButtonName = "NoticeOkButton";
inline constexpr const char* kEndingScreenName = "EndingScreen";
inline constexpr const char* kReduceMotionToggleName = "ReduceMotionToggle";
inline constexpr const char* kVibrationToggleName = "VibrationToggle";
inline constexpr const char* kEndingCloseButtonName = "EndingCloseButton";
// The menu's shop sells the star packages of `economy`.
void BuildMainMenuScene(engine::Engine& engine, const FrontEndSettings& settings,
                        const Economy& economy = DefaultEconomy());

} // namespace game

#pragma once
// The game's scenes in build order: "splash" 0, "MainMenu" 1, "GamePlayLoading" 2 and the
// game-play scene "GamePlay" 3, with the settings the front-end scenes read.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/environment_variable.hpp"

namespace engine {
class Engine;
class Log;
} // namespace engine

namespace game {

struct GameContent;
struct TuningContent;

inline constexpr const char* kSplashScene = "splash";
inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kGamePlayLoadingScene = "GamePlayLoading";
inline constexpr const char* kGamePlayScene = "GamePlay";

inline constexpr const char* kDefaultSiteHost = "https://tavlon.example";
inline constexpr engine::EnvironmentVariable kSiteHostVariable{
    "TAVLON_SITE_HOST", "URL",
    "where the privacy and terms pages live: an http or https address with a host and nothing "
    "after it (default https://tavlon.example)"};
// Handed to the engine (EngineConfig::networkSwitch) by every run of the game.
inline constexpr engine::EnvironmentVariable kNetworkVariable{
    "TAVLON_NETWORK", "on|off",
    "on or off forces the network (off: no ad loads, and every internet notice shows); "
    "otherwise the system is asked"};
inline constexpr float kDefaultLoadingSpeed = 0.5f;

// What the splash, menu and loading scenes take from outside the code.
struct FrontEndSettings {
  float loadingSpeed = kDefaultLoadingSpeed; // fill amount per second of both loading bars
  std::string siteHost = kDefaultSiteHost;   // the privacy and terms pages live under it
};

// Why `host` cannot serve the privacy and terms pages, or nullopt when it can: an http or
// https address with a host (and perhaps a port) and nothing after it.
std::optional<std::string> SiteHostProblem(std::string_view host);

// The site host from a setting's value (TAVLON_SITE_HOST): the value when it is set and safe,
// the default otherwise. A bare host name gets "https://"; one trailing '/' is dropped. A
// refused value is logged with `origin` and the reason, and the default is used.
std::string ResolveSiteHost(const char* setting, std::string_view origin, engine::Log& log);

// The front-end settings of a run: the loading speed of the tuning and TAVLON_SITE_HOST from
// the environment.
FrontEndSettings FrontEndSettingsFrom(const TuningContent& tuning, engine::Log& log);

// Registers the four scenes on `engine`; the game-play scene plays `content`.
void RegisterScenes(engine::Engine& engine, const GameContent& content,
                    const FrontEndSettings& settings);

} // namespace game

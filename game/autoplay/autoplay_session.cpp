/*
 * Plays the whole game with nobody at the screen and reports how the run ended.
 * PrepareUnattendedGame has to come before RunAutoplay, because it makes the services and
 * registers the scenes that the run loads. RunAutoplay then loops: it steps the engine, lets the
 * transcript observe the frame, checks the invariants in a chaos run, and lets the polite bot or
 * the chaos player act. The loop ends on completion, a broken rule, a requested pause or a time
 * limit, and the result is filled from the transcript and the stored preferences.
 */
#include "game/autoplay/autoplay_session.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/log/log.hpp"
#include "engine/net/reachability.hpp"
#include "engine/net/url_opener.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/preference_keys.hpp"
#include "game/scenes/scene_registry.hpp"
#include "services/service_host.hpp"

namespace game {

// Works on its own copy and overrides four timings, so the fill rate and failure flags of the
// caller's settings pass through unchanged.
services::AdNetworkSettings FastAdNetwork(services::AdNetworkSettings settings) {
  settings.initializeSeconds = 0.05;
  settings.loadLatencySeconds = 0.25;
  settings.rewardedCountdownSeconds = 2.0;
  settings.interstitialCountdownSeconds = 1.0;
  return settings;
}

// Forced() gives an optional, so a network forced off also counts as forced and is left as it is.
void PrepareUnattendedGame(engine::Engine& engine, const services::ServiceSettings& services,
                           const GameContent& content, const FrontEndSettings& frontEnd) {
  // The advertisements are our own, so the network counts as reachable, unless the run asks for
  // it to be off (TAVLON_NETWORK=off, the simulator's offline condition): the bot then meets
  // the internet notices as a player does.
  if (!engine.network.Forced())
    engine.network.Force(true);
  engine.urls.SetLauncher([&log = engine.log](const std::string& url) {
    log.Info("not opened in an unattended run: " + engine::QuotedForLog(url));
    return true;
  });
  services::CreateServiceHost(engine, services);
  RegisterScenes(engine, content, frontEnd);
}

namespace {

// Rounds to whole seconds, halves away from zero: 1200.4 becomes "1200" and 89.5 becomes "90".
std::string Fixed(double seconds) {
  return std::to_string(std::llround(seconds));
}

std::string StuckMessage(const char* why, const Transcript& transcript, const AutoplayBot& bot,
                         engine::Engine& engine) {
  std::string message = why;
  message += "; scene \"" + engine.scenes.activeSceneName() + "\"";
  if (const int level = transcript.currentLevel(); level > 0)
    message += ", level " + std::to_string(level);
  message += ", open pop-ups: " + transcript.OpenPopups();
  message += "; the bot waits for " + bot.waitingFor();
  return message;
}

} // namespace

AutoplayResult RunAutoplay(engine::Engine& engine, const AutoplayOptions& options,
                           const TranscriptSink& sink) {
  Transcript transcript(engine, sink);
  // The chaos player carries its own polite bot, which it lets act between its own moves.
  std::optional<ChaosPlayer> chaos;
  std::optional<AutoplayBot> polite;
  if (options.chaos)
    chaos.emplace(engine, options.chaosPolicy, options.seed);
  else
    polite.emplace(engine, options.policy, options.seed);
  // In a chaos run this is the bot inside the chaos player, so StuckMessage can name what the bot
  // waits for in both kinds of run.
  AutoplayBot& bot = chaos ? chaos->bot() : *polite;
  ChaosInvariants invariants(engine);
  // Holds references to locals of this call. The invariants must hear of presses, or the wallet
  // and energy changes that a press causes would be reported as having no cause.
  const auto note = [&transcript, &invariants](const BotPress& press) {
    invariants.NotePress(press);
    std::string text(press.target);
    if (!press.caption.empty() && press.caption != press.target)
      text += " \"" + std::string(press.caption) + "\"";
    text += " on " + std::string(press.screen);
    transcript.Add("press", std::move(text),
                   {{"target", std::string(press.target)},
                    {"caption", std::string(press.caption)},
                    {"screen", std::string(press.screen)}});
  };
  // The chaos player already listens to its inner bot and passes those presses on, so this one
  // observer hears both.
  if (chaos)
    chaos->OnPress(note);
  else
    bot.OnPress(note);

  AutoplayResult result;
  // The engine does not step between the making of the invariants and this reading, so the time of
  // a break and the elapsed time count from the same instant.
  const double start = engine.time.unscaledTime;
  engine.LoadSceneNow(kSplashScene);
  for (;;) {
    engine.Step(options.frameTime);
    ++result.frames;
    transcript.Observe();
    if (options.chaos) {
      // Assigns and tests in one step. It comes before the completion test, so a rule broken in
      // the very last frame fails the run.
      if ((result.broken = invariants.Check())) {
        result.failure = "invariant \"" + result.broken->rule + "\" broken at " +
                         Fixed(result.broken->time) + " s: " + result.broken->details;
        break;
      }
    }
    if (transcript.gameCompleted()) {
      result.completed = true;
      break;
    }
    if (chaos)
      chaos->Tick();
    else
      bot.Tick();
    // The limits are tested after the player has acted, so a paused run already contains this
    // frame's presses. A pause leaves completed false and failure empty.
    const double elapsed = engine.time.unscaledTime - start;
    if (options.pauseAtSeconds && elapsed >= *options.pauseAtSeconds)
      break;
    if (elapsed >= options.maxGameSeconds) {
      result.failure = StuckMessage(("no end after " + Fixed(elapsed) + " s of game time").c_str(),
                                    transcript, bot, engine);
      break;
    }
    if (elapsed - transcript.lastEventTime() >= options.maxQuietSeconds) {
      result.failure =
          StuckMessage(("nothing happened for " + Fixed(elapsed - transcript.lastEventTime()) +
                        " s of game time")
                           .c_str(),
                       transcript, bot, engine);
      break;
    }
  }
  result.gameSeconds = engine.time.unscaledTime - start;
  result.consentAsked = transcript.consentAsked();
  result.levelsWon = transcript.levelsWon();
  result.coins = engine.prefs().GetInt(prefkey::kCoins);
  result.stars = engine.prefs().GetInt(prefkey::kStars);
  result.level = engine.prefs().GetInt(prefkey::kStartingLevel);
  engine.prefs().Flush();
  return result;
}

std::string WalletLine(const AutoplayResult& result) {
  return "coins=" + std::to_string(result.coins) + " stars=" + std::to_string(result.stars) +
         " level=" + std::to_string(result.level);
}

std::string WalletJson(const AutoplayResult& result) {
  // The ordered variant keeps the keys in the order they are added; plain nlohmann::json would
  // sort them by name.
  nlohmann::ordered_json j;
  j["kind"] = "wallet";
  j["coins"] = result.coins;
  j["stars"] = result.stars;
  j["level"] = result.level;
  return j.dump();
}

} // namespace game

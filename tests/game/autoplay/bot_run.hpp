/*
 * Builds a gameplay fixture in a fixed order, lets a bot play it frame by frame and keeps the
 * events its transcript reports in a list that tests can search. The engine inside the fixture is
 * shared by the services, the advertisement objects, the transcript and the bot, and presses go
 * from the bot through the transcript into that list. A test constructs the struct, calls
 * PlayUntil with its own stop condition, then asks Pressed or Saw what happened.
 */
#pragma once
// The bot on a level of its own (level 4: no scripted rolls), with our services and the
// advertisement managers running, and the transcript of what happened.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/net/reachability.hpp"
#include "game/ads/ads_objects.hpp"
#include "game/autoplay/autoplay_bot.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/autoplay/transcript.hpp"
#include "services/service_host.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace autoplay_testing {

using testing_support::GamePlayFixture;

struct BotRun {
  // Declared first, so destroyed last: the transcript and the bot are built on its engine, and
  // members go in reverse order.
  GamePlayFixture f;
  std::vector<game::TranscriptEvent> events;
  std::unique_ptr<game::Transcript> transcript;
  std::unique_ptr<game::AutoplayBot> bot;

  // `fillRate` 0: no advertisement ever fills.
  BotRun(std::vector<game::TileContent> tiles, game::BotPolicy policy, double fillRate = 1.0)
      : f({.content = GamePlayFixture::ContentWithLevel(GamePlayFixture::MakeLevel(tiles), 3),
           .levelIndex = 3,
           .load = false}) {
    engine::Engine& e = f.engine();
    e.network.Force(true);
    services::ServiceSettings settings;
    settings.eventsInMemoryOnly = true;
    settings.adNetwork = game::FastAdNetwork(settings.adNetwork);
    settings.adNetwork.fillRate = fillRate;
    services::GrantConsent(services::CreateServiceHost(e, settings));
    game::CreateAdsObjects(e).SetActive(true);
    game::CreateFirebaseObject(e).SetActive(true);
    f.Load();
    // The callbacks here and below capture this, so the object must stay at the address where it
    // was built.
    transcript = std::make_unique<game::Transcript>(
        e, [this](const game::TranscriptEvent& ev) { events.push_back(ev); });
    bot = std::make_unique<game::AutoplayBot>(e, policy, 5);
    bot->OnPress([this](const game::BotPress& p) {
      transcript->Add("press", std::string(p.target) + " on " + std::string(p.screen),
                      {{"target", std::string(p.target)}, {"screen", std::string(p.screen)}});
    });
  }

  // Frames as the app runs them: the frame, what it left, the bot's look.
  bool PlayUntil(const std::function<bool()>& done, double seconds) {
    // Measured in engine time. The condition is asked before the bot's look, so no press follows
    // the frame that satisfied it.
    const double end = f.engine().time.unscaledTime + seconds;
    while (f.engine().time.unscaledTime < end) {
      f.harness().Step();
      transcript->Observe();
      if (done())
        return true;
      bot->Tick();
    }
    return false;
  }
  bool Pressed(std::string_view target, std::string_view screen) const {
    const std::string text = std::string(target) + " on " + std::string(screen);
    for (const auto& e : events) {
      if (e.kind == "press" && e.text == text)
        return true;
    }
    return false;
  }
  // Finds the text anywhere in the event's text, where Pressed wants the whole text equal.
  bool Saw(std::string_view kind, std::string_view text) const {
    for (const auto& e : events) {
      if (e.kind == kind && e.text.find(text) != std::string::npos)
        return true;
    }
    return false;
  }
  bool Open(const game::UiPopUp* popup) const { return f.IsOpen(popup); }
};

} // namespace autoplay_testing

/*
 * Reports level progress and popup choices to the analytics services. The free LogLevel functions
 * are the entry points for a level's start, completion and failure: each sends a progression
 * event, then the Firebase call, then a design event. They reach the managers through their
 * instance slots and skip a manager that is not registered, so they can be called in a scene
 * without any. The event methods in turn skip sending when the product-analytics service is
 * absent.
 */
#include "game/ads/events_manager.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "game/ads/ad_services.hpp"
#include "game/ads/firebase_manager.hpp"

namespace game {

// Empty until Awake registers a manager, so users of the slot check for null.
thread_local engine::InstanceSlot<EventsManager> EventsManager::Instance;

namespace {

// The number is joined straight to the prefix, which therefore has to end in "Level":
// "Gameplay:Episode1:Level" with 7 gives "Gameplay:Episode1:Level7". The value sent is 0.
void SendLevelDesignEvent(const engine::Engine& engine, std::string_view prefix, int levelNumber) {
  if (services::ProductAnalytics* analytics = ProductAnalyticsService(engine))
    analytics->NewDesignEvent(std::string(prefix) + std::to_string(levelNumber), 0.0f);
}

void LogLevelProgression(services::ProgressionStatus status, int levelNumber) {
  // Level 3 is reported as world "Tavlon", point "Episode1" and phase "Level3", with a prize of 0.
  if (EventsManager* events = EventsManager::Instance.get())
    events->LogProgressionEvent(status, "Tavlon", "Episode1", "Level" + std::to_string(levelNumber),
                                0);
}

void LogLevelDesign(int levelNumber) {
  if (EventsManager* events = EventsManager::Instance.get())
    events->LogDesignEvent(levelNumber);
}

} // namespace

void EventsManager::Awake() {
  // The result can be ignored: a refused duplicate is destroyed by the call, and there is no
  // further set-up to hold back.
  ads::RegisterSurvivingManager(Instance, *this);
}

void EventsManager::LogProgressionEvent(services::ProgressionStatus status, std::string_view world,
                                        std::string_view point, std::string_view phase, int prize) {
  // Written even when no analytics service is running; the world and the prize are left out of the
  // log line.
  engine().log.Info("Prog:: " + std::string(services::ToString(status)) + ":" + std::string(point) +
                    ":" + std::string(phase));
  if (services::ProductAnalytics* analytics = ProductAnalyticsService(engine()))
    analytics->NewProgressionEvent(status, world, point, phase, prize);
}

void EventsManager::LogDesignEvent(int levelNumber) {
  SendLevelDesignEvent(engine(), "Gameplay:Episode1:Level", levelNumber);
}

void EventsManager::PunishmentPopUp_DesignEvent(int levelNumber) {
  SendLevelDesignEvent(engine(), "Gameplay:PunishmentPopUpAppeared:Episode1:Level", levelNumber);
}

void EventsManager::PunishmentPopUp_WatchAdButton_DesignEvent(int levelNumber) {
  SendLevelDesignEvent(engine(), "Gameplay:PunishmentPopUp:Ad_Button_Clicked:Episode1:Level",
                       levelNumber);
}

void EventsManager::PunishmentPopUp_ProceedButton_DesignEvent(int levelNumber) {
  SendLevelDesignEvent(engine(), "Gameplay:PunishmentPopUp:Proceed_Button_Clicked:Episode1:Level",
                       levelNumber);
}

void EventsManager::PunishmentPopUp_AdWatched_DesignEvent(int levelNumber) {
  SendLevelDesignEvent(engine(), "Gameplay:PunishmentPopUp:Ad_Has_Been_Watched:Episode1:Level",
                       levelNumber);
}

// ---- free functions ----

services::ProductAnalytics* ProductAnalyticsService(const engine::Engine& engine) {
  services::ServiceHost* host = ads::Host(engine);
  return host ? host->analytics.get() : nullptr;
}

// Needs no EventsManager, only the service, so the ad code can send its events whether or not that
// manager is registered.
void SendDesignEvent(const engine::Engine& engine, std::string_view eventId) {
  if (services::ProductAnalytics* analytics = ProductAnalyticsService(engine))
    analytics->NewDesignEvent(eventId);
}

void LogLevelStarted(int levelNumber) {
  LogLevelProgression(services::ProgressionStatus::Start, levelNumber);
  // Checked apart from EventsManager: either manager may be missing without stopping the other's
  // report.
  if (FirebaseManager* firebase = FirebaseManager::Instance.get())
    firebase->FirebaseStartLevelCall(levelNumber);
  // The same design event also follows a completion and a failure, so its id alone does not tell
  // the three apart; the progression status does.
  LogLevelDesign(levelNumber);
}

void LogLevelCompleted(int levelNumber) {
  LogLevelProgression(services::ProgressionStatus::Complete, levelNumber);
  if (FirebaseManager* firebase = FirebaseManager::Instance.get())
    firebase->FirebaseLevelCompleteCall(levelNumber);
  LogLevelDesign(levelNumber);
}

void LogLevelFailed(int levelNumber) {
  LogLevelProgression(services::ProgressionStatus::Fail, levelNumber);
  if (FirebaseManager* firebase = FirebaseManager::Instance.get())
    firebase->FirebaseLevelFailedCall(levelNumber);
  LogLevelDesign(levelNumber);
}

} // namespace game

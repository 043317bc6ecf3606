/*
 * Sends one app-measurement event for a level's start, completion or failure, and keeps the
 * service's default app once the dependency check succeeds. Start gives that check a continuation
 * which shares a locked state with the component, so a late result finds either the live owner or
 * null. The level calls look the service up afresh and do not wait for the check.
 */
#include "game/ads/firebase_manager.hpp"

#include <mutex>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "game/ads/ad_services.hpp"

namespace game {

thread_local engine::InstanceSlot<FirebaseManager> FirebaseManager::Instance;

struct FirebaseManager::CheckState {
  std::mutex mutex;
  FirebaseManager* owner = nullptr; // cleared when the manager goes
};

namespace {
void LogLevelEvent(const engine::Engine& engine, std::string_view format, int levelnumber) {
  // "Level_{0}_Started" and its siblings, with the level number in place of {0}.
  services::AppMeasurement* measurement = ads::Measurement(engine);
  if (!measurement)
    return;
  std::string name(format);
  // The format must contain "{0}", because replace throws when find returns npos. Level 7 turns
  // "Level_{0}_Failed" into "Level_7_Failed".
  name.replace(name.find("{0}"), 3, std::to_string(levelnumber));
  measurement->LogEvent(name);
}
} // namespace

void FirebaseManager::Awake() {
  ads::RegisterSurvivingManager(Instance, *this);
}

void FirebaseManager::Start() {
  // Only the registered instance runs the check, so a duplicate never starts a second one.
  if (Instance.get() != this)
    return;
  services::AppMeasurement* measurement = ads::Measurement(engine());
  if (!measurement) {
    engine().log.Warning("FirebaseManager: no app-measurement service is running");
    return;
  }
  check_ = std::make_shared<CheckState>();
  check_->owner = this;
  // The continuation may run on the service's worker thread: it only stores `app` or writes
  // the error line, both safe from there.
  measurement->CheckAndFixDependenciesAsync(
      [state = check_, measurement, &log = engine().log](services::DependencyStatus status) {
        if (status != services::DependencyStatus::Available) {
          log.Error("Could not resolve all Firebase dependencies: " +
                    std::string(services::ToString(status)));
          return;
        }
        // Held over both the test and the store, so OnDestroy cannot clear the owner between them.
        std::lock_guard lock(state->mutex);
        if (state->owner)
          state->owner->app.store(measurement->DefaultApp());
      });
}

void FirebaseManager::OnDestroy() {
  // Null when Start returned early, and then no continuation holds a pointer to this component.
  if (!check_)
    return;
  std::lock_guard lock(check_->mutex);
  check_->owner = nullptr;
}

void FirebaseManager::FirebaseStartLevelCall(int levelnumber) {
  LogLevelEvent(engine(), "Level_{0}_Started", levelnumber);
}

void FirebaseManager::FirebaseLevelCompleteCall(int levelnumber) {
  LogLevelEvent(engine(), "Level_{0}_Completed", levelnumber);
}

void FirebaseManager::FirebaseLevelFailedCall(int levelnumber) {
  LogLevelEvent(engine(), "Level_{0}_Failed", levelnumber);
}

} // namespace game

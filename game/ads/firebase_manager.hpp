#pragma once
// The per-level app-measurement events and the service's start-up dependency check.
#include <atomic>
#include <memory>

#include "engine/core/component.hpp"
#include "services/analytics/app_measurement.hpp"

namespace game {

class FirebaseManager : public engine::Component {
public:
  static thread_local engine::InstanceSlot<FirebaseManager> Instance;

  // The service's default app, kept once the dependency check succeeds. Written by the
  // check's continuation, which may run on a worker thread.
  std::atomic<const services::App*> app{nullptr};

  void Awake() override; // registers, survives scene loads; a later duplicate removes itself
  void Start() override; // the dependency check
  void OnDestroy() override;

  void FirebaseStartLevelCall(int levelnumber);
  void FirebaseLevelCompleteCall(int levelnumber);
  void FirebaseLevelFailedCall(int levelnumber);

private:
  // Shared with the check's continuation, which may outlive this component.
  struct CheckState;
  std::shared_ptr<CheckState> check_;
};

} // namespace game

#pragma once
// The progression and design events that several parts of the game share, for the
// product-analytics service.
#include <string_view>

#include "engine/core/component.hpp"
#include "services/analytics/product_analytics.hpp"

namespace game {

class EventsManager : public engine::Component {
public:
  static thread_local engine::InstanceSlot<EventsManager> Instance;

  void Awake() override; // registers, survives scene loads; a later duplicate removes itself

  void LogProgressionEvent(services::ProgressionStatus status, std::string_view world,
                           std::string_view point, std::string_view phase, int prize);
  void LogDesignEvent(int levelNumber);
  void PunishmentPopUp_DesignEvent(int levelNumber);
  void PunishmentPopUp_WatchAdButton_DesignEvent(int levelNumber);
  void PunishmentPopUp_ProceedButton_DesignEvent(int levelNumber);
  void PunishmentPopUp_AdWatched_DesignEvent(int levelNumber);
};

// A design event sent straight to the product-analytics service (dice rolls, rewards,
// penalties, offers, notices). Does nothing when the engine runs no service host.
void SendDesignEvent(const engine::Engine& engine, std::string_view eventId);
services::ProductAnalytics* ProductAnalyticsService(const engine::Engine& engine);

// The per-level progression sequences: progression event, app-measurement event, level design
// event, in that order, through whichever managers are live.
void LogLevelStarted(int levelNumber);
void LogLevelCompleted(int levelNumber);
void LogLevelFailed(int levelNumber);

} // namespace game

#pragma once

#include "services/analytics/consent_gate.hpp"
#include "services/analytics/error_sink.hpp"
#include "services/analytics/event_record.hpp"
#include "services/analytics/product_analytics.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace services {

// Our product-analytics SDK: every event that passes the consent gate goes to each sink.
//
// The game sends its consent event before the SDK is initialised, so events given after
// consent but before Initialize() are held (up to kMaxPendingEvents) and delivered, in order,
// by Initialize(). Withdrawing consent drops whatever is still held. Main thread only.
class LocalProductAnalytics final : public ProductAnalytics {
public:
  static constexpr std::size_t kMaxPendingEvents = 1000;

  explicit LocalProductAnalytics(std::vector<std::shared_ptr<EventSink>> sinks,
                                 ErrorSink errors = {});

  void SetHasUserConsent(bool hasConsent) override;
  void Initialize() override;
  void NewProgressionEvent(ProgressionStatus status, std::string_view p1, std::string_view p2,
                           std::string_view p3, int score) override;
  void NewDesignEvent(std::string_view eventId) override;
  void NewDesignEvent(std::string_view eventId, float value) override;
  void NewAdEvent(AdAction action, AdType type, std::string_view sdkName,
                  std::string_view placement) override;

  bool IsInitialized() const { return initialized; }

private:
  void Send(EventRecord record);
  void Deliver(const EventRecord& record);

  std::vector<std::shared_ptr<EventSink>> sinks;
  ErrorSink errors;
  ConsentGate consent;
  bool initialized = false;
  bool reportedPendingOverflow = false;
  std::vector<EventRecord> pending;
};

} // namespace services

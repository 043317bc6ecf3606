#pragma once

#include "services/analytics/app_measurement.hpp"
#include "services/analytics/product_analytics.hpp"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services {

// One event as the analytics layer hands it to its sinks, with every field the caller gave.

struct ProgressionEvent {
  ProgressionStatus status = ProgressionStatus::Undefined;
  std::string p1;
  std::string p2;
  std::string p3;
  int score = 0;

  bool operator==(const ProgressionEvent&) const = default;
};

struct DesignEvent {
  std::string id;
  std::optional<float> value;

  bool operator==(const DesignEvent&) const = default;
};

struct AdEvent {
  AdAction action = AdAction::Undefined;
  AdType type = AdType::Undefined;
  std::string network;
  std::string placement;

  bool operator==(const AdEvent&) const = default;
};

struct MeasurementEvent {
  std::string name;
  std::vector<Parameter> params;

  bool operator==(const MeasurementEvent&) const = default;
};

// The alternatives are in the order of EventKind.
using EventRecord = std::variant<ProgressionEvent, DesignEvent, AdEvent, MeasurementEvent>;

enum class EventKind { Progression, Design, Ad, Measurement };

EventKind KindOf(const EventRecord& record);

// The kind's word in the event log: "progression", "design", "ad", "measurement".
std::string_view ToString(EventKind kind);

// Receives every event that passed the consent gate. Write may be called from the dependency
// check's worker thread as well as the main thread, so implementations must be thread-safe.
class EventSink {
public:
  virtual ~EventSink() = default;
  virtual void Write(const EventRecord& record) = 0;
};

// Readable forms, for test failures and diagnostics.
std::ostream& operator<<(std::ostream& out, const Parameter& parameter);
std::ostream& operator<<(std::ostream& out, const ProgressionEvent& event);
std::ostream& operator<<(std::ostream& out, const DesignEvent& event);
std::ostream& operator<<(std::ostream& out, const AdEvent& event);
std::ostream& operator<<(std::ostream& out, const MeasurementEvent& event);

} // namespace services

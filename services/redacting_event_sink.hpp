#pragma once
// Keeps the deployment's secrets out of what is written down. The game hands the ad unit id to
// the app-measurement service with every paid impression; the service may use it, but the
// event log on disk gets a label in its place.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/analytics/event_record.hpp"

namespace services {

struct Secret {
  std::string value; // ignored when empty
  std::string label; // written instead, e.g. "<rewarded ad unit>"
};

class RedactingEventSink final : public EventSink {
public:
  RedactingEventSink(std::shared_ptr<EventSink> inner, std::vector<Secret> secrets);

  // Every text of the record, with each secret replaced by its label. Thread-safe, as the
  // inner sink must be.
  void Write(const EventRecord& record) override;

  std::string Redact(std::string text) const;

private:
  std::shared_ptr<EventSink> inner;
  std::vector<Secret> secrets;
};

} // namespace services

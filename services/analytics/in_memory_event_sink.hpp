#pragma once

#include "services/analytics/event_record.hpp"

#include <mutex>
#include <vector>

namespace services {

// Keeps every event it is given, in order, so tests can compare them exactly.
class InMemoryEventSink final : public EventSink {
public:
  void Write(const EventRecord& record) override;

  // A copy: the dependency check's worker may still be writing.
  std::vector<EventRecord> Records() const;
  void Clear();

private:
  mutable std::mutex mutex;
  std::vector<EventRecord> records;
};

} // namespace services

/*
 * Appends records to a vector under one mutex and returns snapshots, which a caller can read while
 * other threads keep writing.
 */
#include "services/analytics/in_memory_event_sink.hpp"

namespace services {

void InMemoryEventSink::Write(const EventRecord& record) {
  std::lock_guard lock(mutex);
  records.push_back(record);
}

std::vector<EventRecord> InMemoryEventSink::Records() const {
  std::lock_guard lock(mutex);
  return records;
}

void InMemoryEventSink::Clear() {
  std::lock_guard lock(mutex);
  records.clear();
}

} // namespace services

/*
 * Turns each permitted call into an event record and either writes it to the sinks or queues it
 * until Initialize. The event methods check consent first and then go through Send, which chooses
 * between the two by the initialized flag. Nothing clears that flag once it is set, so the queue
 * fills only before the first Initialize that consent lets through.
 */
#include "services/analytics/local_product_analytics.hpp"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

namespace services {

LocalProductAnalytics::LocalProductAnalytics(std::vector<std::shared_ptr<EventSink>> eventSinks,
                                             ErrorSink errorSink)
    : sinks(std::move(eventSinks)), errors(OrStderr(std::move(errorSink))), consent(errors) {
  assert(std::none_of(this->sinks.begin(), this->sinks.end(),
                      [](const auto& sink) { return !sink; }) &&
         "LocalProductAnalytics: pass only non-null sinks");
}

void LocalProductAnalytics::SetHasUserConsent(bool hasConsent) {
  consent.SetHasUserConsent(hasConsent);
  // Besides emptying the queue this re-arms the overflow report, so a queue that fills up after a
  // new consent is reported again.
  if (!hasConsent) {
    pending.clear();
    reportedPendingOverflow = false;
  }
}

void LocalProductAnalytics::Initialize() {
  // A call refused for want of consent leaves initialized false, so Initialize can be called again
  // once consent is given.
  if (!consent.Allows("Initialize") || initialized) {
    return;
  }
  initialized = true;
  for (const EventRecord& record : pending) {
    Deliver(record);
  }
  pending.clear();
}

void LocalProductAnalytics::NewProgressionEvent(ProgressionStatus status, std::string_view p1,
                                                std::string_view p2, std::string_view p3,
                                                int score) {
  if (!consent.Allows("NewProgressionEvent")) {
    return;
  }
  Send(ProgressionEvent{status, std::string(p1), std::string(p2), std::string(p3), score});
}

void LocalProductAnalytics::NewDesignEvent(std::string_view eventId) {
  if (!consent.Allows("NewDesignEvent")) {
    return;
  }
  // nullopt keeps an event without a value apart from one whose value is 0.
  Send(DesignEvent{std::string(eventId), std::nullopt});
}

void LocalProductAnalytics::NewDesignEvent(std::string_view eventId, float value) {
  if (!consent.Allows("NewDesignEvent")) {
    return;
  }
  Send(DesignEvent{std::string(eventId), value});
}

void LocalProductAnalytics::NewAdEvent(AdAction action, AdType type, std::string_view sdkName,
                                       std::string_view placement) {
  if (!consent.Allows("NewAdEvent")) {
    return;
  }
  Send(AdEvent{action, type, std::string(sdkName), std::string(placement)});
}

void LocalProductAnalytics::Send(EventRecord record) {
  if (initialized) {
    Deliver(record);
    return;
  }
  // The oldest events are the ones kept: with a limit of 1000, the 1001st and later ones are
  // dropped, and only the first drop is reported.
  if (pending.size() < kMaxPendingEvents) {
    pending.push_back(std::move(record));
    return;
  }
  if (!reportedPendingOverflow) {
    reportedPendingOverflow = true;
    errors("analytics: dropping events: " + std::to_string(kMaxPendingEvents) +
           " already wait for Initialize");
  }
}

void LocalProductAnalytics::Deliver(const EventRecord& record) {
  for (const auto& sink : sinks) {
    sink->Write(record);
  }
}

} // namespace services

/*
 * Copies each record, replaces the secrets in its text fields and passes the copy to the inner
 * sink, leaving the caller's record untouched. The constructor prepares the list of secrets once,
 * and Redact relies on both its steps: no empty values, and longer ones first. Nothing changes the
 * list afterwards, so Write needs no lock of its own.
 */
#include "services/redacting_event_sink.hpp"

#include <algorithm>
#include <cassert>
#include <type_traits>
#include <variant>

namespace services {

RedactingEventSink::RedactingEventSink(std::shared_ptr<EventSink> innerSink,
                                       std::vector<Secret> secretsToRedact)
    : inner(std::move(innerSink)), secrets(std::move(secretsToRedact)) {
  assert(this->inner && "RedactingEventSink needs the sink it writes to");
  // An empty value is found at every position, and as each match would insert a label, the loop in
  // Redact could go on without end.
  std::erase_if(this->secrets, [](const Secret& s) { return s.value.empty(); });
  // Longer secrets first, so one that contains another is replaced whole.
  std::sort(this->secrets.begin(), this->secrets.end(),
            [](const Secret& a, const Secret& b) { return a.value.size() > b.value.size(); });
}

std::string RedactingEventSink::Redact(std::string text) const {
  for (const Secret& secret : secrets) {
    // The search resumes behind the label just written, so a label that contains its own secret is
    // not matched again. With the secret "ab" and the label "<x>", "abab" becomes "<x>ab", and the
    // search from 3 then gives "<x><x>".
    for (std::size_t at = text.find(secret.value); at != std::string::npos;
         at = text.find(secret.value, at + secret.label.size())) {
      text.replace(at, secret.value.size(), secret.label);
    }
  }
  return text;
}

void RedactingEventSink::Write(const EventRecord& record) {
  EventRecord copy = record;
  std::visit(
      [this](auto& event) {
        using T = std::decay_t<decltype(event)>;
        if constexpr (std::is_same_v<T, ProgressionEvent>) {
          event.p1 = Redact(std::move(event.p1));
          event.p2 = Redact(std::move(event.p2));
          event.p3 = Redact(std::move(event.p3));
        } else if constexpr (std::is_same_v<T, DesignEvent>) {
          event.id = Redact(std::move(event.id));
        } else if constexpr (std::is_same_v<T, AdEvent>) {
          event.network = Redact(std::move(event.network));
          event.placement = Redact(std::move(event.placement));
        } else {
          // A further record type would land here, and would compile only if it had a name and
          // params too.
          event.name = Redact(std::move(event.name));
          for (Parameter& p : event.params) {
            p.name = Redact(std::move(p.name));
            if (auto* text = std::get_if<std::string>(&p.value))
              *text = Redact(std::move(*text));
          }
        }
      },
      copy);
  inner->Write(copy);
}

} // namespace services

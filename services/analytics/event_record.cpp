/*
 * Maps a record to its kind and the kind to its word in the log, and prints events in readable
 * form. KindOf relies on the variant listing its alternatives in the order of EventKind. The
 * stream operators quote their free text, so an empty string or one with spaces stays visible.
 */
#include "services/analytics/event_record.hpp"

#include <iomanip>
#include <limits>
#include <ostream>

namespace services {

// KindOf casts the variant's index straight to EventKind. These checks catch a changed number of
// alternatives or a moved AdEvent; the other positions must be kept in step by hand.
static_assert(std::variant_size_v<EventRecord> == 4);
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(EventKind::Ad), EventRecord>,
                   AdEvent>);

EventKind KindOf(const EventRecord& record) {
  return static_cast<EventKind>(record.index());
}

std::string_view ToString(EventKind kind) {
  switch (kind) {
  case EventKind::Progression:
    return "progression";
  case EventKind::Design:
    return "design";
  case EventKind::Ad:
    return "ad";
  case EventKind::Measurement:
    return "measurement";
  }
  return "invalid";
}

std::ostream& operator<<(std::ostream& out, const Parameter& parameter) {
  out << std::quoted(parameter.name) << '=';
  if (const auto* text = std::get_if<std::string>(&parameter.value)) {
    return out << std::quoted(*text);
  }
  // With max_digits10 digits (17 for a double), two different values never print alike. The
  // precision stays set on the stream afterwards.
  return out << std::setprecision(std::numeric_limits<double>::max_digits10)
             << std::get<double>(parameter.value);
}

std::ostream& operator<<(std::ostream& out, const ProgressionEvent& event) {
  return out << "progression{" << ToString(event.status) << ", " << std::quoted(event.p1) << ", "
             << std::quoted(event.p2) << ", " << std::quoted(event.p3) << ", " << event.score
             << '}';
}

std::ostream& operator<<(std::ostream& out, const DesignEvent& event) {
  out << "design{" << std::quoted(event.id);
  if (event.value) {
    // The value is a float, for which 9 digits are enough to tell any two apart.
    out << ", " << std::setprecision(std::numeric_limits<float>::max_digits10) << *event.value;
  }
  return out << '}';
}

std::ostream& operator<<(std::ostream& out, const AdEvent& event) {
  return out << "ad{" << ToString(event.action) << ", " << ToString(event.type) << ", "
             << std::quoted(event.network) << ", " << std::quoted(event.placement) << '}';
}

std::ostream& operator<<(std::ostream& out, const MeasurementEvent& event) {
  out << "measurement{" << std::quoted(event.name);
  for (const Parameter& parameter : event.params) {
    out << ", " << parameter;
  }
  return out << '}';
}

} // namespace services

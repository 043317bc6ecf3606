#pragma once

#include "services/analytics/event_record.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace services {

// The event log's line for `record`: one JSON object and a closing newline, fields in this order:
//
//   t, session, seq, kind, then by kind
//   progression: status, p1, p2, p3, score
//   design:      id, value (only when the event has one)
//   ad:          action, type, network, placement
//   measurement: name, params (an array of [name, value] pairs in the order given)
//
// Numbers are written in their shortest form that reads back to the same value, so a double
// survives bit for bit. JSON has no NaN or infinity: such a number is written as null. Text that
// is not valid UTF-8 has each bad byte replaced by U+FFFD so the line stays readable JSON.
std::string FormatEventLine(const EventRecord& record, double t, std::string_view session,
                            std::uint64_t seq);

// How every line of the log starts: a file that starts otherwise is not an event log.
inline constexpr std::string_view kEventLineStart = "{\"t\":";

} // namespace services

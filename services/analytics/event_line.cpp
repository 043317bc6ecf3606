/*
 * Turns one event into its line of the event log by appending to a single string from front to
 * back, so the order of the calls is the order of the fields. FormatEventLine writes the fields
 * that every kind shares, then std::visit picks the AppendFields overload for the event's type.
 * Text values go through AppendString, which quotes and escapes them; the JSON library only
 * formats floating-point numbers.
 */
#include "services/analytics/event_line.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstddef>
#include <map>
#include <vector>

#include "engine/data/utf8.hpp"

namespace services {

namespace {

void AppendEscaped(std::string& out, char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
  case '"':
    out += "\\\"";
    return;
  case '\\':
    out += "\\\\";
    return;
  case '\n':
    out += "\\n";
    return;
  case '\r':
    out += "\\r";
    return;
  case '\t':
    out += "\\t";
    return;
  case '\b':
    out += "\\b";
    return;
  case '\f':
    out += "\\f";
    return;
  default:
    break;
  }
  // char may be signed, and then a byte from 0x80 up would be negative and pass the test for
  // control characters below.
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20) {
    out += "\\u00";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
    return;
  }
  out += c;
}

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = engine::Utf8SequenceAt(text, at);
    if (length == 0) {
      // One replacement per bad byte, then on by one, so a good character right after it is still
      // kept.
      out += "\\ufffd";
      ++at;
    } else if (length == 1) {
      AppendEscaped(out, text[at++]);
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  out += '"';
}

void AppendNumber(std::string& out, std::int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // room; it writes no terminator, hence the end pointer.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendNumber(std::string& out, std::uint64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// The JSON library writes the shortest text that reads back to the same number, whatever the C
// locale, on every platform we build for (the web's C++ library has no floating-point
// to_chars). It writes 1.0 rather than 1 and null for NaN and infinities.
void AppendNumber(std::string& out, double value) {
  out += nlohmann::json(value).dump();
}

void AppendNumber(std::string& out, float value) {
  // A float written through a double would show digits it never had (0.1f as
  // 0.10000000149011612); a JSON type whose numbers are floats writes just "0.1".
  using FloatJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                         std::uint64_t, float>;
  out += FloatJson(value).dump();
}

// The comma comes first, so a key can only follow an earlier field; "t" has none before it and
// comes from kEventLineStart instead.
void AppendKey(std::string& out, std::string_view key) {
  out += ',';
  AppendString(out, key);
  out += ':';
}

void AppendValue(std::string& out, const ParameterValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    AppendString(out, *text);
  } else {
    AppendNumber(out, std::get<double>(value));
  }
}

void AppendFields(std::string& out, const ProgressionEvent& event) {
  AppendKey(out, "status");
  AppendString(out, ToString(event.status));
  AppendKey(out, "p1");
  AppendString(out, event.p1);
  AppendKey(out, "p2");
  AppendString(out, event.p2);
  AppendKey(out, "p3");
  AppendString(out, event.p3);
  AppendKey(out, "score");
  // A plain int would convert equally well to all four AppendNumber types, and the call would not
  // compile.
  AppendNumber(out, std::int64_t{event.score});
}

void AppendFields(std::string& out, const DesignEvent& event) {
  AppendKey(out, "id");
  AppendString(out, event.id);
  // Asks whether a value is there, not what it is: 0 is still written.
  if (event.value) {
    AppendKey(out, "value");
    AppendNumber(out, *event.value);
  }
}

void AppendFields(std::string& out, const AdEvent& event) {
  AppendKey(out, "action");
  AppendString(out, ToString(event.action));
  AppendKey(out, "type");
  AppendString(out, ToString(event.type));
  AppendKey(out, "network");
  AppendString(out, event.network);
  AppendKey(out, "placement");
  AppendString(out, event.placement);
}

void AppendFields(std::string& out, const MeasurementEvent& event) {
  AppendKey(out, "name");
  AppendString(out, event.name);
  AppendKey(out, "params");
  out += '[';
  for (std::size_t i = 0; i < event.params.size(); ++i) {
    // Two parameters give [["a","x"],["b",1.5]]; pairs keep the order and any repeated name.
    out += i == 0 ? "[" : ",[";
    AppendString(out, event.params[i].name);
    out += ',';
    AppendValue(out, event.params[i].value);
    out += ']';
  }
  out += ']';
}

} // namespace

std::string FormatEventLine(const EventRecord& record, double t, std::string_view session,
                            std::uint64_t seq) {
  std::string out(kEventLineStart);
  AppendNumber(out, t);
  AppendKey(out, "session");
  AppendString(out, session);
  AppendKey(out, "seq");
  AppendNumber(out, std::uint64_t{seq});
  AppendKey(out, "kind");
  AppendString(out, ToString(KindOf(record)));
  std::visit([&out](const auto& event) { AppendFields(out, event); }, record);
  // The only raw newline in the line: AppendEscaped turns those inside text into \n, so one event
  // stays on one line.
  out += "}\n";
  return out;
}

} // namespace services

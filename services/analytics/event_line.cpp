#include "services/analytics/event_line.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstddef>
#include <map>
#include <vector>

namespace services {

namespace {

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0u) == 0x80u;
}

// Length of the well-formed UTF-8 sequence starting at text[at], or 0 if there is none.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead < 0x80) {
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
    high = lead == 0xED ? 0x9F : 0xBF; // no UTF-16 surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (at + length > text.size() || byte(1) < low || byte(1) > high) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(byte(i))) {
      return 0;
    }
  }
  return length;
}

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
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length == 0) {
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
  AppendNumber(out, std::int64_t{event.score});
}

void AppendFields(std::string& out, const DesignEvent& event) {
  AppendKey(out, "id");
  AppendString(out, event.id);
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
  std::string out = "{\"t\":";
  AppendNumber(out, t);
  AppendKey(out, "session");
  AppendString(out, session);
  AppendKey(out, "seq");
  AppendNumber(out, std::uint64_t{seq});
  AppendKey(out, "kind");
  AppendString(out, ToString(KindOf(record)));
  std::visit([&out](const auto& event) { AppendFields(out, event); }, record);
  out += "}\n";
  return out;
}

} // namespace services

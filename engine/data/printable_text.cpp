#include "engine/data/printable_text.hpp"

#include <cstdint>
#include <cstdio>

#include "engine/data/utf8.hpp"

namespace engine {
namespace {

// The length of the character at text[i] that may be shown as it is, or 0: a control
// character (C0, DEL, C1), or a byte that does not start well-formed UTF-8.
std::size_t ShownAsItIs(std::string_view text, std::size_t i) {
  std::uint32_t codePoint = 0;
  const std::size_t length = Utf8SequenceAt(text, i, &codePoint);
  if (length == 0 || codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F))
    return 0;
  return length;
}

void AppendEscape(std::string& out, const char* format, unsigned byte) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, format, byte);
  out += escaped;
}

} // namespace

void AppendPrintable(std::string& out, std::string_view text, Quotes quotes) {
  out.reserve(out.size() + text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (quotes == Quotes::Escaped && (c == '"' || c == '\\')) {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (const std::size_t length = ShownAsItIs(text, i)) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      AppendEscape(out, "\\u%04x", c);
    } else {
      // A C1 control's two bytes, or a byte that is not part of well-formed UTF-8: one at a
      // time, so what follows a broken sequence is judged on its own.
      AppendEscape(out, "\\x%02x", c);
    }
    ++i;
  }
}

std::string PrintableText(std::string_view text) {
  std::string out;
  AppendPrintable(out, text);
  return out;
}

} // namespace engine

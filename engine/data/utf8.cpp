/*
 * Decodes one sequence by its lead byte and then range-checks the result. Whole-text validation
 * advances by each returned length and fails at the first 0, while empty text passes.
 */
#include "engine/data/utf8.hpp"

namespace engine {

// `i` must be below text.size(), since the lead byte is read before any bounds check.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, std::uint32_t* codePoint) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  std::uint32_t value = 0;
  if (lead < 0x80) {
    length = 1, value = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size())
    return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80)
      return 0;
    value = (value << 6) | (next & 0x3F);
  }
  // Smallest value that needs each length, indexed by length: C0 AF decodes to 0x2F, below 0x80,
  // so this two-byte form is refused as overlong.
  static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return 0;
  // Written on success only; after a return of 0 the caller's variable is unchanged.
  if (codePoint)
    *codePoint = value;
  return length;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceAt(text, i);
    if (length == 0)
      return false;
    i += length;
  }
  return true;
}

} // namespace engine

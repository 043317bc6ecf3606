#pragma once
// For the fuzz targets: what is printed from fuzzed input may hold no control character but a
// line end, and must be UTF-8; a target aborts on the first that does not.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/data/utf8.hpp"

namespace fuzz_support {

inline void AbortUnlessPrintable(std::string_view printed) {
  for (std::size_t i = 0; i < printed.size();) {
    std::uint32_t codePoint = 0;
    const std::size_t length = engine::Utf8SequenceAt(printed, i, &codePoint);
    if (length == 0 || (codePoint < 0x20 && codePoint != '\n') ||
        (codePoint >= 0x7F && codePoint <= 0x9F))
      std::abort(); // printed raw: it could steer the terminal
    i += length;
  }
}

// `bytes` cut at each NUL into the pieces a command line or a list of settings is made of.
template <typename Out> void SplitAtNul(std::string_view bytes, Out& pieces) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i == bytes.size() || bytes[i] == '\0') {
      pieces.emplace_back(bytes.substr(start, i - start));
      start = i + 1;
    }
  }
}

} // namespace fuzz_support

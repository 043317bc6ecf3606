/*
 * Steps through a text one UTF-8 sequence at a time and fails at the first malformed byte or
 * control character, reporting its offset.
 */
#include "tests/support/printable_check.hpp"

#include <cstdint>
#include <cstdio>

#include "engine/data/utf8.hpp"

namespace testing_support {

testing::AssertionResult IsPrintable(std::string_view printed) {
  for (std::size_t i = 0; i < printed.size();) {
    std::uint32_t codePoint = 0;
    const std::size_t length = engine::Utf8SequenceAt(printed, i, &codePoint);
    const bool control =
        (codePoint < 0x20 && codePoint != '\n') || (codePoint >= 0x7F && codePoint <= 0x9F);
    // A zero length has to return here, since adding it to `i` would loop forever.
    if (length == 0 || control) {
      char what[16];
      // Without the unsigned char step, 0xff could sign-extend and print as 0xffffffff.
      std::snprintf(what, sizeof what, "0x%02x",
                    static_cast<unsigned>(static_cast<unsigned char>(printed[i])));
      return testing::AssertionFailure()
             << (length == 0 ? "a byte that is not UTF-8, " : "a control character, ") << what
             << ", at byte " << i << " of: " << std::string(printed);
    }
    i += length;
  }
  return testing::AssertionSuccess();
}

} // namespace testing_support

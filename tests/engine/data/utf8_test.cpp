/*
 * Checks UTF-8 validation of whole texts and the decoding of single sequences at a byte offset.
 * The tables lean on the edges of the encoding, where a decoder that only counts continuation
 * bytes would accept too much.
 */
#include "engine/data/utf8.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(IsValidUtf8, AcceptsWellFormedTextOnly) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The pairs sit on either side of a limit: F4 8F BF BF is the last code point and F4 90 80 80 is
  // one past it. C0 AF would decode to 0x2F, which has a one-byte form.
  const Case cases[] = {
      {"", true},
      {"plain \"quoted\"\n", true},
      {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2", true}, // é, €, 🎲
      {"\xF4\x8F\xBF\xBF", true},                                // U+10FFFF
      {"\xC3", false},                                           // cut short
      {"\x80", false},                                           // stray continuation
      {"\xC0\xAF", false},                                       // overlong '/'
      {"\xE0\x80\xAF", false},                                   // overlong '/'
      {"\xED\xA0\x80", false},                                   // surrogate
      {"\xF4\x90\x80\x80", false},                               // past U+10FFFF
      {"\xFE", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(Utf8SequenceAt, GivesTheLengthAndTheCharacterOfEachSequence) {
  // The sequences start at bytes 0, 1, 3 and 6, and a lone lead byte sits at 10.
  const std::string_view text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB2\xC3";
  std::uint32_t codePoint = 0;
  EXPECT_EQ(Utf8SequenceAt(text, 0, &codePoint), 1u);
  EXPECT_EQ(codePoint, 0x61u);
  EXPECT_EQ(Utf8SequenceAt(text, 1, &codePoint), 2u);
  EXPECT_EQ(codePoint, 0xE9u);
  EXPECT_EQ(Utf8SequenceAt(text, 3, &codePoint), 3u);
  EXPECT_EQ(codePoint, 0x20ACu);
  EXPECT_EQ(Utf8SequenceAt(text, 6, &codePoint), 4u);
  EXPECT_EQ(codePoint, 0x1F3B2u);
  EXPECT_EQ(Utf8SequenceAt(text, 10), 0u); // cut short at the end
}

} // namespace
} // namespace engine

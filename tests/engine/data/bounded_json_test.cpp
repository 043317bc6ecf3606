/*
 * Checks the bounded JSON reader and the escaping of text for display. ParseBoundedJson returns
 * nullopt on success and otherwise an error with a position and a reason, so most tests compare
 * that result or its message. Size, nesting and syntax are each driven to failure, and the
 * messages are searched for pieces of the input that must not appear.
 */
#include "engine/data/bounded_json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using nlohmann::json;

// Drops the parsed value for tests that need only the error. The limits are bytes, then depth; a
// byte limit of 0 refuses nothing here, as texts of over 400 bytes still reach the parser.
std::optional<JsonParseError> Parse(const std::string& text, JsonLimits limits = {0, 4}) {
  json out;
  return ParseBoundedJson(text, limits, out);
}

TEST(BoundedJson, ReadsADocumentWithinTheBounds) {
  json out;
  // Object, array, object, array: exactly the four levels allowed, in 25 of the 64 bytes.
  EXPECT_EQ(ParseBoundedJson(R"({"a": [1, {"b": [true]}]})", {64, 4}, out), std::nullopt);
  EXPECT_EQ(out["a"][1]["b"][0], true);
}

TEST(BoundedJson, RefusesOneLevelTooDeepAndTooLarge) {
  EXPECT_EQ(Parse("[[[[1]]]]"), std::nullopt);
  const auto deep = Parse("[[[[[1]]]]]");
  ASSERT_TRUE(deep);
  // Column 5 is the fifth bracket, the first one past the limit, counted from 1.
  EXPECT_EQ(deep->Message(), "parse error at line 1, column 5: objects and arrays are nested "
                             "more than 4 deep");
  // Brackets inside a text do not nest.
  EXPECT_EQ(Parse(R"([["[[[[[", {"k]": "{{{{{"}]])"), std::nullopt);

  const auto large = Parse(std::string(65, ' ') + "1", {64, 4});
  ASSERT_TRUE(large);
  EXPECT_EQ(large->line, 0);
  EXPECT_EQ(large->Message(), "the text is 66 bytes, more than the 64 this reader accepts");
}

TEST(BoundedJson, ASyntaxErrorNeverQuotesTheText) {
  const std::string secret = "Zq8Zq8Zq8Zq8Zq8Zq8";
  struct Case {
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"{\"k\": " + secret + "}", "syntax error while parsing value - invalid literal"},
      {"{\"k\": \"" + secret + "\n\"}", "syntax error while parsing value - invalid string"},
      {"{\"k\": \"" + secret + "\" \"x\": 1}",
       "syntax error while parsing object - unexpected string literal; expected '}'"},
      {"{\"k\": 1" + std::string(400, '0') + "e4" + secret.substr(0, 0) + "00}",
       "number overflow parsing"},
      {"[1e99999]", "number overflow parsing"},
  };
  for (const Case& c : cases) {
    const auto error = Parse(c.text);
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->Message().find(secret), std::string::npos) << error->Message();
    // Covers the case where the offending text is the number itself.
    EXPECT_EQ(error->Message().find("99999"), std::string::npos) << error->Message();
    EXPECT_EQ(error->Message().find("json.exception"), std::string::npos) << error->Message();
    EXPECT_NE(error->reason.find(c.reason), std::string::npos) << error->Message();
  }
}

TEST(BoundedJson, PrintableTextEscapesWhatCouldSteerATerminal) {
  struct Case {
    std::string text;
    std::string printable;
  };
  // Valid UTF-8 passes unchanged, except for control characters such as the pair C2 9B, which is
  // escaped byte by byte. The explicit length of 4 keeps the NUL in its string.
  const Case cases[] = {
      {"plain words, \xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB2",
       "plain words, \xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB2"},
      {"\x1b]0;owned\x07\x1b[2J", "\\u001b]0;owned\\u0007\\u001b[2J"},
      {"a\nb\tc\rd\x7f", "a\\nb\\tc\\rd\\u007f"},
      {std::string("nul\0", 4), "nul\\u0000"},
      {"\xC2\x9B"
       "31m",
       "\\xc2\\x9b31m"},          // CSI as a C1 control
      {"\xFF\xC3", "\\xff\\xc3"}, // not UTF-8
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrintableText(c.text), c.printable);
}

} // namespace
} // namespace engine

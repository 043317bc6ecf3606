#include "engine/data/printable_text.hpp"

#include <gtest/gtest.h>

#include "tests/support/printable_check.hpp"

namespace engine {
namespace {

TEST(PrintableText, KeepsTextAndEscapesEveryControlCharacterOnce) {
  struct Case {
    std::string text;
    std::string printable;
  };
  const Case cases[] = {
      {"Level 3 \xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB2 \"q\" \\",
       "Level 3 \xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB2 \"q\" \\"},
      {"\x01\x1f\x7f", "\\u0001\\u001f\\u007f"},
      // C1: the first and last of them, and the first character after them, which is kept.
      {"\xC2\x80\xC2\x9F\xC2\xA0", "\\xc2\\x80\\xc2\\x9f\xC2\xA0"},
      // An overlong ESC, a surrogate, a lone continuation byte, a sequence cut short.
      {"\xC0\x9B|\xED\xA0\x80|\x9B|\xE2\x82", "\\xc0\\x9b|\\xed\\xa0\\x80|\\x9b|\\xe2\\x82"},
      // What follows a broken sequence is judged on its own.
      {"\xE2(ok)", "\\xe2(ok)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrintableText(c.text), c.printable);
  EXPECT_TRUE(testing_support::IsPrintable(PrintableText(testing_support::kControlCharacters)));
}

TEST(PrintableText, BetweenQuotesAQuoteAndABackslashAreEscapedToo) {
  std::string out = "\"";
  AppendPrintable(out, "say \"hi\\n\"\n", Quotes::Escaped);
  out += '"';
  EXPECT_EQ(out, R"("say \"hi\\n\"\n")");
  // Without the escaped backslash the text's own "\n" would read as the escape of a line end.
  EXPECT_EQ(PrintableText("a\\nb"), "a\\nb");
}

} // namespace
} // namespace engine

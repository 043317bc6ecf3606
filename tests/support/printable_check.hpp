#pragma once
// For tests of everything that prints text from outside on a terminal or in a log: a text that
// holds every kind of character that could steer a terminal, and the check that a printed
// output holds none of them raw.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace testing_support {

// ESC (a title change and a screen clear), BEL, a C1 CSI (U+009B), DEL, a carriage return, a
// NUL and two bytes that are not UTF-8: all that a hostile file, argument or path could hold.
inline const std::string kControlCharacters = std::string("\x1b]0;owned\x07\x1b[2J\xc2\x9b"
                                                          "31m\x7f\rx\xff\xc3") +
                                              std::string(1, '\0') + "end";

// Success when `printed` has no control character but its line ends (C0 other than '\n', DEL,
// a C1 control) and is well-formed UTF-8 throughout.
testing::AssertionResult IsPrintable(std::string_view printed);

} // namespace testing_support

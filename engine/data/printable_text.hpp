#pragma once
// The one rule for text from outside (a file, an argument, a path, a name in the environment)
// that is printed on a terminal or written to a log: nothing in it can steer the terminal,
// split a line or forge one.
//
//   \n \t \r                      written as those two-character escapes
//   other C0 controls and DEL     \u0000 ... \u001f, \u007f
//   C1 controls (U+0080..U+009F)  the escapes of their two bytes: U+009B (CSI) is \xc2\x9b
//   a byte that is not UTF-8      \xNN
//
// Every other character, printable ASCII and the rest of UTF-8, is kept as it is.
#include <string>
#include <string_view>

namespace engine {

enum class Quotes {
  Kept,    // a double quote and a backslash stay as they are
  Escaped, // written \" and \\, for text shown between double quotes
};

// Appends `text` to `out` by the rule above.
void AppendPrintable(std::string& out, std::string_view text, Quotes quotes = Quotes::Kept);

// `text` by the rule above.
std::string PrintableText(std::string_view text);

} // namespace engine

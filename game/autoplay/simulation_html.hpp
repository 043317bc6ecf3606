#pragma once
// What the simulator's pages share: text made safe for HTML, formatted appends, and one style
// sheet, so the single run's report and the comparison look and read alike.
#include <string>
#include <string_view>

namespace game {

std::string HtmlEscaped(std::string_view text);
[[gnu::format(printf, 2, 3)]] void AppendFormat(std::string& out, const char* format, ...);
// The page's head up to and including <body>: its title, charset and style sheet.
std::string HtmlPageStart(std::string_view title);

} // namespace game

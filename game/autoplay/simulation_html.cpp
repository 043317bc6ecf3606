/*
 * Builds the pieces of HTML text that the report pages are put together from. A page begins with
 * HtmlPageStart, which writes the head with the embedded style sheet and leaves the body open; the
 * caller then appends its content to the same string and closes the page itself. Escaping and
 * formatting are separate steps: AppendFormat inserts its arguments unchanged, so free text has to
 * pass through HtmlEscaped first.
 */
#include "game/autoplay/simulation_html.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace game {

namespace {

// The class names are shared with the code that draws the pages, so renaming one here silently
// drops its styling there. Rules with two classes, such as .bar.run-0, win over the plain .bar,
// which serves as the fallback.
constexpr const char* kStyle = R"(<style>
body { font: 15px/1.45 system-ui, sans-serif; margin: 24px; color: #1d2433; background: #f7f6f2; }
h1 { font-size: 22px; } h2 { font-size: 18px; margin-top: 28px; }
table { border-collapse: collapse; background: #fff; }
th, td { border: 1px solid #d5d3cc; padding: 4px 10px; text-align: right; }
th:first-child, td:first-child { text-align: left; }
.grid-of { display: flex; flex-wrap: wrap; gap: 12px; }
figure { margin: 0; background: #fff; border: 1px solid #d5d3cc; padding: 6px; }
figcaption { font-weight: 600; }
.chart { background: #fff; }
.chart .grid { stroke: #e4e2db; }
.chart .axis, .chart .value { font-size: 12px; fill: #4a5063; }
.bar { fill: #3f6fb5; } .bar.overall { fill: #a9bfdf; }
.track { fill: none; stroke: #c9c6bc; stroke-width: 2; }
.tile { stroke: #1d2433; stroke-width: 0.6; fill: #e8e6df; }
.tile.start { fill: #6c6c6c; } .tile.key { fill: #e0b000; } .tile.door { fill: #2e8b57; }
.tile.reward { fill: #8fc7ff; } .tile.penalty { fill: #e98b7c; }
.outs { fill: #c0392b; fill-opacity: 0.45; stroke: #c0392b; }
.note { color: #4a5063; }
.runs td, .compare td { white-space: nowrap; }
.compare td.verdict { text-align: left; }
.compare td.real { color: #1d5e2e; font-weight: 600; } .compare td.noise { color: #6b7080; }
.compare td.same { color: #6b7080; }
.interval .zero { stroke: #1d2433; stroke-width: 1; }
.interval .span { fill: #b8bcc8; } .interval.real .span { fill: #2e8b57; }
.interval .point { fill: #1d2433; }
.whisker { stroke: #1d2433; stroke-width: 1.4; }
.bar.run-0 { fill: #3f6fb5; } .bar.run-1 { fill: #e08a2e; } .bar.run-2 { fill: #2e8b57; }
.bar.run-3 { fill: #8e5bb5; } .bar.run-4 { fill: #c0392b; } .bar.run-5 { fill: #6c6c6c; }
.key { display: inline-block; width: 12px; height: 12px; margin: 0 4px 0 12px; }
.key.run-0 { background: #3f6fb5; } .key.run-1 { background: #e08a2e; }
.key.run-2 { background: #2e8b57; } .key.run-3 { background: #8e5bb5; }
.key.run-4 { background: #c0392b; } .key.run-5 { background: #6c6c6c; }
</style>
)";

} // namespace

// Works in one pass over the input, so the ampersands it writes are not escaped again: "a<b & c"
// becomes "a&lt;b &amp; c". Attribute values must stand in double quotes, as apostrophes pass
// through unchanged.
std::string HtmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

void AppendFormat(std::string& out, const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // vsnprintf returns the length the full text would have had, or a negative number on an error,
  // which appends nothing. A text of 1500 bytes is cut to the 1023 that fit before the terminator.
  if (n > 0)
    out.append(buffer, static_cast<size_t>(std::min<int>(n, sizeof buffer - 1)));
}

std::string HtmlPageStart(std::string_view title) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>";
  out += HtmlEscaped(title);
  out += "</title>\n";
  out += kStyle;
  out += "</head><body>\n";
  return out;
}

} // namespace game

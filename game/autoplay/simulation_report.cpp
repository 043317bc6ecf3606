/*
 * Draws the report of a single simulated run as one HTML page with inline SVG. SummaryReportHtml
 * sets the order: the table of figures, the win rates, then a rolls histogram and a ring of tiles
 * for each level. The helpers append to one shared string, so their calls must follow the order of
 * the page and each has to close the elements it opens. The figures come straight from the
 * summary's counts and histograms, and the drawing code only scales them to pixels.
 */
#include "game/autoplay/simulation_report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/autoplay/simulation_html.hpp"

namespace game {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Escapes the name itself, so the result goes into the page as it is; escaping it again would show
// the entities as text.
std::string LevelTitle(const LevelSummary& l) {
  return "Level " + std::to_string(l.level) + (l.name.empty() ? "" : " · " + HtmlEscaped(l.name));
}

// Bars of the win rate within the first ten cells, and of winning at all, per level.
void WinRateChart(std::string& out, const SimulationSummary& s) {
  const int barWidth = 36, gap = 28, height = 200, left = 44, top = 16;
  // A level takes two bars and a gap, 2 * 36 + 28 = 100 pixels, so three levels make 44 + 300 + 28
  // = 372. The step of x at the end of the loop must stay the same as this.
  const int width = left + static_cast<int>(s.levels.size()) * (2 * barWidth + gap) + gap;
  AppendFormat(out,
               "<svg id=\"win-rate\" class=\"chart\" width=\"%d\" height=\"%d\" "
               "viewBox=\"0 0 %d %d\" role=\"img\" aria-label=\"win rate per level\">\n",
               width, height + top + 40, width, height + top + 40);
  for (int pct = 0; pct <= 100; pct += 25) {
    // The axis is turned over because SVG's y grows downwards: 100% is at 16 and 0% at 216. The
    // bars below start from the same `top + height` line.
    const double y = top + height * (1.0 - pct / 100.0);
    AppendFormat(out, "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" class=\"grid\"/>", left, y,
                 width, y);
    AppendFormat(out, "<text x=\"%d\" y=\"%.1f\" class=\"axis\" text-anchor=\"end\">%d%%</text>\n",
                 left - 6, y + 4, pct);
  }
  int x = left + gap;
  for (const LevelSummary& l : s.levels) {
    // The index k picks the rate, the CSS class, the horizontal place and the tooltip's words, so
    // this order is tied to the k == 0 tests below.
    const double rates[2] = {l.WinRateWithinFirstCells(), l.WinRate()};
    for (int k = 0; k < 2; ++k) {
      // A rate of zero keeps a bar one pixel high, so that its tooltip can still be found.
      const double h = std::max(1.0, height * rates[k]);
      AppendFormat(out,
                   "<rect class=\"bar %s\" x=\"%d\" y=\"%.1f\" width=\"%d\" height=\"%.1f\">"
                   "<title>level %d: %.1f%% %s</title></rect>",
                   k == 0 ? "within" : "overall", x + k * barWidth, top + height - h, barWidth - 2,
                   h, l.level, 100.0 * rates[k], k == 0 ? "won within the first ten cells" : "won");
      // The figure stands four pixels above its bar and is centred on the drawn width, which is
      // two pixels less than the slot.
      AppendFormat(out,
                   "<text x=\"%d\" y=\"%.1f\" class=\"value\" text-anchor=\"middle\">%.0f%%</text>",
                   x + k * barWidth + barWidth / 2 - 1, top + height - h - 4, 100.0 * rates[k]);
    }
    AppendFormat(out, "<text x=\"%d\" y=\"%d\" class=\"axis\" text-anchor=\"middle\">%d</text>\n",
                 x + barWidth, top + height + 18, l.level);
    x += 2 * barWidth + gap;
  }
  AppendFormat(out, "<text x=\"%d\" y=\"%d\" class=\"axis\">level</text>\n", left,
               top + height + 36);
  out += "</svg>\n";
}

// A histogram of the rolls one level took, per game.
void RollsChart(std::string& out, const LevelSummary& l) {
  const int width = 300, height = 140, left = 8, top = 10, bottom = 28;
  AppendFormat(out, "<figure><figcaption>%s</figcaption>", LevelTitle(l).c_str());
  AppendFormat(out,
               "<svg class=\"chart rolls\" data-level=\"%d\" width=\"%d\" height=\"%d\" "
               "viewBox=\"0 0 %d %d\" role=\"img\" aria-label=\"rolls of level %d\">\n",
               l.level, width, height + top + bottom, width, height + top + bottom, l.level);
  const auto& counts = l.rolls.counts();
  // Has to come before the scaling: an empty histogram has no first or last value, and `most`
  // would be zero as a divisor. As this branch returns, it closes the svg and the figure itself.
  if (counts.empty()) {
    AppendFormat(out, "<text x=\"%d\" y=\"%d\" class=\"axis\">no games</text></svg></figure>\n",
                 left, top + height / 2);
    return;
  }
  // Relies on the counts being ordered by value, which makes the first and last entries the lowest
  // and highest number of rolls.
  const std::int64_t lo = counts.begin()->first, hi = counts.rbegin()->first;
  std::uint64_t most = 0;
  for (const auto& [value, times] : counts)
    most = std::max(most, times);
  // The axis has a slot for every value from lo to hi, including those no game had, so gaps in the
  // distribution show. From 12 to 82 rolls there are 71 slots in 284 pixels, 4 pixels each.
  const double slot = static_cast<double>(width - 2 * left) / static_cast<double>(hi - lo + 1);
  for (const auto& [value, times] : counts) {
    // Heights are relative to this level's most frequent value, so bars of two levels show shapes
    // and cannot be compared as numbers of games.
    const double h = std::max(1.0, height * static_cast<double>(times) / static_cast<double>(most));
    // One pixel is left free between bars while the slots allow it. With a very wide range the
    // slots get narrower than a pixel, and the minimum width then lets neighbours overlap rather
    // than vanish.
    AppendFormat(out,
                 "<rect class=\"bar\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\">"
                 "<title>%lld rolls: %llu games</title></rect>",
                 left + slot * static_cast<double>(value - lo), top + height - h,
                 std::max(1.0, slot - 1.0), h, static_cast<long long>(value),
                 static_cast<unsigned long long>(times));
  }
  AppendFormat(out,
               "\n<text x=\"%d\" y=\"%d\" class=\"axis\">%lld</text>"
               "<text x=\"%d\" y=\"%d\" class=\"axis\" text-anchor=\"end\">%lld rolls</text>",
               left, top + height + 16, static_cast<long long>(lo), width - left, top + height + 16,
               static_cast<long long>(hi));
  AppendFormat(out,
               "<text x=\"%d\" y=\"%d\" class=\"axis\" text-anchor=\"middle\">median %lld, 90%% "
               "within %lld</text>\n",
               width / 2, top + height + 16, static_cast<long long>(l.rolls.Quantile(0.5)),
               static_cast<long long>(l.rolls.Quantile(0.9)));
  out += "</svg></figure>\n";
}

// START, REWARD and PUNISHMENT are matched as prefixes, since rfind with position 0 can only match
// at the beginning; KEY and EXITDOOR must match in full. The results are CSS classes, and "plain"
// has no rule of its own, so such a tile keeps the base .tile colour.
const char* TileClass(const std::string& tile) {
  if (tile.rfind("START", 0) == 0)
    return "start";
  if (tile == "KEY")
    return "key";
  if (tile == "EXITDOOR")
    return "door";
  if (tile.rfind("REWARD", 0) == 0)
    return "reward";
  if (tile.rfind("PUNISHMENT", 0) == 0)
    return "penalty";
  return "plain";
}

// The level's ring of tiles, the first at the bottom going round as the piece walks; a disc
// over each tile as large as the share of energy run-outs there.
void RingChart(std::string& out, const LevelSummary& l) {
  const int size = 300;
  // The margin of 34 leaves room for the largest disc: the ring's radius is 116 and a disc's at
  // most 22, which reaches 138 of the 150 available.
  const double c = size / 2.0, r = size / 2.0 - 34.0;
  std::uint64_t most = 0, total = 0;
  // `most` sets the scale of the discs, so they compare the tiles within one level; `total` is
  // printed in the caption because the discs alone do not show how many run-outs there were.
  for (std::uint64_t n : l.energyOutByTile) {
    most = std::max(most, n);
    total += n;
  }
  AppendFormat(out, "<figure><figcaption>%s: %llu run-out(s)</figcaption>", LevelTitle(l).c_str(),
               static_cast<unsigned long long>(total));
  AppendFormat(out,
               "<svg class=\"chart ring\" data-level=\"%d\" width=\"%d\" height=\"%d\" "
               "viewBox=\"0 0 %d %d\" role=\"img\" aria-label=\"where the energy runs out on "
               "level %d\">\n",
               l.level, size, size, size, size, l.level);
  AppendFormat(out, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" class=\"track\"/>\n", c, c, r);
  const size_t n = l.tiles.size();
  for (size_t i = 0; i < n; ++i) {
    // With y growing downwards, an angle of 90 degrees points to the bottom and rising angles run
    // clockwise on the screen. Of four tiles, tile 0 is at (150, 266) and tile 1 on the left at
    // (34, 150). Without tiles the loop does not run, so n = 0 is not divided by.
    const double a = kPi / 2.0 + 2.0 * kPi * static_cast<double>(i) / static_cast<double>(n);
    const double x = c + r * std::cos(a), y = c + r * std::sin(a);
    // The list of run-outs may be shorter than the list of tiles; a tile past its end counts as
    // zero.
    const std::uint64_t outs = i < l.energyOutByTile.size() ? l.energyOutByTile[i] : 0;
    AppendFormat(out,
                 "<circle class=\"tile %s\" cx=\"%.1f\" cy=\"%.1f\" r=\"5\"><title>tile %zu: %s, "
                 "energy ran out here %llu time(s)</title></circle>",
                 TileClass(l.tiles[i]), x, y, i, HtmlEscaped(l.tiles[i]).c_str(),
                 static_cast<unsigned long long>(outs));
    if (outs > 0 && most > 0) {
      // The square root makes a disc's area, rather than its radius, follow the share, as the eye
      // judges area. The busiest tile gets 4 + 18 = 22, one with a quarter of its run-outs 4 + 9 =
      // 13, and the 4 keeps rare ones visible.
      const double radius =
          4.0 + 18.0 * std::sqrt(static_cast<double>(outs) / static_cast<double>(most));
      // Written after its tile, because SVG paints in document order and the disc is meant to lie
      // on top; its fill is half transparent, so the tile shows through.
      AppendFormat(
          out,
          "<circle class=\"outs\" cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\"><title>tile %zu: %llu "
          "run-out(s)</title></circle>",
          x, y, radius, i, static_cast<unsigned long long>(outs));
    }
    out += '\n';
  }
  AppendFormat(out,
               "<text x=\"%.1f\" y=\"%.1f\" class=\"axis\" text-anchor=\"middle\">%zu tiles"
               "</text>\n",
               c, c + 4, n);
  out += "</svg></figure>\n";
}

void FiguresTable(std::string& out, const SimulationSummary& s) {
  out += "<table><thead><tr><th>level</th><th>games</th><th>won within ten cells</th>"
         "<th>rolls</th><th>refills</th><th>refills by coins</th><th>restarts</th>"
         "<th>ads watched</th><th>stars spent</th><th>stars bought</th>"
         "<th>coins earned</th><th>seconds</th></tr></thead><tbody>\n";
  // Formats the median and the 90th percentile of one histogram. Whole counts pass a unit of 1 and
  // print without decimals; times are stored in tenths of a second, so with unit 0.1 a value of
  // 834 prints as "83.4".
  auto pair = [](const Histogram& h, double unit) {
    char text[48];
    std::snprintf(text, sizeof text, unit == 1.0 ? "%.0f / %.0f" : "%.1f / %.1f",
                  static_cast<double>(h.Quantile(0.5)) * unit,
                  static_cast<double>(h.Quantile(0.9)) * unit);
    return std::string(text);
  };
  for (const LevelSummary& l : s.levels) {
    AppendFormat(out, "<tr><td>%s</td><td>%llu</td><td>%.1f%%</td>", LevelTitle(l).c_str(),
                 static_cast<unsigned long long>(l.games), 100.0 * l.WinRateWithinFirstCells());
    // The order has to match the headings above, as nothing else ties a column to its histogram. A
    // new figure needs an entry in both places.
    for (const Histogram* h : {&l.rolls, &l.refills, &l.coinRefills, &l.restarts, &l.adsWatched,
                               &l.starsSpent, &l.starsBought, &l.coinsEarned})
      AppendFormat(out, "<td>%s</td>", pair(*h, 1.0).c_str());
    AppendFormat(out, "<td>%s</td></tr>\n", pair(l.tenthsOfSeconds, 0.1).c_str());
  }
  out += "</tbody></table>\n<p class=\"note\">median / 90th percentile per game</p>\n";
}

} // namespace

// Free text from the summary, such as the file name and the content, is escaped here before it is
// formatted, because AppendFormat inserts it unchanged.
std::string SummaryReportHtml(const SimulationSummary& s) {
  std::string out = HtmlPageStart("Tavlon level balance");
  out += "<h1>Tavlon level balance</h1>\n";
  AppendFormat(out,
               "<p>%llu games (%llu completed, %llu failed), %s; seeds %s; levels from %s "
               "(content %s).</p>\n",
               static_cast<unsigned long long>(s.games),
               static_cast<unsigned long long>(s.completed),
               static_cast<unsigned long long>(s.failed), HtmlEscaped(PolicyName(s.policy)).c_str(),
               HtmlEscaped(SeedsText(s)).c_str(), HtmlEscaped(s.levelsFile).c_str(),
               HtmlEscaped(s.content).c_str());
  FiguresTable(out, s);
  out += "<h2>Win rate per level</h2>\n<p class=\"note\">dark: won within the first ten energy "
         "cells; light: won at all</p>\n";
  WinRateChart(out, s);
  out += "<h2>Rolls per level</h2>\n<div class=\"grid-of\">\n";
  // The figures of all levels go into one flex container that wraps them to the window's width;
  // the div is opened before the loop and closed after it, here and for the rings below.
  for (const LevelSummary& l : s.levels)
    RollsChart(out, l);
  out += "</div>\n<h2>Where the energy runs out</h2>\n<p class=\"note\">each level's ring, the "
         "start at the bottom; red discs: the tiles where the piece stood when the ten cells "
         "ran out</p>\n<div class=\"grid-of\">\n";
  for (const LevelSummary& l : s.levels)
    RingChart(out, l);
  out += "</div>\n";
  // The section appears only when a game failed, and names each seed with its reason so that the
  // game can be found again.
  if (!s.failures.empty()) {
    out += "<h2>Failed games</h2>\n<ul>\n";
    for (const GameFailure& f : s.failures)
      out += "<li>seed " + std::to_string(f.seed) + ": " + HtmlEscaped(f.why) + "</li>\n";
    out += "</ul>\n";
  }
  out += "</body></html>\n";
  return out;
}

} // namespace game

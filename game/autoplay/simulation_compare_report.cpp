// The comparison's page: which runs, what changed beyond the noise, the win rates side by side,
// a table per level with each difference drawn as its interval around zero, and how the
// intervals were made.
#include <algorithm>
#include <cmath>

#include "game/autoplay/simulation_compare.hpp"
#include "game/autoplay/simulation_html.hpp"

namespace game {

namespace {

// Has to match the run-N rules in the shared style sheet, which exist for bars and for legend
// keys. A class beyond them would leave a bar in the plain .bar colour and a key with no colour at
// all.
constexpr int kRunColours = 6; // .run-0 .. .run-5 in the style sheet

// Wraps round after the last colour: run 6 gets run-0 again and looks like the baseline, so beyond
// six runs only the order and the labels tell them apart.
std::string RunClass(std::size_t run) {
  return "run-" + std::to_string(run % kRunColours);
}

// The result is ready for HTML: the name is escaped here, so callers insert it as it is and must
// not escape it a second time. Level 0 stands for the whole game and ignores the name.
std::string SectionTitle(const ComparedSection& s) {
  if (s.level == 0)
    return "The whole game";
  return "Level " + std::to_string(s.level) + (s.name.empty() ? "" : " · " + HtmlEscaped(s.name));
}

// Rates are held as 0 to 1 and scaled only when printed: 0.4567 becomes "45.7%", while a mean of
// 3.14159 becomes "3.14".
std::string Value(MeasureKind kind, double value) {
  std::string out;
  if (kind == MeasureKind::Rate)
    AppendFormat(out, "%.1f%%", 100.0 * value);
  else
    AppendFormat(out, "%.2f", value);
  return out;
}

// The forced sign shows the direction against the baseline. A rate's difference is printed in
// percentage points, not as a relative change: 0.032 gives "+3.2 pts", a mean's -1.5 gives
// "-1.50".
std::string Signed(MeasureKind kind, double value) {
  std::string out;
  if (kind == MeasureKind::Rate)
    AppendFormat(out, "%+.1f pts", 100.0 * value);
  else
    AppendFormat(out, "%+.2f", value);
  return out;
}

// Uses the same scale and decimals as Signed, so that a difference and its interval can be read
// together: a rate's -0.012 and 0.034 give "-1.2 to +3.4". The unit is left to the figure beside
// it.
std::string Range(MeasureKind kind, const Interval& i) {
  const double scale = kind == MeasureKind::Rate ? 100.0 : 1.0;
  std::string out;
  AppendFormat(out, kind == MeasureKind::Rate ? "%+.1f to %+.1f" : "%+.2f to %+.2f", scale * i.low,
               scale * i.high);
  return out;
}

// Besides naming the runs, this table is a legend: its coloured keys use the classes that
// WinRateChart gives the bars.
void RunsTable(std::string& out, const std::vector<ComparedRun>& runs) {
  out += "<table class=\"runs\"><thead><tr><th>run</th><th>from</th><th>games</th>"
         "<th>player</th><th>seeds</th><th>content</th></tr></thead><tbody>\n";
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const SimulationSummary& s = runs[r].summary;
    // The temporary strings behind c_str() live until the end of the whole statement, so the
    // pointers hold for the call. Keeping such a pointer in a variable would leave it dangling.
    AppendFormat(out, "<tr><td><span class=\"key %s\"></span>%s</td>", RunClass(r).c_str(),
                 HtmlEscaped(runs[r].label).c_str());
    // Source, seeds and content are appended directly, which keeps them out of AppendFormat's
    // fixed buffer and its length limit.
    out += "<td>" + HtmlEscaped(runs[r].source) + "</td>";
    // The casts make the arguments match %llu on platforms where a 64-bit count is a different
    // integer type.
    AppendFormat(out, "<td>%llu (%llu completed, %llu failed)</td>",
                 static_cast<unsigned long long>(s.games),
                 static_cast<unsigned long long>(s.completed),
                 static_cast<unsigned long long>(s.failed));
    out += "<td>" + HtmlEscaped(PolicyName(s.policy)) + "</td><td>" + HtmlEscaped(SeedsText(s)) +
           "</td><td>" + HtmlEscaped(s.content) + "</td></tr>\n";
  }
  out += "</tbody></table>\n";
}

// Every difference whose interval leaves 0 out, the first thing a designer reads.
void RealChanges(std::string& out, const std::vector<ComparedRun>& runs,
                 const std::vector<ComparedSection>& sections) {
  out += "<h2>What changed beyond the noise</h2>\n";
  // The list items are gathered apart from the page because only after the last section is it
  // known whether to open a list or to print the sentence for none.
  std::string items;
  std::size_t real = 0, measured = 0;
  for (const ComparedSection& section : sections) {
    for (const ComparedMeasure& m : section.measures) {
      // Starts at 1 because run 0 is the baseline and has no difference from itself.
      for (std::size_t r = 1; r < runs.size(); ++r) {
        // Counts only the differences that have an interval, since the note below works out its
        // share of chance findings from them. With 40 measured and 95% confidence it says about
        // 2.0.
        measured += m.differences[r] ? 1 : 0;
        // Compared as a string_view, because == on two char pointers would compare addresses.
        // Passing this test also means that the interval exists, which the dereference of
        // differences[r] below relies on.
        if (std::string_view(Verdict(m, r)) != "real")
          continue;
        ++real;
        // The measure's label goes in unescaped, as it comes from the constant measure table;
        // labels there must already be valid HTML. The run labels are free text and are escaped.
        items += "<li class=\"real\">" + SectionTitle(section) + ", " + m.label + ": " +
                 HtmlEscaped(runs[r].label) + " " + Signed(m.kind, m.Difference(r)) + " (" +
                 Range(m.kind, *m.differences[r]) + ") against " + HtmlEscaped(runs[0].label) +
                 "</li>\n";
      }
    }
  }
  // Just one of the two ids appears on a page, so whatever reads the page can tell the outcomes
  // apart by id.
  if (items.empty())
    out += "<p id=\"no-real-change\">No figure differs from " + HtmlEscaped(runs[0].label) +
           "'s beyond the noise of the games played.</p>\n";
  else
    out += "<ul id=\"real-changes\">\n" + items + "</ul>\n";
  // Many intervals at once: a few read real by chance alone even when nothing changed.
  AppendFormat(out,
               "<p class=\"note\">%zu of %zu differences read real. Were nothing changed, about "
               "%.1f of them would by chance alone: one real among many may be luck; one that "
               "is large, shows on several levels or holds in a larger run is not.</p>\n",
               real, measured, static_cast<double>(measured) * (1.0 - kConfidence));
}

// Bars of the win rate within ten cells per level, one per run, each with its Wilson interval.
void WinRateChart(std::string& out, const std::vector<ComparedRun>& runs,
                  const std::vector<ComparedSection>& sections) {
  // The bars of a level share about 48 pixels: two runs get 24 each, four get 12, and from five
  // runs on the floor of 10 holds and the group grows wider. Needs at least one run, or the
  // division is by zero.
  const int barWidth = std::max(10, 48 / static_cast<int>(runs.size())), gap = 26;
  const int height = 200, left = 44, top = 16;
  // Leaves out the whole-game section, which has no group in this chart; the loop below skips it
  // in the same way.
  const int groups = static_cast<int>(sections.size()) - 1;
  const int groupWidth = static_cast<int>(runs.size()) * barWidth;
  // Every group brings its own gap, after one gap at the left. Two runs over three levels give 44
  // + 26 + 3 * (48 + 26) = 292 pixels.
  const int width = left + gap + groups * (groupWidth + gap);
  out += "<p>";
  for (std::size_t r = 0; r < runs.size(); ++r)
    out += "<span class=\"key " + RunClass(r) + "\"></span>" + HtmlEscaped(runs[r].label);
  out += "; the lines: each rate's " + std::to_string(static_cast<int>(100 * kConfidence)) +
         "% Wilson interval</p>\n";
  AppendFormat(out,
               "<svg id=\"compare-win-rate\" class=\"chart\" width=\"%d\" height=\"%d\" "
               "viewBox=\"0 0 %d %d\" role=\"img\" aria-label=\"win rate within ten cells per "
               "level and run\">\n",
               width, height + top + 40, width, height + top + 40);
  for (int pct = 0; pct <= 100; pct += 25) {
    // SVG's y grows downwards, so the share is turned over: 100% lies at 16, 25% at 16 + 200 *
    // 0.75 = 166 and 0% at 216. Bars and whiskers use the same mapping and must change with it.
    const double y = top + height * (1.0 - pct / 100.0);
    AppendFormat(out, "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" class=\"grid\"/>", left, y,
                 width, y);
    AppendFormat(out, "<text x=\"%d\" y=\"%.1f\" class=\"axis\" text-anchor=\"end\">%d%%</text>\n",
                 left - 6, y + 4, pct);
  }
  int x = left + gap;
  for (const ComparedSection& section : sections) {
    if (section.level == 0)
      continue;
    // Relies on the order of the level measures: the first one must be this rate, with successes
    // and trials filled in for the Wilson interval below. Putting another measure first would
    // change what the chart shows under the same heading.
    const ComparedMeasure& m = section.measures.front(); // won within ten cells
    for (std::size_t r = 0; r < m.samples.size(); ++r) {
      const int bx = x + static_cast<int>(r) * barWidth;
      // A run without this level leaves its slot empty instead of closing the gap, so a run keeps
      // the same place in every group.
      if (!m.samples[r])
        continue;
      const Sample& s = *m.samples[r];
      // At least one pixel, so that a rate of zero still shows as a line and its tooltip can be
      // reached, unlike a missing level.
      const double h = std::max(1.0, height * s.Value());
      const Interval w = WilsonInterval(s.successes, s.trials);
      AppendFormat(out,
                   "<rect class=\"bar %s\" x=\"%d\" y=\"%.1f\" width=\"%d\" height=\"%.1f\">"
                   "<title>level %d, %s: %.1f%% (%.1f%% to %.1f%%)</title></rect>",
                   RunClass(r).c_str(), bx, top + height - h, barWidth - 2, h, section.level,
                   HtmlEscaped(runs[r].label).c_str(), 100.0 * s.Value(), 100.0 * w.low,
                   100.0 * w.high);
      // Bars are drawn two pixels narrower than their slot to keep them apart, so the whisker is
      // centred on the drawn width, not on the slot.
      const double cx = bx + (barWidth - 2) / 2.0;
      AppendFormat(out, "<line class=\"whisker\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>",
                   cx, top + height * (1.0 - w.low), cx, top + height * (1.0 - w.high));
    }
    AppendFormat(out, "<text x=\"%d\" y=\"%d\" class=\"axis\" text-anchor=\"middle\">%d</text>\n",
                 x + groupWidth / 2, top + height + 18, section.level);
    x += groupWidth + gap;
  }
  AppendFormat(out, "<text x=\"%d\" y=\"%d\" class=\"axis\">level</text>\n", left,
               top + height + 36);
  out += "</svg>\n";
}

// A difference's interval on a line through zero, scaled to its own size.
void IntervalPicture(std::string& out, const ComparedMeasure& m, std::size_t run) {
  // The caller must have checked that this run has an interval, as SectionTable does before it
  // calls. Since each picture has a scale of its own, widths in two rows cannot be compared; what
  // can be read is where zero lies in the span.
  const int width = 150, height = 16;
  const Interval& i = *m.differences[run];
  // The farther end sets the scale, with 15% to spare. The tiny floor keeps the division in `at`
  // from being 0 / 0 when both ends are zero, as for runs with equal figures and no spread.
  const double reach = std::max({std::fabs(i.low), std::fabs(i.high), 1e-12}) * 1.15;
  // Zero lands in the middle and two pixels stay free at the sides. For -1 to 3, reach is 3.45, so
  // the ends fall at about 53.8 and 138.5 of 150. Rates need no factor of 100 here, as it would
  // cancel out.
  const auto at = [&](double v) { return width / 2.0 + (width / 2.0 - 2.0) * v / reach; };
  const double from = at(i.low), to = at(i.high);
  AppendFormat(out,
               "<svg class=\"interval %s\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
               "role=\"img\" aria-label=\"%s\">",
               Verdict(m, run), width, height, width, height,
               HtmlEscaped(Range(m.kind, i)).c_str());
  // An interval whose ends coincide would have no width, so the span is kept at 1.5 pixels or
  // more.
  AppendFormat(out, "<rect class=\"span\" x=\"%.1f\" y=\"4\" width=\"%.1f\" height=\"8\"/>", from,
               std::max(1.5, to - from));
  AppendFormat(out, "<line class=\"zero\" x1=\"%.1f\" y1=\"0\" x2=\"%.1f\" y2=\"%d\"/>",
               width / 2.0, width / 2.0, height);
  AppendFormat(out, "<circle class=\"point\" cx=\"%.1f\" cy=\"8\" r=\"2.5\"/></svg>",
               at(m.Difference(run)));
}

void SectionTable(std::string& out, const std::vector<ComparedRun>& runs,
                  const ComparedSection& section) {
  // A row has one cell for the label, one per run and three per run after the baseline: three runs
  // make 1 + 3 + 6 = 10. The headings and both branches of the row loop must keep to this count.
  AppendFormat(out,
               "<h3>%s</h3>\n<table class=\"compare\" data-level=\"%d\"><thead><tr>"
               "<th>measure</th>",
               SectionTitle(section).c_str(), section.level);
  for (const ComparedRun& r : runs)
    out += "<th>" + HtmlEscaped(r.label) + "</th>";
  for (std::size_t r = 1; r < runs.size(); ++r)
    out += "<th>" + HtmlEscaped(runs[r].label) + " − " + HtmlEscaped(runs[0].label) +
           "</th><th>interval</th><th></th>";
  out += "</tr></thead><tbody>\n";
  for (const ComparedMeasure& m : section.measures) {
    out += std::string("<tr><td>") + m.label + "</td>";
    // Follows the order of the runs, as the headings do. A missing sample still gets a cell,
    // otherwise the later figures would slide under the wrong run.
    for (const std::optional<Sample>& s : m.samples) {
      if (s)
        AppendFormat(out, "<td title=\"of %llu\">%s</td>",
                     static_cast<unsigned long long>(s->Count()),
                     Value(m.kind, s->Value()).c_str());
      else
        out += "<td>–</td>";
    }
    for (std::size_t r = 1; r < runs.size(); ++r) {
      // Covers a level that one side lacks as well as too few games. It fills the same three cells
      // as a full row, and skips the calls below that dereference the interval.
      if (!m.differences[r]) {
        out += "<td>–</td><td>too few games</td><td></td>";
        continue;
      }
      out += "<td>" + Signed(m.kind, m.Difference(r)) + "</td><td>";
      IntervalPicture(out, m, r);
      out += " " + Range(m.kind, *m.differences[r]) + "</td>";
      // The verdict is both the text and the CSS class, so a new word from Verdict also needs a
      // rule in the style sheet to be coloured.
      AppendFormat(out, "<td class=\"verdict %s\">%s</td>", Verdict(m, r), Verdict(m, r));
    }
    out += "</tr>\n";
  }
  out += "</tbody></table>\n";
}

void HowToRead(std::string& out, const std::vector<ComparedRun>& runs,
               const std::vector<ComparedSection>& sections) {
  // Counted from the sections instead of being passed in. Baseline entries are empty, so the total
  // equals the number of measured differences in RealChanges.
  std::size_t intervals = 0;
  for (const ComparedSection& section : sections) {
    for (const ComparedMeasure& m : section.measures)
      intervals += static_cast<std::size_t>(
          std::count_if(m.differences.begin(), m.differences.end(),
                        [](const std::optional<Interval>& d) { return d.has_value(); }));
  }
  // Rounded, not cut off, so that a product a hair below a whole number does not lose a percent.
  // The text then uses 100 - pct as the share expected by chance: 5 for 95.
  const int pct = static_cast<int>(std::lround(100 * kConfidence));
  out += "<h2>How to read the intervals</h2>\n";
  AppendFormat(out,
               "<p>Each difference is the run's figure minus %s's, with a %d%% confidence "
               "interval: had the games been played again with other seeds, the difference "
               "would fall inside intervals made this way %d times in 100. <b>real</b>: the "
               "interval leaves 0 out, so the change is more than the noise of this many games; "
               "<b>noise</b>: 0 is inside, so this many games cannot tell the two apart; "
               "<b>same</b>: the runs played the very same games.</p>\n",
               HtmlEscaped(runs[0].label).c_str(), pct, pct);
  // One paragraph per kind of measure; a new MeasureKind has to be added to this list to be
  // explained on the page. Name and reason are inserted as they are, so they must be valid HTML.
  for (MeasureKind kind : {MeasureKind::Rate, MeasureKind::Mean})
    out += std::string("<p><b>") + IntervalName(kind) + ".</b> " + IntervalReason(kind) + "</p>\n";
  AppendFormat(out,
               "<p>The figures are means per game (the single run's report shows medians), and "
               "seconds to win are of the won levels only. This page holds %zu intervals: "
               "when nothing has changed, about %d in 100 of them still read real by chance, so "
               "trust a change that is large, shows on several levels, or holds in a larger "
               "run.</p>\n",
               intervals, 100 - pct);
  out += "<p>Runs of the same seeds start their games alike; the intervals treat the runs as "
         "independent samples, which can only make them wider than they need to be, never "
         "narrower: a change they call real is real.</p>\n";
}

} // namespace

std::string ComparisonReportHtml(const std::vector<ComparedRun>& runs) {
  // Worked out once and shared by the parts below, so they agree on the figures. The sections
  // refer to runs by index only, which is why `runs` travels with them and must keep its order.
  // The first run is the baseline and has to exist.
  const std::vector<ComparedSection> sections = CompareRuns(runs);
  std::string out = HtmlPageStart("Tavlon design comparison");
  out += "<h1>Tavlon design comparison</h1>\n";
  RunsTable(out, runs);
  RealChanges(out, runs, sections);
  out += "<h2>Won within ten cells</h2>\n";
  WinRateChart(out, runs, sections);
  out += "<h2>Side by side</h2>\n";
  for (const ComparedSection& section : sections)
    SectionTable(out, runs, section);
  HowToRead(out, runs, sections);
  // The seeds are listed per run, since the same seed may fail under one design and not under
  // another. Runs without failures get no heading.
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const SimulationSummary& s = runs[r].summary;
    if (s.failures.empty())
      continue;
    out += "<h2>Failed games of " + HtmlEscaped(runs[r].label) + "</h2>\n<ul>\n";
    for (const GameFailure& f : s.failures)
      out += "<li>seed " + std::to_string(f.seed) + ": " + HtmlEscaped(f.why) + "</li>\n";
    out += "</ul>\n";
  }
  out += "</body></html>\n";
  return out;
}

} // namespace game

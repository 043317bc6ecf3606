/*
 * Compares simulation runs measure by measure, with the first run as the baseline. CompareRuns
 * walks two tables of measures, takes a sample from each run's summary and computes an interval
 * for every later run's difference from the baseline; ComparisonTable and ComparisonJson both
 * render that result, as text and as JSON. The vectors of samples and differences are indexed like
 * the runs, and an empty optional marks a run that lacks a level. Section 0 covers the whole game,
 * and the levels follow in ascending order.
 */
#include "game/autoplay/simulation_compare.hpp"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/data/printable_text.hpp"

namespace game {

namespace {

// Keeps the raw counts rather than the quotient, because the interval for two rates is computed
// from successes and trials.
Sample RateOf(std::uint64_t successes, std::uint64_t trials) {
  Sample s;
  s.kind = MeasureKind::Rate;
  s.successes = successes;
  s.trials = trials;
  return s;
}

// `unit` is the size of one histogram step: the time measures pass 0.1 because their histograms
// are kept in tenths of a second.
Sample MeanOf(const Histogram& h, double unit = 1.0) {
  Sample s;
  s.kind = MeasureKind::Mean;
  s.moments = MomentsOf(h, unit);
  return s;
}

// The figures a designer weighs, in the order the tables show them.
constexpr LevelMeasure kLevelMeasures[] = {
    {"won_within_ten_cells", "won within ten cells", MeasureKind::Rate,
     [](const LevelSummary& l) { return RateOf(l.winsWithinFirstCells, l.games); }},
    {"won", "won", MeasureKind::Rate,
     [](const LevelSummary& l) { return RateOf(l.wins, l.games); }},
    {"rolls", "rolls", MeasureKind::Mean, [](const LevelSummary& l) { return MeanOf(l.rolls); }},
    {"refills", "refills", MeasureKind::Mean,
     [](const LevelSummary& l) { return MeanOf(l.refills); }},
    {"coin_refills", "refills by coins", MeasureKind::Mean,
     [](const LevelSummary& l) { return MeanOf(l.coinRefills); }},
    {"restarts", "restarts", MeasureKind::Mean,
     [](const LevelSummary& l) { return MeanOf(l.restarts); }},
    {"ads_watched", "ads watched", MeasureKind::Mean,
     [](const LevelSummary& l) { return MeanOf(l.adsWatched); }},
    {"stars_spent", "stars spent", MeasureKind::Mean,
     [](const LevelSummary& l) { return MeanOf(l.starsSpent); }},
    {"stars_bought", "stars bought", MeasureKind::Mean,
     [](const LevelSummary& l) { return MeanOf(l.starsBought); }},
    {"coins_spent", "coins spent", MeasureKind::Mean,
     [](const LevelSummary& l) { return MeanOf(l.coinsSpent); }},
    {"coins_earned", "coins earned", MeasureKind::Mean,
     [](const LevelSummary& l) { return MeanOf(l.coinsEarned); }},
    {"seconds", "seconds to win", MeasureKind::Mean,
     [](const LevelSummary& l) { return MeanOf(l.tenthsOfSeconds, 0.1); }},
};

// The lambdas capture nothing, so they can sit in a constexpr table. The kind is stated twice, in
// the entry and in the sample its lambda returns, and the two must agree: the entry's kind picks
// the text format, the sample's kind picks the interval.
constexpr GameMeasure kGameMeasures[] = {
    {"completed", "games completed", MeasureKind::Rate,
     [](const SimulationSummary& s) { return RateOf(s.completed, s.games); }},
    {"game_seconds", "seconds of a game", MeasureKind::Mean,
     [](const SimulationSummary& s) { return MeanOf(s.tenthsOfGameSeconds, 0.1); }},
};

// Looks only at the kind of `base`; both samples have to come from the same measure. The baseline
// goes first in both calls.
std::optional<Interval> DifferenceOf(const Sample& base, const Sample& other) {
  if (base.kind == MeasureKind::Rate)
    return RateDifference(base.successes, base.trials, other.successes, other.trials);
  return MeanDifference(base.moments, other.moments);
}

void FillDifferences(ComparedMeasure& m) {
  // One slot per run, so that an index means the same run in samples and differences. Slot 0, the
  // baseline, stays empty, as does any slot where either side has no sample.
  m.differences.assign(m.samples.size(), std::nullopt);
  for (std::size_t run = 1; run < m.samples.size(); ++run) {
    if (m.samples[0] && m.samples[run])
      m.differences[run] = DifferenceOf(*m.samples[0], *m.samples[run]);
  }
}

// Null when the run has no record of that level. The pointer leads into the summary.
const LevelSummary* LevelOf(const SimulationSummary& s, int level) {
  for (const LevelSummary& l : s.levels) {
    if (l.level == level)
      return &l;
  }
  return nullptr;
}

// Rates are stored as fractions and shown as percentages: 0.875 gives "87.5%", while a mean of
// 3.14159 gives "3.14".
std::string ValueText(MeasureKind kind, double value) {
  char text[32];
  if (kind == MeasureKind::Rate)
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * value);
  else
    std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string DifferenceText(MeasureKind kind, double value) {
  char text[32];
  if (kind == MeasureKind::Rate)
    std::snprintf(text, sizeof text, "%+.1f pts", 100.0 * value);
  else
    std::snprintf(text, sizeof text, "%+.2f", value);
  return text;
}

std::string IntervalText(MeasureKind kind, const Interval& i) {
  // The bounds need the same scale as the difference printed beside them: a rate's interval from
  // -0.012 to 0.034 reads "[-1.2, +3.4]".
  const double scale = kind == MeasureKind::Rate ? 100.0 : 1.0;
  char text[64];
  std::snprintf(text, sizeof text, kind == MeasureKind::Rate ? "[%+.1f, %+.1f]" : "[%+.2f, %+.2f]",
                scale * i.low, scale * i.high);
  return text;
}

std::string SectionTitle(const ComparedSection& s) {
  if (s.level == 0)
    return "the whole game";
  // The escaped bytes are the UTF-8 form of a middle dot. They are left out along with the name
  // when a level has none.
  return "level " + std::to_string(s.level) + (s.name.empty() ? "" : " \xC2\xB7 " + s.name);
}

// "(A 1000 games, B 1000 games)": what each run's figures of the section are of.
std::string SectionGames(const ComparedSection& s, const std::vector<ComparedRun>& runs) {
  std::string text = "(";
  // The first measure speaks for the whole section, so it must be one whose count is the number of
  // games. Both tables start with a rate over all games; with a mean in front, this would print
  // that histogram's count instead.
  const ComparedMeasure& first = s.measures.front();
  for (std::size_t r = 0; r < runs.size(); ++r) {
    text += (r ? ", " : "") + runs[r].label + " ";
    text += first.samples[r] ? std::to_string(first.samples[r]->Count()) + " games" : "none";
  }
  return text + ")";
}

} // namespace

double Sample::Value() const {
  // With no trials the rate is given as 0.0 instead of dividing by zero; Count() tells that case
  // from a true zero.
  if (kind == MeasureKind::Rate)
    return trials ? static_cast<double>(successes) / static_cast<double>(trials) : 0.0;
  return moments.mean;
}

std::uint64_t Sample::Count() const {
  return kind == MeasureKind::Rate ? trials : moments.count;
}

// A missing sample gives 0.0, which looks like no change. The table and the JSON therefore check
// the matching entry of `differences` before they use this value.
double ComparedMeasure::Difference(std::size_t run) const {
  if (run >= samples.size() || !samples[0] || !samples[run])
    return 0.0;
  return samples[run]->Value() - samples[0]->Value();
}

std::span<const LevelMeasure> LevelMeasures() {
  return kLevelMeasures;
}

std::span<const GameMeasure> GameMeasures() {
  return kGameMeasures;
}

std::vector<ComparedSection> CompareRuns(const std::vector<ComparedRun>& runs) {
  std::vector<ComparedSection> sections;
  // This reference is good only until the next section is added, since the vector may then move
  // its elements. The whole-game measures have to be finished before the level loop starts.
  ComparedSection& game = sections.emplace_back();
  for (const GameMeasure& g : kGameMeasures) {
    ComparedMeasure& m = game.measures.emplace_back();
    m.key = g.key;
    m.label = g.label;
    m.kind = g.kind;
    for (const ComparedRun& run : runs)
      m.samples.emplace_back(g.sample(run.summary));
    // Needs the samples of all runs in place, so it comes after the loop over them.
    FillDifferences(m);
  }
  std::vector<int> levels;
  for (const ComparedRun& run : runs) {
    for (const LevelSummary& l : run.summary.levels)
      levels.push_back(l.level);
  }
  std::sort(levels.begin(), levels.end());
  // std::unique drops only neighbouring duplicates, hence the sort before it. Runs with levels 1,
  // 2, 3 and 2, 3, 4 give sections 1, 2, 3, 4.
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  for (int level : levels) {
    ComparedSection& section = sections.emplace_back();
    section.level = level;
    // A level renamed in one design is shown under each of its names.
    std::vector<std::string> names;
    for (const ComparedRun& run : runs) {
      const LevelSummary* l = LevelOf(run.summary, level);
      if (l && std::find(names.begin(), names.end(), l->name) == names.end()) {
        // The separator depends on `names` still lacking this name, so the append comes before the
        // push. Two runs that call the level "Dock" and "Harbour" give "Dock / Harbour"; a name
        // they share appears once.
        section.name += (names.empty() ? "" : " / ") + l->name;
        names.push_back(l->name);
      }
    }
    for (const LevelMeasure& lm : kLevelMeasures) {
      ComparedMeasure& m = section.measures.emplace_back();
      m.key = lm.key;
      m.label = lm.label;
      m.kind = lm.kind;
      for (const ComparedRun& run : runs) {
        const LevelSummary* l = LevelOf(run.summary, level);
        // A run without the level still adds an entry, an empty one; skipping it would shift the
        // samples of the runs after it.
        m.samples.push_back(l ? std::optional<Sample>(lm.sample(*l)) : std::nullopt);
      }
      FillDifferences(m);
    }
  }
  return sections;
}

// The baseline and runs without an interval get an empty text, which the table prints as blanks.
const char* Verdict(const ComparedMeasure& m, std::size_t run) {
  if (run >= m.differences.size() || !m.differences[run])
    return "";
  const Interval& i = *m.differences[run];
  // Tested first because an interval of exactly zero width at 0 would otherwise be called noise.
  // Beyond that, an interval from +0.10 to +0.40 is "real" and one from -0.20 to +0.30 is "noise".
  if (i.low == 0.0 && i.high == 0.0)
    return "same";
  return i.ExcludesZero() ? "real" : "noise";
}

const char* IntervalName(MeasureKind kind) {
  return kind == MeasureKind::Rate ? "Newcombe's hybrid score interval" : "Welch's t interval";
}

const char* IntervalReason(MeasureKind kind) {
  if (kind == MeasureKind::Rate)
    return "A share of games is a count of successes. The difference of two shares takes "
           "Newcombe's hybrid score interval, made of each share's Wilson interval: it stays "
           "within -100 and +100 points and keeps its coverage where a level is won by nearly "
           "every game or nearly none, where the plain normal interval shrinks to a point.";
  return "A mean per game (rolls, refills, ads, stars, coins, seconds) takes Welch's t "
         "interval for the difference of two means: it does not assume the two designs spread "
         "alike (a price changes the spread of what is paid as well as its mean), and the means "
         "of a few hundred games are close to normal even though single games have long tails.";
}

// ---- the table ----

std::string ComparisonTable(const std::vector<ComparedRun>& runs) {
  // Needs at least one run, since the first is read as the baseline. Each row is put together from
  // pieces formatted in `line`; snprintf cuts a piece that is too long instead of writing past the
  // buffer.
  std::string out;
  char line[512];
  // When all runs share the first one's seeds they are printed once below the list; otherwise each
  // run's line carries its own.
  const bool sameSeeds = std::all_of(runs.begin(), runs.end(), [&](const ComparedRun& r) {
    return r.summary.seeds == runs.front().summary.seeds;
  });
  for (const ComparedRun& r : runs) {
    const SimulationSummary& s = r.summary;
    std::snprintf(line, sizeof line, "%s: %s: %llu games (%llu completed, %llu failed), %s",
                  r.label.c_str(), engine::PrintableText(r.source).c_str(),
                  static_cast<unsigned long long>(s.games),
                  static_cast<unsigned long long>(s.completed),
                  static_cast<unsigned long long>(s.failed), PolicyName(s.policy).c_str());
    out += line;
    // The line end is added outside the buffer, so it survives even when a long source text is
    // cut.
    out += sameSeeds ? "\n" : "; seeds " + SeedsText(s) + "\n";
  }
  if (sameSeeds)
    out += "all played seeds " + SeedsText(runs.front().summary) + "\n";
  // The interval names are written out here as well as in IntervalName; a change of method has to
  // reach both.
  std::snprintf(line, sizeof line,
                "differences from %s with %.0f%% intervals (rates: Newcombe's hybrid score, "
                "means: Welch's t);\nreal: the interval leaves 0 out, a change beyond the noise "
                "of the games played\n",
                runs.front().label.c_str(), 100.0 * kConfidence);
  out += line;
  for (const ComparedSection& section : CompareRuns(runs)) {
    out += "\n" + engine::PrintableText(SectionTitle(section)) + " " + SectionGames(section, runs) +
           "\n";
    // The widths in this heading repeat those of the rows below and must change together with
    // them. They are minimum widths: a longer label is printed whole and pushes the columns after
    // it to the right.
    std::snprintf(line, sizeof line, "  %-20s", "measure");
    out += line;
    for (const ComparedRun& r : runs) {
      std::snprintf(line, sizeof line, " %9s", engine::PrintableText(r.label).c_str());
      out += line;
    }
    for (std::size_t k = 1; k < runs.size(); ++k) {
      const std::string head = runs[k].label + " - " + runs[0].label;
      std::snprintf(line, sizeof line, " %10s %-19s %-5s", engine::PrintableText(head).c_str(),
                    "interval", "");
      out += line;
    }
    // Removes the padding of the last column. It has to run before the line end is added, because
    // it stops at the first character that is not a space.
    while (!out.empty() && out.back() == ' ')
      out.pop_back();
    out += "\n";
    for (const ComparedMeasure& m : section.measures) {
      std::snprintf(line, sizeof line, "  %-20s", m.label);
      out += line;
      for (const std::optional<Sample>& s : m.samples) {
        // The temporary string lives until the end of the whole statement, so its c_str() is still
        // valid inside snprintf.
        std::snprintf(line, sizeof line, " %9s", s ? ValueText(m.kind, s->Value()).c_str() : "-");
        out += line;
      }
      for (std::size_t k = 1; k < runs.size(); ++k) {
        // Present only if both this run and the baseline have the level; otherwise the row shows
        // "-" and leaves interval and verdict blank.
        const std::optional<Interval>& d = m.differences[k];
        std::snprintf(line, sizeof line, " %10s %-19s %-5s",
                      d ? DifferenceText(m.kind, m.Difference(k)).c_str() : "-",
                      d ? IntervalText(m.kind, *d).c_str() : "", Verdict(m, k));
        out += line;
      }
      while (!out.empty() && out.back() == ' ')
        out.pop_back();
      out += "\n";
    }
  }
  return out;
}

// ---- JSON ----

std::string ComparisonJson(const std::vector<ComparedRun>& runs) {
  using Json = nlohmann::ordered_json;
  // The ordered type writes keys in the order they are added here, so moving an assignment changes
  // the output.
  Json j;
  j["format"] = "tavlon-comparison";
  j["version"] = 1;
  j["confidence"] = kConfidence;
  j["intervals"] = {{"rate", IntervalName(MeasureKind::Rate)},
                    {"mean", IntervalName(MeasureKind::Mean)}};
  Json list = Json::array();
  for (const ComparedRun& r : runs) {
    // Created as an array so that a run without seed ranges gives [] and not null.
    Json seeds = Json::array();
    for (const auto& [from, to] : r.summary.seeds)
      seeds.push_back(Json::array({from, to}));
    list.push_back({{"label", r.label},
                    {"source", r.source},
                    {"policy", PolicyName(r.summary.policy)},
                    {"content", r.summary.content},
                    {"levels_file", r.summary.levelsFile},
                    {"games", r.summary.games},
                    {"completed", r.summary.completed},
                    {"failed", r.summary.failed},
                    {"seeds", std::move(seeds)}});
  }
  j["runs"] = std::move(list);
  Json sections = Json::array();
  for (const ComparedSection& section : CompareRuns(runs)) {
    Json sj;
    sj["level"] = section.level;
    sj["name"] = section.name;
    Json measures = Json::array();
    for (const ComparedMeasure& m : section.measures) {
      Json mj;
      mj["key"] = m.key;
      mj["kind"] = m.kind == MeasureKind::Rate ? "rate" : "mean";
      Json values = Json::array(), counts = Json::array(), differences = Json::array();
      for (std::size_t r = 0; r < m.samples.size(); ++r) {
        // A run without the level gives null, which a reader can tell from a measured 0. Both
        // branches are wrapped in Json to give them one type.
        values.push_back(m.samples[r] ? Json(m.samples[r]->Value()) : Json(nullptr));
        counts.push_back(m.samples[r] ? Json(m.samples[r]->Count()) : Json(nullptr));
        if (!m.differences[r]) {
          // Keeps the array as long as the list of runs: the baseline's place is always null, so
          // entry 2 belongs to the third run.
          differences.push_back(nullptr);
          continue;
        }
        // Unlike the table, these numbers are not scaled: a rate that rises by 2.5 points is
        // written as 0.025.
        differences.push_back({{"difference", m.Difference(r)},
                               {"low", m.differences[r]->low},
                               {"high", m.differences[r]->high},
                               {"verdict", Verdict(m, r)}});
      }
      mj["values"] = std::move(values);
      mj["counts"] = std::move(counts);
      mj["differences"] = std::move(differences);
      measures.push_back(std::move(mj));
    }
    sj["measures"] = std::move(measures);
    sections.push_back(std::move(sj));
  }
  j["sections"] = std::move(sections);
  // Labels, sources and level names are free text. Invalid UTF-8 in them is replaced, where the
  // library's default handler would throw, and characters outside ASCII are written as escapes.
  return j.dump(1, ' ', /*ensure_ascii=*/true, Json::error_handler_t::replace);
}

} // namespace game

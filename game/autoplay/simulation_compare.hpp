#pragma once
// Two or more simulated designs side by side: the same figures per level for each, and each
// one's difference from the first (the baseline) with a confidence interval, so a designer sees
// whether a changed price, level or ad condition moved a figure or only the noise did.
//
// The measures are one table (LevelMeasures, GameMeasures); the terminal table, the JSON and
// the HTML report are all drawn from CompareRuns' sections.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/autoplay/simulation_intervals.hpp"
#include "game/autoplay/simulation_summary.hpp"

namespace game {

// One design of a comparison and the name it is shown under.
struct ComparedRun {
  std::string label;  // "A", "B", or the ad condition's word
  std::string source; // where it came from: a summary's or tuning's file, "--ads none"
  SimulationSummary summary;
};

enum class MeasureKind {
  Rate, // a share of games (won within ten cells); its difference in percentage points
  Mean, // a mean per game (rolls, coins); its difference in the measure's unit
};

// What one run says about one measure.
struct Sample {
  MeasureKind kind = MeasureKind::Mean;
  std::uint64_t successes = 0; // rates
  std::uint64_t trials = 0;    // rates
  Moments moments;             // means
  double Value() const;        // the rate (0 to 1) or the mean
  std::uint64_t Count() const; // the games (or won levels) it is of
};

struct LevelMeasure {
  const char* key;   // "won_within_ten_cells": the JSON's name
  const char* label; // "won within ten cells"
  MeasureKind kind;
  Sample (*sample)(const LevelSummary& level);
};
struct GameMeasure {
  const char* key;
  const char* label;
  MeasureKind kind;
  Sample (*sample)(const SimulationSummary& summary);
};
std::span<const LevelMeasure> LevelMeasures();
std::span<const GameMeasure> GameMeasures(); // the whole game: completed, its seconds

// One measure across the runs.
struct ComparedMeasure {
  const char* key = "";
  const char* label = "";
  MeasureKind kind = MeasureKind::Mean;
  std::vector<std::optional<Sample>> samples; // per run; none: the run has no such level
  // Per run, its sample minus the baseline's (none for the baseline itself, and where
  // either side has too few games to say).
  std::vector<std::optional<Interval>> differences;
  double Difference(std::size_t run) const; // samples[run] - samples[0]
};

// A level (or the whole game: level 0) and its measures.
struct ComparedSection {
  int level = 0;
  std::string name; // "Meadow", or "Meadow / Spring meadow" where the designs differ
  std::vector<ComparedMeasure> measures;
};

// The whole game first, then every level any run has, in level order.
std::vector<ComparedSection> CompareRuns(const std::vector<ComparedRun>& runs);

// How a difference reads: "real" (its interval leaves 0 out), "same" (no spread and no
// difference: the same games), "noise", or "" when it cannot be said.
const char* Verdict(const ComparedMeasure& measure, std::size_t run);
// "Newcombe's hybrid score interval" or "Welch's t interval", and why each fits its measures.
const char* IntervalName(MeasureKind kind);
const char* IntervalReason(MeasureKind kind);

std::string ComparisonTable(const std::vector<ComparedRun>& runs);
std::string ComparisonJson(const std::vector<ComparedRun>& runs);
// One self-contained page, as the single run's report is.
std::string ComparisonReportHtml(const std::vector<ComparedRun>& runs);

} // namespace game

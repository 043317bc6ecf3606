/*
 * Runs the simulate command: plays many bot games and reports them, merges saved summaries, or
 * compares summaries or tunings. RunSimulate parses the options and picks one of Merge, Compare
 * and Play. The paths that play games first build a PlayContext, then load content for each
 * tuning, and a Player runs it over one fixed set of seeds, so that differences between runs come
 * from the content or policy. All paths end in Publish or PublishComparison, which write the
 * report before the result and derive the exit code from failed games. Helpers that can fail
 * return an optional message, empty on success.
 */
#include "app/simulate_command.hpp"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/asset_folder.hpp"
#include "app/progress_bar.hpp"
#include "engine/data/printable_text.hpp"
#include "engine/data/regular_file.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/atomic_file.hpp"
#include "game/autoplay/simulation_compare.hpp"
#include "game/autoplay/simulation_report.hpp"
#include "game/autoplay/simulation_summary.hpp"
#include "game/content/level_content.hpp"
#include "services/service_settings.hpp"

namespace app {

namespace {

namespace fs = std::filesystem;

std::string Shown(const fs::path& path) {
  return engine::QuotedForLog(path.string(), 4096);
}

// The cores this process may run on: a batch system's job is often given a few of the
// machine's, and more threads than that only take turns.
unsigned UsableCores() {
#if defined(__linux__) && defined(CPU_COUNT)
  cpu_set_t set;
  CPU_ZERO(&set);
  // The call fails when the machine has more cores than cpu_set_t can hold; the count then comes
  // from the fallback below.
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
#endif
  // hardware_concurrency may return 0 when the count is unknown, and at least one thread is
  // needed.
  return std::max(1u, std::thread::hardware_concurrency());
}

// Returns the problem, or nullopt with the content in `text`, which is left alone on failure. The
// size limit keeps a huge file named by mistake from being read whole into memory.
std::optional<std::string> ReadSummaryText(const fs::path& file, std::string& text) {
  engine::FileProblem problem;
  std::optional<std::string> read =
      engine::ReadRegularFile(file, game::kMaxSummaryJsonBytes, problem);
  if (!read) {
    if (problem.kind == engine::FileProblem::Kind::TooLarge)
      return Shown(file) + ": larger than the " + std::to_string(game::kMaxSummaryJsonBytes) +
             " bytes a simulation's JSON takes";
    return Shown(file) + " " + problem.message;
  }
  text = std::move(*read);
  return std::nullopt;
}

std::optional<std::string> ReadSummary(const fs::path& file, game::SimulationSummary& out) {
  std::string text;
  if (auto problem = ReadSummaryText(file, text))
    return problem;
  return game::ParseSummaryJson(text, Shown(file), out);
}

// Whether a file names itself a simulation's summary (its first member says so); anything
// else given to --compare is read as a tuning.
bool NamesItselfASummary(std::string_view text) {
  // Steps over JSON whitespace from token to token without parsing the rest. For { "format":
  // "tavlon-simulation" the brace is at 0, the name at 2, the colon at 10 and the value at 12. A
  // file with "format" as a later member counts as a tuning.
  const size_t open = text.find_first_not_of(" \t\r\n");
  if (open == std::string_view::npos || text[open] != '{')
    return false;
  const size_t name = text.find_first_not_of(" \t\r\n", open + 1);
  constexpr std::string_view kStart = "\"format\"";
  if (name == std::string_view::npos || text.substr(name, kStart.size()) != kStart)
    return false;
  const size_t colon = text.find_first_not_of(" \t\r\n", name + kStart.size());
  if (colon == std::string_view::npos || text[colon] != ':')
    return false;
  const size_t value = text.find_first_not_of(" \t\r\n", colon + 1);
  // The npos test has to come first, because substr throws when its start is past the end.
  return value != std::string_view::npos && text.substr(value).starts_with("\"tavlon-simulation\"");
}

// Without --report this does nothing and counts as success. The atomic write means a failure does
// not leave a half-written report in place of an earlier one.
std::optional<std::string> WriteReport(const SimulateOptions& o, const std::string& html) {
  if (!o.report)
    return std::nullopt;
  if (auto problem = engine::WriteFileAtomically(*o.report, html))
    return "the report was not written: " + engine::PrintableText(*problem);
  return std::nullopt;
}

// The report is written first, so when that fails nothing is printed to `out` and a script cannot
// take the output for a complete result.
int Publish(const SimulateOptions& o, const game::SimulationSummary& summary, std::ostream& out,
            std::ostream& err) {
  // The HTML is built only when a report was asked for; the empty string is never written.
  if (auto problem = WriteReport(o, o.report ? game::SummaryReportHtml(summary) : "")) {
    err << "tavlon simulate: " << *problem << '\n';
    return 1;
  }
  out << (o.json ? game::SummaryJson(summary) + "\n" : game::SummaryTable(summary));
  // Flushed before the line on `err`, so the two keep their order when both go to the same
  // terminal.
  out.flush();
  if (o.report)
    err << "tavlon simulate: report in " << Shown(*o.report) << '\n';
  return summary.failed > 0 ? kSimulationFailedExitCode : 0;
}

int PublishComparison(const SimulateOptions& o, const std::vector<game::ComparedRun>& runs,
                      std::ostream& out, std::ostream& err) {
  if (auto problem = WriteReport(o, o.report ? game::ComparisonReportHtml(runs) : "")) {
    err << "tavlon simulate: " << *problem << '\n';
    return 1;
  }
  out << (o.json ? game::ComparisonJson(runs) + "\n" : game::ComparisonTable(runs));
  out.flush();
  if (o.report)
    err << "tavlon simulate: report in " << Shown(*o.report) << '\n';
  // One failed game in any of the runs is enough for the failure exit code, though the comparison
  // has been printed in full by then.
  const bool failed = std::any_of(runs.begin(), runs.end(),
                                  [](const game::ComparedRun& r) { return r.summary.failed > 0; });
  return failed ? kSimulationFailedExitCode : 0;
}

// The first file becomes the running total and each later one is added to it. The first bad or
// mismatched file ends the command with nothing published. Needs at least one file, which
// RunSimulate ensures, as `merged` is read without a check at the end.
int Merge(const SimulateOptions& o, std::ostream& out, std::ostream& err) {
  std::optional<game::SimulationSummary> merged;
  for (const fs::path& file : o.merge) {
    game::SimulationSummary part;
    if (auto problem = ReadSummary(file, part)) {
      err << "tavlon simulate: " << engine::PrintableText(*problem) << '\n';
      return 1;
    }
    if (!merged) {
      merged = std::move(part);
    } else if (auto problem = game::MergeSummary(*merged, part)) {
      err << "tavlon simulate: " << Shown(file) << " cannot be merged with "
          << Shown(o.merge.front()) << ": " << engine::PrintableText(*problem) << '\n';
      return 1;
    }
  }
  return Publish(o, *merged, out, err);
}

// What every game of a command plays with, read once: the levels (checked against the first
// tuning) and the service settings.
struct PlayContext {
  fs::path assets;
  // Only the path is kept: LoadPlayContent reads the levels anew for each tuning, and the path is
  // also passed to StartSummary.
  std::string levelsFile;
  services::ServiceSettings services;
};

std::optional<PlayContext> PrepareToPlay(const SimulateOptions& o, std::ostream& err) {
  const std::optional<fs::path> assets = FindAssetFolder(o.assets, err);
  if (!assets)
    return std::nullopt;
  services::LoadedServiceSettings settings = services::LoadServiceSettings();
  // Every settings error is printed before giving up, so that all of them can be corrected in one
  // go.
  if (!settings.errors.empty()) {
    for (const std::string& e : settings.errors)
      err << "tavlon simulate: " << e << '\n';
    err << "tavlon simulate: fix the service settings above; the services do not start with "
           "them\n";
    return std::nullopt;
  }
  PlayContext c;
  c.assets = *assets;
  // --levels replaces only this file; the tuning still comes from the asset folder unless --tuning
  // is given.
  c.levelsFile = o.levels ? o.levels->string() : (*assets / "levels.json").string();
  c.services = settings.settings;
  return c;
}

// The tuning of `tuningFile` and the levels read against it (circle spacing, scripted rolls).
std::optional<game::GameContent> LoadPlayContent(const PlayContext& c, const fs::path& tuningFile,
                                                 std::ostream& err) {
  auto tuning = game::LoadTuning(tuningFile.string());
  if (!tuning) {
    err << "tavlon simulate: the tuning cannot be used: "
        << engine::PrintableText(tuning.error().Message()) << '\n';
    return std::nullopt;
  }
  game::GameContent content;
  // The tuning must be in place before the levels are loaded, since LoadLevels reads them against
  // it.
  content.tuning = std::move(tuning).value();
  auto levels = game::LoadLevels(c.levelsFile, content.tuning);
  if (!levels) {
    err << "tavlon simulate: the levels cannot be used: "
        << engine::PrintableText(levels.error().Message()) << '\n';
    return std::nullopt;
  }
  content.levels = std::move(levels).value();
  return content;
}

// The games of a command: one run, or several on the same seeds under one progress bar.
class Player {
public:
  // Keeps a reference to `c`, so the context must outlive the player. `runs` is how many times
  // Play will be called, and it sets the length of the progress bar.
  Player(const SimulateOptions& o, const PlayContext& c, std::uint64_t runs, std::ostream& err,
         const std::optional<ProgressTerminal>& terminal)
      : context_(c) {
    seeds_ = game::ShardOf(o.seeds, o.shardIndex, o.shardCount);
    // A thread count of 0 means none was chosen, and the usable cores decide.
    threads_ = o.threads ? o.threads : UsableCores();
    if (o.shardCount > 1)
      shard_ = "shard " + std::to_string(o.shardIndex) + "/" + std::to_string(o.shardCount);
    // The bar covers all runs together: 100 seeds under 3 conditions make 300 steps. There is none
    // without a terminal or when this shard has no seeds.
    if (terminal && seeds_.count > 0)
      bar_.emplace(err, seeds_.count * runs, *terminal);
  }

  // Plays every seed with `content` and `policy`; `label` names the run in the timing line,
  // `source` what it plays on the progress bar.
  game::SimulationSummary Play(const game::GameContent& content,
                               const game::SimulationPolicy& policy, const std::string& label,
                               const std::string& source, std::ostream& err) {
    // A silent log of its own gathers what FrontEndSettingsFrom has to say; the lines are then
    // printed below with the command's prefix.
    engine::Log log;
    log.SetEchoToStderr(false);
    game::SimulationSetup setup;
    // Only a pointer is stored, so `content` must stay in place until RunSimulation returns.
    setup.content = &content;
    setup.services = context_.services;
    setup.frontEnd = game::FrontEndSettingsFrom(content.tuning, log);
    setup.policy = policy;
    for (const std::string& line : log.Lines())
      err << "tavlon simulate: " << line << '\n';
    game::SimulationRun run;
    run.seeds = seeds_;
    run.threads = threads_;
    if (bar_) {
      bar_->SetLabel(source.empty() ? shard_ : engine::PrintableText(source));
      // The simulation counts from 0 in each run, so the games of earlier runs are added: in the
      // second run of 100 seeds, 40 done shows as 140.
      const std::uint64_t before = played_;
      run.progress = [this, before](std::uint64_t done) { bar_->Update(before + done); };
    }
    game::SimulationSummary summary = game::StartSummary(content, policy, context_.levelsFile);
    const auto start = std::chrono::steady_clock::now();
    game::RunSimulation(setup, run, summary);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Moves the starting point for the next run's progress, so it must come after this run is
    // finished.
    played_ += seeds_.count;
    // The bar is taken off the terminal before the timing line is printed, as both go to stderr.
    if (bar_)
      bar_->Clear();
    char line[160];
    // Reports no more threads than there are seeds: 16 threads on 5 seeds print as 5. The test on
    // `seconds` avoids dividing by zero when the clock shows no time passed.
    std::snprintf(line, sizeof line, "%llu games in %.2f s on %u thread(s): %.1f games/s\n",
                  static_cast<unsigned long long>(summary.games), seconds,
                  static_cast<unsigned>(std::min<std::uint64_t>(threads_, seeds_.count)),
                  seconds > 0 ? static_cast<double>(summary.games) / seconds : 0.0);
    err << "tavlon simulate: " << (label.empty() ? "" : engine::PrintableText(label) + ": ")
        << line;
    return summary;
  }

private:
  const PlayContext& context_;
  game::SeedRange seeds_;
  unsigned threads_ = 1;
  // Games finished by earlier calls of Play, which is where the bar resumes.
  std::uint64_t played_ = 0;
  // Stays empty when the seeds are not split; it is the bar's label when a run has no source name.
  std::string shard_;
  std::optional<ProgressBar> bar_;
};

fs::path TuningFile(const SimulateOptions& o, const PlayContext& c) {
  return o.tuning ? *o.tuning : c.assets / "tuning.json";
}

// Plays one tuning under one or more ad conditions. Context and content are loaded once and shared
// by all the runs.
int Play(const SimulateOptions& o, std::ostream& out, std::ostream& err,
         const std::optional<ProgressTerminal>& terminal) {
  const std::optional<PlayContext> context = PrepareToPlay(o, err);
  if (!context)
    return 1;
  const std::optional<game::GameContent> content =
      LoadPlayContent(*context, TuningFile(o, *context), err);
  if (!content)
    return 1;
  Player player(o, *context, o.conditions.size(), err, terminal);
  // A single condition is not copied into the policy here, so o.policy must already hold it. The
  // result is an ordinary summary, not a comparison, and needs no label.
  if (o.conditions.size() == 1)
    return Publish(o, player.Play(*content, o.policy, "", "", err), out, err);
  // Each condition on the same seeds, the first the baseline: what a player pays for each.
  std::vector<game::ComparedRun> runs;
  for (game::AdCondition condition : o.conditions) {
    game::SimulationPolicy policy = o.policy;
    // Only the ad condition differs between the runs; the rest of the policy stays as given.
    policy.ads = condition;
    const std::string word = game::AdConditionWord(condition);
    const std::string source = "--ads " + word;
    runs.push_back({word, source, player.Play(*content, policy, word, source, err)});
  }
  return PublishComparison(o, runs, out, err);
}

// A, B, C ... in the order given; #1, #2 ... past 26.
std::string RunLabel(size_t index, size_t count) {
  // The count sets the style for the whole list, not the index: of 26 runs the last is Z, while of
  // 27 even the first is #1.
  return count > 26 ? "#" + std::to_string(index + 1)
                    : std::string(1, static_cast<char>('A' + index));
}

// --compare: summaries compared as they are, or tunings played on the same seeds.
int Compare(const SimulateOptions& o, std::ostream& out, std::ostream& err,
            const std::optional<ProgressTerminal>& terminal) {
  // Sorts the files into summaries, which are parsed at once, and tunings, which are only
  // remembered. The two kinds cannot be mixed, so after the loop one of these lists is empty.
  std::vector<game::ComparedRun> runs;
  std::vector<fs::path> tunings;
  for (size_t i = 0; i < o.compare.size(); ++i) {
    const fs::path& file = o.compare[i];
    std::string text;
    // Tunings pass through this read too, so the summary size limit applies to them. Their text
    // serves only to tell the kind; LoadTuning reads the file again later.
    if (auto problem = ReadSummaryText(file, text)) {
      err << "tavlon simulate: " << engine::PrintableText(*problem) << '\n';
      return 1;
    }
    if (!NamesItselfASummary(text)) {
      tunings.push_back(file);
      continue;
    }
    game::ComparedRun& run = runs.emplace_back();
    // The index in the command line is also the index in `runs`, because a list that mixes kinds
    // is refused below.
    run.label = RunLabel(i, o.compare.size());
    run.source = file.string();
    if (auto problem = game::ParseSummaryJson(text, Shown(file), run.summary)) {
      err << "tavlon simulate: " << engine::PrintableText(*problem) << '\n';
      return 1;
    }
  }
  if (!runs.empty() && !tunings.empty()) {
    err << "tavlon simulate: --compare takes summaries (of tavlon simulate --json) or tunings, "
           "all of one kind: "
        << Shown(runs.front().source) << " is a summary, " << Shown(tunings.front()) << " is not\n";
    return 2;
  }
  if (tunings.empty()) {
    // Options that affect play would have no effect on games already played, so they are refused
    // rather than ignored.
    if (o.playOptions) {
      err << "tavlon simulate: summaries are compared as they were played; --compare of "
             "summaries takes only --json and --report\n"
          << kSimulateUsage;
      return 2;
    }
    return PublishComparison(o, runs, out, err);
  }
  const std::optional<PlayContext> context = PrepareToPlay(o, err);
  if (!context)
    return 1;
  std::vector<game::GameContent> contents;
  // All tunings are loaded before the first game, so a mistake in the last one shows up at once
  // and not after long runs. It also means `contents` no longer grows once Play points at its
  // elements.
  for (const fs::path& tuning : tunings) {
    std::optional<game::GameContent> content = LoadPlayContent(*context, tuning, err);
    if (!content)
      return 1;
    contents.push_back(std::move(*content));
  }
  Player player(o, *context, tunings.size(), err, terminal);
  for (size_t i = 0; i < tunings.size(); ++i) {
    const std::string label = RunLabel(i, tunings.size());
    // `runs` is still empty here, so the first tuning given becomes the first run of the
    // comparison.
    runs.push_back({label, tunings[i].string(),
                    player.Play(contents[i], o.policy, label,
                                label + ": " + tunings[i].filename().string(), err)});
  }
  return PublishComparison(o, runs, out, err);
}

int RunSimulate(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
                const std::optional<ProgressTerminal>& terminal) {
  // Checked before parsing, so help is given even when the other arguments are wrong.
  if (AsksForHelp(args)) {
    out << SimulateHelp();
    return 0;
  }
  auto parsed = ParseSimulateOptions(args);
  if (auto* error = std::get_if<SimulateOptionsError>(&parsed)) {
    err << "tavlon simulate: " << error->message << '\n'
        << kSimulateUsage << "(tavlon simulate --help: every option)\n";
    return 2;
  }
  const SimulateOptions& o = std::get<SimulateOptions>(parsed);
  // The report goes only to a regular file: a FIFO or device there is refused before any game.
  if (o.report) {
    if (const std::string kind = engine::NotARegularFile(*o.report); !kind.empty()) {
      err << "tavlon simulate: --report " << Shown(*o.report) << " is " << kind
          << ", not a regular file; it is left as it is\n";
      return kOutputRefusedExitCode;
    }
  }
  // An empty list means the option was not given. Merge and Compare rely on this test for having
  // at least one file.
  if (!o.merge.empty())
    return Merge(o, out, err);
  if (!o.compare.empty())
    return Compare(o, out, err, terminal);
  return Play(o, out, err, terminal);
}

} // namespace

// Without a terminal no progress bar is drawn, so `err` gets only whole lines.
int RunSimulateCommand(const std::vector<std::string_view>& args, std::ostream& out,
                       std::ostream& err) {
  return RunSimulate(args, out, err, std::nullopt);
}

int RunSimulateCommand(const std::vector<std::string_view>& args, std::ostream& out,
                       std::ostream& err, const ProgressTerminal& terminal) {
  return RunSimulate(args, out, err, terminal);
}

int RunSimulateCommand(int argc, char** argv) {
  std::vector<std::string_view> args;
  // Skips the program name and the command word after it. The views point into argv, which lasts
  // as long as the program.
  for (int i = 2; i < argc; ++i)
    args.emplace_back(argv[i]);
  return RunSimulate(args, std::cout, std::cerr, StandardErrorTerminal());
}

} // namespace app

/*
 * Checks the reader that turns an event log into counts and a printed report. Summarize reads the
 * rotated file and then the current one, validates each line and either counts it or records it as
 * bad; Print writes the result as text. PrintEventSummary joins the two for the command: 0 with a
 * report on the first stream, or 1 with a message on the second. Small helpers build log lines by
 * hand, so malformed ones can be made too, and one test reads what the real services wrote.
 */
#include "services/analytics/event_summary.hpp"

#include "services/analytics/event_log.hpp"
#include "services/analytics/local_app_measurement.hpp"
#include "services/analytics/local_product_analytics.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace services {
namespace {

using testing::TempFolder;
using testing::WriteAll;

// The fields are pasted in as raw JSON text without escaping, so a caller must supply valid JSON
// or break it on purpose. The callers here all leave seq at 1; the counts do not depend on it
// being unique.
std::string Line(const std::string& fields, int seq = 1) {
  return R"({"t":1766451234.5,"session":"0123456789abcdef","seq":)" + std::to_string(seq) + "," +
         fields + "}\n";
}

// Progression("Fail", 2) gives status Fail and p3 Level2, which the summary counts both under the
// text key Fail:Level2 and under level number 2.
std::string Progression(const std::string& status, int level) {
  return Line(R"("kind":"progression","status":")" + status +
              R"(","p1":"Tavlon","p2":"Episode1","p3":"Level)" + std::to_string(level) +
              R"(","score":0)");
}

std::string Design(const std::string& id) {
  return Line(R"("kind":"design","id":")" + id + "\"");
}

// The summary keys its ad counts by the placement, not by the action.
std::string Ad(const std::string& action, const std::string& placement) {
  return Line(R"("kind":"ad","action":")" + action +
              R"(","type":"RewardedVideo","network":"applovin","placement":")" + placement + "\"");
}

// The value goes in unquoted, so the caller picks its JSON type: 0.5 is a number, null is null,
// and text needs its own quotes.
std::string Impression(const std::string& value) {
  return Line(R"("kind":"measurement","name":"ad_impression","params":[["ad_platform","AppLovin"],)"
              R"(["ad_source","LocalNetwork"],["ad_unit_name","0123456789abcdef"],)"
              R"(["ad_format","REWARDED"],["value",)" +
              value + R"(],["currency","USD"]])");
}

std::string Measurement(const std::string& name) {
  return Line(R"("kind":"measurement","name":")" + name + R"(","params":[])");
}

// Two sessions over a rotated log: the older file first, with a line torn by a crash.
struct FixtureLog {
  // Must stay declared before path, because members are initialised in declaration order and path
  // is built from it.
  TempFolder folder;
  std::filesystem::path path = folder.path / "events.jsonl";

  FixtureLog() {
    WriteAll(RotatedEventLogPath(path),
             Progression("Start", 1) + Measurement("Level_1_Started") +
                 Design("Gameplay:Episode1:Level1") + Ad("Request", "rad_Requested") +
                 Ad("Loaded", "rad_Loaded") + Progression("Complete", 1) +
                 Measurement("Level_1_Completed") + Design("Gameplay:Episode1:Level1") +
                 R"({"t":1766451234.5,"session":"0123)"
                 "\n");
    // The current file holds eleven good lines and one bad one. With the eight good lines and the
    // torn one above, that makes 19 events and 2 bad lines.
    WriteAll(path, Progression("Start", 2) + Design("Gameplay:Episode1:Level2") +
                       Ad("Request", "rad_Requested") + Ad("Show", "rad_Show") +
                       Impression("0.00123456789") + Ad("Request", "rad_Requested") +
                       Impression("0.5") + Progression("Fail", 2) + "not json at all\n" +
                       Progression("Start", 2) + Progression("Start", 10) +
                       Design("Gameplay:No_Internt_Popup"));
  }
};

TEST(EventSummary, CountsAFixtureLogAcrossBothFiles) {
  FixtureLog log;
  const EventSummary summary = Summarize(log.path);

  EXPECT_FALSE(summary.error);
  EXPECT_EQ(summary.files,
            (std::vector<std::filesystem::path>{RotatedEventLogPath(log.path), log.path}));
  EXPECT_EQ(summary.events, 19u);
  EXPECT_EQ(summary.designEvents,
            (std::map<std::string, std::uint64_t>{{"Gameplay:Episode1:Level1", 2},
                                                  {"Gameplay:Episode1:Level2", 1},
                                                  {"Gameplay:No_Internt_Popup", 1}}));
  EXPECT_EQ(summary.adEvents, (std::map<std::string, std::uint64_t>{
                                  {"rad_Loaded", 1}, {"rad_Requested", 3}, {"rad_Show", 1}}));
  EXPECT_EQ(summary.measurementEvents,
            (std::map<std::string, std::uint64_t>{
                {"Level_1_Completed", 1}, {"Level_1_Started", 1}, {"ad_impression", 2}}));
  // These keys sort as text, which puts Level10 before Level2.
  EXPECT_EQ(summary.progressionEvents, (std::map<std::string, std::uint64_t>{{"Complete:Level1", 1},
                                                                             {"Fail:Level2", 1},
                                                                             {"Start:Level1", 1},
                                                                             {"Start:Level10", 1},
                                                                             {"Start:Level2", 2}}));
  // The counts are started, completed and failed. Keys are integers here, so level 10 comes after
  // level 2. Level 2 was started twice and failed once.
  EXPECT_EQ(summary.levels,
            (std::map<int, LevelCounts>{{1, {1, 1, 0}}, {2, {2, 0, 1}}, {10, {1, 0, 0}}}));
  EXPECT_EQ(summary.adRequests, 3u);
  EXPECT_EQ(summary.impressions, 2u);
  // Exact equality holds because the same two doubles are added in the same order, the order of
  // the file.
  EXPECT_EQ(summary.revenue, 0.00123456789 + 0.5);
  EXPECT_EQ(summary.impressionsWithoutValue, 0u);
  EXPECT_EQ(summary.badLines, 2u);
  ASSERT_TRUE(summary.firstBadLine);
  EXPECT_EQ(summary.firstBadLine->file, RotatedEventLogPath(log.path));
  // Only the first bad line is kept. The older file is read first, so it is the torn ninth line
  // there and not the later one in the current file; line numbers count from 1 within a file.
  EXPECT_EQ(summary.firstBadLine->line, 9u);
  EXPECT_EQ(summary.firstBadLine->reason, "not JSON");
}

TEST(EventSummary, PrintsAStableReadableReport) {
  FixtureLog log;
  std::ostringstream out;
  Print(Summarize(log.path), out);

  const std::string older = RotatedEventLogPath(log.path).string();
  // The whole text is compared, so any change to wording, order or spacing shows up here. The
  // revenue 0.50123456789 is rounded to six decimals for print only; the summary keeps the full
  // value.
  EXPECT_EQ(out.str(), "Event log: " + older + " " + log.path.string() +
                           "\n"
                           "Events: 19\n"
                           "Bad lines skipped: 2 (first: " +
                           older +
                           " line 9, not JSON)\n"
                           "Levels:\n"
                           "  Level1: started 1, completed 1, failed 0\n"
                           "  Level2: started 2, completed 0, failed 1\n"
                           "  Level10: started 1, completed 0, failed 0\n"
                           "Advertisements: requests 3, impressions 2, revenue 0.501235\n"
                           "Progression events:\n"
                           "  Complete:Level1: 1\n"
                           "  Fail:Level2: 1\n"
                           "  Start:Level1: 1\n"
                           "  Start:Level10: 1\n"
                           "  Start:Level2: 2\n"
                           "Design events:\n"
                           "  Gameplay:Episode1:Level1: 2\n"
                           "  Gameplay:Episode1:Level2: 1\n"
                           "  Gameplay:No_Internt_Popup: 1\n"
                           "Ad events:\n"
                           "  rad_Loaded: 1\n"
                           "  rad_Requested: 3\n"
                           "  rad_Show: 1\n"
                           "Measurement events:\n"
                           "  Level_1_Completed: 1\n"
                           "  Level_1_Started: 1\n"
                           "  ad_impression: 2\n");
}

TEST(EventSummary, SkipsEveryKindOfMalformedLineWithoutCountingAnyOfIt) {
  struct Case {
    std::string line;
    std::string reason;
  };
  // The reason names the check that failed. An empty line is bad too, and a negative seq is
  // treated like a missing one. In the ad_impression case with ["x"], a valid value comes before
  // the broken parameter, so a reader that counted as it went would already have added an
  // impression.
  const Case cases[] = {
      {"", "not JSON"},
      {R"({"t":1,"session":"s","seq":1,"kind":"design","id":"a")", "not JSON"},
      {"[1,2]", "not a JSON object"},
      {R"({"session":"s","seq":1,"kind":"design","id":"a"})", "missing t, session, seq or kind"},
      {R"({"t":1,"session":"s","seq":-1,"kind":"design","id":"a"})",
       "missing t, session, seq or kind"},
      {Line(R"("kind":"purchase","id":"a")"), "unknown kind \"purchase\""},
      {Line(R"("kind":"design","id":7)"), "no text field \"id\""},
      {Line(R"("kind":"design","id":"a","value":"high")"), "field \"value\" is not a number"},
      {Line(R"("kind":"progression","status":"Start","p1":"T","p2":"E","p3":"Level1","score":"0")"),
       "no integer field \"score\""},
      {Line(R"("kind":"progression","status":"Won","p1":"T","p2":"E","p3":"Level1","score":0)"),
       "unknown progression status \"Won\""},
      {Line(R"("kind":"ad","action":"Request","type":"Banner","network":"applovin")"),
       "no text field \"placement\""},
      {Line(R"("kind":"measurement","name":"ad_impression","params":[["value",1],["x"]])"),
       "a parameter is not a [name, text or number] pair"},
      {Line(R"("kind":"measurement","name":"ad_impression","params":{"value":1})"),
       "no array field \"params\""},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const auto path = folder.path / "events.jsonl";
    std::string line = c.line;
    // Line() ends with a newline and the literal cases do not. Dropping it here lets exactly one
    // be added below; a second would create an empty line, which counts as another bad line.
    if (line.ends_with('\n')) {
      line.pop_back();
    }
    // The good lines on both sides show that a bad line stops neither the counting before it nor
    // the reading after it.
    WriteAll(path, Design("before") + line + "\n" + Design("after"));

    const EventSummary summary = Summarize(path);

    EXPECT_EQ(summary.events, 2u) << c.line;
    EXPECT_EQ(summary.badLines, 1u) << c.line;
    ASSERT_TRUE(summary.firstBadLine) << c.line;
    EXPECT_EQ(summary.firstBadLine->line, 2u) << c.line;
    EXPECT_EQ(summary.firstBadLine->reason, c.reason) << c.line;
    EXPECT_EQ(summary.designEvents,
              (std::map<std::string, std::uint64_t>{{"after", 1}, {"before", 1}}))
        << c.line;
    // The counts are unsigned, so a zero sum means that each of them is zero.
    EXPECT_EQ(summary.impressions + summary.adRequests + summary.levels.size(), 0u) << c.line;
  }
}

TEST(EventSummary, CountsAnImpressionWithoutANumericValueApart) {
  TempFolder folder;
  const auto path = folder.path / "events.jsonl";
  // A null is what the log writes for NaN or infinity. The quoted 0.3 is text and is not
  // converted, so only 0.25 reaches the revenue while all three count as impressions.
  WriteAll(path, Impression("null") + Impression("\"0.3\"") + Impression("0.25"));

  const EventSummary summary = Summarize(path);

  EXPECT_EQ(summary.impressions, 3u);
  EXPECT_EQ(summary.impressionsWithoutValue, 2u);
  EXPECT_EQ(summary.revenue, 0.25);
  std::ostringstream out;
  Print(summary, out);
  EXPECT_NE(out.str().find("impressions without a numeric value: 2"), std::string::npos);
}

TEST(EventSummary, ReadsWhatTheAnalyticsServicesWrote) {
  TempFolder folder;
  const auto path = folder.path / "events.jsonl";
  EventLogSettings settings;
  settings.path = path;
  // Both services share this one log, so their events land in a single file in the order of the
  // calls.
  auto log = std::make_shared<EventLog>(settings);
  LocalProductAnalytics analytics({log});
  LocalAppMeasurement measurement({log});
  // Consent is set on each service separately and comes before the first event.
  analytics.SetHasUserConsent(true);
  measurement.SetHasUserConsent(true);
  analytics.Initialize();

  analytics.NewProgressionEvent(ProgressionStatus::Start, "Tavlon", "Episode1", "Level3", 0);
  measurement.LogEvent("Level_3_Started");
  analytics.NewDesignEvent("Gameplay:Episode1:Level3", 0.0f);
  analytics.NewAdEvent(AdAction::Request, AdType::Interstitial, "applovin", "iad_Requested");
  const std::vector<Parameter> params = {
      {"ad_platform", "AppLovin"}, {"value", 0.00123456789}, {"currency", "USD"}};
  measurement.LogEvent("ad_impression", params);
  analytics.NewProgressionEvent(ProgressionStatus::Complete, "Tavlon", "Episode1", "Level3", 0);

  const EventSummary summary = Summarize(path);
  // Six event calls give six events; setting consent and Initialize add no line.
  EXPECT_EQ(summary.events, 6u);
  EXPECT_EQ(summary.badLines, 0u);
  EXPECT_EQ(summary.levels, (std::map<int, LevelCounts>{{3, {1, 1, 0}}}));
  EXPECT_EQ(summary.adRequests, 1u);
  EXPECT_EQ(summary.impressions, 1u);
  // The value passed through text and back without losing a bit, and with a single impression
  // there is no rounding from a sum.
  EXPECT_EQ(summary.revenue, 0.00123456789);
  EXPECT_EQ(summary.designEvents.at("Gameplay:Episode1:Level3"), 1u);
}

TEST(EventSummary, AMissingLogIsAClearErrorForTheCommand) {
  TempFolder folder;
  const auto path = folder.path / "events.jsonl";
  std::ostringstream out;
  std::ostringstream err;

  EXPECT_EQ(PrintEventSummary(path, out, err), 1);

  EXPECT_EQ(out.str(), "");
  // The message names both paths, because either file alone would have been enough.
  EXPECT_EQ(err.str(), "tavlon events: no event log at " + path.string() + " (nor " +
                           RotatedEventLogPath(path).string() + ")\n");
}

// Text from the log once reached the terminal raw: a design id could retitle the window and
// clear the screen.
TEST(EventSummary, TheReportEscapesControlCharactersFromTheLog) {
  TempFolder folder;
  const auto path = folder.path / "events.jsonl";
  WriteAll(
      path,
      Design(R"(x\u001b]0;owned\u0007\u001b[2J\u009b31m)") +
          Line(R"("kind":"progression","status":"\u001b[5m","p1":"","p2":"","p3":"","score":0)"));
  std::ostringstream out, err;
  EXPECT_EQ(PrintEventSummary(path, out, err), 0);
  const std::string report = out.str();
  EXPECT_EQ(report.find('\x1b'), std::string::npos) << report;
  EXPECT_EQ(report.find('\x07'), std::string::npos) << report;
  // U+009B is a control character too and takes two bytes in UTF-8, so a check for bytes below
  // 0x20 alone would let it through.
  EXPECT_EQ(report.find("\xc2\x9b"), std::string::npos) << report;
  EXPECT_NE(report.find(R"(x\u001b]0;owned\u0007\u001b[2J\xc2\x9b31m: 1)"), std::string::npos)
      << report;
  EXPECT_NE(report.find(R"(unknown progression status "\u001b[5m")"), std::string::npos) << report;
}

TEST(EventSummary, SomethingThatIsNoEventLogIsAnErrorForTheCommand) {
  TempFolder folder;
  const auto notes = folder.path / "notes.txt";
  WriteAll(notes, "dear diary\nnothing happened\n");
  const auto nested = folder.path / "nested.jsonl";
  // 200,000 unclosed brackets must end in an ordinary error and not exhaust the stack through
  // nesting.
  WriteAll(nested, std::string(200'000, '[') + "\n");
  struct Case {
    std::filesystem::path path;
    std::string error;
  };
  const Case cases[] = {
      {folder.path, folder.path.string() + " is a folder, not an event log"},
      {notes, notes.string() +
                  " is not an event log: none of its 2 line(s) is an event (line 1 of " +
                  notes.string() + ": not JSON)"},
      {nested, nested.string() + " is not an event log: none of its 1 line(s) is an event"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(PrintEventSummary(c.path, out, err), 1) << c.path;
    EXPECT_EQ(out.str(), "");
    // rfind with position 0 can match only at the start, so this is a prefix check and the nested
    // case need not spell out the parser's reason.
    EXPECT_EQ(err.str().rfind("tavlon events: " + c.error, 0), 0u) << err.str();
  }
  // An empty log is a log: the game has not written to it yet.
  const auto empty = folder.path / "empty.jsonl";
  WriteAll(empty, "");
  std::ostringstream out, err;
  // With no lines at all, the complaint that none of them is an event must not apply.
  EXPECT_EQ(PrintEventSummary(empty, out, err), 0) << err.str();
}

TEST(EventSummary, AnUnreadableLogIsAnErrorForTheCommand) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root reads every file";
  TempFolder folder;
  const auto path = folder.path / "events.jsonl";
  WriteAll(path, Design("secret"));
  std::filesystem::permissions(path, std::filesystem::perms::none);
  std::ostringstream out, err;
  EXPECT_EQ(PrintEventSummary(path, out, err), 1);
  // The tail is the system's own text for the error, so the cause has to be passed on. The file
  // exists here, which must not be reported as a missing log.
  EXPECT_EQ(err.str(), "tavlon events: " + path.string() + " cannot be read: Permission denied\n");
}

TEST(EventSummary, AnOlderFileAloneIsStillRead) {
  TempFolder folder;
  const auto path = folder.path / "events.jsonl";
  // Only the rotated file is written, the state in which a log has been moved aside and nothing
  // new has followed.
  WriteAll(RotatedEventLogPath(path), Design("only"));
  std::ostringstream out;
  std::ostringstream err;

  EXPECT_EQ(PrintEventSummary(path, out, err), 0);

  EXPECT_EQ(err.str(), "");
  EXPECT_NE(out.str().find("  only: 1\n"), std::string::npos) << out.str();
}

} // namespace
} // namespace services

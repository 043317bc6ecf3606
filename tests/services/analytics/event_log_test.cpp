/*
 * Checks the event log through real files in temporary folders: what a line holds, how events are
 * numbered, when a full file is moved aside and which files are refused. The usual path is
 * settings for a file, a log built on them, some writes, then reading the file back with each line
 * parsed as JSON, so a damaged line fails the test by itself. The clock is fixed, while session
 * ids differ between logs and are compared by shape or with the log's own. Problems arrive in a
 * captured sink, where one message is expected however many events are affected.
 */
#include "services/analytics/event_log.hpp"

#include "test_support.hpp"
#include "tests/support/fifo_watch.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace services {
namespace {

using nlohmann::json;
using testing::CapturedLog;
using testing::ReadLines;
using testing::TempFolder;

std::vector<json> ReadEvents(const std::filesystem::path& file) {
  std::vector<json> events;
  for (const std::string& line : ReadLines(file)) {
    events.push_back(json::parse(line)); // throws, and fails the test, on a line that is not JSON
  }
  return events;
}

// The quarter second has an exact binary form, so the time can be compared for equality after its
// trip through JSON. The clock holds its own copy of `now` and can outlive this call.
EventLogSettings SettingsAt(const std::filesystem::path& path, double now = 1766451234.25) {
  EventLogSettings settings;
  settings.path = path;
  settings.clock = [now] { return now; };
  return settings;
}

// Exactly 16 lower-case hex digits; a capital letter fails.
bool IsSessionId(const std::string& text) {
  return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(EventLog, WritesOneFlushedJsonObjectPerEvent) {
  TempFolder folder;
  // The two folders in between are not made here, so the log has to create them.
  const auto path = folder.path / "data" / "tavlon" / "events.jsonl";
  EventLog log(SettingsAt(path));
  log.Write(DesignEvent{"Gameplay:Episode1:Level1", 0.0f});
  log.Write(AdEvent{AdAction::Loaded, AdType::Interstitial, "applovin", "iad_Loaded"});

  // Read while the log is still open: each event is on disk as soon as Write returns.
  const std::vector<json> events = ReadEvents(path);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["t"], 1766451234.25);
  EXPECT_TRUE(IsSessionId(events[0]["session"])) << events[0]["session"];
  EXPECT_EQ(events[1]["session"], events[0]["session"]);
  EXPECT_EQ(events[0]["seq"], 1);
  EXPECT_EQ(events[1]["seq"], 2);
  EXPECT_EQ(events[0]["kind"], "design");
  EXPECT_EQ(events[0]["id"], "Gameplay:Episode1:Level1");
  EXPECT_EQ(events[1]["kind"], "ad");
  EXPECT_EQ(events[1]["placement"], "iad_Loaded");
  // The closing line end is checked on the raw bytes, since it is what lets the next append start
  // on a line of its own.
  EXPECT_EQ(testing::ReadAll(path).back(), '\n');
}

TEST(EventLog, ANewSessionAppendsToTheSameFileWithItsOwnSequence) {
  TempFolder folder;
  const auto path = folder.path / "events.jsonl";
  std::string firstSession;
  {
    EventLog first(SettingsAt(path, 100.0));
    firstSession = first.SessionId();
    first.Write(DesignEvent{"a", {}});
    first.Write(DesignEvent{"b", {}});
  }
  EventLog second(SettingsAt(path, 200.0));
  second.Write(DesignEvent{"c", {}});

  const std::vector<json> events = ReadEvents(path);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_NE(second.SessionId(), firstSession);
  const std::vector<std::string> sessions = {firstSession, firstSession, second.SessionId()};
  // The numbers start again at 1 with the new session, so an event is identified by session and
  // number together.
  const std::vector<int> seqs = {1, 2, 1};
  const std::vector<std::string> ids = {"a", "b", "c"};
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i]["session"], sessions[i]) << i;
    EXPECT_EQ(events[i]["seq"], seqs[i]) << i;
    EXPECT_EQ(events[i]["id"], ids[i]) << i;
  }
  EXPECT_EQ(events[2]["t"], 200.0);
}

TEST(EventLog, MovesAFullFileAsideAndKeepsExactlyOneOlderFile) {
  TempFolder folder;
  const auto path = folder.path / "events.jsonl";
  EventLogSettings settings = SettingsAt(path);
  // Measures a line shaped like those written below: 82 bytes with its line end, so the limit is
  // 246. The sum holds only while the number has one digit and the id one letter, and a tenth
  // event would already be longer.
  const std::size_t lineBytes =
      std::string(R"({"t":1766451234.25,"session":"0123456789abcdef","seq":1,"kind":"design",)"
                  R"("id":"e"})"
                  "\n")
          .size();
  settings.maxFileBytes = 3 * lineBytes; // three events to a file
  EventLog log(settings);
  // Events 1 to 3 fill the file. Event 4 moves them aside, and event 7 moves 4 to 6 over them,
  // which leaves 7 and 8 in the current file and drops 1 to 3 for good.
  for (int i = 1; i <= 8; ++i) {
    log.Write(DesignEvent{"e", {}});
  }

  const auto seqsIn = [](const std::filesystem::path& file) {
    std::vector<int> seqs;
    for (const json& event : ReadEvents(file)) {
      seqs.push_back(event["seq"]);
    }
    return seqs;
  };
  EXPECT_EQ(seqsIn(path), (std::vector<int>{7, 8}));
  EXPECT_EQ(seqsIn(RotatedEventLogPath(path)), (std::vector<int>{4, 5, 6}));
  EXPECT_LE(std::filesystem::file_size(RotatedEventLogPath(path)), settings.maxFileBytes);
  // Comparing the whole folder also rules out a second older file or a leftover temporary one.
  std::set<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
    files.insert(entry.path().filename());
  }
  EXPECT_EQ(files, (std::set<std::filesystem::path>{"events.jsonl", "events.jsonl.1"}));
}

TEST(EventLog, ALineLongerThanTheLimitIsStillWritten) {
  TempFolder folder;
  const auto path = folder.path / "events.jsonl";
  EventLogSettings settings = SettingsAt(path);
  // Every line is longer than this. An empty file still takes one, so the first event goes in, and
  // the second moves it aside before being written.
  settings.maxFileBytes = 10;
  EventLog log(settings);
  log.Write(DesignEvent{"first", {}});
  log.Write(DesignEvent{"second", {}});

  ASSERT_EQ(ReadEvents(path).size(), 1u);
  EXPECT_EQ(ReadEvents(path)[0]["id"], "second");
  EXPECT_EQ(ReadEvents(RotatedEventLogPath(path))[0]["id"], "first");
}

TEST(EventLog, WritesFromManyThreadsNeverInterleave) {
  if (!testing::kHasThreads) {
    GTEST_SKIP() << "no threads in this build";
  }
  TempFolder folder;
  const auto path = folder.path / "events.jsonl";
  EventLog log(SettingsAt(path));
  constexpr int kThreads = 4;
  constexpr int kEach = 250;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The log is shared by reference and outlives the threads, which are joined below. `t` is
    // copied, since the loop changes it while threads are already running.
    threads.emplace_back([&log, t] {
      for (int i = 0; i < kEach; ++i) {
        log.Write(MeasurementEvent{"thread" + std::to_string(t), {{"i", double(i)}}});
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }

  // A set drops repeats, so 1000 entries running from 1 to 1000 mean no number was missed or given
  // twice. Two lines mixed together would already have failed to parse in ReadEvents.
  std::set<int> seqs;
  std::map<std::string, int> perThread;
  for (const json& event : ReadEvents(path)) {
    seqs.insert(event["seq"].get<int>());
    ++perThread[event["name"]];
  }
  ASSERT_EQ(seqs.size(), std::size_t{kThreads * kEach});
  EXPECT_EQ(*seqs.begin(), 1);
  EXPECT_EQ(*seqs.rbegin(), kThreads * kEach);
  for (const auto& [name, count] : perThread) {
    EXPECT_EQ(count, kEach) << name;
  }
}

TEST(EventLog, AnUnwritableLogSaysSoOnceAndDoesNotThrow) {
  TempFolder folder;
  // A plain file stands where the log needs a folder. That stops even a root user, whom missing
  // permissions would not.
  testing::WriteAll(folder.path / "not-a-folder", "x");
  CapturedLog errors;
  EventLogSettings settings = SettingsAt(folder.path / "not-a-folder" / "events.jsonl");
  settings.errors = errors.Sink();
  EventLog log(settings);

  EXPECT_NO_THROW(log.Write(DesignEvent{"a", {}}));
  EXPECT_NO_THROW(log.Write(DesignEvent{"b", {}}));

  const auto lines = errors.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("not-a-folder/events.jsonl"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("events are lost"), std::string::npos) << lines[0];
}

TEST(EventLog, AnEarlierTornLineDoesNotSpoilTheNextEvent) {
  TempFolder folder;
  const auto path = folder.path / "events.jsonl";
  // The text ends mid-word with no line end. Appending straight after it would join the new event
  // to the torn one and lose both.
  testing::WriteAll(path, R"({"t":1,"session":"0123456789abcdef","seq":1,"kind":"des)");
  EventLog log(SettingsAt(path));
  log.Write(DesignEvent{"after", {}});

  const auto lines = ReadLines(path);
  // The torn line stays as it was. Only the second is parsed, because ReadEvents would throw on
  // the first.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json::parse(lines[1])["id"], "after");
}

// Once the game hung in open() on a FIFO at the log's path, and appended to whatever file was
// there. Only an event log of ours is appended to: another program's file, through a link or
// not, and anything but a regular file are left as they are, said once, never waited on.
TEST(EventLog, WritesOnlyToAnEventLogOfOurs) {
  TempFolder folder;
  const auto fifo = folder.path / "fifo.jsonl";
  if (!testing_support::MakeFifo(fifo)) {
    GTEST_SKIP() << "this file system has no FIFOs";
  }
  testing::WriteAll(folder.path / "notes.txt", "my notes\n");
  std::filesystem::create_symlink(folder.path / "notes.txt", folder.path / "link.jsonl");
  struct Case {
    std::filesystem::path path;
    const char* says;
  };
  const Case cases[] = {
      {fifo, "is a FIFO, not a regular file; no event is written there this session"},
      {folder.path / "notes.txt", "is not an event log of the game"},
      {folder.path / "link.jsonl", "is not an event log of the game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    CapturedLog errors;
    EventLogSettings settings = SettingsAt(c.path);
    settings.errors = errors.Sink();
    EventLog log(settings);
    // Opening a FIFO for writing normally waits until someone opens it for reading, so both writes
    // have to return with nobody there. The same guard runs around the other two cases, which do
    // not touch the FIFO.
    EXPECT_TRUE(testing_support::ReturnsWithoutTheOtherEnd(fifo, [&] {
      log.Write(DesignEvent{"a", {}});
      log.Write(DesignEvent{"b", {}});
    }));
    const auto lines = errors.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    // The same verdict has to come from the path alone, without building a log.
    EXPECT_TRUE(EventLogFileProblem(c.path).has_value()) << "refused before a run too";
  }
  EXPECT_EQ(testing::ReadAll(folder.path / "notes.txt"), "my notes\n");
  // symlink_status looks at the entry itself, so this also shows that the FIFO was not replaced by
  // a regular file.
  EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
}

// The log's first write cut short is still ours; a full log is moved to "<path>.1" only when
// that is ours too.
TEST(EventLog, RotatesOnlyOverAnOlderLogOfOurs) {
  TempFolder folder;
  const auto path = folder.path / "events.jsonl";
  EXPECT_EQ(EventLogFileProblem(path), std::nullopt) << "nothing there yet";
  testing::WriteAll(path, R"({"t":17)");
  EXPECT_EQ(EventLogFileProblem(path), std::nullopt) << "a first line cut short";
  // Emptied again, so the first event below goes into a file with nothing in it.
  testing::WriteAll(path, "");
  testing::WriteAll(RotatedEventLogPath(path), "someone else's\n");
  CapturedLog errors;
  EventLogSettings settings = SettingsAt(path);
  settings.errors = errors.Sink();
  settings.maxFileBytes = 10;
  EventLog log(settings);
  // With a limit of 10 bytes the second and third events each find the file full. The move is
  // refused both times, all three end up in one file, and the refusal is reported once.
  log.Write(DesignEvent{"first", {}});
  log.Write(DesignEvent{"second", {}});
  log.Write(DesignEvent{"third", {}});
  EXPECT_EQ(testing::ReadAll(RotatedEventLogPath(path)), "someone else's\n");
  EXPECT_EQ(ReadEvents(path).size(), 3u) << "the full log keeps growing rather than lose events";
  const auto lines = errors.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("is not an event log of the game"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("it keeps growing"), std::string::npos) << lines[0];
}

TEST(EventLog, DefaultPathFollowsTheUsersDataFolder) {
  using Environment = std::map<std::string, std::string>;
  struct Case {
    Environment environment;
    std::optional<std::filesystem::path> path;
  };
  // XDG_DATA_HOME wins when it is an absolute path. Set but empty, or relative, it is passed over
  // for HOME, and without an absolute HOME there is no path at all.
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/p"}}, "/data/tavlon/events.jsonl"},
      {{{"HOME", "/home/p"}}, "/home/p/.local/share/tavlon/events.jsonl"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/tavlon/events.jsonl"},
      {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/p"}},
       "/home/p/.local/share/tavlon/events.jsonl"},
      {{{"HOME", "relative"}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    // Keeps an unset variable (nullopt) apart from one set to an empty text, since the table has a
    // case for each.
    const auto path = DefaultEventLogPath([&](const char* name) -> std::optional<std::string> {
      const auto it = c.environment.find(name);
      return it == c.environment.end() ? std::nullopt : std::optional(it->second);
    });
    EXPECT_EQ(path, c.path) << (c.path ? c.path->string() : "none");
  }
}

} // namespace
} // namespace services

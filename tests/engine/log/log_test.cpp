/*
 * Checks the log's two outputs: the bounded buffer, read back through Lines, Count and Contains,
 * and the echo to stderr, which adds prefixes and escapes. Tests of the echo capture stderr around
 * the logging calls and skip where that cannot work; the others turn the echo off first, so their
 * lines stay out of the test output. QuotedForLog, which makes text fit to stand inside one log
 * line, is tested at the end.
 */
#include "engine/log/log.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/engine_test_support.hpp"
#include "tests/support/printable_check.hpp"

namespace engine {
namespace {

// GoogleTest captures stderr by redirecting file descriptor 2, which the web toolchain's
// console output does not go through.
#ifdef __EMSCRIPTEN__
#define SKIP_WITHOUT_STDERR_CAPTURE() GTEST_SKIP() << "stderr cannot be captured here"
#else
// A macro in both forms, because GTEST_SKIP returns from the function it stands in and so has to
// expand inside the test body.
#define SKIP_WITHOUT_STDERR_CAPTURE() static_cast<void>(0)
#endif

TEST(Log, StoresLinesExactlyAndPrefixesOnlyTheConsole) {
  SKIP_WITHOUT_STDERR_CAPTURE();
  Log log;
  testing::internal::CaptureStderr();
  log.Info("Sound Default Values Implemented");
  log.Warning("tween target missing");
  log.Error("no method named 'Roll'");
  const std::string console = testing::internal::GetCapturedStderr();

  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"Sound Default Values Implemented", "tween target missing",
                                      "no method named 'Roll'"}));
  EXPECT_EQ(console, "Sound Default Values Implemented\n"
                     "warning: tween target missing\n"
                     "error: no method named 'Roll'\n");
}

TEST(Log, ConsoleShowsOneLinePerEntryEvenWithNewlines) {
  SKIP_WITHOUT_STDERR_CAPTURE();
  Log log;
  testing::internal::CaptureStderr();
  log.Error("first\nerror: forged\r");
  const std::string console = testing::internal::GetCapturedStderr();

  // Both control characters come out as a backslash and a letter, so the one real newline is the
  // entry's own end and "error: forged" cannot pass for a separate entry.
  EXPECT_EQ(console, "error: first\\nerror: forged\\r\n");
  EXPECT_EQ(log.Lines().at(0), "first\nerror: forged\r");
}

TEST(Log, EchoOffKeepsTheBufferButWritesNothing) {
  SKIP_WITHOUT_STDERR_CAPTURE();
  Log log;
  log.SetEchoToStderr(false);
  testing::internal::CaptureStderr();
  log.Error("quiet");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(log.EchoToStderr());
  EXPECT_TRUE(log.Contains("quiet"));
}

TEST(Log, ContainsMatchesFragmentsAndCountMatchesWholeLines) {
  Log log;
  log.SetEchoToStderr(false);
  log.Info("Player has no music key value has been assign");
  log.Info("Player has no music key value has been assign");
  log.Info("music");

  EXPECT_TRUE(log.Contains("no music key"));
  EXPECT_FALSE(log.Contains("no sound key"));
  EXPECT_EQ(log.Count("Player has no music key value has been assign"), 2u);
  // The two longer lines also contain "music", but Count compares whole lines, so just the third
  // is counted.
  EXPECT_EQ(log.Count("music"), 1u);
  EXPECT_EQ(log.Count("Player has no music"), 0u);
}

TEST(Log, KeepsOnlyTheNewestLines) {
  Log log(3);
  log.SetEchoToStderr(false);
  for (const char* line : {"1", "2", "3", "4", "5"})
    log.Info(line);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"3", "4", "5"}));
}

TEST(Log, DefaultBoundIsTenThousandLines) {
  Log log;
  log.SetEchoToStderr(false);
  for (int i = 0; i < 10'005; ++i)
    log.Info(std::to_string(i));
  ASSERT_EQ(log.Lines().size(), 10'000u);
  EXPECT_EQ(log.Lines().front(), "5");
  EXPECT_EQ(log.Lines().back(), "10004");
}

TEST(Log, KeepsTheNewestLinesInOrderOverManyTurnsOfTheBuffer) {
  for (const std::size_t bound : {1u, 2u, 7u}) {
    SCOPED_TRACE(testing::Message() << "bound " << bound);
    Log log(bound);
    log.SetEchoToStderr(false);
    // A plain model of the buffer: append, then drop the front once over the bound. Comparing
    // after each line covers the filling phase as well as each later replacement.
    std::vector<std::string> expected;
    for (int i = 0; i < 23; ++i) {
      log.Info(std::to_string(i));
      expected.push_back(std::to_string(i));
      if (expected.size() > bound)
        expected.erase(expected.begin());
      ASSERT_EQ(log.Lines(), expected) << "after line " << i;
    }
    EXPECT_EQ(log.Count("22"), 1u);
    EXPECT_FALSE(log.Contains("15"));
  }
}

// The dependency check logs from its worker while the game reads the log on the main thread:
// every copy the reader takes is whole, a run of consecutive lines ending at the newest.
TEST(Log, LinesAreAWholeCopyWhileAnotherThreadLogs) {
  if (!engine_tests::kBuildHasThreads)
    GTEST_SKIP() << "this build has no threads";
  Log log(64);
  log.SetEchoToStderr(false);
  constexpr int kLines = 100'000;
  const std::string tail = " of the worker, long enough to live on the heap";
  std::atomic<bool> writing{true};
  std::thread writer([&] {
    for (int i = 0; i < kLines; ++i)
      log.Info("line " + std::to_string(i) + tail);
    writing = false;
  });
  int torn = 0;
  int reads = 0;
  // The second condition forces at least one read even if the writer finishes before this loop
  // first tests the flag.
  while (writing || reads == 0) {
    const std::vector<std::string> lines = log.Lines();
    ++reads;
    int previous = -1;
    for (const std::string& line : lines) {
      // Skips the five characters of "line "; atoi stops at the space before the tail. A copy may
      // start at a later number once old lines are dropped, so the step of one is checked from its
      // second line on.
      const int n = std::atoi(line.c_str() + 5);
      torn += line.rfind("line ", 0) != 0 || (previous >= 0 && n != previous + 1);
      previous = n;
    }
    torn += lines.size() > 64u;
  }
  writer.join();
  EXPECT_EQ(torn, 0) << "in " << reads << " reads";
  EXPECT_EQ(log.Lines().back(), "line " + std::to_string(kLines - 1) + tail);
}

TEST(Log, ClearEmptiesTheBuffer) {
  Log log;
  log.SetEchoToStderr(false);
  log.Info("a");
  log.Clear();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(log.Contains("a"));
  log.Info("b");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"b"});
}

TEST(QuotedForLog, EscapesWhatCouldBreakTheLineAndCutsLongText) {
  EXPECT_EQ(QuotedForLog("plain"), "\"plain\"");
  EXPECT_EQ(QuotedForLog("a\"b\\c\nd\x7f"), R"("a\"b\\c\nd\u007f")");
  EXPECT_EQ(QuotedForLog("\xE2\x82\xAC"), "\"\xE2\x82\xAC\"");
  EXPECT_EQ(QuotedForLog("abcdef", 3), "\"abc\"...");
  EXPECT_EQ(QuotedForLog("abc", 3), "\"abc\"");
  // The limit counts bytes: 2 falls inside the three-byte character after "a", so the cut moves
  // back to a whole character.
  EXPECT_EQ(QuotedForLog("a\xE2\x82\xAC", 2), "\"a\"...");
}

// Once let through: a C1 control (U+009B steers a terminal as ESC [ does) and bytes that are not
// UTF-8, in quoted text and on the console alike.
TEST(QuotedForLog, TheConsoleAndQuotedTextEscapeEveryControlCharacter) {
  SKIP_WITHOUT_STDERR_CAPTURE();
  const std::string& hostile = testing_support::kControlCharacters;
  // The literal is split because a hex escape takes in all the hex digits that follow it: unsplit,
  // "31" would become part of \x9B.
  EXPECT_EQ(QuotedForLog("\xC2\x9B"
                         "31m"),
            R"("\xc2\x9b31m")");
  EXPECT_TRUE(testing_support::IsPrintable(QuotedForLog(hostile, 1000)));
  Log log;
  testing::internal::CaptureStderr();
  log.Warning(hostile);
  log.Error("file " + QuotedForLog(hostile));
  const std::string console = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(testing_support::IsPrintable(console));
  EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 2);
  EXPECT_EQ(log.Lines().at(0), hostile) << "the buffer keeps the message as it was given";
}

} // namespace
} // namespace engine

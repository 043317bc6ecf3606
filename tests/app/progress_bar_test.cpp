// The simulator's progress bar: the line it draws, how often it redraws, and that it leaves its
// line clean for a message (tests/e2e/simulate_progress_test.cpp: only a terminal gets one).
#include "app/progress_bar.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(ProgressLine, ShowsTheCountTheRunThePaceAndTheTimeLeft) {
  struct Case {
    std::uint64_t done, total;
    double seconds;
    const char* label;
    int columns;
    const char* line;
  };
  const Case cases[] = {
      {0, 1000, 0.0, "", 80, "[........................................]    0/1000 games"},
      // No pace in the first second: it would be the first games' start-up.
      {3, 1000, 0.5, "A: tuning.json", 80,
       "[........................................]    3/1000 games, A: tuning.json"},
      {350, 1000, 15.0, "shard 3/16", 120,
       "[##############..........................]  350/1000 games, shard 3/16, 23.3 games/s, "
       "0:28 left"},
      {10, 1000000, 10.0, "", 120,
       "[........................................]      10/1000000 games, 1.0 games/s, "
       "277:46:30 left"},
      {1000, 1000, 40.0, "--ads none", 120,
       "[########################################] 1000/1000 games, --ads none, 25.0 games/s"},
      // A narrow terminal shortens the bar, a very narrow one drops it and cuts the counts.
      {500, 1000, 0.0, "", 30, "[#####......]  500/1000 games"},
      {500, 1000, 20.0, "", 30, " 500/1000 games, 25.0 games/s"},
      {1, 2, 0.0, "", 1, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(app::ProgressLine(c.done, c.total, c.seconds, c.label, c.columns), c.line)
        << c.done << "/" << c.total << " at " << c.columns << " columns";
}

TEST(ProgressLine, NeverFillsTheTerminalsLastColumn) {
  for (int columns = 1; columns <= 160; ++columns) {
    const std::string line =
        app::ProgressLine(123456, 1000000, 3600.0, "B: cheaper_refills.json", columns);
    EXPECT_LT(static_cast<int>(line.size()), columns) << line;
  }
}

struct Terminal {
  double now = 100.0;
  int columns = 80;
  app::ProgressTerminal Make() {
    return {[this] { return columns; }, [this] { return now; }};
  }
};

// The frames written so far: what follows each carriage return.
std::vector<std::string> Frames(const std::string& written) {
  std::vector<std::string> frames;
  std::istringstream in(written);
  for (std::string frame; std::getline(in, frame, '\r');)
    if (!frame.empty())
      frames.push_back(frame);
  return frames;
}

TEST(ProgressBar, RedrawsEachHundredthOrAfterHalfASecond) {
  Terminal terminal;
  std::ostringstream out;
  app::ProgressBar bar(out, 1000, terminal.Make());
  for (std::uint64_t done = 1; done <= 25; ++done)
    bar.Update(done);
  // The first game, then 10 and 20 (each a hundredth further).
  auto frames = Frames(out.str());
  ASSERT_EQ(frames.size(), 3u) << out.str();
  EXPECT_NE(frames[0].find(" 1/1000 games"), std::string::npos) << frames[0];
  EXPECT_NE(frames[2].find(" 20/1000 games"), std::string::npos) << frames[2];
  EXPECT_TRUE(frames[2].ends_with("\033[K")) << "the rest of a longer line is erased";

  // A worker that reports a smaller count late moves nothing back.
  bar.Update(15);
  EXPECT_EQ(Frames(out.str()).size(), 3u);
  // A slow run still shows its pace: half a second later the next game redraws.
  terminal.now += 0.6;
  bar.Update(26);
  frames = Frames(out.str());
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_NE(frames[3].find(" 26/1000 games"), std::string::npos) << frames[3];
  bar.Update(1000);
  EXPECT_NE(Frames(out.str()).back().find(" 1000/1000 games"), std::string::npos);
}

TEST(ProgressBar, LeavesItsLineCleanForAMessageAndComesBackAfter) {
  Terminal terminal;
  std::ostringstream out;
  {
    app::ProgressBar bar(out, 4, terminal.Make());
    bar.Clear();
    EXPECT_EQ(out.str(), "") << "nothing drawn, nothing to erase";
    bar.Update(2);
    bar.Clear();
    out << "A: 2 games\n";
    bar.SetLabel("B: cheap.json");
    bar.Update(3);
    EXPECT_NE(out.str().find("\r\033[KA: 2 games\n\r["), std::string::npos) << out.str();
    EXPECT_TRUE(Frames(out.str()).back().starts_with("[##############################.........."
                                                     "] 3/4 games, B: cheap.json"))
        << out.str();
  }
  EXPECT_TRUE(out.str().ends_with("\033[K\r\033[K")) << "gone when the command ends";
}

TEST(ProgressBar, FollowsTheTerminalsWidth) {
  Terminal terminal;
  std::ostringstream out;
  app::ProgressBar bar(out, 100, terminal.Make());
  bar.Update(50);
  terminal.columns = 30;
  bar.Update(51);
  const auto frames = Frames(out.str());
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], "[######.......]  51/100 games\033[K");
}

} // namespace

/*
 * Formats and redraws one line of progress. Update decides under the mutex whether a report is
 * worth drawing, and ProgressLine builds the text from the counts, the elapsed time and the
 * current width. Time and width come through the callbacks of ProgressTerminal, and elapsed time
 * is measured from the construction of the bar. Destroying the bar takes its line off the
 * terminal.
 */
#include "app/progress_bar.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace app {

namespace {

constexpr int kBarWidth = 40;
constexpr int kNarrowestBar = 10;
constexpr double kRedrawSeconds = 0.5;
// A rate and a time left read from less than this are mostly the first games' start-up.
constexpr double kPaceAfterSeconds = 1.0;

// Rounds to whole seconds and treats a negative time as zero; hours appear only from 3600 on, so
// 75 gives 1:15 and 3725 gives 1:02:05.
std::string Duration(double seconds) {
  const auto whole = static_cast<unsigned long long>(std::llround(std::max(seconds, 0.0)));
  char text[32];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", whole / 3600, whole / 60 % 60,
                  whole % 60);
  else
    std::snprintf(text, sizeof text, "%llu:%02llu", whole / 60, whole % 60);
  return text;
}

std::string Counts(std::uint64_t done, std::uint64_t total, double seconds,
                   std::string_view label) {
  // The count keeps its width as it grows, so the bar beside it does not jump.
  const std::string all = std::to_string(total), so_far = std::to_string(done);
  // Pads on the left to the width of the total: 7 of 1000 gets three spaces. The min keeps the
  // unsigned subtraction from wrapping if `done` has more digits than `total`.
  std::string text = std::string(all.size() - std::min(all.size(), so_far.size()), ' ') + so_far +
                     "/" + all + " games";
  if (!label.empty())
    text += ", " + std::string(label);
  if (done > 0 && seconds >= kPaceAfterSeconds) {
    char pace[48];
    std::snprintf(pace, sizeof pace, ", %.1f games/s", static_cast<double>(done) / seconds);
    text += pace;
    // Assumes the rest goes at the average pace so far: 250 of 1000 after 10 s leaves 10 * 750 /
    // 250 = 30 s. The test also keeps `total - done` from wrapping.
    if (done < total)
      text += ", " +
              Duration(seconds * static_cast<double>(total - done) / static_cast<double>(done)) +
              " left";
  }
  return text;
}

} // namespace

bool IsTerminal(int fd) {
  return isatty(fd) == 1;
}

std::optional<ProgressTerminal> StandardErrorTerminal() {
  if (isatty(STDERR_FILENO) != 1)
    return std::nullopt;
  ProgressTerminal terminal;
  terminal.columns = [] {
    winsize size{};
    // A failed query and a reported width of 0 both fall back to 80 columns.
    return ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? int{size.ws_col} : 80;
  };
  terminal.seconds = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  return terminal;
}

std::string ProgressLine(std::uint64_t done, std::uint64_t total, double seconds,
                         std::string_view label, int columns) {
  const std::string counts = Counts(done, total, seconds, label);
  const int room = columns - 1;
  // The 3 covers the two brackets and the space after them. With 80 columns and 30 characters of
  // counts, 79 - 30 - 3 = 46 is capped to 40; below kNarrowestBar the counts stand alone, cut to
  // fit.
  const int bar = std::min(kBarWidth, room - static_cast<int>(counts.size()) - 3);
  if (bar < kNarrowestBar)
    return counts.substr(0, static_cast<size_t>(std::max(room, 0)));
  // Multiplying before dividing keeps the fraction: 40 * 350 / 1000 fills 14 cells. A total of 0
  // shows a full bar instead of dividing by zero.
  const auto filled =
      total == 0 ? bar : static_cast<int>(static_cast<std::uint64_t>(bar) * done / total);
  std::string line = "[";
  line.append(static_cast<size_t>(filled), '#');
  line.append(static_cast<size_t>(bar - filled), '.');
  return line + "] " + counts;
}

ProgressBar::ProgressBar(std::ostream& out, std::uint64_t total, ProgressTerminal terminal)
    : out_(out), total_(total), terminal_(std::move(terminal)) {
  started_ = terminal_.seconds();
}

ProgressBar::~ProgressBar() {
  Clear();
}

void ProgressBar::SetLabel(std::string label) {
  std::lock_guard lock(mutex_);
  label_ = std::move(label);
}

void ProgressBar::Update(std::uint64_t done) {
  std::lock_guard lock(mutex_);
  // Workers report as they finish, so a smaller count can arrive after a larger one.
  if (done <= shown_ || done > total_)
    return;
  const std::uint64_t before = shown_;
  shown_ = done;
  const double now = terminal_.seconds();
  // Division by `total_` is sound here, because the guard above lets through only counts from 1 to
  // `total_`. Of 1000 games, going from 349 to 350 moves the bar a hundredth, while 350 to 351
  // does not.
  const bool moved = done * 100 / total_ != before * 100 / total_ || done == total_;
  if (drawn_ && !moved && now - drawnAt_ < kRedrawSeconds)
    return;
  drawn_ = true;
  drawnAt_ = now;
  // The escape sequence erases what a longer previous line left to the right, and the flush is
  // needed because no line end is written.
  out_ << '\r' << ProgressLine(done, total_, now - started_, label_, terminal_.columns())
       << "\033[K" << std::flush;
}

void ProgressBar::Clear() {
  std::lock_guard lock(mutex_);
  if (drawn_)
    out_ << "\r\033[K" << std::flush;
  drawn_ = false;
}

} // namespace app

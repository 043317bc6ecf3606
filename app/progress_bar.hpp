#pragma once
// The simulator's progress on a terminal: one line on the error stream, redrawn in place
// (`\r`) as games finish, that counts the games of every run a command plays, names the run
// playing (a comparison's A, B ..., an ad condition, a shard) and says how fast it goes and how
// long is left:
//
//   [##############..........................]  350/1000 games, shard 3/16, 23.4 games/s, 0:27 left
//
// Drawn only where a person watches: the command makes one only when its error stream is a
// terminal, never in a pipe, a file or a batch system's log.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// A terminal a bar is drawn on: its width, read at every redraw (the window may be resized),
// and a clock in seconds.
struct ProgressTerminal {
  std::function<int()> columns;
  std::function<double()> seconds;
};

// The standard error's terminal, or nothing when the error stream is a pipe, a file or closed.
std::optional<ProgressTerminal> StandardErrorTerminal();

// The line for `done` of `total` games after `seconds`, at most `columns - 1` characters (a
// line that fills the last column would wrap on some terminals); `label` names the run playing.
std::string ProgressLine(std::uint64_t done, std::uint64_t total, double seconds,
                         std::string_view label, int columns);

class ProgressBar {
public:
  ProgressBar(std::ostream& out, std::uint64_t total, ProgressTerminal terminal);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // The run now playing; shown from the next redraw.
  void SetLabel(std::string label);
  // `done` games of the total have finished; from any thread. Redraws when the bar has moved
  // by a hundredth or half a second has passed, so a long run still shows its pace.
  void Update(std::uint64_t done);
  // Takes the bar off its line, so a message can be written there; the next update redraws.
  void Clear();

private:
  std::ostream& out_;
  std::uint64_t total_;
  ProgressTerminal terminal_;
  double started_ = 0.0;
  double drawnAt_ = 0.0;
  std::uint64_t shown_ = 0;
  bool drawn_ = false;
  std::string label_;
  std::mutex mutex_;
};

} // namespace app

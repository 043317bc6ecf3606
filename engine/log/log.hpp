#pragma once
// The engine's log: plain lines to stderr and to an in-memory buffer that tests read.
// The Engine owns one; whoever needs to log is handed a `Log&`.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
  static constexpr std::size_t kDefaultMaxLines = 10'000;

  explicit Log(std::size_t maxLines = kDefaultMaxLines);
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void Info(std::string_view message);
  void Warning(std::string_view message);
  void Error(std::string_view message);

  // Echo is on by default; tests that expect noisy failures may turn it off.
  void SetEchoToStderr(bool echo);
  bool EchoToStderr() const;

  // A copy of the buffered lines, oldest first, exactly as given (no level prefix). Only the
  // newest `maxLines` are kept. Safe while other threads log: the copy is taken under the lock.
  std::vector<std::string> Lines() const;
  // Whether any line contains `fragment`.
  bool Contains(std::string_view fragment) const;
  // How many lines equal `exact`.
  std::size_t Count(std::string_view exact) const;
  void Clear();

private:
  void Write(std::string_view prefix, std::string_view message);

  mutable std::mutex mutex_;
  // A ring: once it holds `maxLines_` lines, the newest overwrites the oldest (at `oldest_`),
  // so a full buffer costs no more per line than an empty one.
  std::vector<std::string> lines_;
  std::size_t oldest_ = 0;
  std::size_t maxLines_;
  bool echo_ = true;
};

// `text` in double quotes, fit for a log line or a terminal: quotes and backslashes escaped,
// and control characters and bytes that are not UTF-8 written by the rule of
// engine/data/printable_text.hpp; anything past `maxLength` bytes is cut and marked "...".
std::string QuotedForLog(std::string_view text, std::size_t maxLength = 200);

} // namespace engine

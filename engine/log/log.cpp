/*
 * Keeps the newest messages in a ring and, while echo is on, prints each to stderr. Info, Warning
 * and Error differ only in the prefix they hand to Write, which shows in the echo but is not
 * stored. One mutex guards the ring and the echo flag, and Write holds it across both steps, so
 * the two outputs keep the same order.
 */
#include "engine/log/log.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/data/printable_text.hpp"

namespace engine {
namespace {

// One entry is one line on stderr: text from outside in a message can neither split nor forge
// lines of the console output, nor steer the terminal.
std::string OneConsoleLine(std::string_view prefix, std::string_view message) {
  std::string line(prefix);
  AppendPrintable(line, message);
  line += '\n';
  return line;
}

} // namespace

std::string QuotedForLog(std::string_view text, std::size_t maxLength) {
  const bool cut = text.size() > maxLength;
  if (cut) {
    // text[end] is the first byte dropped; while it is a continuation byte the cut moves back.
    // "abcé" is 5 bytes, so a limit of 4 lands inside the é and leaves "abc".
    std::size_t end = maxLength; // never split a UTF-8 sequence
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
      --end;
    text = text.substr(0, end);
  }
  std::string quoted = "\"";
  AppendPrintable(quoted, text, Quotes::Escaped);
  quoted += cut ? "\"..." : "\"";
  return quoted;
}

// At least one slot, since Write indexes the ring and takes a remainder by maxLines_.
Log::Log(std::size_t maxLines) : maxLines_(std::max<std::size_t>(maxLines, 1)) {}

void Log::Info(std::string_view message) {
  Write("", message);
}
void Log::Warning(std::string_view message) {
  Write("warning: ", message);
}
void Log::Error(std::string_view message) {
  Write("error: ", message);
}

void Log::SetEchoToStderr(bool echo) {
  std::lock_guard lock(mutex_);
  echo_ = echo;
}

bool Log::EchoToStderr() const {
  std::lock_guard lock(mutex_);
  return echo_;
}

std::vector<std::string> Log::Lines() const {
  std::lock_guard lock(mutex_);
  // Until the ring is full oldest_ is 0 and the second insert adds nothing. With slots d, b, c and
  // oldest_ at 1, the copy reads b, c, d.
  const auto oldest = lines_.begin() + static_cast<std::ptrdiff_t>(oldest_);
  std::vector<std::string> copy;
  copy.reserve(lines_.size());
  copy.insert(copy.end(), oldest, lines_.end());
  copy.insert(copy.end(), lines_.begin(), oldest);
  return copy;
}

bool Log::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [fragment](const std::string& line) {
    return line.find(fragment) != std::string::npos;
  });
}

std::size_t Log::Count(std::string_view exact) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), exact));
}

void Log::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  // Must go with the clear: a leftover index would point past the end of the emptied vector in
  // Lines().
  oldest_ = 0;
}

void Log::Write(std::string_view prefix, std::string_view message) {
  std::lock_guard lock(mutex_);
  if (echo_) {
    const std::string line = OneConsoleLine(prefix, message);
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  if (lines_.size() < maxLines_) {
    lines_.emplace_back(message);
    return;
  }
  lines_[oldest_].assign(message); // reuses the oldest line's storage
  oldest_ = (oldest_ + 1) % maxLines_;
}

} // namespace engine

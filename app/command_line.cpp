/*
 * Lays out help text for a terminal of 80 columns. Wrapped does the line breaking for both the
 * two-column rows and the plain paragraphs, and the environment help is turned into such rows
 * first.
 */
#include "app/command_line.hpp"

#include <algorithm>

namespace app {

namespace {

constexpr size_t kWidth = 80;
constexpr size_t kNameColumn = 26; // where the help starts when the name fits before it

// `text` broken into lines of at most `width` characters at spaces.
std::vector<std::string_view> Wrapped(std::string_view text, size_t width) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    if (text.size() <= width) {
      lines.push_back(text);
      break;
    }
    // The search includes position `width`, so a line may fill the width exactly: "hello world" at
    // width 5 gives "hello".
    size_t cut = text.rfind(' ', width);
    // A word longer than the width is kept whole on a line of its own, which then runs over.
    if (cut == std::string_view::npos || cut == 0)
      cut = std::min(text.find(' '), text.size());
    lines.push_back(text.substr(0, cut));
    // Drops the space at the cut too; the min covers a last word with no space after it.
    text.remove_prefix(std::min(cut + 1, text.size()));
  }
  return lines;
}

} // namespace

std::string HelpRows(std::span<const HelpEntry> entries) {
  std::string out;
  for (const HelpEntry& e : entries) {
    std::string line = "  " + e.name;
    const std::vector<std::string_view> help = Wrapped(e.help, kWidth - kNameColumn);
    // A name needs two spaces before its help: one of 22 characters ends at column 24 and fits,
    // one of 23 gets its own line.
    if (line.size() + 2 > kNameColumn && !help.empty()) {
      out += line + "\n";
      line.clear();
    }
    for (std::string_view part : help) {
      line.resize(kNameColumn, ' ');
      out += line + std::string(part) + "\n";
      line.clear();
    }
    if (help.empty())
      out += line + "\n";
  }
  return out;
}

std::string Paragraph(std::string_view text) {
  std::string out;
  for (std::string_view line : Wrapped(text, kWidth))
    out += std::string(line) + "\n";
  return out;
}

std::string EnvironmentHelp(std::span<const engine::EnvironmentVariable> variables) {
  std::vector<HelpEntry> rows;
  for (const engine::EnvironmentVariable& v : variables)
    rows.push_back({std::string(v.name) + "=" + std::string(v.value), v.help});
  return "environment:\n" + HelpRows(rows);
}

bool AsksForHelp(std::span<const std::string_view> args) {
  for (std::string_view arg : args) {
    if (arg == "--help" || arg == "-h")
      return true;
  }
  return false;
}

} // namespace app

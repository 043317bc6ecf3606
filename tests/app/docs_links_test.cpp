// The README and the pages under docs/ link each other by relative paths: every such link
// leads to a file of the repository, and a link to a heading (#...) to a heading that is there.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_assets.hpp"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, without an error.
std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The page's text outside its fenced code blocks.
std::vector<std::string> ProseLines(const std::string& page) {
  std::vector<std::string> lines;
  std::istringstream in(page);
  // A fence line flips this state and is itself dropped. Without it, a shell comment such as "#
  // build" inside a block would pass for a heading. A fence left open hides the rest of the page,
  // and only fences at the start of a line are seen.
  bool fenced = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("```"))
      fenced = !fenced;
    else if (!fenced)
      lines.push_back(line);
  }
  return lines;
}

// A heading's anchor as the repository's host writes it: lower case, spaces as dashes, other
// punctuation dropped.
std::string Anchor(std::string_view heading) {
  std::string anchor;
  for (const char c : heading) {
    // `isalnum` and `tolower` are undefined for negative values, which a plain char may hold for
    // bytes from 0x80 up. Those bytes are kept, so UTF-8 letters survive.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '_' || u >= 0x80)
      anchor += static_cast<char>(std::tolower(u));
    else if (c == ' ')
      anchor += '-';
  }
  return anchor;
}

std::set<std::string> Anchors(const std::string& page) {
  std::set<std::string> anchors;
  for (const std::string& line : ProseLines(page)) {
    // This index equals the number of leading hashes: 2 for "## Setup", whose text then starts at
    // 3. It is 0 for ordinary text and npos for an empty line or one of hashes only, so npos must
    // be ruled out before `line[text]` is read. "#tag" has no space and is no heading.
    const size_t text = line.find_first_not_of('#');
    if (text > 0 && text != std::string::npos && line[text] == ' ')
      anchors.insert(Anchor(std::string_view(line).substr(text + 1)));
  }
  return anchors;
}

std::vector<fs::path> Pages(const fs::path& root) {
  std::vector<fs::path> pages = {root / "README.md"};
  // Not recursive: pages in subfolders of docs are not read for links, though links may lead to
  // them.
  for (const auto& entry : fs::directory_iterator(root / "docs"))
    if (entry.path().extension() == ".md")
      pages.push_back(entry.path());
  return pages;
}

TEST(DocsLinks, EveryRelativeLinkLeadsToAFileAndHeadingThatAreThere) {
  const fs::path root = fs::path(testing_support::kAssetsDir).parent_path();
  // The target ends at the first `)` and may hold no space, so a link with a title after its path
  // is not matched.
  const std::regex link(R"(\]\(([^)\s]+)\))");
  int relative = 0;
  for (const fs::path& page : Pages(root)) {
    const std::string text = Read(page);
    for (const std::string& line : ProseLines(text)) {
      for (std::sregex_iterator i(line.begin(), line.end(), link), end; i != end; ++i) {
        const std::string target = (*i)[1].str();
        if (target.find("://") != std::string::npos || target.starts_with("mailto:"))
          continue;
        ++relative;
        const size_t hash = target.find('#');
        // Without a hash, `substr` gets npos and keeps the whole target. "guide.md#setup" gives
        // "guide.md", while "#setup" gives an empty name, meaning the page itself.
        const std::string file = target.substr(0, hash);
        const fs::path leads = file.empty() ? page : page.parent_path() / file;
        const std::string where = page.filename().string() + ": (" + target + ")";
        if (!fs::exists(leads)) {
          ADD_FAILURE() << where << " leads to no file";
          continue;
        }
        if (hash != std::string::npos) {
          EXPECT_TRUE(Anchors(Read(leads)).contains(target.substr(hash + 1)))
              << where << " names no heading there";
        }
      }
    }
  }
  // Keeps the test from passing when no page or link was read.
  EXPECT_GT(relative, 0) << "no links read at " << root;
}

TEST(DocsLinks, AnchorsAreWrittenAsTheHostWritesThem) {
  struct Case {
    const char* heading;
    const char* anchor;
  };
  // In the last case the space becomes one dash and the option's own two are kept, which makes
  // three in a row; the backticks vanish.
  const Case cases[] = {
      {"On a Slurm cluster", "on-a-slurm-cluster"},
      {"Fuzzing, crashes and sanitizers", "fuzzing-crashes-and-sanitizers"},
      {"Results, juice and comfort settings", "results-juice-and-comfort-settings"},
      {"The `--compare` table", "the---compare-table"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Anchor(c.heading), c.anchor) << c.heading;
}

} // namespace

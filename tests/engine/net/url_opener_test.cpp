/*
 * Checks which addresses the opener passes to a browser, what it logs when it refuses one, and how
 * it starts the real system command. Most tests use a Recorder, whose launcher stores the address
 * and returns a preset result, so nothing is started. The last two tests use the default launcher
 * with a fake xdg-open placed on PATH, and so cover the process start itself. An accepted address
 * leaves the log empty; a refusal or a failed launch leaves one line and makes Open return false.
 */
#include "engine/net/url_opener.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/log/log.hpp"

namespace engine {
namespace {

// The launcher writes into this object through a captured pointer, so the Recorder must outlive
// the opener it returns.
struct Recorder {
  Recorder() { log.SetEchoToStderr(false); }
  UrlOpener Opener() {
    return UrlOpener(log, [this](const std::string& url) {
      opened.push_back(url);
      return launches;
    });
  }
  Log log;
  std::vector<std::string> opened;
  // What the launcher reports back; false stands for a browser that could not be started.
  bool launches = true;
};

TEST(UrlOpener, OpensOrdinaryWebPages) {
  // Includes the edges of what is allowed: the highest port, a host without a path, a dash in a
  // host name, and a non-ASCII character written as percent escapes.
  const char* urls[] = {
      "https://example.com/privacy.html",
      "http://localhost:8080/tos.html",
      "https://example.com",
      "https://sub.example-site.co.uk/a/b_c~d/page-1.html?lang=en#top",
      "http://127.0.0.1:65535/",
      "https://example.com/%E2%82%AC",
  };
  for (const char* url : urls) {
    Recorder r;
    // The message after << is evaluated only when the check fails, so at(0) does not throw on the
    // empty log of a successful open.
    EXPECT_TRUE(r.Opener().Open(url)) << url << ": " << r.log.Lines().at(0);
    EXPECT_EQ(r.opened, std::vector<std::string>{url});
  }
}

TEST(UrlOpener, AcceptsAnUppercaseSchemeAndHandsItOnLowercased) {
  Recorder r;
  EXPECT_TRUE(r.Opener().Open("HTTPS://Example.com/Privacy.html"));
  // Only the scheme is lowered; host and path keep their case, since paths can be case-sensitive.
  EXPECT_EQ(r.opened, std::vector<std::string>{"https://Example.com/Privacy.html"});
}

TEST(UrlOpener, RefusesAnythingButPlainWebAddresses) {
  struct Case {
    std::string url;
    // A fragment to be found in the log line, so several entries give just the start of a longer
    // reason.
    const char* reason;
  };
  // Each entry yields a single reason even where several could apply: the address with ";rm -rf ~"
  // also holds spaces, but the semicolon comes first and is the one named. The ports 0 and 65536
  // lie just outside the range on either side, and the last address has 20 + 2100 = 2120
  // characters against a limit of 2048.
  const Case cases[] = {
      {"file:///etc/passwd", "only http:// and https:// pages are opened"},
      {"javascript:alert(1)", "only http:// and https:// pages are opened"},
      {"ftp://example.com/", "only http:// and https:// pages are opened"},
      {"example.com/privacy.html", "only http:// and https:// pages are opened"},
      {"", "it is empty"},
      {"http://example.com/;rm -rf ~", "it contains ';'"},
      {"https://a.com/$(id)", "it contains '$'"},
      {"https://a.com/`id`", "it contains '`'"},
      {"https://a.com/a|b", "it contains '|'"},
      {"https://a.com/?a=1&b=2", "it contains '&'"},
      {"https://a.com/<b>", "it contains '<'"},
      {"https://a.com/'x'", "it contains '''"},
      {"https://a.com/\"x\"", "it contains '\"'"},
      {"https://a.com/a\\b", "it contains '\\'"},
      {"https://a.com/a b", "it contains a space"},
      {"https://a.com/a\nb", "it contains a control character"},
      {"https://a.com/a\tb", "it contains a control character"},
      {"https://a.com/a%00b", "it escapes a control character"},
      {"https://a.com/a%0a", "it escapes a control character"},
      {"https://a.com/a%4", "'%' must start a two-digit hex escape"},
      {"https://a.com/a%zz", "'%' must start a two-digit hex escape"},
      {"https://a.com/\xE2\x82\xAC", "it contains a byte outside ASCII"},
      {"https://", "it has no host"},
      {"https:///privacy.html", "it has no host"},
      {"https://:8080/", "it has no host"},
      {"https://user@evil.com/", "it names a user before the host"},
      {"https://exa_mple.com/", "the host may only hold letters, digits, '-' and single dots"},
      {"https://example..com/", "the host may only hold"},
      {"https://-example.com/", "the host may only hold"},
      {"https://example.com./", "the host may only hold"},
      {"https://[::1]/", "the host may only hold"},
      {"https://example.com:0/", "the port must be a number from 1 to 65535"},
      {"https://example.com:65536/", "the port must be a number"},
      {"https://example.com:/", "the port must be a number"},
      {"https://example.com:80:80/", "the port must be a number"},
      {"https://example.com/" + std::string(2100, 'a'), "it is longer than 2048 characters"},
  };
  for (const Case& c : cases) {
    Recorder r;
    EXPECT_FALSE(r.Opener().Open(c.url)) << c.url;
    // A refusal must come before the launcher is called, not merely change the return value.
    EXPECT_TRUE(r.opened.empty()) << c.url;
    ASSERT_EQ(r.log.Lines().size(), 1u) << c.url;
    const std::string line = r.log.Lines()[0];
    // The address is compared in its quoted form, because entries with quotes, newlines or bytes
    // outside ASCII are escaped in the log.
    EXPECT_TRUE(line.starts_with("open-url: refused " + QuotedForLog(c.url) + ": ")) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    // A raw newline in an address would otherwise let it write a line of its own into the log.
    EXPECT_EQ(line.find('\n'), std::string::npos) << "the refused address must be escaped";
  }
}

TEST(UrlOpener, AFailedLaunchIsLoggedAndReported) {
  Recorder r;
  r.launches = false;
  EXPECT_FALSE(r.Opener().Open("https://example.com/tos.html"));
  EXPECT_EQ(r.log.Lines(),
            std::vector<std::string>{"open-url: could not start the system browser for "
                                     "\"https://example.com/tos.html\""});
}

#ifndef __EMSCRIPTEN__

// Puts a fake xdg-open first on PATH for one test.
class FakeXdgOpen {
public:
  // With present false the folder stays empty. PATH is then set to this folder alone, so an
  // xdg-open installed on the machine cannot be found in its place.
  explicit FakeXdgOpen(bool present) {
    // The process id keeps test processes running at the same time apart, and the counter
    // separates fakes within one process.
    folder_ = std::filesystem::temp_directory_path() /
              ("tavlon-xdg-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(folder_);
    if (present) {
      const auto script = folder_ / "xdg-open";
      // The script writes the number of arguments, a bar and the first argument. It writes to a
      // .part file and then renames it, so a reader polling for the final name never sees half the
      // text. mv is given by its full path because PATH no longer leads to it.
      std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << output().string()
                            << ".part\" && /bin/mv \"" << output().string() << ".part\" \""
                            << output().string() << "\"\n";
      // Execute permission is needed, or the script could not be started as a command.
      std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    // The old value is copied into a string before setenv, which may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv("PATH"))
      oldPath_ = old;
    ::setenv("PATH", folder_.c_str(), 1);
  }
  ~FakeXdgOpen() {
    ::setenv("PATH", oldPath_.c_str(), 1);
    // With an error code, remove_all reports a failure to delete here instead of throwing out of a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::path output() const { return folder_ / "opened.txt"; }

  // What the fake received, once it has run (it runs on its own; give it a generous while).
  std::string WaitForOutput() const {
    // Polls for at most 1000 x 10 ms = 10 s. If the file never appears, the stream below fails to
    // open and the result is an empty string, which fails the caller's comparison.
    for (int i = 0; i < 1000 && !std::filesystem::exists(output()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(output());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

private:
  static inline int counter_ = 0;
  std::filesystem::path folder_;
  std::string oldPath_;
};

TEST(UrlOpener, SystemBrowserGetsTheAddressAsOneArgumentWithoutAShell) {
  // Must exist before Open is called, since the command is looked up through PATH at that time.
  FakeXdgOpen fake(true);
  Log log;
  log.SetEchoToStderr(false);
  UrlOpener opener(log);
  // A shell would read "#" as the start of a comment.
  ASSERT_TRUE(opener.Open("https://example.com/~a?x=1#top"));
  // The leading 1 is the argument count: the address arrived whole, with "~", "?" and "#"
  // untouched.
  EXPECT_EQ(fake.WaitForOutput(), "1|https://example.com/~a?x=1#top");
  EXPECT_TRUE(log.Lines().empty());
}

TEST(UrlOpener, MissingXdgOpenIsAFailedLaunch) {
  FakeXdgOpen fake(false);
  Log log;
  log.SetEchoToStderr(false);
  UrlOpener opener(log);
  // The failure has to be known before Open returns, even though a browser that does start runs on
  // its own.
  EXPECT_FALSE(opener.Open("https://example.com/privacy.html"));
  EXPECT_EQ(log.Count("open-url: could not start the system browser for "
                      "\"https://example.com/privacy.html\""),
            1u);
}

#endif

} // namespace
} // namespace engine

/*
 * Checks a web address piece by piece, then hands it to a replaceable launcher. The address is
 * split into scheme, authority and the rest; the helpers return the first problem found as the
 * tail of a log sentence, or nullopt to let the next check run. Only an address that passes them
 * all reaches the launcher, with its scheme in lower case. Outside the browser build, the launcher
 * spawns a child process and keeps its pid in a list that copies of the launcher share, so that a
 * later launch can reap it.
 */
#include "engine/net/url_opener.hpp"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/log/log.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

namespace engine {
namespace {

// The refusal text in WebUrlProblem spells this number out, so the two must change together.
constexpr std::size_t kMaxUrlLength = 2048;

// The cast matters here and below: the cctype functions are undefined for negative values, which a
// plain char may hold.
bool IsAlnum(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}
bool IsHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
// Expects a character that IsHex accepted. 'F' becomes 'f' - 'a' + 10 = 15.
int HexValue(char c) {
  return c <= '9' ? c - '0' : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Labels of letters, digits and inner '-', joined by single dots.
bool IsHostName(std::string_view host) {
  if (host.empty() || host.size() > 253)
    return false;
  std::size_t start = 0;
  // The bound is <= so that a trailing dot is caught: in "a.com." the last round starts at 6, the
  // size, and finds an empty label. Without a further dot, start becomes size + 1 and the loop
  // ends.
  while (start <= host.size()) {
    const std::size_t dot = std::min(host.find('.', start), host.size());
    const std::string_view label = host.substr(start, dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
      return false;
    if (!std::all_of(label.begin(), label.end(), [](char c) { return IsAlnum(c) || c == '-'; }))
      return false;
    start = dot + 1;
  }
  return true;
}

bool IsPort(std::string_view port) {
  // At most five digits keeps the value at 99999 or less, so the sum below cannot overflow.
  // Leading zeros pass: "00080" is 80.
  if (port.empty() || port.size() > 5 ||
      !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  int value = 0;
  for (const char c : port)
    value = value * 10 + (c - '0');
  return value >= 1 && value <= 65535;
}

std::optional<std::string> HostProblem(std::string_view authority) {
  if (authority.empty())
    return "it has no host";
  // Comes before the split at the colon, so "user:pw@host" is reported as naming a user and not as
  // a bad port.
  if (authority.find('@') != std::string_view::npos)
    return "it names a user before the host";
  // The first colon splits host from port, so a bracketed IPv6 address is refused: "[::1]" leaves
  // "[" as the host.
  const std::size_t colon = authority.find(':');
  if (colon == 0)
    return "it has no host";
  if (!IsHostName(authority.substr(0, colon)))
    return "the host may only hold letters, digits, '-' and single dots";
  if (colon != std::string_view::npos && !IsPort(authority.substr(colon + 1)))
    return "the port must be a number from 1 to 65535";
  return std::nullopt;
}

// Path, query and fragment: unreserved characters, the harmless delimiters, and %-escapes of
// printable bytes.
std::optional<std::string> RestProblem(std::string_view rest) {
  static constexpr std::string_view kAllowed = "-._~:/?#@+,=";
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '%') {
      // Both digits must lie inside the text: "%4" at the end gives i + 2 equal to the size and is
      // refused.
      if (i + 2 >= rest.size() || !IsHex(rest[i + 1]) || !IsHex(rest[i + 2]))
        return "'%' must start a two-digit hex escape";
      // "%7F" gives 7 * 16 + 15 = 127 and is refused; "%C3" gives 195 and passes, so escaped UTF-8
      // text is accepted.
      const int byte = HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]);
      if (byte < 0x20 || byte == 0x7f)
        return "it escapes a control character";
      // Skips the two digits; the loop's own step skips the '%'.
      i += 2;
    } else if (!IsAlnum(c) && kAllowed.find(c) == std::string_view::npos) {
      // Unsigned, so that bytes from 0x80 up do not compare as negative and pass for control
      // characters. Only a printable ASCII character is left to be quoted in the last message.
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7f)
        return "it contains a control character";
      if (c == ' ')
        return "it contains a space";
      if (byte >= 0x80)
        return "it contains a byte outside ASCII (escape it with %)";
      return std::string("it contains '") + c + "'";
    }
  }
  return std::nullopt;
}

} // namespace

std::optional<std::string> WebUrlProblem(std::string_view url) {
  if (url.empty())
    return "it is empty";
  if (url.size() > kMaxUrlLength)
    return "it is longer than 2048 characters";
  const std::size_t schemeEnd = url.find("://");
  const std::string scheme = Lowercase(url.substr(0, std::min(schemeEnd, url.size())));
  // A missing "://" must be refused here, since the offset taken below would wrap around.
  if (schemeEnd == std::string_view::npos || (scheme != "http" && scheme != "https"))
    return "only http:// and https:// pages are opened";
  const std::string_view afterScheme = url.substr(schemeEnd + 3);
  const std::size_t hostEnd = std::min(afterScheme.find_first_of("/?#"), afterScheme.size());
  if (auto problem = HostProblem(afterScheme.substr(0, hostEnd)))
    return problem;
  return RestProblem(afterScheme.substr(hostEnd));
}

UrlOpener::UrlOpener(Log& log, Launcher launcher) : log_(log), launcher_(std::move(launcher)) {}

bool UrlOpener::Open(std::string_view url) {
  if (const auto problem = WebUrlProblem(url)) {
    log_.Warning("open-url: refused " + QuotedForLog(url) + ": " + *problem);
    return false;
  }
  const std::size_t schemeEnd = url.find("://");
  const std::string normalised =
      Lowercase(url.substr(0, schemeEnd)) + std::string(url.substr(schemeEnd));
  // An empty launcher takes the same path as one that failed.
  if (launcher_ && launcher_(normalised))
    return true;
  log_.Warning("open-url: could not start the system browser for " + QuotedForLog(normalised));
  return false;
}

#ifdef __EMSCRIPTEN__

// clang-format off
EM_JS(int, OpenInNewWindow, (const char* url), {
  if (typeof window === 'undefined') return 0;
  window.open(UTF8ToString(url), '_blank', 'noopener');
  return 1;
});
// clang-format on

UrlOpener::Launcher UrlOpener::SystemBrowser() {
  return [](const std::string& url) { return OpenInNewWindow(url.c_str()) != 0; };
}

#else

namespace {

// Browsers started earlier, reaped without blocking once they have exited, so none stays a
// zombie for longer than the next page opened.
class BrowserChildren {
public:
  void Add(pid_t pid) {
    std::lock_guard lock(mutex_);
    pids_.push_back(pid);
  }

  void ReapFinished() {
    std::lock_guard lock(mutex_);
    // With WNOHANG, waitpid returns 0 only while the child still runs. An exited child gives its
    // pid and an error gives -1; either way the entry is dropped.
    std::erase_if(pids_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
  }

  // Children still running are not waited for, so shutdown does not hang on an open browser.
  ~BrowserChildren() { ReapFinished(); }

private:
  std::mutex mutex_;
  std::vector<pid_t> pids_;
};

bool SpawnXdgOpen(const std::string& url, pid_t& pid) {
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0)
    return false;
  // The browser must not inherit signals this process happens to block.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  // The mask set above takes effect only with this flag.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

  // The argument array needs writable char pointers, hence local copies that outlive the spawn
  // call.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  const int result = posix_spawnp(&pid, "xdg-open", nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  // The call returns an error number, not -1. Zero means the child was started, not that a page
  // was shown.
  return result == 0;
}

} // namespace

UrlOpener::Launcher UrlOpener::SystemBrowser() {
  // Shared because a std::function must be copyable and a mutex is not; the list lives until the
  // last copy of the launcher is gone.
  auto children = std::make_shared<BrowserChildren>();
  return [children](const std::string& url) {
    children->ReapFinished();
    pid_t pid = 0;
    if (!SpawnXdgOpen(url, pid))
      return false;
    children->Add(pid);
    return true;
  };
}

#endif

} // namespace engine

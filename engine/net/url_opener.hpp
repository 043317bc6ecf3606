#pragma once
// Opens a web page in the system's browser. Only plain http:// and https:// addresses with an
// ordinary host name are opened, and never through a shell: the address is handed to the
// browser launcher as one argument.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Log;

// Why `url` is not a web address this game opens, or nullopt when it is. Accepted: the scheme
// http or https (in any letter case), a host of letters, digits, '-' and '.', an optional
// port, then a path, query and fragment made only of letters, digits, "-._~:/?#@+,=" and
// %-escapes other than %00..%1F and %7F. Everything a shell or a terminal could act on is out.
std::optional<std::string> WebUrlProblem(std::string_view url);

class UrlOpener {
public:
  // Starts the browser for a checked address; false when it could not be started.
  using Launcher = std::function<bool(const std::string& url)>;

  // The launcher of this platform: xdg-open on Linux, window.open in the browser.
  static Launcher SystemBrowser();

  explicit UrlOpener(Log& log, Launcher launcher = SystemBrowser());

  // Opens `url` (its scheme lower-cased) without waiting for the browser. A refused address or
  // a failed start logs one line naming the address, and returns false.
  bool Open(std::string_view url);

  // Tests and the headless runs replace the browser with a recorder.
  void SetLauncher(Launcher launcher) { launcher_ = std::move(launcher); }

private:
  Log& log_;
  Launcher launcher_;
};

} // namespace engine

// The site host setting and the web address check: a host that is accepted makes page
// addresses the opener accepts, and what ResolveSiteHost returns is always a sound host.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log/log.hpp"
#include "engine/net/url_opener.hpp"
#include "game/scenes/scene_registry.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)engine::WebUrlProblem(text);
  if (!game::SiteHostProblem(text) && engine::WebUrlProblem(text + "/privacy"))
    std::abort(); // an accepted host whose pages would not open
  if (text.find('\0') == std::string::npos) {
    static engine::Log log(16);
    log.SetEchoToStderr(false);
    const std::string host = game::ResolveSiteHost(text.c_str(), "fuzz", log);
    if (game::SiteHostProblem(host))
      std::abort(); // resolved to a host that is not sound
  }
  return 0;
}

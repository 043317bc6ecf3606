#pragma once
// Which environment variables each of tavlon's commands reads, each described by the code that
// reads it: the services' settings, the network, the site host, the user's folders.
#include <vector>

#include "engine/core/environment_variable.hpp"

namespace app {

enum class Reader {
  Game,     // the window and the headless run
  Simulate, // tavlon simulate
  Capture,  // --screenshot, --record-audio
  Events,   // tavlon events
};

std::vector<engine::EnvironmentVariable> EnvironmentReadBy(Reader reader);

} // namespace app

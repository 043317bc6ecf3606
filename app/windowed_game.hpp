#pragma once
// What a run that draws (the window, a screenshot) sets up before its first frame: the game's
// content, the service host and the four scenes. Problems go to `err` naming what is wrong;
// false when the game cannot start with them.
#include <filesystem>
#include <iosfwd>
#include <optional>

namespace engine {
class Engine;
}

namespace game {
struct GameContent;
}

namespace app {

struct PreparedGame {
  int levelCount = 0;
};

// `unattended` runs (screenshots) keep their analytics events in memory, count the network as
// up and note web pages in the log instead of opening them. With `eventsBeside`, the event log
// goes beside that preference file unless the settings name one.
bool PrepareWindowedGame(engine::Engine& engine, const std::optional<std::filesystem::path>& assets,
                         bool unattended, std::ostream& err, PreparedGame& out,
                         const std::optional<std::filesystem::path>& eventsBeside = std::nullopt);

} // namespace app

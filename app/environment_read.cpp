#include "app/environment_read.hpp"

#include "engine/prefs/user_data_dir.hpp"
#include "game/scenes/scene_registry.hpp"
#include "services/service_settings.hpp"

namespace app {

std::vector<engine::EnvironmentVariable> EnvironmentReadBy(Reader reader) {
  // Every command but the icons reads the services' settings (tavlon events for the log's
  // place), and every one that starts the game its network and site host.
  std::vector<engine::EnvironmentVariable> read = services::ServiceEnvironment();
  if (reader != Reader::Events)
    read.insert(read.end(), {game::kNetworkVariable, game::kSiteHostVariable});
  read.push_back(engine::kDataHomeVariable);
  if (reader == Reader::Game)
    read.push_back(engine::kCacheHomeVariable);
  read.push_back(engine::kHomeVariable);
  return read;
}

} // namespace app

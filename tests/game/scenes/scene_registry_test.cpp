/*
 * Loads each registered scene by build index and compares the active name and index, then builds
 * front-end settings from the tuning and the TAVLON_SITE_HOST environment variable. The variable
 * belongs to the whole process, so it is cleared before the default is checked and again at the
 * end to keep it from other tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/scene_manager.hpp"
#include "engine/log/log.hpp"
#include "game/content/level_content.hpp"
#include "game/scenes/scene_registry.hpp"
#include "services/service_host.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

TEST(SceneRegistry, TheFourScenesHaveTheirBuildIndexes) {
  testing_support::GameHarness h;
  services::ServiceSettings services;
  services.eventsInMemoryOnly = true;
  services::CreateServiceHost(h.engine(), services);
  game::RegisterScenes(h.engine(), testing_support::GamePlayFixture::AssetContent(), {});
  const char* names[] = {"splash", "MainMenu", "GamePlayLoading", "GamePlay"};
  for (int index = 0; index < 4; ++index) {
    h.engine().scenes.LoadScene(index);
    h.Step();
    EXPECT_EQ(h.engine().scenes.activeSceneName(), names[index]) << index;
    EXPECT_EQ(h.engine().scenes.activeBuildIndex(), index);
  }
}

TEST(SceneRegistry, FrontEndSettingsComeFromTheTuningAndTheEnvironment) {
  game::TuningContent tuning;
  tuning.loadingSpeed = 0.8f;
  engine::Log log;
  log.SetEchoToStderr(false);

  ::unsetenv("TAVLON_SITE_HOST");
  game::FrontEndSettings plain = game::FrontEndSettingsFrom(tuning, log);
  EXPECT_FLOAT_EQ(plain.loadingSpeed, 0.8f);
  EXPECT_EQ(plain.siteHost, game::kDefaultSiteHost);

  ::setenv("TAVLON_SITE_HOST", "pages.tavlon.test", 1);
  // A bare host name is given the https scheme.
  EXPECT_EQ(game::FrontEndSettingsFrom(tuning, log).siteHost, "https://pages.tavlon.test");
  ::setenv("TAVLON_SITE_HOST", "https://x.test/$(reboot)", 1);
  // A refused value falls back to the default host instead of failing, and the log names the
  // variable.
  EXPECT_EQ(game::FrontEndSettingsFrom(tuning, log).siteHost, game::kDefaultSiteHost);
  EXPECT_TRUE(log.Contains("TAVLON_SITE_HOST: refused the site host"));
  ::unsetenv("TAVLON_SITE_HOST");
}

} // namespace

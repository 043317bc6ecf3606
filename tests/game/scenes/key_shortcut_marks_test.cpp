// The window's keys act on what the game's builders mark: Space taps the die, Escape presses
// the home button, and Enter never opens a web page.
#include <gtest/gtest.h>

#include "engine/input/key_shortcut.hpp"
#include "game/board/rolling_dice.hpp"
#include "game/scenes/splash_scene.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/game/frontend/front_end_fixture.hpp"
#include "tests/support/gameplay_fixture.hpp"

namespace {

engine::Key ShortcutOf(const engine::Component& c) {
  const auto* s = c.gameObject().GetComponent<engine::KeyShortcut>();
  return s ? s->key : engine::Key::Count;
}

TEST(KeyShortcutMarks, SpaceTapsTheDieAndEscapePressesHome) {
  testing_support::GamePlayFixture f;
  f.harness().Step();
  EXPECT_EQ(ShortcutOf(*f.dice()), engine::Key::Space);
  EXPECT_EQ(ShortcutOf(*f.ui()->home), engine::Key::Escape);
}

TEST(KeyShortcutMarks, TheConsentPagesAreNeverPressedByAKey) {
  front_end_testing::FrontEnd fe;
  fe.h.LoadScene(game::kSplashScene);
  fe.h.Step();
  for (const char* link : {game::kPrivacyButtonName, game::kTermsButtonName})
    EXPECT_FALSE(engine::KeysMayPress(fe.ButtonNamed(link).gameObject())) << link;
  EXPECT_TRUE(engine::KeysMayPress(fe.ButtonNamed(game::kAgreeButtonName).gameObject()));
}

} // namespace

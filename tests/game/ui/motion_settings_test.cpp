// The two comfort settings as a player meets them: switched on the settings screen of either
// scene, kept in the preference file, and obeyed by the shake, the bursts and the buzz.
#include "game/ui/motion_settings.hpp"
#include "game/ui/popups.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/fx/particle_effect.hpp"
#include "engine/input/haptics.hpp"
#include "game/board/die_squash.hpp"
#include "game/scenery/camera_shake.hpp"
#include "game/ui/level_end_screens.hpp"
#include "game/ui/setting_toggle.hpp"
#include "tests/game/board/effects_test_support.hpp"
#include "tests/game/frontend/front_end_fixture.hpp"

namespace {

using namespace effects_test;
using game::MotionSetting;

// Writes each pulse length to a vector owned by the caller, so the list can still be read once the
// haptics object has taken ownership of the device. That vector must outlive the device.
struct Pulses : engine::HapticDevice {
  std::vector<int>* out;
  explicit Pulses(std::vector<int>& o) : out(&o) {}
  void Vibrate(int ms) override { out->push_back(ms); }
};

// The button needs a child of this name carrying a Text, since both pointers are followed
// directly.
std::string Caption(const engine::SceneObject& button, const char* child) {
  return button.FindChild(child)->GetComponent<engine::Text>()->text();
}

TEST(MotionSettings, BothSettingsScreensSwitchAndStoreThem) {
  struct Case {
    const char* button;
    const char* key;
    const char* before;
    const char* after;
    int stored;
  };
  // The two rows run in opposite directions: reduce motion starts off and is stored as 1,
  // vibration starts on and is stored as 0.
  const Case cases[] = {
      {"ReduceMotionToggle", "_REDUCE_MOTION", "Reduce motion: Off", "Reduce motion: On", 1},
      {"VibrationToggle", "_VIBRATION", "Vibration: On", "Vibration: Off", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The main menu's settings screen.
    front_end_testing::FrontEnd menu;
    menu.ToMainMenu();
    ASSERT_TRUE(menu.h.Click(menu.ButtonNamed(game::kSettingButtonName)));
    menu.h.Step();
    engine::SceneObject& menuToggle = menu.h.Get(c.button);
    EXPECT_EQ(Caption(menuToggle, "Caption"), c.before);
    ASSERT_TRUE(menu.h.Click(*menuToggle.GetComponent<engine::Button>()));
    menu.h.Step();
    // The fallback of -1 is neither 0 nor 1, so a key that was never written fails here.
    EXPECT_EQ(menu.h.prefs().GetInt(c.key, -1), c.stored);
    EXPECT_EQ(Caption(menuToggle, "Caption"), c.after);

    // The game-play settings screen shows what is stored and switches it back.
    auto f = Play({Start(), Key(), Door(), Plain()});
    // Seeded before the settings screen is opened, so the caption below has to reflect the stored
    // value and not the default one.
    f->harness().prefs().SetInt(c.key, c.stored);
    ASSERT_TRUE(f->StepToObjectiveAndClose());
    ASSERT_TRUE(f->harness().Click(*f->ui()->settingBtn));
    f->harness().Step();
    engine::SceneObject& playToggle = f->harness().Get(c.button);
    EXPECT_EQ(Caption(playToggle, "Caption"), c.after);
    ASSERT_TRUE(f->harness().Click(*playToggle.GetComponent<engine::Button>()));
    f->harness().Step();
    // One minus the stored value is the opposite setting: 1 becomes 0 and 0 becomes 1.
    EXPECT_EQ(f->harness().prefs().GetInt(c.key, -1), 1 - c.stored);
    EXPECT_EQ(Caption(playToggle, "Caption"), c.before);
  }
}

// A penalty tile on the first roll: what it shakes, and what the landings before it puffed.
struct PenaltyLanding {
  bool shook = false;
  int dustPuffs = 0;
  std::vector<int> pulses;
};

PenaltyLanding LandOnAPenalty(bool reduceMotion, bool vibration) {
  // Declared before the fixture, so it is destroyed after it: the device inside the fixture writes
  // into its pulses vector.
  PenaltyLanding seen;
  // The penalty sits at index 1, where a forced roll of 1 from the start tile lands.
  auto f = Play({Start(), F::Punishment(game::PunishmentType::LOST_ALL_REWARD), Key(), Door()});
  game::SetOn(f->harness().prefs(), MotionSetting::ReduceMotion, reduceMotion);
  game::SetOn(f->harness().prefs(), MotionSetting::Vibration, vibration);
  f->engine().haptics.SetDevice(std::make_unique<Pulses>(seen.pulses));
  // The checks here are EXPECT and not ASSERT because a fatal gtest assertion needs a function
  // returning void.
  EXPECT_TRUE(f->StepToObjectiveAndClose());
  const game::CameraShake& shake = *game::CameraShake::OfMainCamera(f->engine());
  // Indexing the returned pointer with 0 is a plain dereference and gives the component itself.
  const auto& dust = f->harness().Get("DieDust").GetComponent<engine::ParticleEffect>()[0];
  f->ForceRoll(1);
  EXPECT_TRUE(f->TapDice()) << f->lastError();
  EXPECT_TRUE(f->harness().StepUntil(
      [&] {
        // The shake is over by the time the wait ends, so it is latched at each poll.
        seen.shook = seen.shook || shake.isShaking();
        return f->tile(1)->isOccupied && !shake.isShaking() && !f->player()->isWalking();
      },
      30.0));
  seen.dustPuffs = dust.playCount();
  return seen;
}

// Vibration is on in both landings, so reduce motion is the only difference between them.
TEST(MotionSettings, ReduceMotionTurnsTheShakeAndTheDustOff) {
  const PenaltyLanding full = LandOnAPenalty(false, true);
  EXPECT_TRUE(full.shook) << "a penalty shakes the camera";
  EXPECT_EQ(full.dustPuffs, 1) << "the die's landing puffs";
  const PenaltyLanding reduced = LandOnAPenalty(true, true);
  EXPECT_FALSE(reduced.shook);
  EXPECT_EQ(reduced.dustPuffs, 0);
}

TEST(MotionSettings, TheDeviceBuzzesOnARollAndOnAPenaltyUnlessVibrationIsOff) {
  // Comparing whole vectors checks the order and the lengths, and that no further pulse follows
  // the second.
  EXPECT_EQ(LandOnAPenalty(false, true).pulses, (std::vector<int>{25, 120}));
  EXPECT_TRUE(LandOnAPenalty(false, false).pulses.empty());
}

TEST(MotionSettings, ReduceMotionShowsTheWinBurstInPlace) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "full");
    auto f = Play({Start(), Key(), Door(), Plain()});
    game::SetOn(f->harness().prefs(), MotionSetting::ReduceMotion, reduced);
    // This roll of 1 reaches the key on tile 1; the one below goes on to the door on tile 2 and
    // wins the level.
    ASSERT_TRUE(f->StepToObjectiveAndClose() && f->RollAndWalk(1) && f->StepUntilIdle())
        << f->lastError();
    f->ForceRoll(1);
    ASSERT_TRUE(f->TapDice()) << f->lastError();
    game::UiPopUp* win = f->ui()->popups->winScreen;
    ASSERT_TRUE(f->harness().StepUntil([&] { return f->IsOpen(win); }, 15.0));
    const engine::SceneObject& sparkle = *f->ui()->popups->levelEnd->winScreen.sparkles[0];
    // The length of the local position is the distance from the parent's origin. It is taken as
    // soon as the win screen is open, then again 1.5 seconds later.
    const float early = glm::length(sparkle.localPosition);
    f->harness().StepSeconds(1.5);
    const float settled = glm::length(sparkle.localPosition);
    if (reduced)
      EXPECT_FLOAT_EQ(early, settled) << "placed at once, not flown";
    else
      EXPECT_LT(early, 0.5f * settled) << "the stars fly out from the middle";
  }
}

} // namespace

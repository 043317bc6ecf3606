/*
 * Moves the main menu's volume slider and follows the value into the stored preferences and the
 * audio listener, then checks that the sound manager lets go of its sliders once the menu scene is
 * gone. Each test brings its own FrontEnd to the main menu first, because the sliders are found
 * there.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/audio/volume_slider_binding.hpp"
#include "tests/game/frontend/front_end_fixture.hpp"

namespace {

using front_end_testing::FrontEnd;

TEST(VolumeSliderBinding, TheGameVolumeSliderStoresAndAppliesItsValue) {
  FrontEnd f;
  f.ToMainMenu();
  auto* volume = f.h.Get(game::kVolumeSliderName).GetComponent<engine::Slider>();
  volume->SetValue(0.25f); // what a drag does
  EXPECT_FLOAT_EQ(f.h.prefs().GetFloat("_GAMEVOLUME"), 0.25f);
  EXPECT_FLOAT_EQ(f.engine().audio.listenerVolume(), 0.25f);
  // The expected product has no 0.25 in it: this slider leaves the music source's own volume
  // alone.
  EXPECT_FLOAT_EQ(game::SoundManager::soundManager->musicAudio->volume(), 0.2f * 0.33f);
}

TEST(VolumeSliderBinding, LeavingTheMenuTakesItsSlidersBack) {
  FrontEnd f;
  f.ToMainMenu();
  game::SoundManager* registered = game::SoundManager::soundManager.get();
  ASSERT_NE(registered, nullptr);
  EXPECT_NE(registered->volumeSlider, nullptr);
  EXPECT_NE(registered->musicSlider, nullptr);

  f.engine().scenes.LoadScene(game::kGamePlayLoadingScene);
  f.h.Step();
  EXPECT_EQ(registered->volumeSlider, nullptr);
  EXPECT_EQ(registered->musicSlider, nullptr);
  // The controllers keep working without sliders.
  registered->VolumeController();
  registered->MusicVolumeController();
  // No slider is moved in this test, so 0.5 is the value found without any drag.
  EXPECT_FLOAT_EQ(f.h.prefs().GetFloat("_GAMEVOLUME"), 0.5f);
}

} // namespace

/*
 * Runs the sound manager first alone in a scene of its own, then through the splash and the main
 * menu. Stored volumes have to be in the preferences before the scene starts, because the manager
 * reads, repairs and applies them at its start: _GAMEVOLUME goes to the listener, _MUSIC, scaled
 * by 0.33, to the music source. The front-end tests check that one registered manager outlives
 * scene changes, so that the music is started once. Results are read from the preferences, the log
 * and the engine's record of played sounds.
 */
#include <gtest/gtest.h>

#include <variant>

#include "engine/audio/audio_source.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/scenes/splash_scene.hpp"
#include "tests/game/frontend/front_end_fixture.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using front_end_testing::FrontEnd;
using testing_support::GameHarness;

constexpr const char* kDefaultsLine = "Sound Default Values Implemented";
constexpr const char* kNoMusicKeyLine = "Player has no music key value has been assign";

size_t HealLines(const engine::Log& log) {
  size_t n = 0;
  // Looks for a part of the line, so a complaint about either volume counts; each match adds one.
  for (const std::string& line : log.Lines())
    n += line.find("not a volume from 0 to 1") != std::string::npos;
  return n;
}

// The splash's sound manager in a scene of its own.
struct Sound {
  // Usable before Start, which is how a test stores volumes for the manager to find.
  GameHarness h;
  // Null until Start has built the scene.
  game::SoundManager* sound = nullptr;
  void Start() {
    // The builder captures this, so a Sound must stay where it is once Start has registered it.
    h.engine().scenes.Register("Sound", 0, [this](engine::Engine& e) {
      sound = &game::BuildSoundManager(e, game::MakeSoundClips());
    });
    h.LoadScene("Sound");
    // The manager applies its volumes in this first frame.
    h.Step();
  }
};

TEST(SoundManager, FirstStartWritesTheDefaultsAndAppliesThem) {
  Sound s;
  s.Start();
  // The fallback of -1 lies outside the range of volumes, so a key that was never written cannot
  // pass for a stored value.
  EXPECT_FLOAT_EQ(s.h.prefs().GetFloat("_GAMEVOLUME", -1.0f), 0.5f);
  EXPECT_FLOAT_EQ(s.h.prefs().GetFloat("_MUSIC", -1.0f), 0.2f);
  EXPECT_FLOAT_EQ(s.h.engine().audio.listenerVolume(), 0.5f);
  // The source gets the stored music volume times 0.33: 0.2 becomes 0.066, while the preference
  // keeps 0.2.
  EXPECT_FLOAT_EQ(s.sound->musicAudio->volume(), 0.2f * 0.33f);
  EXPECT_EQ(s.h.log().Count(kDefaultsLine), 1u);
  EXPECT_EQ(s.h.log().Count(kNoMusicKeyLine), 1u);
  // The music starts by itself and loops.
  EXPECT_TRUE(s.sound->musicAudio->isPlaying());
  EXPECT_TRUE(s.sound->musicAudio->loop);
}

TEST(SoundManager, OneMissingKeyRewritesBoth) {
  Sound s;
  // Only one of the two keys exists, so its 0.8 is given up as well and both go back to their
  // defaults.
  s.h.prefs().SetFloat("_GAMEVOLUME", 0.8f);
  s.Start();
  EXPECT_FLOAT_EQ(s.h.prefs().GetFloat("_GAMEVOLUME"), 0.5f);
  EXPECT_FLOAT_EQ(s.h.prefs().GetFloat("_MUSIC"), 0.2f);
  EXPECT_FLOAT_EQ(s.h.engine().audio.listenerVolume(), 0.5f);
  EXPECT_EQ(s.h.log().Count(kDefaultsLine), 1u);
}

TEST(SoundManager, StoredVolumesAreKeptAndApplied) {
  Sound s;
  s.h.prefs().SetFloat("_GAMEVOLUME", 0.7f);
  s.h.prefs().SetFloat("_MUSIC", 0.9f);
  s.Start();
  EXPECT_FLOAT_EQ(s.h.engine().audio.listenerVolume(), 0.7f);
  EXPECT_FLOAT_EQ(s.sound->musicAudio->volume(), 0.9f * 0.33f);
  EXPECT_EQ(s.h.log().Count(kDefaultsLine), 0u);
  EXPECT_EQ(s.h.log().Count(kNoMusicKeyLine), 0u);
}

TEST(SoundManager, AStoredVolumeThatIsNoVolumeHealsOnceAndIsWrittenBack) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*store)(engine::PreferenceStore&);
    float gameVolume;
    float music;
  };
  // A value of the wrong type falls back to its default, even a whole 1 that would fit the range.
  // A float out of range is moved to the nearest end: 7 becomes 1 and -2 becomes 0. The other
  // volume keeps its stored value.
  const Case cases[] = {
      {"text", [](engine::PreferenceStore& p) { p.SetString("_GAMEVOLUME", "loud"); }, 0.5f, 0.9f},
      {"whole number", [](engine::PreferenceStore& p) { p.SetInt("_MUSIC", 1); }, 0.7f, 0.2f},
      {"above one", [](engine::PreferenceStore& p) { p.SetFloat("_GAMEVOLUME", 7.0f); }, 1.0f,
       0.9f},
      {"below zero", [](engine::PreferenceStore& p) { p.SetFloat("_MUSIC", -2.0f); }, 0.7f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sound s;
    s.h.prefs().SetFloat("_GAMEVOLUME", 0.7f);
    s.h.prefs().SetFloat("_MUSIC", 0.9f);
    // Overwrites one of the two good values just stored, so both keys exist and the missing-key
    // path is not taken.
    c.store(s.h.prefs());
    s.Start();
    EXPECT_FLOAT_EQ(s.h.prefs().GetFloat("_GAMEVOLUME", -1.0f), c.gameVolume);
    EXPECT_FLOAT_EQ(s.h.prefs().GetFloat("_MUSIC", -1.0f), c.music);
    EXPECT_FLOAT_EQ(s.h.engine().audio.listenerVolume(), c.gameVolume);
    EXPECT_EQ(HealLines(s.h.log()), 1u);
    // The next start finds a volume and says nothing.
    Sound again;
    // The second harness has preferences of its own, so the healed values are carried over by
    // hand; floats are enough, since both volumes have been written back as floats.
    for (const auto& [key, value] : s.h.prefs().Entries()) {
      if (const float* v = std::get_if<float>(&value))
        again.h.prefs().SetFloat(key, *v);
    }
    again.Start();
    EXPECT_EQ(HealLines(again.h.log()), 0u);
  }
}

TEST(SoundManager, APunishmentCutsARewardStillSounding) {
  Sound s;
  s.Start();
  game::PlayRewardSound();
  // Short enough for the reward to be still sounding, which the next line makes sure of.
  s.h.StepSeconds(0.3);
  ASSERT_TRUE(s.sound->audioSource->isPlaying());
  game::PlayPunishmentSound();
  // Rewards and punishments share one source, so the new clip takes the place of the old one.
  EXPECT_EQ(s.sound->audioSource->clip, s.sound->punishmentSound);
  // A start time equal to the present shows that the source was started again and did not just
  // change its clip.
  EXPECT_DOUBLE_EQ(s.sound->audioSource->playStartedAt(), s.h.engine().time.unscaledTime);
  const auto& played = s.h.engine().audio.played();
  // Compared from the end, because the record also holds the music from the start of the scene.
  ASSERT_GE(played.size(), 2u);
  EXPECT_EQ(played[played.size() - 2].clip, "reward");
  EXPECT_EQ(played.back().clip, "punishment");
  EXPECT_EQ(played.back().source, "EffectAudio");
}

TEST(SoundManager, EffectsAndClickUseTheirClips) {
  Sound s;
  s.Start();
  // Drops the music's entry, so that the indices below count the three sounds alone.
  s.h.engine().audio.ClearPlayed();
  game::PlayClueSound();
  game::PlayRewardSound();
  game::PlayButtonSound();
  const auto& played = s.h.engine().audio.played();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].clip, "clue");
  EXPECT_EQ(played[1].clip, "reward");
  EXPECT_EQ(played[2].clip, "click");
  // The click has its own source and so does not cut an effect.
  EXPECT_EQ(played[2].source, "BtnAudio");
}

TEST(SoundManager, MuteStopsMusicAndVoiceOverOnly) {
  Sound s;
  s.Start();
  // Voice-overs play on equationAudio; any clip will do here.
  s.sound->PlayVoiceOver(game::MakeSoundClips().clue);
  game::PlayRewardSound();
  s.sound->MuteAllSound();
  EXPECT_FALSE(s.sound->musicAudio->isPlaying());
  EXPECT_FALSE(s.sound->equationAudio->isPlaying());
  EXPECT_TRUE(s.sound->audioSource->isPlaying());
}

TEST(SoundManager, WithoutAManagerTheEffectsDoNothing) {
  // No scene is loaded, so no manager is registered, and the calls must return without playing
  // anything.
  GameHarness h;
  game::PlayRewardSound();
  game::PlayButtonSound();
  EXPECT_TRUE(h.engine().audio.played().empty());
}

TEST(SoundManager, TheManagerOfALaterSceneOnlySetsItsSliders) {
  FrontEnd f;
  f.h.prefs().SetFloat("_GAMEVOLUME", 0.6f);
  f.h.prefs().SetFloat("_MUSIC", 0.4f);
  f.ToMainMenu();
  // The registered manager is the persistent one that came along from the splash, not the one
  // built with the menu.
  game::SoundManager* registered = game::SoundManager::soundManager.get();
  ASSERT_NE(registered, nullptr);
  EXPECT_EQ(registered->gameObject().name(), game::kSoundManagerName);
  EXPECT_TRUE(registered->gameObject().persistent());

  auto* volume = f.h.Get(game::kVolumeSliderName).GetComponent<engine::Slider>();
  auto* music = f.h.Get(game::kMusicSliderName).GetComponent<engine::Slider>();
  // The sliders show the stored volumes; the 0.33 is applied only to the source, which plays at
  // 0.132.
  EXPECT_FLOAT_EQ(volume->value(), 0.6f);
  EXPECT_FLOAT_EQ(music->value(), 0.4f);
  EXPECT_FLOAT_EQ(f.engine().audio.listenerVolume(), 0.6f);
  EXPECT_FLOAT_EQ(registered->musicAudio->volume(), 0.4f * 0.33f);

  // The menu's own manager is gone; only one manager and one music source play.
  f.h.Step();
  int managers = 0;
  for (auto& root : f.engine().sceneRoots())
    managers += root->GetComponentInChildren<game::SoundManager>() != nullptr;
  // Zero and not one: the persistent manager is not among the scene's roots, so one found here
  // would be the menu's own.
  EXPECT_EQ(managers, 0);
  int musicPlays = 0;
  for (const auto& p : f.engine().audio.played())
    musicPlays += p.clip == "music";
  EXPECT_EQ(musicPlays, 1);
  EXPECT_EQ(f.h.log().Count(kDefaultsLine), 0u);
}

TEST(SoundManager, ABackToTheSplashPlaysOneMusic) {
  FrontEnd f;
  f.ToMainMenu();
  // Builds the splash again while the first manager is still alive, so its second manager must
  // give way before it starts any music.
  f.h.LoadScene(game::kSplashScene);
  f.h.StepSeconds(1.0);
  int musicPlays = 0;
  for (const auto& p : f.engine().audio.played())
    musicPlays += p.clip == "music";
  EXPECT_EQ(musicPlays, 1) << "the splash's own manager brought a second music";
}

TEST(SoundManager, TheMusicSliderSetsOnlyTheMusic) {
  FrontEnd f;
  f.ToMainMenu();
  // The slider can be reached by a tap only once the settings are open.
  ASSERT_TRUE(f.h.Click(f.ButtonNamed(game::kSettingButtonName))) << f.h.lastError();
  f.h.Step();
  const float listener = f.engine().audio.listenerVolume();
  // Drag the music slider all the way to its right end, as a player would.
  auto& slider = f.h.Get(game::kMusicSliderName);
  auto* rect = slider.GetComponent<engine::RectTransform>();
  // Half the width to the right of the centre is the right edge, where the slider's value is 1.
  const engine::vec2 right = rect->ScreenCenter() + engine::vec2(rect->ScreenSize().x * 0.5f, 0);
  f.h.TapScreen(right);

  EXPECT_FLOAT_EQ(slider.GetComponent<engine::Slider>()->value(), 1.0f);
  EXPECT_FLOAT_EQ(f.h.prefs().GetFloat("_MUSIC"), 1.0f);
  EXPECT_FLOAT_EQ(game::SoundManager::soundManager->musicAudio->volume(), 0.33f);
  // The listener's volume would scale the effects too, so it must stay as it was before the tap.
  EXPECT_FLOAT_EQ(f.engine().audio.listenerVolume(), listener);
}

} // namespace

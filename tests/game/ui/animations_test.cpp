#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "game/ui/animations.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/game/ui/ui_fixture.hpp"

namespace {

using engine::vec3;
using ui_test::UiScene;

void ExpectNear(vec3 a, vec3 b, float eps = 0.01f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// ---- the flying star ----

TEST(Animations, GemsStarIsPaidExactlyThreePointEightSecondsAfterTheFlightStarts) {
  UiScene s;
  game::UiManager& ui = *s.ui;
  s.engine().prefs().SetInt("Stars", 7);
  ui.animations->AnimateStar(3.0f);
  EXPECT_TRUE(s.player->isStarFound);
  EXPECT_TRUE(ui.animations->flyingStar->activeSelf());

  s.h.Step(170); // 3.8 s = 171 frames of 1/45 s
  EXPECT_EQ(s.engine().prefs().GetInt("Stars"), 7);
  EXPECT_TRUE(ui.animations->flyingStar->activeSelf());
  s.h.Step();
  EXPECT_EQ(s.engine().prefs().GetInt("Stars"), 8);
  EXPECT_EQ(ui.readouts->starNum->text(), "8");
  EXPECT_FALSE(ui.animations->flyingStar->activeSelf());

  // The dice-pointing hint comes back a second later.
  EXPECT_FALSE(ui.readouts->dicePointingCanvas->enabled());
  s.h.StepSeconds(1.0);
  EXPECT_TRUE(ui.readouts->dicePointingCanvas->enabled());
}

TEST(Animations, StarFliesToTheStarDisplayWithOneTurnThenShrinksThroughZero) {
  UiScene s;
  game::UiManager& ui = *s.ui;
  ui.animations->flyingStar->localPosition =
      vec3(50.0f, 50.0f, 0.0f); // left over from a former flight
  ui.animations->flyingStar->localScale = vec3(-1.0f);
  ui.animations->AnimateStar(3.0f);
  ExpectNear(ui.animations->flyingStar->localPosition, vec3(0.0f));
  ExpectNear(ui.animations->flyingStar->localScale, vec3(1.0f));

  s.h.Step(45 + 23); // 1.5 s: turning, on its way
  EXPECT_GT(std::abs(ui.animations->flyingStar->localEulerAngles().z), 1.0f);
  s.h.Step(45); // 2.5 s: arrived, one full turn done
  ExpectNear(ui.animations->flyingStar->WorldPosition(), ui.star->WorldPosition(), 0.5f);
  EXPECT_NEAR(std::abs(engine::WrapAngle(ui.animations->flyingStar->localEulerAngles().z)), 0.0f,
              0.5f);

  s.h.Step(58); // 3.78 s: shrinking toward its mirror image
  EXPECT_LT(ui.animations->flyingStar->localScale.x, 0.6f);
  s.h.StepSeconds(1.0); // hidden by now, and mirrored
  EXPECT_FALSE(ui.animations->flyingStar->activeSelf());
  ExpectNear(ui.animations->flyingStar->localScale, vec3(-1.0f), 0.02f);
}

TEST(Animations, ResetStarStopsTheShrinkOfTheFormerFlight) {
  UiScene s;
  game::UiManager& ui = *s.ui;
  ui.animations->AnimateStar(3.0f);
  s.h.Step(171); // paid and hidden; the shrink has 0.7 s to go
  ui.animations->ResetStar();
  s.h.Step(10);
  ExpectNear(ui.animations->flyingStar->localScale, vec3(1.0f));
  ExpectNear(ui.animations->flyingStar->localPosition, vec3(0.0f));
}

// ---- the flying key ----

TEST(Animations, KeyFliesToTheKeyDisplayAndTheRaysKeepTurning) {
  UiScene s({.levelnumber = 2});
  game::UiManager& ui = *s.ui;
  ui.animations->AnimationKey();
  s.h.Step(9); // 0.2 s
  EXPECT_TRUE(ui.animations->animatedKey->activeSelf());
  EXPECT_TRUE(ui.animations->keyBackground->activeSelf());

  s.h.Step(122); // 2.91 s: arrived at the key display
  ExpectNear(ui.animations->animatedKey->WorldPosition(), ui.keyFound->WorldPosition(), 0.5f);
  EXPECT_FALSE(ui.keyFound->activeSelf());

  s.h.Step(36); // 3.71 s
  EXPECT_FALSE(ui.animations->animatedKey->activeSelf());
  EXPECT_TRUE(ui.keyFound->activeSelf());
  EXPECT_FALSE(ui.animations->keyBackground->activeSelf());

  s.h.StepSeconds(2.1); // the hidden key went back to its place
  ExpectNear(ui.animations->animatedKey->WorldPosition(),
             ui.animations->keyReferencePosition->WorldPosition(), 0.5f);
  EXPECT_FALSE(ui.popups->oneBtnPopUp->gameObject().activeSelf()); // no pop-up after level 1
  EXPECT_TRUE(ui.readouts->dicePointingCanvas->enabled());

  // A turn each 5 s, for good: 72 degrees a second, long after the first turns.
  for (int round = 0; round < 2; ++round) {
    const float before = ui.animations->sunRays->localEulerAngles().z;
    s.h.Step(45);
    EXPECT_NEAR(std::abs(engine::WrapAngle(ui.animations->sunRays->localEulerAngles().z - before)),
                72.0f, 1.0f)
        << "round " << round;
    s.h.StepSeconds(17.0);
  }
}

TEST(Animations, FirstLevelKeyFlightEndsWithTheKeyPopUp) {
  UiScene s({.levelnumber = 1});
  game::UiManager& ui = *s.ui;
  ui.animations->AnimationKey();
  s.h.Step(170); // 3.78 s
  EXPECT_FALSE(ui.popups->oneBtnPopUp->gameObject().activeSelf());
  s.h.Step();
  game::OneBtnPopup& popUp = *ui.popups->oneBtnPopUp;
  ASSERT_TRUE(popUp.gameObject().activeSelf());
  EXPECT_EQ(UiScene::Info(popUp), "You got the key");
  EXPECT_EQ(UiScene::Title(popUp), &s.rewardSprite);
  EXPECT_FALSE(s.player->hasExitKey); // the key is held once the player read it

  s.h.SetFrameTime(0.2);
  s.h.Step();
  s.h.SetFrameTime(1.0 / 45.0);
  ui.readouts->dicePointingCanvas->SetEnabled(false);
  ASSERT_TRUE(s.h.Click(*popUp.btnOne)) << s.h.lastError();
  EXPECT_TRUE(s.player->hasExitKey);
  EXPECT_FALSE(popUp.gameObject().activeSelf());

  s.h.StepSeconds(0.15);
  EXPECT_TRUE(ui.readouts->dicePointingCanvas->enabled());
}

// ---- the freeze ----

TEST(Animations, FreezingEffectFollowsTheFreeze) {
  UiScene s;
  s.ui->animations->EnableFreezingEffectImage(true);
  EXPECT_TRUE(s.ui->animations->freezingEffect->activeSelf());
  s.ui->animations->EnableFreezingEffectImage(false);
  EXPECT_FALSE(s.ui->animations->freezingEffect->activeSelf());
}

} // namespace

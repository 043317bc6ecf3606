/*
 * Checks how the lens adapts to the screen and how the manager passes the view between cameras.
 * CameraSettings turns a fixed horizontal field of view into the vertical one the lens needs. The
 * manager works through priorities and active flags alone, and the brain picks the live camera
 * from them on the next step, so the Rig tests step a frame before asking which camera is live.
 */
#include <gtest/gtest.h>

#include "engine/camera/virtual_camera.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "game/scenery/virtual_camera_manager.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using game::CameraSettings;
using testing_support::GameHarness;

struct FovCase {
  float horizontal;
  float width;
  float height;
  float vertical;
};

TEST(CameraSettings, VerticalFieldOfViewKeepsTheHorizontalOne) {
  // The vertical angle is 2 * atan(tan(horizontal / 2) * height / width). For 38.55 on 1080x1920:
  // tan(19.275) is about 0.350, times 1.778 gives 0.622, whose arctangent is 31.87 degrees,
  // doubled 63.74.
  const FovCase cases[] = {
      {38.55f, 1080, 1920, 63.74f}, // portrait phone
      {38.55f, 1000, 1000, 38.55f}, // square
      {47.19f, 1080, 1920, 75.66f},
      {38.55f, 1920, 1080, 22.26f}, // landscape
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(CameraSettings::VerticalFieldOfView(c.horizontal, c.width, c.height), c.vertical,
                0.01f)
        << c.horizontal << " on " << c.width << "x" << c.height;
  }
}

TEST(CameraSettings, LensFollowsTheScreenEveryFrame) {
  GameHarness h;
  auto& camObj = h.engine().CreateObject("vcam");
  auto& vcam = camObj.AddComponent<engine::VirtualCamera>();
  auto& settings = h.engine().CreateObject("settings").AddComponent<CameraSettings>();
  settings._camera = &vcam;
  settings.horizontalFoV = 38.55f;
  h.Step();
  EXPECT_NEAR(vcam.lens.fieldOfView, 63.74f, 0.01f);
  // The screen changes after the first frame, so a lens worked out only once at the start would
  // fail here.
  h.engine().screenWidth = 1920;
  h.engine().screenHeight = 1080;
  settings.horizontalFoV = 38.55f;
  h.Step();
  EXPECT_NEAR(vcam.lens.fieldOfView, 22.26f, 0.01f);
}

struct Rig {
  GameHarness h;
  engine::VirtualCamera* player = nullptr;
  engine::VirtualCamera* environment = nullptr;
  engine::VirtualCamera* levelTwo = nullptr;
  engine::CameraBrain* brain = nullptr;
  game::VirtualCameraManager* manager = nullptr;
  Rig() {
    auto make = [&](const char* name, int priority) {
      auto& v = h.engine().CreateObject(name).AddComponent<engine::VirtualCamera>();
      v.priority = priority;
      return &v;
    };
    // The piece cameras outrank the environment camera until switched.
    player = make("playerCamera", 10);
    environment = make("environmentCamera", 5);
    levelTwo = make("levelTwoPlayerCam", 10);
    // It shares priority 10 with the player camera, so being inactive is what keeps it out of the
    // brain's choice.
    levelTwo->gameObject().SetActive(false);
    auto& cam = h.engine().CreateObject("camera");
    cam.AddComponent<engine::Camera>();
    brain = &cam.AddComponent<engine::CameraBrain>();
    manager = &h.engine().CreateObject("cameras").AddComponent<game::VirtualCameraManager>();
    manager->playerCamera = player;
    manager->environmentCamera = environment;
    manager->levelTwoPlayerCam = levelTwo;
    // Lets the brain choose its first live camera, so that a later switch is a real change with
    // something to blend from.
    h.Step();
  }
};

TEST(VirtualCameraManager, LevelOneCamerasHandOverToTheEnvironment) {
  Rig rig;
  EXPECT_EQ(rig.brain->live(), rig.player);
  rig.manager->LevelOneCameras();
  rig.h.Step();
  EXPECT_EQ(rig.player->priority, 0);
  EXPECT_EQ(rig.environment->priority, 1);
  EXPECT_EQ(rig.brain->live(), rig.environment);
  // The brain names the new camera as live from the start of the blend, not from its end.
  EXPECT_TRUE(rig.brain->isBlending());
}

TEST(VirtualCameraManager, LevelTwoCamerasShowThePieceForHalfASecond) {
  Rig rig;
  rig.manager->LevelTwoCameras();
  EXPECT_FALSE(rig.player->gameObject().activeSelf());
  EXPECT_TRUE(rig.levelTwo->gameObject().activeSelf());
  rig.h.Step();
  EXPECT_EQ(rig.brain->live(), rig.levelTwo);
  // With the step above, this stops one frame of 1/45 s short of the half second; the two frames
  // after it pass the mark by one.
  rig.h.StepSeconds(0.5 - 2.0 / 45.0);
  EXPECT_EQ(rig.brain->live(), rig.levelTwo);
  rig.h.StepSeconds(2.0 / 45.0);
  EXPECT_EQ(rig.levelTwo->priority, 0);
  EXPECT_EQ(rig.environment->priority, 1);
  EXPECT_EQ(rig.brain->live(), rig.environment);
}

} // namespace

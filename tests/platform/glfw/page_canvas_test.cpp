#include "platform/glfw/page_canvas.hpp"

#include <gtest/gtest.h>

namespace {

using platform::glfw::CanvasPixelsFor;

struct Case {
  double cssWidth, cssHeight, ratio;
  bool software;
  int width, height;
};

class PageCanvasTest : public testing::TestWithParam<Case> {};

TEST_P(PageCanvasTest, PixelsFollowThePageAndThePixelRatioUpToTheCap) {
  const Case& c = GetParam();
  const auto pixels = CanvasPixelsFor(c.cssWidth, c.cssHeight, c.ratio, c.software);
  EXPECT_EQ(pixels.width, c.width);
  EXPECT_EQ(pixels.height, c.height);
  EXPECT_NEAR(pixels.ratio, static_cast<double>(pixels.width) / c.cssWidth, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageCanvasTest,
    testing::Values(Case{540, 960, 1.0, false, 540, 960},    // a desktop browser
                    Case{540, 960, 2.0, true, 1080, 1920},   // a 2x screen, software: at the cap
                    Case{390, 844, 3.0, false, 1170, 2532},  // a phone on its GPU
                    Case{390, 844, 3.0, true, 780, 1688},    // the same, software: ratio 2
                    Case{412, 915, 3.5, false, 1236, 2745},  // more than 3 is not worth it
                    Case{960, 540, 2.0, true, 1920, 1080},   // landscape, software: at the cap
                    Case{1280, 1024, 2.0, true, 1610, 1288}, // a big window: pixel cap
                    Case{1920, 1080, 2.0, true, 1920, 1080}, // never below one pixel per CSS pixel
                    Case{360, 640, 0.0, false, 360, 640},    // a ratio the browser did not give
                    Case{1, 1, 2.0, false, 2, 2}));

} // namespace

namespace {

using platform::glfw::SplitFrameScale;

TEST(PageCanvas, ASlowMachinesScaleShrinksTheSceneFirstThenTheWholeCanvas) {
  struct Split {
    float scale, canvas, scene;
  };
  for (const Split& c :
       {Split{1.0f, 1.0f, 1.0f}, Split{0.72f, 1.0f, 0.72f}, Split{0.6f, 1.0f, 0.6f},
        Split{0.42f, 0.7f, 0.6f}, Split{0.3f, 0.5f, 0.6f}, Split{0.1f, 0.5f, 0.2f}}) {
    const auto s = SplitFrameScale(c.scale);
    EXPECT_NEAR(s.canvas, c.canvas, 1e-5) << c.scale;
    EXPECT_NEAR(s.scene, c.scene, 1e-5) << c.scale;
    EXPECT_NEAR(s.canvas * s.scene, c.scale, 1e-5) << "the scene's share of the full frame";
  }
}

TEST(PageCanvas, TheFrameScaleShrinksTheCanvasToHalfAPixelPerCssPixel) {
  EXPECT_EQ(CanvasPixelsFor(540, 960, 2.0, true, 0.5f).width, 540);
  EXPECT_EQ(CanvasPixelsFor(540, 960, 1.0, true, 0.7f).width, 378);
  EXPECT_EQ(CanvasPixelsFor(540, 960, 1.0, true, 0.1f).width, 270);
}

} // namespace

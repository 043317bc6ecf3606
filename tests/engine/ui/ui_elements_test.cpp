/*
 * Checks single elements without an engine: a text's version moves only when its string changes,
 * and an image's fill amount is clamped to 0..1.
 */
#include "engine/ui/ui_elements.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(Text, SetTextOnlyCountsAChange) {
  engine::Text t;
  EXPECT_FALSE(t.raycastTarget) << "texts do not take presses";
  t.SetText("5");
  const uint32_t v = t.version();
  t.SetText("5");
  EXPECT_EQ(t.version(), v);
  t.SetText("6");
  EXPECT_EQ(t.text(), "6");
  EXPECT_EQ(t.version(), v + 1);
}

TEST(Image, FillAmountStaysWithinZeroAndOne) {
  engine::Image img;
  EXPECT_EQ(img.fillAmount(), 1.0f);
  // The leading std::pair fixes the element type for the bare pairs after it.
  for (auto [in, out] : {std::pair{0.4f, 0.4f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {0.0f, 0.0f}}) {
    img.SetFillAmount(in);
    EXPECT_EQ(img.fillAmount(), out) << in;
  }
}

} // namespace

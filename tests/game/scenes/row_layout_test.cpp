/*
 * Runs a table of row counts through RowsDown. Up to five rows keep pitch 110 and height 96;
 * beyond that the pitch shrinks to (550 - 110) / (count - 1), and the height stays 22 - 8 = 14
 * below it.
 */
#include "game/scenes/row_layout.hpp"

#include <gtest/gtest.h>

namespace {

TEST(RowLayout, RowsKeepTheirPitchWhileTheyFitAndCloseUpWithinTheBandBeyond) {
  const struct {
    std::size_t count;
    float step;
    float height;
  } cases[] = {
      {1, 110.0f, 96.0f}, {4, 110.0f, 96.0f}, {5, 110.0f, 96.0f},
      {6, 88.0f, 74.0f},  {9, 55.0f, 41.0f},
  };
  for (const auto& c : cases) {
    const game::RowLayout rows = game::RowsDown(550.0f, 110.0f, c.count, 110.0f, 96.0f);
    EXPECT_FLOAT_EQ(rows.step, c.step) << c.count << " rows";
    EXPECT_FLOAT_EQ(rows.height, c.height) << c.count << " rows";
    // The last row's lower edge stays where five rows end.
    const float lastBottom = 550.0f - rows.step * static_cast<float>(c.count - 1) - rows.height / 2;
    // Five rows end at 550 - 440 - 48 = 62, which is this bound; 0.01 absorbs float rounding.
    EXPECT_GE(lastBottom, 110.0f - 96.0f / 2 - 0.01f) << c.count << " rows";
  }
}

} // namespace

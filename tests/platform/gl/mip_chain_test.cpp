// The atlas's smaller levels: each texel the rounded mean of the four above it, and a change to
// some rows remakes exactly the rows below them, the same as remaking everything.
#include "platform/gl/mip_chain.hpp"

#include <gtest/gtest.h>

namespace platform::gl {
namespace {

engine::PixelImage Noise(int w, int h, unsigned seed) {
  engine::PixelImage p;
  p.Clear(w, h);
  for (uint8_t& b : p.rgba) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(seed >> 24);
  }
  return p;
}

TEST(MipChain, EachTexelIsTheMeanOfTheFourAboveIt) {
  engine::PixelImage base;
  base.Clear(2, 2);
  const uint8_t values[4] = {10, 20, 30, 41}; // sum 101: the mean 25.25 rounds to 25
  for (int i = 0; i < 4; ++i)
    base.rgba[static_cast<size_t>(i) * 4] = values[i];
  base.rgba[3] = 255; // alpha 255, 0, 0, 0: 63.75 rounds to 64
  MipChain mips;
  mips.Resize(2, 2);
  mips.Update(base, {0, 2});
  ASSERT_EQ(mips.count(), 1);
  EXPECT_EQ(mips.level(1).rgba[0], 25);
  EXPECT_EQ(mips.level(1).rgba[3], 64);
}

TEST(MipChain, LevelsGoDownToOneTexel) {
  MipChain mips;
  mips.Resize(16, 4);
  ASSERT_EQ(mips.count(), 4);
  EXPECT_EQ(mips.level(1).width, 8);
  EXPECT_EQ(mips.level(1).height, 2);
  EXPECT_EQ(mips.level(4).width, 1);
  EXPECT_EQ(mips.level(4).height, 1);
}

TEST(MipChain, ChangedRowsRemakeWhatTheyFeedAsAFullRemakeWould) {
  engine::PixelImage base = Noise(64, 64, 1);
  MipChain partly;
  partly.Resize(64, 64);
  partly.Update(base, {0, 64});
  const engine::PixelImage band = Noise(64, 64, 2);
  for (int y = 21; y < 30; ++y) // an odd band: rows 21..29
    std::copy_n(&band.rgba[static_cast<size_t>(y) * 256], 256,
                &base.rgba[static_cast<size_t>(y) * 256]);
  partly.Update(base, {21, 30});
  MipChain whole;
  whole.Resize(64, 64);
  whole.Update(base, {0, 64});
  for (int i = 1; i <= whole.count(); ++i)
    EXPECT_TRUE(partly.level(i).rgba == whole.level(i).rgba) << "level " << i;
  EXPECT_EQ(partly.dirty(1).from, 10);
  EXPECT_EQ(partly.dirty(1).to, 15);
  EXPECT_EQ(partly.dirty(6).from, 0);
  EXPECT_EQ(partly.dirty(6).to, 1);
}

} // namespace
} // namespace platform::gl

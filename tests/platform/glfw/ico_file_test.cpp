/*
 * Checks EncodeIco, which packs PNG pictures into one icon file: a 6-byte header, a 16-byte
 * directory entry per picture, then the PNG data in order.
 */
#include "platform/glfw/ico_file.hpp"

#include <gtest/gtest.h>

namespace {

using platform::glfw::EncodeIco;
using platform::glfw::IcoPicture;

const std::vector<uint8_t> kPng{0x89, 'P', 'N', 'G', 1, 2, 3};

// The side byte of the first directory entry.
int FirstSide(const std::vector<uint8_t>& ico) {
  // No byte equals -1, so an empty result fails the comparison instead of being read past its end.
  return ico.size() > 6 ? ico[6] : -1;
}

TEST(IcoFile, ASideOf256IsWrittenAsZeroAndEveryOtherAsItself) {
  EXPECT_EQ(FirstSide(EncodeIco({{256, kPng}})), 0);
  EXPECT_EQ(FirstSide(EncodeIco({{1, kPng}})), 1);
  EXPECT_EQ(FirstSide(EncodeIco({{255, kPng}})), 255);
  const std::vector<uint8_t> two = EncodeIco({{16, kPng}, {32, kPng}});
  ASSERT_EQ(two.size(), 6 + 2 * 16 + 2 * kPng.size());
  EXPECT_EQ(two[4], 2);                                  // pictures
  EXPECT_EQ(two[6 + 16], 32);                            // the second entry's side
  // 6 + 32 + 7 = 45 fits in the lowest byte of the little-endian offset, so one byte is enough to
  // compare.
  EXPECT_EQ(two[6 + 16 + 12], 6 + 2 * 16 + kPng.size()); // its offset: after the first PNG
  EXPECT_EQ(std::vector<uint8_t>(two.end() - 7, two.end()), kPng);
}

TEST(IcoFile, PicturesItCannotHoldGiveNoFile) {
  // In the last case one side of 300 rejects the whole file, although the picture of 16 is valid.
  const std::vector<std::vector<IcoPicture>> cases = {
      {}, {{0, kPng}}, {{257, kPng}}, {{-16, kPng}}, {{16, {}}}, {{16, kPng}, {300, kPng}}};
  for (const auto& pictures : cases)
    EXPECT_TRUE(EncodeIco(pictures).empty()) << pictures.size();
}

} // namespace

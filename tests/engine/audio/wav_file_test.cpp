// The recorded sound's file: what is written reads back sample for sample, overs included, and
// a file that is not such a recording is refused with a reason naming it.
#include "platform/headless/wav_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/prefs/temp_folder.hpp"

namespace {

TEST(WavFile, WhatIsWrittenReadsBackSampleForSampleOversIncluded) {
  engine::TempFolder folder;
  const auto file = folder.path() / "mix.wav";
  // The list includes values past full scale (1.75 and -3.0) and one far too small for a 16-bit
  // integer sample to hold, so clipping or rounding on either the write or the read would show.
  const std::vector<float> samples = {0.0f, 0.5f, -0.25f, 1.75f, -3.0f, 1e-7f};
  std::string error;
  ASSERT_TRUE(platform::WriteWavFile(file, samples, 44100, error)) << error;
  // The header takes 58 bytes and each float sample four, so six samples make 58 + 24 = 82 bytes.
  EXPECT_EQ(std::filesystem::file_size(file), 58u + samples.size() * 4u);
  std::vector<float> back;
  int rate = 0;
  ASSERT_TRUE(platform::ReadWavFile(file, back, rate, error)) << error;
  EXPECT_EQ(rate, 44100);
  EXPECT_EQ(back, samples);
}

TEST(WavFile, AFileThatIsNotARecordingIsRefusedNamingIt) {
  engine::TempFolder folder;
  std::string good;
  {
    const auto file = folder.path() / "good.wav";
    std::string error;
    ASSERT_TRUE(platform::WriteWavFile(file, {0.1f, 0.2f}, 8000, error));
    std::ifstream in(file, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string stereo = good;
  // Byte 22 is the low byte of the little-endian channel count in the format chunk.
  stereo[22] = 2; // two channels
  std::string longChunk = good;
  // Bytes 54 to 57 hold the data chunk's size, low byte first. The two samples make it 8; the
  // change makes it 127 while only 8 bytes follow.
  longChunk[54] = '\x7f'; // the data chunk claims more than the file holds
  // Each case stops the reader at a different step. The text passes as RIFF and WAVE, but its next
  // words are then taken for a chunk's name and a huge size. Cutting at 50 bytes ends the file
  // just before the data chunk's header.
  const struct {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty.wav", "", "is not a WAV file"},
      {"text.wav", "RIFF....WAVE but not really", "runs past the end of the file"},
      {"nodata.wav", good.substr(0, 50), "has no sound in it"},
      {"stereo.wav", stereo, "is not mono 32-bit float sound"},
      {"long.wav", longChunk, "runs past the end of the file"},
  };
  for (const auto& c : cases) {
    const auto file = folder.path() / c.name;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the read below.
    std::ofstream(file, std::ios::binary) << c.bytes;
    std::vector<float> samples;
    int rate = 0;
    std::string error;
    EXPECT_FALSE(platform::ReadWavFile(file, samples, rate, error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
  }
  std::string error;
  std::vector<float> samples;
  int rate = 0;
  EXPECT_FALSE(platform::ReadWavFile(folder.path() / "missing.wav", samples, rate, error));
  EXPECT_NE(error.find("cannot read the sound file"), std::string::npos) << error;
}

} // namespace

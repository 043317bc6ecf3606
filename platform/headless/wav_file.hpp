#pragma once
// Sound as a WAV file: mono 32-bit float samples, so a mix louder than full scale keeps its
// overs for whoever measures it.
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Writes `samples` at `sampleRate`; false with `error` naming the file and what went wrong.
bool WriteWavFile(const std::filesystem::path& file, const std::vector<float>& samples,
                  int sampleRate, std::string& error);

// Reads a file WriteWavFile wrote (mono float); false with `error` saying why it cannot.
bool ReadWavFile(const std::filesystem::path& file, std::vector<float>& samples, int& sampleRate,
                 std::string& error);

} // namespace platform

/*
 * Builds a complete WAV file in memory before handing it to the atomic writer, and reads one by
 * loading it whole and walking its chunks until the sound data. Header numbers are put together
 * and taken apart byte by byte, lowest first as the format demands, so their layout does not
 * depend on the machine.
 */
#include "platform/headless/wav_file.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/prefs/atomic_file.hpp"

namespace platform {

namespace {

constexpr std::uint16_t kFloatFormat = 3; // IEEE float samples
constexpr std::uint16_t kBitsPerSample = 32;

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
// Goes from the highest byte down. The cast to unsigned char matters: a byte of 0xFF in a signed
// char would extend to ones in all the higher bits. The caller checks that four bytes are there.
std::uint32_t Get32(const std::string& in, size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<size_t>(i)]);
  return v;
}
std::uint16_t Get16(const std::string& in, size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(in[at]) |
                                    (static_cast<unsigned char>(in[at + 1]) << 8));
}

} // namespace

bool WriteWavFile(const std::filesystem::path& file, const std::vector<float>& samples,
                  int sampleRate, std::string& error) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(float));
  std::string out;
  // The header takes 58 bytes: 12 for RIFF and WAVE, 26 for the format chunk, 12 for fact and 8 to
  // open data. The RIFF size leaves out its own first 8, hence 50 below.
  out.reserve(58 + dataBytes);
  out += "RIFF";
  Put32(out, 50 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 18);
  Put16(out, kFloatFormat);
  Put16(out, 1); // mono
  Put32(out, static_cast<std::uint32_t>(sampleRate));
  // Bytes a second: 48000 samples of 4 bytes make 192000.
  Put32(out, static_cast<std::uint32_t>(sampleRate) * sizeof(float));
  Put16(out, sizeof(float));
  Put16(out, kBitsPerSample);
  Put16(out, 0); // no extension
  out += "fact"; // a non-PCM file says how many samples it holds
  Put32(out, 4);
  Put32(out, static_cast<std::uint32_t>(samples.size()));
  out += "data";
  Put32(out, dataBytes);
  for (float s : samples) {
    std::uint32_t bits = 0;
    // The float's bits are copied, not its value converted: 1.0 goes out as 0x3F800000.
    std::memcpy(&bits, &s, sizeof bits);
    Put32(out, bits);
  }
  const std::filesystem::path folder = file.parent_path();
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    error = "cannot write the sound file " + file.string() + ": its folder does not exist";
    return false;
  }
  // Replaced whole or not at all, and only a regular file: a FIFO or device there is refused.
  if (const auto failed = engine::WriteFileAtomically(file, out)) {
    error = "cannot write the sound file: " + *failed;
    return false;
  }
  return true;
}

bool ReadWavFile(const std::filesystem::path& file, std::vector<float>& samples, int& sampleRate,
                 std::string& error) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    error = "cannot read the sound file " + file.string();
    return false;
  }
  const std::string in((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (in.size() < 12 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 4, "WAVE") != 0) {
    error = file.string() + " is not a WAV file";
    return false;
  }
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= in.size();) {
    const std::string id = in.substr(at, 4);
    const std::uint32_t size = Get32(in, at + 4);
    const size_t body = at + 8;
    // The loop's condition keeps body within the file, so this subtraction cannot wrap, whatever
    // size the chunk claims.
    if (size > in.size() - body) {
      error = file.string() + ": the chunk '" + id + "' runs past the end of the file";
      return false;
    }
    // Chunks of other kinds fall through and are stepped over, as is a data chunk that comes
    // before the format.
    if (id == "fmt " && size >= 16) {
      if (Get16(in, body) != kFloatFormat || Get16(in, body + 2) != 1 ||
          Get16(in, body + 14) != kBitsPerSample) {
        error = file.string() + " is not mono 32-bit float sound";
        return false;
      }
      sampleRate = static_cast<int>(Get32(in, body + 4));
      haveFormat = true;
    } else if (id == "data" && haveFormat) {
      // Bytes left over after the last whole sample are dropped: a size of 10 gives 2 samples.
      samples.resize(size / sizeof(float));
      std::memcpy(samples.data(), in.data() + body, samples.size() * sizeof(float));
      return true;
    }
    // Chunks start at even offsets, so an odd size has a padding byte after it: 5 bytes move on by
    // 6.
    at = body + size + (size & 1u);
  }
  error = file.string() + " has no sound in it (no format or data chunk)";
  return false;
}

} // namespace platform

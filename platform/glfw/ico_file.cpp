/*
 * Packs PNG pictures into the bytes of one icon: a 6-byte header, a 16-byte directory entry for
 * each picture, then the PNG data in the same order. The Put helpers write numbers low byte first,
 * whatever the machine's own byte order.
 */
#include "platform/glfw/ico_file.hpp"

#include <cstddef>

namespace platform::glfw {

namespace {

constexpr int kLargestSide = 256;
constexpr std::size_t kHeaderBytes = 6;
constexpr std::size_t kEntryBytes = 16;

void PutLittle16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutLittle32(std::vector<uint8_t>& out, uint32_t value) {
  PutLittle16(out, value & 0xFFFF);
  PutLittle16(out, value >> 16);
}

// One directory entry: a side of 256 is written as 0, as the format has it.
void PutEntry(std::vector<uint8_t>& out, const IcoPicture& picture, uint32_t offset) {
  const auto side = static_cast<uint8_t>(picture.size % kLargestSide);
  out.push_back(side);
  out.push_back(side);
  out.push_back(0);     // no palette
  out.push_back(0);     // reserved
  PutLittle16(out, 1);  // colour planes
  PutLittle16(out, 32); // bits a pixel
  PutLittle32(out, static_cast<uint32_t>(picture.png.size()));
  PutLittle32(out, offset);
}

} // namespace

std::vector<uint8_t> EncodeIco(const std::vector<IcoPicture>& pictures) {
  if (pictures.empty())
    return {};
  // The whole list is checked before a byte is written, so PutEntry sees only sizes 1 to 256 and
  // its modulo alters 256 alone.
  for (const IcoPicture& picture : pictures) {
    if (picture.png.empty() || picture.size < 1 || picture.size > kLargestSide)
      return {};
  }
  std::vector<uint8_t> out;
  PutLittle16(out, 0); // reserved
  PutLittle16(out, 1); // an icon, not a cursor
  PutLittle16(out, static_cast<uint32_t>(pictures.size()));
  // Picture data starts right after the directory: with two pictures at 6 + 16 * 2 = 38, the
  // second at 38 plus the first one's length.
  std::size_t offset = kHeaderBytes + kEntryBytes * pictures.size();
  for (const IcoPicture& picture : pictures) {
    PutEntry(out, picture, static_cast<uint32_t>(offset));
    offset += picture.png.size();
  }
  for (const IcoPicture& picture : pictures)
    out.insert(out.end(), picture.png.begin(), picture.png.end());
  return out;
}

} // namespace platform::glfw

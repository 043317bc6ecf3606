/*
 * Keeps named pictures in one list that is filled from a file on the first Find, extended by Keep
 * and written whole by Save. A Find has to come before the first Keep, because a successful read
 * replaces the list.
 */
#include "platform/gl/picture_cache.hpp"

#include <algorithm>

#include "platform/gl/cache_file.hpp"

namespace platform::gl {

namespace {

const CacheFileKind kPictureFile{{'T', 'V', 'P', 'I', 'C', 'T', 'R', 'S'}, 1, "picture cache"};
constexpr uint32_t kMaxPictures = 4096;
constexpr int kMaxSide = 4096;
constexpr uint64_t kMostBytes = uint64_t{1} << 30;

} // namespace

PictureCache::PictureCache(std::filesystem::path file, std::string_view programBuild)
    : file_(std::move(file)) {
  CacheHash h;
  h.AddValue(kPictureFile.version);
  h.AddText(programBuild);
  key_ = h.value();
}

void PictureCache::Read(std::string& why) {
  // Set before the attempt, so a file that fails is not opened again and `why` is reported once.
  read_ = true;
  std::vector<unsigned char> payload;
  if (!ReadCacheFile(file_, kPictureFile, key_, kMostBytes, payload, why))
    return;
  PayloadReader in(payload);
  uint32_t count = 0;
  std::vector<std::pair<std::string, engine::PixelImage>> pictures;
  bool ok = in.Get(count) && count <= kMaxPictures;
  for (uint32_t i = 0; ok && i < count; ++i) {
    uint32_t nameBytes = 0;
    int32_t w = 0;
    int32_t h = 0;
    ok = in.Get(nameBytes) && nameBytes <= 1024;
    const auto name = ok ? in.Take(nameBytes) : std::span<const unsigned char>{};
    ok = ok && name.size() == nameBytes && in.Get(w) && in.Get(h) && w > 0 && h > 0 &&
         w <= kMaxSide && h <= kMaxSide;
    // Both sides are bounded by now, so the product is at most 4096 * 4096 * 4 = 67,108,864 bytes.
    const size_t bytes = ok ? static_cast<size_t>(w) * static_cast<size_t>(h) * 4 : 0;
    const auto rgba = ok ? in.Take(bytes) : std::span<const unsigned char>{};
    ok = ok && rgba.size() == bytes;
    if (ok) {
      engine::PixelImage p;
      p.width = w;
      p.height = h;
      p.rgba.assign(rgba.begin(), rgba.end());
      pictures.emplace_back(std::string(name.begin(), name.end()), std::move(p));
    }
  }
  // Bytes left over count as damage too. The pictures sit in a local list until the whole payload
  // has passed, so a bad file adds none of them.
  if (!ok || !in.AtEnd()) {
    why = "its pictures are damaged";
    return;
  }
  pictures_ = std::move(pictures);
}

// The pointer leads into pictures_, so it must not be held across a Keep, which may move the
// entries.
const engine::PixelImage* PictureCache::Find(std::string_view name, std::string& why) {
  if (!read_)
    Read(why);
  for (const auto& [kept, picture] : pictures_) {
    if (kept == name)
      return &picture;
  }
  return nullptr;
}

void PictureCache::Keep(std::string_view name, const engine::PixelImage& picture) {
  // The first picture kept under a name stays; a later one is dropped and does not mark the list
  // unsaved.
  const auto same = [&](const auto& entry) { return entry.first == name; };
  if (std::any_of(pictures_.begin(), pictures_.end(), same))
    return;
  pictures_.emplace_back(std::string(name), picture);
  unsaved_ = true;
}

bool PictureCache::Save(std::string& error) {
  std::vector<unsigned char> payload;
  // Field order and integer widths must match what Read takes: the count, then per picture the
  // name's length, the name, both sides and the pixels.
  PutValue(payload, static_cast<uint32_t>(pictures_.size()));
  for (const auto& [name, p] : pictures_) {
    PutValue(payload, static_cast<uint32_t>(name.size()));
    payload.insert(payload.end(), name.begin(), name.end());
    PutValue(payload, static_cast<int32_t>(p.width));
    PutValue(payload, static_cast<int32_t>(p.height));
    payload.insert(payload.end(), p.rgba.begin(), p.rgba.end());
  }
  unsaved_ = false;
  return WriteCacheFile(file_, kPictureFile, key_, payload, error);
}

} // namespace platform::gl

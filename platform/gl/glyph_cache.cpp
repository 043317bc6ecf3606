#include "platform/gl/glyph_cache.hpp"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/gl/font_face.hpp"
#include "platform/gl/pixel_atlas.hpp"

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

namespace platform::gl {

namespace {

constexpr char kMagic[8] = {'T', 'V', 'G', 'L', 'Y', 'P', 'H', 'S'};
// Raise with any change to what the file holds or to how glyphs are baked.
constexpr uint32_t kFormatVersion = 1;
constexpr uint32_t kByteOrder = 0x01020304;
constexpr uint32_t kMaxGlyphs = 1u << 16;

// A fast 64-bit hash, eight bytes a step; it tells files apart, it guards against nobody.
class Hash64 {
public:
  void Add(std::span<const unsigned char> bytes) {
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
      uint64_t word = 0;
      std::memcpy(&word, bytes.data() + i, 8);
      Mix(word);
    }
    uint64_t tail = 0;
    if (i < bytes.size())
      std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
    Mix(tail ^ (static_cast<uint64_t>(bytes.size() - i) << 56));
    Mix(bytes.size());
  }
  template <class T> void AddValue(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    Add({reinterpret_cast<const unsigned char*>(&value), sizeof(T)});
  }
  uint64_t value() const {
    uint64_t h = state_;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
  }

private:
  void Mix(uint64_t word) {
    state_ ^= word * 0x9e3779b97f4a7c15ULL;
    state_ = ((state_ << 31) | (state_ >> 33)) * 0x100000001b3ULL;
  }
  uint64_t state_ = 0xcbf29ce484222325ULL;
};

struct Header {
  char magic[8];
  uint32_t version;
  uint32_t byteOrder;
  uint64_t key;
  uint64_t payloadBytes;
  uint64_t payloadHash;
};

struct StoredGlyph {
  uint32_t codepoint;
  float uv[4];
  float min[2];
  float max[2];
  float advance;
  uint8_t hasBitmap;
  uint8_t present;
  uint8_t unused[2];
};

uint64_t HashOf(std::span<const unsigned char> bytes) {
  Hash64 h;
  h.Add(bytes);
  return h.value();
}

template <class T> void Put(std::vector<unsigned char>& out, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  const auto* p = reinterpret_cast<const unsigned char*>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}

// Reads the payload front to back; once it runs past the end every read fails.
class Reader {
public:
  explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  template <class T> bool Get(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (bytes_.size() - at_ < sizeof(T))
      return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  std::span<const unsigned char> Take(size_t n) {
    if (bytes_.size() - at_ < n)
      return {};
    const auto out = bytes_.subspan(at_, n);
    at_ += n;
    return out;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

private:
  std::span<const unsigned char> bytes_;
  size_t at_ = 0;
};

void PutFace(std::vector<unsigned char>& out, const FontFace& face) {
  const auto glyphs = face.BakedGlyphs();
  Put(out, static_cast<uint32_t>(glyphs.size()));
  for (const auto& [cp, g] : glyphs) {
    StoredGlyph s{};
    s.codepoint = cp;
    std::memcpy(s.uv, &g.uv, sizeof s.uv);
    std::memcpy(s.min, &g.min, sizeof s.min);
    std::memcpy(s.max, &g.max, sizeof s.max);
    s.advance = g.advance;
    s.hasBitmap = g.hasBitmap ? 1 : 0;
    s.present = g.present ? 1 : 0;
    Put(out, s);
  }
}

bool GetFace(Reader& in, std::vector<std::pair<uint32_t, Glyph>>& glyphs) {
  uint32_t count = 0;
  if (!in.Get(count) || count > kMaxGlyphs)
    return false;
  glyphs.resize(count);
  for (auto& [cp, g] : glyphs) {
    StoredGlyph s{};
    if (!in.Get(s))
      return false;
    cp = s.codepoint;
    std::memcpy(&g.uv, s.uv, sizeof s.uv);
    std::memcpy(&g.min, s.min, sizeof s.min);
    std::memcpy(&g.max, s.max, sizeof s.max);
    g.advance = s.advance;
    g.hasBitmap = s.hasBitmap != 0;
    g.present = s.present != 0;
  }
  return true;
}

// The whole file, on the disk (not only in the system's buffers) before it is renamed into place.
bool WriteDurably(const std::filesystem::path& path, const Header& header,
                  const std::vector<unsigned char>& payload) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr)
    return false;
  bool ok = std::fwrite(&header, sizeof header, 1, f) == 1 &&
            std::fwrite(payload.data(), 1, payload.size(), f) == payload.size() &&
            std::fflush(f) == 0;
#ifndef __EMSCRIPTEN__
  ok = ok && ::fsync(::fileno(f)) == 0;
#endif
  return std::fclose(f) == 0 && ok;
}

} // namespace

uint64_t GlyphCacheKey(const GlyphBakeInputs& in) {
  Hash64 h;
  h.AddValue(kFormatVersion);
  h.Add(in.regularFont);
  h.Add(in.boldFont);
  h.Add({reinterpret_cast<const unsigned char*>(in.codepoints.data()), in.codepoints.size_bytes()});
  h.AddValue(in.emPixels);
  h.AddValue(in.padding);
  h.AddValue(in.atlasWidth);
  h.AddValue(in.atlasHeight);
  h.Add({reinterpret_cast<const unsigned char*>(in.programBuild.data()), in.programBuild.size()});
  return h.value();
}

bool GlyphCache::Load(uint64_t key, PixelAtlas& atlas, FontFace& regular, FontFace& bold,
                      std::string& why) const {
  std::ifstream file(file_, std::ios::binary);
  if (!file) {
    why = "there is none yet";
    return false;
  }
  Header header{};
  if (!file.read(reinterpret_cast<char*>(&header), sizeof header)) {
    why = "it is shorter than its header";
    return false;
  }
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.byteOrder != kByteOrder) {
    why = "it is not a glyph cache of this game";
    return false;
  }
  if (header.version != kFormatVersion || header.key != key) {
    why = "it holds glyphs of another font, code point list or build";
    return false;
  }
  // No payload is bigger than the atlas with its glyph tables.
  const uint64_t most = static_cast<uint64_t>(atlas.width()) * atlas.height() * 4 +
                        2 * (4 + uint64_t{kMaxGlyphs} * sizeof(StoredGlyph)) + 64;
  if (header.payloadBytes > most) {
    why = "its header is damaged";
    return false;
  }
  std::vector<unsigned char> payload(static_cast<size_t>(header.payloadBytes));
  if (!file.read(reinterpret_cast<char*>(payload.data()),
                 static_cast<std::streamsize>(payload.size())) ||
      file.peek() != std::char_traits<char>::eof()) {
    why = "it is truncated or has bytes after its end";
    return false;
  }
  if (HashOf(payload) != header.payloadHash) {
    why = "its contents are damaged";
    return false;
  }
  Reader in(payload);
  std::vector<std::pair<uint32_t, Glyph>> regularGlyphs;
  std::vector<std::pair<uint32_t, Glyph>> boldGlyphs;
  PixelAtlas::Shelves shelves;
  uint32_t rows = 0;
  if (!GetFace(in, regularGlyphs) || !GetFace(in, boldGlyphs) || !in.Get(shelves.x) ||
      !in.Get(shelves.y) || !in.Get(shelves.height) || !in.Get(rows)) {
    why = "its glyph tables are damaged";
    return false;
  }
  const size_t rowBytes = static_cast<size_t>(atlas.width()) * 4;
  const auto pixels = in.Take(rowBytes * rows);
  if (rows != static_cast<uint32_t>(shelves.y + shelves.height) || !in.AtEnd() ||
      !atlas.Restore(shelves, pixels)) {
    why = "its atlas rows do not fit the atlas";
    return false;
  }
  regular.RestoreBaked(regularGlyphs);
  bold.RestoreBaked(boldGlyphs);
  return true;
}

bool GlyphCache::Save(uint64_t key, const PixelAtlas& atlas, const FontFace& regular,
                      const FontFace& bold, std::string& error) const {
  std::vector<unsigned char> payload;
  const size_t rowBytes = static_cast<size_t>(atlas.width()) * 4;
  payload.reserve(rowBytes * static_cast<size_t>(atlas.usedRows()) + 65536);
  PutFace(payload, regular);
  PutFace(payload, bold);
  const PixelAtlas::Shelves shelves = atlas.shelves();
  Put(payload, shelves.x);
  Put(payload, shelves.y);
  Put(payload, shelves.height);
  Put(payload, static_cast<uint32_t>(atlas.usedRows()));
  payload.insert(payload.end(), atlas.rgba().begin(),
                 atlas.rgba().begin() + static_cast<std::ptrdiff_t>(rowBytes * atlas.usedRows()));

  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.version = kFormatVersion;
  header.byteOrder = kByteOrder;
  header.key = key;
  header.payloadBytes = payload.size();
  header.payloadHash = HashOf(payload);

  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  // A name of this process's own, so two games starting at once never write the same file.
#ifdef __EMSCRIPTEN__
  const long owner = 0;
#else
  const long owner = static_cast<long>(::getpid());
#endif
  std::filesystem::path temporary = file_;
  temporary += ".new-" + std::to_string(owner);
  if (!WriteDurably(temporary, header, payload)) {
    std::filesystem::remove(temporary, ec);
    error = "cannot write '" + temporary.string() + "'";
    return false;
  }
  std::filesystem::rename(temporary, file_, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    error = "cannot replace '" + file_.string() + "': " + ec.message();
    return false;
  }
  return true;
}

} // namespace platform::gl

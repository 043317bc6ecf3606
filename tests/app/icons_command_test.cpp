/*
 * Runs the icons command in process and compares what it paints with the icon files kept for the
 * web build. The painter's own list, AppIconFiles(), is the reference: the checked-in folder, the
 * build's list and the manifest are held against it. Two tests look at the painted pixels
 * themselves, the others at exit codes, messages and written files. With TAVLON_HAS_WINDOW the
 * written PNG and ICO files are read back and decoded; without it the command is expected to
 * refuse.
 */
#include "app/icons_command.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/scenes/art/app_icons.hpp"
#include "tests/services/analytics/test_support.hpp"

#ifdef TAVLON_HAS_WINDOW
// The decoder, private to this test.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop
#endif

namespace {

using game::scene_art::AppIconFile;
using game::scene_art::AppIconFiles;
using game::scene_art::AppIconShape;
using services::testing::TempFolder;

// The exit codes told apart below: 0 for success and --help, 1 for a folder that cannot be used or
// a build that cannot write PNGs, 2 for a bad command line, 4 for an icon whose path is refused.
struct Outcome {
  int code = 0;
  std::string out;
  std::string err;
};

// The arguments are views, so the strings behind them must live until the command returns; a
// temporary in the call expression does. The result owns copies of both streams.
Outcome Icons(const std::vector<std::string_view>& args) {
  std::ostringstream out;
  std::ostringstream err;
  Outcome r;
  r.code = app::RunIconsCommand(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string, not
// an error, so callers notice it by what they check next.
std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A set, because a folder is listed in no particular order and only the names matter.
std::set<std::string> PaintedNames() {
  std::set<std::string> names;
  for (const AppIconFile& file : AppIconFiles())
    names.emplace(file.name);
  return names;
}

const std::filesystem::path kWebDir = TAVLON_WEB_DIR;

// The checked-in folder, the build's file list and the manifest all name the files the painter
// writes: an icon added, renamed or dropped in one place shows here.
TEST(AppIcons, TheWebBuildServesExactlyThePaintedFiles) {
  std::set<std::string> checkedIn;
  // Every entry counts, so a stray file or a subfolder here fails the comparison as surely as a
  // missing icon.
  for (const auto& entry : std::filesystem::directory_iterator(kWebDir / "icons"))
    checkedIn.insert(entry.path().filename().string());
  EXPECT_EQ(checkedIn, PaintedNames());

  std::set<std::string> listed;
  std::string list = TAVLON_WEB_ICON_FILES;
  // Splits at commas: "a.png,b.ico" gives [0, 5), then start is 6 and [6, 11), then start is 12,
  // past the size of 11, and the loop ends. The <= makes a trailing comma yield an empty name,
  // which the comparison then reports.
  for (size_t start = 0; start <= list.size();) {
    // After the last comma find returns npos; the minimum turns that into the end of the list.
    const size_t end = std::min(list.find(',', start), list.size());
    listed.insert(list.substr(start, end - start));
    start = end + 1;
  }
  EXPECT_EQ(listed, PaintedNames()) << "web/app_files.cmake: TAVLON_WEB_ICONS";

  const auto manifest = nlohmann::json::parse(Bytes(kWebDir / "manifest.webmanifest"));
  bool maskable = false;
  // Checked one way only: each icon of the manifest must be painted, but a painted file, such as
  // the favicon, need not be in the manifest. A missing key makes at() throw, which fails the
  // test.
  for (const auto& icon : manifest.at("icons")) {
    const std::string src = icon.at("src");
    EXPECT_TRUE(PaintedNames().contains(src)) << src;
    if (icon.at("purpose") == "maskable") {
      maskable = true;
      EXPECT_EQ(src, "icon-512-maskable.png");
    }
  }
  EXPECT_TRUE(maskable);
}

// The maskable icon: launchers keep only the middle 80 % circle, so everything outside it is
// the ground alone, and the whole square is opaque.
TEST(AppIcons, MaskableIconHoldsOnlyGroundOutsideTheSafeCircle) {
  const int size = 512;
  const engine::PixelImage icon = game::scene_art::PaintAppIcon(size, AppIconShape::Maskable);
  // Colours are compared as 8-bit values, so a float difference too small to change the rounded
  // byte does not count: 0.5 becomes 127.5 and rounds to 128.
  const auto channel = [](float c) { return static_cast<int>(std::lround(c * 255.0f)); };
  const engine::vec4 ground = game::scene_art::kAppIconGround;
  // These two counts keep the test from passing on an empty picture or a wrong radius: outside
  // must exceed 128450 of the 262144 pixels, and emblemInside about 118591.
  int outside = 0;
  int emblemInside = 0;
  int notGround = 0;
  std::string firstNotGround;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const engine::vec4 c = icon.Get(x, y);
      ASSERT_EQ(channel(c.a), 255) << x << "," << y;
      // The pixel's centre on a scale from -1 to 1 across the square: x = 0 gives about -0.998, x
      // = 511 about 0.998, and the middle falls between 255 and 256.
      const float u = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
      const float v = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
      const bool isGround = channel(c.r) == channel(ground.r) &&
                            channel(c.g) == channel(ground.g) && channel(c.b) == channel(ground.b);
      if (std::hypot(u, v) > game::scene_art::kMaskableSafeRadius) {
        ++outside;
        // Counts each stray pixel but keeps the place of the first alone, so a broken picture
        // gives one message instead of thousands.
        if (!isGround && notGround++ == 0)
          firstNotGround = std::to_string(x) + "," + std::to_string(y);
      } else if (!isGround) {
        ++emblemInside;
      }
    }
  }
  EXPECT_EQ(notGround, 0) << "pixels outside the safe circle that are not ground, the first at "
                          << firstNotGround;
  // The corners and the rim beyond the circle: about half the square (1 - 0.16 pi).
  EXPECT_GT(outside, static_cast<int>(0.49 * size * size));
  // The emblem fills most of the circle (its ring reaches nearly to the circle's edge).
  EXPECT_GT(emblemInside, static_cast<int>(0.9 * 3.14159 * 0.4 * 0.4 * size * size));
}

// The regular icons fill the square with the emblem: transparent only in the corners.
TEST(AppIcons, RegularIconIsTheEmblemFillingTheSquare) {
  const int size = 192;
  const engine::PixelImage icon = game::scene_art::PaintAppIcon(size, AppIconShape::Regular);
  // Exact zero: even a faint trace of the emblem in these corners fails.
  EXPECT_EQ(icon.Get(0, 0).a, 0.0f);
  EXPECT_EQ(icon.Get(size - 1, size - 1).a, 0.0f);
  for (const int edge : {1, size / 2, size - 2}) // the ring touches each side's middle
    EXPECT_EQ(icon.Get(edge, size / 2).a, 1.0f) << edge;
}

TEST(IconsCommand, BadCommandLinesAreUsageErrors) {
  // In turn: no folder, two folders, an option the command does not have with a value, an unknown
  // option alone, and an empty argument.
  const std::vector<std::vector<std::string_view>> cases = {
      {}, {"a", "b"}, {"--size", "64"}, {"--bogus"}, {""}};
  for (const auto& args : cases) {
    const Outcome r = Icons(args);
    EXPECT_EQ(r.code, 2) << args.size();
    EXPECT_NE(r.err.find("usage: tavlon icons DIR"), std::string::npos) << r.err;
  }
  EXPECT_EQ(Icons({"--help"}).code, 0);
}

TEST(IconsCommand, AFolderThatCannotTakeTheIconsIsNamed) {
  TempFolder temp;
  const std::filesystem::path missing = temp.path / "no-such-folder";
  const std::filesystem::path file = temp.path / "a-file";
  // The temporary stream closes at the end of the statement, so the byte is on disk before the
  // command looks.
  std::ofstream(file) << "x";
  const struct {
    std::filesystem::path dir;
    std::string says;
  } cases[] = {{missing, "the folder \"" + missing.string() + "\" does not exist"},
               {file, "\"" + file.string() + "\" is not a folder"}};
  for (const auto& c : cases) {
    const Outcome r = Icons({c.dir.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // The refusal must leave things as they were: no folder created, the file's content kept.
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(Bytes(file), "x");
}

#ifdef TAVLON_HAS_WINDOW
// Reads a little-endian number, as ICO stores them, from the highest byte down: 20 01 (hex) gives
// 1, then 0x120. The cast to uint8_t matters where char is signed, since a byte from 0x80 up would
// otherwise fill the upper bits with ones. The caller keeps the range inside the string and bytes
// at 4 or less.
uint32_t Little(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

// PNG stores its numbers with the highest byte first, the reverse of ICO: 00 00 00 30 (hex) is 48.
uint32_t Big32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

// The pictures of a .png file, or of each PNG an .ico holds, decoded to RGBA.
struct Decoded {
  int width = 0;
  int height = 0;
  // Four bytes a pixel; empty when the picture could not be decoded.
  std::vector<uint8_t> rgba;
};

// The final 4 asks for RGBA whatever the file holds; channels receives the file's own count and is
// not used. The pixels are copied out because the decoder's buffer has to be given back to it.
Decoded DecodePng(const std::string& png) {
  Decoded d;
  int channels = 0;
  unsigned char* pixels =
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                            static_cast<int>(png.size()), &d.width, &d.height, &channels, 4);
  if (pixels != nullptr) {
    d.rgba.assign(pixels, pixels + static_cast<size_t>(d.width) * d.height * 4);
    stbi_image_free(pixels);
  }
  return d;
}

// Anything without the ICO header is taken as one PNG, so the result then has one element even if
// decoding fails. The header string needs its explicit length of 4, as it starts with a zero byte
// and would otherwise be empty.
std::vector<Decoded> DecodeIcons(const std::string& bytes) {
  if (bytes.size() < 6 || bytes.compare(0, 4, std::string("\0\0\1\0", 4)) != 0)
    return {DecodePng(bytes)};
  std::vector<Decoded> pictures;
  for (uint32_t i = 0; i < Little(bytes, 4, 2); ++i) {
    // Entries of 16 bytes follow the 6-byte header, so the third starts at 38. Within an entry the
    // picture's length is at 8 and its offset at 12.
    const size_t entry = 6 + 16 * i;
    pictures.push_back(
        DecodePng(bytes.substr(Little(bytes, entry + 12, 4), Little(bytes, entry + 8, 4))));
  }
  return pictures;
}

// The checked-in icons are what the painter paints today, pixel for pixel.
TEST(IconsCommand, RepaintsTheCheckedInIconsPixelForPixel) {
  TempFolder temp;
  const Outcome r = Icons({temp.path.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  for (const AppIconFile& file : AppIconFiles()) {
    const std::vector<Decoded> painted = DecodeIcons(Bytes(temp.path / file.name));
    const std::vector<Decoded> kept = DecodeIcons(Bytes(kWebDir / "icons" / file.name));
    ASSERT_EQ(painted.size(), file.sizes.size()) << file.name;
    // Must stop the test here, because the loop indexes both lists by the same i.
    ASSERT_EQ(kept.size(), painted.size()) << "web/icons/" << file.name;
    for (size_t i = 0; i < painted.size(); ++i) {
      EXPECT_EQ(painted[i].width, file.sizes[i]) << file.name;
      // Two pictures that both failed to decode would have equal, empty pixels; this keeps them
      // from passing as a match.
      ASSERT_FALSE(painted[i].rgba.empty()) << file.name;
      // Decoded pixels are compared, not file bytes, so a PNG packed differently but showing the
      // same picture still matches.
      EXPECT_TRUE(painted[i].width == kept[i].width && painted[i].height == kept[i].height &&
                  painted[i].rgba == kept[i].rgba)
          << "web/icons/" << file.name << " (" << file.sizes[i]
          << " px) is not what the painter paints; repaint: build/release/app/tavlon icons "
             "web/icons";
    }
  }
}

// A file of the set that cannot be written (a folder has its name) is named, and the command
// fails.
TEST(IconsCommand, AnIconItCannotWriteIsNamed) {
  TempFolder temp;
  // A folder in the file's place blocks the write whatever rights the tests run with; a read-only
  // file would not stop root.
  std::filesystem::create_directory(temp.path / "icon-512.png");
  const Outcome r = Icons({temp.path.string()});
  EXPECT_EQ(r.code, 4);
  EXPECT_NE(
      r.err.find((temp.path / "icon-512.png").string() + "\" is a folder, not a regular file"),
      std::string::npos)
      << r.err;
  EXPECT_TRUE(std::filesystem::is_directory(temp.path / "icon-512.png"));
  EXPECT_FALSE(std::filesystem::exists(temp.path / "favicon.ico")) << "refused before any icon";
}

// The favicon is an icon directory of PNGs, each the size its entry says.
TEST(IconsCommand, FaviconHoldsAPngOfEachSize) {
  TempFolder temp;
  ASSERT_EQ(Icons({temp.path.string()}).code, 0);
  const std::string ico = Bytes(temp.path / "favicon.ico");
  ASSERT_GE(ico.size(), 6u);
  EXPECT_EQ(Little(ico, 0, 2), 0u);
  EXPECT_EQ(Little(ico, 2, 2), 1u);
  ASSERT_EQ(Little(ico, 4, 2), 3u);
  // The first picture starts right after the header and three entries, at byte 54; from then on
  // end is where the next one has to start.
  size_t end = 6 + 16 * 3;
  for (size_t i = 0; i < 3; ++i) {
    const size_t entry = 6 + 16 * i;
    const uint32_t side = static_cast<uint8_t>(ico[entry]);
    const uint32_t length = Little(ico, entry + 8, 4);
    const uint32_t offset = Little(ico, entry + 12, 4);
    EXPECT_EQ(side, (std::vector<uint32_t>{16, 32, 48}[i]));
    ASSERT_EQ(offset, end) << "pictures follow each other";
    ASSERT_LE(offset + length, ico.size());
    // The PNG signature opens with a byte that is not a letter, so the name starts one further.
    EXPECT_EQ(ico.substr(offset + 1, 3), "PNG");
    // The width follows the 8-byte signature and the first chunk's 4-byte length and 4-byte type,
    // hence 16; the height comes 4 bytes later.
    EXPECT_EQ(Big32(ico, offset + 16), side) << "the PNG's width";
    EXPECT_EQ(Big32(ico, offset + 20), side) << "the PNG's height";
    end = offset + length;
  }
  // No bytes are left over after the last picture.
  EXPECT_EQ(end, ico.size());
}
#else
TEST(IconsCommand, ABuildWithoutThePngWriterSaysSo) {
  TempFolder temp;
  // The folder exists, so the missing writer is the one reason left to fail.
  const Outcome r = Icons({temp.path.string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("no PNG writer"), std::string::npos) << r.err;
}
#endif

} // namespace

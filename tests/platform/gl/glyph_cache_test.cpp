// The glyph cache gives back exactly the bake it kept, and only for the same inputs: another
// font, code point list, size or build is a miss, and so is a file that is truncated, damaged
// or has bytes after its end (each read leaves the atlas and the faces as they were). The
// renderer that finds a damaged cache bakes again and writes a good one over it.
#include "platform/gl/glyph_cache.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/prefs/atomic_file.hpp"
#include "platform/gl/font_face.hpp"
#include "platform/gl/gl_renderer.hpp"
#include "platform/gl/pixel_atlas.hpp"
#include "platform/glfw/offscreen_context.hpp"
#include "tests/support/fifo_watch.hpp"

namespace platform::gl {
namespace {

// The side of the square atlas, used for both its width and its height. The "atlas" case below
// doubles the height alone, 512 to 1024.
constexpr int kAtlas = 512;
constexpr float kEm = 24.0f;
// 'Z' is left out, so the restore test can also compare the lookup of a code point that was never
// baked.
const std::vector<uint32_t> kCodepoints{'?', 'A', 'B', 'g', 0x2605};

// A file that cannot be opened gives an empty vector and no error, so callers check the size
// before they rely on the bytes.
std::vector<char> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating first means a shorter content leaves no tail of the old file, and the stream closes
// on return, so the bytes are there for the next reader. The folder must exist already; a failed
// write is not reported.
void WriteAll(const std::filesystem::path& p, const std::vector<char>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Compared with == and no tolerance: a restored glyph has to be the stored one, not one close to
// it.
bool SameGlyph(const Glyph& a, const Glyph& b) {
  return a.uv == b.uv && a.min == b.min && a.max == b.max && a.advance == b.advance &&
         a.hasBitmap == b.hasBitmap && a.present == b.present;
}

class GlyphCacheTest : public testing::Test {
protected:
  // Leaves the folder deleted rather than created: a test that puts something in it by hand
  // creates it first, and Save has to make it by itself. The process id and the test's name keep
  // tests that run at the same time out of each other's folder.
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("tavlon_glyph_cache_" + std::to_string(::getpid()) + "_" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::string error;
    // Missing fonts skip the test, but once they have loaded a failed bake is a failure.
    if (!regular.Load(FontPaths{}.regular, error) || !bold.Load(FontPaths{}.bold, error))
      GTEST_SKIP() << error;
    ASSERT_TRUE(regular.Bake(atlas, kCodepoints, kEm, error)) << error;
    // Both faces bake into the one atlas, so a single saved image carries the glyphs of both.
    ASSERT_TRUE(bold.Bake(atlas, kCodepoints, kEm, error)) << error;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Describes the bake made in SetUp, so the two must change together. Each call builds a fresh
  // set, which lets a case alter one field and leave the rest equal.
  GlyphBakeInputs Inputs() const {
    return {regular.fileBytes(), bold.fileBytes(), kCodepoints, kEm,
            FontFace::kPadding,  kAtlas,           kAtlas,      "build one"};
  }
  std::filesystem::path File() const { return folder / "glyphs.bin"; }

  std::filesystem::path folder;
  PixelAtlas atlas{kAtlas, kAtlas};
  FontFace regular;
  FontFace bold;
};

TEST_F(GlyphCacheTest, GivesBackTheBakeItKept) {
  const GlyphCache cache(File());
  const uint64_t key = GlyphCacheKey(Inputs());
  std::string error;
  ASSERT_TRUE(cache.Save(key, atlas, regular, bold, error)) << error;

  // An empty atlas and two faces that are loaded but not baked: whatever matches afterwards can
  // only have come from the file.
  PixelAtlas restored(kAtlas, kAtlas);
  FontFace regular2;
  FontFace bold2;
  ASSERT_TRUE(regular2.Load(FontPaths{}.regular, error) && bold2.Load(FontPaths{}.bold, error));
  std::string why;
  ASSERT_TRUE(cache.Load(key, restored, regular2, bold2, why)) << why;
  EXPECT_TRUE(restored.rgba() == atlas.rgba());
  for (uint32_t cp : {uint32_t{'A'}, uint32_t{'g'}, uint32_t{0x2605}, uint32_t{'Z'}}) {
    EXPECT_TRUE(SameGlyph(regular2.Find(cp), regular.Find(cp))) << cp;
    EXPECT_TRUE(SameGlyph(bold2.Find(cp), bold.Find(cp))) << cp;
  }
  // Packing carries on below the restored glyphs, not over them.
  EXPECT_EQ(restored.Allocate(10, 10)->y, atlas.Allocate(10, 10)->y);
  // The atomic write left no temporary file beside the cache.
  for (const auto& entry : std::filesystem::directory_iterator(File().parent_path()))
    EXPECT_FALSE(engine::IsTemporaryFileOf(entry.path(), File())) << entry.path();
}

TEST_F(GlyphCacheTest, AnyChangedInputIsAMiss) {
  const uint64_t key = GlyphCacheKey(Inputs());
  // One byte short of the real font, the smallest cut there is. Both changed inputs are declared
  // before the cases that are set from them, so they outlive those cases.
  const std::vector<unsigned char> otherFont(regular.fileBytes().begin(),
                                             regular.fileBytes().end() - 1);
  const std::vector<uint32_t> otherCodepoints{'?', 'A', 'B', 'g'};
  struct Case {
    const char* what;
    GlyphBakeInputs inputs;
  };
  std::vector<Case> cases;
  // Placeholders that are each replaced below; the count must match the indices 0 to 5, since
  // push_back is not used again.
  for (int i = 0; i < 6; ++i)
    cases.push_back({"", Inputs()});
  cases[0] = {"regular font", Inputs()};
  cases[0].inputs.regularFont = otherFont;
  cases[1] = {"bold font", Inputs()};
  cases[1].inputs.boldFont = regular.fileBytes();
  cases[2] = {"code points", Inputs()};
  cases[2].inputs.codepoints = otherCodepoints;
  cases[3] = {"size", Inputs()};
  cases[3].inputs.emPixels = kEm + 1.0f;
  cases[4] = {"atlas", Inputs()};
  cases[4].inputs.atlasHeight = kAtlas * 2;
  cases[5] = {"build", Inputs()};
  cases[5].inputs.programBuild = "build two";
  for (const Case& c : cases)
    EXPECT_NE(GlyphCacheKey(c.inputs), key) << c.what;

  const GlyphCache cache(File());
  std::string error;
  ASSERT_TRUE(cache.Save(key, atlas, regular, bold, error)) << error;
  PixelAtlas fresh(kAtlas, kAtlas);
  std::string why;
  // The file is good and only the key differs, so the reason has to speak of other inputs and not
  // of damage.
  EXPECT_FALSE(cache.Load(GlyphCacheKey(cases[2].inputs), fresh, regular, bold, why));
  EXPECT_NE(why.find("other inputs"), std::string::npos) << why;
}

TEST_F(GlyphCacheTest, ADamagedFileIsAMissThatChangesNothing) {
  const GlyphCache cache(File());
  const uint64_t key = GlyphCacheKey(Inputs());
  std::string error;
  ASSERT_TRUE(cache.Save(key, atlas, regular, bold, error)) << error;
  const std::vector<char> good = ReadAll(File());
  // Makes sure that the fixed offsets used below, up to 200, lie inside the file.
  ASSERT_GT(good.size(), 1000u);

  struct Case {
    const char* what;
    std::vector<char> bytes;
  };
  std::vector<Case> cases{
      {"empty", {}},
      {"cut in the header", {good.begin(), good.begin() + 20}},
      {"header only", {good.begin(), good.begin() + 40}},
      {"cut in the glyphs", {good.begin(), good.begin() + 200}},
      {"last byte missing", {good.begin(), good.end() - 1}},
      {"a byte too many", good},
      {"a flipped pixel", good},
      {"a flipped glyph", good},
  };
  // The last three cases start as whole copies and are damaged here by index, so a case inserted
  // above them shifts these numbers.
  cases[5].bytes.push_back('x');
  // One bit changes and the length stays the same, so a check of the size alone would let this
  // case and the next one through.
  cases[6].bytes[good.size() - 7] ^= 0x10;
  cases[7].bytes[60] ^= 0x01;
  for (const Case& c : cases) {
    WriteAll(File(), c.bytes);
    PixelAtlas fresh(kAtlas, kAtlas);
    // The same face stands in for regular and bold, so a glyph handed to either before the damage
    // was noticed would show up in the one Find below.
    FontFace regular2;
    ASSERT_TRUE(regular2.Load(FontPaths{}.regular, error));
    std::string why;
    EXPECT_FALSE(cache.Load(key, fresh, regular2, regular2, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_FALSE(regular2.Find('A').present) << c.what;
    EXPECT_EQ(fresh.usedRows(), 0) << c.what;
    // Every byte of the atlas must still be zero: the number of zeros equals the size.
    EXPECT_EQ(std::count(fresh.rgba().begin(), fresh.rgba().end(), 0),
              static_cast<std::ptrdiff_t>(fresh.rgba().size()))
        << c.what;
  }
}

// A FIFO in the cache folder once held the window's main thread in open() for good: it is a
// miss said at once, and the bake that follows does not replace it.
TEST_F(GlyphCacheTest, AFifoWhereTheCacheGoesIsAMissAtOnceAndStays) {
  std::filesystem::create_directories(folder);
  if (!testing_support::MakeFifo(File()))
    GTEST_SKIP() << "this file system has no FIFOs";
  const GlyphCache cache(File());
  std::string why;
  PixelAtlas fresh(kAtlas, kAtlas);
  EXPECT_TRUE(testing_support::ReturnsWithoutTheOtherEnd(File(), [&] {
    EXPECT_FALSE(cache.Load(GlyphCacheKey(Inputs()), fresh, regular, bold, why));
  }));
  EXPECT_NE(why.find("is a FIFO, not a regular file"), std::string::npos) << why;
  std::string error;
  EXPECT_FALSE(cache.Save(GlyphCacheKey(Inputs()), atlas, regular, bold, error));
  EXPECT_NE(error.find("is a FIFO, not a regular file; it is left as it is"), std::string::npos)
      << error;
  // symlink_status looks at the entry itself without following links, so this shows that the FIFO
  // was not swapped for something else.
  EXPECT_EQ(std::filesystem::symlink_status(File()).type(), std::filesystem::file_type::fifo);
}

TEST_F(GlyphCacheTest, AFailedSaveSaysWhereAndKeepsNothingHalfWritten) {
  std::filesystem::create_directories(folder);
  // An ordinary file takes the place of the parent folder, so nothing can be created beneath it
  // and the save has to fail.
  WriteAll(folder / "not a folder", {'x'});
  const GlyphCache cache(folder / "not a folder" / "glyphs.bin");
  std::string error;
  EXPECT_FALSE(cache.Save(GlyphCacheKey(Inputs()), atlas, regular, bold, error));
  EXPECT_NE(error.find("glyphs.bin"), std::string::npos) << error;
}

// Through the renderer: a damaged cache is reported, baked again and replaced by a good one,
// which the next start reads.
TEST_F(GlyphCacheTest, TheRendererBakesAgainOverADamagedCache) {
  // Declared outside the lambda so that one context serves all four starts; each renderer is gone
  // before the next is made.
  platform::glfw::OffscreenContext context;
  std::string error;
  if (!context.Create(error))
    GTEST_SKIP() << "no GL context here: " << error;
  RendererOptions options;
  options.cacheFolder = folder;
  const std::filesystem::path file = folder / "interface_glyphs.bin";
  // Each start has its own log, so the expected line cannot come from an earlier one. A failed
  // ASSERT in here leaves the lambda only, and the test goes on.
  const auto start = [&](const char* expected) {
    engine::Log log;
    log.SetEchoToStderr(false);
    GlRenderer renderer(log);
    std::string initError;
    ASSERT_TRUE(renderer.Init(options, initError)) << initError;
    EXPECT_TRUE(log.Contains(expected)) << expected;
    EXPECT_FALSE(log.Contains("labels are not drawn"));
  };
  start("(there is none yet)");
  const std::vector<char> good = ReadAll(file);
  ASSERT_FALSE(good.empty());
  start("glyphs read from");
  WriteAll(file, {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)});
  start("is truncated");
  // The second bake must write the same bytes as the first, so nothing that varies between runs
  // may go into the file.
  EXPECT_TRUE(ReadAll(file) == good);
  start("glyphs read from");
}

} // namespace
} // namespace platform::gl

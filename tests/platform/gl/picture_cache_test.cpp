// Pictures kept between runs: a picture drawn from code alone is painted by the first run of a
// build and read back by the next, pixel for pixel; one whose recipe may depend on anything is
// painted every run; another build, or a damaged file, is never read back.
#include "platform/gl/picture_cache.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/ui_elements.hpp"
#include "platform/glfw/offscreen_renderer.hpp"

namespace platform::gl {
namespace {

using engine::vec2;
using engine::vec4;

// Red follows x and green follows y, so no two pixels of the 8 by 8 picture are alike and a
// shifted or swapped row would show. Pixel (2, 4) there is (0.25, 0.5, 0.5, 1).
engine::PixelImage Gradient(int size) {
  engine::PixelImage p;
  p.Clear(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      p.Set(x, y, vec4(x / float(size), y / float(size), 0.5f, 1.0f));
  return p;
}

class PictureCacheTest : public testing::Test {
protected:
  // Clears what an earlier run may have left but does not create the folder, so Save has to make
  // it.
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("tavlon_picture_cache_" + std::to_string(::getpid()) + "_" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path File() const { return folder / "pictures.bin"; }
  std::filesystem::path folder;
};

TEST_F(PictureCacheTest, GivesBackWhatItKeptToTheSameBuildOnly) {
  const engine::PixelImage star = Gradient(8);
  {
    // The block ends this cache before the next one opens the file, so what is found later has
    // come from disk and not from memory.
    PictureCache cache(File(), "build one");
    std::string why;
    EXPECT_EQ(cache.Find("star", why), nullptr);
    cache.Keep("star", star);
    EXPECT_TRUE(cache.unsaved());
    std::string error;
    ASSERT_TRUE(cache.Save(error)) << error;
  }
  PictureCache same(File(), "build one");
  std::string why;
  // The image is reached through a pointer that the test does not free, and it is used only while
  // the cache it came from is alive.
  const engine::PixelImage* kept = same.Find("star", why);
  ASSERT_NE(kept, nullptr) << why;
  EXPECT_EQ(kept->width, 8);
  EXPECT_TRUE(kept->rgba == star.rgba);
  // A name that was never kept is not found, even in a good file of the same build.
  EXPECT_EQ(same.Find("coin", why), nullptr);

  PictureCache other(File(), "build two");
  EXPECT_EQ(other.Find("star", why), nullptr);
  EXPECT_NE(why.find("another build"), std::string::npos) << why;
}

TEST_F(PictureCacheTest, ADamagedFileIsNotReadBack) {
  {
    PictureCache cache(File(), "build");
    cache.Keep("star", Gradient(8));
    std::string error;
    ASSERT_TRUE(cache.Save(error)) << error;
  }
  std::vector<char> bytes;
  {
    std::ifstream in(File(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Three lengths: 10 bytes, half the file and all but the last byte. The temporary stream closes
  // at the end of its statement, so the cut file is complete before a new cache reads it.
  for (const size_t cut : {size_t{10}, bytes.size() / 2, bytes.size() - 1}) {
    std::ofstream(File(), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(cut));
    PictureCache cache(File(), "build");
    std::string why;
    EXPECT_EQ(cache.Find("star", why), nullptr) << cut;
    EXPECT_FALSE(why.empty()) << cut;
  }
}

// Two runs of the renderer with one cache folder, each drawing two sprites.
TEST_F(PictureCacheTest, ARecipeOfCodeAloneIsPaintedOncePerBuild) {
  // The recipes hold references to these counters, so the counters are declared before the sprites
  // and outlive them.
  int codeOnlyPaints = 0;
  int anyPaints = 0;
  const auto paint = [](int& count) {
    return [&count](engine::PixelImage& p) {
      ++count;
      p.Clear(16, 16);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          p.Set(x, y, vec4(0.0f, 1.0f, 0.0f, 1.0f));
    };
  };
  // Only this sprite's texture is marked CodeOnly; the other takes the default, which has to be
  // painted in every run.
  const engine::Sprite kept("kept", engine::MakeTexture("kept", engine::TextureWrap::Clamp,
                                                        paint(codeOnlyPaints),
                                                        engine::PaintInputs::CodeOnly));
  const engine::Sprite fresh(
      "fresh", engine::MakeTexture("fresh", engine::TextureWrap::Clamp, paint(anyPaints)));
  std::vector<uint8_t> firstRun;
  // Each round has a new engine and renderer, while the sprites, the counters and the cache folder
  // carry over.
  for (int run = 0; run < 2; ++run) {
    engine::Engine e;
    e.log.SetEchoToStderr(false);
    engine::SceneObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    for (const engine::Sprite* s : {&kept, &fresh}) {
      engine::SceneObject& o = canvas.CreateChild(s->name);
      auto& rt = o.AddComponent<engine::RectTransform>();
      rt.size = vec2(200.0f, 200.0f);
      // At 200 wide and offsets of -200 and 200 the two sprites stay clear of each other, so both
      // count in the comparison of pixels.
      rt.offset = vec2(s == &kept ? -200.0f : 200.0f, 0.0f);
      o.AddComponent<engine::Image>().sprite = s;
    }
    RendererOptions options;
    options.cacheFolder = folder;
    platform::glfw::OffscreenRenderer offscreen(e.log);
    std::string error;
    if (!offscreen.Create(270, 480, options, error))
      GTEST_SKIP() << "no GL context here: " << error;
    e.Step(1.0 / 45.0);
    offscreen.Render(e);
    std::vector<uint8_t> pixels;
    offscreen.ReadPixels(pixels);
    if (run == 0)
      firstRun = pixels;
    else
      EXPECT_TRUE(pixels == firstRun) << "the kept picture draws as the painted one did";
  }
  // The marked recipe runs in the first round and is read back in the second. The unmarked one
  // runs in both, which also shows that sharing a sprite between rounds does not by itself save a
  // paint.
  EXPECT_EQ(codeOnlyPaints, 1);
  EXPECT_EQ(anyPaints, 2);
}

} // namespace
} // namespace platform::gl

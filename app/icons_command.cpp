/*
 * Parses a one-folder command line, checks the folder, then paints each icon in memory, encodes it
 * and writes it there. FileBytes chooses between one PNG and a set of them packed as an .ico, and
 * WriteIcon puts the result on disk. The command line, the folder and the places of the icons are
 * checked in that order before the first write. Painting and encoding exist only when
 * TAVLON_HAS_WINDOW is defined; otherwise the command still checks its arguments and the folder,
 * then says it cannot write PNGs and returns 1.
 */
#include "app/icons_command.hpp"

#include <cmath>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "app/command_line.hpp"
#include "engine/data/regular_file.hpp"
#include "engine/log/log.hpp"
#include "game/scenes/art/app_icons.hpp"

#ifdef TAVLON_HAS_WINDOW
#include "engine/prefs/atomic_file.hpp"
#include "platform/glfw/ico_file.hpp"
#include "platform/glfw/png_file.hpp"
#endif

namespace app {

namespace {

constexpr std::string_view kUsage = "usage: tavlon icons DIR   (an existing folder)\n";

struct IconsOptions {
  std::optional<std::filesystem::path> folder;
};

const Option<IconsOptions> kIconsOptions[] = {
    {"", Takes::Value, "DIR", "the folder to write the icons into",
     "an existing folder: the icons go there (web/icons for the browser build)",
     [](IconsOptions& o, std::span<const std::string_view> v) -> std::optional<std::string> {
       // A folder already stored means this value is a second one; refusing it keeps the first
       // from being silently replaced.
       if (o.folder)
         return "one folder, not two";
       o.folder = std::filesystem::path(std::string(v[0]));
       return std::nullopt;
     }},
};

#ifdef TAVLON_HAS_WINDOW
using game::scene_art::AppIconFile;

uint8_t Straight(float premultiplied, float alpha) {
  const float c = alpha > 0.0f ? premultiplied / alpha : 0.0f;
  return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(c, 0.0f), 1.0f) * 255.0f));
}

// Alpha is the last of each pixel's four bytes, hence the start at 3. One byte below 255 is enough
// to keep the alpha channel in the file.
bool IsOpaque(const engine::PixelImage& picture) {
  for (std::size_t i = 3; i < picture.rgba.size(); i += 4) {
    if (picture.rgba[i] != 255)
      return false;
  }
  return true;
}

// A painted picture (premultiplied, bottom row first) as a PNG's pixels of `channels` 3 (RGB)
// or 4 (straight alpha), top row first.
std::vector<uint8_t> PngPixels(const engine::PixelImage& picture, int channels) {
  std::vector<uint8_t> pixels;
  pixels.reserve(picture.rgba.size());
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      const engine::vec4 c = picture.Get(x, y);
      pixels.insert(pixels.end(), {Straight(c.r, c.a), Straight(c.g, c.a), Straight(c.b, c.a)});
      if (channels == 4)
        pixels.push_back(static_cast<uint8_t>(std::lround(c.a * 255.0f)));
    }
  }
  return pixels;
}

// An opaque icon (the maskable one) is stored without its alpha: a smaller file.
std::vector<uint8_t> PaintedPng(int size, game::scene_art::AppIconShape shape) {
  const engine::PixelImage picture = game::scene_art::PaintAppIcon(size, shape);
  // The same count must reach both the pixel conversion and the encoder, because it sets the bytes
  // per pixel: a 192-pixel icon is 192 * 192 * 3 = 110592 bytes when opaque and 147456 with alpha.
  const int channels = IsOpaque(picture) ? 3 : 4;
  return platform::glfw::EncodePng(size, size, channels, PngPixels(picture, channels));
}

// A .png of the file's one size, or an .ico holding each of its sizes.
std::vector<uint8_t> FileBytes(const AppIconFile& file) {
  // A name without the .ico ending uses only the first size, so the list of sizes must not be
  // empty.
  if (!file.name.ends_with(".ico"))
    return PaintedPng(file.sizes.front(), file.shape);
  std::vector<platform::glfw::IcoPicture> pictures;
  // Each size is painted anew at its own resolution, not scaled from a larger picture, and goes
  // into the .ico as a PNG.
  for (const int size : file.sizes)
    pictures.push_back({size, PaintedPng(size, file.shape)});
  return platform::glfw::EncodeIco(pictures);
}

std::optional<std::string> WriteIcon(const std::filesystem::path& folder, const AppIconFile& file) {
  const std::filesystem::path path = folder / file.name;
  const std::vector<uint8_t> bytes = FileBytes(file);
  // No bytes means the encoding failed; stopping here keeps an existing icon from being replaced
  // by an empty file.
  if (bytes.empty())
    return "could not encode " + path.string();
  return engine::WriteFileAtomically(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
#endif

// Why `folder` cannot take the icons, or nullopt.
std::optional<std::string> FolderProblem(const std::filesystem::path& folder) {
  // With an error_code a failed lookup does not throw. The status follows symbolic links, so a
  // link to a folder is accepted.
  std::error_code ec;
  const auto status = std::filesystem::status(folder, ec);
  if (!std::filesystem::exists(status))
    return "the folder " + engine::QuotedForLog(folder.string(), 4096) + " does not exist";
  if (!std::filesystem::is_directory(status))
    return engine::QuotedForLog(folder.string(), 4096) + " is not a folder";
  return std::nullopt;
}

} // namespace

std::string IconsHelp() {
  return "usage: tavlon icons DIR\n\n" +
         Paragraph("Paints the browser game's icons (icon-192.png, icon-512.png, "
                   "icon-512-maskable.png, favicon.ico) from the title's emblem into DIR; only "
                   "regular files there are replaced. It reads no environment.") +
         "\n" + OptionsHelp(std::span<const Option<IconsOptions>>(kIconsOptions)) + "\n" +
         Paragraph("exit status: 0 written; 1 DIR or an icon cannot be written; 2 a bad command "
                   "line; 4 an icon's place holds something that is not a regular file.");
}

int RunIconsCommand(const std::vector<std::string_view>& args, std::ostream& out,
                    std::ostream& err) {
  if (AsksForHelp(args)) {
    out << IconsHelp();
    return 0;
  }
  IconsOptions o;
  auto bad = ParseOptions(std::span<const Option<IconsOptions>>(kIconsOptions), args, o);
  // The missing folder is reported only when parsing found nothing wrong, so the parser's own
  // message is kept. Both cases print the usage and return 2.
  if (!bad && !o.folder)
    bad = "name the folder to write the icons into";
  if (bad) {
    err << "tavlon icons: " << *bad << '\n' << kUsage;
    return 2;
  }
  const std::filesystem::path folder = *o.folder;
  if (const auto problem = FolderProblem(folder)) {
    err << "tavlon icons: " << *problem << '\n';
    return 1;
  }
#ifdef TAVLON_HAS_WINDOW
  // Only regular files are replaced: a FIFO or device where an icon goes is refused first.
  for (const AppIconFile& file : game::scene_art::AppIconFiles()) {
    // The places are all checked before the next loop writes, so a refusal at the last icon leaves
    // the earlier ones unchanged too.
    const std::filesystem::path path = folder / file.name;
    if (const std::string kind = engine::NotARegularFile(path); !kind.empty()) {
      err << "tavlon icons: " << engine::QuotedForLog(path.string(), 4096) << " is " << kind
          << ", not a regular file; it is left as it is\n";
      return 4;
    }
  }
  for (const AppIconFile& file : game::scene_art::AppIconFiles()) {
    // The first failure ends the run; icons already reported as written stay in the folder.
    if (const auto error = WriteIcon(folder, file)) {
      err << "tavlon icons: " << *error << '\n';
      return 1;
    }
    out << "tavlon icons: wrote " << engine::QuotedForLog((folder / file.name).string(), 4096)
        << '\n';
  }
  return 0;
#else
  (void)out;
  err << "tavlon icons: this build has no PNG writer (it was built without the window "
         "backends)\n";
  return 1;
#endif
}

// Drops the program name and the leading "icons" so that the other overload sees only what
// follows. The views point into argv, which must stay alive during the call.
int RunIconsCommand(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i)
    args.emplace_back(argv[i]);
  if (!args.empty() && args.front() == "icons")
    args.erase(args.begin());
  return RunIconsCommand(args, std::cout, std::cerr);
}

} // namespace app

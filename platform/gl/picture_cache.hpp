#pragma once
// Interface pictures kept between runs: a picture whose recipe depends on the program's code
// alone (engine::PaintInputs::CodeOnly) is painted once per build and read back by later runs,
// by its texture's name, from a file keyed by the program's build (so a changed recipe, which
// is a changed build, never shows old pixels). The file is read on the first look-up; a stale
// or damaged one is left unread and replaced by the next Save (cache_file.hpp).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/texture.hpp"

namespace platform::gl {

class PictureCache {
public:
  PictureCache(std::filesystem::path file, std::string_view programBuild);

  // The kept picture of this name, or null. `why` is set once, when the file cannot be used.
  const engine::PixelImage* Find(std::string_view name, std::string& why);
  void Keep(std::string_view name, const engine::PixelImage& picture);
  // Whether pictures were kept that the file does not hold yet.
  bool unsaved() const { return unsaved_; }
  // Writes every kept picture; false with `error`.
  bool Save(std::string& error);

  const std::filesystem::path& file() const { return file_; }

private:
  void Read(std::string& why);

  std::filesystem::path file_;
  uint64_t key_ = 0;
  bool read_ = false;
  bool unsaved_ = false;
  std::vector<std::pair<std::string, engine::PixelImage>> pictures_;
};

} // namespace platform::gl

/*
 * Finds the folder of the game's content by testing an ordered list of places built from the
 * running executable's path, and reports the whole list when none of them fits.
 */
#include "app/asset_folder.hpp"

#include <system_error>
#include <vector>

#include "engine/log/log.hpp"

namespace app {

namespace {

namespace fs = std::filesystem;

fs::path RunningExecutable() {
  std::error_code ec;
  // A failed read gives an empty path, which leaves the working folder's assets as the sole
  // candidate.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

bool HoldsContent(const fs::path& folder) {
  std::error_code ec;
  // With an error code, a place that cannot be examined counts as not holding the content instead
  // of throwing.
  return fs::is_regular_file(folder / "levels.json", ec);
}

} // namespace

std::vector<fs::path> AssetFolderCandidates(const fs::path& executable) {
  std::vector<fs::path> places;
  if (!executable.empty()) {
    const fs::path bin = executable.parent_path();
    places.push_back(bin / "assets");
    // Resolved as text alone: /opt/bin/tavlon gives /opt/share/tavlon/assets.
    places.push_back((bin / ".." / "share" / "tavlon" / "assets").lexically_normal());
  }
  places.push_back("assets");
  return places;
}

std::optional<fs::path> FindAssetFolder(const std::optional<fs::path>& given, std::ostream& err) {
  if (given)
    return given;
  const std::vector<fs::path> places = AssetFolderCandidates(RunningExecutable());
  for (const fs::path& place : places) {
    if (HoldsContent(place))
      return place;
  }
  err << "tavlon: the game's content (levels.json, tuning.json) is in none of";
  for (size_t i = 0; i < places.size(); ++i)
    err << (i == 0 ? " " : ", ") << engine::QuotedForLog(places[i].string(), 4096);
  err << "; pass --assets DIR\n";
  return std::nullopt;
}

} // namespace app

#pragma once
// Where the game's content files (levels.json, tuning.json) are read from.
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

namespace app {

// --assets DIR when given (used as it is: the content loader names what is wrong in it);
// otherwise the first of these that holds levels.json:
//   <folder of the executable>/assets               the build tree
//   <folder of the executable>/../share/tavlon/assets  an installed game (cmake --install)
//   assets/ in the working folder                   the browser build's built-in files
// None: one line on `err` naming the places looked in, and nullopt.
std::optional<std::filesystem::path>
FindAssetFolder(const std::optional<std::filesystem::path>& given, std::ostream& err);

// The places FindAssetFolder looks in, in order, for an executable at `executable`
// (empty when the running program's path is unknown).
std::vector<std::filesystem::path> AssetFolderCandidates(const std::filesystem::path& executable);

} // namespace app

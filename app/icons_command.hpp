#pragma once
// `tavlon icons DIR`: paints the browser game's icons from the title's emblem and writes them
// into the folder DIR, which must exist: icon-192.png, icon-512.png, icon-512-maskable.png and
// favicon.ico (16, 32 and 48 pixels). The checked-in set in web/icons is repainted with
// `build/release/app/tavlon icons web/icons`.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// argc and argv as main() got them, with argv[1] == "icons". Returns the exit code: 0 when
// every file was written, 1 when the folder is missing or a file cannot be written, 2 for a bad
// command line.
// Its --help.
std::string IconsHelp();
int RunIconsCommand(int argc, char** argv);

// The same over the arguments after "icons", for tests.
int RunIconsCommand(const std::vector<std::string_view>& args, std::ostream& out,
                    std::ostream& err);

} // namespace app

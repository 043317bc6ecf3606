// The command lines: `tavlon`, `tavlon simulate` and `tavlon --screenshot` parsed from any
// arguments (the input cut at each NUL) give options or an error, and an error prints no
// control character of what it was given.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/app_options.hpp"
#include "app/screenshot_command.hpp"
#include "app/simulate_command.hpp"
#include "fuzz/support/printable.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  fuzz_support::SplitAtNul(std::string_view(reinterpret_cast<const char*>(data), size), args);
  if (args.size() > 64)
    return 0;
  std::vector<const char*> argv{"tavlon"};
  for (const std::string& a : args)
    argv.push_back(a.c_str());
  const int argc = static_cast<int>(argv.size());

  const auto app = app::ParseAppOptions(argc, argv.data());
  if (const auto* error = std::get_if<app::OptionsError>(&app))
    fuzz_support::AbortUnlessPrintable(error->message);
  const auto shot = app::ParseScreenshotOptions(argc, argv.data());
  if (const auto* error = std::get_if<app::OptionsError>(&shot))
    fuzz_support::AbortUnlessPrintable(error->message);
  const std::vector<std::string_view> views(args.begin(), args.end());
  const auto simulate = app::ParseSimulateOptions(views);
  if (const auto* error = std::get_if<app::SimulateOptionsError>(&simulate)) {
    fuzz_support::AbortUnlessPrintable(error->message);
  } else {
    const auto& o = std::get<app::SimulateOptions>(simulate);
    if (o.seeds.count > 0 && o.seeds.first > UINT64_MAX - (o.seeds.count - 1))
      std::abort(); // seeds accepted that run past the largest one
    if (o.shardCount == 0 || o.shardIndex >= o.shardCount)
      std::abort(); // a shard that does not exist accepted
  }
  return 0;
}

// The content reader: levels and tuning, alone and in one document. Any text is refused with a
// message or read into content that passes the level rules.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/content/level_content.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto content = game::ParseContent(text, "content.json");
  if (content) {
    game::GameContent copy = content.value();
    if (game::ValidateTuning(copy.tuning, "again") ||
        game::ValidateLevels(copy.levels, "again", copy.tuning))
      std::abort(); // read content that breaks the rules it was read by
  } else {
    (void)content.error().Message();
  }
  auto tuning = game::ParseTuning(text, "tuning.json");
  if (!tuning)
    (void)tuning.error().Message();
  auto levels = game::ParseLevels(
      text, "levels.json",
      tuning ? tuning.value()
             : game::TuningContent{
                   {{0, 0, 0}, {90, 0, 0}, {0, 0, -90}, {0, 0, 90}, {-90, 0, 0}, {180, 0, 0}}});
  if (!levels)
    (void)levels.error().Message();
  return 0;
}

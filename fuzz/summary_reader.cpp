// The reader of `tavlon simulate --merge`: any bytes are a summary or an error naming the file,
// and what it reads prints as a table and JSON holding no control character, and reads back
// from its own JSON as the same summary.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/data/printable_text.hpp"
#include "fuzz/support/printable.hpp"
#include "game/autoplay/simulation_summary.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::SimulationSummary summary;
  if (const auto error = game::ParseSummaryJson(text, "shard.json", summary)) {
    fuzz_support::AbortUnlessPrintable(engine::PrintableText(*error));
    return 0;
  }
  for (std::size_t i = 1; i < summary.seeds.size(); ++i)
    if (summary.seeds[i - 1].second >= summary.seeds[i].first)
      std::abort(); // seed ranges read out of order or overlapping
  fuzz_support::AbortUnlessPrintable(game::SummaryTable(summary));
  const std::string json = game::SummaryJson(summary);
  fuzz_support::AbortUnlessPrintable(json);
  game::SimulationSummary again;
  if (game::ParseSummaryJson(json, "again.json", again) || game::SummaryJson(again) != json)
    std::abort(); // a summary that does not survive its own JSON
  return 0;
}

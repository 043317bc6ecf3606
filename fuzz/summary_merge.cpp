// The summary merge: two summaries read from the input (cut at its first NUL) either merge into
// one whose counts are their sums and whose seeds are theirs, sorted and disjoint, or are
// refused with the first left exactly as it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/autoplay/simulation_summary.hpp"

namespace {

std::uint64_t SeedCount(const game::SimulationSummary& s) {
  std::uint64_t n = 0;
  for (const auto& [from, to] : s.seeds)
    n += to - from + 1; // wraps for the whole range; compared the same way on both sides
  return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = bytes.find('\0');
  if (cut == std::string_view::npos)
    return 0;
  game::SimulationSummary a, b;
  if (game::ParseSummaryJson(bytes.substr(0, cut), "a.json", a) ||
      game::ParseSummaryJson(bytes.substr(cut + 1), "b.json", b))
    return 0;
  const std::string before = game::SummaryJson(a);
  game::SimulationSummary merged = a;
  if (game::MergeSummary(merged, b)) {
    if (game::SummaryJson(merged) != before)
      std::abort(); // a refused merge changed what it was refused into
    return 0;
  }
  if (merged.games != a.games + b.games || merged.failed != a.failed + b.failed ||
      SeedCount(merged) != SeedCount(a) + SeedCount(b))
    std::abort(); // the merge lost or made up games or seeds
  for (std::size_t i = 1; i < merged.seeds.size(); ++i)
    if (merged.seeds[i - 1].second >= merged.seeds[i].first)
      std::abort(); // merged ranges out of order or overlapping
  if (game::MergeSummary(merged, b) == std::nullopt && !b.seeds.empty())
    std::abort(); // the same seeds merged twice
  return 0;
}

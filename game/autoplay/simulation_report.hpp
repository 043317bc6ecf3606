#pragma once
// The balance simulator's page: one self-contained HTML file (no scripts, no fonts, no other
// files) with inline SVG charts: the win rate per level, the distribution of rolls per level,
// and where on each level's ring the energy runs out, under the table of figures.
#include <string>

#include "game/autoplay/simulation_summary.hpp"

namespace game {

std::string SummaryReportHtml(const SimulationSummary& summary);

} // namespace game

#pragma once

#include "analysis/ChartSlice.h"

#include <string>

namespace tulve {

// Whether this build can draw charts, and whether the path names a format it
// draws (".bmp", ".png", ".svg"); `error` says why not.
bool ChartOutputSupported(const std::string& path, std::string& error);

// Draws the results pie of a run with the Chart tab's initial settings and
// size and writes it to `path`; on failure `error` names the file and reason.
bool WriteResultsChart(const ChartSlices& slices, const std::string& path, std::string& error);

} // namespace tulve

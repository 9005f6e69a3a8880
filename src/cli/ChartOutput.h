#pragma once

#include <string>
#include <vector>

#include "analysis/ChartSlice.h"
#include "files/Expected.h"

namespace tulve {

class NestedDataset;
struct AnalysisResults;
struct SpreadTrend;

// Every function here either succeeds or returns a FileError whose Message is
// one sentence naming the file (where there is one) and the reason.

// Whether this build can draw charts, and whether the path names a format it
// draws (".bmp", ".png", ".svg").
Expected<void> ChartOutputSupported(const std::string& path);

// Draws the results pie of a run with the Chart tab's initial settings and
// size and writes it to `path`.
Expected<void> WriteResultsChart(const ChartSlices& slices, const std::string& path);

struct UncertaintyStatement;

// Whether this build can write the statement's PDF.
Expected<void> StatementPdfSupported();

// Writes the printed uncertainty statement of each given statement (the
// values', then the log scale's) to `path` as a PDF, the statement window's
// Save as PDF, whole or not at all.
Expected<void> WriteStatementPdf(const std::vector<const UncertaintyStatement*>& statements,
                                 const std::string& path);

// Whether the path names a format the variability chart is written in; the
// refusal names `option`.
Expected<void> PlotOutputSupported(const std::string& option, const std::string& path);

// Draws the variability chart of a run (at most 60 sites, as on the printed
// page) and writes it to `path`.
Expected<void> WriteDataPlot(const NestedDataset& dataset, const AnalysisResults& results,
                             const std::string& path);

// Draws the spread against concentration and writes it to `path`.
Expected<void> WriteSpreadPlot(const SpreadTrend& trend, const std::string& path);

} // namespace tulve

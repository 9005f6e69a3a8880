#pragma once

#include "analysis/ChartSlice.h"

#include <string>
#include <vector>

namespace tulve {

class NestedDataset;
struct AnalysisResults;
struct SpreadTrend;

// Whether this build can draw charts, and whether the path names a format it
// draws (".bmp", ".png", ".svg"); `error` says why not.
bool ChartOutputSupported(const std::string& path, std::string& error);

// Draws the results pie of a run with the Chart tab's initial settings and
// size and writes it to `path`; on failure `error` names the file and reason.
bool WriteResultsChart(const ChartSlices& slices, const std::string& path, std::string& error);

struct UncertaintyStatement;

// Whether this build can write the statement's PDF; `error` says why not.
bool StatementPdfSupported(std::string& error);

// Writes the printed uncertainty statement of each given statement (the
// values', then the log scale's) to `path` as a PDF, the statement window's
// Save as PDF, whole or not at all; on failure `error` names the file and reason.
bool WriteStatementPdf(const std::vector<const UncertaintyStatement*>& statements,
                       const std::string& path, std::string& error);

// Whether the path names a format the variability chart is written in;
// `error` says why not, naming `option`.
bool PlotOutputSupported(const std::string& option, const std::string& path, std::string& error);

// Draws the variability chart of a run (at most 60 sites, as on the printed
// page) and writes it to `path`; on failure `error` names the file and reason.
bool WriteDataPlot(const NestedDataset& dataset, const AnalysisResults& results,
                   const std::string& path, std::string& error);

// Draws the spread against concentration and writes it to `path`.
bool WriteSpreadPlot(const SpreadTrend& trend, const std::string& path, std::string& error);

} // namespace tulve

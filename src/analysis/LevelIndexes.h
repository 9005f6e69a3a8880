#pragma once

#include "analysis/VarianceLevel.h"

// Short indexes into the per-level arrays of AnovaFigures, for the formula-heavy
// code of the analysis and the report, where the full names would hide the
// arithmetic. Include only in .cpp files.
namespace tulve::level_indexes {

inline constexpr std::size_t G = LevelIndex(VarianceLevel::Geochemical);
inline constexpr std::size_t S = LevelIndex(VarianceLevel::Sampling);
inline constexpr std::size_t A = LevelIndex(VarianceLevel::Analysis);
inline constexpr std::size_t M = LevelIndex(VarianceLevel::Measurement);

} // namespace tulve::level_indexes

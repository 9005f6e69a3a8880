#pragma once

#include <cstddef>

#include "analysis/LevelIndexes.h"
#include "analysis/VarianceLevel.h"

namespace tulve::test {

// The indexes of the levels in a block's arrays, short for the tests' tables.
inline constexpr std::size_t G = LevelIndex(VarianceLevel::Geochemical);
inline constexpr std::size_t S = LevelIndex(VarianceLevel::Sampling);
inline constexpr std::size_t A = LevelIndex(VarianceLevel::Analysis);
inline constexpr std::size_t M = LevelIndex(VarianceLevel::Measurement);

} // namespace tulve::test

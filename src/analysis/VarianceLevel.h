#pragma once

#include <cstddef>
#include <string_view>

namespace tulve {

// The reported levels, in report order. Measurement (sampling and analysis
// together) appears in the robust block only.
enum class VarianceLevel
{
    Geochemical = 0,
    Sampling = 1,
    Analysis = 2,
    Measurement = 3
};

inline constexpr std::size_t kLevelCount = 4;

constexpr std::size_t LevelIndex(VarianceLevel level) noexcept
{
    return static_cast<std::size_t>(level);
}

constexpr std::string_view LevelName(VarianceLevel level) noexcept
{
    switch (level) {
    case VarianceLevel::Geochemical:
        return "Geochemical";
    case VarianceLevel::Sampling:
        return "Sampling";
    case VarianceLevel::Analysis:
        return "Analysis";
    case VarianceLevel::Measurement:
        return "Measurement";
    }
    return {};
}

} // namespace tulve

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tulve {

struct SliceColour
{
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;

    bool operator==(const SliceColour&) const = default;
};

// One slice that a run adds to the results pie. Value is a robust percentage
// variance; it is not a number when the run's total variance is 0.
struct ChartSlice
{
    std::string Label;
    double Value = 0.0;
    SliceColour Colour;

    bool operator==(const ChartSlice&) const = default;
};

using ChartSlices = std::vector<ChartSlice>;

} // namespace tulve

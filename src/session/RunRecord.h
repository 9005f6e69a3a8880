#pragma once

#include "dataset/NestedDataset.h"

namespace tulve {

// What a Run analysed: the data as the grid held them, the outlier factor and
// β. Number counts the Runs of a session from 1, so a window that shows a
// run's figures can tell a new Run from the one it shows.
struct RunRecord
{
    NestedDataset Data;
    double OutlierFactor = 0.0;
    float Beta = 0.0f;
    long long Number = 0;
};

} // namespace tulve

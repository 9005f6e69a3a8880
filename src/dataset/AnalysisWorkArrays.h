#pragma once

#include <vector>

#include "dataset/FloatArray.h"

namespace tulve {

// Scratch storage of one analysis run, shaped by NestedDataset::Resize together
// with the values so that every array already fits the design when a run
// starts. Contents between runs mean nothing: a run writes each element before
// it reads it.
struct AnalysisWorkArrays
{
    FloatArray<3> AnalysisResiduals; // sites x samples x analyses
    FloatArray<2> SampleMeans;       // sites x samples
    FloatArray<2> SampleResiduals;   // sites x samples
    FloatArray<1> SiteMeans;         // sites
    FloatArray<1> SiteResiduals;     // sites
    std::vector<float> MedianWork;   // sized by the robust stage before each median
};

} // namespace tulve

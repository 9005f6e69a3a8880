#pragma once

namespace tulve {

class NestedDataset;
struct AnovaFigures;

// The least-squares nested analysis of variance. Requires at least 2 sites,
// samples and analyses. Fills SampleMeans and SiteMeans of the dataset's work
// arrays (the robust stage starts from them) and the classical block.
void ComputeClassicalAnova(NestedDataset& dataset, AnovaFigures& classical);

} // namespace tulve

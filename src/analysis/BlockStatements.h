#pragma once

#include "analysis/UncertaintyStatement.h"

namespace tulve {

struct AnovaFigures;
struct RobustBootstrapResult;

// The statement of one block from its stored mean squares and mean, for a
// design of `sites` x `samples` x `analyses` (each at least 2), at `alpha` per
// side. On the log scale the block must come from an analysis of ln x.

// Classical intervals: exact chi-square (Analysis), MLS for the differences
// (Sampling, Geochemical), Graybill-Wang MLS for the sum (Measurement), whose
// s is sqrt(MS_S / A + (1 - 1/A) MS_A); an MLS interval of [0, 0] is withheld
// with its reason. The other s are the report's. `degreesScale` multiplies
// every level's degrees of freedom (below 1 for mean squares less efficient
// than the classical ones; the coverage study in bench/ tries it).
BlockStatement ClassicalBlockStatement(const AnovaFigures& classical, int sites, int samples,
                                       int analyses, StatementScale scale, double alpha,
                                       double degreesScale = 1.0);

// Robust intervals come from the bootstrap only, read at the level its result
// was computed for: BCa and percentile, the first defined one first (the
// recommended one); limits that are no interval (no width, not around the
// estimate) are withheld with the reason; a component estimated as 0 has the
// one-sided percentile interval [0, upper] alone. Without a bootstrap a level
// has none. The t-based figures are marked approximate.
BlockStatement RobustBlockStatement(const AnovaFigures& robust, int sites, int samples,
                                    int analyses, StatementScale scale, double alpha,
                                    const RobustBootstrapResult* bootstrap);

// The fitness for purpose of a block whose levels are filled, with an
// optional target U' in percent (judged on the linear scale only).
FitnessForPurpose JudgeFitness(const BlockStatement& block, StatementScale scale,
                               const std::optional<double>& target);

} // namespace tulve

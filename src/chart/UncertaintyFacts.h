#pragma once

#include <QString>
#include <QStringList>

namespace tulve {

struct UncertaintyStatement;

// What the statement says beside its table, one paragraph per entry, for the
// window's panel, the clipboard and the printed page: the design, each
// block's mean (and geometric mean on the log scale), the approximation note
// of the robust t-based figures, the bootstrap's resamples, seed, jackknife
// and shares (or that there was none), then every warning.
// With a unit, the means (not those of ln x) are given in it.
QStringList UncertaintyFacts(const UncertaintyStatement& statement, const QString& unit = {});

} // namespace tulve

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
// With the statement's unit, the means (not those of ln x) are given in it.
QStringList UncertaintyFacts(const UncertaintyStatement& statement);

// What a report quotes, one paragraph per entry: the sentences of the
// classical and of the robust block, then each block's fitness for purpose.
QStringList QuotableSentences(const UncertaintyStatement& statement);

} // namespace tulve

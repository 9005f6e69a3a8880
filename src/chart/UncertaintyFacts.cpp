/*
 * Turns a computed uncertainty statement into lists of text paragraphs and calculates no
 * statistics of its own. UncertaintyFacts appends its entries in a fixed order, with means and
 * shares formatted through FormatFigure. QuotableSentences takes its wording from the analysis
 * functions, puts it in order and drops blanks.
 */
#include "chart/UncertaintyFacts.h"

#include "analysis/FigureFormat.h"
#include "analysis/StatementSentences.h"
#include "analysis/UncertaintyStatement.h"

namespace tulve {

namespace {

QString Figure(double value)
{
    return QString::fromStdString(FormatFigure(value));
}

// Takes a fraction, not a percentage: 0.025 becomes 2.5 before formatting. The no-break space
// keeps the number and its % sign on one line.
QString Share(double share)
{
    return QString::fromStdString(FormatFigure(100.0 * share, 4)) + QStringLiteral("\u00a0%");
}

QString MeanFact(const QString& name, const BlockStatement& block, const QString& unit)
{
    // The space belongs to the unit, so a statement without one leaves no trailing blank.
    const QString inUnit = unit.isEmpty() ? QString() : QLatin1Char(' ') + unit;
    // With a geometric mean present, block.Mean is a mean of logarithms and gets no unit; the
    // geometric mean, back on the scale of x, does.
    if (block.GeometricMean)
        return name + QStringLiteral(": mean of ln x = ") + Figure(block.Mean) +
               QStringLiteral(", geometric mean (GM) = ") + Figure(*block.GeometricMean) + inUnit;
    return name + QStringLiteral(": mean = ") + Figure(block.Mean) + inUnit;
}

} // namespace

QStringList UncertaintyFacts(const UncertaintyStatement& statement)
{
    const QString unit = QString::fromStdString(statement.Unit);
    QStringList facts;
    // Each arg call fills the lowest-numbered marker left, so the calls must keep the order of %1
    // to %4.
    facts << QStringLiteral("Design: %1 sites × %2 samples × %3 analyses%4")
                 .arg(statement.Sites)
                 .arg(statement.Samples)
                 .arg(statement.Analyses)
                 .arg(statement.Scale == StatementScale::Log
                          ? QStringLiteral("; analyses of ln x, F_U = exp(2 s)")
                          : QStringLiteral("; U′ = 200 s / mean, U′_t = 100 k s / mean"));
    facts << MeanFact(QStringLiteral("Classical"), statement.Classical, unit)
          << MeanFact(QStringLiteral("Robust"), statement.Robust, unit);
    // The pairs point to the blocks instead of copying them; the note is added for each block
    // whose own flag is set.
    for (const auto& [name, block] : {std::pair{QStringLiteral("classical"), &statement.Classical},
                                      std::pair{QStringLiteral("robust"), &statement.Robust}})
        if (block->CoverageApproximate)
            facts << QStringLiteral("The %1 ν_eff, k and t-based figures come from the robust "
                                    "mean squares: an approximation.")
                         .arg(name);
    if (const auto& b = statement.Bootstrap) {
        QString jackknife;
        // Zero groups means no jackknife. Otherwise the group size picks the wording:
        // SitesPerGroup 1 is the leave-one-out case, while 20 groups with SitesPerGroup 5 reads as
        // 20 groups of up to 5 sites.
        if (b->JackknifeGroups == 0)
            jackknife = QStringLiteral("no jackknife");
        else if (b->SitesPerGroup <= 1)
            jackknife = QStringLiteral("BCa acceleration from the leave-one-site-out jackknife");
        else
            jackknife = QStringLiteral("BCa acceleration from a jackknife leaving out %1 groups "
                                       "of up to %2 neighbouring sites")
                            .arg(b->JackknifeGroups)
                            .arg(b->SitesPerGroup);
        facts << QStringLiteral("Bootstrap: %1 resamples of whole sites, seed %2; %3")
                     .arg(b->Resamples)
                     .arg(b->Seed)
                     .arg(jackknife);
        QStringList zero;
        // The index doubles as the VarianceLevel value, so ZeroShare must be in the order of that
        // enum.
        for (std::size_t level = 0; level < kLevelCount; ++level)
            zero << QString::fromUtf8(LevelName(static_cast<VarianceLevel>(level)).data()) +
                        QChar(0x00a0) + Share(b->ZeroShare[level]);
        facts << QStringLiteral("Resamples with a robust component of 0: ") +
                     zero.join(QStringLiteral(", "));
        facts << QStringLiteral("Resamples whose robust iteration stopped at its bound: ") +
                     Share(b->BoundShare);
    } else {
        facts << QStringLiteral("No bootstrap: the robust block has no confidence intervals.");
    }
    for (const std::string& warning : statement.Warnings)
        facts << QStringLiteral("Warning: ") + QString::fromStdString(warning);
    return facts;
}

QStringList QuotableSentences(const UncertaintyStatement& statement)
{
    QStringList sentences;
    for (bool robust : {false, true})
        sentences << QString::fromStdString(BlockSentences(statement, robust));
    for (bool robust : {false, true})
        sentences << QString::fromStdString(FitnessSentence(statement, robust));
    // A null QString compares equal to an empty one, so any text that came back empty leaves no
    // blank paragraph.
    sentences.removeAll(QString());
    return sentences;
}

} // namespace tulve

/*
 * Turns one uncertainty statement into a grid of texts, in two parallel versions: rounded cells
 * for display and longer ones for copying. MakeStatementTable first settles the columns from the
 * statement's scale and unit, then walks block, level and interval and builds each row cell by
 * cell. Nothing ties a cell to its column but its position, so the order of the columns and the
 * order in which a row is filled have to change together. Whether an interval's limits are printed
 * is decided by JudgeInterval, the test that also picks the chart's whiskers. TabSeparated reads
 * the finished table and computes no figures.
 */
#include "chart/StatementTable.h"

#include "analysis/FigureFormat.h"
#include "analysis/UncertaintyStatement.h"
#include "chart/UncertaintyBars.h"

namespace tulve {

namespace {

// Applies to the Shown text only; the Full text leaves the number of digits to FormatFigure's
// default.
constexpr int kShownDigits = 4;

// A cell's shown text and its full text.
struct Texts
{
    QString Shown;
    QString Full;
};

// Both texts come from the same unrounded value, so Full never inherits the rounding of Shown. A
// plain double converts to the optional, which lets the limits and the optional figures share this
// one path.
Texts Figure(const std::optional<double>& value)
{
    // An undefined figure is a dash in both versions, so a copied table marks it just as the
    // window does.
    if (!value)
        return {QStringLiteral("-"), QStringLiteral("-")};
    return {QString::fromStdString(FormatFigure(*value, kShownDigits)),
            QString::fromStdString(FormatFigure(*value))};
}

// For words, which have no precision to lose: block, level, method and note read the same in both
// versions.
Texts Plain(const QString& text)
{
    return {text, text};
}

// The fixed wording for a fault. MakeStatementTable prefers the interval's own Reason for
// NotFormed and comes here when that is empty.
QString FaultNote(IntervalFault fault)
{
    switch (fault) {
    case IntervalFault::NotFormed:
        return QStringLiteral("no interval: not formed for these data");
    case IntervalFault::ZeroWidth:
        return QStringLiteral("no interval: zero width");
    case IntervalFault::ExcludesEstimate:
        return QStringLiteral("no interval: it excludes the estimate");
    // None leads to the empty text below. Without a default label, a compiler can warn when a new
    // fault is added to the enum but not handled here.
    case IntervalFault::None:
        break;
    }
    return {};
}

} // namespace

StatementTable MakeStatementTable(const UncertaintyStatement& statement)
{
    // A unit "mg/kg" becomes the header suffix " [mg/kg]"; without a unit the suffix is empty and
    // the headers stay bare.
    const QString unit = QString::fromStdString(statement.Unit);
    const QString inUnit =
        unit.isEmpty() ? QString() : QStringLiteral(" [") + unit + QLatin1Char(']');
    StatementTable table;
    const bool log = statement.Scale == StatementScale::Log;
    const QString method =
        QStringLiteral("How the 95 % confidence interval of s is formed: exact chi-square "
                       "(classical Analysis), MLS (classical Sampling and Geochemical), "
                       "Graybill-Wang MLS for the sum (classical Measurement), bootstrap "
                       "BCa or percentile over whole sites (robust)");
    // These six columns are common to both scales. Where the third member is left out, Figure
    // keeps its default of true and the column is right-aligned; only columns of words pass false.
    table.Columns = {
        {QStringLiteral("Block"), QStringLiteral("Classical or robust ANOVA"), false},
        {QStringLiteral("Level"), QStringLiteral("The level of the nested design"), false},
        {log ? QStringLiteral("s of ln x") : QStringLiteral("s"),
         log ? QStringLiteral("The standard deviation of the level, of the natural logarithms "
                              "of the values")
             : QStringLiteral("The standard deviation of the level, as in the report "
                              "(Measurement: of sampling and analysis together)")},
        {QStringLiteral("CI method"), method, false},
        {QStringLiteral("s lower"), QStringLiteral("Lower 95 % confidence limit of s")},
        {QStringLiteral("s upper"), QStringLiteral("Upper 95 % confidence limit of s")}};
    // The log scale adds eight columns and the linear one six. Both begin with the figure, its two
    // limits, ν_eff, k and the t-based figure, so the row code below can fill these six alike for
    // either scale.
    if (log)
        table.Columns +=
            {{QStringLiteral("F_U"),
              QStringLiteral("Uncertainty factor F_U = exp(2 s): the value lies within "
                             "GM / F_U to GM × F_U")},
             {QStringLiteral("F_U lower"), QStringLiteral("F_U at the lower limit of s")},
             {QStringLiteral("F_U upper"), QStringLiteral("F_U at the upper limit of s")},
             {QStringLiteral("ν_eff"),
              QStringLiteral("Effective degrees of freedom of s (Welch-Satterthwaite)")},
             {QStringLiteral("k"), QStringLiteral("Coverage factor: Student's t at 0.975 with "
                                                  "ν_eff degrees of freedom; given for "
                                                  "ν_eff ≥ 1")},
             {QStringLiteral("F_U with k"), QStringLiteral("exp(k s)")},
             {QStringLiteral("GM / F_U") + inUnit,
              QStringLiteral("Lower end of the range: geometric mean divided by F_U")},
             {QStringLiteral("GM × F_U") + inUnit,
              QStringLiteral("Upper end of the range: geometric mean times F_U")}};
    else
        table.Columns +=
            {{QStringLiteral("U′ (k = 2) %"),
              QStringLiteral("Relative expanded uncertainty U′ = 200 s / mean, in percent")},
             {QStringLiteral("U′ lower %"), QStringLiteral("U′ at the lower limit of s")},
             {QStringLiteral("U′ upper %"), QStringLiteral("U′ at the upper limit of s")},
             {QStringLiteral("ν_eff"),
              QStringLiteral("Effective degrees of freedom of s (Welch-Satterthwaite)")},
             {QStringLiteral("k"), QStringLiteral("Coverage factor: Student's t at 0.975 with "
                                                  "ν_eff degrees of freedom; given for "
                                                  "ν_eff ≥ 1")},
             {QStringLiteral("U′_t %"),
              QStringLiteral("Relative expanded uncertainty with that k: U′_t = 100 k s / mean, "
                             "in percent")}};
    // With a unit the linear statement also gives the expanded uncertainty in it.
    const bool absolute = !log && !unit.isEmpty();
    // These two columns follow the t-based figure, and the rows append ExpandedK2 and ExpandedT at
    // the same place under the same condition. A linear table then has 15 columns with Note, or 13
    // without a unit.
    if (absolute)
        table.Columns +=
            {{QStringLiteral("U (k = 2)") + inUnit,
              QStringLiteral("Expanded uncertainty U = 2 s, in ") + unit},
             {QStringLiteral("U_t") + inUnit,
              QStringLiteral("Expanded uncertainty with the t-based k: U_t = k s, in ") + unit}};
    table.Columns.append({QStringLiteral("Note"),
                          QStringLiteral("Why a figure or interval is shown as \"-\""), false});

    // All classical rows come before the robust ones. The block's address, not its name, tells the
    // two apart below.
    for (const auto& [name, block] : {std::pair{QStringLiteral("Classical"), &statement.Classical},
                                      std::pair{QStringLiteral("Robust"), &statement.Robust}}) {
        const bool robust = block == &statement.Robust;
        for (std::size_t level = 0; level < kLevelCount; ++level) {
            const LevelStatement& l = block->Levels[level];
            const bool geochemical = level == LevelIndex(VarianceLevel::Geochemical);
            // At least one pass, so a level without intervals still gets its row with s and the
            // other figures; ci is null on that row.
            const std::size_t count = std::max<std::size_t>(1, l.Intervals.size());
            for (std::size_t i = 0; i < count; ++i) {
                const StatementInterval* ci = i < l.Intervals.size() ? &l.Intervals[i] : nullptr;
                // A missing interval counts as fault None here, which is why the next line also
                // asks for ci before it lets the limits show.
                const IntervalFault fault =
                    ci ? JudgeInterval(*ci, l.StandardDeviation) : IntervalFault::None;
                const bool shown = ci && fault == IntervalFault::None;
                // Prints dashes for the limits of a missing or faulty interval. The 0 passed when
                // ci is null only fills the argument and never reaches the table.
                auto limit = [shown](double v) { return shown ? Figure(v) : Figure(std::nullopt); };
                const bool first = i == 0;
                // Blank and "-" differ in meaning: blank says the cell belongs to the level's
                // first row, a dash says there is no such figure.
                const Texts none = Plain(QString());
                QVector<Texts> row;
                // Nine cells for the first nine columns. The method and the limits belong to the
                // interval and are filled on every row, the level's own figures on its first row
                // only. The Geochemical level gets dashes for the limits of the uncertainty even
                // when its interval of s is shown.
                row << (first ? Plain(name) : none)
                    << (first ? Plain(QString::fromUtf8(
                                    LevelName(static_cast<VarianceLevel>(level)).data()))
                              : none)
                    << (first ? Figure(l.StandardDeviation) : none)
                    << Plain(ci ? QString::fromUtf8(IntervalMethodName(ci->Method).data())
                                : QStringLiteral("-"))
                    << limit(ci ? ci->Lower : 0) << limit(ci ? ci->Upper : 0)
                    << (first ? Figure(l.Uncertainty) : none)
                    << (geochemical ? Figure(std::nullopt) : limit(ci ? ci->UncertaintyLower : 0))
                    << (geochemical ? Figure(std::nullopt) : limit(ci ? ci->UncertaintyUpper : 0));
                QStringList notes;
                // Figures that exist once per level, in column order: three for both scales, then
                // the pair in the unit or the pair of range limits. The two pairs never meet,
                // because absolute is false on the log scale.
                if (first) {
                    row << Figure(l.DegreesOfFreedom) << Figure(l.CoverageFactor)
                        << Figure(l.UncertaintyT);
                    if (absolute)
                        row << Figure(l.ExpandedK2) << Figure(l.ExpandedT);
                    if (log)
                        row << Figure(l.RangeLower) << Figure(l.RangeUpper);
                    // A zero component is named first and hides the note on k. Otherwise a note on
                    // k appears only when ν_eff exists but no factor was given, and it tells too
                    // few degrees of freedom from other causes.
                    if (l.Zero)
                        notes << QStringLiteral("component estimated as 0");
                    else if (!geochemical && l.DegreesOfFreedom && !l.CoverageFactor)
                        notes << (*l.DegreesOfFreedom < kMinimumCoverageDegrees
                                      ? QStringLiteral("no t-based k: ν_eff < 1")
                                      : QStringLiteral("no t-based k for these data"));
                }
                // Only robust levels get this note. A classical level without an interval shows
                // its dashes with no remark.
                if (!ci && robust && !geochemical)
                    notes << QStringLiteral("no bootstrap");
                // An interval that was not formed may bring its own reason, which says more than
                // the fixed text. Every other fault, and an empty reason, takes the wording of
                // FaultNote.
                if (ci && fault == IntervalFault::NotFormed && !ci->Reason.empty())
                    notes << QStringLiteral("no interval: ") + QString::fromStdString(ci->Reason);
                else if (ci && fault != IntervalFault::None)
                    notes << FaultNote(fault);
                // Pads the row so that the note lands in the last column. A further interval of a
                // log level has 9 cells here and gets 5 blanks, then the note as the 15th.
                while (row.size() < table.Columns.size() - 1)
                    row << none;
                row << Plain(notes.join(QStringLiteral("; ")));
                QStringList shownRow;
                QStringList fullRow;
                // Splits the pairs into the two versions. Both lists grow together, so a row index
                // means the same row in Shown and in Full.
                for (const Texts& texts : row) {
                    shownRow << texts.Shown;
                    fullRow << texts.Full;
                }
                table.Shown.push_back(shownRow);
                table.Full.push_back(fullRow);
            }
        }
    }
    return table;
}

// Shown decides whether there is anything to copy, but the cells come from Full, so the pasted
// figures carry the longer precision.
QString StatementTable::TabSeparated() const
{
    if (Shown.isEmpty())
        return {};
    QStringList headers;
    for (const StatementTableColumn& column : Columns)
        headers << column.Header;
    QString text = headers.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const QStringList& row : Full)
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

} // namespace tulve

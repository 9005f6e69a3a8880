/*
 * Builds the chart font from families tried in order, with a sans-serif hint for systems that have
 * none of them.
 */
#include "chart/ChartFonts.h"

#include <QStringList>

namespace tulve {

QFont DefaultChartFont(qreal pointSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace tulve

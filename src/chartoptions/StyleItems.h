#pragma once

#include <QStringList>

#include "chart/ChartCodes.h"

namespace tulve {

// The items of the dialog's style radio groups and the chart codes they stand
// for. The pen style groups list "Solid", "Dash", "Dot", "DashDot",
// "DashDotDot"; the marks style group "Percent", "Label", "Label and Percent".
// A code without an item of its own is shown as the last item.

inline QStringList PenStyleCaptions()
{
    return {QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot"),
            QStringLiteral("DashDot"), QStringLiteral("DashDotDot")};
}

inline int PenStyleItem(int style)
{
    return style >= psSolid && style <= psDashDot ? style : 4;
}

inline int PenStyleOfItem(int item)
{
    return item >= 0 && item <= 3 ? item : psDashDotDot;
}

inline int MarksStyleItem(int style)
{
    return style == smsPercent ? 0 : style == smsLabel ? 1 : 2;
}

inline int MarksStyleOfItem(int item)
{
    return item == 0 ? smsPercent : item == 1 ? smsLabel : smsLabelPercent;
}

} // namespace tulve

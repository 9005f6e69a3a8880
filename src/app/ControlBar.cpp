/*
 * Draws a grip at the left edge for each direct child tool bar, reading the bar's geometry afresh
 * at every paint.
 */
#include "app/ControlBar.h"

#include <QStyleOption>
#include <QStylePainter>
#include <QToolBar>

namespace tulve {

void ControlBar::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    for (const QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        QStyleOption option;
        option.initFrom(this);
        option.state |= QStyle::State_Horizontal;
        const QRect barRect = bar->geometry();
        // A bar at top 0, 26 high, gets a grip from y 1, 24 high.
        option.rect = QRect(2, barRect.top() + 1, 6, barRect.height() - 2);
        painter.drawPrimitive(QStyle::PE_IndicatorToolBarHandle, option);
    }
}

} // namespace tulve

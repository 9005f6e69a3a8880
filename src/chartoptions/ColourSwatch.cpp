/*
 * A small fixed-size widget that schedules a repaint only when its colour really changes.
 */
#include "chartoptions/ColourSwatch.h"

#include <QPainter>

namespace tulve {

ColourSwatch::ColourSwatch(QWidget* parent) : QWidget(parent)
{
    setFixedSize(25, 25);
}

void ColourSwatch::SetColour(const QColor& colour)
{
    if (m_colour == colour)
        return;
    m_colour = colour;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(m_colour);
    // The outline falls one pixel beyond the rectangle's right and bottom, so it is shrunk to stay
    // inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace tulve

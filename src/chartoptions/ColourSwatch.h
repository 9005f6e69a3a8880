#pragma once

#include <QColor>
#include <QWidget>

namespace tulve {

// A colour swatch beside a colour button: a 25 x 25 square filled with the
// colour it was last given, outlined in black.
class ColourSwatch : public QWidget
{
    Q_OBJECT

public:
    explicit ColourSwatch(QWidget* parent = nullptr);

    QColor Colour() const { return m_colour; }
    void SetColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour = Qt::white;
};

} // namespace tulve

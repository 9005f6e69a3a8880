/*
 * Builds fonts sized in pixels, not points, and labels placed at fixed coordinates.
 */
#include "app/FormLabels.h"

#include <QLabel>

namespace tulve {

QFont PlainFont(int pixelHeight, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QFont TitleFont(int pixelHeight)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(pixelHeight);
    font.setBold(true);
    return font;
}

QLabel* PlaceLabel(QWidget* parent, const char* name, const QString& text, const QFont& font,
                   int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Otherwise QLabel guesses the format, and text that looks like markup would be rendered as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setMargin(0);
    // Comes after the text, font and margin, which together decide the label's size.
    label->adjustSize();
    label->move(left, top);
    return label;
}

} // namespace tulve

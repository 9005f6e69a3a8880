#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QStringList>

namespace tulve {

// The chart's title: its lines (drawn one below the other at the top of the
// chart), font and font colour, visibility and TAlignment code (ChartCodes.h).
//
// Values are stored as written; Changed follows every write that changes one.
// Text is replaced as a whole, so a caller refilling an editor from Text() and
// writing back every line never shortens the title part-way.
class ChartTitle : public QObject
{
    Q_OBJECT

public:
    explicit ChartTitle(QObject* parent = nullptr);

    QStringList Text() const { return m_text; }
    void SetText(const QStringList& lines);

    QFont Font() const { return m_font; }
    void SetFont(const QFont& font);

    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor& color);

    bool Visible() const noexcept { return m_visible; }
    void SetVisible(bool visible);

    int Alignment() const noexcept { return m_alignment; }
    void SetAlignment(int alignment);

Q_SIGNALS:
    void Changed();

private:
    QStringList m_text;
    QFont m_font;
    QColor m_fontColor;
    bool m_visible = true;
    int m_alignment = 2;
};

} // namespace tulve

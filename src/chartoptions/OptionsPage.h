#pragma once

#include <optional>

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringView>
#include <QWidget>

#include "chartoptions/ChartOptionsContext.h"

class QCheckBox;
class QPushButton;

namespace tulve {

class ColourSwatch;

// A sheet of the chart options dialog. Its controls are public members under
// their designed names and its handlers public slots, so tests drive them as
// the user does; a handler called directly runs without the error reporting,
// as the main window's do.
//
// The helpers hold the designed steps that many handlers share: a handler
// connected with On runs guarded and never while the dialog loads its
// controls; a colour button presets (or not) the shared colour dialog, writes
// the chosen colour and paints its swatch with the colour read back; a font
// button presets the font dialog and writes the chosen font; a number box
// writes its whole text as an integer or reports why it cannot.
class OptionsPage : public QWidget
{
    Q_OBJECT

public:
    explicit OptionsPage(ChartOptionsContext& context, QWidget* parent = nullptr);

protected:
    ChartOptionsContext& Context() const { return m_context; }

    template <class Sender, class Signal, class Page>
    void On(Sender* sender, Signal signal, Page* page, void (Page::*handler)())
    {
        connect(sender, signal, this, [this, page, handler] {
            if (!m_context.Loading())
                m_context.Guarded([page, handler] { (page->*handler)(); });
        });
    }

    // Returns the colour written, nothing on cancel or when the setting is
    // out of reach.
    std::optional<QColor> ChooseColourFor(QStringView property, bool preset, ColourSwatch* swatch);
    std::optional<QFont> ChooseFontFor(QStringView property);
    void WriteIntegerText(QStringView property, const QString& text);
    void WriteChecked(QStringView property, const QCheckBox* box);

    void PaintSwatch(ColourSwatch* swatch, QStringView property) const;

    // Small builders for the sheets' controls, named after their designed
    // names so tests and screenshots can find them.
    QCheckBox* MakeCheckBox(const char* name, const QString& caption);
    QPushButton* MakeButton(const char* name, const QString& caption);
    ColourSwatch* MakeSwatch(const char* name);

private:
    ChartOptionsContext& m_context;
};

} // namespace tulve

/*
 * Carries out the steps the sheets share between a control and a chart setting. Each helper asks
 * Ready before it reads or writes, and does nothing when the setting is out of reach.
 */
#include "chartoptions/OptionsPage.h"

#include <QCheckBox>
#include <QPushButton>

#include "chartoptions/ColourSwatch.h"
#include "chartoptions/IntegerText.h"

namespace tulve {

OptionsPage::OptionsPage(ChartOptionsContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{}

std::optional<QColor> OptionsPage::ChooseColourFor(QStringView property, bool preset,
                                                   ColourSwatch* swatch)
{
    if (!m_context.Ready(property))
        return std::nullopt;
    std::optional<QColor> presetColour;
    if (preset)
        presetColour = m_context.Read(property).value<QColor>();
    const std::optional<QColor> chosen = m_context.ChooseColour(presetColour);
    // Ready is asked again because the setting may have gone out of reach while the dialog was
    // open.
    if (!chosen || !m_context.Ready(property))
        return std::nullopt;
    m_context.Write(property, *chosen);
    PaintSwatch(swatch, property);
    return chosen;
}

std::optional<QFont> OptionsPage::ChooseFontFor(QStringView property)
{
    if (!m_context.Ready(property))
        return std::nullopt;
    const std::optional<QFont> chosen =
        m_context.ChooseFont(m_context.Read(property).value<QFont>());
    if (!chosen || !m_context.Ready(property))
        return std::nullopt;
    m_context.Write(property, *chosen);
    return chosen;
}

void OptionsPage::WriteIntegerText(QStringView property, const QString& text)
{
    if (m_context.Ready(property))
        m_context.Write(property, TextToInteger(text));
}

void OptionsPage::WriteChecked(QStringView property, const QCheckBox* box)
{
    if (m_context.Ready(property))
        m_context.Write(property, box->isChecked());
}

void OptionsPage::PaintSwatch(ColourSwatch* swatch, QStringView property) const
{
    // A setting out of reach leaves the swatch with its last colour.
    if (m_context.Ready(property))
        swatch->SetColour(m_context.Read(property).value<QColor>());
}

QCheckBox* OptionsPage::MakeCheckBox(const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton* OptionsPage::MakeButton(const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    // Otherwise, in a QDialog, Enter pressed in a number box could trigger one of these buttons.
    button->setAutoDefault(false);
    return button;
}

ColourSwatch* OptionsPage::MakeSwatch(const char* name)
{
    auto* swatch = new ColourSwatch(this);
    swatch->setObjectName(QLatin1String(name));
    return swatch;
}

} // namespace tulve

#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QStringView>
#include <QVariant>

#include "chart/ChartProperties.h"
#include "chart/PieChart.h"
#include "chart/PieSeries.h"
#include "session/Prompts.h"

namespace tulve {

// What the pages of the chart options dialog share: the chart they edit, the
// series being edited (CurrentSeries), the one colour dialog and the one font
// dialog, and the prompts through which every dialog and message is shown.
//
// Every read and write of a setting goes through the chart's property table
// (chart/ChartProperties.h). The chart and the series are not owned; once
// either is destroyed the dialog reads and writes nothing of it. Ready()
// says whether a setting can be reached now: handlers check it first, so a
// series handler does nothing while there is no current series.
//
// Loading: while a page copies the chart into its controls, Loading() is true
// and the controls' handlers do not run, so showing a value never writes one.
class ChartOptionsContext
{
public:
    ChartOptionsContext(Prompts& prompts, PieChart* chart);
    ChartOptionsContext(const ChartOptionsContext&) = delete;
    ChartOptionsContext& operator=(const ChartOptionsContext&) = delete;

    Prompts& prompts() const { return m_prompts; }
    PieChart* Chart() const { return m_chart; }
    PieSeries* CurrentSeries() const { return m_currentSeries; }
    void SetCurrentSeries(PieSeries* series) { m_currentSeries = series; }
    ChartTarget Target() const { return {m_chart, m_currentSeries}; }

    bool Ready(QStringView property) const;
    // Both throw what the property table throws (an unknown name, no target).
    QVariant Read(QStringView property) const;
    void Write(QStringView property, const QVariant& value) const;

    // ColorDialog1. It opens with its own colour: `preset` when given, else
    // the colour it last opened with or had chosen in it (black at first), as
    // one dialog shared by every colour button. Returns the chosen colour.
    std::optional<QColor> ChooseColour(const std::optional<QColor>& preset);
    // FontDialog1, always preset.
    std::optional<QFont> ChooseFont(const QFont& preset);
    // A Yes/No warning; true for Yes.
    bool Ask(const QString& question);

    // Runs a handler with the application's default error reporting: an
    // exception ends it and its message is shown as an error.
    bool Guarded(const std::function<void()>& handler);

    bool Loading() const noexcept { return m_loading > 0; }
    // Marks a stretch of loading; nests.
    class LoadScope
    {
    public:
        explicit LoadScope(ChartOptionsContext& context) : m_context(context)
        {
            ++m_context.m_loading;
        }
        ~LoadScope() { --m_context.m_loading; }
        LoadScope(const LoadScope&) = delete;
        LoadScope& operator=(const LoadScope&) = delete;

    private:
        ChartOptionsContext& m_context;
    };

    // Whether a prompt is open now, and whether one has closed since the last
    // call of TakePromptClosed (which clears it). The dialog uses both to tell
    // the user's return to it from the return of the focus after a prompt.
    bool PromptOpen() const noexcept { return m_promptsOpen > 0; }
    bool TakePromptClosed() noexcept;
    // Says whether the dialog is the active window. A prompt that closes with
    // the dialog already active again (the focus came back while it closed)
    // leaves no claim on a later activation.
    void SetActiveCheck(std::function<bool()> active) { m_active = std::move(active); }

private:
    template <class Call> auto Prompting(Call&& call);

    Prompts& m_prompts;
    QPointer<PieChart> m_chart;
    QPointer<PieSeries> m_currentSeries;
    QColor m_colourDialogColour = Qt::black;
    int m_loading = 0;
    int m_promptsOpen = 0;
    bool m_promptClosed = false;
    std::function<bool()> m_active;
};

} // namespace tulve

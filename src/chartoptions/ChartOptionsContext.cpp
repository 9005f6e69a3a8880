/*
 * Gives the option pages one route to the chart's settings and to modal prompts. Settings are
 * looked up by name in the property table and applied to the current Target. Prompts run inside
 * Prompting, which maintains the open count and the closed mark read through PromptOpen and
 * TakePromptClosed; Guarded shows its error box the same way.
 */
#include "chartoptions/ChartOptionsContext.h"

#include <exception>
#include <utility>

#include "session/RunGuarded.h"

namespace tulve {

ChartOptionsContext::ChartOptionsContext(Prompts& prompts, PieChart* chart)
    : m_prompts(prompts), m_chart(chart)
{}

bool ChartOptionsContext::Ready(QStringView property) const
{
    // The pointer clears itself when the chart is destroyed, so this also covers a chart deleted
    // while the dialog is open.
    if (m_chart == nullptr)
        return false;
    return ChartPropertyNamed(property).Owner() == ChartPropertyOwner::Chart ||
           m_currentSeries != nullptr;
}

QVariant ChartOptionsContext::Read(QStringView property) const
{
    return ChartPropertyNamed(property).Read(Target());
}

void ChartOptionsContext::Write(QStringView property, const QVariant& value) const
{
    ChartPropertyNamed(property).Write(Target(), value);
}

template <class Call> auto ChartOptionsContext::Prompting(Call&& call)
{
    struct Open
    {
        ChartOptionsContext& Context;
        explicit Open(ChartOptionsContext& context) : Context(context) { ++Context.m_promptsOpen; }
        // Runs on an exception too, so the count cannot stay raised. With no active check set, the
        // closed mark is set.
        ~Open()
        {
            --Context.m_promptsOpen;
            Context.m_promptClosed = !(Context.m_active && Context.m_active());
        }
    } open(*this);
    return std::forward<Call>(call)();
}

std::optional<QColor> ChartOptionsContext::ChooseColour(const std::optional<QColor>& preset)
{
    // The preset is remembered even when the dialog is cancelled, and a later call without a
    // preset opens with it.
    if (preset)
        m_colourDialogColour = *preset;
    const std::optional<QColor> chosen =
        Prompting([this] { return m_prompts.Colour(m_colourDialogColour); });
    if (chosen)
        m_colourDialogColour = *chosen;
    return chosen;
}

std::optional<QFont> ChartOptionsContext::ChooseFont(const QFont& preset)
{
    return Prompting([this, &preset] { return m_prompts.Font(preset); });
}

bool ChartOptionsContext::Ask(const QString& question)
{
    return Prompting([this, &question] { return m_prompts.Question(question); });
}

bool ChartOptionsContext::Guarded(const std::function<void()>& handler)
{
    std::exception_ptr failure;
    try {
        handler();
        return true;
    } catch (...) {
        // Keeps the exception alive beyond the catch block, so that it can be rethrown inside
        // RunGuarded.
        failure = std::current_exception();
    }
    // The error box is a prompt too: the dialog must not reload itself when
    // the focus comes back from it, or a half-typed number would be lost.
    Prompting([this, &failure] {
        return RunGuarded(m_prompts, [&failure] { std::rethrow_exception(failure); });
    });
    return false;
}

bool ChartOptionsContext::TakePromptClosed() noexcept
{
    return std::exchange(m_promptClosed, false);
}

} // namespace tulve

#pragma once

#include <QString>

namespace tulve {

// Round axis ticks for the data plots: a step of 1, 2 or 5 times a power of
// ten that gives about five ticks over `span` (1 for a span that is not a
// positive finite number), and a tick's text with as many decimals as the step
// needs, always with a full stop, so that a file is the same in every desktop
// language.
double RoundTickStep(double span);
QString TickText(double value, double step);

} // namespace tulve

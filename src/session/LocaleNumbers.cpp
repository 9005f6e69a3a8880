#include "session/LocaleNumbers.h"

#include <charconv>
#include <cmath>
#include <string>

#include "analysis/FigureFormat.h"

namespace tulve {

namespace {

// The figure formatter speaks the C locale; only the separator differs in the
// window. Replacing the full stop afterwards also serves locales whose decimal
// separator is not a single byte.
QString WithLocaleSeparator(const std::string& figure, const QLocale& locale)
{
    QString text = QString::fromStdString(figure);
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

} // namespace

std::optional<double> ReadLocaleNumber(const QString& text, const QLocale& locale)
{
    QLocale strict = locale;
    strict.setNumberOptions(strict.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = strict.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool FitsSingle(double value) noexcept
{
    // Halfway between the largest float and 2^128: anything below rounds to a
    // finite float, anything from there up (the tie included, since the
    // largest float's mantissa is odd) overflows.
    constexpr double kOverflowStart = 0x1.ffffffp127;
    return std::fabs(value) < kOverflowStart;
}

QString FloatToStr(double value, const QLocale& locale)
{
    std::string figure = FormatFigure(value, 15, '.');
    const std::size_t e = figure.find('E');
    if (e != std::string::npos) {
        std::size_t digits = e + 1;
        if (digits < figure.size() && figure[digits] == '-')
            ++digits;
        const std::size_t significant = figure.find_first_not_of('0', digits);
        figure.erase(digits,
                     (significant == std::string::npos ? figure.size() - 1 : significant) - digits);
    }
    return WithLocaleSeparator(figure, locale);
}

QString GridFigure(float value, const QLocale& locale)
{
    // The cell is read back through a double and then stored as a float, so
    // the check takes the same road; the locale changes only the separator.
    std::string figure;
    for (int precision = 6; precision <= 9; ++precision) {
        figure = FormatFigure(value, precision, '.');
        double back = 0.0;
        const char* end = figure.data() + figure.size();
        const auto result = std::from_chars(figure.data(), end, back);
        if (result.ec == std::errc() && result.ptr == end && static_cast<float>(back) == value)
            break;
    }
    return WithLocaleSeparator(figure, locale);
}

} // namespace tulve

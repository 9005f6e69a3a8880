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
    return LocaleNumbers(locale).Read(text);
}

LocaleNumbers::LocaleNumbers(const QLocale& locale) : m_locale(locale)
{
    m_locale.setNumberOptions(m_locale.numberOptions() | QLocale::RejectGroupSeparator);
    const QString decimal = m_locale.decimalPoint();
    const QString exponent = m_locale.exponential();
    m_plainDigits = decimal.size() == 1 && decimal[0].unicode() < 0x80 &&
                    !QChar::isDigit(decimal[0].unicode()) && m_locale.zeroDigit() == u"0" &&
                    m_locale.negativeSign() == u"-" && m_locale.positiveSign() == u"+" &&
                    exponent.compare(u"e", Qt::CaseInsensitive) == 0;
    if (decimal.size() == 1)
        m_decimal = decimal[0].unicode();
}

bool LocaleNumbers::SameSeparators(const LocaleNumbers& other) const
{
    if (m_plainDigits && other.m_plainDigits)
        return m_decimal == other.m_decimal;
    const QLocale& a = m_locale;
    const QLocale& b = other.m_locale;
    return a.decimalPoint() == b.decimalPoint() && a.groupSeparator() == b.groupSeparator() &&
           a.zeroDigit() == b.zeroDigit() && a.negativeSign() == b.negativeSign() &&
           a.positiveSign() == b.positiveSign() && a.exponential() == b.exponential();
}

std::optional<double> LocaleNumbers::ReadThroughLocale(QStringView text) const
{
    bool ok = false;
    const double value = m_locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> LocaleNumbers::Read(QStringView text) const
{
    if (!m_plainDigits)
        return ReadThroughLocale(text);
    const auto blank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    const char16_t* first = text.utf16();
    const char16_t* last = first + text.size();
    while (first != last && blank(*first))
        ++first;
    while (last != first && blank(last[-1]))
        --last;
    // Longer texts are no plain measurement; QLocale judges them.
    constexpr std::ptrdiff_t kLongest = 64;
    if (last - first > kLongest || first == last)
        return ReadThroughLocale(text);

    // The grammar of the scan: [sign] digits [separator digits] [e [sign] digits].
    // Whatever falls outside it (a group separator, a leading separator, a
    // word) goes to QLocale, which refuses or reads it as it always did.
    char plain[kLongest];
    std::size_t size = 0;
    const char16_t* at = first;
    const auto digits = [&] {
        const char16_t* start = at;
        while (at != last && *at >= u'0' && *at <= u'9')
            plain[size++] = static_cast<char>(*at++);
        return at != start;
    };
    const auto sign = [&] {
        if (at != last && (*at == u'-' || *at == u'+')) {
            if (*at == u'-')
                plain[size++] = '-';
            ++at;
        }
    };
    sign();
    bool plainForm = digits();
    if (plainForm && at != last && *at == m_decimal) {
        plain[size++] = '.';
        ++at;
        plainForm = digits();
    }
    if (plainForm && at != last && (*at == u'e' || *at == u'E')) {
        plain[size++] = 'e';
        ++at;
        if (at != last && (*at == u'-' || *at == u'+'))
            plain[size++] = static_cast<char>(*at++);
        plainForm = digits();
    }
    if (!plainForm || at != last)
        return ReadThroughLocale(text);
    double value = 0.0;
    const auto read = std::from_chars(plain, plain + size, value);
    // Out of range either way: QLocale decides about overflow and underflow.
    if (read.ec != std::errc() || read.ptr != plain + size || !std::isfinite(value))
        return ReadThroughLocale(text);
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

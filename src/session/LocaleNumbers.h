#pragma once

#include <optional>

#include <QLocale>
#include <QString>
#include <QStringView>

namespace tulve {

// Numbers as the user reads and types them in the window: in the user's locale,
// never in the C locale of the files.

// Reads a number typed into a control: an optional sign, digits with the
// locale's decimal separator, an optional exponent, blanks around it. A group
// separator is refused, so that "1,5" typed under a locale whose separator is a
// full stop is not silently read as 15. "nan" and "inf" are refused: no command
// of TULVE can use them. Returns nothing for any text that is not such a number.
std::optional<double> ReadLocaleNumber(const QString& text, const QLocale& locale);

// ReadLocaleNumber for many texts of one locale, as the grid reads its cells:
// the locale's signs and separators are looked up once, and a plain number
// (ASCII digits, sign, the locale's decimal separator, an exponent) costs a
// scan and std::from_chars. Every other text takes QLocale's own reading, so
// both always give the same answer. Needs nothing; throws nothing but
// std::bad_alloc.
class LocaleNumbers
{
public:
    explicit LocaleNumbers(const QLocale& locale);

    std::optional<double> Read(QStringView text) const;
    const QLocale& Locale() const noexcept { return m_locale; }
    // Whether the two read and write numbers alike.
    bool SameSeparators(const LocaleNumbers& other) const;

private:
    std::optional<double> ReadThroughLocale(QStringView text) const;

    QLocale m_locale; // group separators refused
    char16_t m_decimal = u'.';
    // Whether the texts of this locale may take the scan at all: ASCII digits,
    // signs and exponent, a decimal separator of one character.
    bool m_plainDigits = false;
};

// Whether `value` survives being stored in single precision as a finite number;
// values that round to the largest single-precision number still do.
bool FitsSingle(double value) noexcept;

// The default number-to-text conversion of the window: general format with up
// to 15 significant digits, fixed notation for magnitudes from 0.0001 up to
// 15 integer digits, otherwise a mantissa and "E" with a signed exponent
// without leading zeros ("1E-5", "1.5E20"); the locale's decimal separator.
QString FloatToStr(double value, const QLocale& locale);

// The grid's form of a measurement: the report's general format with 6
// significant digits when that reads back as the same float, otherwise 7, 8 or
// 9, the first that does (fixed notation up to as many integer digits as the
// precision used); the locale's decimal separator. "0.1", "12.5",
// "1.23457E008", "0.5126125", "1234567". Every figure reads back
// (ReadLocaleNumber, then single precision) as `value`; not-a-number and
// infinities give "NAN", "INF" and "-INF".
QString GridFigure(float value, const QLocale& locale);

} // namespace tulve

// Numbers typed into and shown by the window's controls, in the user's locale.

#include <cfloat>
#include <cmath>
#include <limits>

#include <QLocale>
#include <QTest>

#include "session/LocaleNumbers.h"

using tulve::FitsSingle;
using tulve::FloatToStr;
using tulve::GridFigure;
using tulve::LocaleNumbers;
using tulve::ReadLocaleNumber;

// Checks how numbers are read and written in a given locale: ReadLocaleNumber and LocaleNumbers
// turn text into a double or nothing, FitsSingle tells whether a double can be stored as a float,
// and FloatToStr and GridFigure turn values into text. Tables give fixed examples, while one test
// compares the reader with QLocale over many texts and locales. The grid test closes the circle:
// the text made from a float is read back and must give the same float. Values read are compared
// exactly, because QCOMPARE lets floating-point values differ a little.
class TestLocaleNumbers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ReadsTheLocalesNumbersOnly_data();
    void ReadsTheLocalesNumbersOnly();
    void ReaderAgreesWithTheLocalesOwnReading();
    void SinglePrecisionLimitIsWhereStoringOverflows_data();
    void SinglePrecisionLimitIsWhereStoringOverflows();
    void FloatToStrIsGeneralFormatWithShortExponent_data();
    void FloatToStrIsGeneralFormatWithShortExponent();
    void GridFiguresReadBackToTheStoredValue_data();
    void GridFiguresReadBackToTheStoredValue();
};

void TestLocaleNumbers::ReadsTheLocalesNumbersOnly_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");

    QTest::addRow("plain") << "en_US"
                           << "12.5" << true << 12.5;
    QTest::addRow("blanks around") << "en_US"
                                   << "  12.5 \t" << true << 12.5;
    QTest::addRow("exponent") << "en_US"
                              << "1e3" << true << 1000.0;
    QTest::addRow("report exponent") << "en_US"
                                     << "1.5E-005" << true << 1.5e-5;
    QTest::addRow("signs") << "en_US"
                           << "-0.25" << true << -0.25;
    QTest::addRow("plus sign") << "en_US"
                               << "+5" << true << 5.0;
    // 1e-50 is a valid double although a float would hold 0, so the reader accepts it; the limit
    // for storing is left to FitsSingle.
    QTest::addRow("tiny underflows to zero later") << "en_US"
                                                   << "1e-50" << true << 1e-50;
    QTest::addRow("group separator") << "en_US"
                                     << "1,000" << false << 0.0;
    QTest::addRow("empty") << "en_US"
                           << "" << false << 0.0;
    QTest::addRow("blank") << "en_US"
                           << " " << false << 0.0;
    QTest::addRow("word") << "en_US"
                          << "abc" << false << 0.0;
    QTest::addRow("trailing junk") << "en_US"
                                   << "12.5x" << false << 0.0;
    QTest::addRow("blank inside") << "en_US"
                                  << "12 5" << false << 0.0;
    QTest::addRow("nan") << "en_US"
                         << "nan" << false << 0.0;
    QTest::addRow("inf") << "en_US"
                         << "inf" << false << 0.0;
    QTest::addRow("minus inf") << "en_US"
                               << "-inf" << false << 0.0;
    QTest::addRow("beyond double") << "en_US"
                                   << "1e400" << false << 0.0;
    QTest::addRow("C locale") << "C"
                              << "1.5" << true << 1.5;
    QTest::addRow("German comma") << "de_DE"
                                  << "12,5" << true << 12.5;
    // Group separators are refused, so the full stop makes the text unreadable in de_DE instead of
    // turning 12.5 into 125.
    QTest::addRow("German full stop is a group separator") << "de_DE"
                                                           << "12.5" << false << 0.0;
    QTest::addRow("German thousands") << "de_DE"
                                      << "1.000" << false << 0.0;
}

void TestLocaleNumbers::ReadsTheLocalesNumbersOnly()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(double, value);

    const std::optional<double> number = ReadLocaleNumber(text, QLocale(locale));
    // A mismatch ends the test here, so the value below is taken from an optional that holds one.
    QCOMPARE(number.has_value(), accepted);
    if (accepted)
        QVERIFY2(*number == value, qPrintable(QString::number(*number, 'g', 17)));
}

// The scan takes plain numbers past QLocale; whatever it accepts and the
// value it gives must be QLocale's, in locales of every kind of separator.
void TestLocaleNumbers::ReaderAgreesWithTheLocalesOwnReading()
{
    const QStringList locales = {"C",     "en_US", "de_DE", "fr_FR", "de_CH",
                                 "sv_SE", "fa_IR", "ar_EG", "hi_IN", "pt_BR"};
    QStringList texts = {"0",
                         "007",
                         "-0",
                         "+12",
                         "12.5",
                         "12,5",
                         "1.000",
                         "1,000",
                         "1 000",
                         "1.000,5",
                         "1,000.5",
                         ".5",
                         "5.",
                         ",5",
                         "5,",
                         "1e5",
                         "1E+05",
                         "1e-5",
                         "1,5e3",
                         "1.5e3",
                         "1e",
                         "e5",
                         "--1",
                         "-+1",
                         "1e400",
                         "1e-400",
                         "1e-310",
                         " 4.25 ",
                         "\t-3,5\n",
                         "4 .25",
                         "nan",
                         "inf",
                         "-",
                         "",
                         "  ",
                         "12.5.1",
                         "1234567890123456789012345",
                         "0x10",
                         "1'000",
                         "12\u00a0500",
                         "\u2212"
                         "5",
                         "\u0661\u0662",
                         "12.50000000000000000000000000000000000000000000000000000000000001"};
    for (const QString& name : locales) {
        QLocale strict(name);
        // The option is added to those the locale already has. Without it QLocale would read 1,000
        // in en_US as 1000, while the reader under test refuses grouped numbers.
        strict.setNumberOptions(strict.numberOptions() | QLocale::RejectGroupSeparator);
        // The reader gets the locale without that option, so refusing groups has to be its own
        // work.
        const LocaleNumbers reader{QLocale(name)};
        // Copied for each locale, so the figures added below in one locale's style do not pile up
        // in the next one's list.
        QStringList all = texts;
        // The locale's own figures too, in case a separator is none of the above.
        all << strict.toString(-1234.5, 'f', 1) << strict.toString(1.5e-7, 'e', 3)
            << GridFigure(0.5126125f, strict) << GridFigure(-1.5e-5f, strict);
        for (const QString& text : all) {
            bool ok = false;
            const double expected = strict.toDouble(text.trimmed(), &ok);
            // QLocale reads the words inf and nan with ok set, and the reader must refuse them, so
            // a finite result is part of being accepted.
            const bool accepted = ok && std::isfinite(expected);
            const std::optional<double> read = reader.Read(text);
            const QString where = name + QStringLiteral(": '") + text + QLatin1Char('\'');
            // Acceptance is compared first, so the dereference below has a value to read. In that
            // check == takes 0 and -0 as equal.
            QVERIFY2(read.has_value() == accepted, qPrintable(where));
            if (accepted)
                QVERIFY2(*read == expected, qPrintable(where));
        }
    }
}

void TestLocaleNumbers::SinglePrecisionLimitIsWhereStoringOverflows_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("fits");

    // Halfway between FLT_MAX and 2^128 rounds to the even neighbour, 2^128.
    constexpr double overflowTie = 0x1.ffffffp127;
    QTest::addRow("largest float") << double(FLT_MAX) << true;
    // This double lies above FLT_MAX but nearer to it than to 2^128, so rounding to nearest brings
    // it down to FLT_MAX and it fits.
    QTest::addRow("just below the tie") << std::nextafter(overflowTie, 0.0) << true;
    QTest::addRow("the tie") << overflowTie << false;
    QTest::addRow("negative tie") << -overflowTie << false;
    QTest::addRow("1e39") << 1e39 << false;
    QTest::addRow("infinity") << std::numeric_limits<double>::infinity() << false;
    QTest::addRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false;
    QTest::addRow("zero") << 0.0 << true;
    // Underflow is no overflow: 1e-50 becomes 0 as a float, which is finite.
    QTest::addRow("below the smallest float") << 1e-50 << true;
}

void TestLocaleNumbers::SinglePrecisionLimitIsWhereStoringOverflows()
{
    QFETCH(double, value);
    QFETCH(bool, fits);

    QCOMPARE(FitsSingle(value), fits);
    // Values that do not fit are not cast, since C++ leaves the conversion of a double outside the
    // range of float undefined.
    if (fits)
        QVERIFY(std::isfinite(static_cast<float>(value)));
}

void TestLocaleNumbers::FloatToStrIsGeneralFormatWithShortExponent_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::addRow("start factor") << "en_US" << 1.5 << "1.5";
    QTest::addRow("whole") << "en_US" << 2.0 << "2";
    QTest::addRow("zero") << "en_US" << 0.0 << "0";
    QTest::addRow("negative") << "en_US" << -2.5 << "-2.5";
    // The sum is 0.30000000000000004 as a double; rounded to 15 digits its tail is zeros, and
    // those are dropped.
    QTest::addRow("15 digits hide binary noise") << "en_US" << 0.1 + 0.2 << "0.3";
    QTest::addRow("smallest fixed") << "en_US" << 1e-4 << "0.0001";
    QTest::addRow("largest fixed") << "en_US" << 123456789012345.0 << "123456789012345";
    QTest::addRow("small exponent") << "en_US" << 1e-5 << "1E-5";
    // 1e15 has 16 integer digits, one more than the 15 shown, so it takes the exponent form,
    // without a plus sign or leading zeros.
    QTest::addRow("large exponent") << "en_US" << 1e15 << "1E15";
    QTest::addRow("mantissa and exponent") << "en_US" << 1.5e20 << "1.5E20";
    QTest::addRow("three-digit exponent") << "en_US" << 2.5e-300 << "2.5E-300";
    QTest::addRow("German separator") << "de_DE" << 1.5 << "1,5";
}

void TestLocaleNumbers::FloatToStrIsGeneralFormatWithShortExponent()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, text);

    QCOMPARE(FloatToStr(value, QLocale(locale)), text);
}

void TestLocaleNumbers::GridFiguresReadBackToTheStoredValue_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");

    QTest::addRow("tenth") << "en_US" << 0.1f << "0.1";
    QTest::addRow("half") << "en_US" << 12.5f << "12.5";
    QTest::addRow("small") << "en_US" << 0.00001f << "1E-005";
    QTest::addRow("six digits in the exponent form") << "en_US" << 123456000.0f << "1.23456E008";
    QTest::addRow("seven digits") << "en_US" << 0.5126125f << "0.5126125";
    QTest::addRow("seven integer digits stay fixed") << "en_US" << 1234567.0f << "1234567";
    // Six digits would round 999999.5 to a whole number, which reads back as another float, so a
    // seventh is needed.
    QTest::addRow("six would carry") << "en_US" << 999999.5f << "999999.5";
    QTest::addRow("seven in the exponent form") << "en_US" << 1.234567e-5f << "1.234567E-005";
    // Floats near this value are 8 apart. The text stands for 123456780, halfway between 123456776
    // and 123456784, and the tie goes to the even significand: 123456784 / 8 is 15432098, so eight
    // digits are enough.
    QTest::addRow("eight digits beyond fixed") << "en_US" << 123456784.0f << "1.2345678E008";
    QTest::addRow("nine digits") << "en_US" << 1023.99994f << "1023.99994";
    // Floats here are 64 apart. Eight digits would give 1003261200, which reads back as
    // 1003261184; nine give 1003261250, whose nearest float is the stored 1003261248.
    QTest::addRow("nine in the exponent form") << "en_US" << 1003261248.0f << "1.00326125E009";
    QTest::addRow("negative") << "en_US" << -0.5126125f << "-0.5126125";
    QTest::addRow("German") << "de_DE" << 0.1f << "0,1";
    QTest::addRow("German exponent") << "de_DE" << 1.5e-5f << "1,5E-005";
    QTest::addRow("German seven digits") << "de_DE" << 0.5126125f << "0,5126125";
    QTest::addRow("German seven in the exponent form")
        << "de_DE" << 1.234567e-5f << "1,234567E-005";
}

void TestLocaleNumbers::GridFiguresReadBackToTheStoredValue()
{
    QFETCH(QString, locale);
    QFETCH(float, value);
    QFETCH(QString, text);

    QCOMPARE(GridFigure(value, QLocale(locale)), text);
    // Read in the locale it was written in: 0,1 is a number in de_DE but not in en_US.
    const std::optional<double> number = ReadLocaleNumber(text, QLocale(locale));
    QVERIFY(number.has_value());
    // Exact: Qt Test compares floats with a tolerance.
    QVERIFY2(static_cast<float>(*number) == value, qPrintable(QString::number(*number, 'g', 9)));
}

QTEST_GUILESS_MAIN(TestLocaleNumbers)
#include "tst_LocaleNumbers.moc"

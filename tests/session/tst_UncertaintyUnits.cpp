// The statement's unit, remembered per project file in the user's settings.

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "session/UncertaintyUnits.h"

using tulve::UncertaintyUnits;

// Checks that a unit is stored under its project's path in a QSettings file and found again by a
// second session, and that Clean strips what a unit must not contain. One test writes through a
// first settings object, reopens the same file and counts the keys; the other feeds typed texts to
// Clean.
class TestUncertaintyUnits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void RemembersPerProjectFileAcrossSessions();
    void CleansWhatCouldBreakALineOrAHeader_data();
    void CleansWhatCouldBreakALineOrAHeader();
};

void TestUncertaintyUnits::RemembersPerProjectFileAcrossSessions()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    const QString soil = dir.filePath(QStringLiteral("soil.prj"));
    const QString lake = dir.filePath(QStringLiteral("lake.prj"));
    {
        // The block ends this object's life, which writes its changes to the file before the
        // second session opens it.
        QSettings settings(ini, QSettings::IniFormat);
        UncertaintyUnits units(&settings);
        QCOMPARE(units.UnitFor(soil), QString());
        units.Remember(soil, QStringLiteral("mg/kg"));
        units.Remember(lake, QStringLiteral("µg/L"));
        // An unnamed project stores nothing.
        units.Remember(QString(), QStringLiteral("ppm"));
        QCOMPARE(units.UnitFor(QString()), QString());
    }
    // A new session, the same settings file: each project keeps its unit,
    // also when named by a relative path.
    QSettings settings(ini, QSettings::IniFormat);
    UncertaintyUnits units(&settings);
    QCOMPARE(units.UnitFor(soil), QStringLiteral("mg/kg"));
    QCOMPARE(units.UnitFor(lake), QStringLiteral("µg/L"));
    // A relative name resolves against the current folder, so it has to be moved to where soil.prj
    // belongs. The change lasts for the rest of the process.
    QDir::setCurrent(dir.path());
    QCOMPARE(units.UnitFor(QStringLiteral("soil.prj")), QStringLiteral("mg/kg"));
    // Two keys: neither the unnamed project nor the lookup by relative path added one.
    QCOMPARE(settings.allKeys().size(), 2);
    // An empty unit forgets.
    units.Remember(soil, QStringLiteral("  "));
    // Blanks alone count as an empty unit, and the key is removed rather than stored empty,
    // leaving one.
    QCOMPARE(units.UnitFor(soil), QString());
    QCOMPARE(settings.allKeys().size(), 1);
}

void TestUncertaintyUnits::CleansWhatCouldBreakALineOrAHeader_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("as typed") << QStringLiteral("mg/kg") << QStringLiteral("mg/kg");
    QTest::newRow("spaces at the ends") << QStringLiteral("  % m/m ") << QStringLiteral("% m/m");
    // Breaks and tabs are dropped, not replaced by blanks; U+2028 is Unicode's line separator.
    QTest::newRow("line break and tab")
        << QStringLiteral("mg\n/\tkg\u2028") << QStringLiteral("mg/kg");
    QTest::newRow("too long") << QString(40, QLatin1Char('x')) << QString(32, QLatin1Char('x'));
}

void TestUncertaintyUnits::CleansWhatCouldBreakALineOrAHeader()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(UncertaintyUnits::Clean(typed), kept);
}

QTEST_GUILESS_MAIN(TestUncertaintyUnits)
#include "tst_UncertaintyUnits.moc"

// Where the Help command finds the user guide.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "session/HelpGuide.h"

class TestHelpGuide : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void WorkingFolderFirstThenTheInstalledGuide();
};

namespace {

void Touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF");
}

} // namespace

void TestHelpGuide::WorkingFolderFirstThenTheInstalledGuide()
{
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    const QString installed = tulve::InstalledDataFolder(prefix.filePath(QStringLiteral("bin")));
    QCOMPARE(installed, prefix.filePath(QStringLiteral("share/tulve")));
    QVERIFY(QDir().mkpath(installed));
    QTemporaryDir working;

    // Nowhere: the bare name, for the opener to report missing.
    QCOMPARE(tulve::LocateHelpGuide(working.path(), installed), QStringLiteral("TulveHelp.pdf"));
    Touch(installed + QStringLiteral("/TulveHelp.pdf"));
    QCOMPARE(tulve::LocateHelpGuide(working.path(), installed),
             installed + QStringLiteral("/TulveHelp.pdf"));
    // The working folder's own copy comes first, by the designed bare name.
    Touch(working.filePath(QStringLiteral("TulveHelp.pdf")));
    QCOMPARE(tulve::LocateHelpGuide(working.path(), installed), QStringLiteral("TulveHelp.pdf"));
}

QTEST_GUILESS_MAIN(TestHelpGuide)
#include "tst_HelpGuide.moc"

// The Help command: which guide is opened where, what the user is told when it
// cannot be shown, and, end to end with a stand-in xdg-open, that the window
// goes on while the viewer runs.

#include <memory>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "MainFormFixture.h"
#include "RecordingStarter.h"
#include "session/DesktopProgramStarter.h"

using tulve::DocumentOpening;
using tulve::PromptKind;

namespace {

void WriteFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // On failure QVERIFY returns from this helper alone, so the calling test runs on with the
    // failure recorded. The file is closed at the end of the function, which makes it complete for
    // the caller.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// Tests the command in two ways. With a RecordingStarter a test reads the request the window made
// and plays an outcome back through Finish(); with InstallOpener() a shell script runs as a real
// process. Both ways share the window in m_fixture, and cleanup() undoes window, PATH and script
// folder after each test or data row.
class TestHelpCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void MenuItemAndButtonOpenTheGuideInTheWorkingFolder();
    void OpeningsThatFailAreExplained_data();
    void OpeningsThatFailAreExplained();
    void StandInOpenerIsStartedWithoutBlockingTheWindow();
    void MissingGuideOrOpenerIsToldAtOnce();

private:
    // A window with a recording starter; the guide is in its working folder
    // when `withGuide`.
    tulve::RecordingStarter& CreateRecording(bool withGuide);
    // Makes `opener`, a shell script, the xdg-open first on PATH.
    void InstallOpener(const QByteArray& script);

    MainFormFixture m_fixture;
    // PATH as InstallOpener() found it; empty until then, which tells cleanup() that there is
    // nothing to put back.
    QByteArray m_path;
    std::unique_ptr<QTemporaryDir> m_bin;
};

void TestHelpCommand::cleanup()
{
    // The problems are kept and checked last: a failing QVERIFY2 returns at once and would leave
    // PATH pointing at the script folder for the tests that follow.
    const QStringList problems = m_fixture.Destroy();
    if (!m_path.isEmpty())
        qputenv("PATH", m_path);
    m_bin.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

tulve::RecordingStarter& TestHelpCommand::CreateRecording(bool withGuide)
{
    m_fixture.Create(true, [withGuide](const QDir& dir) {
        if (withGuide)
            WriteFile(dir.filePath(QStringLiteral("TulveHelp.pdf")), "%PDF-1.4\n");
    });
    auto starter = std::make_unique<tulve::RecordingStarter>();
    // Taken before the move, which leaves `starter` null. The window owns the recorder from then
    // on, so the reference lasts no longer than the window keeps it.
    tulve::RecordingStarter& recorder = *starter;
    m_fixture.Form().SetProgramStarter(std::move(starter));
    return recorder;
}

void TestHelpCommand::InstallOpener(const QByteArray& script)
{
    m_bin = std::make_unique<QTemporaryDir>();
    const QString opener = m_bin->filePath(QStringLiteral("xdg-open"));
    WriteFile(opener, "#!/bin/sh\n" + script);
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Call this once in a test: a second call would save the already extended PATH as the one to
    // restore. The old entries stay behind the new one, so the script still finds commands such as
    // sleep.
    m_path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(m_bin->path()) + ":" + m_path);
}

void TestHelpCommand::MenuItemAndButtonOpenTheGuideInTheWorkingFolder()
{
    tulve::RecordingStarter& recorder = CreateRecording(true);
    TMainForm& form = m_fixture.Form();
    form.HelpContents->trigger();
    form.HelpButton->trigger();
    QCOMPARE(recorder.Requests().size(), 2);
    for (const auto& request : recorder.Requests()) {
        QCOMPARE(request.Document, QStringLiteral("TulveHelp.pdf"));
        QCOMPARE(request.Directory, form.WorkingDir());
    }
    // Opened: the window says nothing.
    recorder.Finish({33, 0, {}});
    QVERIFY(m_fixture.Prompts().Asked().isEmpty());
}

void TestHelpCommand::OpeningsThatFailAreExplained_data()
{
    QTest::addColumn<int>("startCode");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("expected");

    // The first arg() puts this text in, and with it a new %1: the first row becomes `The user
    // guide "%1/TulveHelp.pdf" was not found.` The test then fills in the working folder. In the
    // rows with start code 33 the exit status decides the message; with 31 and 2 the start code
    // does.
    const QString guide = QStringLiteral("\"%1/TulveHelp.pdf\"");
    QTest::newRow("xdg-open: no such file")
        << 33 << 2 << QStringLiteral("The user guide %1 was not found.").arg(guide);
    QTest::newRow("xdg-open: no tool")
        << 33 << 3
        << QStringLiteral("No program to show PDF files was found, so the user guide %1")
               .arg(guide);
    QTest::newRow("xdg-open: action failed")
        << 33 << 4
        << QStringLiteral("Your PDF viewer could not open the user guide %1.").arg(guide);
    QTest::newRow("viewer crashed")
        << 33 << 139 << QStringLiteral("xdg-open ended with status 139");
    QTest::newRow("no xdg-open")
        << 31 << 0 << QStringLiteral("xdg-open, which opens it in your PDF viewer, was not found");
    QTest::newRow("guide missing")
        << 2 << 0 << QStringLiteral("The user guide %1 was not found.").arg(guide);
}

void TestHelpCommand::OpeningsThatFailAreExplained()
{
    QFETCH(int, startCode);
    QFETCH(int, exitStatus);
    QFETCH(QString, expected);
    // The guide is present in every row, even where it is reported missing, so the message has to
    // follow from the codes handed to Finish().
    tulve::RecordingStarter& recorder = CreateRecording(true);
    TMainForm& form = m_fixture.Form();
    form.HelpButton->trigger();
    QCOMPARE(recorder.Requests().size(), 1);

    m_fixture.Prompts().ExpectNotice();
    recorder.Finish({startCode, exitStatus, QStringLiteral("xdg-open: No such file or directory")});
    QCOMPARE(m_fixture.Prompts().Asked().size(), 1);
    const QString shown = m_fixture.Prompts().Last().Text;
    QVERIFY2(shown.contains(expected.arg(form.WorkingDir())), qPrintable(shown));
    // The window is left as it was.
    QVERIFY(form.HelpButton->isEnabled());
    QCOMPARE(form.ActivePage(), TMainForm::Page::Data);
}

void TestHelpCommand::StandInOpenerIsStartedWithoutBlockingTheWindow()
{
    // Like an xdg-open back end that runs the viewer in the foreground, the
    // stand-in stays until the test lets it go, then says it found no tool.
    InstallOpener("{ pwd; printf '%s\\n' \"$@\"; } > \"$TULVE_OPENER_RECORD\"\n"
                  "n=0\n"
                  "while [ ! -e \"$TULVE_OPENER_RELEASE\" ] && [ $n -lt 400 ]; do\n"
                  "  sleep 0.05; n=$((n+1))\n"
                  "done\n"
                  "exit 3\n");
    const QString record = m_bin->filePath(QStringLiteral("record.txt"));
    const QString release = m_bin->filePath(QStringLiteral("release"));
    // The script inherits both names from the environment, so they are set before the click. Its
    // loop ends after 400 rounds of 0.05 s, about 20 s, so a failed test leaves no script waiting
    // for good.
    qputenv("TULVE_OPENER_RECORD", QFile::encodeName(record));
    qputenv("TULVE_OPENER_RELEASE", QFile::encodeName(release));
    m_fixture.Create(true, [](const QDir& dir) {
        WriteFile(dir.filePath(QStringLiteral("TulveHelp.pdf")), "%PDF-1.4\n");
    });
    TMainForm& form = m_fixture.Form();

    form.HelpButton->trigger();
    // Back in the event loop while the opener still runs.
    QTRY_VERIFY(QFileInfo::exists(record));
    // The shell creates the record before writing to it, so its existence does not yet mean that
    // it is complete. The pause also gives a notice shown too early time to appear.
    QTest::qWait(50);
    QVERIFY(m_fixture.Prompts().Asked().isEmpty());
    QVERIFY(!QFileInfo::exists(release));
    const QByteArray recorded = MainFormFixture::ReadFile(record);
    // The folder appears twice: first as the script's working directory, from pwd, then in the
    // full path of the guide, its one argument. A further argument would add a line.
    QCOMPARE(recorded, QFile::encodeName(form.WorkingDir()) + "\n" +
                           QFile::encodeName(form.WorkingDir()) + "/TulveHelp.pdf\n");

    m_fixture.Prompts().ExpectNotice();
    // The script tests for existence alone, so an empty file releases it.
    WriteFile(release, "");
    QTRY_COMPARE(m_fixture.Prompts().Asked().size(), 1);
    QVERIFY(m_fixture.Prompts().Last().Text.startsWith(
        QStringLiteral("No program to show PDF files was found")));
}

void TestHelpCommand::MissingGuideOrOpenerIsToldAtOnce()
{
    // This opener would succeed, so the first notice must come from the missing guide.
    InstallOpener("exit 0\n");
    m_fixture.Create();
    m_fixture.Form().SetProgramStarter(std::make_unique<tulve::DesktopProgramStarter>());
    m_fixture.Prompts().ExpectNotice();
    m_fixture.Form().HelpButton->trigger();
    QCOMPARE(m_fixture.Prompts().Asked().size(), 1);
    QVERIFY(m_fixture.Prompts().Last().Text.startsWith(QStringLiteral("The user guide \"")));
    QVERIFY(m_fixture.Prompts().Last().Text.contains(QStringLiteral("was not found")));

    // A guide, but no xdg-open on PATH at all.
    WriteFile(m_fixture.Path(QStringLiteral("TulveHelp.pdf")), "%PDF");
    // PATH now names a folder that does not exist, so the script one level up is not found either.
    // cleanup() restores the saved value.
    qputenv("PATH", QFile::encodeName(m_bin->filePath(QStringLiteral("empty"))));
    m_fixture.Prompts().ClearAsked();
    m_fixture.Prompts().ExpectNotice();
    m_fixture.Form().HelpButton->trigger();
    QCOMPARE(m_fixture.Prompts().Asked().size(), 1);
    QVERIFY(m_fixture.Prompts().Last().Text.contains(
        QStringLiteral("xdg-open, which opens it in your PDF viewer, was not found (xdg-open: No "
                       "such file or directory)")));
}

QTEST_MAIN(TestHelpCommand)
#include "tst_HelpCommand.moc"

// The shared file dialogs as each project command sets them, and what the
// prompts are asked for.

#include <QTest>

#include "session/FileDialogSettings.h"

using tulve::FileCommand;
using tulve::FileDialogRequest;
using tulve::FileDialogs;
using tulve::FileDialogSettings;
using tulve::Page;

// Data table columns and QFETCH pass their values through Qt's metatype system, which these
// declarations open to the three types. The macro has to stand outside every namespace, hence the
// fully qualified names.
Q_DECLARE_METATYPE(tulve::FileCommand)
Q_DECLARE_METATYPE(tulve::Page)
Q_DECLARE_METATYPE(tulve::FileDialogSettings)

namespace {

const QString kWorkingDir = QStringLiteral("/home/geo/survey");
// Built from kWorkingDir at start-up. Constants in one file are initialised in the order they are
// written, so kWorkingDir must stay above this line and the next.
const QString kProjects = kWorkingDir + QStringLiteral("/Projects");
const QString kResults = kWorkingDir + QStringLiteral("/Results");

// What earlier commands left in both dialogs; every field differs from what
// any command sets, so a field a command leaves alone shows.
const FileDialogSettings kLeftBefore{QStringLiteral("earlier title"),
                                     QStringLiteral("Earlier (*.x)|*.x"), QStringLiteral("X"),
                                     QStringLiteral("/earlier/folder")};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot of the same name, which then runs once per row.
class TestFileDialogSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void EachCommandSetsItsDialog_data();
    void EachCommandSetsItsDialog();
    void ImportAfterOpenStartsInTheProjectsFolder();
    void RequestIsInQtsForm_data();
    void RequestIsInQtsForm();
    void DefaultExtensionOnlyForANameWithout_data();
    void DefaultExtensionOnlyForANameWithout();
};

// Each row gives a command, the tab it is issued from, whether the save dialog is the one shown,
// and all four fields expected in that dialog afterwards. A value of "X" or "/earlier/folder"
// means the field must still hold what kLeftBefore put there.
void TestFileDialogSettings::EachCommandSetsItsDialog_data()
{
    QTest::addColumn<FileCommand>("command");
    QTest::addColumn<Page>("tab");
    QTest::addColumn<bool>("save");
    QTest::addColumn<FileDialogSettings>("expected");

    const QString project = QStringLiteral("Project files (*.prj)|*.prj");
    const QString results = QStringLiteral("Results files (*.rsl)|*.rsl");
    QTest::addRow("Save As, Data")
        << FileCommand::SaveAs << Page::Data << true
        << FileDialogSettings{"Save Project As", project, "PRJ", kProjects};
    QTest::addRow("Save As, Results")
        << FileCommand::SaveAs << Page::Results << true
        << FileDialogSettings{"Save Results As", results, "RSL", kResults};
    // Charts have no folder of their own here: they are saved beside the results.
    QTest::addRow("Save As, Chart")
        << FileCommand::SaveAs << Page::Chart << true
        << FileDialogSettings{"Save Chart As", "Bitmap File (*.bmp)|*.bmp", "BMP", kResults};
    // Open dialogs never get a default extension: the one left stays.
    QTest::addRow("Open, Data") << FileCommand::Open << Page::Data << false
                                << FileDialogSettings{"Open Project", project, "X", kProjects};
    QTest::addRow("Open, Results") << FileCommand::Open << Page::Results << false
                                   << FileDialogSettings{"Open Results", results, "X", kResults};
    // With Page::None the title and filter are those of the Data tab, but the folder is left
    // alone, unlike in the "Open, Data" row.
    QTest::addRow("Open, closed state: folder unchanged")
        << FileCommand::Open << Page::None << false
        << FileDialogSettings{"Open Project", project, "X", "/earlier/folder"};
    QTest::addRow("Import: folder unchanged")
        << FileCommand::Import << Page::Data << false
        << FileDialogSettings{"Import Project", "All Files (*.*)|*.*", "X", "/earlier/folder"};
    QTest::addRow("Export: folder unchanged")
        << FileCommand::Export << Page::Data << true
        << FileDialogSettings{"Export Project As", "Text files (*.txt)|*.txt", "TXT",
                              "/earlier/folder"};
}

void TestFileDialogSettings::EachCommandSetsItsDialog()
{
    QFETCH(FileCommand, command);
    QFETCH(Page, tab);
    QFETCH(bool, save);
    QFETCH(FileDialogSettings, expected);

    QCOMPARE(tulve::ShowsSaveDialog(command), save);
    // Both dialogs start from the same filled-in state, so a change to the wrong one shows up as a
    // difference from kLeftBefore.
    const FileDialogs before{kLeftBefore, kLeftBefore};
    const FileDialogs after = tulve::SetUpFileDialogs(command, tab, before, kWorkingDir);
    // The save flag picks which dialog must carry the expected settings; the other one is compared
    // as a whole further down.
    const FileDialogSettings& shown = save ? after.SaveDialog1 : after.OpenDialog1;
    const FileDialogSettings& other = save ? after.OpenDialog1 : after.SaveDialog1;
    QCOMPARE(shown.Title, expected.Title);
    QCOMPARE(shown.Filter, expected.Filter);
    QCOMPARE(shown.DefaultExtension, expected.DefaultExtension);
    QCOMPARE(shown.InitialFolder, expected.InitialFolder);
    QVERIFY2(other == kLeftBefore, "the other dialog is not touched");
}

// Import sets no folder, so it starts wherever the command before it left the open dialog. Feeding
// each result into the next call checks that this state is carried along.
void TestFileDialogSettings::ImportAfterOpenStartsInTheProjectsFolder()
{
    FileDialogs dialogs;
    // The first Open points the dialog at the Results folder, so the Projects folder found at the
    // end can only come from the second Open.
    dialogs = tulve::SetUpFileDialogs(FileCommand::Open, Page::Results, dialogs, kWorkingDir);
    dialogs = tulve::SetUpFileDialogs(FileCommand::Open, Page::Data, dialogs, kWorkingDir);
    dialogs = tulve::SetUpFileDialogs(FileCommand::Import, Page::Data, dialogs, kWorkingDir);
    QCOMPARE(dialogs.OpenDialog1.InitialFolder, kProjects);
    QCOMPARE(dialogs.OpenDialog1.Title, QStringLiteral("Import Project"));
    // No save command ran, so the save dialog must still equal a default-constructed one.
    QVERIFY(dialogs.SaveDialog1 == FileDialogSettings{});
}

void TestFileDialogSettings::RequestIsInQtsForm_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("qtFilter");
    QTest::addColumn<QString>("suffix");

    // The text before the bar becomes the Qt filter, since it already holds the pattern in
    // brackets; the pattern after the bar is dropped. The suffix is the extension "PRJ" in lower
    // case.
    QTest::addRow("save project") << "Project files (*.prj)|*.prj" << true
                                  << "Project files (*.prj)"
                                  << "prj";
    QTest::addRow("open gets no suffix")
        << "Results files (*.rsl)|*.rsl" << false << "Results files (*.rsl)"
        << "";
    // In Qt's filters "*.*" matches only names that contain a dot, so the pattern has to become
    // "*" for the row to list every file.
    QTest::addRow("all files include names without a dot")
        << "All Files (*.*)|*.*" << false << "All Files (*)"
        << "";
}

void TestFileDialogSettings::RequestIsInQtsForm()
{
    QFETCH(QString, filter);
    QFETCH(bool, save);
    QFETCH(QString, qtFilter);
    QFETCH(QString, suffix);
    // The extension is "PRJ" for every row, so the empty suffix in the open rows follows from save
    // being false, not from a missing extension.
    const FileDialogRequest request = tulve::DialogRequest(
        {QStringLiteral("Title"), filter, QStringLiteral("PRJ"), kProjects}, save);
    QCOMPARE(request.Title, QStringLiteral("Title"));
    QCOMPARE(request.Filter, qtFilter);
    QCOMPARE(request.DefaultSuffix, suffix);
    QCOMPARE(request.Directory, kProjects);
    // Overwriting is confirmed when saving and not when opening.
    QCOMPARE(request.ConfirmOverwrite, save);
}

void TestFileDialogSettings::DefaultExtensionOnlyForANameWithout_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");

    QTest::addRow("none typed") << "/p/survey1"
                                << "/p/survey1.prj";
    QTest::addRow("own extension kept") << "/p/survey1.txt"
                                        << "/p/survey1.txt";
    // An extension that differs from the default only in case is neither doubled nor rewritten.
    QTest::addRow("upper case kept") << "/p/survey1.PRJ"
                                     << "/p/survey1.PRJ";
    // Only the part after the last slash decides: the dot in "v1.2" does not count as an extension
    // of "survey1".
    QTest::addRow("dot in a folder name") << "/p/v1.2/survey1"
                                          << "/p/v1.2/survey1.prj";
    // A name ending in a dot counts as having no extension, and the existing dot is used, giving
    // "survey1.prj" rather than "survey1..prj".
    QTest::addRow("trailing dot") << "/p/survey1."
                                  << "/p/survey1.prj";
}

void TestFileDialogSettings::DefaultExtensionOnlyForANameWithout()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    // The extension goes in as "PRJ", yet what is appended is lower case.
    QCOMPARE(tulve::WithDefaultExtension(typed, QStringLiteral("PRJ")), saved);
}

// No widgets are needed, so the tests run without a GUI application. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFileDialogSettings)
#include "tst_FileDialogSettings.moc"

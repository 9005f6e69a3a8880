// The grid's clipboard: reading a pasted block, and pasting, copying,
// clearing and undoing on a grid whose sites grow as the window's spinner
// would grow them.

#include <QLocale>
#include <QTest>

#include "ScriptedPrompts.h"
#include "session/DataGridModel.h"
#include "session/GridEdits.h"
#include "session/PasteBlock.h"

using tulve::DataGridModel;
using tulve::GridEdits;
using tulve::GridRange;
using Block = QList<QStringList>;

namespace {

// Every cell of the grid, header row included, for comparing whole grids.
Block Snapshot(const DataGridModel& grid)
{
    return grid.Cells(0, 0, grid.ColCount(), grid.RowCount());
}

// A grid of `sites` sites of 2 x 2 whose cells name their place.
void FillNamed(DataGridModel& grid, int sites)
{
    // Column 0 and 2 x 2 value columns make the five columns filled below. Row 0 is the header, so
    // site rows run from 1 to the number of sites.
    grid.Reshape(sites, 2, 2);
    for (int row = 1; row <= sites; ++row)
        for (int column = 0; column < 5; ++column)
            grid.SetCell(column, row, QStringLiteral("r%1c%2").arg(row).arg(column));
}

} // namespace

// Each test works on a fresh grid, scripted prompts and GridEdits: Qt Test calls init() before and
// cleanup() after every test slot, and for every data row. Cells are addressed as column, then
// row, and a GridRange reads as first column, first row, number of columns, number of rows.
class TestGridClipboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void ParsesBlocks_data();
    void ParsesBlocks();
    void CopiedBlockPastesBackUnchanged();

    void PasteGrowsTheSitesAndUndoPutsAllBack();
    void RefusedPastesChangeNothing_data();
    void RefusedPastesChangeNothing();
    void ClearIsUndoneAsOneStep();
    void UndoOnlyWhileTheGridIsAsTheEditLeftIt();

private:
    std::unique_ptr<DataGridModel> m_grid;
    std::unique_ptr<tulve::ScriptedPrompts> m_prompts;
    // Declared after the grid and the prompts it is built on, so it is destroyed before them.
    std::unique_ptr<GridEdits> m_edits;
    // The site counts asked for through the callback, in order; empty means that no edit tried to
    // change the number of sites.
    QList<int> m_siteChanges;
};

void TestGridClipboard::init()
{
    m_grid = std::make_unique<DataGridModel>();
    m_prompts = std::make_unique<tulve::ScriptedPrompts>();
    m_siteChanges.clear();
    // This callback plays the window's spinner: GridEdits asks for a site count, and the grid is
    // reshaped with its samples and analyses unchanged. Recording the count first lets the tests
    // check both growth and shrinking.
    m_edits = std::make_unique<GridEdits>(*m_grid, *m_prompts, [this](int sites) {
        m_siteChanges << sites;
        m_grid->Reshape(sites, m_grid->Samples(), m_grid->Analyses());
        return true;
    });
}

void TestGridClipboard::cleanup()
{
    // Whatever problems the prompts collected fail the test that has just run, listed one per
    // line.
    const QStringList problems = m_prompts->Problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

// The rows cover the choice of separator, which depends on both the text and the locale: tabs come
// first, then semicolons, then commas unless the comma is the locale's decimal separator, and last
// runs of blanks.
void TestGridClipboard::ParsesBlocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Block>("block");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);

    QTest::addRow("spreadsheet tabs, last line ended")
        << "S1\t1.5\t2\nS2\t3\t4\n"
        << english << Block{{"S1", "1.5", "2"}, {"S2", "3", "4"}};
    // Blank lines at the end add no rows, whereas the gap between rows tested further down is
    // kept.
    QTest::addRow("CR LF line ends") << "a\t1\r\nb\t2\r\n\r\n"
                                     << english << Block{{"a", "1"}, {"b", "2"}};
    // A tab at the very end still opens a last, empty cell, so the row has four cells and not
    // three.
    QTest::addRow("empty tab cells kept") << "a\t\t3\t" << english << Block{{"a", "", "3", ""}};
    QTest::addRow("tabs win over semicolons and blanks")
        << "Lake 7; shore\t1,5" << german << Block{{"Lake 7; shore", "1,5"}};
    // The blanks around " 20,25 " are trimmed, and the commas stay because they are decimals.
    QTest::addRow("semicolons, German decimal commas")
        << "S1;10,5;11\nS2; 20,25 ;21" << german
        << Block{{"S1", "10,5", "11"}, {"S2", "20,25", "21"}};
    QTest::addRow("commas where the decimal separator is a full stop")
        << "S1,10.5,11\nS2,20,21" << english << Block{{"S1", "10.5", "11"}, {"S2", "20", "21"}};
    // Leading and trailing blanks make no empty cells, and several blanks in a row separate only
    // once.
    QTest::addRow("commas are decimals under German: blanks split")
        << "S1  10,5 11\n  S2 20,25   21  " << german
        << Block{{"S1", "10,5", "11"}, {"S2", "20,25", "21"}};
    QTest::addRow("runs of blanks")
        << "  a   1  2 \nb 3 4" << english << Block{{"a", "1", "2"}, {"b", "3", "4"}};
    // A comma inside quotes does not split the cell, and a doubled quote stands for one quote
    // character.
    QTest::addRow("quoted cell") << "\"Lake 7, \"\"north\"\"\",1" << english
                                 << Block{{"Lake 7, \"north\"", "1"}};
    QTest::addRow("separator after a doubled quote")
        << "\"a\"\"b,c\",1" << english << Block{{"a\"b,c", "1"}};
    // The empty line becomes a row without cells, which keeps "b" two rows below "a".
    QTest::addRow("gap between rows writes nothing")
        << "a\t1\n\nb\t2" << english << Block{{"a", "1"}, {}, {"b", "2"}};
    QTest::addRow("one cell") << "12.5\n" << english << Block{{"12.5"}};
    QTest::addRow("text that is no number stays text")
        << "S1\tn.d.\t<0.1" << english << Block{{"S1", "n.d.", "<0.1"}};
    QTest::addRow("nothing") << "\n\n" << english << Block{};
}

void TestGridClipboard::ParsesBlocks()
{
    QFETCH(QString, text);
    QFETCH(QLocale, locale);
    QFETCH(Block, block);
    QCOMPARE(tulve::ParsePasteBlock(text, locale), block);
}

void TestGridClipboard::CopiedBlockPastesBackUnchanged()
{
    // A tab or line end inside a cell would split it when pasted back, so copying turns each into
    // a blank; the other cells come back exactly. German is the harder locale here, yet "10,5" and
    // "Lake 7, shore" stay whole because the text has tabs.
    const Block block = {{"Lake 7, shore", "10,5", "1e3"}, {"", "tab\there", "line\nend"}};
    const QString text = tulve::FormatCopyBlock(block);
    QCOMPARE(text, QStringLiteral("Lake 7, shore\t10,5\t1e3\n\ttab here\tline end\n"));
    const QLocale german(QLocale::German, QLocale::Germany);
    QCOMPARE(tulve::ParsePasteBlock(text, german),
             Block({{"Lake 7, shore", "10,5", "1e3"}, {"", "tab here", "line end"}}));
}

void TestGridClipboard::PasteGrowsTheSitesAndUndoPutsAllBack()
{
    // Site 4 was cut off by a smaller design: the growth brings it back, the
    // paste writes over it, and the undo puts it aside again as it was.
    FillNamed(*m_grid, 4);
    // Shrinking to three sites hides row 4 without losing its values; the last check of this test
    // relies on that.
    m_grid->Reshape(3, 2, 2);
    const Block before = Snapshot(*m_grid);

    QString text;
    for (int line = 0; line < 4; ++line)
        text += QStringLiteral("p%1\t%1.5\n").arg(line);
    // Four lines from row 2 reach row 2 + 4 - 1 = 5, so the three sites must grow to five before
    // the cells are written.
    const std::optional<GridRange> pasted = m_edits->Paste(text, 1, 2, QLocale(QLocale::English));
    QCOMPARE(pasted, GridRange({1, 2, 2, 4}));
    QCOMPARE(m_siteChanges, QList<int>{5});
    QCOMPARE(m_grid->RowCount(), 6);
    QCOMPARE(m_grid->Cell(1, 5), QStringLiteral("p3"));
    QCOMPARE(m_grid->Cell(2, 2), QStringLiteral("0.5"));
    // Cells beside the two pasted columns keep their values. Row 4 shows its old column 0 again,
    // while row 5 never had any, so its column 0 is empty.
    QCOMPARE(m_grid->Cell(3, 2), QStringLiteral("r2c3"));
    QCOMPARE(m_grid->Cell(0, 4), QStringLiteral("r4c0"));
    QCOMPARE(m_grid->Cell(0, 5), QString());

    // The undo takes the grid back to three sites, so the range it returns covers only the two
    // pasted rows that still exist, 2 and 3.
    QCOMPARE(m_edits->Undo(), GridRange({1, 2, 2, 2}));
    QCOMPARE(m_siteChanges, QList<int>({5, 3}));
    QCOMPARE(Snapshot(*m_grid), before);
    QVERIFY(!m_edits->CanUndo());
    // Growing to four sites again must show the old "r4c1" and not the pasted "p2", which proves
    // that the undo also restored the row it put aside.
    m_grid->Reshape(4, 2, 2);
    QCOMPARE(m_grid->Cell(1, 4), QStringLiteral("r4c1"));
}

void TestGridClipboard::RefusedPastesChangeNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("notice");

    // The grid has five columns, 0 to 4, so four remain from column 1.
    QTest::addRow("one column too wide")
        << "a\t1\t2\t3\t4" << 1 << 1
        << "The pasted block has 5 columns, but only 4 fit from the current cell to the end of "
           "the row; nothing was pasted.";
    // The widest row decides: the first line alone would fit in column 4, but the second needs two
    // columns.
    QTest::addRow("one short row among wide ones")
        << "a\n1\t2" << 4 << 2
        << "The pasted block has 2 columns, but only 1 fits from the current cell to the end of "
           "the row; nothing was pasted.";
    QString many;
    for (int line = 0; line < 32000; ++line)
        many += QStringLiteral("x\n");
    // Starting at row 2, 32000 lines end at row 32001, one site above the limit.
    QTest::addRow("more sites than a design may have")
        << many << 0 << 2
        << "The pasted block has 32000 rows and would need 32001 sites from site row 2. The "
           "number of sites (32001) exceeds the limit of 32000. Nothing was pasted.";
}

void TestGridClipboard::RefusedPastesChangeNothing()
{
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, notice);
    FillNamed(*m_grid, 2);
    const Block before = Snapshot(*m_grid);
    // The refusal must be announced by a notice, whose text is compared below.
    m_prompts->ExpectNotice();
    QCOMPARE(m_edits->Paste(text, column, row, QLocale(QLocale::English)), std::nullopt);
    QCOMPARE(m_prompts->Last().Text, notice);
    QCOMPARE(Snapshot(*m_grid), before);
    // The refusal comes before any growth: the callback was never called and there is no step to
    // undo.
    QVERIFY(m_siteChanges.isEmpty());
    QVERIFY(!m_edits->CanUndo());
}

void TestGridClipboard::ClearIsUndoneAsOneStep()
{
    FillNamed(*m_grid, 3);
    const Block before = Snapshot(*m_grid);
    // Columns 1 to 3 of rows 2 and 3, which leaves column 4 as an untouched neighbour to check.
    const GridRange range{1, 2, 3, 2};
    QCOMPARE(m_edits->Copy(range), QStringLiteral("r2c1\tr2c2\tr2c3\nr3c1\tr3c2\tr3c3\n"));
    m_edits->Clear(range);
    QCOMPARE(m_grid->Cell(1, 2), QString());
    QCOMPARE(m_grid->Cell(3, 3), QString());
    QCOMPARE(m_grid->Cell(4, 3), QStringLiteral("r3c4"));
    // A single undo brings back all six cells and returns the range that was cleared.
    QCOMPARE(m_edits->Undo(), range);
    QCOMPARE(Snapshot(*m_grid), before);
    QVERIFY(m_siteChanges.isEmpty());
}

void TestGridClipboard::UndoOnlyWhileTheGridIsAsTheEditLeftIt()
{
    FillNamed(*m_grid, 2);
    const QLocale english(QLocale::English);
    // A cell typed after the paste: undoing the paste would overwrite it.
    QVERIFY(m_edits->Paste(QStringLiteral("1\t2"), 1, 1, english));
    // The paste covered columns 1 and 2 of row 1. A change elsewhere in the grid is enough to rule
    // out the undo, and the pasted value stays.
    m_grid->SetCell(4, 2, QStringLiteral("typed"));
    QCOMPARE(m_edits->Undo(), std::nullopt);
    QCOMPARE(m_grid->Cell(1, 1), QStringLiteral("1"));

    // A dimension changed after the paste: the columns mean other values.
    QVERIFY(m_edits->Paste(QStringLiteral("5"), 1, 1, english));
    // Only the analyses change, from 2 to 3; the number of sites is the same, and still the step
    // can no longer be undone.
    m_grid->Reshape(2, 2, 3);
    QVERIFY(!m_edits->CanUndo());

    // A new model forgets the step.
    QVERIFY(m_edits->Paste(QStringLiteral("6"), 1, 1, english));
    // Forgetting drops the step but leaves the cells alone, so the pasted "6" remains.
    m_edits->Forget();
    QCOMPARE(m_edits->Undo(), std::nullopt);
    QCOMPARE(m_grid->Cell(1, 1), QStringLiteral("6"));
}

QTEST_GUILESS_MAIN(TestGridClipboard)
#include "tst_GridClipboard.moc"

// What the grid's clipboard commands act on: the cells a selection stands
// for, and whether a paste into a cell being typed into is a block of cells.

#include <QItemSelection>
#include <QStandardItemModel>
#include <QTest>

#include "session/CellEditorPaste.h"
#include "session/SelectedGridRange.h"

using tulve::CellEditorPaste;
using tulve::GridRange;

// Checks two functions behind the grid's clipboard commands from tables, with no view or window.
// One table gives selected ranges and a current cell, in view coordinates, with the GridRange that
// SelectedGridRange must return; the other gives clipboard text with the CellEditorPaste it stands
// for, a block or the text of one cell. Each _data method fills the rows that Qt Test feeds to the
// method of the same name. The column types are declared as metatypes so that they can travel
// through those tables.
Q_DECLARE_METATYPE(tulve::GridRange)
Q_DECLARE_METATYPE(tulve::CellEditorPaste)

namespace {

// A view range by its corners, in view rows (0 = the first site).
struct ViewRange
{
    int Top, Left, Bottom, Right;
};

} // namespace

Q_DECLARE_METATYPE(QList<ViewRange>)

class TestGridSelection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void SelectionActsAsTheRectangleThatHoldsIt_data();
    void SelectionActsAsTheRectangleThatHoldsIt();
    void EditorPasteOfLinesOrTabsIsABlock_data();
    void EditorPasteOfLinesOrTabsIsABlock();
};

void TestGridSelection::SelectionActsAsTheRectangleThatHoldsIt_data()
{
    QTest::addColumn<QList<ViewRange>>("selected");
    QTest::addColumn<int>("currentRow"); // -1: no current cell
    QTest::addColumn<int>("currentColumn");
    QTest::addColumn<GridRange>("range");

    QTest::addRow("nothing") << QList<ViewRange>{} << -1 << -1 << GridRange{};
    QTest::addRow("the current cell alone, below the header row")
        << QList<ViewRange>{} << 0 << 2 << GridRange{2, 1, 1, 1};
    QTest::addRow("one range, current cell elsewhere")
        << QList<ViewRange>{{1, 1, 3, 2}} << 5 << 4 << GridRange{1, 2, 2, 3};
    // Rows 0 to 4 and columns 1 to 3 hold both parts. GridRange lists left column, top row,
    // columns and rows, and counts the header as row 0, so view row 0 becomes 1 and the result is
    // {1, 1, 3, 5}.
    QTest::addRow("two ranges apart: the rectangle around both")
        << QList<ViewRange>{{4, 3, 4, 3}, {0, 1, 1, 1}} << 0 << 1 << GridRange{1, 1, 3, 5};
    QTest::addRow("the reference column and the last row")
        << QList<ViewRange>{{9, 0, 9, 4}} << 9 << 0 << GridRange{0, 10, 5, 1};
}

void TestGridSelection::SelectionActsAsTheRectangleThatHoldsIt()
{
    QFETCH(QList<ViewRange>, selected);
    QFETCH(int, currentRow);
    QFETCH(int, currentColumn);
    QFETCH(GridRange, range);

    // Rows run from 0 to 9 and columns from 0 to 4; a table row outside them would give an invalid
    // index.
    QStandardItemModel model(10, 5);
    QItemSelection selection;
    for (const ViewRange& part : selected)
        selection.select(model.index(part.Top, part.Left), model.index(part.Bottom, part.Right));
    const QModelIndex current =
        currentRow < 0 ? QModelIndex() : model.index(currentRow, currentColumn);
    QCOMPARE(tulve::SelectedGridRange(selection, current), range);
}

void TestGridSelection::EditorPasteOfLinesOrTabsIsABlock_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<CellEditorPaste>("paste");

    QTest::addRow("a number") << "12.5" << CellEditorPaste{false, "12.5"};
    QTest::addRow("one line with its line ends") << "12.5\r\n\n" << CellEditorPaste{false, "12.5"};
    QTest::addRow("blanks stay one cell's text")
        << "CU 07  a" << CellEditorPaste{false, "CU 07  a"};
    QTest::addRow("nothing but line ends") << "\r\n" << CellEditorPaste{false, ""};
    // A tab or a line end between texts makes a block, and Text then stays empty. Line ends at the
    // very end do not count, as the 12.5 row shows.
    QTest::addRow("a tab") << "1\t2" << CellEditorPaste{true, ""};
    QTest::addRow("two lines") << "1\n2\n" << CellEditorPaste{true, ""};
    QTest::addRow("two Windows lines") << "1\r\n2" << CellEditorPaste{true, ""};
}

void TestGridSelection::EditorPasteOfLinesOrTabsIsABlock()
{
    QFETCH(QString, clipboard);
    QFETCH(CellEditorPaste, paste);
    const CellEditorPaste got = tulve::CellEditorPasteOf(clipboard);
    QCOMPARE(got.Block, paste.Block);
    QCOMPARE(got.Text, paste.Text);
}

QTEST_GUILESS_MAIN(TestGridSelection)
#include "tst_GridSelection.moc"

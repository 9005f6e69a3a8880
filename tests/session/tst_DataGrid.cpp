// The Data tab's cell model and the transfers between grid and dataset.

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include "dataset/NestedDataset.h"
#include "dataset/TypedValueSums.h"
#include "files/ProjectFile.h"
#include "session/DataGridModel.h"
#include "session/GridTransfer.h"

using tulve::CellConversionError;
using tulve::DataGridModel;
using tulve::NestedDataset;

namespace {

// A grid of `samples` samples holding `rows` as typed; row 0 is the header row.
void Fill(DataGridModel& grid, const QList<QStringList>& rows, int samples = 2)
{
    // The header is not a site and column 0 is not a value, so three rows of five texts with two
    // samples give 2 sites and (5 - 1) / 2 = 2 analyses. The samples must divide the value columns
    // evenly: with three samples the shape would have only four columns, and writing the fifth
    // text would throw.
    grid.Reshape(int(rows.size()) - 1, samples, (int(rows.constFirst().size()) - 1) / samples);
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size(); ++column)
            grid.SetCell(column, row, rows[row][column]);
}

// The worked example's 2 x 2 x 2 design as typed.
const QList<QStringList> kWorkedExample = {
    {"Site Ref.", "     1", "     2", "     3", "     4"},
    {"S1", "10", "11", "12", "13"},
    {"S2", "20", "21", "22", "23"},
};

} // namespace

// The tests use three ways of naming a place. Cell and SetCell take column before row and count
// the header as row 0; Qt's index takes row before column and starts below the header; the dataset
// counts site, sample and analysis from 0. So Cell(2, 2), index(1, 2) and Value(1, 0, 1) mean the
// same value in the worked example. Each test builds its own grid, and they share only the default
// locale.
class TestDataGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void HeaderRowIsTheViewsHeader();
    void GrowingInsertsAllRowsInOneNotification();
    void ReshapingKeepsEachTextAtItsSampleAndAnalysis();
    void ReshapeTellsTheViewWhatMoved();
    // Qt Test runs a slot once for each row that the slot of the same name with _data adds.
    void CellOutsideTheGridThrows_data();
    void CellOutsideTheGridThrows();

    void CompletenessLooksOnlyAtValueCells_data();
    void CompletenessLooksOnlyAtValueCells();
    void ValuesAndReferencesGoWhereTheLayoutSays();
    void ReferencesAreCopiedExactly();
    void ReferencesOfTheWindowsProgramKeepTheirLetters();
    void RefusedCellNamesItsTextAndPlace_data();
    void RefusedCellNamesItsTextAndPlace();
    void TransfersFollowTheLocale();
    void DatasetToGridWritesOnlyTheDatasetsCells();
    void SevenDigitValuesSurviveTheGridAndTheFiles_data();
    void SevenDigitValuesSurviveTheGridAndTheFiles();

    void TypedTextsReadBackAsTyped_data();
    void TypedTextsReadBackAsTyped();
    void ALocaleOfOtherSeparatorsKeepsEveryText();
    void DatasetValuesComeBackBitForBit();
    void SitesCutOffComeBackThroughOtherLayouts();
    void ValuesAsTypedSumAlikeEitherWay();
};

void TestDataGrid::initTestCase()
{
    // Qt Test calls this before the first test. QLocale() then means US English wherever the tests
    // run; on a desktop with a decimal comma, expectations such as "0.1" would otherwise fail.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestDataGrid::HeaderRowIsTheViewsHeader()
{
    DataGridModel grid;
    Fill(grid, kWorkedExample);
    // The three typed rows give a rowCount() of 2, because the view sees the first one as its
    // header.
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.columnCount(), 5);
    QCOMPARE(grid.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Site Ref."));
    QCOMPARE(grid.headerData(4, Qt::Horizontal).toString(), QStringLiteral("     4"));
    QCOMPARE(grid.data(grid.index(1, 2)).toString(), QStringLiteral("21"));
    QCOMPARE(grid.IndexOfCell(2, 2), grid.index(1, 2));
    // The header row lies outside the model's items, so it has no valid index.
    QVERIFY(!grid.IndexOfCell(2, 0).isValid());

    // The spies are set up after the filling, so they count just the two writes below. The edit of
    // a value must raise dataChanged alone and the write to row 0 headerDataChanged alone, hence
    // one of each.
    QSignalSpy headerChanged(&grid, &DataGridModel::headerDataChanged);
    QSignalSpy dataChanged(&grid, &DataGridModel::dataChanged);
    QVERIFY(grid.setData(grid.index(0, 3), QStringLiteral("12.5")));
    QCOMPARE(grid.Cell(3, 1), QStringLiteral("12.5"));
    grid.SetCell(3, 0, QStringLiteral("x"));
    QCOMPARE(headerChanged.count(), 1);
    QCOMPARE(dataChanged.count(), 1);
    QVERIFY(grid.flags(grid.index(0, 0)) & Qt::ItemIsEditable);
}

void TestDataGrid::GrowingInsertsAllRowsInOneNotification()
{
    DataGridModel grid;
    Fill(grid, kWorkedExample);
    QSignalSpy inserted(&grid, &DataGridModel::rowsInserted);
    grid.Reshape(32000, 2, 2);
    // One signal for 31998 new rows: a signal per row would make the view work through each of
    // them. Arguments 1 and 2 are the first and last new row, counted from 0 below the header, so
    // growing from 2 to 32000 sites reports 2 to 31999.
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 2);
    QCOMPARE(inserted.at(0).at(2).toInt(), 31999);
    QCOMPARE(grid.rowCount(), 32000);
    // In cell coordinates the last site is row 32000, since the header takes row 0. New rows start
    // empty, and the old last row keeps its text.
    QCOMPARE(grid.Cell(4, 32000), QString());
    QCOMPARE(grid.Cell(4, 2), QStringLiteral("23"));

    QSignalSpy removed(&grid, &DataGridModel::rowsRemoved);
    grid.Reshape(2, 2, 2);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(grid.rowCount(), 2);
}

void TestDataGrid::ReshapingKeepsEachTextAtItsSampleAndAnalysis()
{
    // 2 sites of 2 x 3, each value naming its place: site, sample, analysis.
    DataGridModel grid;
    // With three analyses, sample 1, analysis 0 is in column 1 * 3 + 0 + 1 = 4, and that cell of
    // the first site holds "010".
    grid.Reshape(2, 2, 3);
    for (int site = 0; site < 2; ++site) {
        grid.SetCell(0, site + 1, QStringLiteral("S%1").arg(site));
        for (int sample = 0; sample < 2; ++sample)
            for (int analysis = 0; analysis < 3; ++analysis)
                grid.SetCell(sample * 3 + analysis + 1, site + 1,
                             QStringLiteral("%1%2%3").arg(site).arg(sample).arg(analysis));
    }
    // Analyses() is asked at each call, so the same place is found again after a reshape: sample
    // 1, analysis 0 is column 4 with three analyses and column 3 with two.
    const auto at = [&grid](int site, int sample, int analysis) {
        return grid.Cell(sample * grid.Analyses() + analysis + 1, site + 1);
    };

    grid.Reshape(2, 2, 2);
    // Two samples of two analyses and the reference column make five. "010" has moved from column
    // 4 to column 3 with its place, while the third analyses are held aside.
    QCOMPARE(grid.ColCount(), 5);
    QCOMPARE(at(0, 1, 0), QStringLiteral("010"));
    QCOMPARE(at(1, 1, 1), QStringLiteral("111"));
    QVERIFY(grid.HasCellsAside());

    // More samples and analyses at once: the third analyses come back, the
    // new positions are empty.
    grid.Reshape(2, 3, 4);
    QCOMPARE(at(0, 0, 2), QStringLiteral("002"));
    QCOMPARE(at(1, 1, 2), QStringLiteral("112"));
    QCOMPARE(at(1, 2, 0), QString());
    QCOMPARE(at(0, 1, 3), QString());
    QCOMPARE(grid.Cell(0, 2), QStringLiteral("S1"));
    QVERIFY(!grid.HasCellsAside());

    // Sites and layout change together; typing in a new position is kept too.
    grid.SetCell(1 * 4 + 3 + 1, 1, QStringLiteral("new"));
    // The text just typed stands in column 8, which is sample 1, analysis 3. The smallest shape
    // pushes it aside together with the second site, so both ways of being cut off are tried at
    // once.
    grid.Reshape(1, 1, 1);
    // RowCount() and ColCount() include the header row and the reference column, so a grid of one
    // value is 2 by 2. rowCount() leaves the header out.
    QCOMPARE(grid.RowCount(), 2);
    QCOMPARE(grid.ColCount(), 2);
    QCOMPARE(at(0, 0, 0), QStringLiteral("000"));
    grid.Reshape(2, 3, 4);
    QCOMPARE(at(0, 1, 3), QStringLiteral("new"));
    QCOMPARE(at(1, 0, 1), QStringLiteral("101"));
    QCOMPARE(grid.Cell(0, 2), QStringLiteral("S1"));

    // A new model forgets what was aside.
    grid.Reshape(1, 2, 2);
    grid.StartNewModel();
    QVERIFY(!grid.HasCellsAside());
    grid.Reshape(2, 3, 4);
    QCOMPARE(at(0, 1, 3), QString());
    QCOMPARE(at(1, 0, 0), QString());
    QCOMPARE(grid.Cell(0, 2), QString());
}

void TestDataGrid::ReshapeTellsTheViewWhatMoved()
{
    DataGridModel grid;
    Fill(grid, kWorkedExample);
    grid.SetCell(3, 0, QStringLiteral("     3"));
    QSignalSpy inserted(&grid, &DataGridModel::columnsInserted);
    QSignalSpy changed(&grid, &DataGridModel::dataChanged);
    const std::uint64_t before = grid.Generation();
    grid.Reshape(2, 2, 3);
    // Going from two to three analyses makes seven columns out of five. The view is told of two
    // columns added at the end, 5 and 6, and one dataChanged covers the texts that moved among the
    // columns.
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 5);
    QCOMPARE(inserted.at(0).at(2).toInt(), 6);
    QCOMPARE(changed.count(), 1);
    QVERIFY(grid.Generation() != before);
    // The header keeps the columns that stay; the session rewrites the rest.
    QCOMPARE(grid.Cell(3, 0), QStringLiteral("     3"));
    // The tool tip counts from 1. For column 5 with three analyses, (5 - 1) / 3 = 1 gives sample 2
    // and the remainder 1 gives analysis 2.
    QCOMPARE(grid.headerData(5, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QStringLiteral("sample 2, analysis 2"));
    QCOMPARE(grid.headerData(1, Qt::Vertical).toInt(), 2);

    // The same shape again is no change at all.
    const std::uint64_t same = grid.Generation();
    // A caller may compare generations to learn whether the grid changed, so a reshape without
    // effect must leave the number alone.
    grid.Reshape(2, 2, 3);
    QCOMPARE(grid.Generation(), same);
}

void TestDataGrid::CellOutsideTheGridThrows_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addRow("column below 0") << -1 << 1;
    // The worked example has columns 0 to 4 and rows 0 to 2 with the header, so 5 and 3 are the
    // first positions past the end.
    QTest::addRow("column at the count") << 5 << 1;
    QTest::addRow("row below 0") << 1 << -1;
    QTest::addRow("row at the count") << 1 << 3;
}

void TestDataGrid::CellOutsideTheGridThrows()
{
    QFETCH(int, column);
    QFETCH(int, row);
    DataGridModel grid;
    Fill(grid, kWorkedExample);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.Cell(column, row));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.SetCell(column, row, QStringLiteral("1")));
}

void TestDataGrid::CompletenessLooksOnlyAtValueCells_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("complete");
    QTest::addRow("all typed") << 1 << 1 << "10" << true;
    QTest::addRow("first value empty") << 1 << 1 << "" << false;
    QTest::addRow("last value empty") << 4 << 2 << "" << false;
    // Completeness asks only whether a value cell is empty. A blank or a word passes here and is
    // refused later, when GridToDataset tries to read it.
    QTest::addRow("blank value passes") << 2 << 2 << " " << true;
    QTest::addRow("word passes") << 2 << 2 << "abc" << true;
    QTest::addRow("empty reference") << 0 << 2 << "" << true;
    QTest::addRow("empty header") << 3 << 0 << "" << true;
}

void TestDataGrid::CompletenessLooksOnlyAtValueCells()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(bool, complete);
    DataGridModel grid;
    Fill(grid, kWorkedExample);
    grid.SetCell(column, row, text);
    QCOMPARE(tulve::GridComplete(grid), complete);
}

void TestDataGrid::ValuesAndReferencesGoWhereTheLayoutSays()
{
    // 2 sites, 3 samples, 2 analyses: sample p, analysis a of site i is in
    // column p * 2 + a + 1 of row i + 1.
    NestedDataset dataset;
    dataset.Resize(2, 3, 2);
    DataGridModel grid;
    grid.Reshape(2, 3, 2);
    for (int site = 0; site < 2; ++site) {
        grid.SetCell(0, site + 1, QStringLiteral("site %1").arg(site));
        for (int column = 1; column < 7; ++column)
            grid.SetCell(column, site + 1, QString::number(site * 100 + column));
    }

    tulve::GridToDataset(grid, dataset, QLocale());
    // Site 1, sample 2, analysis 1 is column 2 * 2 + 1 + 1 = 6 of row 2, which was filled with 1 *
    // 100 + 6. Site 0, sample 1, analysis 0 is column 3 and holds 3.
    QCOMPARE(dataset.Value(1, 2, 1), 106.0f);
    QCOMPARE(dataset.Value(0, 1, 0), 3.0f);
    QCOMPARE(dataset.SiteReference(1), std::string("site 1"));

    NestedDataset other;
    other.Resize(2, 3, 2);
    other.SetValue(1, 2, 1, 0.1f);
    other.SetValue(0, 0, 1, 1e3f);
    other.SetSiteReference(0, "A");
    tulve::DatasetToGrid(other, grid, QLocale());
    QCOMPARE(grid.Cell(6, 2), QStringLiteral("0.1"));
    QCOMPARE(grid.Cell(2, 1), QStringLiteral("1000"));
    // This value was not set after Resize and shows as 0, replacing the 105 typed before.
    QCOMPARE(grid.Cell(5, 2), QStringLiteral("0"));
    QCOMPARE(grid.Cell(0, 1), QStringLiteral("A"));
    // A reference that is empty in the dataset clears the cell, so "site 1" does not linger from
    // the earlier contents.
    QCOMPARE(grid.Cell(0, 2), QString());
}

void TestDataGrid::ReferencesAreCopiedExactly()
{
    DataGridModel grid;
    Fill(grid, kWorkedExample);
    // The outer blanks and the comma are part of the reference and must not be trimmed or split;
    // the empty one below must stay empty.
    grid.SetCell(0, 1, QStringLiteral("  Lake 7, shore "));
    grid.SetCell(0, 2, QString());
    NestedDataset dataset;
    dataset.Resize(2, 2, 2);
    tulve::GridToDataset(grid, dataset, QLocale());
    QCOMPARE(dataset.SiteReference(0), std::string("  Lake 7, shore "));
    QCOMPARE(dataset.SiteReference(1), std::string());
    QCOMPARE(grid.Cell(0, 1), QStringLiteral("  Lake 7, shore "));
}

// The Windows program wrote its files in its own code page: "Köln" with a
// single byte for the o umlaut, which is no UTF-8. Read as a replacement
// character it would be lost at the next save.
void TestDataGrid::ReferencesOfTheWindowsProgramKeepTheirLetters()
{
    NestedDataset opened;
    opened.Resize(2, 2, 2);
    // The same word in both encodings, in one dataset: the form has to be recognised for each
    // reference by itself. The hex escapes end before the "l" because it is no hex digit; a letter
    // from a to f in that place would be read as part of the escape.
    opened.SetSiteReference(0, "K\xf6ln");
    opened.SetSiteReference(1, "K\xc3\xb6ln");
    DataGridModel grid;
    Fill(grid, kWorkedExample);
    tulve::DatasetToGrid(opened, grid, QLocale());
    QCOMPARE(grid.Cell(0, 1), QStringLiteral("K\u00f6ln"));
    QCOMPARE(grid.Cell(0, 2), QStringLiteral("K\u00f6ln"));

    NestedDataset saved;
    saved.Resize(2, 2, 2);
    tulve::GridToDataset(grid, saved, QLocale());
    // Saving writes UTF-8 for both, so the first reference changes its bytes but not its letters.
    QCOMPARE(saved.SiteReference(0), std::string("K\xc3\xb6ln"));
    QCOMPARE(saved.SiteReference(1), std::string("K\xc3\xb6ln"));
}

void TestDataGrid::RefusedCellNamesItsTextAndPlace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The message counts as the user sees the grid. Cell column 3 is value column 3, since the
    // reference is column 0, and row 2 is the second site below the header.
    const QString place = QStringLiteral(" (site row 2, value column 3)");
    QTest::addRow("blank") << " "
                           << "' ' is not a valid number" + place;
    QTest::addRow("empty") << ""
                           << "'' is not a valid number" + place;
    QTest::addRow("word") << "abc"
                          << "'abc' is not a valid number" + place;
    // Refused although US English groups digits this way: the transfer takes no group separators.
    QTest::addRow("group separator") << "1,000"
                                     << "'1,000' is not a valid number" + place;
    QTest::addRow("nan") << "nan"
                         << "'nan' is not a valid number" + place;
    QTest::addRow("inf") << "inf"
                         << "'inf' is not a valid number" + place;
    // 1e39 is a well-formed number and fits a double, but it is larger than the largest float, so
    // it gets a message of its own.
    QTest::addRow("beyond single precision")
        << "1e39"
        << "'1e39' is outside the range of a measurement (about 3.4E38)" + place;
}

void TestDataGrid::RefusedCellNamesItsTextAndPlace()
{
    QFETCH(QString, text);
    QFETCH(QString, message);

    DataGridModel grid;
    Fill(grid, kWorkedExample);
    grid.SetCell(3, 2, text);
    grid.SetCell(0, 2, QStringLiteral("S2 new"));
    NestedDataset dataset;
    dataset.Resize(2, 2, 2);
    // No cell of the example holds -1, so a value that is still -1 afterwards was not written by
    // the transfer.
    for (int site = 0; site < 2; ++site)
        for (int sample = 0; sample < 2; ++sample)
            for (int analysis = 0; analysis < 2; ++analysis)
                dataset.SetValue(site, sample, analysis, -1.0f);

    try {
        tulve::GridToDataset(grid, dataset, QLocale());
        QFAIL("the transfer accepted the cell");
    } catch (const CellConversionError& error) {
        QCOMPARE(QString::fromStdString(error.what()), message);
        QCOMPARE(error.Column(), 3);
        QCOMPARE(error.Row(), 2);
    }
    // Everything before the cell is copied, nothing after it.
    QCOMPARE(dataset.Value(0, 1, 1), 13.0f);
    QCOMPARE(dataset.SiteReference(1), std::string("S2 new"));
    QCOMPARE(dataset.Value(1, 0, 1), 21.0f);
    QCOMPARE(dataset.Value(1, 1, 1), -1.0f);
}

void TestDataGrid::TransfersFollowTheLocale()
{
    const QLocale german(QLocale::German, QLocale::Germany);
    DataGridModel grid;
    Fill(grid, kWorkedExample);
    grid.SetCell(1, 1, QStringLiteral("10,5"));
    NestedDataset dataset;
    dataset.Resize(2, 2, 2);
    tulve::GridToDataset(grid, dataset, german);
    QCOMPARE(dataset.Value(0, 0, 0), 10.5f);

    dataset.SetValue(1, 1, 1, 0.1f);
    tulve::DatasetToGrid(dataset, grid, german);
    QCOMPARE(grid.Cell(4, 2), QStringLiteral("0,1"));

    // In German the full stop groups digits. The text has to be refused rather than taken as 105.
    grid.SetCell(1, 1, QStringLiteral("10.5"));
    QVERIFY_THROWS_EXCEPTION(CellConversionError, tulve::GridToDataset(grid, dataset, german));
}

void TestDataGrid::DatasetToGridWritesOnlyTheDatasetsCells()
{
    // A grid larger than the dataset keeps what lies outside its shape.
    DataGridModel grid;
    // Three sites of one sample with five analyses make 4 rows and 6 columns, a layout unlike the
    // dataset's. The dataset's own shape decides where its values go: 2 x 2 x 2 fills columns 1 to
    // 4 of rows 1 and 2.
    grid.Reshape(3, 1, 5);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column)
            grid.SetCell(column, row, QStringLiteral("keep"));
    NestedDataset dataset;
    dataset.Resize(2, 2, 2);
    tulve::DatasetToGrid(dataset, grid, QLocale());

    for (int column = 0; column < 6; ++column)
        QCOMPARE(grid.Cell(column, 0), QStringLiteral("keep"));
    // The last value of the dataset lands here. Column 5 and row 3, checked below, lie just
    // outside its shape.
    QCOMPARE(grid.Cell(4, 2), QStringLiteral("0"));
    QCOMPARE(grid.Cell(5, 1), QStringLiteral("keep"));
    QCOMPARE(grid.Cell(1, 3), QStringLiteral("keep"));
}

void TestDataGrid::SevenDigitValuesSurviveTheGridAndTheFiles_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addRow("C") << "C";
    QTest::addRow("German") << "de_DE";
}

// Open, the grid, Save and Open again, as the window's commands chain the file
// readers, the two transfers and the file writers: the file comes back byte for
// byte and every value as the same float.
void TestDataGrid::SevenDigitValuesSurviveTheGridAndTheFiles()
{
    QFETCH(QString, locale);
    const QLocale desktop(locale);
    // Binary mode keeps the line ends as they are in the file, which the comparison of bytes at
    // the end depends on.
    std::ifstream in(TULVE_TEST_DATA_DIR "/nd-isotope-8x2x2.prj", std::ios::binary);
    std::ostringstream original;
    original << in.rdbuf();
    std::istringstream text(original.str());
    const auto opened = tulve::ReadProjectFile(text, "nd.prj");
    QVERIFY(opened);
    const NestedDataset& dataset = opened.value();

    DataGridModel grid;
    grid.Reshape(dataset.SiteCount(), dataset.SampleCount(), dataset.AnalysisCount());
    tulve::DatasetToGrid(dataset, grid, desktop);
    QCOMPARE(grid.Cell(1, 1),
             locale == "C" ? QStringLiteral("0.5126125") : QStringLiteral("0,5126125"));

    NestedDataset saved;
    saved.Resize(dataset.SiteCount(), dataset.SampleCount(), dataset.AnalysisCount());
    tulve::GridToDataset(grid, saved, desktop);
    QVERIFY(saved == dataset);
    std::ostringstream written;
    tulve::WriteProjectFile(written, saved, {8, 2, 2});
    // The fixture's one trailing zero ("0.5126640") is not a digit of the value.
    std::string expected = original.str();
    // replace() throws if find() finds nothing, so a fixture without this text cannot pass
    // unnoticed. Only the first occurrence is changed.
    expected.replace(expected.find("0.5126640"), 9, "0.512664");
    QCOMPARE(written.str(), expected);
}

void TestDataGrid::TypedTextsReadBackAsTyped_data()
{
    // "number" tells whether the cell should be held as a number, and "value" what the transfer
    // should deliver either way.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<float>("value");

    QTest::addRow("figure") << "12.5" << true << 12.5f;
    QTest::addRow("whole") << "1000" << true << 1000.0f;
    QTest::addRow("negative zero") << "-0" << false << -0.0f;
    QTest::addRow("seven digits") << "0.5126125" << true << 0.5126125f;
    QTest::addRow("exponent figure") << "1.5E-005" << true << 1.5e-5f;
    // The grid writes 12.5 without the zero. Held as a number, this cell would read back as "12.5"
    // and no longer as typed, so it has to stay a text.
    QTest::addRow("trailing zero") << "12.50" << false << 12.5f;
    QTest::addRow("short exponent") << "1e3" << false << 1000.0f;
    QTest::addRow("leading blank") << " 5" << false << 5.0f;
    // Rounds to the same float as 0.1, whose figure is "0.1"; held as a number it would lose its
    // last digits.
    QTest::addRow("more digits than a float") << "0.1000000001" << false << 0.1f;
    // The value of this row and the next is not looked at, as the test ends once the transfer has
    // refused the text.
    QTest::addRow("word") << "abc" << false << 0.0f;
    QTest::addRow("infinity's figure") << "INF" << false << 0.0f;
}

// Only a text that is the grid's own figure of a number is held as the number;
// every text, held either way, reads back as typed and transfers as before.
void TestDataGrid::TypedTextsReadBackAsTyped()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QFETCH(float, value);

    DataGridModel grid;
    Fill(grid, kWorkedExample);
    const std::uint64_t before = grid.Generation();
    grid.SetCell(3, 2, text);
    QCOMPARE(grid.Cell(3, 2), text);
    QCOMPARE(grid.data(grid.IndexOfCell(3, 2)).toString(), text);
    QCOMPARE(grid.CellNumber(3, 2).has_value(), number);
    QVERIFY(grid.Generation() != before);
    const std::uint64_t typed = grid.Generation();
    // Typing the same text again is no change and must not raise the generation, whichever way the
    // cell is held.
    grid.SetCell(3, 2, text);
    QCOMPARE(grid.Generation(), typed);

    NestedDataset dataset;
    dataset.Resize(2, 2, 2);
    const bool readable = text != "abc" && text != "INF";
    if (!readable) {
        QVERIFY_THROWS_EXCEPTION(CellConversionError,
                                 tulve::GridToDataset(grid, dataset, QLocale()));
        return;
    }
    tulve::GridToDataset(grid, dataset, QLocale());
    // The bits are compared because -0.0f equals 0.0f, and because QCOMPARE accepts floats that
    // are merely close.
    QCOMPARE(std::bit_cast<std::uint32_t>(dataset.Value(1, 1, 0)),
             std::bit_cast<std::uint32_t>(value));
}

// The cells were typed in one locale; under another they still hold what was
// typed, and read in the new one as its texts read there.
void TestDataGrid::ALocaleOfOtherSeparatorsKeepsEveryText()
{
    const QLocale german(QLocale::German, QLocale::Germany);
    DataGridModel grid;
    Fill(grid, kWorkedExample);
    grid.SetCell(1, 1, QStringLiteral("10.5"));
    grid.SetCell(2, 2, QStringLiteral("2.25"));
    grid.Reshape(2, 2, 1); // 2.25 goes aside

    // The locale changes while "2.25" is aside, so cells out of sight must keep their typed text
    // through the change as well.
    grid.SetLocale(german);
    // "10.5" is not how German writes the number, so the cell can no longer be held as one without
    // changing its text. "20" looks the same in both locales and stays a number.
    QCOMPARE(grid.Cell(1, 1), QStringLiteral("10.5"));
    QCOMPARE(grid.Cell(1, 2), QStringLiteral("20"));
    QVERIFY(grid.CellNumber(1, 2).has_value());
    grid.Reshape(2, 2, 2);
    QCOMPARE(grid.Cell(2, 2), QStringLiteral("2.25"));

    NestedDataset dataset;
    dataset.Resize(2, 2, 2);
    try {
        tulve::GridToDataset(grid, dataset, german);
        QFAIL("a full stop was read as a German decimal separator");
    } catch (const CellConversionError& error) {
        QCOMPARE(error.Column(), 1);
        QCOMPARE(error.Row(), 1);
    }
    grid.SetCell(1, 1, QStringLiteral("10,5"));
    QVERIFY(grid.CellNumber(1, 1).has_value());
    // This cell has to be retyped as well, or the transfer would stop at its full stop next.
    grid.SetCell(2, 2, QStringLiteral("2,25"));
    tulve::GridToDataset(grid, dataset, german);
    QCOMPARE(dataset.Value(0, 0, 0), 10.5f);
    QCOMPARE(dataset.Value(1, 0, 1), 2.25f);
}

// Values from a file are held as numbers; every finite float, the smallest
// and the largest included, returns exactly, and what no cell can hold as a
// number is shown as its text and refused at the next transfer.
void TestDataGrid::DatasetValuesComeBackBitForBit()
{
    // The zero's sign, the smallest subnormal and both ends of the range are covered. The others
    // need more than seven digits: rounded to seven, 1023.99994 would become 1024 and the
    // neighbour of 1 would become 1.
    const std::vector<float> values = {0.1f,
                                       -0.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::max(),
                                       1023.99994f,
                                       std::nextafter(1.0f, 2.0f),
                                       123456784.0f};
    NestedDataset dataset;
    dataset.Resize(static_cast<int>(values.size()), 1, 1);
    for (std::size_t site = 0; site < values.size(); ++site)
        dataset.SetValue(static_cast<int>(site), 0, 0, values[site]);
    DataGridModel grid;
    grid.Reshape(dataset.SiteCount(), 1, 1);
    tulve::DatasetToGrid(dataset, grid, QLocale());
    NestedDataset back;
    back.Resize(dataset.SiteCount(), 1, 1);
    tulve::GridToDataset(grid, back, QLocale());
    for (std::size_t site = 0; site < values.size(); ++site) {
        const int row = static_cast<int>(site) + 1;
        // The cell's text must agree with GridFigure, and the bits below show that displaying the
        // number costs no precision.
        QCOMPARE(grid.Cell(1, row), tulve::GridFigure(values[site], QLocale()));
        QCOMPARE(std::bit_cast<std::uint32_t>(back.Value(row - 1, 0, 0)),
                 std::bit_cast<std::uint32_t>(values[site]));
    }

    // Sites 2 and 3 are grid rows 3 and 4. Such values can get into a dataset but are not accepted
    // from a cell.
    dataset.SetValue(2, 0, 0, std::numeric_limits<float>::quiet_NaN());
    dataset.SetValue(3, 0, 0, -std::numeric_limits<float>::infinity());
    tulve::DatasetToGrid(dataset, grid, QLocale());
    QCOMPARE(grid.Cell(1, 3), QStringLiteral("NAN"));
    QCOMPARE(grid.Cell(1, 4), QStringLiteral("-INF"));
    // The cell counts as filled, so an emptiness check would not catch it; the transfer is what
    // refuses it.
    QVERIFY(!grid.CellEmpty(1, 3));
    QVERIFY_THROWS_EXCEPTION(CellConversionError, tulve::GridToDataset(grid, back, QLocale()));
}

// Site rows cut off are kept aside whole; a relayout while they are away, and
// their return into a layout that has no place for some of their cells, still
// brings every text back to its sample and analysis in the end.
void TestDataGrid::SitesCutOffComeBackThroughOtherLayouts()
{
    const QList<QStringList> rows = {
        {"Site Ref.", "     1", "     2", "     3", "     4"},
        {"S1", "10", "11", "12", "13"},
        {"S2", "20", "21.50", "22", "23"},
        {"S3", "", "31", "abc", "33"},
    };
    DataGridModel grid;
    Fill(grid, rows);
    // Sites 2 and 3 go aside in the layout of two samples with two analyses. The next reshape
    // changes the layout while they are away, and the one after brings them back into it.
    grid.Reshape(1, 2, 2);
    QVERIFY(grid.HasCellsAside());
    grid.Reshape(1, 3, 1);
    grid.Reshape(3, 3, 1);
    // Analysis 1 of sample 1 and 2 of site 3: "abc" and nothing.
    QCOMPARE(grid.Cell(2, 3), QStringLiteral("abc"));
    QCOMPARE(grid.Cell(1, 3), QString());
    QCOMPARE(grid.Cell(3, 3), QString());
    QCOMPARE(grid.Cell(0, 2), QStringLiteral("S2"));
    grid.Reshape(3, 2, 2);
    // The second analyses are back, including "21.50" with its zero. The loop skips the header, as
    // only the sites' rows are compared.
    for (int row = 1; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size(); ++column)
            QCOMPARE(grid.Cell(column, row), rows[row][column]);
    QVERIFY(!grid.HasCellsAside());
}

// The values as typed, summed while the grid is read or later from the few
// texts that differ from their floats' decimals: the same sums to the bit.
void TestDataGrid::ValuesAsTypedSumAlikeEitherWay()
{
    DataGridModel grid;
    // Floats near 1e9 are 64 apart, so 1000000001, 1000000003 and 1000000007 all become the float
    // 1e9. Sums of the floats would lose the differences, which the sums of the typed values have
    // to keep.
    Fill(grid, {{"Site Ref.", "     1", "     2", "     3", "     4"},
                {"S1", "1000000001", "1000000003", "10.50", "0.1"},
                {"S2", "1e3", "21", "22.25", "1000000007"}});
    NestedDataset summed;
    summed.Resize(2, 2, 2);
    tulve::TypedValueSums typed;
    tulve::GridToDataset(grid, summed, QLocale(), &typed);

    NestedDataset later;
    later.Resize(2, 2, 2);
    std::vector<tulve::TypedText> texts;
    tulve::GridToDataset(grid, later, QLocale(), texts);
    QVERIFY(later == summed);
    // The index runs through sites, then samples, then analyses: the last cell is 1 * 4 + 1 * 2 +
    // 1 = 7. "10.50" and "1e3" are listed because their texts differ from the float's own
    // decimals, although the values agree. "0.1", "21" and "22.25" are left out, as their floats
    // give the same text back.
    const std::vector<tulve::TypedText> expected = {
        {0, 1000000001.0}, {1, 1000000003.0}, {2, 10.5}, {4, 1000.0}, {7, 1000000007.0}};
    QVERIFY(texts == expected);
    // The sums are rebuilt from the floats, with the listed numbers put in at their indices.
    const tulve::TypedValueSums sums = tulve::TypedSums(later, texts);
    QVERIFY(sums.Complete());
    QVERIFY(sums.SampleMeans() == typed.SampleMeans());
    QCOMPARE(std::bit_cast<std::uint64_t>(sums.WithinSampleSumOfSquares()),
             std::bit_cast<std::uint64_t>(typed.WithinSampleSumOfSquares()));
    // Taken from the typed number; the float in the dataset would give 1000000000.
    QCOMPARE(sums.LargestMagnitude(), 1000000007.0);
}

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestDataGrid)
#include "tst_DataGrid.moc"

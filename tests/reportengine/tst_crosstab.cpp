// The cross-tab matrix: row arithmetic, classification of cells, totals, building the cells
// and writing its settings back; hostile sizes stay bounded.
#include "rptcrosstabobject.h"
#include "rptfieldobject.h"

#include <QtTest>

namespace {

// A cross-tab owned by a field of the given height (quarter millimetres).
struct Matrix
{
    // Totals are switched off so that the counts a test sets are the counts it reads back. With
    // the default row height of 20, an owner 100 high shows five rows per part.
    explicit Matrix(int ownerHeight, int boxWidth = 300)
    {
        owner.geometry = QRect(0, 0, boxWidth, ownerHeight);
        ct.owner = &owner;
        ct.geometry = owner.geometry;
        ct.setTotalByRowVisible(false);
        ct.setTotalByColumnVisible(false);
    }
    // Declared before ct, which points to it, so it is destroyed after ct.
    RptFieldObject owner;
    RptCrossTabObject ct;
};

// Names in cell order, row by row: the cell of column c in row r is at r * colCount() + c.
QStringList names(const RptCrossTabObject &ct)
{
    QStringList result;
    for (const RptFieldObject *cell : ct.cells)
        result << cell->objectName();
    return result;
}

} // namespace

// Each test builds its own Matrix, so none depends on what another left behind. Where the row
// count matters, the visibility flags are set before setRowCount, and buildMatrix comes before any
// cell is read.
class TstCrossTab : public QObject
{
    Q_OBJECT

private slots:
    void loadedWithoutAttributes();
    void colCountAddsTotalColumn();
    void rowCountAddsRows_data();
    void rowCountAddsRows();
    void headerAndSubtotalRows();
    void dataRowIndex();
    void cellNamesAndGeometry();
    void totals();
    void totalOfRowAndColumnWithParts();
    void headerShowsCaption();
    void saveAndLoadBack();
    void hostileSizesAreRefused();
    void zeroRowHeightIsGuarded();
    void copyKeepsCellsWithOriginal();
};

// An element without sizes still yields a usable matrix: three columns by three rows, totals
// included, make nine cells.
void TstCrossTab::loadedWithoutAttributes()
{
    QDomDocument doc;
    QVERIFY(doc.setContent(QStringLiteral("<TContainerField type='crossTab'/>")));
    Matrix m(100);
    m.ct.loadParamFromXML(doc.documentElement());
    QCOMPARE(m.ct.rowHeight(), 20);
    QCOMPARE(m.ct.colCount(), 3);
    QCOMPARE(m.ct.rowCount(), 3);
    // Matrix switched both totals off, so these checks pass only if loading applies its own
    // defaults.
    QVERIFY(m.ct.isTotalByRowVisible());
    QVERIFY(m.ct.isTotalByColumnVisible());
    QVERIFY(!m.ct.isHeaderVisible());
    QVERIFY(!m.ct.isSubTotalVisible());
    m.ct.buildMatrix();
    QVERIFY(m.ct.isMatrixBuilt());
    QCOMPARE(m.ct.cells.size(), 9);
    // Last column and last row are totals, with the total background and centred text.
    for (int i = 0; i < 9; ++i) {
        // The remainder is the column and the quotient the row: cell 5 is in column 2 and cell 7
        // in row 2, both totals, while cell 4 is in neither.
        const bool total = i % 3 == 2 || i / 3 == 2;
        QCOMPARE(m.ct.isTotalField(m.ct.cells.at(i)), total);
        QCOMPARE(int(m.ct.cells.at(i)->alignment), total ? 0x84 : 0x1);
        QVERIFY(m.ct.cells.at(i)->isCrossTabCell());
    }
}

// setColCount takes the data columns, colCount() includes the total column: 4 gives 5 with row
// totals and 4 without.
void TstCrossTab::colCountAddsTotalColumn()
{
    Matrix m(100);
    m.ct.setTotalByRowVisible(true);
    m.ct.setColCount(4);
    QCOMPARE(m.ct.colCount(), 5);
    m.ct.setTotalByRowVisible(false);
    m.ct.setColCount(4);
    QCOMPARE(m.ct.colCount(), 4);
}

// Qt Test runs rowCountAddsRows once for each row of this table.
void TstCrossTab::rowCountAddsRows_data()
{
    QTest::addColumn<bool>("subtotals");
    QTest::addColumn<bool>("headers");
    QTest::addColumn<bool>("totalRow");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("parts");
    // Twelve data rows fill three parts of five, so 12 + 3 headers + 3 subtotals + 1 total row =
    // 19, and 19 rows then take four parts.
    QTest::newRow("all") << true << true << true << 19 << 4;
    QTest::newRow("none") << false << false << false << 12 << 3;
    QTest::newRow("total row only") << false << false << true << 13 << 3;
    // 12 + 3 = 15 rows fill three parts exactly; a full last part must not open a fourth.
    QTest::newRow("headers only") << false << true << false << 15 << 3;
}

void TstCrossTab::rowCountAddsRows()
{
    QFETCH(bool, subtotals);
    QFETCH(bool, headers);
    QFETCH(bool, totalRow);
    Matrix m(100); // five rows of 20 per part
    m.ct.setSubTotalVisible(subtotals);
    m.ct.setHeaderVisible(headers);
    m.ct.setTotalByColumnVisible(totalRow);
    // Follows from the heights alone, 100 / 20, before any row count is set.
    QCOMPARE(m.ct.visibleRowCount(), 5);
    m.ct.setRowCount(12);
    QTEST(m.ct.rowCount(), "rows");
    QTEST(m.ct.parts(), "parts");
}

void TstCrossTab::headerAndSubtotalRows()
{
    Matrix m(100);
    m.ct.setHeaderVisible(true);
    m.ct.setSubTotalVisible(true);
    m.ct.setColCount(2);
    m.ct.setRowCount(9); // 9 + 2 + 2 = 13 rows
    QCOMPARE(m.ct.rowCount(), 13);
    m.ct.buildMatrix();
    QList<int> headerRows, totalRows;
    for (int r = 0; r < m.ct.rowCount(); ++r) {
        // Two columns, so r * 2 is the first cell of row r.
        RptFieldObject *cell = m.ct.cells.at(r * 2);
        QCOMPARE(m.ct.fieldRow(cell, true), r);
        if (m.ct.isHeaderField(cell))
            headerRows << r;
        if (m.ct.isTotalField(cell))
            totalRows << r;
    }
    // A part is five rows high, so new parts begin at rows 0, 5 and 10, the last one short.
    QCOMPARE(headerRows, (QList<int>{0, 5, 10}));
    // Rows 4 and 9 close their parts; the last row closes the last part.
    QCOMPARE(totalRows, (QList<int>{4, 9, 12}));
}

// With true, fieldRow gives the row in the matrix; with false, the data row, leaving out header
// and subtotal rows. One column makes the cell index equal to the row.
void TstCrossTab::dataRowIndex()
{
    Matrix m(100);
    m.ct.setColCount(1);
    m.ct.setRowCount(12);
    m.ct.buildMatrix();
    // Without headers and subtotals the data row is the row.
    QCOMPARE(m.ct.fieldRow(m.ct.cells.at(7), false), 7);

    Matrix h(100);
    h.ct.setHeaderVisible(true);
    h.ct.setSubTotalVisible(true);
    h.ct.setColCount(1);
    // Six data rows take two parts, so 6 + 2 + 2 = 10 rows. Part 0 holds data rows 0 to 2, which
    // makes row 6 data row 3.
    h.ct.setRowCount(6);
    h.ct.buildMatrix();
    // Row 6 lies in part 1: one header row of part 0, its own header and one subtotal row before it.
    QCOMPARE(h.ct.fieldRow(h.ct.cells.at(6), false), 3);
    // A field that is not among the cells has no position, and both lookups answer -1.
    RptFieldObject stranger;
    QCOMPARE(h.ct.fieldRow(&stranger, true), -1);
    QCOMPARE(h.ct.fieldCol(&stranger), -1);
}

void TstCrossTab::cellNamesAndGeometry()
{
    Matrix m(100, 300);
    // QRect includes both corner points, so this box is 300 wide and 100 high.
    m.ct.geometry = QRect(QPoint(8, 12), QPoint(307, 111));
    m.ct.setColCount(4);
    m.ct.setRowCount(2);
    // A width of 0 means the default, as does a column without an entry, like the last two here.
    m.ct.columns = {{"a", "", 0}, {"b", "", 100}};
    m.ct.buildMatrix();
    QCOMPARE(m.ct.cells.size(), 8);
    QCOMPARE(names(m.ct).mid(0, 4), (QStringList{"f00", "f10", "f20", "f30"}));
    QCOMPARE(names(m.ct).mid(4), (QStringList{"f01", "f11", "f21", "f31"}));
    // Default width 300 / 4 = 75; the second column has its own width.
    const QList<int> lefts{8, 83, 183, 258};
    const QList<int> widths{75, 100, 75, 75};
    // Each column starts where the one before ends: 8 + 75 = 83, 83 + 100 = 183, 183 + 75 = 258.
    // The wider column pushes the rest along without shrinking them.
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(m.ct.cells.at(4 + c)->geometry.left(), lefts.at(c));
        QCOMPARE(m.ct.cells.at(4 + c)->getWidth(), widths.at(c));
    }
    // Cell 4 opens row 1, one row height below the top: 12 + 20.
    QCOMPARE(m.ct.cells.at(4)->geometry.top(), 32);
    QCOMPARE(m.ct.cells.at(4)->getHeight(), 20);
}

void TstCrossTab::totals()
{
    Matrix m(100);
    m.ct.setTotalByRowVisible(true);
    m.ct.setColCount(3); // four columns, the last holds row totals
    m.ct.setRowCount(1);
    m.ct.buildMatrix();
    m.ct.cells.at(0)->value = "1.5";
    m.ct.cells.at(1)->value = "2";
    // Text that is not a number adds nothing to the sum: 1.5 + 2 = 3.5.
    m.ct.cells.at(2)->value = "abc";
    m.ct.total(m.ct.cells.at(3));
    QCOMPARE(m.ct.cells.at(3)->value, QStringLiteral("3.5"));
    m.ct.cells.at(0)->value = "1234566";
    m.ct.cells.at(1)->value = "1";
    // The total is worked out afresh, not added to the earlier 3.5. 1234567 is then written with
    // six significant digits.
    m.ct.total(m.ct.cells.at(3));
    QCOMPARE(m.ct.cells.at(3)->value, QStringLiteral("1.23457e+06"));
}

void TstCrossTab::totalOfRowAndColumnWithParts()
{
    Matrix m(40); // two rows per part
    m.ct.setTotalByRowVisible(true);
    m.ct.setTotalByColumnVisible(true);
    m.ct.setSubTotalVisible(true);
    m.ct.setColCount(1); // one data column and the total column
    m.ct.setRowCount(2);  // rows: data, subtotal, total row... 2 + 1 + 1 = 4
    QCOMPARE(m.ct.rowCount(), 4);
    m.ct.buildMatrix();
    // Row 0 data, row 1 subtotal (last row of part 0), row 2 subtotal just above the total row, row 3 total.
    m.ct.cells.at(0)->value = "5";
    // Two columns, so cell 2 is column 0 of row 1, cell 1 is the total column of row 0 and cell 6
    // is column 0 of the last row.
    RptFieldObject *subtotal = m.ct.cells.at(2);
    QVERIFY(m.ct.isTotalField(subtotal));
    m.ct.total(subtotal);
    QCOMPARE(subtotal->value, QStringLiteral("5"));
    RptFieldObject *rowTotal = m.ct.cells.at(1);
    m.ct.total(rowTotal);
    QCOMPARE(rowTotal->value, QStringLiteral("5"));
    RptFieldObject *grand = m.ct.cells.at(6);
    m.ct.total(grand);
    // The subtotal in row 1 already holds 5; adding it as well as the data row would give 10.
    QCOMPARE(grand->value, QStringLiteral("5"));
}

void TstCrossTab::headerShowsCaption()
{
    Matrix m(100);
    m.ct.setHeaderVisible(true);
    m.ct.headerBackgroundColor = QColor(10, 20, 30);
    m.ct.setColCount(3);
    m.ct.setRowCount(2);
    // Set before buildMatrix, which fills the header cells. Two entries for three columns check
    // that a missing caption stays empty.
    m.ct.columns = {{"Fork", "", 0}, {"Shock", "", 0}};
    m.ct.buildMatrix();
    QCOMPARE(m.ct.cells.at(0)->value, QStringLiteral("Fork"));
    QCOMPARE(m.ct.cells.at(1)->value, QStringLiteral("Shock"));
    QCOMPARE(m.ct.cells.at(2)->value, QString()); // no caption for the third column
    QCOMPARE(m.ct.cells.at(0)->backgroundColor, QColor(10, 20, 30));
    QCOMPARE(m.ct.cells.at(0)->baseBackgroundColor, QColor(10, 20, 30));
    // A header cell is not totalled.
    m.ct.total(m.ct.cells.at(0));
    QCOMPARE(m.ct.cells.at(0)->value, QStringLiteral("Fork"));
}

// The values differ from the load defaults (row height 20, three columns, totals shown, headers
// hidden), so they can only match after a real round trip.
void TstCrossTab::saveAndLoadBack()
{
    Matrix m(100);
    m.ct.setRowHeight(24);
    m.ct.setColCount(2);
    m.ct.setHeaderVisible(true);
    m.ct.totalBackgroundColor = QColor(1, 2, 3, 4);
    m.ct.dataSourceName = "ds";
    m.ct.columns = {{"A", "x", 0}, {"B", "y", 120}};
    auto doc = QSharedPointer<QDomDocument>::create();
    QDomElement element = doc->createElement(QStringLiteral("TContainerField"));
    doc->appendChild(element);
    m.ct.saveParamToXML(doc, element);
    QCOMPARE(element.attribute("rowHeight"), QStringLiteral("24"));
    QCOMPARE(element.attribute("headerIsVisible"), QStringLiteral("1"));
    QCOMPARE(element.attribute("totalBackgroundColor"), QStringLiteral("rgba(1,2,3,4)"));
    QVERIFY(!element.hasAttribute("dataSourceName"));

    // Has no owner: loading the settings does not need one.
    RptCrossTabObject back;
    back.loadParamFromXML(element);
    QCOMPARE(back.rowHeight(), 24);
    QCOMPARE(back.colCount(), 2);
    QVERIFY(back.isHeaderVisible());
    QVERIFY(!back.isTotalByRowVisible());
    QCOMPARE(back.totalBackgroundColor, QColor(1, 2, 3, 4));
    QCOMPARE(back.columns.size(), 2);
    QCOMPARE(back.columns.at(1).caption, QStringLiteral("B"));
    QCOMPARE(back.columns.at(1).value, QStringLiteral("y"));
    QCOMPARE(back.columns.at(1).width, 120);
    QVERIFY(back.dataSourceName.isEmpty());
}

void TstCrossTab::hostileSizesAreRefused()
{
    Matrix m(100);
    QDomDocument doc;
    // The count fits in an int, so it loads as given and the refusal is left to buildMatrix.
    // Multiplied by the three default rows it would no longer fit.
    QVERIFY(doc.setContent(QStringLiteral("<TContainerField colCount='2000000000'/>")));
    m.ct.loadParamFromXML(doc.documentElement());
    // Must be registered before the call that warns; Qt Test also fails the test if the message
    // never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cross-tab of .* refused"));
    m.ct.buildMatrix();
    QVERIFY(!m.ct.isMatrixBuilt());
    QVERIFY(m.ct.cells.isEmpty());

    Matrix none(100);
    // With no columns there is nothing to build, and the matrix stays unbuilt.
    none.ct.setColCount(0);
    none.ct.buildMatrix();
    QVERIFY(!none.ct.isMatrixBuilt());
}

// With a row height of 0 no rows per part can be worked out, so everything counts as one part:
// header, four data rows, subtotal.
void TstCrossTab::zeroRowHeightIsGuarded()
{
    Matrix m(100);
    m.ct.setRowHeight(0);
    m.ct.setHeaderVisible(true);
    m.ct.setSubTotalVisible(true);
    QCOMPARE(m.ct.visibleRowCount(), 0);
    QCOMPARE(m.ct.parts(), 1);
    m.ct.setRowCount(4); // one part: one header and one subtotal row
    QCOMPARE(m.ct.rowCount(), 6);
    m.ct.buildMatrix();
    QVERIFY(m.ct.isHeaderField(m.ct.cells.at(0)));
    QVERIFY(!m.ct.isHeaderField(m.ct.cells.at(m.ct.colCount())));
    // The last cell is in row 5; only the header row before it is taken off, which leaves 4.
    QCOMPARE(m.ct.fieldRow(m.ct.cells.last(), false), m.ct.rowCount() - 2);
}

void TstCrossTab::copyKeepsCellsWithOriginal()
{
    Matrix m(100);
    m.ct.setColCount(2);
    m.ct.setRowCount(2);
    m.ct.buildMatrix();
    // The copy takes the settings but no cells, so it has to build its own matrix while the
    // original keeps its four.
    RptCrossTabObject copy(m.ct);
    QVERIFY(copy.cells.isEmpty());
    QVERIFY(!copy.isMatrixBuilt());
    QCOMPARE(copy.colCount(), 2);
    QCOMPARE(m.ct.cells.size(), 4);
}

QTEST_MAIN(TstCrossTab)
#include "tst_crosstab.moc"

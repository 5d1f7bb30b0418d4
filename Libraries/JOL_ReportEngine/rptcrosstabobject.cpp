/*
 * Lays out a cross-tab as a flat, row-by-row list of label fields and works out what each cell is
 * from its position alone. A cell's index gives its row (index / m_colCount) and column (index %
 * m_colCount), and the owner's height decides how the rows split into page parts. Settings come
 * first, then setRowCount, then buildMatrix, because the build already classifies cells by the
 * flags and counts. total reads the other cells' values, so it belongs after those have been
 * filled in.
 */
#include "rptcrosstabobject.h"

#include "rptfieldobject.h"
#include "rptname.h"
#include "rptxmlattr.h"

#include <QDebug>

#include <cmath>

RptCrossTabObject::RptCrossTabObject()
{
    qRegisterMetaType<RptCrossTabObject>("RptCrossTabObject");
}

RptCrossTabObject::RptCrossTabObject(const RptCrossTabObject &other)
{
    *this = other;
}

RptCrossTabObject &RptCrossTabObject::operator=(const RptCrossTabObject &other)
{
    // Self-assignment would otherwise delete the object's own cells in clearCells.
    if (this == &other)
        return *this;
    clearCells();
    geometry = other.geometry;
    owner = other.owner;
    columns = other.columns;
    dataSourceName = other.dataSourceName;
    totalBackgroundColor = other.totalBackgroundColor;
    headerBackgroundColor = other.headerBackgroundColor;
    m_colCount = other.m_colCount;
    m_rowCount = other.m_rowCount;
    m_rowHeight = other.m_rowHeight;
    // The copy holds no cells, so it starts as not built and needs its own buildMatrix call.
    m_processedCount = 0;
    m_matrixBuilt = false;
    m_totalByRowVisible = other.m_totalByRowVisible;
    m_totalByColumnVisible = other.m_totalByColumnVisible;
    m_subTotalVisible = other.m_subTotalVisible;
    m_headerVisible = other.m_headerVisible;
    return *this;
}

RptCrossTabObject::~RptCrossTabObject()
{
    clearCells();
}

void RptCrossTabObject::clearCells()
{
    // The members are emptied before the fields are deleted, so neither the list nor the index
    // holds a pointer to a dying field.
    const QList<RptFieldObject *> old = std::move(cells);
    cells.clear();
    m_cellIndex.clear();
    qDeleteAll(old);
}

// Uses the owner's height, the row height and the visibility flags as they are now, so set those
// first; later changes do not adjust m_rowCount. With 5 visible rows, n = 12 and only the header
// on, perPart is ceil(12 / 5) = 3 and the matrix gets 15 rows.
void RptCrossTabObject::setRowCount(int n)
{
    m_rowCount = n;
    const int visible = visibleRowCount();
    // Without a whole row per part the matrix is one part.
    const int perPart = visible > 0 ? int(std::ceil(double(n) / double(visible))) : 1;
    if (m_subTotalVisible)
        m_rowCount += perPart;
    if (m_headerVisible)
        m_rowCount += perPart;
    if (m_totalByColumnVisible)
        m_rowCount += 1;
}

int RptCrossTabObject::cellIndex(const RptFieldObject *field) const
{
    return m_cellIndex.value(field, -1);
}

// With 5 visible rows, matrix row 7 is row 2 of its part, and partOf puts it in part 1; both count
// from 0.
int RptCrossTabObject::rowInPart(int row) const
{
    const int visible = visibleRowCount();
    return visible > 0 ? row % visible : row;
}

int RptCrossTabObject::partOf(int row) const
{
    const int visible = visibleRowCount();
    return visible > 0 ? row / visible : 0;
}

int RptCrossTabObject::fieldRow(const RptFieldObject *field, bool real) const
{
    const int index = cellIndex(field);
    if (index < 0 || m_colCount <= 0)
        return -1;
    const int row = index / m_colCount;
    if (real)
        return row;
    // Takes off the header rows up to and including this part, and the subtotal rows of the parts
    // before it. With 5 visible rows and both kinds on, row 7 is in part 1 and gives 7 - 2 - 1 =
    // 4. The number has meaning for data cells only: subtotal row 4 would give 3, the same as the
    // first data row of the next part.
    const int part = partOf(row);
    int dataRow = row;
    if (m_headerVisible)
        dataRow -= part + 1;
    if (m_subTotalVisible)
        dataRow -= part;
    return dataRow;
}

int RptCrossTabObject::fieldCol(const RptFieldObject *field) const
{
    const int index = cellIndex(field);
    if (index < 0 || m_colCount <= 0)
        return -1;
    return index % m_colCount;
}

bool RptCrossTabObject::isHeaderField(const RptFieldObject *field) const
{
    const int row = fieldRow(field, true);
    return row >= 0 && m_headerVisible && rowInPart(row) == 0;
}

// A cell is a total through its column, through the bottom row or as a part's subtotal. A header
// cell in the row-total column counts as a total too, so callers that treat headers differently
// must test for both.
bool RptCrossTabObject::isTotalField(const RptFieldObject *field) const
{
    const int row = fieldRow(field, true);
    if (row < 0)
        return false;
    const int col = fieldCol(field);
    if (m_totalByRowVisible && col == m_colCount - 1)
        return true;
    if (m_totalByColumnVisible && row == m_rowCount - 1)
        return true;
    if (m_subTotalVisible) {
        const int visible = visibleRowCount();
        if (visible > 0 && rowInPart(row) == visible - 1)
            return true;
        // A last part that is not full ends before row visible - 1, so its subtotal is found from
        // the bottom, one row higher when the column total takes the last row. With 5 visible
        // rows, 8 rows in all and both kinds on, rows 4 and 6 are subtotals and row 7 is the
        // total.
        if (!m_totalByColumnVisible && row == m_rowCount - 1)
            return true;
        if (m_totalByColumnVisible && row == m_rowCount - 2)
            return true;
    }
    return false;
}

void RptCrossTabObject::header(RptFieldObject *field) const
{
    const int col = fieldCol(field);
    if (col >= 0 && col < columns.size())
        field->value = columns.at(col).caption;
}

double RptCrossTabObject::cellNumber(int index) const
{
    // Text that is not a number counts as 0, so an empty cell leaves a sum unchanged.
    bool ok = false;
    const double v = cells.at(index)->value.toDouble(&ok);
    return ok ? v : 0.0;
}

void RptCrossTabObject::total(RptFieldObject *field) const
{
    const int index = cellIndex(field);
    // The header cell above the row totals also passes isTotalField; it must not be overwritten
    // with a sum.
    if (index < 0 || isHeaderField(field))
        return;
    const int row = index / m_colCount;
    const int col = index % m_colCount;
    const int count = cells.size();
    double sum = 0;
    // A cell in the last column adds up the rest of its row: with 3 columns, index 5 sums cells 3
    // and 4. The qMin covers a last row that is not complete.
    if (col == m_colCount - 1) {
        for (int i = row * m_colCount; i < qMin(count, (row + 1) * m_colCount); ++i) {
            if (i != index)
                sum += cellNumber(i);
        }
    } else {
        const bool lastRow = row == m_rowCount - 1;
        const int part = partOf(row);
        // Walks down one column in steps of m_colCount. Total cells are left out so that no amount
        // is counted twice; the bottom row takes in all parts, other rows only their own.
        for (int i = col; i < count; i += m_colCount) {
            if (isTotalField(cells.at(i)))
                continue;
            if (!lastRow && partOf(i / m_colCount) != part)
                continue;
            sum += cellNumber(i);
        }
    }
    field->value = QString::number(sum, 'g', 6);
}

void RptCrossTabObject::addField(RptFieldObject *field)
{
    // The index is the list size before the append; swapping the two lines would shift every
    // lookup by one cell.
    m_cellIndex.insert(field, cells.size());
    cells.append(field);
}

void RptCrossTabObject::buildMatrix()
{
    clearCells();
    m_processedCount = 0;
    if (m_colCount <= 0 || m_rowCount <= 0)
        return;
    // The product is taken in 64 bits because it could overflow an int before the comparison: 1000
    // columns by 3000000 rows is 3000000000.
    if (m_colCount > maxColumns || qint64(m_colCount) * m_rowCount > maxCells) {
        qWarning().noquote() << QStringLiteral("Cross-tab of %1 x %2 cells refused").arg(m_colCount).arg(m_rowCount);
        return;
    }
    const int defaultWidth = geometry.width() / m_colCount;
    for (int r = 0; r < m_rowCount; ++r) {
        // Cells start at the matrix box's left edge, as their tops start at its top.
        qint64 left = geometry.left();
        const int top = int(float(geometry.top()) + float(r) * float(m_rowHeight));
        for (int c = 0; c < m_colCount; ++c) {
            auto *cell = new RptFieldObject();
            cell->matrixOwner = this;
            cell->type = RptName::label;
            cell->setName(QStringLiteral("f%1%2").arg(c).arg(r));
            // Columns without a definition or with width 0 get an equal share of the box, such as
            // 500 / 3 = 166.
            const int width = c < columns.size() && columns.at(c).width != 0 ? columns.at(c).width : defaultWidth;
            const int l = RptFieldObject::edge(left, 0);
            cell->geometry.setCoords(l, top, RptFieldObject::edge(l, qint64(width) - 1),
                                     RptFieldObject::edge(top, qint64(m_rowHeight) - 1));
            // left is a 64-bit sum, so many wide columns cannot overflow it.
            left += width;
            // Must come before the tests below, which find the cell through m_cellIndex and would
            // answer false for an unlisted field.
            addField(cell);
            // Totals are tested first, so a header cell in the row-total column takes the total
            // colour and no caption.
            if (isTotalField(cell)) {
                cell->setBackgroundColor(totalBackgroundColor);
                cell->alignment = Qt::AlignHCenter | Qt::AlignVCenter;
            } else if (isHeaderField(cell)) {
                cell->setBackgroundColor(headerBackgroundColor);
                header(cell);
                cell->alignment = Qt::AlignHCenter | Qt::AlignVCenter;
            } else {
                cell->alignment = Qt::AlignLeft;
            }
        }
    }
    m_matrixBuilt = true;
}

int RptCrossTabObject::visibleRowCount() const
{
    // 0 tells callers not to split the rows. Otherwise partial rows are dropped: height 110 with
    // rows of 20 gives 5.
    if (!owner || m_rowHeight <= 0)
        return 0;
    return owner->getHeight() / m_rowHeight;
}

int RptCrossTabObject::parts() const
{
    const int visible = visibleRowCount();
    if (visible <= 0)
        return 1;
    return int(std::ceil(double(m_rowCount) / double(visible)));
}

void RptCrossTabObject::loadParamFromXML(const QDomElement &element)
{
    using namespace RptXml;
    m_rowHeight = intAttr(element, "rowHeight", "20");
    // Stored directly, since saveParamToXML writes the count with the row-total column included;
    // setColCount would add that column again on each load.
    m_colCount = intAttr(element, "colCount", "3");
    m_totalByColumnVisible = intAttr(element, "totalByColVisible", "1") != 0;
    m_totalByRowVisible = intAttr(element, "totalByRowVisible", "1") != 0;
    m_subTotalVisible = intAttr(element, "subtotalIsVisible") != 0;
    m_headerVisible = intAttr(element, "headerIsVisible") != 0;
    totalBackgroundColor = colorFromString(textAttr(element, "totalBackgroundColor", "rgba(255,255,255,255)"));
    headerBackgroundColor = colorFromString(textAttr(element, "headerBackgroundColor", "rgba(255,255,255,255)"));
    dataSourceName = textAttr(element, "dataSourceName");
    columns.clear();
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QDomElement c = n.toElement();
        // Columns are matched to cells by position, so the order of the child nodes matters.
        columns.append(RptCrossTabColumn{textAttr(c, "caption"), textAttr(c, "value"), intAttr(c, "width", "0")});
    }
}

void RptCrossTabObject::saveParamToXML(QSharedPointer<QDomDocument> document, QDomElement &element) const
{
    element.setAttribute(QStringLiteral("rowHeight"), QString::number(m_rowHeight));
    element.setAttribute(QStringLiteral("colCount"), QString::number(m_colCount));
    auto flag = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    element.setAttribute(QStringLiteral("totalByColVisible"), flag(m_totalByColumnVisible));
    element.setAttribute(QStringLiteral("totalByRowVisible"), flag(m_totalByRowVisible));
    element.setAttribute(QStringLiteral("subtotalIsVisible"), flag(m_subTotalVisible));
    element.setAttribute(QStringLiteral("headerIsVisible"), flag(m_headerVisible));
    element.setAttribute(QStringLiteral("totalBackgroundColor"), colorToString(totalBackgroundColor));
    element.setAttribute(QStringLiteral("headerBackgroundColor"), colorToString(headerBackgroundColor));
    // Only a document can create the child elements, so without one just the attributes are
    // written. Columns are appended, so the element should not hold any yet.
    if (!document)
        return;
    for (const RptCrossTabColumn &column : columns) {
        QDomElement c = document->createElement(QStringLiteral("Column"));
        c.setAttribute(QStringLiteral("caption"), column.caption);
        c.setAttribute(QStringLiteral("value"), column.value);
        c.setAttribute(QStringLiteral("width"), QString::number(column.width));
        element.appendChild(c);
    }
}

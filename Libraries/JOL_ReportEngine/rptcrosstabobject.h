#pragma once

#include "jolreportengine_global.h"

#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include <vector>

class RptFieldObject;

// One column of a cross-tab ("Column" child of a crossTab field).
struct JOL_REPORTENGINE_EXPORT RptCrossTabColumn
{
    QString caption;
    QString value;
    int width = 0;
};

// One value collected for a cross-tab; the position numbers are the engine's to fill.
struct JOL_REPORTENGINE_EXPORT RptTabElement
{
    RptFieldObject *field = nullptr;
    QVariant value;
    int row = 0;
    int col = 0;
};

// The matrix of a crossTab field: its settings as read from the template, its cells (plain
// label fields, row by row), their classification into header, total and data cells, the
// totals and the split of the rows into page parts of visibleRowCount() rows.
class JOL_REPORTENGINE_EXPORT RptCrossTabObject
{
public:
    RptCrossTabObject();
    // A copy takes the settings only: the cells stay with the original, which owns them.
    RptCrossTabObject(const RptCrossTabObject &other);
    RptCrossTabObject &operator=(const RptCrossTabObject &other);
    ~RptCrossTabObject();

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int value) { m_rowHeight = value; }
    int colCount() const { return m_colCount; }
    void setColCount(int value) { m_colCount = m_totalByRowVisible ? value + 1 : value; }
    int rowCount() const { return m_rowCount; }
    // Stores n plus the header, subtotal and total rows the settings add.
    void setRowCount(int n);
    bool isTotalByRowVisible() const { return m_totalByRowVisible; }
    void setTotalByRowVisible(bool value) { m_totalByRowVisible = value; }
    bool isTotalByColumnVisible() const { return m_totalByColumnVisible; }
    void setTotalByColumnVisible(bool value) { m_totalByColumnVisible = value; }
    bool isSubTotalVisible() const { return m_subTotalVisible; }
    void setSubTotalVisible(bool value) { m_subTotalVisible = value; }
    bool isHeaderVisible() const { return m_headerVisible; }
    void setHeaderVisible(bool value) { m_headerVisible = value; }
    int processedCount() const { return m_processedCount; }
    void setProcessedCount(int value) { m_processedCount = value; }
    bool isMatrixBuilt() const { return m_matrixBuilt; }
    // Rows per page part: the owner's height in whole rows.
    int visibleRowCount() const;
    // Number of page parts the matrix needs; 1 when the owner is lower than one row.
    int parts() const;
    // Row of a cell (real) or its data-row index without header and subtotal rows; -1 for a
    // field that is not a cell.
    int fieldRow(const RptFieldObject *field, bool real) const;
    int fieldCol(const RptFieldObject *field) const;
    bool isHeaderField(const RptFieldObject *field) const;
    bool isTotalField(const RptFieldObject *field) const;
    // A header cell shows its column's caption.
    void header(RptFieldObject *field) const;
    // Computes a total cell's value from the other cells' values.
    void total(RptFieldObject *field) const;
    // Appends a cell; the cross-tab then owns it.
    void addField(RptFieldObject *field);
    // Creates the cells; a matrix larger than maxCells (or wider than maxColumns) is refused.
    void buildMatrix();
    void addElement(const RptTabElement &element) { elements.push_back(element); }
    // Reads the settings and columns from the crossTab field element.
    void loadParamFromXML(const QDomElement &element);
    // Writes the settings and columns as attributes and "Column" children of the element.
    void saveParamToXML(QSharedPointer<QDomDocument> document, QDomElement &element) const;

    // Bounds of a matrix built from a template (the column count comes straight from it).
    static constexpr int maxColumns = 1000;
    static constexpr int maxCells = 100000;

    QRect geometry = QRect(0, 0, 500, 500);
    QList<RptFieldObject *> cells;
    RptFieldObject *owner = nullptr;
    QList<RptCrossTabColumn> columns;
    QString dataSourceName;
    QColor totalBackgroundColor = Qt::white;
    QColor headerBackgroundColor = Qt::white;
    std::vector<RptTabElement> elements;

protected:
    void clearCells();
    // Row within the page part; the row itself when the owner holds no whole row.
    int rowInPart(int row) const;
    int partOf(int row) const;
    int cellIndex(const RptFieldObject *field) const;
    double cellNumber(int index) const;

    QHash<const RptFieldObject *, int> m_cellIndex;
    int m_colCount = 3;
    int m_rowCount = 3;
    int m_rowHeight = 20;
    int m_processedCount = 0;
    bool m_matrixBuilt = false;
    bool m_totalByRowVisible = false;
    bool m_totalByColumnVisible = false;
    bool m_subTotalVisible = false;
    bool m_headerVisible = false;
};
Q_DECLARE_METATYPE(RptCrossTabObject)

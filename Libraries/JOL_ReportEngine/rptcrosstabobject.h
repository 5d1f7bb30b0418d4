#pragma once

#include "jolreportengine_global.h"

#include <QColor>
#include <QDomElement>
#include <QList>
#include <QMetaType>
#include <QRect>
#include <QString>

class RptFieldObject;

// One column of a cross-tab ("Column" child of a crossTab field).
struct JOL_REPORTENGINE_EXPORT RptCrossTabColumn
{
    QString caption;
    QString value;
    int width = 0;
};

// The matrix of a crossTab field: its settings as read from the template and its cells.
// Building the cells, totals and the page split of the matrix are added with the layout.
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
    // Appends a cell; the cross-tab then owns it.
    void addField(RptFieldObject *field) { cells.append(field); }
    // Reads the settings and columns from the crossTab field element.
    void loadParamFromXML(const QDomElement &element);

    QRect geometry = QRect(0, 0, 500, 500);
    QList<RptFieldObject *> cells;
    RptFieldObject *owner = nullptr;
    QList<RptCrossTabColumn> columns;
    QString dataSourceName;
    QColor totalBackgroundColor = Qt::white;
    QColor headerBackgroundColor = Qt::white;

protected:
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

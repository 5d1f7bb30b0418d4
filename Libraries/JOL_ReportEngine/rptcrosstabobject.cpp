#include "rptcrosstabobject.h"

#include "rptfieldobject.h"
#include "rptname.h"
#include "rptxmlattr.h"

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
    if (this == &other)
        return *this;
    qDeleteAll(cells);
    cells.clear();
    geometry = other.geometry;
    owner = other.owner;
    columns = other.columns;
    dataSourceName = other.dataSourceName;
    totalBackgroundColor = other.totalBackgroundColor;
    headerBackgroundColor = other.headerBackgroundColor;
    m_colCount = other.m_colCount;
    m_rowCount = other.m_rowCount;
    m_rowHeight = other.m_rowHeight;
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
    qDeleteAll(cells);
}

int RptCrossTabObject::visibleRowCount() const
{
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
        columns.append(RptCrossTabColumn{textAttr(c, "caption"), textAttr(c, "value"), intAttr(c, "width", "0")});
    }
}

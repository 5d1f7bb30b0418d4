/*
 * Fills a band of a report page from its XML element and owns the fields made from that element's
 * child nodes. addField makes the band the field's parent and keeps the list free of fields that
 * are deleted elsewhere.
 */
#include "rptbandobject.h"

#include "rptfieldobject.h"
#include "rptpageobject.h"
#include "rptxmlattr.h"

#include <QQmlEngine>

RptBandObject::RptBandObject(QObject *parent) : QObject(parent)
{
    // Without this the QML engine could garbage-collect a band that was handed to a script.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

RptBandObject::~RptBandObject()
{
    // Each deleted field emits destroyed, and the handler set in addField then edits fields.
    // Emptying the list first keeps qDeleteAll from walking a list that changes.
    const QList<RptFieldObject *> owned = std::move(fields);
    fields.clear();
    qDeleteAll(owned);
}

void RptBandObject::addField(RptFieldObject *field)
{
    field->setParent(this);
    field->band = this;
    fields.append(field);
    // A script may delete a field (deleteLater is reachable from scripts).
    connect(field, &QObject::destroyed, this, [this, field] { fields.removeAll(field); });
}

void RptBandObject::loadFromXML(const QDomElement &element)
{
    using namespace RptXml;
    name = textAttr(element, "name");
    realHeight = intAttr(element, "height");
    height = intAttr(element, "height");
    width = intAttr(element, "width");
    left = intAttr(element, "left");
    right = intAttr(element, "right");
    groupingField = textAttr(element, "groupingField");
    groupLevel = intAttr(element, "groupLevel", "0");
    showInGroup = intAttr(element, "showInGroup", "0") != 0;
    startNewNumeration = intAttr(element, "startNewNumeration", "0") != 0;
    startNewPage = intAttr(element, "startNewPage", "0") != 0;
    bandNo = intAttr(element, "bandNo", "1");
    dsName = textAttr(element, "dataSourceName");
    sortDataInGroup = true;
    groupHeaderEachlevel = false;
    type = RptName::BandType(RptName::bandTypeFromName(textAttr(element, "type")));

    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        auto *field = new RptFieldObject(this);
        addField(field);
        // Set page before loading: the field gets its report here, ahead of its own loadFromXML,
        // or null without a page.
        field->report = page ? page->report : nullptr;
        field->loadFromXML(n.toElement());
    }
}

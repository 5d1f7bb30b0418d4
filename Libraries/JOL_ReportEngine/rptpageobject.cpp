/*
 * Builds a template page from XML and answers searches over its bands and fields. Loading creates
 * a band for each matching child element, registers it with the page and then lets it read its own
 * element, so bands are listed in template order. The lookups walk that list and return the first
 * match, or null. The cross-tab helpers collect their fields from the same list to reset progress
 * or count parts.
 */
#include "rptpageobject.h"

#include "rptbandobject.h"
#include "rptcrosstabobject.h"
#include "rptfieldobject.h"
#include "rptimage.h"
#include "rptxmlattr.h"

#include <QImage>
#include <QQmlEngine>

RptPageObject::RptPageObject(RptEngine *report, QObject *parent)
    : QObject(parent), report(report)
{
    // Scripts reach pages through the report object; the engine, not the garbage collector,
    // decides when they die.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

RptPageObject::~RptPageObject()
{
    // Deleting a band emits destroyed, whose handler edits bandList. Moving the bands to a local
    // list first keeps that handler from changing the list being walked here.
    const BandList bands = std::move(bandList);
    bandList.clear();
    qDeleteAll(bands);
}

void RptPageObject::appendBand(RptBandObject *band)
{
    band->setParent(this);
    band->page = this;
    bandList.append(band);
    // A script may delete a band (deleteLater is reachable from scripts): never keep a
    // dangling pointer in the list.
    connect(band, &QObject::destroyed, this, [this, band] { bandList.removeAll(band); });
}

void RptPageObject::loadFromXML(const QDomElement &element)
{
    using namespace RptXml;
    // A missing attribute decodes to an empty array, which leaves the pixmap null, as does an
    // image that cannot be decoded.
    const QByteArray wm = QByteArray::fromBase64(element.attribute(QStringLiteral("watermarkPixmap")).toLatin1());
    watermarkPixmap = QPixmap();
    if (!wm.isEmpty()) {
        // QImage, unlike QPixmap, may be decoded off the GUI thread; the conversion is cheap.
        const QImage img = RptImage::decode(wm, "PNG");
        if (!img.isNull())
            watermarkPixmap = QPixmap::fromImage(img);
    }
    pageHeight = intAttr(element, "pageHeight");
    pageWidth = intAttr(element, "pageWidth");
    marginsLeft = intAttr(element, "marginsLeft");
    marginsRight = intAttr(element, "marginsRight");
    marginsTop = intAttr(element, "marginsTop");
    marginsBottom = intAttr(element, "marginsBottom");
    orientation = intAttr(element, "orientation");
    pageNo = intAttr(element, "pageNo");
    border = intAttr(element, "border") != 0;
    borderWidth = intAttr(element, "borderWidth");
    borderColor = colorFromString(textAttr(element, "borderColor"));
    borderStyle = textAttr(element, "borderStyle");
    watermark = intAttr(element, "watermark", "0") != 0;
    watermarkOpacity = float(realAttr(element, "watermarkOpacity", "0.5"));

    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement() || n.toElement().tagName() != QLatin1String("ReportBand"))
            continue;
        auto *band = new RptBandObject(this);
        // Registering comes before loading, so the band already has its parent and page pointer
        // while it reads its element.
        appendBand(band);
        band->loadFromXML(n.toElement());
    }
}

RptBandObject *RptPageObject::getBand(const QString &name) const
{
    for (RptBandObject *band : bandList) {
        if (band->name == name)
            return band;
    }
    return nullptr;
}

RptFieldObject *RptPageObject::findFieldObjectByName(const QString &name) const
{
    for (RptBandObject *band : bandList) {
        for (RptFieldObject *field : band->fields) {
            if (field->objectName() == name)
                return field;
        }
    }
    return nullptr;
}

// The level counts only for group footers: with footers numbered 1 at levels 1 and 2, asking for
// number 1, level 2 skips the first. Page headers and footers, the title and the summary ignore
// both number and level.
RptBandObject *RptPageObject::findBand(int bandType, int bandNo, int level) const
{
    for (RptBandObject *band : bandList) {
        if (band->type != bandType)
            continue;
        switch (bandType) {
        case RptName::DataGroupFooter:
            if (band->bandNo == bandNo && band->groupLevel == level)
                return band;
            break;
        case RptName::MasterHeader:
        case RptName::DataGroupHeader:
        case RptName::MasterData:
        case RptName::MasterFooter:
            if (band->bandNo == bandNo)
                return band;
            break;
        default:
            return band;
        }
    }
    return nullptr;
}

// Returns the highest number, not a count: bands numbered 1 and 3 give 3. Without a band of this
// type the result is 0.
int RptPageObject::maxBandNo(int bandType) const
{
    int result = 0;
    for (RptBandObject *band : bandList) {
        if (band->type == bandType && band->bandNo > result)
            result = band->bandNo;
    }
    return result;
}

QList<RptFieldObject *> RptPageObject::crossTabFields() const
{
    QList<RptFieldObject *> result;
    for (RptBandObject *band : bandList) {
        for (RptFieldObject *field : band->fields) {
            if (field->type == RptName::crossTab)
                result.append(field);
        }
    }
    return result;
}

// Sets the processed count of every cross-tab on the page back to 0, passing over fields that have
// no cross-tab object.
void RptPageObject::resetCrossTabs()
{
    for (RptFieldObject *field : crossTabFields()) {
        if (field->crossTab)
            field->crossTab->setProcessedCount(0);
    }
}

// The first cross-tab field in band order decides for the whole page; later ones are not
// consulted. 0 means there is none, or that the first has no cross-tab object.
int RptPageObject::crossTabParts() const
{
    const QList<RptFieldObject *> fields = crossTabFields();
    if (fields.isEmpty() || !fields.first()->crossTab)
        return 0;
    return fields.first()->crossTab->parts();
}

#pragma once

#include "jolreportengine_global.h"
#include "rptname.h"

#include <QColor>
#include <QDomElement>
#include <QList>
#include <QObject>
#include <QPixmap>

class RptBandObject;
class RptDsAbstract;
class RptEngine;
class RptFieldObject;
class RptSql;

using BandList = QList<RptBandObject *>;
Q_DECLARE_METATYPE(BandList)

// One page of a report template ("Report" element): its paper, margins, frame, watermark and
// bands. Scripts see the properties and invokable methods.
class JOL_REPORTENGINE_EXPORT RptPageObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int pageNo MEMBER pageNo)
    Q_PROPERTY(int orientation MEMBER orientation)
    Q_PROPERTY(BandList bandList READ getBandList)
    Q_PROPERTY(bool border MEMBER border)

public:
    explicit RptPageObject(RptEngine *report = nullptr, QObject *parent = nullptr);
    ~RptPageObject() override;

    // Reads a "Report" element; every member with an attribute is set from it.
    void loadFromXML(const QDomElement &element);

    Q_INVOKABLE RptBandObject *getBand(const QString &name) const;
    Q_INVOKABLE RptFieldObject *findFieldObjectByName(const QString &name) const;
    Q_INVOKABLE void setVisible(bool value) { visible = value; }

    // First band of the type (and, for data bands, number; for group footers, level too).
    RptBandObject *findBand(int bandType, int bandNo, int level) const;
    int maxBandNo(int bandType) const;
    QList<RptFieldObject *> crossTabFields() const;
    void resetCrossTabs();
    int crossTabParts() const;
    bool isVisible() const { return visible; }
    quint16 pageCount() const { return m_pageCount; }
    void setPageCount(quint16 count) { m_pageCount = count; }

    BandList getBandList() const { return bandList; }

    int pageNo = 0;
    int orientation = 0;
    int pageHeight = 1188;
    int pageWidth = 840;
    int marginsLeft = 40;
    int marginsRight = 40;
    int marginsTop = 40;
    int marginsBottom = 40;
    bool border = false;
    int borderWidth = 1;
    QColor borderColor = Qt::black;
    QString borderStyle = QStringLiteral("solid");
    bool watermark = false;
    float watermarkOpacity = 1.0f;
    QPixmap watermarkPixmap;
    RptDsAbstract *dataSource = nullptr;
    RptSql *sqlDataSource = nullptr;
    RptSqlConnection sqlConnection;
    BandList bandList;
    RptEngine *report = nullptr;
    bool visible = true;

private:
    void appendBand(RptBandObject *band);

    quint16 m_pageCount = 0;
};

using PageList = QList<RptPageObject *>;
Q_DECLARE_METATYPE(PageList)

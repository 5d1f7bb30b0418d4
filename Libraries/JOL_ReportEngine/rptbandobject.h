#pragma once

#include "jolreportengine_global.h"
#include "rptname.h"

#include <QDomElement>
#include <QList>
#include <QObject>

class RptFieldObject;
class RptPageObject;

// One band of a template page ("ReportBand" element) with its fields in document order.
class JOL_REPORTENGINE_EXPORT RptBandObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString groupingField MEMBER groupingField)
    Q_PROPERTY(bool startNewPage MEMBER startNewPage)
    Q_PROPERTY(bool showInGroup MEMBER showInGroup)
    Q_PROPERTY(bool startNewNumeration MEMBER startNewNumeration)
    Q_PROPERTY(int groupLevel MEMBER groupLevel)
    Q_PROPERTY(int realHeight MEMBER realHeight)
    Q_PROPERTY(int height MEMBER height)
    Q_PROPERTY(int bandNo MEMBER bandNo)
    Q_PROPERTY(QString dsName MEMBER dsName)
    Q_PROPERTY(bool sortDataInGroup MEMBER sortDataInGroup)
    Q_PROPERTY(bool groupHeaderEachlevel MEMBER groupHeaderEachlevel)

public:
    explicit RptBandObject(QObject *parent = nullptr);
    ~RptBandObject() override;

    // Reads a "ReportBand" element and creates one field per child node.
    void loadFromXML(const QDomElement &element);

    Q_INVOKABLE void setStartNewPage(bool value) { startNewPage = value; }

    // Appends a field the band then owns (used by the loader and by code building bands).
    void addField(RptFieldObject *field);

    QString name;
    QString groupingField;
    bool showInGroup = false;
    bool groupHeaderEachlevel = false;
    bool startNewPage = false;
    bool startNewNumeration = false;
    bool sortDataInGroup = false;
    int groupLevel = 0;
    int realHeight = 0;
    int height = 0;
    int width = 0;
    int left = 0;
    int right = 0;
    RptName::BandType type = RptName::BandType(0);
    int bandNo = 0;
    QString dsName;
    QList<RptFieldObject *> fields;
    RptPageObject *page = nullptr;
};

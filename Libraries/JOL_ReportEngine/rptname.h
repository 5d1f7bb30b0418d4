#pragma once

#include "jolreportengine_global.h"

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

// Enumerations and records shared by the report template objects, the engine and its host.
// The numbers are those the template files and other programs rely on.
namespace RptName {

enum BandType {
    PageHeader = 1,
    ReportTitle = 2,
    MasterHeader = 3,
    DataGroupHeader = 4,
    MasterData = 5,
    DataGroupFooter = 6,
    MasterFooter = 7,
    ReportSummary = 8,
    PageFooter = 9
};

// "reactangle" and "roundedReactangle" are spelled as the template files spell them.
enum FieldType {
    label = 0,
    labelImage = 1,
    textRich = 2,
    image = 3,
    diagram = 4,
    reactangle = 5,
    roundedReactangle = 6,
    circle = 7,
    triangle = 8,
    rhombus = 9,
    line = 10,
    barcode = 11,
    DatabaseImage = 12,
    crossTab = 13
};

enum HiType { bold = 0, italic = 1, underline = 2, strikeout = 3, fontColor = 4, backgroundColor = 5 };

// Template name of a band type; empty for a band without type.
JOL_REPORTENGINE_EXPORT QString bandTypeName(int type);
// Band type of a template name; 0 when the name is not one of the nine.
JOL_REPORTENGINE_EXPORT int bandTypeFromName(const QString &name);

} // namespace RptName

// Record count of one data band, asked of the host at the start of a print.
struct JOL_REPORTENGINE_EXPORT DataSetInfo
{
    QString dsName;
    int reportPage = 0;
    int dataBandNo = 0;
    int recordCount = 0;
};
Q_DECLARE_METATYPE(DataSetInfo)

// SQL connection settings of one report page (from the host or from an "SQL" data source).
struct JOL_REPORTENGINE_EXPORT RptSqlConnection
{
    bool active = false;
    int reportPage = 0;
    QString dsName;
    QString dbType;
    QString dbName;
    QString dbHost;
    QString dbUser;
    QString dbPassword;
    int dbPort = 0;
    QString dbConnectionName;
    QString sqlQuery;
    QString dbCoding;
    QString charsetCoding;
};

// Data of a diagram field, exchanged with the host before the diagram is drawn.
struct JOL_REPORTENGINE_EXPORT GraphValue
{
    QString caption;
    double x = 0;
    double y = 0;
};

struct JOL_REPORTENGINE_EXPORT GraphData
{
    QList<GraphValue> values;
    QColor color;
    QString graphDS;
    QString caption;
};
using GraphDataList = QList<GraphData>;
Q_DECLARE_METATYPE(GraphDataList)

// One variable value met while laying out records; the aggregates read these.
struct JOL_REPORTENGINE_EXPORT ValueEntry
{
    QString name;
    QVariant value;
    int recNo = 0;
    int reportPage = 0;
};

// One record of a grouped data band with its grouping keys.
struct JOL_REPORTENGINE_EXPORT GroupSortEntry
{
    int recNo = 0;
    QString key1;
    QString key2;
    QString key3;
};

// Colour text of report templates: "rgba(R,G,B,A)".
JOL_REPORTENGINE_EXPORT QString colorToString(const QColor &color);
JOL_REPORTENGINE_EXPORT QColor colorFromString(const QString &text);

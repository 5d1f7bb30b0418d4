#pragma once

#include "jolreportengine_global.h"
#include "rptbandobject.h"
#include "rptfieldobject.h"
#include "rptname.h"
#include "rptpageobject.h"

#include <QDomDocument>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPrinter>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtCharts/QChart>

class QPainter;
class QTextDocument;
class RptScriptEngine;

// The report engine: loads an XML report template into page, band and field objects, asks
// its host for values through signals (answered by direct connections that fill the
// reference arguments) and computes the text of every field.
//
// A host constructs the engine on the thread that renders, connects setDSInfo, setValue and
// setValueImage, optionally sets its SQL connection and record counts, loads a template and
// starts one output. Templates are outside input: their SQL data sources run only after
// allowSqlDataSources(true), their plugin data sources load only libraries inside the folder
// given to allowPluginDataSources(), and their scripts see a restricted report object and are
// interrupted when they run longer than the script timeout.
class JOL_REPORTENGINE_EXPORT RptEngine : public QObject
{
    Q_OBJECT
    Q_PROPERTY(PageList pageList READ getPageList)

public:
    explicit RptEngine(QObject *parent = nullptr);
    ~RptEngine() override;

    // --- Life and template -------------------------------------------------------------------
    void clearObject();
    bool loadReport(const QString &fileName);
    bool loadReport(const QDomDocument &xmlDoc);
    void makeReportObjectStructure();
    QDomDocument xmlDoc() const { return m_xmlDoc; }
    Q_INVOKABLE RptPageObject *getPage(int pageNo) const;
    PageList getPageList() const { return pageList; }

    static QDomElement getBand(RptName::BandType type, const QDomElement &element);
    static int getFieldType(const QDomElement &element);
    static QString getFieldTypeName(RptName::FieldType type);
    static Qt::Alignment getAligment(const QDomElement &element);
    static Qt::PenStyle getPenStyle(const QString &style);

    // --- Settings ----------------------------------------------------------------------------
    void setResolution(QPrinter::PrinterMode mode) { resolution = mode; }
    bool setPainter(QPainter *value);
    bool setPrinter(QPrinter *value);
    // A modifiable pixmap is used in place (the caller keeps it alive); a temporary or
    // constant one is copied. Taking the copy by value would make every call ambiguous.
    void setBackgroundImage(QPixmap &image);
    void setBackgroundImage(const QPixmap &image);
    void setBackgroundImageOpacity(float opacity) { backgroundOpacity = opacity; }

    // What templates may do beyond their own text. Both are off for a new engine.
    // SQL "DataSource" elements of templates run only when allowed.
    void allowSqlDataSources(bool allow) { m_sqlSourcesAllowed = allow; }
    bool sqlDataSourcesAllowed() const { return m_sqlSourcesAllowed; }
    // Plugin data sources load libraries only from this folder; empty refuses them all.
    void allowPluginDataSources(const QString &pluginFolder) { m_pluginFolder = pluginFolder; }
    QString pluginFolder() const { return m_pluginFolder; }
    // Longest run of one script evaluation before the watchdog interrupts it (milliseconds).
    void setScriptTimeout(int msec);

    // --- Data --------------------------------------------------------------------------------
    void setUserSqlConnection(int reportPage, QString dsName, QString dbType, QString dbName, QString dbHost,
                              QString dbUser, QString dbPassword, int dbPort, QString dbConnectionName,
                              QString sqlQuery, QString dbCoding, QString charsetCoding);
    void setUserSqlConnection(int &reportPage, const RptSqlConnection &connection);
    void getUserSqlConnection(int &reportPage, RptSqlConnection &connection);
    void activateUserSqlConnection(int reportPage, bool active);
    bool setRecCount(int reportPage, int dataBandNo, int recordCount);
    bool setRecCount(int reportPage, QString dsName, int recordCount);
    int getRecCount(int reportPage, int dataBandNo);
    int getRecCount(int reportPage, QString dsName);
    // Creates the data sources of one report page and registers their record counts.
    void openDataSource(int &reportPage);

    // --- Start of a print (used by the layout) -------------------------------------------------
    // Clears collected values, rebuilds the objects, applies the host's SQL connection and
    // empties the record counts.
    void prepareDataForPrint();
    // Asks the host, through setDSInfo, for the record count of every data band of a page.
    void requestDataSetInfo(int reportPage);
    // Empties the collected values and the group record lists.
    void clearValues();

    // --- Values --------------------------------------------------------------------------------
    QStringList splitStringOnVariable(const QString &text) const;
    QString sectionValue(const QString &name, int recNo);
    QImage sectionValueImage(const QString &name);
    QImage sectionFieldImage(const QString &name);
    QString getVariableValue(QString text, bool quote);
    QVariant getInternalVariable(const QString &name, const QString &format);
    QString stringPreprocessing(QString text, const QString &format);
    QString sectionField(RptBandObject *band, QString value, bool literal, bool collect, const QString &format,
                         const QString &inputFormat);
    QString getFormattedValue(const QString &value, const QString &format, const QString &inputFormat) const;
    QVariant processHighligthing(RptFieldObject *field, RptName::HiType type);
    bool isFieldVisible(RptFieldObject *field);
    void processGlobalScript();
    void fillListOfValue(RptBandObject *band);
    QString findAliasinTHML(QTextDocument *document) const;
    void replaceinHTML(QTextDocument *document, const QString &alias, const QString &value) const;
    // Per-field hooks of the global script: "<field>BeforeData"() before a field is painted
    // (returns whether the field is still visible) and "<field>AfterData"(text), whose defined
    // result replaces a label's text.
    bool runBeforeDataHook(RptFieldObject *field);
    QString runAfterDataHook(RptFieldObject *field, const QString &text);

    // --- State ---------------------------------------------------------------------------------
    PageList pageList;
    QPixmap *backgroundImage = nullptr;
    QPrinter *printer = nullptr;
    QPainter *painter = nullptr;
    int recNo = 0;
    int lineCounter = 0;
    int reportPage = 0;
    double scaleY = 1;
    double scaleX = 1;
    int pageHeight = 0;
    int pageWidth = 0;
    int marginsLeft = 0;
    int marginsRight = 0;
    int marginsTop = 0;
    int marginsBottom = 0;
    int curPage = 0;
    int totalPages = 0;
    int appliedOrientation = 0;
    float backgroundOpacity = 1.0f;
    RptSqlConnection userSqlConnection;
    QString globalScript;
    RptScriptEngine *scriptEngine1 = nullptr;  // global script, field hooks, aggregates
    RptScriptEngine *scriptEngine2 = nullptr;  // expressions inside field texts
    RptScriptEngine *scriptEngine3 = nullptr;  // visibility and highlighting
    QObject *previewWidget = nullptr;
    QList<QObject *> previewActions;
    int fromPage = 0;
    int toPage = 0;
    QList<ValueEntry> valueList;
    QList<int> groupRecNos[3];
    QList<GroupSortEntry> groupSortList;
    QList<DataSetInfo> dsInfoList;
    QString htmlText;
    int outputMode = 0;
    QPrinter::PrinterMode resolution = QPrinter::HighResolution;

signals:
    void setValue(int recNo, QString paramName, QVariant &paramValue, int reportPage);
    void setField(RptFieldObject &fieldObject);
    void setValueImage(int recNo, QString paramName, QImage &paramValue, int reportPage);
    void setValueDiagram(GraphDataList &data);
    void setChart(RptFieldObject &fieldObject, QtCharts::QChart &chart);
    void newPage(int page);
    void setDSInfo(DataSetInfo &dsInfo);
    void previewDestroyed();

private:
    void registerRecordCount(int reportPage, const QString &dsName, int count);
    void deleteDataSources();
    bool hasValueEntry(const QString &name, int recNo, int page);
    void addValueEntry(const QString &name, const QVariant &value);

    QDomDocument m_xmlDoc;
    QPixmap m_ownBackground;
    bool m_sqlSourcesAllowed = false;
    QString m_pluginFolder;
    QObjectList m_dataSources;
    // Index of valueList by (name, record, page): collecting stays linear in the records.
    QSet<QString> m_valueIndex;
    int m_indexedValues = 0;
};

// Plain factory for programs that load the engine library at run time.
extern "C" JOL_REPORTENGINE_EXPORT RptEngine *createRptEngine();

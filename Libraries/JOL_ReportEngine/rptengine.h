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

#include <atomic>
#include <functional>

class QAction;
class QPainter;
class QPen;
class QPrintPreviewDialog;
class QTextDocument;
class QUrl;
class QWidget;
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
//
// Outputs: printPDF and printHTML may run on any thread that owns the engine (the report is
// rendered on a worker thread; diagrams are rendered without widgets); printExec shows a
// preview window and runs on the GUI thread only. The dialogs and the desktop's URL handler
// the outputs use can be replaced (setSaveFileDialog, setPreviewRunner, setUrlOpener), so a
// host or a test answers them.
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
    // An evaluation that is interrupted stops the output: it ends without a file, and
    // failure() names the field whose expression ran too long.
    void setScriptTimeout(int msec);
    // Stops the output under way, from any thread: it ends without a file. An engine once
    // stopped prints nothing more.
    void stop();
    bool stopRequested() const { return m_stopRequested.load(); }
    // Why the last output ended early; empty when it was not stopped by the template itself.
    QString failure() const { return m_failure; }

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
    // Why a data source of the loaded template would be refused by this engine's settings
    // (SQL not allowed, a plugin library not allowed or not found); empty when none would. A
    // refused source gives no records, so a host that needs the template whole asks first.
    QString refusedDataSource() const;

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

    // --- Layout --------------------------------------------------------------------------------
    void processReport(QPrinter *printer, bool draw, int &reportPage, bool firstPage);
    void newPage(QPrinter *printer, int &y, bool draw, bool reportTitle);
    void processPHeader(int &y, bool draw);
    void processRTitle(int &y, bool draw);
    void processPFooter(bool draw);
    void processMHeader(int &y, int bandNo, bool draw, int &reportPage);
    void processMFooter(QPrinter *printer, int &y, int bandNo, bool draw, int &reportPage);
    void processRSummary(QPrinter *printer, int &y, bool draw, int &reportPage);
    void processMasterData(QPrinter *printer, int &y, bool draw, int &reportPage, int bandNo, QList<int> records);
    void processGroupHeader(QPrinter *printer, int &y, bool draw, int &reportPage);
    bool allowPrintPage(bool draw, int page) const;
    bool allowNewPage(bool draw, int page) const;

    // --- Painting ------------------------------------------------------------------------------
    void setPageSettings(QPrinter *printer, int reportPage);
    void drawBackground(bool draw);
    void drawBandRow(RptBandObject *band, int y, bool draw);
    void drawFields(RptFieldObject *field, int y, bool draw);
    void drawLines(RptFieldObject *field, int y);
    QPen getPen(RptFieldObject *field) const;
    void setFont(RptFieldObject *field);
    static QList<RptName::FieldType> getDrawingFields();

    // --- Host interaction of the outputs -------------------------------------------------------
    using SaveFileDialog = std::function<QString(QWidget *parent, const QString &title, const QString &filter)>;
    using PreviewRunner = std::function<void(QPrintPreviewDialog *dialog)>;
    using UrlOpener = std::function<bool(const QUrl &url)>;
    // Each defaults to the toolkit's own (file dialog, modal exec, desktop services); an empty
    // function restores the default.
    void setSaveFileDialog(SaveFileDialog dialog) { m_saveFileDialog = std::move(dialog); }
    void setPreviewRunner(PreviewRunner runner) { m_previewRunner = std::move(runner); }
    void setUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }

    bool eventFilter(QObject *watched, QEvent *event) override;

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
    QList<QAction *> previewActions;
    int fromPage = 0;
    int toPage = 0;
    QList<ValueEntry> valueList;
    QList<int> groupRecNos[3];
    QList<GroupSortEntry> groupSortList;
    QList<DataSetInfo> dsInfoList;
    QString htmlText;
    int outputMode = 0;
    QPrinter::PrinterMode resolution = QPrinter::HighResolution;

public slots:
    // Lays the report out on the printer and paints it (the painter begins and ends there).
    void printPreview(QPrinter *printer);
    // Writes the report as a PDF file; false (and no file, nothing opened) when the engine
    // holds no report page or the file could not be written whole.
    bool printPDF(const QString &filePath, bool open = true);
    // Writes the report as an HTML file; false when there is nothing to write or the file
    // could not be written.
    bool printHTML(const QString &filePath, bool open = true);
    void printXLSX(const QString &filePath, bool open = true);
    void printExec(bool maximum = false, bool direct = false, QString printerName = QString());
    // Target of the preview window's "Save as" actions, chosen by the sender's object name.
    void exportTo();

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
    // The two-pass print; paint false lays out and collects without touching the printer.
    bool runPrint(QPrinter *printer, bool paint);
    bool painting() const;
    bool bandDrawn(bool draw) const;
    bool inRange(int page) const { return toPage == 0 || page <= toPage; }
    int usableHeight() const { return pageHeight - marginsBottom - marginsTop; }
    RptBandObject *findPageBand(int reportPage, int bandType, int bandNo = 0, int level = 0) const;
    // Height of the page footer bands must keep clear of (none in HTML output).
    int pageFooterRoom() const;
    // Whether a band of the height starting at y ends above roomBelow from the page's bottom.
    bool fits(int y, int height, qint64 roomBelow) const;
    // Draws a band at y (when its page is drawn) and moves y below it; with roomBelow >= 0 a
    // band that does not fit above that room goes onto a new page first.
    void placeBand(QPrinter *printer, RptBandObject *band, int &y, bool draw, qint64 roomBelow);
    // The frame of the current report page on the sheet just started.
    void drawPageFrame(QPrinter *printer);
    void drawCrossTab(RptFieldObject *field, int y);
    void drawDiagram(RptFieldObject *field, const QRect &box);
    QRectF measureText(const QFont &font, const QRect &rect, int flags, const QString &text) const;
    void openFile(const QString &filePath);
    QWidget *parentWidget() const;

    void registerRecordCount(int reportPage, const QString &dsName, int count);
    void deleteDataSources();
    // The text with each variable replaced by a marker of its value, appended to values;
    // repeated variables (by letter case too when shareIgnoringCase) share the first value.
    QString markVariables(const QString &text, QStringList *values, bool collect, bool shareIgnoringCase);
    bool hasValueEntry(const QString &name, int recNo, int page);
    void addValueEntry(const QString &name, const QVariant &value);

    QDomDocument m_xmlDoc;
    std::atomic<bool> m_stopRequested{false};
    QString m_failure;
    QString m_currentField; // the field whose texts are being worked out, for failure()
    bool m_paint = false;
    QPrinter *m_currentPrinter = nullptr; // the printer of the print under way
    SaveFileDialog m_saveFileDialog;
    PreviewRunner m_previewRunner;
    UrlOpener m_urlOpener;
    QPixmap m_ownBackground;
    bool m_sqlSourcesAllowed = false;
    QString m_pluginFolder;
    QObjectList m_dataSources;
    // Index of valueList by (name, record, page): collecting stays linear in the records.
    QSet<QString> m_valueIndex;
    int m_indexedValues = 0;
};

// Paints a field's text into rect (plain, or as an HTML cell with renderingMode 1), turned
// by rotation quarter turns around the painter's current origin.
JOL_REPORTENGINE_EXPORT void drawFieldText(QPainter *painter, const QString &text, const QFont &font,
                                           const QColor &color, const QRect &rect, int flags, int renderingMode,
                                           int rotation);
// The HTML table cell that renders a field's text with its font, colour and alignment.
JOL_REPORTENGINE_EXPORT QString textToHtmlCell(const QString &text, const QRect &rect, int flags, const QFont &font,
                                               const QColor &color, int rotation);

// Plain factory for programs that load the engine library at run time.
extern "C" JOL_REPORTENGINE_EXPORT RptEngine *createRptEngine();

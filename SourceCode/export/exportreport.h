#pragma once

#include "core/runchoices.h"
#include "export/exportworker.h"
#include "export/reportpages.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <functional>
#include <memory>

class QProgressDialog;
class ReportFigures;
class QWidget;
class QQmlEngine;
class QQuickItem;
class QThread;
class Run;

// The PDF report export on the GUI thread: the report preferences and templates, the output
// path, the progress dialog, and the grabs of the report pages that the worker of each export
// asks for. The report itself is rendered by ExportWorker on the thread "ReportGeneration";
// one export runs at a time.
class QQuickItem;

class ExportReport : public QObject
{
    struct ReadyWait;

    Q_OBJECT
    Q_PROPERTY(bool generatingPDF READ generatingPDF WRITE setGeneratingPDF NOTIFY generatingPDFChanged)
    Q_PROPERTY(int suspTravelType READ suspTravelType WRITE setSuspTravelType NOTIFY suspTravelTypeChanged)
    Q_PROPERTY(int suspTravelUnit READ suspTravelUnit WRITE setSuspTravelUnit NOTIFY suspTravelUnitChanged)
    Q_PROPERTY(QString defaultExportDir READ defaultExportDir WRITE setDefaultExportDir NOTIFY defaultExportDirChanged)
    Q_PROPERTY(QString defaultExportFName READ defaultExportFName WRITE setDefaultExportFName NOTIFY defaultExportFNameChanged)
    Q_PROPERTY(bool notes_Visible READ notes_Visible WRITE setNotes_Visible NOTIFY notes_VisibleChanged)
    Q_PROPERTY(bool summary_Visible READ summary_Visible WRITE setSummary_Visible NOTIFY summary_VisibleChanged)
    Q_PROPERTY(bool stackView_Visible READ stackView_Visible WRITE setStackView_Visible NOTIFY stackView_VisibleChanged)
    Q_PROPERTY(bool posDist_Visible READ posDist_Visible WRITE setPosDist_Visible NOTIFY posDist_VisibleChanged)
    Q_PROPERTY(bool veloDist_Visible READ veloDist_Visible WRITE setVeloDist_Visible NOTIFY veloDist_VisibleChanged)
    Q_PROPERTY(bool strokeLength_Visible READ strokeLength_Visible WRITE setStrokeLength_Visible NOTIFY strokeLength_VisibleChanged)
    Q_PROPERTY(bool accGyroDist_Visible READ accGyroDist_Visible WRITE setAccGyroDist_Visible NOTIFY accGyroDist_VisibleChanged)
    Q_PROPERTY(bool brakeSpeedDist_Visible READ brakeSpeedDist_Visible WRITE setBrakeSpeedDist_Visible NOTIFY brakeSpeedDist_VisibleChanged)
    Q_PROPERTY(bool posVsVelo_Visible READ posVsVelo_Visible WRITE setPosVsVelo_Visible NOTIFY posVsVelo_VisibleChanged)
    Q_PROPERTY(bool incCharts_Visible READ incCharts_Visible WRITE setIncCharts_Visible NOTIFY incCharts_VisibleChanged)
    Q_PROPERTY(QString templatesDirPath READ templatesDirPath WRITE setTemplatesDirPath NOTIFY templatesDirPathChanged)
    Q_PROPERTY(QString currentTemplate READ currentTemplate WRITE setCurrentTemplate NOTIFY currentTemplateChanged)
    Q_PROPERTY(int currentTempIdx READ currentTempIdx NOTIFY currentTempIdxChanged)
    Q_PROPERTY(QStringList templatesList READ templatesList WRITE setTemplatesList NOTIFY templatesListChanged)
    // The main run's figures under the report's travel type and unit, which the pages' charts
    // read; computed for each export.
    Q_PROPERTY(QObject *figures READ figuresObject CONSTANT)

public:
    ExportReport(QQmlEngine *engine, Run *parent);
    ~ExportReport() override;

    // The pattern of report file names when none is stored.
    static QString defaultFileNamePattern() { return QStringLiteral("(RunName)_(Timestamp)"); }

    bool generatingPDF() const { return m_generatingPDF; }
    int suspTravelType() const { return m_suspTravelType; }
    int suspTravelUnit() const { return m_suspTravelUnit; }
    QString defaultExportDir() const { return m_defaultExportDir; }
    QString defaultExportFName() const { return m_defaultExportFName; }
    bool pageVisible(int page) const { return m_pageVisible[size_t(page)]; }
    bool notes_Visible() const { return pageVisible(0); }
    bool summary_Visible() const { return pageVisible(1); }
    bool stackView_Visible() const { return pageVisible(2); }
    bool posDist_Visible() const { return pageVisible(3); }
    bool veloDist_Visible() const { return pageVisible(4); }
    bool strokeLength_Visible() const { return pageVisible(5); }
    bool accGyroDist_Visible() const { return pageVisible(6); }
    bool brakeSpeedDist_Visible() const { return pageVisible(7); }
    bool posVsVelo_Visible() const { return pageVisible(8); }
    bool incCharts_Visible() const { return pageVisible(9); }
    QString templatesDirPath() const { return m_templatesDirPath; }
    QString currentTemplate() const { return m_currentTemplate; }
    int currentTempIdx() const { return m_templatesList.indexOf(m_currentTemplate); }
    QStringList templatesList() const { return m_templatesList; }
    ReportFigures *figures() const { return m_figures; }
    QObject *figuresObject() const;
    // What the report's figures are computed from: the window's selection and bin layouts with
    // the report's travel type and unit.
    RunChoices figureChoices() const;
    // Computes the report's figures as they stand now (an export does so before its pages
    // refresh); figures.pending until they are taken over.
    Q_INVOKABLE void prepareFigures();

    void setGeneratingPDF(bool value);
    void setSuspTravelType(int value);
    void setSuspTravelUnit(int value);
    void setDefaultExportDir(const QString &value);
    void setDefaultExportFName(const QString &value);
    void setPageVisible(int page, bool value);
    void setNotes_Visible(bool value) { setPageVisible(0, value); }
    void setSummary_Visible(bool value) { setPageVisible(1, value); }
    void setStackView_Visible(bool value) { setPageVisible(2, value); }
    void setPosDist_Visible(bool value) { setPageVisible(3, value); }
    void setVeloDist_Visible(bool value) { setPageVisible(4, value); }
    void setStrokeLength_Visible(bool value) { setPageVisible(5, value); }
    void setAccGyroDist_Visible(bool value) { setPageVisible(6, value); }
    void setBrakeSpeedDist_Visible(bool value) { setPageVisible(7, value); }
    void setPosVsVelo_Visible(bool value) { setPageVisible(8, value); }
    void setIncCharts_Visible(bool value) { setPageVisible(9, value); }
    void setTemplatesDirPath(const QString &value);
    void setCurrentTemplate(const QString &value);
    void setTemplatesList(const QStringList &value);

    // Starts an export into the default folder (true) or into a file the user chooses.
    // Does nothing while an export is under way.
    Q_INVOKABLE void invokeExport(bool useDefaultPath);
    Q_INVOKABLE void invokeExport() { invokeExport(false); }
    // Stops the export under way (the progress dialog's Cancel): no file is left, nothing is
    // opened and nothing more is said.
    Q_INVOKABLE void cancelExport();

    // "JOL-Report_" + the file-name pattern with its placeholders replaced + ".pdf"; the default
    // pattern's name when the pattern makes no plain file name (replaced says so).
    Q_INVOKABLE QString reportFileName() const { return reportFileName(nullptr); }
    QString reportFileName(bool *replaced) const;
    // The file of the current template; empty when its name cannot be a file of the folder.
    Q_INVOKABLE QString templateFilePath() const;
    // The item holding the report pages. Their charts hold no pixels between pictures: from
    // now until the pages are refreshed for a picture (startRendering), and again once an
    // export is over.
    Q_INVOKABLE void setReportPages(QQuickItem *pages);
    // The image of the named item of the QML window; empty when there is none to grab.
    QImage grabView(const QString &name);
    // What keeps the named item from being pictured whole; empty when nothing does. It must be
    // made and sized in a shown window, every Loader inside it must have made its item, and
    // with charts true every chart it shows must have drawn its series as they stand.
    QString viewPending(const QString &name, bool charts) const;
    // The same for an item at hand.
    static QString itemPending(const QQuickItem *item, bool charts);
    // Brings the named items to completion: waits until they are made, has the report pages
    // refresh their charts (startRendering), then waits until the charts are drawn, asking
    // again when one was left behind. done receives an empty text once all are complete, else
    // a message naming the first that was not within the bound (setReadyTimeout). done may be
    // called before this returns.
    void whenViewsReady(const QStringList &names, std::function<void(const QString &failure)> done);
    // The same, waiting in a local event loop: true once all are complete, else false with the
    // message in failure.
    bool waitViewsReady(const QStringList &names, QString *failure = nullptr);
    // What an export started now pictures: the map, then the pages switched on.
    QStringList wantedViews() const;
    // The longest the pages of an export may take to be complete.
    void setReadyTimeout(int msec) { m_readyTimeoutMs = msec; }
    // The longest one expression of a template may run before the export stops.
    void setScriptTimeout(int msec) { m_scriptTimeoutMs = msec; }
    // What the worker of an export started now would print.
    ReportInputs reportInputs() const;

    Q_INVOKABLE void loadPreferences();
    Q_INVOKABLE void savePreferences();
    Q_INVOKABLE void updateTemplatesList();
    Q_INVOKABLE void importNewTemplate();
    Q_INVOKABLE void exportCurrentTemplate();
    // Each returns whether it succeeded; a failure has been told to the user.
    Q_INVOKABLE bool renameCurrentTemplate(const QString &newName);
    Q_INVOKABLE bool duplicateCurrentTemplate();
    Q_INVOKABLE void deleteCurrentTemplate();
    Q_INVOKABLE void editCurrentTemplate();
    Q_INVOKABLE void installDefaultTemplate();

    // How finished reports are shown and the designer is started; tests replace both.
    using UrlOpener = std::function<bool(const QUrl &url)>;
    using ProcessStarter = std::function<bool(const QString &program, const QStringList &arguments)>;
    void setUrlOpener(UrlOpener opener);
    void setProcessStarter(ProcessStarter starter);
    // Folder in which the designer is looked for (the program's own by default).
    void setApplicationDirPath(const QString &path) { m_appDirPath = path; }
    QString designerPath() const;
    // The longest a grab may take before its page is printed empty.
    void setGrabTimeout(int msec) { m_grabTimeoutMs = msec; }

    QProgressDialog *progressDialog() const { return m_progressDialog.get(); }

public Q_SLOTS:
    void onUpdateProgress(const QString &text, double value);
    void onRequestView(const QString &name);

Q_SIGNALS:
    void generatingPDFChanged();
    void suspTravelTypeChanged();
    void suspTravelUnitChanged();
    void defaultExportDirChanged();
    void defaultExportFNameChanged();
    void notes_VisibleChanged();
    void summary_VisibleChanged();
    void stackView_VisibleChanged();
    void posDist_VisibleChanged();
    void veloDist_VisibleChanged();
    void strokeLength_VisibleChanged();
    void accGyroDist_VisibleChanged();
    void brakeSpeedDist_VisibleChanged();
    void posVsVelo_VisibleChanged();
    void incCharts_VisibleChanged();
    void templatesDirPathChanged();
    void currentTemplateChanged();
    void currentTempIdxChanged();
    void templatesListChanged();

    void viewImageReady(const QImage &image, const QString &name);
    void startRendering();

private:
    QQuickItem *findView(const QString &name) const;
    // Grabs the item and hands its image (empty on failure or after the time-out) to done.
    void grabAsync(const QString &name, std::function<void(const QImage &)> done);
    void exportFinished(const QString &outputPath, bool written, const QString &failure);
    void checkReady(const std::shared_ptr<ReadyWait> &wait);
    // Starts the worker of an export whose pages are complete.
    void startWorker(const QString &outputPath);
    void afterFirstPaint(QWidget *widget, std::function<void()> then);
    // Holds the report pages' charts back from their pixels, or lets them draw again.
    void holdBackPagePictures(bool held);
    // The templates folder, made with its parents, with the default template in it; false when
    // that fails, which is told to the user with the folder and the reason (now, or with tell
    // false once the event loop runs).
    bool ensureTemplatesFolder(bool tell);
    // The path of a template of the folder; empty when the name is no bare file name.
    QString templatePath(const QString &name) const;
    static QString templateName(const QString &fileName);
    QString defaultExportDirFallback() const;

    bool m_generatingPDF = false;
    int m_suspTravelType = 1;
    int m_suspTravelUnit = 0;
    QString m_defaultExportDir;
    QString m_defaultExportFName;
    std::array<bool, ReportPages::Count> m_pageVisible{};
    QString m_templatesDirPath;
    QString m_currentTemplate;
    QStringList m_templatesList;

    QString m_appDirPath;
    QString m_designerName;
    QQmlEngine *m_engine = nullptr;
    Run *m_run = nullptr;
    ReportFigures *m_figures = nullptr;
    std::unique_ptr<QProgressDialog> m_progressDialog;
    QSettings m_settings;
    const QString m_defaultTemplate = QStringLiteral("Default");

    UrlOpener m_urlOpener;
    ProcessStarter m_processStarter;
    int m_grabTimeoutMs = 10000;
    int m_readyTimeoutMs = 120000;
    int m_scriptTimeoutMs = 0;
    QThread *m_thread = nullptr;
    // The export under way: its wait for complete pages (while it lasts) and its stop.
    std::shared_ptr<ReadyWait> m_readyWait;
    QPointer<QQuickItem> m_reportPages;
    std::shared_ptr<ExportStop> m_stop;
    // The export waits for its progress dialog to be drawn before its pages are refreshed.
    bool m_startPending = false;
};

#pragma once

#include "core/userprompts.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

class QProgressDialog;
class RecordSink;
class Run;
class RunController;
class RunData;

// Run exports and the start of the linkage-design program. The writers run on a pool thread;
// each writes its whole file or nothing and returns false with the reason, for the front end
// to tell the user.
class ExportRun : public QObject
{
    Q_OBJECT
    // The busy indicator of the running exports: shown while one runs, with its label.
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(QString busyText READ busyText NOTIFY busyChanged)

public:
    ExportRun(RunData *mainData, Run *parent);
    ~ExportRun() override;

    // The menu's export of one ExportRunType: asks for the path, checks that it can be
    // written and runs the writer on the thread pool behind the busy indicator.
    Q_INVOKABLE void invokeExport(int type);
    Q_INVOKABLE void openLinkageSoftware(const QString &filePath = QString());

    // The save dialog of a type: proposed path under root, title and filter; false for a
    // type outside 0..6.
    static bool fileRequest(int type, const QString &root, const QString &runName, int deviceType,
                            const QString &customRunType, UserPrompts::FileRequest *request);
    // Whether the path can be written (an existing file opened without truncating it, or a
    // writable folder); changes nothing and leaves nothing.
    static bool canWrite(const QString &path);
    // Why the path cannot be written, in the system's words where it gives them; empty when
    // it can.
    static QString writeProblem(const QString &path);

    bool isBusy() const { return m_busy; }
    QString busyText() const { return m_busyText; }
    // Closes the busy indicator unless another export still runs.
    void closeProgressDialog();
    RunController *runController() const;

    // Test hooks of the pool task: beforeWrite and afterWrite run on the task's thread around
    // the writer, and a writer told to fail leaves its output uncommitted and reports the failure.
    struct TaskHooks
    {
        std::function<void()> beforeWrite;
        std::function<void()> afterWrite;
        bool failWriters = false;
    };
    static void setTaskHooks(const TaskHooks &hooks);
    // Test hook: the delay between a writer's end and the closing of the busy indicator
    // (1000 ms), so that tests of what an export shows need not sit through it.
    static void setBusyCloseDelay(int ms);

    // Raw channels of the whole run (AsCSV) or of the selection (any other type).
    bool writeDataCsv(const QString &path, int type, QString *error = nullptr);
    // The sixteen columns of the selection for video-overlay tools.
    bool writeVideoOverlayCsv(const QString &path, QString *error = nullptr);

    // The values of the summary CSV, read from the main run's summary on the GUI thread.
    struct AxisValues
    {
        double x = 0, y = 0, z = 0;
    };
    struct SummarySection
    {
        double suspMmAvg = 0, suspPercAvg = 0, wheelMmAvg = 0, wheelPercAvg = 0;
        double suspMmMax = 0, suspPercMax = 0, wheelMmMax = 0, wheelPercMax = 0;
        double suspBottomOuts = 0;
        double suspMm_95thPercentile = 0, suspPerc_95thPercentile = 0;
        double wheelMm_95thPercentile = 0, wheelPerc_95thPercentile = 0;
        double suspCompressionAvg = 0, suspCompressionAvg_Wheel = 0;
        double suspCompressionMax = 0, suspCompressionMax_Wheel = 0;
        double suspCompressionVelocity_95thPercentile = 0, wheelCompressionVelocity_95thPercentile = 0;
        double suspCompressionStrokeCounter = 0;
        double suspReboundAvg = 0, suspReboundAvg_Wheel = 0;
        double suspReboundMax = 0, suspReboundMax_Wheel = 0;
        double suspReboundVelocity_95thPercentile = 0, wheelReboundVelocity_95thPercentile = 0;
        double suspReboundStrokeCounter = 0;
        double suspTotalStrokeMm = 0;
        double brakeTotalTime = 0, brakeLongestTime = 0;
        double externalPressureAvg = 0, externalPressureMax = 0;
        double externalAccRmsTot = 0, externalAccMaxTot = 0;
        AxisValues externalAccRms, externalAccMin, externalAccMax;
    };
    struct SummaryValues
    {
        QString runName;
        double totalRunTime = 0;
        int gpsTotalMovingTime = 0;
        int suspJumpCounter = 0;
        float gpsAvgSpeed = 0, gpsMaxSpeed = 0;
        int gpsTotalDistance = 0;
        float sensorAvgSpeed = 0, sensorMaxSpeed = 0;
        int sensorTotalDistance = 0;
        double internalAccRmsTot = 0, internalAccMaxTot = 0;
        AxisValues internalAccRms, internalAccMin, internalAccMax;
        QVector<SummarySection> sections = QVector<SummarySection>(4);
        int suspCount = 2;
        bool calderun = false;
    };
    // The summary's values by their property names (a missing one reads 0), with the
    // suspension count and customer mode of the ui logic.
    static SummaryValues summaryValues(const QObject *summaryData);
    // The main run's summary as it stands (GUI thread).
    bool writeSummaryCsv(const QString &path, QString *error = nullptr);
    static bool writeSummaryCsv(const QString &path, const SummaryValues &values, QString *error = nullptr);

    // The selection of the main run as a run file in the layout of its generation: every
    // sample, or only those taken at 6 km/h or more (by GPS).
    bool writeRunSelection(const QString &path, QString *error = nullptr);
    bool writeRunWithoutStops(const QString &path, QString *error = nullptr);
    // The selection as a ".jolLinkage" file; the linkage program is started on it once it
    // is written whole.
    bool writeLinkageFile(const QString &path, QString *error = nullptr);

    // Why a run file of the selection (SelectionOnly, SelectionWithoutStops) would hold no
    // sample, told as the reason nothing is written; empty when it holds one, and for the
    // other types.
    QString nothingToKeep(int type) const;

    // Sample range of the selection over the main run's time channel: [start, end).
    int selectionStartIndex() const;
    int selectionEndIndex() const;

    // State of one run-file export; each export has its own.
    struct RunFileState
    {
        qint64 counter = 1; // time field of the unit records: step added before each record
        int step = 1;
        quint16 marker = 0xFFFF; // written twice in front of every unit record
        int start = 0;
        int end = 0;
    };

    // Header, records of the range and trailer of one generation.
    void writeRunBodyV20(RecordSink &out, RunFileState &state) const;
    void writeRunBodyV2X(RecordSink &out, RunFileState &state) const;
    void writeRunBodyV3(RecordSink &out, RunFileState &state) const;
    void writeRunBodyV3Pro(RecordSink &out, RunFileState &state) const;
    void writeRunBodyZuroza(RecordSink &out, RunFileState &state) const;

    // The rows [start, end) the CSV writers write for a type.
    struct Range
    {
        int start = 0;
        int end = 0;
    };
    Range csvRange(int type) const;

Q_SIGNALS:
    void busyChanged();

private:
    // The pool task of one accepted export.
    void runExport(const QString &path, int type, const SummaryValues &summary);
    bool runWriter(const QString &path, int type, const SummaryValues &summary, QString *error);
    void setBusy(bool busy, const QString &text);
    static bool writersMustFail();
    // Back on the GUI thread after a writer returned.
    // Tells the file written, or why it was not (refused: nothing to keep, no failure).
    void exportEnded(bool written, const QString &path, const QString &error, bool refused = false);

    RunFileState newRunFileState() const;
    // Opens the export's file; false with the reason when there is no run or no file.
    bool startExport(RecordSink &out, QString *error) const;
    // True, with the reason in *error, when a run file of the type would hold no sample.
    bool refusedAsEmpty(int type, QString *error) const;

    RunData *m_mainData = nullptr;
    QPointer<QProgressDialog> m_busyDialog; // only in a program with widgets
    bool m_busy = false;
    QString m_busyText;
    int m_running = 0; // exports whose writer has not returned yet (GUI thread)
};

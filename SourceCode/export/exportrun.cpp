#include "export/exportrun.h"

#include "core/filenames.h"

#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "core/settings.h"
#include "run/run.h"
#include "runfile/runinformations.h"
#include "run/rundata.h"
#include "statistics/summary.h"
#include "statistics/summarydatamanager.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryFile>
#include <QThreadPool>
#include <QTimer>

namespace {
using namespace ExportRun_NS;

// Delay between the end of a writer and the closing of the busy indicator (GUI thread only).
int busyCloseDelayMs = 1000;

QMutex &hooksMutex()
{
    static QMutex mutex;
    return mutex;
}

ExportRun::TaskHooks &taskHooks()
{
    static ExportRun::TaskHooks hooks;
    return hooks;
}

QString busyLabelOf(int type)
{
    switch (type) {
    case SelectionOnly: return ExportRun::tr("Saving the selection");
    case SelectionWithoutStops: return ExportRun::tr("Saving the selection without stops");
    case AsCSV:
    case SelectionAsCSV: return ExportRun::tr("Exporting run data as CSV");
    case VideoOverlayData: return ExportRun::tr("Exporting run data for Video Overlay");
    case SelectionForLinkage: return ExportRun::tr("Exporting the selection for Linkage Software");
    case SummaryOnlyAsCSV: return ExportRun::tr("Exporting the summary data as CSV");
    default: return QString();
    }
}

QString exportFailedText()
{
    return ExportRun::tr("Export failed, Please make sure it is not open in any other program.");
}

// The failure with what the user can act on: the file and the system's reason.
QString exportFailedText(const QString &path, const QString &reason)
{
    return exportFailedText() + QLatin1Char('\n')
           + ExportRun::tr("%1 was not written: %2.").arg(QDir::toNativeSeparators(path), reason);
}
} // namespace

ExportRun::ExportRun(RunData *mainData, Run *parent)
    : QObject(parent)
    , m_mainData(mainData)
{
    // A widget needs a widget application; the inspection tools and the tests without one
    // follow the busy state through the properties.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        m_busyDialog = new QProgressDialog();
        m_busyDialog->setMinimum(0);
        m_busyDialog->setMaximum(0);
        m_busyDialog->setMinimumWidth(350);
        // An export cannot be stopped half way: no button that would pretend to.
        m_busyDialog->setCancelButton(nullptr);
        // reset() also stops the timer that would show the dialog on its own.
        m_busyDialog->reset();
        m_busyDialog->close();
    }
}

ExportRun::~ExportRun()
{
    delete m_busyDialog.data();
}

bool ExportRun::fileRequest(int type, const QString &root, const QString &runName, int deviceType,
                            const QString &customRunType, UserPrompts::FileRequest *request)
{
    if (type < SelectionOnly || type > SummaryOnlyAsCSV)
        return false;
    const bool customer = customRunType == QLatin1String("CALDERUN");
    const QString runFilter = deviceType == RunInformations_NS::Zuroza ? tr("Zuroza Runs") + QStringLiteral(" (*.chr)")
                                                                         : tr("JOL Runs") + QStringLiteral(" (*.jol)");
    const QString customerFilter = tr("JOL Runs") + QStringLiteral(" (*.jolV)");
    const QString csvFilter = tr("CSV files") + QStringLiteral(" (*.csv)");
    // Multi-argument arg(): a "%" in the folder or the run name stays as it is.
    const QString underscored = QStringLiteral("%1/%2_%3");
    const QString joined = QStringLiteral("%1/%2%3");
    UserPrompts::FileRequest r;
    switch (type) {
    case SelectionOnly:
        r = {customer ? tr("Save JolV selection") : tr("Save run selection"),
             underscored.arg(root, runName, QStringLiteral("selection")), customer ? customerFilter : runFilter};
        break;
    case SelectionWithoutStops:
        r = {customer ? tr("Save JolV File without stops") : tr("Save run file without stops"),
             underscored.arg(root, runName, QStringLiteral("no_stops")), customer ? customerFilter : runFilter};
        break;
    case AsCSV:
        r = {tr("Save as CSV file"), joined.arg(root, runName, QString()), csvFilter};
        break;
    case SelectionAsCSV:
        r = {tr("Save as CSV file"), joined.arg(root, runName, QStringLiteral("_selection")), csvFilter};
        break;
    case VideoOverlayData:
        r = {tr("Save CSV file for video overlay"), QStringLiteral("%1/%2_video_overlay").arg(root, runName), csvFilter};
        break;
    case SelectionForLinkage:
        r = {tr("Save JOL file for Linkage simulation"), QStringLiteral("%1/%2").arg(root, runName),
             tr("Jol-Linkage Files") + QStringLiteral(" (*.jolLinkage)")};
        break;
    default:
        r = {tr("Save as CSV file"), joined.arg(root, runName, QStringLiteral("_summary")), csvFilter};
        break;
    }
    *request = r;
    return true;
}

bool ExportRun::canWrite(const QString &path)
{
    return writeProblem(path).isEmpty();
}

QString ExportRun::writeProblem(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists()) {
        if (info.isDir())
            return tr("it is a folder");
        if (!info.isFile())
            return tr("it is not a regular file");
        // Opening to append truncates nothing; a file another program locks refuses it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return file.errorString();
        file.close();
    }
    // The file is written beside its final place and renamed: the folder must take it.
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists())
        return tr("the folder %1 does not exist").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    if (!folder.isDir())
        return tr("%1 is not a folder").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    // A name longer than the folder takes would fail later with a reason of the temporary
    // file's own.
    if (const QString tooLong = FileNames::nameLengthProblem(path); !tooLong.isEmpty())
        return tooLong;
    // The system says whether the folder takes a new file, and why not: a probe that is gone
    // again at once.
    QTemporaryFile probe(QDir(folder.absoluteFilePath()).filePath(QStringLiteral(".jol-probe-XXXXXX")));
    if (!probe.open())
        return probe.errorString();
    return QString();
}

void ExportRun::invokeExport(int type)
{
    const QString root = Settings::instance()->defaultRunsRootPath();
    const Run *run = qobject_cast<const Run *>(parent());
    const QString runName = run ? run->name() : QString();
    const CppUiLogic *ui = CppUiLogic::instance();
    UserPrompts::FileRequest request;
    if (!fileRequest(type, root, runName, ui->deviceType(), ui->customRunType(), &request))
        return;
    // A run file of no sample is no run: said before a file is asked for.
    const QString empty = nothingToKeep(type);
    if (!empty.isEmpty()) {
        UserPrompts::current().tell(empty, UserPrompts::Icon::Warning);
        return;
    }
    const QString path = UserPrompts::current().askSaveFile(request);
    if (path.isEmpty())
        return;
    const QString problem = writeProblem(path);
    if (!problem.isEmpty()) {
        UserPrompts::current().tell(exportFailedText(path, problem), UserPrompts::Icon::Critical);
        return;
    }
    // The summary is read here, on the thread that owns it; the task gets the values.
    const SummaryValues summary = type == SummaryOnlyAsCSV && m_mainData
                                      ? summaryValues(m_mainData->summary()->summaryData())
                                      : SummaryValues();
    setBusy(true, tr("Exporting") + QStringLiteral(" ..."));
    ++m_running;
    auto task = [this, path, type, summary] { runExport(path, type, summary); };
    if (m_mainData) {
        // Counted with the run's calculation tasks: a new read waits for the writer.
        m_mainData->runReadingTask(task);
    } else {
        QThreadPool::globalInstance()->start(task);
    }
}

void ExportRun::runExport(const QString &path, int type, const SummaryValues &summary)
{
    const QString label = busyLabelOf(type) + QStringLiteral(" ...");
    QMetaObject::invokeMethod(this, [this, label] { setBusy(true, label); }, Qt::QueuedConnection);
    QString error;
    // The selection may have changed since the file was asked for.
    const QString empty = nothingToKeep(type);
    const bool written = empty.isEmpty() && runWriter(path, type, summary, &error);
    if (!empty.isEmpty())
        error = empty;
    else if (!written)
        qWarning().noquote() << QStringLiteral("Export to %1 failed: %2").arg(path, error);
    const bool refused = !empty.isEmpty();
    QMetaObject::invokeMethod(
        this, [this, written, path, error, refused] { exportEnded(written, path, error, refused); },
        Qt::QueuedConnection);
}

bool ExportRun::runWriter(const QString &path, int type, const SummaryValues &summary, QString *error)
{
    TaskHooks hooks;
    {
        QMutexLocker lock(&hooksMutex());
        hooks = taskHooks();
    }
    if (hooks.beforeWrite)
        hooks.beforeWrite();
    bool written = false;
    switch (type) {
    case SelectionOnly: written = writeRunSelection(path, error); break;
    case SelectionWithoutStops: written = writeRunWithoutStops(path, error); break;
    case AsCSV:
    case SelectionAsCSV: written = writeDataCsv(path, type, error); break;
    case VideoOverlayData: written = writeVideoOverlayCsv(path, error); break;
    case SelectionForLinkage: written = writeLinkageFile(path, error); break;
    default: written = writeSummaryCsv(path, summary, error); break;
    }
    if (hooks.afterWrite)
        hooks.afterWrite();
    return written;
}

void ExportRun::exportEnded(bool written, const QString &path, const QString &error, bool refused)
{
    --m_running;
    QTimer::singleShot(busyCloseDelayMs, this, &ExportRun::closeProgressDialog);
    if (refused) {
        UserPrompts::current().tell(error, UserPrompts::Icon::Warning);
        return;
    }
    if (!written) {
        UserPrompts::current().tell(exportFailedText(path, error), UserPrompts::Icon::Critical);
        return;
    }
    UserPrompts::current().tell(tr("The export was written to %1.").arg(QDir::toNativeSeparators(path)),
                                UserPrompts::Icon::Information);
}

void ExportRun::closeProgressDialog()
{
    if (m_running == 0)
        setBusy(false, m_busyText);
}

void ExportRun::setBusy(bool busy, const QString &text)
{
    if (m_busyDialog) {
        m_busyDialog->setLabelText(text);
        if (busy)
            m_busyDialog->show();
        else
            m_busyDialog->close();
    }
    if (busy == m_busy && text == m_busyText)
        return;
    m_busy = busy;
    m_busyText = text;
    Q_EMIT busyChanged();
}

void ExportRun::setTaskHooks(const TaskHooks &hooks)
{
    QMutexLocker lock(&hooksMutex());
    taskHooks() = hooks;
}

void ExportRun::setBusyCloseDelay(int ms)
{
    busyCloseDelayMs = ms;
}

bool ExportRun::writersMustFail()
{
    QMutexLocker lock(&hooksMutex());
    return taskHooks().failWriters;
}

RunController *ExportRun::runController() const
{
    return m_mainData ? m_mainData->controller() : nullptr;
}

void ExportRun::openLinkageSoftware(const QString &filePath)
{
    const QString program = Settings::linkageExecutable();
    if (program.isEmpty()) {
        qWarning() << "Linkage Software isn't installed";
        return;
    }
    // An argument list, no shell: the path reaches the program as one argument, whatever it holds.
    if (!QProcess::startDetached(program, {filePath}))
        qWarning() << "Linkage Software could not be started";
}

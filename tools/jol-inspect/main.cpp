// jol-inspect [--csv-dir DIR] [--selection FROM TO]
//             [--export selection|no-stops|linkage|csv|selection-csv|overlay|summary --out PATH]
//             [--laps FILE.jolLap] [--leverage FILE.jolLeverage] [--compare RUN2 [--sensor] [--shift N]]
//             RUNFILE
//
// Opens a run file through the application's own run model (no window), waits for the end of
// its calculations or of the load, and prints one JSON document:
//   file, loaded, error ("ERR_00n" or the message), fwVersion, deviceType, imuChip, header,
//   notes (with suspWheelSection, and missingNotesAsked: the figures the reader asked for, or
//   null), presence, counts, charts (ChartsVisibMgr flags),
//   channels     the 94 store channels: length, first, min, max, mean, nonFinite
//   summary      the run summary record as the load left it (whole run): its figures, the
//                axis figures as {x, y, z} and the four suspWheelSection sections
//   statistics   whole-run figures of the suspensions, spectra, IMU, brakes, wheel speed and
//                GPS (null when nothing was loaded); "nan" is an average over no sample
//   series       every computed series by "<class>.<series><slot>", summarised like a channel
//   model        every statistic of the run's table model (126, by property name; the
//                extents as [min, max]) after the selection refresh over the whole run
//   csv          the open mode's CSV question (proposedName, path, written), else null
//   distributions the histogram, stroke and incremental objects driven as the run model drives
//                them: "series" (every result series, summarised like a channel), "columns"
//                (the row count of each table column they serve, by DataFields key) and
//                "selection" ([FROM, TO], or null); the selection series are computed only
//                with --selection FROM TO, ratios of the whole run from 0 to 1 (null when
//                nothing was loaded)
//   columns      every column of the run's table model by its DataFields key: its row count,
//                after the distributions above were computed
//   export       with --export: the selection (--selection, else the whole run) written by the
//                application's writer to --out (--output) (kind, path, written, error), else
//                null; csv is the whole run's raw-data CSV, selection-csv the selection's,
//                overlay the video-overlay CSV, summary the summary CSV
//   laps         with --laps: the lap definition loaded and applied by the lap finder (its
//                three tables and crossing times), else null
//   leverage     with --leverage: the leverage file loaded into the current table, plotted,
//                fitted and applied to the assigned suspension (the rows, the coefficients and
//                that suspension's wheel series before and after), else null
//   comparison   with --compare: RUN2 read after RUNFILE, and the delta time of RUN2 against
//                RUNFILE over GPS distance (wheel speed sensor 1 with --sensor), RUN2 shifted
//                by --shift samples: distance, axisLength, deltaMin, deltaMax, deltaLast; file,
//                loaded and error (as for RUNFILE) always, the figures only when RUN2 loaded
// Figures are taken over the finite samples; NaN and infinities are counted in nonFinite and
// written as "nan", "inf", "-inf" wherever a single figure is one.
//
// The file is read from a private copy, so that nothing the application writes back (completed
// notes) reaches it. Missing notes are answered with the file's own figures. An open-mode run
// (".jolOpen") loads nothing: it is converted into DIR/<run name>.csv, or declined without
// --csv-dir (the program never shows a dialog).
// Exit code 0 for a loaded run or a written CSV file (and RUN2 loaded, with --compare), a file
// cut short included (its warning is then the error), 1 otherwise (a refused file: its ERR
// code), 2 for a bad command line.

#include "computed.h"
#include "filecopy.h"
#include "modelstats.h"
#include "laps.h"
#include "leverage.h"

#include "core/chartsvisibmgr.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "app/jol.h"
#include "export/exportrun.h"
#include "app/startup.h"
#include "core/userprompts.h"
#include "runfile/headerdatamanager.h"
#include "runfile/notes.h"
#include "runfile/notesdatamanager.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "runfile/runmode_open.h"
#include "runfile/suspwheelsectiondata.h"
#include "statistics/summary.h"
#include "statistics/summarydatamanager.h"
#include "statistics/suspwheelsectiondata_summary.h"
#include "analysis/lapfinder.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QMutex>
#include <QRegularExpression>
#include <QThreadPool>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>

namespace {
// Long enough for an hour-long run under the sanitizers.
constexpr int LoadTimeoutMs = 15 * 60 * 1000;

QJsonObject properties(const QObject *object)
{
    QJsonObject out;
    const QMetaObject *meta = object->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QVariant value = property.read(object);
        if (value.canConvert<QObject *>() && value.value<QObject *>())
            continue;
        const bool number = value.userType() == QMetaType::Double || value.userType() == QMetaType::Float;
        const QJsonValue json = number ? inspect::figure(value.toDouble()) : QJsonValue::fromVariant(value);
        if (!json.isNull() && !json.isUndefined())
            out.insert(QString::fromLatin1(property.name()), json);
    }
    return out;
}

// A run summary record with its axis figures and its four sections, as the load left it.
QJsonObject summaryRecord(const SummaryDataManager *record)
{
    // Object-valued properties (the AxisData figures) are written as {x, y, z}.
    const auto withAxes = [](const QObject *object) {
        QJsonObject out = properties(object);
        const QMetaObject *meta = object->metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            if (auto *axis = meta->property(i).read(object).value<AxisData *>())
                out.insert(QString::fromLatin1(meta->property(i).name()), properties(axis));
        }
        return out;
    };
    QJsonObject out = withAxes(record);
    QJsonArray sections;
    for (const SuspWheelSectionData_Summary *section : record->suspWheelSection())
        sections.append(withAxes(section));
    out.insert("suspWheelSection", sections);
    return out;
}

// Nobody is there to answer: the open mode's question for a CSV path is answered with a file
// named after the run in the folder given on the command line, or no file at all (the user's
// "cancel") when none was given; other questions are declined, and the first warning or error
// told is kept for the document. Asked and told on the reader's thread.
class InspectPrompts final : public UserPrompts
{
public:
    using UserPrompts::tell;

    explicit InspectPrompts(QString folder) : m_folder(std::move(folder)) {}

    QString askSavePath(const FileRequest &request) override
    {
        const QString proposedName = request.proposedPath;
        QMutexLocker lock(&m_mutex);
        m_asked = true;
        m_proposedName = proposedName;
        if (!m_folder.isEmpty())
            m_path = QDir(m_folder).absoluteFilePath((proposedName.isEmpty() ? QStringLiteral("run") : proposedName)
                                                     + QStringLiteral(".csv"));
        return m_path;
    }
    QString askOpenPath(const FileRequest &) override { return QString(); }
    bool ask(const Message &) override { return false; }
    void tell(const Message &message) override
    {
        QMutexLocker lock(&m_mutex);
        m_critical = m_critical || message.icon == Icon::Critical;
        // What a read did (the CSV written) is no error of the file.
        if (!m_error.isEmpty() || message.icon == Icon::Information)
            return;
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("ERR_\\d+")).match(message.text);
        m_error = match.hasMatch() ? match.captured() : message.text;
    }
    // The first message told: its ERR code, else its text.
    QString error() const
    {
        QMutexLocker lock(&m_mutex);
        return m_error;
    }
    // Whether a message told an error (a warning, such as a file cut short, tells none).
    bool critical() const
    {
        QMutexLocker lock(&m_mutex);
        return m_critical;
    }
    // A later read's messages are its own: the next one told is kept again.
    void clearError()
    {
        QMutexLocker lock(&m_mutex);
        m_error.clear();
        m_critical = false;
    }

    // null when the question was never asked.
    QJsonValue report() const
    {
        QMutexLocker lock(&m_mutex);
        if (!m_asked)
            return QJsonValue();
        QJsonObject out;
        out.insert("proposedName", m_proposedName);
        out.insert("path", m_path.isEmpty() ? QJsonValue() : QJsonValue(m_path));
        out.insert("written", !m_path.isEmpty() && QFile::exists(m_path));
        return out;
    }
    bool written() const
    {
        QMutexLocker lock(&m_mutex);
        return !m_path.isEmpty() && QFile::exists(m_path);
    }

private:
    mutable QMutex m_mutex;
    QString m_folder;
    bool m_asked = false;
    QString m_proposedName;
    QString m_path;
    QString m_error;
    bool m_critical = false;
};

// What the run model announced during the load.
struct LoadState
{
    bool fileLoaded = false; // the reader handed a run to the calculations
    bool stopped = false;    // the reader ended the load without a run
    bool loaded = false;     // the calculations finished
    QString error;           // the first message shown: its ERR code, else its text
};

// Runs this thread's events until the load is over: the calculations finished, or the reader
// ended without handing a run to them (stopped, refused with only a message); and every task
// still running then (the open mode's CSV file, work started by the end of the load) is done. The layers are started from this thread, so the
// pool may be idle for a moment between the read and a layer: a handed-over run waits for its
// calculations. False when the load has not ended in time.
bool waitForLoad(const LoadState &state)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    QEventLoop loop;
    bool over = false;
    // This thread's events (a layer handed over, a task's question) run as they come. The pool
    // tells nobody when it goes idle: it is looked at every millisecond.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (pool->activeThreadCount() != 0)
            return;
        // Announcements made before the pool went idle are delivered first.
        QCoreApplication::processEvents();
        if ((state.loaded || state.stopped || !state.fileLoaded) && pool->activeThreadCount() == 0) {
            over = true;
            loop.quit();
        }
    });
    look.start(1);
    QTimer::singleShot(LoadTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return over;
}

// The application writes completed notes back into the run file it opened. An inspection
// reads a copy of the file (same name, private folder), so the inspected file is never
// written. A path that names no regular file (none, a folder, a named pipe) is handed on as it
// is, for the reader to refuse; so is a file whose suffix the reader refuses, which it never
// opens.
QString privateCopy(const QString &path, const QTemporaryDir &folder, QString *error)
{
    const QFileInfo info(path);
    if (!info.isFile()
        || !RunController::runFileSuffixes().contains(RunController::fileSuffix(QUrl::fromLocalFile(path))))
        return info.absoluteFilePath();
    if (!folder.isValid()) {
        *error = folder.errorString();
        return QString();
    }
    const QString copy = QDir(folder.path()).filePath(info.fileName());
    return inspect::copyFile(path, copy, error) ? copy : QString();
}
} // namespace

int main(int argc, char *argv[])
{
    // No window is shown; the offscreen platform keeps the program usable without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("JOL_UPDATE_FEED_URL", "");
    setupLogging();
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("JOL-Tech"));
    QCoreApplication::setApplicationName(QStringLiteral("JOL-Telemetry"));
    QCoreApplication::setApplicationVersion(QStringLiteral(JOL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints what the application reads from a run file, as JSON."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Run file to open."));
    const QCommandLineOption csvDir(QStringLiteral("csv-dir"),
                                    QStringLiteral("Folder the CSV file of an open-mode run is written to (without it, "
                                                   "the conversion is declined)."),
                                    QStringLiteral("DIR"));
    parser.addOption(csvDir);
    const QCommandLineOption selectionOption(
        QStringLiteral("selection"),
        QStringLiteral("Also computes the selection series over FROM..TO, ratios of the whole run (0 to 1); "
                       "TO is the argument after FROM."),
        QStringLiteral("FROM"));
    parser.addOption(selectionOption);
    const QCommandLineOption exportKind(QStringLiteral("export"),
                                        QStringLiteral("After the load, write the selection as a run file "
                                                       "(selection), its moving samples (no-stops), a linkage "
                                                       "file (linkage), the raw-data CSV of the whole run (csv) "
                                                       "or of the selection (selection-csv), the video-overlay "
                                                       "CSV (overlay) or the summary CSV (summary) to --out."),
                                        QStringLiteral("KIND"));
    const QCommandLineOption exportOutput(QStringList{QStringLiteral("out"), QStringLiteral("output")},
                                          QStringLiteral("File written by --export."), QStringLiteral("PATH"));
    parser.addOption(exportKind);
    parser.addOption(exportOutput);
    const QCommandLineOption lapsOption(QStringLiteral("laps"),
                                        QStringLiteral("After the load, open this lap definition in the lap finder "
                                                       "and apply it."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption compareOption(QStringLiteral("compare"),
                                           QStringLiteral("Then read RUN2 and compare it with the run."),
                                           QStringLiteral("RUN2"));
    const QCommandLineOption sensorOption(QStringLiteral("sensor"),
                                          QStringLiteral("Compare over wheel speed sensor 1 instead of GPS."));
    const QCommandLineOption shiftOption(QStringLiteral("shift"), QStringLiteral("Row shift of RUN2, in samples."),
                                         QStringLiteral("N"), QStringLiteral("0"));
    parser.addOption(lapsOption);
    const QCommandLineOption leverageOption(QStringLiteral("leverage"),
                                            QStringLiteral("After the load, load this leverage file into the current "
                                                           "table, fit it and apply it to the run."),
                                            QStringLiteral("FILE"));
    parser.addOption(leverageOption);
    parser.addOption(compareOption);
    parser.addOption(sensorOption);
    parser.addOption(shiftOption);
    parser.process(app);
    // --selection takes two numbers: the one after FROM is the first positional argument.
    QStringList positional = parser.positionalArguments();
    bool selection = parser.isSet(selectionOption);
    double selectionFrom = 0;
    double selectionTo = 1;
    if (selection) {
        bool fromOk = false;
        bool toOk = false;
        selectionFrom = parser.value(selectionOption).toDouble(&fromOk);
        selectionTo = positional.isEmpty() ? 0 : positional.takeFirst().toDouble(&toOk);
        if (!fromOk || !toOk || !(selectionFrom >= 0 && selectionFrom <= 1) || !(selectionTo >= 0 && selectionTo <= 1)) {
            std::fputs("jol-inspect: --selection takes FROM and TO, two ratios from 0 to 1\n", stderr);
            return 2;
        }
    }
    if (positional.size() != 1)
        parser.showHelp(2);
    bool shiftOk = false;
    const int shift = parser.value(shiftOption).toInt(&shiftOk);
    if (!shiftOk)
        parser.showHelp(2);
    const QString kind = parser.value(exportKind);
    if (!kind.isEmpty()
        && (!QStringList{"selection", "no-stops", "linkage", "csv", "selection-csv", "overlay", "summary"}.contains(kind)
            || parser.value(exportOutput).isEmpty()))
        parser.showHelp(2);

    // Never the save dialog: nobody is there to answer it.
    const auto chooser = std::make_shared<InspectPrompts>(parser.value(csvDir));
    UserPrompts::install(chooser.get());

    Jol *jol = Jol::instance();
    RunData *data = jol->run()->mainData();
    RunController *controller = data->controller();

    QTemporaryDir copyFolder;
    QString copyError;
    const QString path = privateCopy(positional.first(), copyFolder, &copyError);
    // A file that cannot be copied (nor read) is a run refused: the document says why.
    if (path.isEmpty())
        std::fprintf(stderr, "jol-inspect: cannot copy %s: %s\n", qPrintable(positional.first()),
                     qPrintable(copyError));

    LoadState state;
    QObject::connect(controller, &RunController::fileLoaded, &app, [&state] { state.fileLoaded = true; });
    QObject::connect(controller, &RunController::stoppedLoading, &app, [&state] { state.stopped = true; });
    QObject::connect(controller, &RunController::allCalculationsFinished, &app, [&state] { state.loaded = true; });
    // Notes without the suspension figures make the reader ask the user and wait for the
    // answer. Nobody is there: the answer is the file's own figures (only the private copy
    // takes them), so the run loads as it was recorded; the document shows the question.
    QJsonValue missingNotes;
    Notes *notes = data->notes();
    QObject::connect(notes, &Notes::triggerMissingNotes, &app, [&missingNotes, notes](const QVariantMap &asked) {
        missingNotes = QJsonObject::fromVariantMap(asked);
        Q_EMIT notes->missingNotesFilled(asked);
    });
    if (!path.isEmpty()) {
        jol->openRun(QUrl::fromLocalFile(path));
        if (!waitForLoad(state))
            std::fputs("jol-inspect: the load has not ended in time; the document shows it as it stands\n", stderr);
    }
    // Only a run the reader handed over counts: a refused read may announce the end of the
    // calculations of the run it left in place.
    const bool loaded = state.fileLoaded && state.loaded;
    state.error = path.isEmpty() ? QStringLiteral("cannot copy the file: ") + copyError : chooser->error();
    const QString &errorCode = state.error;

    QJsonObject document;
    document.insert("file", positional.first());
    document.insert("loaded", loaded);
    document.insert("error", errorCode.isEmpty() ? QJsonValue() : QJsonValue(errorCode));
    document.insert("fwVersion", controller->fwVersion_E());
    document.insert("deviceType", controller->deviceType());
    document.insert("imuChip", controller->imuChip());
    document.insert("header", properties(data->header()->headerData()));

    QJsonObject notesDocument = properties(data->notes()->notesData());
    QJsonArray sections;
    for (QObject *section : data->notes()->notesData()->suspWheelSectionObjects())
        sections.append(properties(section));
    notesDocument.insert("suspWheelSection", sections);
    notesDocument.insert("missingNotesAsked", missingNotes);
    document.insert("notes", notesDocument);

    QJsonArray presence;
    for (int flag = 0; flag < RunController::PresenceFlagCount; ++flag)
        presence.append(controller->isPresent(flag));
    document.insert("presence", presence);
    QJsonArray counts;
    for (int family = 0; family < RunController::CountCount; ++family)
        counts.append(controller->count(family));
    document.insert("counts", counts);
    document.insert("charts", properties(ChartsVisibMgr::instance()));

    // The spectra are computed on the pool while the figures up to their own series are.
    const QJsonObject spectra = loaded ? inspect::startSpectra(*data) : QJsonObject();
    std::vector<StoredSeries> channels;
    for (int channel = 0; channel < RunController::ChannelCount; ++channel)
        channels.push_back(controller->channel(channel));
    document.insert("channels", inspect::summaries(channels));

    // Read before the statistics below run their own range operations.
    document.insert("summary", summaryRecord(data->summary()->summaryData()));

    // The range operations run on a loaded run only; a refused one has nothing to measure.
    document.insert("statistics", loaded ? QJsonValue(inspect::wholeRunStatistics(*data, spectra)) : QJsonValue());
    // The computed series are taken now and summarised on a thread of their own while this one
    // waits for the spectra and drives the distributions.
    std::future<QJsonObject> seriesMade =
        std::async(std::launch::async, [taken = inspect::takeComputedSeries(*data, inspect::SeriesPart::ButSpectra)] {
            return inspect::summaries(taken);
        });
    if (loaded)
        inspect::waitForSpectra(*data);
    const QJsonObject spectraSeries = inspect::computedSeries(*data, inspect::SeriesPart::Spectra);
    document.insert("csv", chooser->report());
    document.insert("distributions",
                    loaded ? QJsonValue(inspect::distributions(*data, selection, selectionFrom, selectionTo)) : QJsonValue());
    QJsonObject series = seriesMade.get();
    for (auto it = spectraSeries.begin(); it != spectraSeries.end(); ++it)
        series.insert(it.key(), it.value());
    document.insert("series", series);
    document.insert("columns", inspect::columns(*data));
    // Last: it computes the selection series over the whole run.
    document.insert("model", loaded ? QJsonValue(inspect::modelStatistics(*data)) : QJsonValue());


    QJsonValue exported;
    bool exportFailed = false;
    if (!kind.isEmpty()) {
        CppUiLogic::instance()->setSelectionFromAxis(selectionFrom);
        CppUiLogic::instance()->setSelectionToAxis(selectionTo);
        ExportRun *exporter = jol->run()->exportRun();
        const QString output = QFileInfo(parser.value(exportOutput)).absoluteFilePath();
        QString exportError;
        bool written = false;
        if (loaded) {
            if (kind == QLatin1String("selection"))
                written = exporter->writeRunSelection(output, &exportError);
            else if (kind == QLatin1String("no-stops"))
                written = exporter->writeRunWithoutStops(output, &exportError);
            else if (kind == QLatin1String("linkage"))
                written = exporter->writeLinkageFile(output, &exportError);
            else if (kind == QLatin1String("csv"))
                written = exporter->writeDataCsv(output, ExportRun_NS::AsCSV, &exportError);
            else if (kind == QLatin1String("selection-csv"))
                written = exporter->writeDataCsv(output, ExportRun_NS::SelectionAsCSV, &exportError);
            else if (kind == QLatin1String("overlay"))
                written = exporter->writeVideoOverlayCsv(output, &exportError);
            else
                written = exporter->writeSummaryCsv(output, &exportError);
        } else {
            exportError = QStringLiteral("no run loaded");
        }
        exportFailed = !written;
        QJsonObject out;
        out.insert("kind", kind);
        out.insert("path", output);
        out.insert("written", written);
        out.insert("error", written ? QJsonValue() : QJsonValue(exportError));
        exported = out;
    }
    document.insert("export", exported);

    document.insert("laps", parser.isSet(lapsOption) && loaded
                                ? QJsonValue(inspect::laps(jol->run()->lapFinder(), parser.value(lapsOption)))
                                : QJsonValue());

    document.insert("leverage", parser.isSet(leverageOption) && loaded
                                    ? QJsonValue(inspect::leverage(*data, parser.value(leverageOption)))
                                    : QJsonValue());

    QJsonValue compared;
    bool comparisonFailed = false;
    if (parser.isSet(compareOption) && loaded) {
        const inspect::ComparedSeries run1 = inspect::comparedSeries(parser.isSet(sensorOption));
        LoadState second;
        QObject::connect(controller, &RunController::stoppedLoading, &app, [&second] { second.stopped = true; });
        QObject::connect(controller, &RunController::fileLoaded, &app, [&second] { second.fileLoaded = true; });
        QObject::connect(controller, &RunController::allCalculationsFinished, &app, [&second] { second.loaded = true; });
        QTemporaryDir secondFolder;
        QString secondCopyError;
        const QString secondPath = privateCopy(parser.value(compareOption), secondFolder, &secondCopyError);
        chooser->clearError();
        if (!secondPath.isEmpty()) {
            jol->openRun(QUrl::fromLocalFile(secondPath));
            waitForLoad(second);
        }
        // A refused read leaves the first run in place, and may announce the end of its
        // calculations again: only a run the reader handed over is compared, else the first run
        // would be compared with itself.
        const bool secondLoaded = second.fileLoaded && second.loaded;
        second.error = secondPath.isEmpty() ? QStringLiteral("cannot copy the file: ") + secondCopyError : chooser->error();
        QJsonObject out = secondLoaded ? inspect::comparison(run1, inspect::comparedSeries(parser.isSet(sensorOption)), shift)
                                       : QJsonObject();
        out.insert("file", parser.value(compareOption));
        out.insert("loaded", secondLoaded);
        out.insert("error", second.error.isEmpty() ? QJsonValue() : QJsonValue(second.error));
        compared = out;
        comparisonFailed = !secondLoaded;
    }
    document.insert("comparison", compared);

    std::fputs(QJsonDocument(document).toJson(QJsonDocument::Indented).constData(), stdout);
    // Out before anything that may end the process without flushing (a sanitizer's exit report).
    std::fflush(stdout);
    // A file converted as far as it goes (cut short: a warning) is converted; one a message
    // refused or failed to write is not.
    const bool converted = chooser->written() && !chooser->critical() && !path.isEmpty();
    // The platform's teardown would load the system's fonts only to release them, a good part of
    // a short inspection: the process ends here instead, its private copy removed first (the
    // static objects still end as on a return).
    copyFolder.remove();
    std::exit((loaded || converted) && !exportFailed && !comparisonFailed ? 0 : 1);
}

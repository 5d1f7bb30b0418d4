// jol-inspect [--csv-dir DIR] RUNFILE
//
// Opens a run file through the application's own run model (no window), waits for the end of
// its calculations or of the load, and prints one JSON document:
//   file, loaded, error ("ERR_00n" or the message), fwVersion, deviceType, imuChip,
//   header, notes (with suspWheelSection), presence, counts, charts (ChartsVisibMgr flags),
//   channels     the 94 store channels: length, first, min, max, mean, nonFinite
//   statistics   whole-run figures of the suspensions, spectra, IMU, brakes, wheel speed and
//                GPS (null when nothing was loaded); "nan" is an average over no sample
//   series       every computed series by "<class>.<series><slot>", summarised like a channel
//   csv          the open mode's CSV question (proposedName, path, written), else null
// Figures are taken over the finite samples; NaN and infinities are counted in nonFinite and
// written as "nan", "inf", "-inf" wherever a single figure is one.
//
// An open-mode run (".jolOpen") loads nothing: it is converted into DIR/<run name>.csv, or
// declined without --csv-dir (the program never shows the save dialog).
// Exit code 0 for a loaded run or a written CSV file, 1 otherwise, 2 for a bad command line.

#include "computed.h"

#include "charts/chartsvisibmgr.h"
#include "core/jol.h"
#include "core/startup.h"
#include "run/headerdatamanager.h"
#include "run/notes.h"
#include "run/notesdatamanager.h"
#include "run/run.h"
#include "run/runcontroller.h"
#include "run/rundata.h"
#include "run/runheader.h"
#include "run/runmode_open.h"
#include "run/suspwheelsectiondata.h"

#include <QCommandLineParser>
#include <QDeadlineTimer>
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
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <memory>

namespace {
QJsonObject properties(const QObject *object)
{
    QJsonObject out;
    const QMetaObject *meta = object->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QVariant value = property.read(object);
        if (value.canConvert<QObject *>() && value.value<QObject *>())
            continue;
        const QJsonValue json = value.userType() == QMetaType::Double ? inspect::figure(value.toDouble())
                                                                      : QJsonValue::fromVariant(value);
        if (!json.isNull() && !json.isUndefined())
            out.insert(QString::fromLatin1(property.name()), json);
    }
    return out;
}

// The open mode's question for a CSV path, answered without a dialog: a file named after the
// run in the folder given on the command line, or no file at all (the user's "cancel") when
// none was given. Asked on the reader's thread.
class FolderCsvChooser : public CsvPathChooser
{
public:
    explicit FolderCsvChooser(QString folder) : m_folder(std::move(folder)) {}

    QString chooseCsvPath(const QString &proposedName) override
    {
        QMutexLocker lock(&m_mutex);
        m_asked = true;
        m_proposedName = proposedName;
        if (!m_folder.isEmpty())
            m_path = QDir(m_folder).absoluteFilePath((proposedName.isEmpty() ? QStringLiteral("run") : proposedName)
                                                     + QStringLiteral(".csv"));
        return m_path;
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
};

// The reader may go on after it announced the end of the load (the open mode writes its CSV
// after that); its work and any task it started finish before the document is made. Events
// keep flowing meanwhile, for a task that waits on this thread.
void waitForPoolTasks()
{
    QDeadlineTimer deadline(120000);
    while (!QThreadPool::globalInstance()->waitForDone(20)) {
        QCoreApplication::processEvents();
        if (deadline.hasExpired()) {
            std::fputs("jol-inspect: background tasks still running; the document may be incomplete\n", stderr);
            return;
        }
    }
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
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    // Never the save dialog: nobody is there to answer it.
    const auto chooser = std::make_shared<FolderCsvChooser>(parser.value(csvDir));
    RunMode_Open::setCsvPathChooser(chooser);

    Jol *jol = Jol::instance();
    RunData *data = jol->run()->mainData();
    RunController *controller = data->controller();

    QString errorCode;
    bool loaded = false;
    QEventLoop loop;
    QObject::connect(jol, &Jol::showMessageDialog, &loop, [&](const QString &message, int) {
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("ERR_\\d+")).match(message);
        errorCode = match.hasMatch() ? match.captured() : message;
        // A refused suffix ends the read without any further signal.
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    QObject::connect(controller, &RunController::stoppedLoading, &loop, &QEventLoop::quit);
    QObject::connect(controller, &RunController::allCalculationsFinished, &loop, [&] {
        loaded = true;
        loop.quit();
    });
    jol->openRun(QUrl::fromLocalFile(QFileInfo(parser.positionalArguments().first()).absoluteFilePath()));
    loop.exec();
    waitForPoolTasks();

    QJsonObject document;
    document.insert("file", parser.positionalArguments().first());
    document.insert("loaded", loaded);
    document.insert("error", errorCode.isEmpty() ? QJsonValue() : QJsonValue(errorCode));
    document.insert("fwVersion", controller->fwVersion_E());
    document.insert("deviceType", controller->deviceType());
    document.insert("imuChip", controller->imuChip());
    document.insert("header", properties(data->header()->headerData()));

    QJsonObject notes = properties(data->notes()->notesData());
    QJsonArray sections;
    for (QObject *section : data->notes()->notesData()->suspWheelSectionObjects())
        sections.append(properties(section));
    notes.insert("suspWheelSection", sections);
    document.insert("notes", notes);

    QJsonArray presence;
    for (int flag = 0; flag < RunController::PresenceFlagCount; ++flag)
        presence.append(controller->isPresent(flag));
    document.insert("presence", presence);
    QJsonArray counts;
    for (int family = 0; family < RunController::CountCount; ++family)
        counts.append(controller->count(family));
    document.insert("counts", counts);
    document.insert("charts", properties(ChartsVisibMgr::instance()));

    QJsonArray channels;
    for (int channel = 0; channel < RunController::ChannelCount; ++channel)
        channels.append(inspect::seriesSummary(controller->channel(channel)));
    document.insert("channels", channels);

    // The range operations run on a loaded run only; a refused one has nothing to measure.
    document.insert("statistics", loaded ? QJsonValue(inspect::wholeRunStatistics(*data)) : QJsonValue());
    document.insert("series", inspect::computedSeries(*data));
    document.insert("csv", chooser->report());

    std::fputs(QJsonDocument(document).toJson(QJsonDocument::Indented).constData(), stdout);
    const bool converted = chooser->written() && errorCode.isEmpty();
    return loaded || converted ? 0 : 1;
}

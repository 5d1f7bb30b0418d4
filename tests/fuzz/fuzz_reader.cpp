// libFuzzer target of the run-file reader. The first input byte chooses how the rest is read:
// bits 0-1 the suffix (".jol", ".jolOpen", ".jolV", ".chr"), bit 2 the comparison read (the
// GUI thread waits for it; open-mode files are always read as the main run). Each input goes
// through the whole load: read, both calculation layers and the announcement, with missing
// notes answered, and must end exactly once: loaded (allCalculationsFinished) or refused
// (stoppedLoading), where a refused read may be followed by the one recompute of the run
// on screen that it brings back; a load whose missing notes were answered may recompute once
// more with them. The other run may recompute once beside it (a comparison
// run loaded next to the main one) but never stops. scripts/fuzz-reader.sh builds and runs it.
#include "app/jol.h"
#include "app/startup.h"
#include "core/userprompts.h"
#include "runfile/notes.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runmode_open.h"
#include "support/appfixture.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
QTemporaryDir *workDir = nullptr;
QObject *context = nullptr;
// Ends of loads per run: 0 the main run, 1 the comparison run.
int stopped[2] = {0, 0};
int finished[2] = {0, 0};
int answered = 0; // missing-notes questions answered during the input
class FuzzPrompts;
FuzzPrompts *prompts = nullptr;

// The open-mode save dialog is answered with a file of the work folder; nothing else is
// asked, and messages are dropped.
class FuzzPrompts final : public UserPrompts
{
public:
    using UserPrompts::tell;
    QString askSavePath(const FileRequest &) override { return workDir->filePath(QStringLiteral("open.csv")); }
    QString askOpenPath(const FileRequest &) override { return QString(); }
    bool ask(const Message &) override { return false; }
    // Answered missing notes are edits of the open run: the next input's open saves them into
    // that input's own copy and goes on, instead of staying on this run. Where the file takes
    // no notes, the open is asked again and discards them.
    Choice askSaveDiscardCancel(const Message &) override { return discard ? Choice::Discard : Choice::Save; }
    bool discard = false;
    void tell(const Message &) override {}
};

void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

// Handles events until every task of the pool has returned. Polling the pool's active count
// keeps its threads alive between inputs (waitForDone() would end and re-create them all).
void drainPool()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::yieldCurrentThread();
    } while (pool->activeThreadCount() > 0);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Handles events and waits for the pool until the program is quiet: no task running and no
// event posted. What the last events handled set going (the next layer of a recompute, the
// queued announcement of its end) belongs to the input that caused it: left for the next
// input, it would be counted as an end of that input's load.
void settle()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    do {
        drainPool();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (QThreadPool::globalInstance()->activeThreadCount() > 0 || dispatcher->hasPendingEvents());
}

void watch(RunController *controller, int which)
{
    QObject::connect(controller, &RunController::stoppedLoading, context, [which] { ++stopped[which]; },
                     Qt::QueuedConnection);
    QObject::connect(controller, &RunController::allCalculationsFinished, context, [which] { ++finished[which]; },
                     Qt::QueuedConnection);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("TZ", "UTC");
    qputenv("LC_ALL", "C");
    static int qtArgc = 1;
    static char *qtArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    qInstallMessageHandler(quiet);
    new QApplication(qtArgc, qtArgv);
    TestApp::initApp();
    // libFuzzer ends the process with exit(): the QML engine, held by a static shared pointer,
    // would then be torn down after Qt's own statics and crash inside Qt. Like the application
    // object, it is left to the operating system.
    // The extra reference is held by a global, so that the leak check at exit sees it reachable.
    static QSharedPointer<QQmlApplicationEngine> *keptEngine = nullptr;
    std::atexit([] { keptEngine = new QSharedPointer<QQmlApplicationEngine>(App::qmlEngine); });
    workDir = new QTemporaryDir(QDir::temp().filePath(QStringLiteral("jol-fuzz-XXXXXX")));
    context = new QObject;
    static FuzzPrompts installed;
    prompts = &installed;
    UserPrompts::install(prompts);

    Run *run = Jol::instance()->run();
    watch(run->mainData()->controller(), 0);
    watch(run->comparData()->controller(), 1);
    Notes *notes = run->mainData()->notes();
    QObject::connect(notes, &Notes::triggerMissingNotes, context, [notes](const QVariantMap &missing) {
        ++answered;
        QVariantMap answer = missing;
        for (auto it = answer.begin(); it != answer.end(); ++it)
            it.value() = 150.0;
        Q_EMIT notes->missingNotesFilled(answer);
    }, Qt::QueuedConnection);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t selector = data[0];
    const QString suffix = RunController::runFileSuffixes().at(selector & 3);
    const bool comparison = (selector & 4) != 0 && suffix != QLatin1String(".jolOpen");
    const QString path = workDir->filePath(QStringLiteral("input") + suffix);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    }

    Run *run = Jol::instance()->run();
    const int read = comparison ? 1 : 0;
    const int other = 1 - read;
    stopped[0] = stopped[1] = 0;
    finished[0] = finished[1] = 0;
    answered = 0;
    if (comparison)
        run->comparData()->controller()->invokeRead(QUrl::fromLocalFile(path));
    else if (!Jol::instance()->openRun(QUrl::fromLocalFile(path))) {
        prompts->discard = true;
        const bool opened = Jol::instance()->openRun(QUrl::fromLocalFile(path));
        prompts->discard = false;
        if (!opened) {
            std::fprintf(stderr, "the open was declined: no load started\n");
            std::abort();
        }
    }
    // Every accepted suffix starts a load, and every load ends: a hang is libFuzzer's timeout.
    while (stopped[read] + finished[read] == 0)
        drainPool();
    settle();
    const bool once = (stopped[read] == 0 && finished[read] >= 1 && finished[read] <= 1 + answered)
                      || (stopped[read] == 1 && finished[read] <= 1);
    const bool otherQuiet = stopped[other] == 0 && finished[other] <= 1;
    if (!once || !otherQuiet) {
        std::fprintf(stderr, "a load ended %d times (%d stopped, %d finished); the other run %d stopped, %d finished\n",
                     stopped[read] + finished[read], stopped[read], finished[read], stopped[other], finished[other]);
        std::abort();
    }
    QFile::remove(workDir->filePath(QStringLiteral("open.csv")));
    return 0;
}

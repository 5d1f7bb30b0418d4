#pragma once

#include "app/jol.h"
#include "app/qmlregistration.h"
#include "app/startup.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlComponent>
#include <QQmlExpression>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/mman.h>

// What every benchmark program does around its figures: the application state the program's
// entry reaches, and generated runs opened through the real reader and both layers.
namespace BenchApp {

// Call after the application object exists; releaseApp() before it goes.
// Wall time of one call of work, in milliseconds.
inline double msOf(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

// A QML expression in the context of scope; errors go to stderr and give an invalid value.
// The selection's figures are made as tasks: an expression that asks the selection manager for
// them returns once they are taken over and the selection's cycle has run, as the user sees it.
inline QVariant evaluate(QObject *scope, const QString &expression)
{
    QQmlExpression e(qmlContext(scope), scope, expression);
    const QVariant value = e.evaluate();
    if (e.hasError())
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(e.error().toString()));
    if (expression.contains(QLatin1String("SelecMgr."))) {
        QQmlExpression pending(qmlContext(scope), scope, QStringLiteral("SelecMgr._figuresPending"));
        while (pending.evaluate().toBool())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return value;
}

// Lets queued work and bindings settle between steps.
inline void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

inline void initApp()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("JOL-Tech"));
    QCoreApplication::setApplicationName(QStringLiteral("JOL-Telemetry"));
    // The per-task log lines would swamp the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    App::qmlEngine = QSharedPointer<QQmlApplicationEngine>(new QQmlApplicationEngine);
    registerQmlTypes();
}

inline void releaseApp()
{
    releaseQmlEngine();
}

inline QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Starts a read of controller's run and waits until its calculations end (true) or the read
// stops or five minutes pass (false); the pool is idle on return. A read that blocks the
// calling thread (a comparison run) may end before the wait begins.
inline bool loadAndWait(RunController *controller, const std::function<void()> &start)
{
    QEventLoop loop;
    bool done = false;
    bool ended = false;
    QObject::connect(controller, &RunController::allCalculationsFinished, &loop, [&] {
        done = ended = true;
        loop.quit();
    });
    QObject::connect(controller, &RunController::stoppedLoading, &loop, [&] {
        ended = true;
        loop.quit();
    });
    QTimer::singleShot(300000, &loop, &QEventLoop::quit);
    start();
    if (!ended)
        loop.exec();
    QThreadPool::globalInstance()->waitForDone();
    return done;
}

// The reference workload, the generated one-hour 1000 Hz bike run (written once: re-opens read
// the same file), opened as the runs browser of page opens it, so that its charts are drawn
// afterwards; false when it did not load.
inline bool openHourRun(QObject *page)
{
    static const QString path = jolgen::writeFixture(workDir().path(), QStringLiteral("hour"),
                                                     jolgen::bikeRide(60, 1000), nullptr, nullptr);
    if (path.isEmpty())
        return false;
    QObject *browser = evaluate(page, QStringLiteral("sideBar.runsBrowserItem.browser")).value<QObject *>();
    RunController *controller = Jol::instance()->run()->mainData()->controller();
    return loadAndWait(controller, [&] {
        if (browser)
            QMetaObject::invokeMethod(browser, "openJolRun", Q_ARG(QVariant, QVariant(QUrl::fromLocalFile(path))));
        else
            Jol::instance()->openRun(QUrl::fromLocalFile(path));
    });
}

// Writes the generated run once under name and opens it as the main run; false when it did
// not load.
inline bool openGenerated(const QString &name, const jolgen::RunSpec &spec)
{
    QString error;
    const QString path = jolgen::writeFixture(workDir().path(), name, spec, nullptr, &error);
    if (path.isEmpty()) {
        std::fprintf(stderr, "cannot write the run %s: %s\n", qPrintable(name), qPrintable(error));
        return false;
    }
    return loadAndWait(Jol::instance()->run()->mainData()->controller(),
                       [&path] { Jol::instance()->openRun(QUrl::fromLocalFile(path)); });
}

// The reference workload: the generated one-hour 1000 Hz bike ride.
inline bool openHourRun()
{
    return openGenerated(QStringLiteral("hour"), jolgen::bikeRide(60, 1000));
}

// The real main window, offscreen at 1600 x 900 with the interface sized for that screen, and
// its inspection page in *inspection; null, with a message, when it did not load.
inline QQuickWindow *showMainWindow(QQuickItem **inspection)
{
    QQmlComponent component(App::qmlEngine.data(), QUrl(QStringLiteral("qrc:/SourceCode/QML/JOL_Telemetry.qml")));
    auto *window = qobject_cast<QQuickWindow *>(component.create());
    *inspection = window ? window->findChild<QQuickItem *>(QStringLiteral("inspectionPage")) : nullptr;
    if (!*inspection) {
        std::fprintf(stderr, "%s: the main window did not load: %s\n",
                     qPrintable(QCoreApplication::applicationName()), qPrintable(component.errorString()));
        delete window;
        return nullptr;
    }
    evaluate(*inspection, QStringLiteral("UiSettings.screenWidth = 1600; UiSettings.screenHeight = 900"));
    // The window opens full screen: leaving that state afterwards brings back the size it had
    // before it (none), so it leaves it first and is sized after.
    window->showNormal();
    window->resize(1600, 900);
    return window;
}

// Lets the window create what its asynchronous loaders still build (the report pages): their
// charts would otherwise be laid out and painted inside the figures of the first steps.
inline void finishIncubation(QQuickWindow *window)
{
    QQmlIncubationController *controller = window->incubationController();
    while (controller && controller->incubatingObjectCount() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    settle();
}

// The expression that asks the selection manager for the time window [from, to] (shares of
// the run), as a drag does: the views show it with its figures.
inline QString selectionWindow(double from, double to)
{
    return QStringLiteral("SelecMgr.selectionFrom = 0; SelecMgr.selectionTo = 1; SelecMgr.setWindow(%1, %2);"
                          " SelecMgr.updateModelsRanges()")
        .arg(from, 0, 'g', 17)
        .arg(to, 0, 'g', 17);
}

// The expression that shows the time window [from, to] at once, asking for no figures.
inline QString shownWindow(double from, double to)
{
    return QStringLiteral("SelecMgr.selectionFromAxis = %1; SelecMgr.selectionToAxis = %2;"
                          " SelecMgr.selectionFrom = 0; SelecMgr.selectionTo = 1")
        .arg(from, 0, 'g', 17)
        .arg(to, 0, 'g', 17);
}

// What this machine charges for memory touched for the first time: an hour-long run is
// hundreds of megabytes of fresh pages. Writes 256 MiB into newly mapped memory; a program
// prints it beside its own figures so that a loaded machine can be judged by the ratio.
inline void BM_FirstTouch256MiB(benchmark::State &state)
{
    const size_t bytes = size_t(256) << 20;
    for (auto _ : state) {
        void *block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) {
            state.SkipWithError("mmap failed");
            return;
        }
        std::memset(block, 1, bytes);
        benchmark::ClobberMemory();
        munmap(block, bytes);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(bytes));
}

// A benchmark program's whole run: the program's allocator policy, no display and no update
// feed, the application state, prepare (the runs the figures read; false ends the program with 1), the figures, then
// cleanup (what prepare made) before the application state goes.
template <class Application>
inline int runIn(int argc, char **argv, const std::function<bool()> &prepare, const std::function<void()> &cleanup)
{
    tuneMemoryAllocator();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("JOL_UPDATE_FEED_URL", "");
    Application app(argc, argv);
    initApp();
    benchmark::Initialize(&argc, argv);
    const bool prepared = prepare();
    if (prepared)
        benchmark::RunSpecifiedBenchmarks();
    if (cleanup)
        cleanup();
    releaseApp();
    return prepared ? 0 : 1;
}

inline int run(int argc, char **argv, const std::function<bool()> &prepare)
{
    return runIn<QGuiApplication>(argc, argv, prepare, {});
}

// The same for programs that show the main window: its platform menus fall back on widgets
// here, which need the widget application; drawn by the software scene graph as in the tests.
inline int runWindowed(int argc, char **argv, const std::function<bool()> &prepare,
                       const std::function<void()> &cleanup)
{
    qputenv("QT_QUICK_BACKEND", "software");
    return runIn<QApplication>(argc, argv, prepare, cleanup);
}

} // namespace BenchApp

// The main window's own memory: the real window (offscreen unless QT_QPA_PLATFORM names
// another platform, e.g. xcb under Xvfb) at 1600 x 900, through the steps of a user's session
// with the reference workload, the generated one-hour 1000 Hz bike ride.
//
// Run: build-bench/bench/bench_window (a Release build configured with -DJOL_BUILD_BENCH=ON)
//
// The session runs once for each scene graph renderer, each in a process of its own (the
// renderer is chosen once per process): BM_WindowMemory/chosen with the renderer the program
// chooses at start (chooseSceneGraphBackendEarly and chooseSceneGraphBackend as main calls them,
// or QT_QUICK_BACKEND when set), and
// BM_WindowMemory/software with the software scene graph. The label names the renderer drawn.
// Under Xvfb the program's choice sees the display's OpenGL (Mesa's llvmpipe without a GPU):
//   Xvfb :99 -screen 0 1600x900x24 & DISPLAY=:99 openbox & DISPLAY=:99 QT_QPA_PLATFORM=xcb bench_window
// JOL_BENCH_RENDERER=chosen or software runs one of them alone, in this process; =opengl runs
// the OpenGL scene graph alone, whatever the program would choose.
//
// BM_WindowMemory's counters, in MB unless said, after each step:
//   start_rss, start_peak     the window started with no run open, drawn and settled
//   open_rss, open_peak       the hour run opened through the runs browser, its views drawn
//   views_rss, views_peak     every view of the side bar shown once, in its order
//   report_rss, report_peak   the PDF report exported (every page on), the export over
//   reopen1_*, reopen10_*     the hour run opened again through the runs browser, the first
//                             and the tenth time
//   stack_selection_ms        a change of the time window on the stacked view (a tenth of the
//                             run, moved as a drag does) until the window has shown its frame;
//                             the median of 9
//   imu_show_ms               the IMU charts shown from the stacked view until the window has
//                             shown their frame; the median of 5
//   *_heap                    what the allocator holds at that step
//   *_chart_images_MB, *_charts_with_image
//                             the plot images the window's charts hold, and how many charts
//                             hold one, of charts_total
// The peaks are the process's (VmHWM) since its start: the data's own peak included.
// With JOL_BENCH_PER_VIEW set, the resident memory, heap and chart images after each view are
// printed as the views are visited (which view's first showing adds what).
// With JOL_BENCH_PER_REOPEN set, the memory, the allocator's arenas and the QObjects alive
// after each re-open are printed (what grows with each open of the same run).
// With JOL_BENCH_STOP_AFTER set to a step's name (start, open, views, report, reopen1, reopen10), the process
// ends right after measuring that step, for heaptrack's view of what is held there; with
// JOL_BENCH_DUMP=PREFIX too, it first writes PREFIX.smaps (the process's mappings) and
// PREFIX.malloc (the allocator's malloc_info) for a comparison of two steps by component.
// BM_FirstTouch256MiB shows what the machine charges for fresh memory (the load indicator).

#include "charts/jolchart.h"
#include "core/globalconstants.h"
#include "app/jol.h"
#include "jol-shots/reportmode.h"
#include "jol-shots/windowgrab.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "support/benchapp.h"
#include "support/objectcensus.h"
#include "support/processmemory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QOpenGLContext>
#include <QOffscreenSurface>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QSGRendererInterface>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QThreadPool>
#include <QFile>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int TimeoutMs = 300000;

QQuickWindow *s_window = nullptr;
QQuickItem *s_page = nullptr;

QVariant evaluate(const QString &expression)
{
    return BenchApp::evaluate(s_page, expression);
}

// The window's state machine idle, its views exchanged and no loading panel: the charts drawn.
bool waitForViews()
{
    const bool ready = JolShots::waitFor(
        [] {
            return evaluate(QStringLiteral("JolSM.activeState === \"idle\" && !viewStack.busy && !loadingPanel.visible"
                                           " && !Jol.run.mainData.fastFourierTransform.computing()"))
                .toBool();
        },
        TimeoutMs);
    // A frame of the window after the last change, as a screen would show it.
    JolShots::grabWindow(s_window);
    BenchApp::settle();
    return ready;
}

struct Step
{
    double rss = 0;
    double peak = 0;
    double heap = 0;
    double chartImages = 0;
    int chartsWithImage = 0;
};

// The charts of the main window and of its dialogs and pop-up windows.
QSet<JolChart *> everyChart()
{
    QSet<JolChart *> charts;
    QList<QQuickWindow *> windows = s_window->findChildren<QQuickWindow *>();
    windows.prepend(s_window);
    for (QQuickWindow *window : windows) {
        for (JolChart *chart : window->findChildren<JolChart *>())
            charts.insert(chart);
        // Items a Loader made are not QObject children of anything: the item tree is walked.
        QQuickItem *root = window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        QList<QQuickItem *> pending{root};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeLast();
            if (auto *chart = qobject_cast<JolChart *>(item))
                charts.insert(chart);
            pending.append(item->childItems());
        }
    }
    return charts;
}

Step measure()
{
    QThreadPool::globalInstance()->waitForDone();
    BenchApp::settle();
    Step step;
    step.rss = BenchApp::statusBytes("VmRSS");
    step.peak = BenchApp::statusBytes("VmHWM");
    step.heap = BenchApp::heapInUse();
    for (const JolChart *chart : everyChart()) {
        if (!chart->plotImage().isNull()) {
            step.chartImages += double(chart->plotImage().sizeInBytes());
            ++step.chartsWithImage;
        }
    }
    return step;
}

// The main document loaded by the engine as the program loads it (the export finds its pages
// among the engine's root objects), shown at 1600 x 900 with the interface sized for that screen.
QQuickWindow *loadMainWindow()
{
    App::qmlEngine->load(QUrl(QStringLiteral("qrc:/SourceCode/QML/JOL_Telemetry.qml")));
    auto *window = qobject_cast<QQuickWindow *>(App::qmlEngine->rootObjects().value(0));
    s_page = window ? window->findChild<QQuickItem *>(QStringLiteral("inspectionPage")) : nullptr;
    if (!s_page)
        return nullptr;
    evaluate(QStringLiteral("UiSettings.screenWidth = 1600; UiSettings.screenHeight = 900"));
    // The window asks to be full screen: shown as it is, it would take the screen's size.
    window->setVisibility(QWindow::Windowed);
    window->resize(1600, 900);
    window->show();
    return window;
}

bool openHourRunInWindow()
{
    return BenchApp::openHourRun(s_page) && waitForViews();
}

// Shows the side bar's view; false when its button is missing or disabled.
bool showView(const char *key)
{
    return evaluate(QStringLiteral("(function() { var b = sideBar.viewButton(JolViews.%1);"
                                   " if (!b || !b.visible || !b.enabled) return false; b.checked = true; return true })()")
                        .arg(QLatin1String(key)))
        .toBool();
}

// Counts the window's frames as the screen gets them: a frame synchronised after a change
// shows it once swapped. The counters are written on the render thread where there is one.
struct FrameWatch
{
    std::atomic<int> synchronised{0};
    std::atomic<int> shown{0}; // the synchronisation count of the last frame swapped

    QMetaObject::Connection synchronising, swapping;

    explicit FrameWatch(QQuickWindow *window)
    {
        synchronising = QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window, [this] { ++synchronised; }, Qt::DirectConnection);
        swapping = QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                shown = synchronised.load();
                // Wakes the GUI thread's wait.
                QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    }
    ~FrameWatch()
    {
        QObject::disconnect(synchronising);
        QObject::disconnect(swapping);
    }

    // Waits until a frame synchronised after this call has been swapped; false after 60 s.
    bool waitForNextFrame()
    {
        const int after = synchronised.load();
        s_window->update();
        QDeadlineTimer deadline(60000);
        QTimer wake;
        wake.start(50);
        while (shown.load() <= after) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }
};

// Spins the event loop, without sleeping, until the views are idle as waitForViews sees them.
bool waitForViewsIdle()
{
    QDeadlineTimer deadline(TimeoutMs);
    QTimer wake;
    wake.start(1);
    while (!evaluate(QStringLiteral("JolSM.activeState === \"idle\" && !viewStack.busy && !loadingPanel.visible"
                                    " && !Jol.run.mainData.fastFourierTransform.computing()"))
                .toBool()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds of a change of the stacked view's time window until its frame is shown.
double stackSelectionMs(FrameWatch &frames)
{
    if (!showView("StackView") || !waitForViews())
        return -1;
    std::vector<double> times;
    for (int i = 0; i < 10; ++i) {
        // Two windows of a tenth of the run in turn, so every change moves the window.
        const double from = i % 2 ? 0.5 : 0.2;
        bool shown = false;
        const double ms = BenchApp::msOf([&] {
            evaluate(BenchApp::selectionWindow(from, from + 0.1));
            shown = frames.waitForNextFrame();
        });
        if (!shown)
            return -1;
        // The first change warms what the later ones reuse.
        if (i > 0)
            times.push_back(ms);
        waitForViews();
    }
    return median(times);
}

// Milliseconds from the IMU charts' button to their frame shown, coming from the stacked view.
double imuShowMs(FrameWatch &frames)
{
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        if (!showView("StackView") || !waitForViews())
            return -1;
        bool shown = false;
        const double ms = BenchApp::msOf([&] {
            shown = showView("ImuChartsView") && waitForViewsIdle() && frames.waitForNextFrame();
        });
        if (!shown)
            return -1;
        times.push_back(ms);
        waitForViews();
    }
    return median(times);
}

bool visitEveryView()
{
    QObject *sideBar = evaluate(QStringLiteral("sideBar")).value<QObject *>();
    const QVariantList entries = sideBar ? sideBar->property("viewEntries").toList() : QVariantList();
    bool ok = !entries.isEmpty();
    for (const QVariant &entry : entries) {
        QVariant result;
        QMetaObject::invokeMethod(sideBar, "viewButton", Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, entry.toMap().value(QStringLiteral("view"))));
        auto *button = qobject_cast<QQuickItem *>(result.value<QObject *>());
        if (!button || !button->isVisible() || !button->isEnabled())
            continue;
        button->setProperty("checked", true);
        ok = waitForViews() && ok;
        if (qEnvironmentVariableIsSet("JOL_BENCH_PER_VIEW")) {
            const Step step = measure();
            std::fprintf(stderr, "%-28s rss %7.1f MB  heap %7.1f MB  chart images %6.1f MB (%d)\n",
                         qPrintable(entry.toMap().value(QStringLiteral("key")).toString()), step.rss / 1e6,
                         step.heap / 1e6, step.chartImages / 1e6, step.chartsWithImage);
        }
    }
    return ok;
}

// With JOL_BENCH_PER_REOPEN: the memory after each re-open (each arena of the C allocator
// apart), and the classes of QObjects whose count differs from the first re-open's: a class
// that grows with every open is a leak, a flat count with a growing resident size is the
// allocator's fragmentation.
void printReopen(int reopen, QHash<QByteArray, int> *first)
{
    const Step step = measure();
    const struct mallinfo2 info = mallinfo2();
    const QHash<QByteArray, int> census = BenchApp::ObjectCensus::countByClass();
    int total = 0;
    for (int count : census)
        total += count;
    std::fprintf(stderr, "reopen %2d rss %7.1f MB  heap %7.1f MB  arena %7.1f MB  free %7.1f MB  mmap %7.1f MB  objects %d\n",
                 reopen, step.rss / 1e6, step.heap / 1e6, double(info.arena) / 1e6, double(info.fordblks) / 1e6,
                 double(info.hblkhd) / 1e6, total);
    // Each arena's size and free bytes, from the allocator's own report.
    char *report = nullptr;
    size_t reportSize = 0;
    if (FILE *stream = open_memstream(&report, &reportSize)) {
        malloc_info(0, stream);
        std::fclose(stream);
        const QByteArray xml(report, int(reportSize));
        std::free(report);
        int at = 0;
        while ((at = xml.indexOf("<heap nr=", at)) >= 0) {
            const int end = xml.indexOf("</heap>", at);
            const QByteArray heap = xml.mid(at, end - at);
            auto attribute = [&heap](const char *tag) {
                const int t = heap.indexOf(tag);
                const int s = heap.indexOf("size=\"", t) + 6;
                return heap.mid(s, heap.indexOf('"', s) - s).toDouble() / 1e6;
            };
            std::fprintf(stderr, "    arena %s current %7.1f MB  free(rest) %7.1f MB  free(fast) %6.1f MB\n",
                         heap.mid(10, heap.indexOf('"', 10) - 10).constData(), attribute("<system type=\"current\""),
                         attribute("<total type=\"rest\""), attribute("<total type=\"fast\""));
            at = end;
        }
    }
    if (first->isEmpty()) {
        *first = census;
        return;
    }
    QSet<QByteArray> names;
    for (auto it = census.cbegin(); it != census.cend(); ++it)
        names.insert(it.key());
    for (auto it = first->cbegin(); it != first->cend(); ++it)
        names.insert(it.key());
    for (const QByteArray &name : names) {
        const int delta = census.value(name) - first->value(name);
        if (delta != 0)
            std::fprintf(stderr, "    %+5d %s\n", delta, name.constData());
    }
}

void addStep(benchmark::State &state, const char *name, const Step &step)
{
    // Ends the process at once, holding what it holds at that step: a heap profiler then
    // reports the step's holders as what was never freed.
    if (qgetenv("JOL_BENCH_STOP_AFTER") == name) {
        if (const QByteArray dump = qgetenv("JOL_BENCH_DUMP"); !dump.isEmpty()) {
            QFile in(QStringLiteral("/proc/self/smaps"));
            QFile out(QString::fromLocal8Bit(dump) + QStringLiteral(".smaps"));
            if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
                out.write(in.readAll());
            if (FILE *out = std::fopen((dump + ".malloc").constData(), "w")) {
                malloc_info(0, out);
                std::fclose(out);
            }
        }
        std::printf("stopped after %s: rss %.1f MB, peak %.1f MB\n", name, step.rss / 1e6, step.peak / 1e6);
        std::fflush(nullptr);
        std::_Exit(0);
    }
    const std::string prefix(name);
    state.counters[prefix + "_rss"] = step.rss / 1e6;
    state.counters[prefix + "_peak"] = step.peak / 1e6;
    state.counters[prefix + "_heap"] = step.heap / 1e6;
    state.counters[prefix + "_chart_images_MB"] = step.chartImages / 1e6;
    state.counters[prefix + "_charts_with_image"] = step.chartsWithImage;
}

// The renderer that draws the window, as its label.
std::string rendererLabel()
{
    QSGRendererInterface *renderer = s_window->rendererInterface();
    if (!renderer)
        return "unknown";
    switch (renderer->graphicsApi()) {
    case QSGRendererInterface::Software:
        return "software";
    case QSGRendererInterface::OpenGL: {
        // Asked of a context of its own, once every figure is taken.
        QOpenGLContext context;
        QOffscreenSurface surface;
        surface.create();
        if (!context.create() || !context.makeCurrent(&surface))
            return "opengl";
        const auto *name = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
        const std::string label = std::string("opengl: ") + (name ? name : "?");
        context.doneCurrent();
        return label;
    }
    default:
        return "other";
    }
}

void BM_WindowMemory(benchmark::State &state)
{
    for (auto _ : state) {
        s_window = loadMainWindow();
        if (!s_window) {
            state.SkipWithError("the main window did not load");
            return;
        }
        FrameWatch frames(s_window);
        waitForViews();
        // Settled: the pages the loaders build in the background are made, as a while after a start.
        BenchApp::finishIncubation(s_window);
        waitForViews();
        addStep(state, "start", measure());
        if (!openHourRunInWindow()) {
            state.SkipWithError("the hour run did not open");
            return;
        }
        addStep(state, "open", measure());
        if (!visitEveryView())
            state.SkipWithError("a view did not settle");
        addStep(state, "views", measure());
        const QString pdf = QDir(BenchApp::workDir().path()).filePath(QStringLiteral("report.pdf"));
        if (!JolShots::exportReport(s_window, pdf, TimeoutMs))
            state.SkipWithError("the report was not exported");
        addStep(state, "report", measure());
        state.counters["charts_total"] = everyChart().size();
        QHash<QByteArray, int> firstCensus;
        for (int i = 1; i <= 10; ++i) {
            if (!openHourRunInWindow()) {
                state.SkipWithError("the hour run did not open again");
                return;
            }
            if (qEnvironmentVariableIsSet("JOL_BENCH_PER_REOPEN"))
                printReopen(i, &firstCensus);
            if (i == 1 || i == 10)
                addStep(state, i == 1 ? "reopen1" : "reopen10", measure());
        }
        state.counters["stack_selection_ms"] = stackSelectionMs(frames);
        state.counters["imu_show_ms"] = imuShowMs(frames);
        state.SetLabel(rendererLabel());
    }
}

BENCHMARK(BenchApp::BM_FirstTouch256MiB)->Unit(benchmark::kMillisecond);

// Runs this program again for each renderer, one process each, with the same arguments.
int runEachRenderer(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    int status = 0;
    for (const char *renderer : {"chosen", "software"}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("JOL_BENCH_RENDERER"), QLatin1String(renderer));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), arguments);
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::fprintf(stderr, "bench_window: the %s renderer's run failed\n", renderer);
            status = 1;
        }
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    // As the program starts.
    tuneMemoryAllocator();
    const QByteArray renderer = qgetenv("JOL_BENCH_RENDERER");
    if (renderer.isEmpty())
        return runEachRenderer(argc, argv);
    if (qEnvironmentVariableIsSet("JOL_BENCH_PER_REOPEN"))
        BenchApp::ObjectCensus::start();
    // The real window is offscreen unless the caller names a platform (a display under Xvfb).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("JOL_UPDATE_FEED_URL", "");
    if (renderer == "software")
        qputenv("QT_QUICK_BACKEND", "software");
    if (renderer == "opengl") {
        qunsetenv("QT_QUICK_BACKEND");
        qunsetenv("QMLSCENE_DEVICE");
    }
    if (renderer == "chosen")
        chooseSceneGraphBackendEarly(argc, argv);
    // As main sets it: the widgets (the report's progress dialog) are plain raster windows.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    // As the program starts.
    if (renderer == "chosen")
        chooseSceneGraphBackend();
    BenchApp::initApp();
    benchmark::RegisterBenchmark(("BM_WindowMemory/" + renderer).constData(), BM_WindowMemory)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchApp::releaseApp();
    return 0;
}

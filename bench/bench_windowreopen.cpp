// The main window's memory over re-opens of one run: the real window (offscreen unless
// QT_QPA_PLATFORM names another platform) at 1600 x 900 opens the reference workload, the
// generated one-hour 1000 Hz bike ride, through the runs browser, then opens the same file
// again and again, as a user who re-reads a run does. Whatever a re-open leaves behind (a cache
// keyed per run, a model, an image, a component) shows as resident memory that grows with the
// count of opens.
//
// Run: build-bench/bench/bench_windowreopen (a Release build configured with -DJOL_BUILD_BENCH=ON)
//
// BM_WindowReopen counters, in MB:
//   first_rss, first_heap   after the first open, its views drawn
//   last_rss, last_heap     after the last re-open (JOL_BENCH_REOPENS, 10 unless set)
//   creep_rss, creep_heap   last minus first
// Each open's resident memory, heap, the series allocator's kept blocks and the resident
// memory by kind of mapping are printed as they come.

#include "app/jol.h"
#include "core/globalconstants.h"
#include "core/seriesallocator.h"
#include "jol-shots/windowgrab.h"
#include "pipeline/run.h"
#include "pipeline/rundata.h"
#include "run/runcontroller.h"
#include "support/benchapp.h"
#include "support/processmemory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThreadPool>

#include <cstdio>

namespace {

constexpr int TimeoutMs = 300000;

QQuickWindow *s_window = nullptr;
QQuickItem *s_page = nullptr;

QVariant evaluate(const QString &expression)
{
    return BenchApp::evaluate(s_page, expression);
}

bool waitForViews()
{
    const bool ready = JolShots::waitFor(
        [] {
            return evaluate(QStringLiteral("JolSM.activeState === \"idle\" && !viewStack.busy && !loadingPanel.visible"
                                           " && !Jol.run.mainData.fastFourierTransform.computing()"))
                .toBool();
        },
        TimeoutMs);
    JolShots::grabWindow(s_window);
    BenchApp::settle();
    return ready;
}

QQuickWindow *loadMainWindow()
{
    App::qmlEngine->load(QUrl(QStringLiteral("qrc:/SourceCode/QML/JOL_Telemetry.qml")));
    auto *window = qobject_cast<QQuickWindow *>(App::qmlEngine->rootObjects().value(0));
    s_page = window ? window->findChild<QQuickItem *>(QStringLiteral("inspectionPage")) : nullptr;
    if (!s_page)
        return nullptr;
    evaluate(QStringLiteral("UiSettings.screenWidth = 1600; UiSettings.screenHeight = 900"));
    window->setVisibility(QWindow::Windowed);
    window->resize(1600, 900);
    window->show();
    return window;
}

bool openInWindow(const QString &path)
{
    QObject *browser = evaluate(QStringLiteral("sideBar.runsBrowserItem.browser")).value<QObject *>();
    RunController *controller = Jol::instance()->run()->mainData()->controller();
    return BenchApp::loadAndWait(controller, [&] {
        if (browser)
            QMetaObject::invokeMethod(browser, "openJolRun", Q_ARG(QVariant, QVariant(QUrl::fromLocalFile(path))));
        else
            Jol::instance()->openRun(QUrl::fromLocalFile(path));
    }) && waitForViews();
}

struct Figures
{
    double rss = 0;
    double heap = 0;
    double kept = 0; // what the series allocator keeps for new series
};

// The resident memory by kind of mapping: the C heap's main arena, other anonymous memory
// (series blocks, other arenas), file mappings, and the QML engine's memory files.
void printMappings()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    double heap = 0, anon = 0, files = 0, memfd = 0;
    double *current = &anon;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 5 && parts[0].contains('-') && !parts[0].endsWith(':')) {
            const QByteArray name = parts.value(5);
            current = name == "[heap]" ? &heap : name.startsWith("/memfd:") ? &memfd : name.startsWith('/') ? &files : &anon;
        } else if (parts.value(0) == "Rss:") {
            *current += parts.value(1).toDouble() * 1024.0;
        }
    }
    std::fprintf(stderr, "         heap arena %7.1f MB  other anonymous %7.1f MB  files %7.1f MB  memfd %6.1f MB\n",
                 heap / 1e6, anon / 1e6, files / 1e6, memfd / 1e6);
}

Figures measure()
{
    QThreadPool::globalInstance()->waitForDone();
    BenchApp::settle();
    printMappings();
    return {BenchApp::statusBytes("VmRSS"), BenchApp::heapInUse(), double(SeriesAllocator::counts().keptBytes)};
}

void BM_WindowReopen(benchmark::State &state)
{
    const int reopens = qEnvironmentVariableIsSet("JOL_BENCH_REOPENS") ? qEnvironmentVariableIntValue("JOL_BENCH_REOPENS") : 10;
    for (auto _ : state) {
        s_window = loadMainWindow();
        if (!s_window) {
            state.SkipWithError("the main window did not load");
            return;
        }
        waitForViews();
        const QString path = jolgen::writeFixture(BenchApp::workDir().path(), QStringLiteral("hour"),
                                                  jolgen::bikeRide(60, 1000), nullptr, nullptr);
        if (path.isEmpty() || !openInWindow(path)) {
            state.SkipWithError("the hour run did not open");
            return;
        }
        const Figures first = measure();
        std::fprintf(stderr, "open  0  rss %7.1f MB  heap %7.1f MB  kept series blocks %6.1f MB\n", first.rss / 1e6,
                     first.heap / 1e6, first.kept / 1e6);
        Figures last = first;
        for (int k = 1; k <= reopens; ++k) {
            if (!openInWindow(path)) {
                state.SkipWithError("a re-open did not finish");
                return;
            }
            last = measure();
            std::fprintf(stderr, "open %2d  rss %7.1f MB  heap %7.1f MB  kept series blocks %6.1f MB\n", k,
                         last.rss / 1e6, last.heap / 1e6, last.kept / 1e6);
        }
        state.counters["first_rss"] = first.rss / 1e6;
        state.counters["first_heap"] = first.heap / 1e6;
        state.counters["last_rss"] = last.rss / 1e6;
        state.counters["last_heap"] = last.heap / 1e6;
        state.counters["creep_rss"] = (last.rss - first.rss) / 1e6;
        state.counters["creep_heap"] = (last.heap - first.heap) / 1e6;
    }
}
BENCHMARK(BM_WindowReopen)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless a platform is named, and then drawn by the software scene graph (the
    // offscreen platform makes no OpenGL context) unless a renderer is named.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
    }
    qputenv("JOL_UPDATE_FEED_URL", "");
    QApplication app(argc, argv);
    BenchApp::initApp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchApp::releaseApp();
    return 0;
}

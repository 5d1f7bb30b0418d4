// The main window's own memory: the real window (offscreen unless QT_QPA_PLATFORM names
// another platform, e.g. xcb under Xvfb) at 1600 x 900, through the steps of a user's session
// with the reference workload, the generated one-hour 1000 Hz bike ride.
//
// Run: build-bench/bench/bench_window (a Release build configured with -DJOL_BUILD_BENCH=ON)
//
// BM_WindowMemory runs the session once; its counters, in MB unless said, after each step:
//   start_rss, start_peak     the window started with no run open and drawn
//   open_rss, open_peak       the hour run opened through the runs browser, its views drawn
//   views_rss, views_peak     every view of the side bar shown once, in its order
//   report_rss, report_peak   the PDF report exported (every page on), the export over
//   *_heap                    what the allocator holds at that step
//   *_chart_images_MB, *_charts_with_image
//                             the plot images the window's charts hold, and how many charts
//                             hold one, of charts_total
// The peaks are the process's (VmHWM) since its start: the data's own peak included.
// With JOL_BENCH_PER_VIEW set, the resident memory, heap and chart images after each view are
// printed as the views are visited (which view's first showing adds what).
// With JOL_BENCH_STOP_AFTER set to a step's name (start, open, views, report), the process
// ends right after measuring that step, for heaptrack's view of what is held there.
// BM_FirstTouch256MiB shows what the machine charges for fresh memory (the load indicator).

#include "charts/jolchart.h"
#include "core/globalconstants.h"
#include "app/jol.h"
#include "jol-shots/reportmode.h"
#include "jol-shots/windowgrab.h"
#include "pipeline/run.h"
#include "run/runcontroller.h"
#include "pipeline/rundata.h"
#include "support/benchapp.h"
#include "support/processmemory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>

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
    const QString path = jolgen::writeFixture(BenchApp::workDir().path(), QStringLiteral("hour"),
                                              jolgen::bikeRide(60, 1000), nullptr, nullptr);
    if (path.isEmpty())
        return false;
    // Opened as the side bar's runs browser opens it, so the charts are drawn afterwards.
    QObject *browser = evaluate(QStringLiteral("sideBar.runsBrowserItem.browser")).value<QObject *>();
    RunController *controller = Jol::instance()->run()->mainData()->controller();
    return BenchApp::loadAndWait(controller, [&] {
        if (browser)
            QMetaObject::invokeMethod(browser, "openJolRun", Q_ARG(QVariant, QVariant(QUrl::fromLocalFile(path))));
        else
            Jol::instance()->openRun(QUrl::fromLocalFile(path));
    }) && waitForViews();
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

void addStep(benchmark::State &state, const char *name, const Step &step)
{
    // Ends the process at once, holding what it holds at that step: a heap profiler then
    // reports the step's holders as what was never freed.
    if (qgetenv("JOL_BENCH_STOP_AFTER") == name) {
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

void BM_WindowMemory(benchmark::State &state)
{
    for (auto _ : state) {
        s_window = loadMainWindow();
        if (!s_window) {
            state.SkipWithError("the main window did not load");
            return;
        }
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
    }
}
BENCHMARK(BM_WindowMemory)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK(BenchApp::BM_FirstTouch256MiB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The real window is offscreen unless the caller names a platform (a display under Xvfb).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("JOL_UPDATE_FEED_URL", "");
    QApplication app(argc, argv);
    BenchApp::initApp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchApp::releaseApp();
    return 0;
}

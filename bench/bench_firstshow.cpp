// How long each view holds the window's GUI thread when it is first shown after an open, on
// the reference workload, the generated one-hour 1000 Hz bike run: the real main window
// offscreen at 1600 x 900, drawn by the software scene graph. For each view of the side bar, the
// run is opened afresh through the runs browser with another view on screen (the Notes view, or
// the Summary for the Notes view itself), then the view's button is clicked, and the GUI thread
// is watched until the view is drawn, its figures in and the state machine idle.
// Target: no view holds the GUI thread more than 100 ms.
//
// Run: build-bench/bench/bench_firstshow (a Release build configured with -DJOL_BUILD_BENCH=ON)
//      add --benchmark_filter='BM_FirstShow/PosVsVeloView' to measure one view.
//
// BM_FirstShow/<view>: counters
//   hold_ms   the longest the GUI thread went without turning its event loop, from the click
//             (the click's own handling included) until the view is drawn: while it is held, the
//             window shows nothing new and takes no click. The view's first showing in the
//             program: its content is made then.
//   shown_ms  from the click until the view is drawn and idle (charts painted in the
//             background included)
//   turns     event loop turns meanwhile
//   again_hold_ms, again_shown_ms   the same when the view is shown again after the run was
//             opened anew (its content made, the run new)
// A view the run's unit does not offer (its button hidden or disabled) is skipped.
// With JOL_BENCH_MARKS set, each view's measured stretch is printed in CLOCK_MONOTONIC seconds,
// for a profile of that stretch alone (perf record -k CLOCK_MONOTONIC, perf script --time).

#include "bench/support/benchapp.h"
#include "charts/jolchart.h"
#include "jol-shots/windowgrab.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <ctime>

namespace {

using BenchApp::evaluate;

constexpr int TimeoutMs = 300000;

QQuickWindow *s_window = nullptr;
QQuickItem *s_page = nullptr;

QVariant eval(const QString &expression)
{
    return evaluate(s_page, expression);
}

bool viewsIdle()
{
    return eval(QStringLiteral("JolSM.activeState === \"idle\" && !viewStack.busy && !loadingPanel.visible"
                               " && !Jol.run.mainData.fastFourierTransform.computing()"))
        .toBool();
}

// The turns of the GUI thread's event loop: the dispatcher wakes before each turn's events and
// is about to block when it has none left. The longest stretch between two turns' starts (or
// from the watch's start to the first) is how long the thread was held.
class TurnWatch : public QObject
{
public:
    explicit TurnWatch(qint64 start)
        : m_last(start)
    {
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        m_awake = connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { turn(); });
        m_blocking = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { turn(); });
    }
    ~TurnWatch() override
    {
        disconnect(m_awake);
        disconnect(m_blocking);
    }
    void turn()
    {
        const qint64 now = clock().nsecsElapsed();
        if (now - m_last > m_longest) {
            m_longest = now - m_last;
            m_longestEnd = monotonicNow();
        }
        m_last = now;
        ++m_turns;
    }
    // When the longest stretch ended, in CLOCK_MONOTONIC seconds (for a profile of it).
    double longestEnd() const { return m_longestEnd; }
    static double monotonicNow()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return double(now.tv_sec) + now.tv_nsec / 1e9;
    }
    double longestMs(qint64 end) const { return std::max(m_longest, end - m_last) / 1e6; }
    int turns() const { return m_turns; }

    static QElapsedTimer &clock()
    {
        static QElapsedTimer timer = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return timer;
    }

private:
    QMetaObject::Connection m_awake, m_blocking;
    qint64 m_last;
    qint64 m_longest = 0;
    double m_longestEnd = 0;
    int m_turns = 0;
};

// Whether a chart shown in the window still paints its series in the background, or waits for
// series made there (a chart's `working`).
bool chartsPainting(QQuickItem *item)
{
    if (!item->isVisible())
        return false;
    if (qobject_cast<JolChart *>(item) && (item->property("painting").toBool() || item->property("working").toBool()))
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(), chartsPainting);
}

// Turns the event loop, without sleeping, until `done` holds; false after the time-out.
bool turnUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(TimeoutMs);
    QTimer wake;
    wake.start(1);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Waits until the views are idle, their charts painted, and a frame synchronised after that
// has been shown.
bool waitForViews()
{
    if (!turnUntil([] { return viewsIdle() && !chartsPainting(s_window->contentItem()); }))
        return false;
    int swapped = 0;
    const QMetaObject::Connection frame = QObject::connect(s_window, &QQuickWindow::frameSwapped, s_window,
                                                          [&swapped] { ++swapped; }, Qt::QueuedConnection);
    s_window->update();
    const bool drawn = turnUntil([&swapped] { return swapped > 0; });
    QObject::disconnect(frame);
    return drawn && turnUntil(viewsIdle);
}

// The side bar's button of a view (its JolViews number).
bool showView(int view)
{
    return eval(QStringLiteral("(function() { var b = sideBar.viewButton(%1);"
                               " if (!b || !b.visible || !b.enabled) return false; b.checked = true; return true })()")
                    .arg(view))
        .toBool();
}

bool viewOffered(int view)
{
    return eval(QStringLiteral("(function() { var b = sideBar.viewButton(%1); return !!b && b.visible && b.enabled })()")
                    .arg(view))
        .toBool();
}

bool openHourRun()
{
    return BenchApp::openHourRun(s_page) && waitForViews();
}

double monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

int viewNumber(const char *key)
{
    return eval(QStringLiteral("JolViews.%1").arg(QLatin1String(key))).toInt();
}

struct Showing
{
    bool shown = false;
    double holdMs = 0;
    double shownMs = 0;
    int turns = 0;
};

// Clicks the view's button and watches the GUI thread until the view is drawn.
Showing measureShowing(int view)
{
    Showing showing;
    const qint64 start = TurnWatch::clock().nsecsElapsed();
    TurnWatch watch(start);
    const double from = monotonicSeconds();
    showing.shown = showView(view) && waitForViews();
    const qint64 end = TurnWatch::clock().nsecsElapsed();
    // For a profiler's timeline (perf record -k CLOCK_MONOTONIC): when the view was shown.
    if (qEnvironmentVariableIsSet("JOL_BENCH_MARKS"))
        std::fprintf(stderr, "view %d shown between %.6f and %.6f, held longest until %.6f (CLOCK_MONOTONIC)\n", view,
                     from, monotonicSeconds(), watch.longestEnd());
    showing.holdMs = watch.longestMs(end);
    showing.shownMs = (end - start) / 1e6;
    showing.turns = watch.turns();
    return showing;
}

void BM_FirstShow(benchmark::State &state, int view)
{
    for (auto _ : state) {
        const int notes = viewNumber("NotesView");
        const int before = view == notes ? viewNumber("SummaryView") : notes;
        if (!showView(before) || !waitForViews() || !openHourRun()) {
            state.SkipWithError("the hour run did not open");
            return;
        }
        if (!viewOffered(view)) {
            state.SkipWithError("the run does not offer this view");
            return;
        }
        const Showing first = measureShowing(view);
        if (!first.shown) {
            state.SkipWithError("the view did not settle");
            return;
        }
        // The same view again after another open: its content made, its run new.
        if (!showView(before) || !waitForViews() || !openHourRun()) {
            state.SkipWithError("the hour run did not open again");
            return;
        }
        const Showing again = measureShowing(view);
        if (!again.shown) {
            state.SkipWithError("the view did not settle again");
            return;
        }
        state.counters["hold_ms"] = first.holdMs;
        state.counters["shown_ms"] = first.shownMs;
        state.counters["turns"] = first.turns;
        state.counters["again_hold_ms"] = again.holdMs;
        state.counters["again_shown_ms"] = again.shownMs;
        state.SetIterationTime(first.shownMs / 1e3);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return BenchApp::runWindowed(
        argc, argv,
        [] {
            s_window = BenchApp::showMainWindow(&s_page);
            if (!s_window)
                return false;
            BenchApp::finishIncubation(s_window);
            QObject *sideBar = eval(QStringLiteral("sideBar")).value<QObject *>();
            const QVariantList entries = sideBar ? sideBar->property("viewEntries").toList() : QVariantList();
            for (const QVariant &entry : entries) {
                const QString key = entry.toMap().value(QStringLiteral("key")).toString();
                const int view = entry.toMap().value(QStringLiteral("view")).toInt();
                benchmark::RegisterBenchmark(("BM_FirstShow/" + key).toUtf8().constData(),
                                             [view](benchmark::State &state) { BM_FirstShow(state, view); })
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
            return !entries.isEmpty();
        },
        [] {
            delete s_window;
            s_window = nullptr;
        });
}

// Opening the reference workload, a generated one-hour 1000 Hz bike run (V3 MTB, fork and
// shock), through the application's own path: Jol::openRun, decode on the pool, both
// calculation layers, allCalculationsFinished. The iteration time is the wall time from the
// call to allCalculationsFinished; the counters split it and give the peak memory.
//
// Run: build-bench/bench/bench_pipeline (a Release build configured with -DJOL_BUILD_BENCH=ON)
//
// Counters of BM_OpenHourRun/first and /again (means over the iterations, ms unless said):
//   decode_ms         openRun -> fileLoaded (file read and decoded into the channel store)
//   first_layer_ms    fileLoaded -> firstLayerCalcsFinished
//   second_layer_ms   firstLayerCalcsFinished -> allCalculationsFinished
//   susp_second_ms    the suspension's second-layer task inside the pipeline
//   susp_first_ms, susp_alone_ms, susp_share_pct
//                     the suspension's first layer, and both its layers, run alone on the
//                     loaded run after the open (outside the timed part), and both layers'
//                     share of the time to allCalculationsFinished
//   decode_faults_k, open_faults_k
//                     page faults (thousands) up to fileLoaded and up to allCalculationsFinished:
//                     the memory first touched, a figure steadier than the times
//   file_MB, peak_rss_MB, growth_MB, growth_per_file
//                     file size, peak resident memory of the process, its growth over the
//                     resident memory before the first open, and that growth over the file size
//   rss_open_MB, heap_open_MB, heap_outside_series_MB
//                     resident memory and allocated heap with the run open (the spectra the
//                     model asked for delivered), and the heap beyond the process's own before
//                     the first open that no series of the account holds
//   open_peak_MB, open_peak_per_open, rss_before_MB
//                     the peak resident memory of the last open alone (the kernel's peak is
//                     reset before it), that peak over rss_open_MB, and the resident memory
//                     before that open (the run it replaces)
//   peak_at_load_MB, peak_at_first_MB
//                     the peak of that open up to fileLoaded and up to firstLayerCalcsFinished
//   peak_at_ms, loaded_at_ms, first_at_ms, susp_second_at_ms
//                     when that open's resident memory was largest (sampled every 2 ms), and
//                     when it loaded the file, ended its first layer, took the suspension over
//   pool_idle_at_ms   when the pool's work of that open (the whole-run spectra included) ended
// BM_OpenHourRun/again is the median of five opens of the same file; BM_OpenTenMinuteRun the
// same for a ten-minute ride. BM_MainAndComparison reads a second hour-long ride as the
// comparison run beside the open one (peak_rss_MB: the peak of that read and its layers,
// rss_both_MB: the memory with both open; main_held_MB and comparison_held_MB: the series each
// run holds; common_buffers: buffers both hold, which should be none).
// BM_SpectraShown shows the frequency view on the open hour run (the run computes its spectra
// only then, and only those the view shows): /all:0 the view's first choice, the travel spectra
// of every suspension; /all:1 every spectrum checked. the time until they arrive from the pool, the memory with them held
// (rss_shown_MB, spectra_rss_MB over the run without them, held_MB of the series account) and
// the peak while they compute (peak_MB, peak_per_shown); reshow_ms and reshow_computes, the
// view hidden and shown again with the same inputs (the spectra kept, no transform);
// release_in_flight_max_ms, the longest a release waited for transforms it stopped (released
// 0 to 500 ms after they started).
// BM_SeriesAccount counts the series the open hour run holds (held_MB: distinct buffers, each
// once; copies_MB: buffers whose contents another buffer already holds); with the environment
// variable JOL_SERIES_ACCOUNT set it prints the table of every series.
// BM_SuspensionLayers times SuspensionData's two layers alone over the loaded run.
// BM_HeapOutsideSeries (last: it closes the runs) splits the heap of the open runs into the
// channel objects' series, the store and what is held outside both.
// BM_FirstTouch256MiB shows what the machine charges for fresh memory: on a virtual machine with
// costly page faults it, more than the arithmetic, sets the time of an hour-long open.

#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/fastfouriertransform.h"
#include "channels/gpsdata.h"
#include "channels/pressuredata.h"
#include "channels/speeddata.h"
#include "channels/steeringdata.h"
#include "channels/suspensiondata.h"
#include "app/jol.h"
#include "app/qmlregistration.h"
#include "app/startup.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "statistics/accelerationdistribution.h"
#include "statistics/brakesdistribution.h"
#include "statistics/gyrodistribution.h"
#include "statistics/incrementalcharts.h"
#include "statistics/positiondistribution.h"
#include "statistics/pressuredistribution.h"
#include "statistics/speeddistribution.h"
#include "statistics/strokelength.h"
#include "statistics/velocitydistribution.h"
#include "support/benchapp.h"
#include "support/processmemory.h"
#include "seriesaccount/seriesaccount.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

using BenchApp::heapInUse;
using BenchApp::resetPeakRss;
using BenchApp::statusBytes;

constexpr double MiB = 1024.0 * 1024.0;

QTemporaryDir *workDir()
{
    static QTemporaryDir dir;
    return &dir;
}

// Written once per length: the generator streams the file, so it holds little memory itself.
// Seed 2 gives another ride of the same length (the comparison run).
QString rideFile(int minutes, int seed = 1)
{
    static QHash<QPair<int, int>, QString> paths;
    const QPair<int, int> key(minutes, seed);
    if (!paths.contains(key)) {
        QString error;
        jolgen::RunSpec spec = jolgen::bikeRide(minutes, 1000);
        spec.runSeed = seed;
        const QString name = QStringLiteral("ride-%1min-%2").arg(minutes).arg(seed);
        const QString written = jolgen::writeFixture(workDir()->path(), name, spec, nullptr, &error);
        if (written.isEmpty())
            std::fprintf(stderr, "bench_pipeline: cannot write the run: %s\n", qPrintable(error));
        paths.insert(key, written);
    }
    return paths.value(key);
}

QString hourRun()
{
    return rideFile(60);
}

// Page faults of the whole process so far, in thousands: unlike times, they hardly vary from
// one run to the next, and on a virtual machine each one is dear.
double minorFaultsK()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt / 1000.0;
}

// Samples the resident memory every two milliseconds while it lives: the time of the
// largest sample tells which part of an open makes the peak.
class RssSampler
{
public:
    explicit RssSampler(const QElapsedTimer &clock)
        : m_thread([this, &clock] {
            const long page = sysconf(_SC_PAGESIZE);
            while (!m_stop.load()) {
                long total = 0, resident = 0;
                if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
                    if (std::fscanf(statm, "%ld %ld", &total, &resident) == 2 && resident * double(page) > m_peak) {
                        m_peak = resident * double(page);
                        m_peakAt = clock.nsecsElapsed();
                    }
                    std::fclose(statm);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        })
    {
    }
    ~RssSampler() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Nanoseconds on the clock at the largest sample.
    qint64 peakAt() const { return m_peakAt; }

private:
    std::atomic<bool> m_stop{false};
    double m_peak = 0;
    qint64 m_peakAt = 0;
    std::thread m_thread;
};

// Delivers what the pool's work of an open posted to this thread (the spectra the model asked
// for arrive so) and deletes what was left for deletion: until then the finished work's
// results are held by its future, outside every series of the run.
void settleEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Resident memory before the first open: what the process needs without a run.
double baselineRss = -1;
// The allocated heap at that moment.
double baselineHeap = -1;

struct Marks
{
    QElapsedTimer clock;
    std::atomic<qint64> fileLoaded{-1};
    std::atomic<double> faultsAtLoad{0};
    // The peak resident memory (since the reset before the open) at fileLoaded and at the
    // end of the first layer: where in the open the peak arises.
    std::atomic<double> peakAtLoad{0};
    std::atomic<double> peakAtFirstLayer{0};
    std::atomic<qint64> firstLayer{-1};
    std::atomic<qint64> suspSecond{-1};
    std::atomic<qint64> all{-1};
    std::atomic<bool> stopped{false};
};

double ms(qint64 ns) { return ns / 1e6; }

// Runs SuspensionData's two layers on the loaded run, as the pipeline does; milliseconds.
std::pair<double, double> suspensionAlone(SuspensionData *suspension)
{
    QElapsedTimer clock;
    clock.start();
    suspension->startSuspensionCalculations();
    const qint64 first = clock.nsecsElapsed();
    suspension->onStartSuspCalculation(false);
    return {ms(first), ms(clock.nsecsElapsed() - first)};
}

void BM_OpenHourRun(benchmark::State &state)
{
    // The argument is the ride's length in minutes (the hour, or ten minutes).
    const QString path = rideFile(int(state.range(0)));
    if (path.isEmpty()) {
        state.SkipWithError("no run file");
        return;
    }
    const double fileBytes = QFileInfo(path).size();
    const QUrl url = QUrl::fromLocalFile(path);
    Jol *jol = Jol::instance();
    RunData *data = jol->run()->mainData();
    RunController *controller = data->controller();
    SuspensionData *suspension = data->suspensionData();
    if (baselineRss < 0) {
        baselineRss = statusBytes("VmRSS");
        baselineHeap = heapInUse();
    }

    double decode = 0, first = 0, second = 0, suspSecond = 0, suspFirstAlone = 0, suspAlone = 0, total = 0;
    double peak = 0, rssAfter = 0, heapAfter = 0, decodeFaults = 0, openFaults = 0;
    double openPeak = 0, rssBefore = 0, peakAtLoad = 0, peakAtFirstLayer = 0;
    double peakAt = 0, loadedAt = 0, firstLayerAt = 0, suspSecondAt = 0, idleAt = 0;
    bool peakReset = true;
    for (auto _ : state) {
        Marks marks;
        QEventLoop loop;
        QObject timing; // owns the connections of this iteration
        // Direct connections: the marks are taken on the emitting worker thread.
        QObject::connect(controller, &RunController::fileLoaded, &timing,
                         [&] {
                             marks.fileLoaded = marks.clock.nsecsElapsed();
                             marks.faultsAtLoad = minorFaultsK();
                             marks.peakAtLoad = statusBytes("VmHWM");
                         },
                         Qt::DirectConnection);
        QObject::connect(data, &RunData::firstLayerCalcsFinished, &timing,
                         [&] {
                             marks.firstLayer = marks.clock.nsecsElapsed();
                             marks.peakAtFirstLayer = statusBytes("VmHWM");
                         },
                         Qt::DirectConnection);
        QObject::connect(suspension, &SuspensionData::notifyFinishSuspCalculation, &timing,
                         [&] { marks.suspSecond = marks.clock.nsecsElapsed(); }, Qt::DirectConnection);
        QObject::connect(controller, &RunController::allCalculationsFinished, &timing,
                         [&] { marks.all = marks.clock.nsecsElapsed(); }, Qt::DirectConnection);
        // Queued to the loop's thread, after the mark above.
        QObject::connect(controller, &RunController::allCalculationsFinished, &loop, &QEventLoop::quit);
        QObject::connect(controller, &RunController::stoppedLoading, &loop, [&] {
            marks.stopped = true;
            loop.quit();
        });
        QTimer::singleShot(300000, &loop, &QEventLoop::quit);

        const double faultsBefore = minorFaultsK();
        rssBefore = statusBytes("VmRSS");
        peakReset = resetPeakRss() && peakReset;
        marks.clock.start();
        RssSampler sampler(marks.clock);
        jol->openRun(url);
        loop.exec();
        // Late pool work of this open (the open flag, the spectra the model asks for) must not
        // overlap the next one.
        QThreadPool::globalInstance()->waitForDone();
        idleAt = ms(marks.clock.nsecsElapsed());
        settleEvents();
        sampler.stop();
        if (marks.stopped || marks.all < 0) {
            state.SkipWithError(marks.stopped ? "the read stopped" : "no allCalculationsFinished within 300 s");
            return;
        }
        state.SetIterationTime(marks.all / 1e9);
        decodeFaults += marks.faultsAtLoad - faultsBefore;
        openFaults += minorFaultsK() - faultsBefore;
        openPeak = statusBytes("VmHWM");
        peakAtLoad = marks.peakAtLoad;
        peakAtFirstLayer = marks.peakAtFirstLayer;
        peakAt = ms(sampler.peakAt());
        loadedAt = ms(marks.fileLoaded);
        firstLayerAt = ms(marks.firstLayer);
        suspSecondAt = ms(marks.suspSecond);
        peak = std::max(peak, openPeak);
        rssAfter = statusBytes("VmRSS");
        heapAfter = heapInUse();

        decode += ms(marks.fileLoaded);
        first += ms(marks.firstLayer - marks.fileLoaded);
        second += ms(marks.all - marks.firstLayer);
        suspSecond += ms(marks.suspSecond - marks.firstLayer);
        total += ms(marks.all);
        const auto alone = suspensionAlone(suspension);
        suspFirstAlone += alone.first;
        suspAlone += alone.first + alone.second;
    }
    const double n = double(state.iterations());
    state.counters["decode_ms"] = decode / n;
    state.counters["first_layer_ms"] = first / n;
    state.counters["second_layer_ms"] = second / n;
    state.counters["susp_second_ms"] = suspSecond / n;
    state.counters["susp_first_ms"] = suspFirstAlone / n;
    state.counters["susp_alone_ms"] = suspAlone / n;
    state.counters["susp_share_pct"] = 100.0 * suspAlone / total;
    state.counters["decode_faults_k"] = decodeFaults / n;
    state.counters["open_faults_k"] = openFaults / n;
    state.counters["file_MB"] = fileBytes / MiB;
    state.counters["peak_rss_MB"] = peak / MiB;
    state.counters["growth_MB"] = (peak - baselineRss) / MiB;
    state.counters["growth_per_file"] = (peak - baselineRss) / fileBytes;
    state.counters["rss_open_MB"] = rssAfter / MiB;
    state.counters["heap_open_MB"] = heapAfter / MiB;
    // The heap the open run holds outside every series the account lists.
    state.counters["heap_outside_series_MB"] = (heapAfter - baselineHeap - SeriesAccount::collect(data).heldBytes) / MiB;
    if (peakReset) {
        // The last open alone: its peak, and that peak over the memory it leaves resident.
        // A re-open that held the closed run's series beside the new file would show well
        // above 1; the memory resident before it (the closed run) is rss_before_MB.
        state.counters["open_peak_MB"] = openPeak / MiB;
        state.counters["open_peak_per_open"] = openPeak / rssAfter;
        state.counters["rss_before_MB"] = rssBefore / MiB;
        state.counters["peak_at_load_MB"] = peakAtLoad / MiB;
        state.counters["peak_at_first_MB"] = peakAtFirstLayer / MiB;
        // When the last open reached its peak, beside when it loaded the file, ended its first
        // layer and took the suspension's second layer over (ms from the open).
        state.counters["peak_at_ms"] = peakAt;
        state.counters["loaded_at_ms"] = loadedAt;
        state.counters["first_at_ms"] = firstLayerAt;
        state.counters["susp_second_at_ms"] = suspSecondAt;
        state.counters["pool_idle_at_ms"] = idleAt;
    }
    state.SetBytesProcessed(qint64(n * fileBytes));
}

// The hour run open as the main run and another hour run read beside it as the comparison
// run: the time of the comparison's read and layers, and the memory with both open.
void BM_MainAndComparison(benchmark::State &state)
{
    Jol *jol = Jol::instance();
    RunData *comparison = jol->run()->comparData();
    const QString path = rideFile(60, 2);
    if (!jol->run()->mainData()->isOpen() || path.isEmpty()) {
        state.SkipWithError("no open main run: BM_OpenHourRun runs first");
        return;
    }
    for (auto _ : state) {
        QEventLoop loop;
        bool done = false;
        QObject::connect(comparison->controller(), &RunController::allCalculationsFinished, &loop, [&] {
            done = true;
            loop.quit();
        });
        QObject::connect(comparison->controller(), &RunController::stoppedLoading, &loop, &QEventLoop::quit);
        QTimer::singleShot(300000, &loop, &QEventLoop::quit);
        resetPeakRss();
        QElapsedTimer clock;
        clock.start();
        // As the comparison view loads it: the read and then the layers on the pool.
        comparison->controller()->invokeRead(QUrl::fromLocalFile(path));
        if (!done)
            loop.exec();
        QThreadPool::globalInstance()->waitForDone();
        settleEvents();
        if (!done) {
            state.SkipWithError("the comparison run did not load");
            return;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["peak_rss_MB"] = statusBytes("VmHWM") / MiB;
    state.counters["rss_both_MB"] = statusBytes("VmRSS") / MiB;
    // Each run's own series, and the buffers the two hold in common (none: nothing of the
    // comparison run is kept by the main run's objects, nor the reverse).
    const SeriesAccount::Account main = SeriesAccount::collect(jol->run()->mainData());
    const SeriesAccount::Account compared = SeriesAccount::collect(comparison);
    QSet<const void *> mainBuffers;
    for (const SeriesAccount::Row &row : main.rows)
        mainBuffers.insert(row.data);
    int common = 0;
    for (const SeriesAccount::Row &row : compared.rows)
        common += row.sharesWith.isEmpty() && mainBuffers.contains(row.data) ? 1 : 0;
    state.counters["main_held_MB"] = main.heldBytes / MiB;
    state.counters["comparison_held_MB"] = compared.heldBytes / MiB;
    state.counters["common_buffers"] = common;
    state.counters["heap_both_MB"] = heapInUse() / MiB;
}

void BM_SpectraShown(benchmark::State &state)
{
    RunData *data = Jol::instance()->run()->mainData();
    if (!data->isOpen()) {
        state.SkipWithError("no open run: BM_OpenHourRun runs first");
        return;
    }
    FastFourierTransform *fft = data->fastFourierTransform();
    // The view's series in its order: four travel spectra, four of velocity, four of acceleration.
    const int shown = state.range(0) == 1 ? FastFourierTransform::AllSpectra : 0xF;
    double rssBefore = 0, rssShown = 0, peak = 0, held = 0, reshow = 0, reshowComputes = 0, releaseMax = 0;
    for (auto _ : state) {
        // From none, as an open without the view leaves the run.
        fft->releaseInputs();
        settleEvents();
        rssBefore = statusBytes("VmRSS");
        resetPeakRss();
        QObject view;
        QEventLoop loop;
        QObject::connect(fft, &FastFourierTransform::spectraChanged, &loop, [&] {
            if (!fft->computing())
                loop.quit();
        });
        QTimer::singleShot(300000, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        fft->setWanted(&view, true, shown);
        if (fft->computing())
            loop.exec();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (fft->computing()) {
            state.SkipWithError("the spectra did not arrive within 300 s");
            return;
        }
        QThreadPool::globalInstance()->waitForDone();
        settleEvents();
        peak = statusBytes("VmHWM");
        rssShown = statusBytes("VmRSS");
        held = SeriesAccount::collect(data).heldBytes;
        fft->setWanted(&view, false);
        QElapsedTimer again;
        again.start();
        fft->setWanted(&view, true, shown);
        reshow = ms(again.nsecsElapsed());
        reshowComputes = fft->computing() ? 1 : 0;
        fft->setWanted(&view, false);

        // A release (an open of another run) meeting the transforms at some point of their
        // work: it stops them and waits on the GUI thread for the stage each is in.
        for (const int delay : {0, 20, 60, 150, 300, 500}) {
            fft->releaseInputs();
            settleEvents();
            fft->setWanted(&view, true, shown);
            QThread::msleep(static_cast<unsigned long>(delay));
            QElapsedTimer release;
            release.start();
            fft->releaseInputs();
            releaseMax = std::max(releaseMax, ms(release.nsecsElapsed()));
            fft->setWanted(&view, false);
        }
    }
    state.counters["rss_before_MB"] = rssBefore / MiB;
    state.counters["rss_shown_MB"] = rssShown / MiB;
    state.counters["spectra_rss_MB"] = (rssShown - rssBefore) / MiB;
    state.counters["peak_MB"] = peak / MiB;
    state.counters["peak_per_shown"] = peak / rssShown;
    state.counters["held_MB"] = held / MiB;
    state.counters["reshow_ms"] = reshow;
    state.counters["reshow_computes"] = reshowComputes;
    state.counters["release_in_flight_max_ms"] = releaseMax;
    // The run as an open without the view leaves it, for the cases that follow.
    QThreadPool::globalInstance()->waitForDone();
    fft->releaseInputs();
    settleEvents();
}

void BM_SeriesAccount(benchmark::State &state)
{
    RunData *data = Jol::instance()->run()->mainData();
    if (!data->isOpen()) {
        state.SkipWithError("no open run: BM_OpenHourRun runs first");
        return;
    }
    SeriesAccount::Account account;
    for (auto _ : state)
        account = SeriesAccount::collect(data);
    if (qEnvironmentVariableIsSet("JOL_SERIES_ACCOUNT"))
        SeriesAccount::print(account);
    state.counters["held_MB"] = account.heldBytes / MiB;
    state.counters["copies_MB"] = account.copyBytes / MiB;
    state.counters["buffers"] = account.distinctBuffers;
    state.counters["rss_MB"] = statusBytes("VmRSS") / MiB;
    state.counters["heap_MB"] = heapInUse() / MiB;
}

// The suspension layers alone over the loaded run (the open above leaves it in place).
void BM_SuspensionLayers(benchmark::State &state)
{
    RunData *data = Jol::instance()->run()->mainData();
    if (!data->isOpen() || data->controller()->channel(RunController::Time).isEmpty()) {
        state.SkipWithError("no open run: BM_OpenHourRun runs first");
        return;
    }
    SuspensionData *suspension = data->suspensionData();
    double first = 0, second = 0;
    for (auto _ : state) {
        const auto alone = suspensionAlone(suspension);
        first += alone.first;
        second += alone.second;
        state.SetIterationTime((alone.first + alone.second) / 1e3);
    }
    const double n = double(state.iterations());
    state.counters["first_ms"] = first / n;
    state.counters["second_ms"] = second / n;
    state.SetItemsProcessed(qint64(n) * data->controller()->channel(RunController::Time).size());
}

// Where the heap of the open runs sits, found by letting go of one part after the other (the
// runs are closed by it: it runs last). For the main run, the heap each part frees as it lets
// go (MB): the distributions first (what they hold beside the channel objects' series), then
// each channel object, the spectra (with the inputs they shared) and the rest of what a read
// lets go of; listed_MB, the computed series the series account lists (held_MB less the
// store's), and store_MB, the store channels' buffers with their capacity (kept for the next
// read). outside_MB: the heap beyond the process's own before the first open once both runs
// have let go of their computed series, less both stores; arena_MB: the allocator's arenas
// (blocks under 1 MiB) at that point.
void BM_HeapOutsideSeries(benchmark::State &state)
{
    Run *run = Jol::instance()->run();
    if (!run->mainData()->isOpen()) {
        state.SkipWithError("no open run: BM_OpenHourRun runs first");
        return;
    }
    const auto storeBytes = [](const RunController *controller) {
        QSet<const void *> seen;
        double bytes = 0;
        for (int c = 0; c < RunController::ChannelCount; ++c) {
            const StoredSeries &channel = controller->channel(c);
            if (!channel.isEmpty() && !seen.contains(channel.buffer())) {
                seen.insert(channel.buffer());
                bytes += double(channel.bufferBytes());
            }
        }
        return bytes;
    };
    for (auto _ : state) {
        RunData *d = run->mainData();
        const SeriesAccount::Account account = SeriesAccount::collect(d);
        double listedStore = 0;
        for (const SeriesAccount::Row &row : account.rows)
            listedStore += row.name.startsWith(QLatin1String("store ")) && row.sharesWith.isEmpty() ? row.bytes : 0;
        const double mainStore = storeBytes(d->controller());
        const double compStore = storeBytes(run->comparData()->controller());
        using Step = std::pair<const char *, std::function<void()>>;
        const Step steps[] = {
            {"distributions_MB", [d] { d->clearDistributions(); }},
            {"suspension_MB", [d] { d->suspensionData()->releaseSeries(); }},
            {"brakes_MB", [d] { d->brakesData()->releaseSeries(); }},
            {"speed_MB", [d] { d->speedData()->releaseSeries(); }},
            {"imu_MB", [d] { d->accelerometerData()->releaseSeries(); }},
            {"gps_MB", [d] { d->gpsData()->releaseSeries(); }},
            {"pressure_MB", [d] { d->pressureData()->releaseSeries(); }},
            {"steering_MB", [d] { d->steeringData()->releaseSeries(); }},
            {"spectra_MB", [d] { d->fastFourierTransform()->releaseInputs(); }},
            {"rest_MB", [d] { d->releaseClosedRun(); }},
        };
        for (const Step &step : steps) {
            const double before = heapInUse();
            step.second();
            state.counters[step.first] = (before - heapInUse()) / MiB;
        }
        run->comparData()->releaseClosedRun();
        const struct mallinfo2 info = mallinfo2();
        state.counters["listed_MB"] = (account.heldBytes - listedStore) / MiB;
        state.counters["store_MB"] = mainStore / MiB;
        state.counters["outside_MB"] = (heapInUse() - baselineHeap - mainStore - compStore) / MiB;
        state.counters["arena_MB"] = double(info.uordblks) / MiB;
    }
}

} // namespace

// The first open meets a process that has never held a run; later ones reuse its memory.
BENCHMARK(BM_OpenHourRun)->Name("BM_OpenHourRun/first")->Arg(60)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_OpenHourRun)->Name("BM_OpenHourRun/again")->Arg(60)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_SeriesAccount)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MainAndComparison)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_SpectraShown)->ArgName("all")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_SuspensionLayers)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_OpenHourRun)->Name("BM_OpenTenMinuteRun")->Arg(10)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BenchApp::BM_FirstTouch256MiB)->Name("BM_FirstTouch256MiB")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
// Closes the runs: the last one.
BENCHMARK(BM_HeapOutsideSeries)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    // As the program starts.
    tuneMemoryAllocator();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("JOL_UPDATE_FEED_URL", "");
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("JOL-Tech"));
    QCoreApplication::setApplicationName(QStringLiteral("JOL-Telemetry"));
    // The per-task log lines would swamp the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    App::qmlEngine = QSharedPointer<QQmlApplicationEngine>(new QQmlApplicationEngine);
    registerQmlTypes();

    benchmark::Initialize(&argc, argv);
    // The file exists before the first figure is taken.
    hourRun();
    benchmark::RunSpecifiedBenchmarks();
    releaseQmlEngine();
    return 0;
}

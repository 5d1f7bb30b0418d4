// The inertial task and the suspension spectra over the reference workload: one hour at
// 1000 Hz (3.6 million samples per channel). The inertial store carries the internal IMU,
// eight 100 g and eight 200 g accelerometers and two external IMUs (100 ms packets), the
// widest run the task meets. The spectra are twelve transforms of the whole run, then the
// same update again with unchanged inputs (kept spectra).

#include "app/startup.h"
#include "channels/accelerometerdata.h"
#include "channels/fastfouriertransform.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QVector>

#include <cmath>
#include <memory>

namespace {

// Times the inertial calculations and the spectra on synthetic signals that are made on first use
// and kept in function-local statics. The two inertial benchmarks share one RunData, filled
// through its controller's channels, and the two spectra benchmarks share twelve series passed by
// pointer. Each benchmark fetches its data before its timing loop, so making the signals stays out
// of the figures.
constexpr int Samples = 3600000;
// One packet per 100 samples, 100 ms at 1000 Hz, gives 36000 packets in the hour.
constexpr int ImuPackets = Samples / 100;

// Sums a slow sine, a fifth of its amplitude at 31 times the rate, and noise, then rounds to whole
// numbers. Base 2048 with amplitude 600 stays within 2048 ± 735 (600 + 120 + 15). The fixed seed
// makes the same series in every process.
SeriesVector wave(int n, double base, double amplitude, double rate, quint32 seed)
{
    QRandomGenerator random(seed);
    SeriesVector v(n);
    for (int i = 0; i < n; ++i) {
        const double t = i / 1000.0;
        v[i] = std::round(base + amplitude * std::sin(t * rate) + 0.2 * amplitude * std::sin(t * 31.0 * rate)
                          + 0.05 * amplitude * (random.generateDouble() - 0.5));
    }
    return v;
}

RunData &loadedRun()
{
    static std::unique_ptr<RunData> run = [] {
        std::unique_ptr<RunData> r(new RunData(nullptr));
        RunController *c = r->controller();
        SeriesVector time(Samples);
        for (int i = 0; i < Samples; ++i)
            time[i] = i / 1000.0;
        c->channel(RunController::Time) = time;
        for (int i = 0; i < 6; ++i)
            c->channel(RunController::AccX + i) = wave(Samples, 0, 3000, 0.7 + i, quint32(i));
        for (int k = 0; k < 8; ++k) {
            c->channel(RunController::ExtAcc100g1 + k) = wave(Samples, 2048, 600, 2.0 + k, quint32(10 + k));
            c->channel(RunController::ExtAcc200g1 + k) = wave(Samples, 2048, 300, 3.0 + k, quint32(20 + k));
            c->setPresent(RunController::PresentExtAcc100g1 + k);
            c->setPresent(RunController::PresentExtAcc200g1 + k);
        }
        // The packet times run from 500 to 4099.9, on a base of their own, while the run's time
        // starts at 0.
        for (int k = 0; k < 2; ++k) {
            SeriesVector packets(ImuPackets);
            for (int p = 0; p < ImuPackets; ++p)
                packets[p] = 500.0 + 0.1 * p;
            c->channel(RunController::ExtImu1Time + k) = packets;
            // The two IMUs alternate within each component, so component 1 of the second IMU (k =
            // 1) is at offset 3. Each packet carries 20 samples, 720000 per component.
            for (int comp = 0; comp < 6; ++comp)
                c->channel(RunController::ExtImu1AccX + 2 * comp + k) =
                    wave(20 * ImuPackets, 0, 2.0, 1.0 + comp, quint32(30 + comp + 6 * k));
            c->setPresent(RunController::PresentExtImu1 + k);
        }
        c->runStartTime = 1000;
        c->customStartTime = 1002;
        return r;
    }();
    return *run;
}

void BM_InertialTask(benchmark::State &state)
{
    AccelerometerData *acc = loadedRun().accelerometerData();
    for (auto _ : state) {
        acc->startAccelerometerCalculations();
        benchmark::DoNotOptimize(acc->leaningAngle().constData());
    }
}

void BM_RangeStatistics(benchmark::State &state)
{
    AccelerometerData *acc = loadedRun().accelerometerData();
    // Run once, untimed, so that the loop measures just the four range passes over the computed
    // series.
    acc->startAccelerometerCalculations();
    for (auto _ : state) {
        Functions::runNow(acc->prepareImuAverages(0.1, 0.9));
        Functions::runNow(acc->prepareExt100gAverages(0.1, 0.9));
        Functions::runNow(acc->prepareExt200gAverages(0.1, 0.9));
        Functions::runNow(acc->prepareMinMaxAndRms(0.1, 0.9));
    }
}

// Static because the spectra inputs keep pointers to these series, which must outlive every
// transform.
const std::array<SeriesVector, 12> &suspensionSeries()
{
    static const std::array<SeriesVector, 12> series = [] {
        std::array<SeriesVector, 12> s;
        for (int i = 0; i < 12; ++i)
            s[size_t(i)] = wave(Samples, 40, 30, 0.9 + 0.3 * i, quint32(100 + i));
        return s;
    }();
    return series;
}

FastFourierTransform::Inputs spectraInputs()
{
    const auto &s = suspensionSeries();
    FastFourierTransform::Inputs in;
    in.suspCount = 4;
    // Series 0 to 3 are travel, 4 to 7 velocity and 8 to 11 acceleration: three for each of the
    // four suspensions.
    for (int i = 0; i < 4; ++i) {
        in.travel[size_t(i)] = &s[size_t(i)];
        in.velocity[size_t(i)] = &s[size_t(4 + i)];
        in.acceleration[size_t(i)] = &s[size_t(8 + i)];
    }
    return in;
}

void BM_SpectraWholeRun(benchmark::State &state)
{
    const FastFourierTransform::Inputs in = spectraInputs();
    for (auto _ : state) {
        // A new object in each iteration has no kept spectra, so all twelve transforms are
        // computed again.
        FastFourierTransform fft(nullptr);
        fft.update(in);
        benchmark::DoNotOptimize(fft.travelSpectrum()[0].constData());
    }
}

void BM_SpectraUnchangedInputs(benchmark::State &state)
{
    const FastFourierTransform::Inputs in = spectraInputs();
    FastFourierTransform fft(nullptr);
    // This first update fills the spectra; the timed ones then get the same pointers to unchanged
    // series.
    fft.update(in);
    for (auto _ : state)
        fft.update(in);
}

} // namespace

BENCHMARK(BM_InertialTask)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RangeStatistics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpectraWholeRun)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SpectraUnchangedInputs)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program starts.
    tuneMemoryAllocator();
    // Must be set before the application is constructed, which is when Qt chooses its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

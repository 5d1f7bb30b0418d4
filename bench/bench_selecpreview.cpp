// The selection preview over the reference workload, a generated one-hour 1000 Hz bike run
// (V3 MTB) opened through the application's own path: the figures of the suspension view and of
// the stacked view over the whole run, as the dialog asks for them on the GUI thread.
//
// Run: build-bench/bench/bench_selecpreview (a Release build configured with -DJOL_BUILD_BENCH=ON)
//
// Counters (means over the iterations, ms):
//   preview_ms        SelecPreviewController::calculateForRange until its figures are taken over
//                     (what the application runs: each series read once, one series per thread)
//   straight_ms       the straightforward loops of the same figures, one after the other on one
//                     thread: highest value, then mean, each in its own pass; velocities, IMU axes
//                     and brakes with a branch per sample
//   ratio             straight_ms / preview_ms
//   one_thread_ms     the preview with the pool held to one thread (the gain of walking several
//                     series side by side, whatever the machine's load)
//   cores             threads the preview may use
// The iteration fails unless both give the same bits.

#include "bench/support/benchapp.h"
#include "channels/accelerometerdata.h"
#include "channels/suspensiondata.h"
#include "core/chartsvisibmgr.h"
#include "core/datafields.h"
#include "charts/rundatamodel.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "core/relativerange.h"
#include "run/run.h"
#include "run/rundata.h"
#include "statistics/previewdata.h"
#include "run/selecpreviewcontroller.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThreadPool>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Vec = SeriesVector;
using F = DataFields;
// Stands for the extremes of an empty range. The results are compared by their bytes, so this NaN
// matches another of the same bit pattern, which == would never do.
const double NaN = std::numeric_limits<double>::quiet_NaN();

RunData *hourRun()
{
    // The run is opened once. A failed opening is remembered as well: later calls return nullptr
    // again without another try.
    static RunData *data = []() -> RunData * {
        RunData *run = Jol::instance()->run()->mainData();
        return BenchApp::openHourRun() ? run : nullptr;
    }();
    return data;
}

using BenchApp::msOf;

// Both figure lists ask the same flags through this helper, so a hidden channel is left out of
// both and the rest stay aligned.
bool flag(ChartsVisibMgr::Flag f) { return ChartsVisibMgr::instance()->flag(f); }

// ---- The straightforward loops -------------------------------------------------------

struct Range
{
    // Half open: begin is the first sample taken, end the one after the last.
    int begin, end;
};
Range rangeOf(int n, double from, double to)
{
    const RelativeRange r = RelativeRange::of(n, from, to);
    return {int(r.start), int(r.end)};
}

// Starts from the first sample, so a NaN there stays the result, as every comparison with it is
// false; a NaN further on is passed over. An empty range gives NaN.
double maxInRange(const Vec &v, double from, double to)
{
    const Range r = rangeOf(v.size(), from, to);
    if (r.begin >= r.end)
        return NaN;
    double m = v[r.begin];
    for (int i = r.begin; i < r.end; ++i)
        if (v[i] > m)
            m = v[i];
    return m;
}

double meanInRange(const Vec &v, double from, double to)
{
    const Range r = rangeOf(v.size(), from, to);
    // Added in index order: floating-point sums depend on the order of the additions, and the
    // result is compared bit for bit. An empty range divides 0.0 by zero.
    double sum = 0.0;
    for (int i = r.begin; i < r.end; ++i)
        sum += v[i];
    return sum / double(r.end - r.begin);
}

// Figures in the order the controller stores them.
using Figures = std::vector<double>;

// Highest value first, then mean, the order in which pd in previewFigures reads them back.
void preview(Figures &out, const Vec &v, double from, double to)
{
    out.push_back(maxInRange(v, from, to));
    out.push_back(meanInRange(v, from, to));
}

// min, max, avgNeg, avgPos (or, for a velocity, the same four).
void signedFigures(Figures &out, const Vec &v, int sumsLength, double from, double to)
{
    // The means and the extremes take their ranges from different lengths: the means from
    // sumsLength (the callers pass the size of the time series), the extremes from the vector
    // itself. The means stop at the vector's end, so if s.end is 1000 and v holds 990 samples, the
    // loop ends at 990.
    const Range s = rangeOf(sumsLength, from, to);
    const int end = std::min(s.end, v.size());
    double pos = 0, neg = 0;
    int pc = 0, nc = 0;
    for (int i = s.begin; i < end; ++i) {
        // Samples of exactly zero belong to neither side and do not weigh on either mean.
        if (v[i] > 0) {
            pos += v[i];
            ++pc;
        } else if (v[i] < 0) {
            neg += v[i];
            ++nc;
        }
    }
    const Range own = rangeOf(v.size(), from, to);
    double lo = NaN, hi = NaN;
    // With no samples of its own in the range, both extremes stay NaN.
    if (own.begin < own.end) {
        lo = hi = v[own.begin];
        for (int i = own.begin; i < own.end; ++i) {
            if (v[i] < lo)
                lo = v[i];
            if (v[i] > hi)
                hi = v[i];
        }
    }
    // For the samples -2, 0, 4, 6 this appends -2, 6, -2, 5. A side without samples divides 0.0 by
    // zero and gives NaN, not 0.
    out.insert(out.end(), {lo, hi, neg / nc, pos / pc});
}

// Sums the time steps whose two ends both reach 0.1. With b = 0, 0.2, 0.3, 0.05 at 1 ms spacing
// only the step from 0.2 to 0.3 counts, so the total is 1 ms; the steps into and out of braking
// are left out.
double brakeTime(const Vec &b, const Vec &t, int n, double from, double to)
{
    const int bound = std::min(b.size(), t.size());
    // n sets where the window lies, while the shorter of the two series limits what may be read.
    const int k0 = int(n * from);
    // Guards the read of b[k0] below and covers empty series, which give zero time.
    if (k0 >= bound)
        return 0.0;
    double prev = b[k0], total = 0.0;
    // Starts one sample after k0, so i - 1 is a valid index. The end is compared unrounded: for n
    // = 10 and to = 0.55 the bound is 5.5 and sample 5 is still taken.
    for (int i = int(n * from + 1); i < n * to && i < bound; ++i) {
        if (b[i] >= 0.1 && prev >= 0.1)
            total += t[i] - t[i - 1];
        prev = b[i];
    }
    return total;
}

// Builds the expected list. The blocks, their flags and the order inside each must mirror
// previewFigures, since the lists are compared by position; a figure added here needs its
// counterpart there.
Figures straightSuspensionView(RunData *run, double from, double to)
{
    Figures out;
    const RunDataModel *model = run->model();
    const auto col = [model](int key) { return model->columnSeries(key).shared().toSeries(); };
    const SuspensionData *s = run->suspensionData();
    const AccelerometerData *acc = run->accelerometerData();
    // Everything but the plain suspension setting counts as wheel travel, and it switches both the
    // travel columns and the velocities below.
    const bool wheel = CppUiLogic::instance()->suspTravelType() != SuspensionTravel_NS::Suspension;
    const bool percent = CppUiLogic::instance()->suspTravelUnit() == SuspensionTravel_NS::Percent;
    // Picks one of four column groups by wheel and unit, then steps through it by adding i. This
    // relies on the keys of a group, and the Susp flags, being consecutive: for wheel travel in
    // percent and i = 2 the key is Suspension1_Wheel + 2.
    for (int i = 0; i < 4; ++i)
        if (flag(ChartsVisibMgr::Flag(ChartsVisibMgr::Susp1 + i)))
            preview(out, col((wheel ? (percent ? F::Suspension1_Wheel : F::Suspension1_Wheel_mm)
                                    : (percent ? F::Suspension1 : F::Suspension1_mm)) + i), from, to);
    // A loop of its own, because previewFigures lists all travels before the first velocity.
    for (int i = 0; i < 4; ++i) {
        if (!flag(ChartsVisibMgr::Flag(ChartsVisibMgr::Susp1 + i)))
            continue;
        Figures v;
        signedFigures(v, wheel ? s->wheelVelocity[size_t(i)] : s->velocity[size_t(i)], s->velocityTime[size_t(i)].size(),
                      from, to);
        // Reorders min, max, negative mean, positive mean into compression mean and maximum, then
        // rebound mean and maximum. Rebound is the negative side, so its maximum is the lowest
        // value: -2, 6, -1, 5 becomes 5, 6, -1, -2.
        out.insert(out.end(), {v[3], v[1], v[2], v[0]});
    }
    // The first speed flag brings the GPS speed with it; the second stands alone.
    if (flag(ChartsVisibMgr::Speed1)) {
        preview(out, col(F::SensorSpeed1), from, to);
        preview(out, col(F::GpsSpeed), from, to);
    }
    if (flag(ChartsVisibMgr::Speed2))
        preview(out, col(F::SensorSpeed2), from, to);
    if (flag(ChartsVisibMgr::InternalImu)) {
        preview(out, col(F::InternalAccTotal), from, to);
        // The total has only a highest value and a mean, while each axis gets four figures. The
        // gyro axes use the length of the acceleration time too.
        for (const Vec *axis : {&acc->internalAccX(), &acc->internalAccY(), &acc->internalAccZ(), &acc->internalGyroX(),
                                &acc->internalGyroY(), &acc->internalGyroZ()})
            signedFigures(out, *axis, acc->internalAccTime().size(), from, to);
    }
    // Either flag yields both brake times, and both windows are placed by the length of the first
    // brake's column.
    if (flag(ChartsVisibMgr::Brake1) || flag(ChartsVisibMgr::Brake2)) {
        const int n = col(F::Brake1).size();
        out.push_back(brakeTime(col(F::Brake1), col(F::BrakeTime), n, from, to));
        out.push_back(brakeTime(col(F::Brake2), col(F::BrakeTime), n, from, to));
    }
    if (flag(ChartsVisibMgr::Pressure1))
        preview(out, col(F::Pressure1), from, to);
    if (flag(ChartsVisibMgr::Pressure2))
        preview(out, col(F::Pressure2), from, to);
    // The first sensor's total and axes come complete before the second's, as in the two separate
    // blocks of previewFigures.
    for (int k = 0; k < 2; ++k) {
        if (!flag(k == 0 ? ChartsVisibMgr::ExtImu1 : ChartsVisibMgr::ExtImu2))
            continue;
        const size_t i = size_t(k);
        preview(out, col(k == 0 ? F::ExternalAccTotal1 : F::ExternalAccTotal2), from, to);
        for (const Vec *axis : {&acc->externalAccX()[i], &acc->externalAccY()[i], &acc->externalAccZ()[i],
                                &acc->externalGyroX()[i], &acc->externalGyroY()[i], &acc->externalGyroZ()[i]})
            signedFigures(out, *axis, acc->externalAccTime()[i].size(), from, to);
    }
    if (flag(ChartsVisibMgr::Steering1)) {
        preview(out, col(F::Steering), from, to);
        preview(out, col(F::SteeringVelocity), from, to);
    }
    if (flag(ChartsVisibMgr::LeaningAngle))
        preview(out, col(F::LeaningAngle), from, to);
    // Steps through flags and columns together, so both enumerations must keep these three entries
    // consecutive and in the same order.
    for (int i = 0; i < 3; ++i)
        if (flag(ChartsVisibMgr::Flag(ChartsVisibMgr::ExtAcc100g1 + i)))
            preview(out, col(F::ExternalAcc1_100g + i), from, to);
    return out;
}

// The controller's figures in the same order.
Figures previewFigures(const SelecPreviewController *c)
{
    // Reads the figures the controller holds at this moment, so it must be called after a preview
    // of the suspension view has been taken over. It calculates nothing itself.
    Figures out;
    const auto pd = [&out](const PreviewData *d) { out.insert(out.end(), {d->max(), d->avg()}); };
    // The same order as signedFigures appends: min, max, negative mean, positive mean.
    const auto imu = [&out](const ImuPreviewData *d) { out.insert(out.end(), {d->min(), d->max(), d->avgNeg(), d->avgPos()}); };
    const PreviewData *susp[4] = {c->susp1(), c->susp2(), c->susp3(), c->susp4()};
    const PreviewData *comp[4] = {c->susp1Compress(), c->susp2Compress(), c->susp3Compress(), c->susp4Compress()};
    const PreviewData *reb[4] = {c->susp1Rebound(), c->susp2Rebound(), c->susp3Rebound(), c->susp4Rebound()};
    for (int i = 0; i < 4; ++i)
        if (flag(ChartsVisibMgr::Flag(ChartsVisibMgr::Susp1 + i)))
            pd(susp[i]);
    // Compression before rebound and mean before maximum, matching the reordered velocity figures
    // of straightSuspensionView.
    for (int i = 0; i < 4; ++i)
        if (flag(ChartsVisibMgr::Flag(ChartsVisibMgr::Susp1 + i)))
            out.insert(out.end(), {comp[i]->avg(), comp[i]->max(), reb[i]->avg(), reb[i]->max()});
    if (flag(ChartsVisibMgr::Speed1)) {
        pd(c->speed1());
        pd(c->gpsSpeed());
    }
    if (flag(ChartsVisibMgr::Speed2))
        pd(c->speed2());
    if (flag(ChartsVisibMgr::InternalImu)) {
        pd(c->imu());
        for (const ImuPreviewData *d : {c->internalAccX(), c->internalAccY(), c->internalAccZ(), c->internalGyroX(),
                                        c->internalGyroY(), c->internalGyroZ()})
            imu(d);
    }
    // Two single values rather than a max and mean pair, front slot matched with Brake1 and the
    // other with Brake2.
    if (flag(ChartsVisibMgr::Brake1) || flag(ChartsVisibMgr::Brake2))
        out.insert(out.end(), {c->fBrake(), c->rBrake()});
    if (flag(ChartsVisibMgr::Pressure1))
        pd(c->pressure1());
    if (flag(ChartsVisibMgr::Pressure2))
        pd(c->pressure2());
    if (flag(ChartsVisibMgr::ExtImu1)) {
        pd(c->extImu1());
        for (const ImuPreviewData *d : {c->external1AccX(), c->external1AccY(), c->external1AccZ(), c->external1GyroX(),
                                        c->external1GyroY(), c->external1GyroZ()})
            imu(d);
    }
    if (flag(ChartsVisibMgr::ExtImu2)) {
        pd(c->extImu2());
        for (const ImuPreviewData *d : {c->external2AccX(), c->external2AccY(), c->external2AccZ(), c->external2GyroX(),
                                        c->external2GyroY(), c->external2GyroZ()})
            imu(d);
    }
    if (flag(ChartsVisibMgr::Steering1)) {
        pd(c->steering());
        pd(c->steeringVelo());
    }
    if (flag(ChartsVisibMgr::LeaningAngle))
        pd(c->leaningAngle());
    const PreviewData *ext[3] = {c->extAcc100g1(), c->extAcc100g2(), c->extAcc100g3()};
    for (int i = 0; i < 3; ++i)
        if (flag(ChartsVisibMgr::Flag(ChartsVisibMgr::ExtAcc100g1 + i)))
            pd(ext[i]);
    return out;
}

bool sameBits(const Figures &a, const Figures &b)
{
    // The size check comes first, so memcmp stays within both vectors. Comparing bytes is stricter
    // than ==: 0.0 and -0.0 differ, and a difference in the last bit fails.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// The figures of a view over the whole run, computed as the dialog asks for them and taken over.
void preview(SelecPreviewController *controller, int view)
{
    // Connected before the calculation starts, so the signal finds its receiver. The wait needs
    // the signal to arrive while exec() runs, as a quit() before it has no effect. The connection
    // ends with the local loop.
    QEventLoop loop;
    QObject::connect(controller, &SelecPreviewController::figuresTakenOver, &loop, &QEventLoop::quit);
    controller->calculateForRange(view, 0.0, 1.0);
    loop.exec();
}

void BM_SuspensionView(benchmark::State &state)
{
    RunData *run = hourRun();
    if (!run) {
        state.SkipWithError("the hour run did not open");
        return;
    }
    SelecPreviewController *controller = Jol::instance()->run()->selecPreview();
    double previewMs = 0, straightMs = 0, oneThreadMs = 0;
    QThreadPool *pool = QThreadPool::globalInstance();
    // Kept so that the global pool gets its full width back after each one-thread pass.
    const int cores = pool->maxThreadCount();
    for (auto _ : state) {
        previewMs += msOf([&] { preview(controller, GlobalEnums::SuspensionView); });
        pool->setMaxThreadCount(1);
        // The same request again with one pool thread; the difference from the first time shows
        // what the extra threads bring.
        oneThreadMs += msOf([&] { preview(controller, GlobalEnums::SuspensionView); });
        // Restored within the iteration, otherwise the next one would measure its parallel preview
        // on a single thread.
        pool->setMaxThreadCount(cores);
        Figures expected;
        straightMs += msOf([&] { expected = straightSuspensionView(run, 0.0, 1.0); });
        // The controller now holds the figures of the one-thread pass, the last one to run, so
        // those are the bits compared here.
        if (!sameBits(previewFigures(controller), expected)) {
            state.SkipWithError("the preview's figures differ from the straightforward loops'");
            // SkipWithError does not leave the loop by itself. Returning here also leaves the
            // counters unset.
            return;
        }
    }
    const double n = double(state.iterations());
    state.counters["preview_ms"] = previewMs / n;
    state.counters["straight_ms"] = straightMs / n;
    // The quotient of the two sums equals that of the means, since both cover the same iterations:
    // 300 ms over 100 ms gives 3.
    state.counters["ratio"] = straightMs / previewMs;
    state.counters["one_thread_ms"] = oneThreadMs / n;
    state.counters["cores"] = cores;
    state.counters["samples"] = run->model()->getColumnLimit(F::SuspensionTime);
}
// Wall-clock time, because work on pool threads does not show in the calling thread's CPU time.
// Each iteration holds two previews and the plain loops, so its reported time is their sum; the
// counters separate them.
BENCHMARK(BM_SuspensionView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Times the stacked view alone, with the pool as it stands. There are no straightforward loops for
// this view, so its figures are not compared.
void BM_StackView(benchmark::State &state)
{
    RunData *run = hourRun();
    if (!run) {
        state.SkipWithError("the hour run did not open");
        return;
    }
    SelecPreviewController *controller = Jol::instance()->run()->selecPreview();
    for (auto _ : state)
        preview(controller, GlobalEnums::StackView);
}
BENCHMARK(BM_StackView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    // Opens the run during setup and reports a failure as false; the benchmarks then get the same
    // remembered run.
    return BenchApp::run(argc, argv, [] { return hourRun() != nullptr; });
}

#include "run/selecpreviewcontroller.h"

#include "channels/accelerometerdata.h"
#include "channels/suspensiondata.h"
#include "core/chartsvisibmgr.h"
#include "core/datafields.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "core/propertyassign.h"
#include "core/relativerange.h"
#include "channels/runchannels.h"
#include "statistics/axisdata.h"
#include "statistics/histogram.h"

#include "core/functions.h"

#include <QTime>

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>
#include <limits>
#include <vector>

namespace PreviewFigures {

using Series = QVector<double>;
using F = DataFields;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// A brake counts as applied from this value on (0..1 for digital and analog brakes).
constexpr double BrakeThreshold = 0.1;
// Below this many samples in all, a batch is reduced on the caller's thread alone.
constexpr qsizetype ParallelSamples = qsizetype(1) << 16;

const Series &emptySeries()
{
    static const Series none;
    return none;
}

// A column of the main run's table, as its owner holds it; empty without a run.
SeriesRef column(const RunChannels *run, int key)
{
    const SeriesRef series = run ? run->tableColumn(key) : SeriesRef();
    return series.isNull() ? SeriesRef(emptySeries()) : series;
}

int mainRunRowCount(const RunChannels *run)
{
    return column(run, F::SuspensionTime).size();
}

// "hh:mm:ss.zzz" of a time in seconds, rounded to the shown millisecond (130.060 s is
// 130059.99... ms in double), hours wrapping at 24.
QString clockText(double seconds)
{
    const double ms = std::round(seconds * 1000.0);
    // A value outside the int range (or NaN) reads as the clock's start.
    const int whole = std::isfinite(ms) && std::abs(ms) < 2147483647.0 ? int(ms) : 0;
    return QTime(0, 0).addMSecs(whole).toString(QStringLiteral("hh:mm:ss.zzz"));
}

// The ratios of a drag in either direction, as a range inside the run: NaN counts as 0.
double clampRatio(double ratio)
{
    if (!(ratio > 0.0))
        return 0.0;
    return ratio < 1.0 ? ratio : 1.0;
}

bool flag(ChartsVisibMgr::Flag which)
{
    return ChartsVisibMgr::instance()->flag(which);
}

ChartsVisibMgr::Flag offset(ChartsVisibMgr::Flag first, int i)
{
    return ChartsVisibMgr::Flag(int(first) + i);
}

// ---------------------------------------------------------------------------------------
// Reductions over one series each. Every one walks its samples once, in index order, so a
// sum is exactly the straightforward loop's.

// The samples a reduction reads: v[0] to v[n - 1].
struct Span
{
    const double *v = nullptr;
    qsizetype n = 0;
};

// Highest sample and mean; NaN for both over no sample.
struct MaxMean
{
    double max = NaN;
    double mean = NaN;
};

// Reductions of K series walked side by side. Each series keeps its own accumulators and adds
// its samples in index order, so its figures are those of a loop of its own; walking several
// at once lets their additions, each waiting for the one before, overlap in the processor.
template <int K>
void maxMeanOf(const Span *spans, MaxMean *out)
{
    const double *v[K];
    qsizetype n[K];
    double max[K];
    double sum[K];
    qsizetype common = spans[0].n;
    for (int k = 0; k < K; ++k) {
        v[k] = spans[k].v;
        n[k] = spans[k].n;
        common = std::min(common, n[k]);
        max[k] = n[k] > 0 ? v[k][0] : NaN;
        sum[k] = 0.0;
    }
    for (qsizetype i = 0; i < common; ++i) {
#pragma GCC unroll 4
        for (int k = 0; k < K; ++k) {
            const double x = v[k][i];
            max[k] = x > max[k] ? x : max[k];
            sum[k] += x;
        }
    }
    for (int k = 0; k < K; ++k) {
        for (qsizetype i = common; i < n[k]; ++i) {
            const double x = v[k][i];
            max[k] = x > max[k] ? x : max[k];
            sum[k] += x;
        }
        if (n[k] > 0)
            out[k] = MaxMean{max[k], sum[k] / double(n[k])};
    }
}

// Lowest and highest sample and the means of the positive and of the negative samples (zeros
// count in neither); NaN where there is no sample of the kind.
struct Signed
{
    double min = NaN;
    double max = NaN;
    double avgNeg = NaN;
    double avgPos = NaN;
};

template <int K>
void signedOf(const Span *spans, Signed *out)
{
    const double *v[K];
    qsizetype n[K];
    double min[K], max[K], pos[K], neg[K];
    qsizetype posCount[K], negCount[K];
    qsizetype common = spans[0].n;
    for (int k = 0; k < K; ++k) {
        v[k] = spans[k].v;
        n[k] = spans[k].n;
        common = std::min(common, n[k]);
        min[k] = max[k] = n[k] > 0 ? v[k][0] : NaN;
        pos[k] = neg[k] = 0.0;
        posCount[k] = negCount[k] = 0;
    }
    // A sample of the other sign adds +0.0, which leaves either sum as it is (neither is ever
    // -0.0): the sums of the loop that adds only the samples of its sign, without a branch.
    const auto step = [](double x, double &lo, double &hi, double &p, double &q, qsizetype &pc, qsizetype &qc) {
        lo = x < lo ? x : lo;
        hi = x > hi ? x : hi;
        p += x > 0.0 ? x : 0.0;
        q += x < 0.0 ? x : 0.0;
        pc += x > 0.0;
        qc += x < 0.0;
    };
    for (qsizetype i = 0; i < common; ++i) {
#pragma GCC unroll 4
        for (int k = 0; k < K; ++k)
            step(v[k][i], min[k], max[k], pos[k], neg[k], posCount[k], negCount[k]);
    }
    for (int k = 0; k < K; ++k) {
        for (qsizetype i = common; i < n[k]; ++i)
            step(v[k][i], min[k], max[k], pos[k], neg[k], posCount[k], negCount[k]);
        if (n[k] > 0)
            out[k] = Signed{min[k], max[k], neg[k] / double(negCount[k]), pos[k] / double(posCount[k])}; // 0/0 is NaN
    }
}

// Time during which a brake stays at or above the threshold: every step i-1 -> i of the range
// with both ends applied adds t[i] - t[i-1]. n is the length the range is taken of; the walk
// stops at the end of the shorter of the brake's values and the time base.
double brakingTime(const SeriesRef &brake, const SeriesRef &time, qsizetype n, double start, double end)
{
    const qsizetype bound = std::min(brake.size(), time.size());
    const qsizetype k0 = qsizetype(double(n) * start);
    if (k0 >= bound)
        return 0.0;
    const double limit = double(n) * end; // compared without truncation
    return brake.read([&](auto b) {
        return time.read([&](auto t) {
            double previous = b[k0];
            double total = 0.0;
            for (qsizetype i = qsizetype(double(n) * start + 1); i < bound && double(i) < limit; ++i) {
                const double current = b[i];
                if (current >= BrakeThreshold && previous >= BrakeThreshold)
                    total += t[i] - t[i - 1];
                previous = current;
            }
            return total;
        });
    });
}

} // namespace PreviewFigures

// ---------------------------------------------------------------------------------------
// A batch of figures: reductions are queued on the GUI thread with what to store from them;
// compute() works out the reductions on any thread (on several when the batch is long), reading
// only the shares of the series the batch holds; store() then stores the figures on the GUI
// thread in the order they were queued, each with its change signal.

class SelecPreviewController::Batch
{
public:
    Batch(double start, double end)
        : m_start(start)
        , m_end(end)
    {
    }

    double start() const { return m_start; }
    double end() const { return m_end; }

    // Index of the max-and-mean reduction of [begin, end) of a series, queued once.
    int maxMean(const SeriesRef &series, qsizetype begin, qsizetype end)
    {
        return reduction(Reduction::MaxMean, series, begin, end);
    }
    int signedFigures(const SeriesRef &series, qsizetype begin, qsizetype end)
    {
        return reduction(Reduction::Signed, series, begin, end);
    }
    int brakingTime(const SeriesRef &brake, const SeriesRef &time, qsizetype n)
    {
        Reduction r;
        r.kind = Reduction::Brake;
        r.series = brake.shared();
        r.time = time.shared();
        r.n = n;
        r.length = std::max<qsizetype>(0, qsizetype(std::min(brake.size(), time.size())) - qsizetype(double(n) * m_start));
        m_reductions.push_back(r);
        return int(m_reductions.size()) - 1;
    }

    const PreviewFigures::MaxMean &maxMeanResult(int k) const { return m_reductions[size_t(k)].maxMean; }
    const PreviewFigures::Signed &signedResult(int k) const { return m_reductions[size_t(k)].signedFigures; }
    double brakeResult(int k) const { return m_reductions[size_t(k)].brake; }

    // What to store once the reductions are done, in queueing order. Travel figures follow the
    // travel type and unit, and may be asked for again alone (calculateSuspensions).
    void then(std::function<void()> store, bool travel = false)
    {
        m_stores.push_back({std::move(store), travel});
    }

    // Stores the travel figures (travel) and the others (others), in queueing order.
    void store(bool travel, bool others) const
    {
        for (const Store &s : m_stores) {
            if (s.travel ? travel : others)
                s.store();
        }
    }

    void compute()
    {
        // Series walked side by side, in queueing order: up to four of one kind per group
        // (two for the signed figures, which keep six accumulators each).
        std::vector<std::vector<size_t>> groups;
        qsizetype total = 0;
        for (size_t k = 0; k < m_reductions.size(); ++k) {
            const Reduction &r = m_reductions[k];
            total += r.length;
            const size_t width = r.kind == Reduction::MaxMean ? 4 : r.kind == Reduction::Signed ? 2 : 1;
            std::vector<size_t> *open = nullptr;
            for (std::vector<size_t> &g : groups) {
                if (m_reductions[g.front()].kind == r.kind && g.size() < width)
                    open = &g;
            }
            if (open)
                open->push_back(k);
            else
                groups.push_back({k});
        }
        // Each group writes only its own reductions. Helpers join as pool threads free up, and
        // none is waited for while still queued: this runs as a pool task, which must not wait
        // for work queued behind it.
        Functions::Jobs jobs;
        jobs.reserve(groups.size());
        for (const std::vector<size_t> &group : groups)
            jobs.emplace_back([this, &group] { computeGroup(group); });
        Functions::runJobs(jobs, total >= PreviewFigures::ParallelSamples);
    }

private:
    struct Reduction
    {
        enum Kind { MaxMean, Signed, Brake } kind = MaxMean;
        // The owner's series, by which a reduction is queued once.
        const void *owner = nullptr;
        // Shares of the samples: the owner may replace its series while the batch computes.
        StoredSeries series;
        StoredSeries time;
        // Samples [begin, end) as doubles: the series' own memory, or a copy of the range
        // (held) when the series is held in another form.
        const double *data = nullptr;
        QVector<double> held;
        qsizetype begin = 0;
        qsizetype end = 0;
        qsizetype n = 0;
        qsizetype length = 0;
        PreviewFigures::MaxMean maxMean;
        PreviewFigures::Signed signedFigures;
        double brake = 0.0;
    };

    int reduction(Reduction::Kind kind, const SeriesRef &series, qsizetype begin, qsizetype end)
    {
        // Nothing past the series, whatever range the caller computed.
        end = std::min(end, qsizetype(series.size()));
        begin = std::min(begin, end);
        const void *owner = series.owner();
        for (size_t k = 0; k < m_reductions.size(); ++k) {
            const Reduction &r = m_reductions[k];
            if (r.kind == kind && r.owner == owner && r.begin == begin && r.end == end)
                return int(k);
        }
        Reduction r;
        r.kind = kind;
        r.owner = owner;
        r.series = series.shared();
        r.begin = begin;
        r.end = end;
        r.length = end - begin;
        m_reductions.push_back(r);
        return int(m_reductions.size()) - 1;
    }

    void computeGroup(const std::vector<size_t> &group)
    {
        using namespace PreviewFigures;
        Reduction &first = m_reductions[group.front()];
        if (first.kind == Reduction::Brake) {
            first.brake = PreviewFigures::brakingTime(first.series, first.time, first.n, m_start, m_end);
            return;
        }
        Span spans[4];
        for (size_t k = 0; k < group.size(); ++k) {
            Reduction &r = m_reductions[group[k]];
            if (const double *doubles = r.series.doubles()) {
                r.data = doubles + r.begin;
            } else {
                // A passing copy for the figures: plain memory, so it never takes a block a
                // run's series may reuse.
                r.held.resize(int(r.end - r.begin));
                r.series.copyTo(int(r.begin), r.held.size(), r.held.data());
                r.data = r.held.constData();
            }
            spans[k] = Span{r.data, r.end - r.begin};
        }
        if (first.kind == Reduction::MaxMean) {
            PreviewFigures::MaxMean out[4];
            switch (group.size()) {
            case 1: maxMeanOf<1>(spans, out); break;
            case 2: maxMeanOf<2>(spans, out); break;
            case 3: maxMeanOf<3>(spans, out); break;
            default: maxMeanOf<4>(spans, out); break;
            }
            for (size_t k = 0; k < group.size(); ++k)
                m_reductions[group[k]].maxMean = out[k];
        } else {
            PreviewFigures::Signed out[2];
            if (group.size() == 1)
                signedOf<1>(spans, out);
            else
                signedOf<2>(spans, out);
            for (size_t k = 0; k < group.size(); ++k)
                m_reductions[group[k]].signedFigures = out[k];
        }
    }

    double m_start;
    double m_end;
    struct Store
    {
        std::function<void()> store;
        bool travel = false;
    };
    std::vector<Reduction> m_reductions;
    std::vector<Store> m_stores;
};

namespace PreviewFigures {

using Batch = SelecPreviewController::Batch;

// The range of a series of n samples.
RelativeRange rangeOf(const Batch &batch, qsizetype n)
{
    return RelativeRange::of(n, batch.start(), batch.end());
}

// max, then avg, of a series over the range of its own length.
void updatePreviewData(Batch &batch, PreviewData *target, const SeriesRef &series, bool travel = false)
{
    const RelativeRange r = rangeOf(batch, series.size());
    const int k = batch.maxMean(series, r.start, r.end);
    batch.then(
        [&batch, target, k] {
            const MaxMean &f = batch.maxMeanResult(k);
            target->setMax(f.max);
            target->setAvg(f.mean);
        },
        travel);
}

// An axis over its time base: the sums over the range of the time base's length (bounded by
// the axis), the lowest and highest value over the range of the axis' own length; stored as
// min, max, avgNeg, avgPos.
void updateImuAxis(Batch &batch, ImuPreviewData *target, const SeriesRef &axis, qsizetype timeLength)
{
    const RelativeRange sums = rangeOf(batch, timeLength);
    const RelativeRange own = rangeOf(batch, axis.size());
    const int s = batch.signedFigures(axis, sums.start, sums.end);
    const int m = batch.signedFigures(axis, own.start, own.end); // the same reduction when equal
    batch.then([&batch, target, s, m] {
        const Signed &extremes = batch.signedResult(m);
        const Signed &averages = batch.signedResult(s);
        target->setMin(extremes.min);
        target->setMax(extremes.max);
        target->setAvgNeg(averages.avgNeg);
        target->setAvgPos(averages.avgPos);
    });
}

} // namespace PreviewFigures

// ---------------------------------------------------------------------------------------

SelecPreviewController::SelecPreviewController(RunChannels *mainRun, QObject *parent)
    : QObject(parent)
    , m_mainRun(mainRun)
    , m_uiLogic(CppUiLogic::instance())
{
#define JOL_SELECPREVIEW_FIELD(Type, name, Name) construct(m_##name);
    const auto construct = [this](auto &member) {
        using M = std::remove_reference_t<decltype(member)>;
        if constexpr (std::is_pointer_v<M>)
            member = new std::remove_pointer_t<M>(this);
        else
            member = M();
    };
#include "statistics/selecpreviewfields.def"
#undef JOL_SELECPREVIEW_FIELD
}

#define JOL_SELECPREVIEW_FIELD(Type, name, Name) JOL_SUMMARY_SETTER(SelecPreviewController, Type, name, Name)
#include "statistics/selecpreviewfields.def"
#undef JOL_SELECPREVIEW_FIELD

int SelecPreviewController::suspensionColumn(int i) const
{
    using namespace PreviewFigures;
    const bool suspension = m_uiLogic->suspTravelType() == SuspensionTravel_NS::Suspension;
    const bool percent = m_uiLogic->suspTravelUnit() == SuspensionTravel_NS::Percent;
    if (suspension)
        return (percent ? F::Suspension1 : F::Suspension1_mm) + i;
    return (percent ? F::Suspension1_Wheel : F::Suspension1_Wheel_mm) + i;
}

void SelecPreviewController::calculateForRange(int view, double start, double end)
{
    using namespace PreviewFigures;
    if (start != -1) {
        // The interactor hands the range over in drag order.
        start = clampRatio(start);
        end = clampRatio(end);
        m_start = std::min(start, end);
        m_end = std::max(start, end);
    }
    updateTimeLabels();
    if (view == GlobalEnums::StackView)
        calculateStackView();
    else if (view == GlobalEnums::SuspensionView)
        calculateSuspensionView();
}

void SelecPreviewController::updateTimeLabels()
{
    using namespace PreviewFigures;
    // The time column as the model answers it: a row outside the table reads 0.
    const SeriesRef time = column(m_mainRun, F::SuspensionTime);
    const int rows = mainRunRowCount(m_mainRun);
    const auto at = [&time](qsizetype row) { return row >= 0 && row < time.size() ? time[row] : 0.0; };
    setTimeStart(clockText(at(qsizetype(double(rows) * m_start))));
    qsizetype last = qsizetype(double(rows) * m_end);
    if (last >= rows)
        last = rows - 1;
    setTimeEnd(clockText(at(last)));
}

void SelecPreviewController::queueSuspensions(Batch &batch) const
{
    using namespace PreviewFigures;
    PreviewData *const objects[4] = {m_susp1, m_susp2, m_susp3, m_susp4};
    for (int i = 0; i < 4; ++i) {
        if (flag(offset(ChartsVisibMgr::Susp1, i)))
            updatePreviewData(batch, objects[i], column(m_mainRun, suspensionColumn(i)), true);
    }
}

void SelecPreviewController::calculateSuspensions()
{
    auto batch = std::make_shared<Batch>(m_start, m_end);
    queueSuspensions(*batch);
    start(batch, false);
}

void SelecPreviewController::start(const std::shared_ptr<Batch> &batch, bool range)
{
    const quint64 serial = ++m_serial;
    const quint64 epoch = m_mainRun ? m_mainRun->loadEpoch() : 0;
    // A newer read has dropped the figures of an older request.
    if (epoch != m_epoch)
        m_rangePending = false;
    m_epoch = epoch;
    m_travelSerial = serial;
    if (range) {
        m_rangeSerial = serial;
        m_rangePending = true;
    }
    m_lastPending = true;
    // The figures of a newer request replace these: the travel rows are asked for again alone,
    // so each kind keeps the last request that computes it.
    const auto takeOver = [this, batch, serial] {
        const bool travel = serial == m_travelSerial;
        const bool others = serial == m_rangeSerial;
        if (!travel && !others)
            return;
        batch->store(travel, others);
        if (others)
            m_rangePending = false;
        if (serial == m_serial)
            m_lastPending = false;
        if (!m_rangePending && !m_lastPending)
            Q_EMIT figuresTakenOver();
    };
    if (!m_mainRun) {
        batch->compute();
        takeOver();
        return;
    }
    // A task of the run: a newer read drops these figures, and the GUI thread never waits.
    m_mainRun->runCalculation([batch, takeOver]() -> RunChannels::TakeOverStep {
        batch->compute();
        return takeOver;
    });
}

namespace PreviewFigures {

// A wheel-speed sensor that reads 0 throughout the range shows the GPS speed instead.
void speedWithFallback(Batch &batch, PreviewData *target, const SeriesRef &sensor, const SeriesRef &gps)
{
    const RelativeRange s = rangeOf(batch, sensor.size());
    const RelativeRange g = rangeOf(batch, gps.size());
    const int ks = batch.maxMean(sensor, s.start, s.end);
    const int kg = batch.maxMean(gps, g.start, g.end);
    batch.then([&batch, target, ks, kg] {
        const MaxMean &f = batch.maxMeanResult(ks).max != 0.0 ? batch.maxMeanResult(ks) : batch.maxMeanResult(kg);
        target->setMax(f.max);
        target->setAvg(f.mean);
    });
}

} // namespace PreviewFigures

void SelecPreviewController::calculateStackView()
{
    using namespace PreviewFigures;
    auto shared = std::make_shared<Batch>(m_start, m_end);
    Batch &batch = *shared;
    const auto col = [this](int key) { return column(m_mainRun, key); };
    queueSuspensions(batch);
    if (flag(ChartsVisibMgr::Speed1))
        speedWithFallback(batch, m_speed1, col(F::SensorSpeed1), col(F::GpsSpeed));
    if (flag(ChartsVisibMgr::Speed2))
        speedWithFallback(batch, m_speed2, col(F::SensorSpeed2), col(F::GpsSpeed));
    if (flag(ChartsVisibMgr::InternalImu))
        updatePreviewData(batch, m_imu, col(F::InternalAccTotal));
    if (flag(ChartsVisibMgr::Brake1) || flag(ChartsVisibMgr::Brake2))
        calculateBrakeTimes(batch);
    if (flag(ChartsVisibMgr::Pressure1))
        updatePreviewData(batch, m_pressure1, col(F::Pressure1));
    if (flag(ChartsVisibMgr::Pressure2))
        updatePreviewData(batch, m_pressure2, col(F::Pressure2));
    if (flag(ChartsVisibMgr::ExtImu1))
        updatePreviewData(batch, m_extImu1, col(F::ExternalAccTotal1));
    if (flag(ChartsVisibMgr::ExtImu2))
        updatePreviewData(batch, m_extImu2, col(F::ExternalAccTotal2));
    if (flag(ChartsVisibMgr::Steering1))
        updatePreviewData(batch, m_steering, col(F::Steering));
    queueExtAcc100g(batch);
    start(shared, true);
}

void SelecPreviewController::calculateSuspensionView()
{
    using namespace PreviewFigures;
    auto shared = std::make_shared<Batch>(m_start, m_end);
    Batch &batch = *shared;
    const auto col = [this](int key) { return column(m_mainRun, key); };
    queueSuspensions(batch);
    PreviewData *const compress[4] = {m_susp1Compress, m_susp2Compress, m_susp3Compress, m_susp4Compress};
    PreviewData *const rebound[4] = {m_susp1Rebound, m_susp2Rebound, m_susp3Rebound, m_susp4Rebound};
    for (int i = 0; i < 4; ++i) {
        if (flag(offset(ChartsVisibMgr::Susp1, i)))
            calculateVelocities(batch, i, compress[i], rebound[i]);
    }
    if (flag(ChartsVisibMgr::Speed1)) {
        updatePreviewData(batch, m_speed1, col(F::SensorSpeed1));
        updatePreviewData(batch, m_gpsSpeed, col(F::GpsSpeed));
    }
    if (flag(ChartsVisibMgr::Speed2))
        updatePreviewData(batch, m_speed2, col(F::SensorSpeed2));
    if (flag(ChartsVisibMgr::InternalImu)) {
        updatePreviewData(batch, m_imu, col(F::InternalAccTotal));
        calculateInternalImu(batch);
    }
    if (flag(ChartsVisibMgr::Brake1) || flag(ChartsVisibMgr::Brake2))
        calculateBrakeTimes(batch);
    if (flag(ChartsVisibMgr::Pressure1))
        updatePreviewData(batch, m_pressure1, col(F::Pressure1));
    if (flag(ChartsVisibMgr::Pressure2))
        updatePreviewData(batch, m_pressure2, col(F::Pressure2));
    if (flag(ChartsVisibMgr::ExtImu1)) {
        updatePreviewData(batch, m_extImu1, col(F::ExternalAccTotal1));
        calculateExternalImu(batch, 0);
    }
    if (flag(ChartsVisibMgr::ExtImu2)) {
        updatePreviewData(batch, m_extImu2, col(F::ExternalAccTotal2));
        calculateExternalImu(batch, 1);
    }
    if (flag(ChartsVisibMgr::Steering1)) {
        updatePreviewData(batch, m_steering, col(F::Steering));
        updatePreviewData(batch, m_steeringVelo, col(F::SteeringVelocity));
    }
    if (flag(ChartsVisibMgr::LeaningAngle))
        updatePreviewData(batch, m_leaningAngle, col(F::LeaningAngle));
    queueExtAcc100g(batch);
    start(shared, true);
}

void SelecPreviewController::queueExtAcc100g(Batch &batch) const
{
    using namespace PreviewFigures;
    PreviewData *const objects[3] = {m_extAcc100g1, m_extAcc100g2, m_extAcc100g3};
    for (int i = 0; i < 3; ++i) {
        if (flag(offset(ChartsVisibMgr::ExtAcc100g1, i)))
            updatePreviewData(batch, objects[i], column(m_mainRun, F::ExternalAcc1_100g + i));
    }
}

void SelecPreviewController::calculateBrakeTimes(Batch &batch)
{
    using namespace PreviewFigures;
    const SeriesRef front = column(m_mainRun, F::Brake1);
    const SeriesRef rear = column(m_mainRun, F::Brake2);
    const SeriesRef time = column(m_mainRun, F::BrakeTime);
    // Both ranges are taken of the front brake's length.
    const int f = batch.brakingTime(front, time, front.size());
    const int r = batch.brakingTime(rear, time, front.size());
    batch.then([this, &batch, f, r] {
        setFBrake(batch.brakeResult(f));
        setRBrake(batch.brakeResult(r));
    });
}

void SelecPreviewController::calculateVelocities(Batch &batch, int i, PreviewData *compress, PreviewData *rebound)
{
    using namespace PreviewFigures;
    const RunChannels *data = m_mainRun;
    const SuspensionData *suspension = data ? data->suspensionData() : nullptr;
    if (!suspension || i < 0 || i > 3)
        return;
    const bool wheel = m_uiLogic->suspTravelType() != SuspensionTravel_NS::Suspension;
    const SeriesVector &v = wheel ? suspension->wheelVelocity[size_t(i)] : suspension->velocity[size_t(i)];
    const RelativeRange range = rangeOf(batch, suspension->velocityTime[size_t(i)].size());
    const int k = batch.signedFigures(v, range.start, range.end);
    batch.then([&batch, k, compress, rebound] {
        const Signed &f = batch.signedResult(k);
        compress->setAvg(f.avgPos);
        compress->setMax(f.max);
        rebound->setAvg(f.avgNeg);
        rebound->setMax(f.min);
    });
}

void SelecPreviewController::calculateInternalImu(Batch &batch)
{
    using namespace PreviewFigures;
    const RunChannels *data = m_mainRun;
    const AccelerometerData *acc = data ? data->accelerometerData() : nullptr;
    if (!acc)
        return;
    const qsizetype n = acc->internalAccTime().size();
    updateImuAxis(batch, m_internalAccX, acc->internalAccX(), n);
    updateImuAxis(batch, m_internalAccY, acc->internalAccY(), n);
    updateImuAxis(batch, m_internalAccZ, acc->internalAccZ(), n);
    updateImuAxis(batch, m_internalGyroX, acc->internalGyroX(), n);
    updateImuAxis(batch, m_internalGyroY, acc->internalGyroY(), n);
    updateImuAxis(batch, m_internalGyroZ, acc->internalGyroZ(), n);
}

void SelecPreviewController::calculateExternalImu(Batch &batch, int k)
{
    using namespace PreviewFigures;
    const RunChannels *data = m_mainRun;
    const AccelerometerData *acc = data ? data->accelerometerData() : nullptr;
    if (!acc || (k != 0 && k != 1))
        return;
    const size_t s = size_t(k);
    ImuPreviewData *const objects[2][6] = {
        {m_external1AccX, m_external1AccY, m_external1AccZ, m_external1GyroX, m_external1GyroY, m_external1GyroZ},
        {m_external2AccX, m_external2AccY, m_external2AccZ, m_external2GyroX, m_external2GyroY, m_external2GyroZ}};
    const qsizetype n = acc->externalAccTime()[s].size();
    updateImuAxis(batch, objects[s][0], acc->externalAccX()[s], n);
    updateImuAxis(batch, objects[s][1], acc->externalAccY()[s], n);
    updateImuAxis(batch, objects[s][2], acc->externalAccZ()[s], n);
    updateImuAxis(batch, objects[s][3], acc->externalGyroX()[s], n);
    updateImuAxis(batch, objects[s][4], acc->externalGyroY()[s], n);
    updateImuAxis(batch, objects[s][5], acc->externalGyroZ()[s], n);
}

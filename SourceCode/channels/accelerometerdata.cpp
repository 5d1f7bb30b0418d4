#include "channels/accelerometerdata.h"

#include "channels/fastfouriertransform.h"
#include "core/functions.h"
#include "channels/imualignment.h"
#include "channels/suspensiondata.h"
#include "core/relativerange.h"
#include "runfile/headerdatamanager.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"
#include "runfile/runheader.h"

#include <QDebug>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
using Series = AccelerometerData::Series;
using C = RunController;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Largest and smallest sample of [start, end); NaN for both when the range is empty.
void extremes(const Series &s, qsizetype start, qsizetype end, double *max, double *min)
{
    if (start >= end) {
        *max = NaN;
        *min = NaN;
        return;
    }
    const auto mm = std::minmax_element(s.constBegin() + start, s.constBegin() + end);
    *min = *mm.first;
    *max = *mm.second;
}

// Range of a series of its own length n.
RelativeRange rangeOf(const Series &s, double from, double to)
{
    return RelativeRange::of(s.size(), from, to);
}

// Sum and count of the positive and of the negative samples of [start, end); zeros count
// for neither. The quotients are left unguarded: no sample of a sign gives NaN.
void signedAverages(const Series &s, qsizetype start, qsizetype end, double *positive, double *negative)
{
    double posSum = 0.0, negSum = 0.0;
    qint64 posCount = 0, negCount = 0;
    const double *x = s.constData();
    // Without branches on the sign of noisy samples: adding 0.0 leaves a sum's bits as they
    // are, so the sums are those of the samples of each sign in order.
    for (qsizetype i = start; i < end; ++i) {
        const double v = x[i];
        const bool positive = v > 0.0;
        const bool negative = v < 0.0;
        posSum += positive ? v : 0.0;
        negSum += negative ? v : 0.0;
        posCount += positive;
        negCount += negative;
    }
    *positive = posSum / double(posCount);
    *negative = negSum / double(negCount);
}

// Magnitude of three components, bounded by the shortest of them.
Series magnitude(const Series &x, const Series &y, const Series &z, qsizetype limit)
{
    const qsizetype n = std::min({limit, qsizetype(x.size()), qsizetype(y.size()), qsizetype(z.size())});
    Series total(int(std::max<qsizetype>(n, 0)));
    double *out = total.data();
    for (qsizetype i = 0; i < n; ++i)
        out[i] = std::sqrt(x[i] * x[i] + y[i] * y[i] + z[i] * z[i]);
    return total;
}
} // namespace

AccelerometerValues::AccelerometerValues()
{
    for (int s = 0; s < 7; ++s) {
        m_extImuMax[s] = Series(2, NaN);
        m_extImuMin[s] = Series(2, NaN);
        m_extImuRms[s] = Series(2, NaN);
    }
}

AccelerometerData::AccelerometerData(RunChannels *run, QObject *parent)
    : QObject(parent)
    , m_runData(run)
{
}

std::function<void()> AccelerometerData::calculationPass()
{
    qDebug().nospace() << "IMU data received " << QThread::currentThreadId();
    const double samplePeriod =
        1.0 / m_runData->header()->facts().samplingRate;
    auto values = std::make_shared<AccelerometerValues>();
    values->calculate(*m_runData->controller(), samplePeriod);
    m_snapshot.set(values);
    return [this, values] {
        m_takingOver = true;
        static_cast<AccelerometerValues &>(*this) = *values;
        for (auto &kept : m_wholeImuAverages)
            kept.dropIfOnlyHeldHere();
        // A new run starts without zeros; calls from these announcements change nothing.
        resetZeroStates();
        m_takingOver = false;
        Q_EMIT notifyFinishAccCalculation();
    };
}

std::shared_ptr<const AccelerometerValues> AccelerometerData::snapshot() const
{
    return m_snapshot.get();
}

void AccelerometerData::startAccelerometerCalculations()
{
    calculationPass()();
}

void AccelerometerValues::calculate(const RunController &store, double samplePeriod)
{
    // Every result and working series is rebuilt; zeros start not applied.
    for (Series *series : {&m_scaledTime, &m_internalAccTime, &m_internalAccTotal, &m_leaningAngleTime, &m_leaningAngle})
        Functions::clearSeries(*series);
    for (int i = 0; i < 6; ++i) {
        m_scaled[i].clear();
        Functions::clearSeries(m_internal[i]);
    }
    for (auto *group : {&m_externalAccTime, &m_externalAccX, &m_externalAccY, &m_externalAccZ, &m_externalGyroX,
                        &m_externalGyroY, &m_externalGyroZ, &m_externalAccTotal}) {
        for (Series &s : *group)
            Functions::clearSeries(s);
    }
    for (int r = 0; r < 2; ++r) {
        for (int k = 0; k < 8; ++k) {
            Functions::clearSeries(m_externalAcc[r][k]);
            m_extAccRaw[r][k].clear();
            m_extAccPresent[r][k] = false;
        }
    }
    for (int s = 0; s < 7; ++s) {
        m_extImuMax[s].fill(NaN, 2);
        m_extImuMin[s].fill(NaN, 2);
        m_extImuRms[s].fill(NaN, 2);
    }

    calculateInternal(store);
    computeMinMax(0.0, 1.0);
    calculateLeaningAngle();

    // The external accelerometers the run carries, each by its own presence flag.
    static const int firstFlag[2] = {C::PresentExtAcc100g1, C::PresentExtAcc200g1};
    static const int firstChannel[2] = {C::ExtAcc100g1, C::ExtAcc200g1};
    for (int r = 0; r < 2; ++r) {
        for (int k = 0; k < 8; ++k) {
            m_extAccPresent[r][k] = store.isPresent(firstFlag[r] + k);
            if (m_extAccPresent[r][k])
                m_extAccRaw[r][k] = store.channel(firstChannel[r] + k);
        }
    }
    for (int r = 0; r < 2; ++r) {
        for (int k = 0; k < 8; ++k)
            convertOne(r, k, false, 0.0);
    }

    if (store.isPresent(C::PresentExtImu1) || store.isPresent(C::PresentExtImu1 + 1))
        calculateExternalImus(store, samplePeriod);
}

void AccelerometerValues::calculateInternal(const RunController &store)
{
    m_internalAccTime = store.channel(C::Time).doublesVector();
    m_scaledTime = m_internalAccTime;

    if (store.imuChip().compare(QLatin1String("MPU6050"), Qt::CaseInsensitive) == 0) {
        qDebug() << "IMU is MPU6050";
        m_accScale = AccelerometerData::Mpu6050AccScale;
        m_gyroScale = AccelerometerData::Mpu6050GyroScale;
    } else {
        qDebug() << "IMU is LSM6DS0";
        m_accScale = AccelerometerData::Lsm6dsoAccScale;
        m_gyroScale = AccelerometerData::Lsm6dsoGyroScale;
    }
    // The scaled series are the store's counts divided on reading: they hold no memory of
    // their own. The smoothing reads one divided copy at a time per axis; each axis writes only
    // its own series, so the six are computed side by side.
    // An 11-sample mean for the accelerations, 101 samples for the rates. Series shorter
    // than the window come back unsmoothed.
    Functions::Jobs axes;
    for (int i = 0; i < 6; ++i) {
        axes.emplace_back([this, i, &store] {
            const double scale = i < 3 ? m_accScale : m_gyroScale;
            m_scaled[i] = StoredSeries::quotient(store.channel(C::AccX + i), scale);
            Series scaled = store.channel(C::AccX + i).toSeries();
            Functions::divideBy(scaled, scale);
            m_internal[i] = Functions::movingAverage(scaled, i < 3 ? 10 : 100);
        });
    }
    Functions::runJobs(axes);

    m_internalAccTotal = magnitude(m_internal[0], m_internal[1], m_internal[2], m_scaledTime.size());
}

void AccelerometerValues::calculateLeaningAngle()
{
    m_leaningAngleTime = m_internalAccTime;
    const Series &g = m_internal[3];
    Series a;
    Series b;
    Functions::runJobs({[&a, &g] { a = Functions::movingAverage(g, 50); },
                        [&b, &g] { b = Functions::movingAverage(g, 100); }});
    const Series &t = m_internalAccTime;

    // The earlier sample weighs half, the later one whole (not the trapezoid rule).
    const qsizetype n = std::min({qsizetype(a.size()), qsizetype(b.size()), qsizetype(t.size())});
    Series angle;
    if (n > 1) {
        angle.reserve(int(n - 1));
        double theta = 0.0;
        double previous = a[0] - b[0];
        for (qsizetype i = 1; i < n; ++i) {
            const double d = a[i] - b[i];
            theta += (0.5 * previous + d) * (t[i] - t[i - 1]);
            angle.append(theta);
            previous = d;
        }
    }
    m_leaningAngle = Functions::movingAverage(angle, 100);
}

void AccelerometerValues::calculateExternalImus(const RunController &store, double samplePeriod)
{
    // Result X is built from the recorded Y and result Y from the recorded X.
    static const int componentOffset[6] = {2, 0, 4, 8, 6, 10}; // from ExtImu1AccX, per IMU +1
    std::array<Series *, 6> results[2];
    for (int k = 0; k < 2; ++k)
        results[k] = {&m_externalAccX[k], &m_externalAccY[k], &m_externalAccZ[k],
                      &m_externalGyroX[k], &m_externalGyroY[k], &m_externalGyroZ[k]};

    const double threshold = double(store.customStartMillis / 1000u);
    const double offset = ImuAlignment::startOffset(store.customStartTime, store.runStartTime);
    const qsizetype ticks = store.channel(C::Time).size();

    for (int k = 0; k < 2; ++k) {
        // Working series: fine packet times and components refined by five. Each lives
        // only for this IMU: at 100 values per packet they are the largest of the chain.
        const Series fineTime = ImuAlignment::interpolatePacketTimes(store.channel(C::ExtImu1Time + k).toSeries());
        std::array<Series, 6> work;
        qsizetype usable = fineTime.size();
        for (int c = 0; c < 6; ++c) {
            work[c] = ImuAlignment::interpolateComponent(store.channel(C::ExtImu1AccX + componentOffset[c] + k).toSeries());
            usable = std::min<qsizetype>(usable, work[c].size());
        }

        // Samples after the IMU's start mark, by their fine index.
        Series &time = m_externalAccTime[k];
        QVector<qsizetype> kept;
        for (qsizetype i = 0; i < usable; ++i) {
            if (fineTime[i] > threshold) {
                time.append(fineTime[i]);
                kept.append(i);
            }
        }
        if (time.isEmpty())
            continue; // nothing collected: the IMU's results stay empty

        // Onto the run's time, then held onto its ticks and smoothed.
        const double t0 = time.first();
        for (double &t : time)
            t = t - t0 + offset;
        // The run's own ticks: a 500 Hz run spans twice the time of its sample count in ms.
        const Series base = ImuAlignment::tickBase(ticks, samplePeriod);
        QVector<qsizetype> hold = ImuAlignment::holdIndices(time, base);
        for (qsizetype &h : hold)
            h = kept[h];
        kept = {};
        for (int c = 0; c < 6; ++c) {
            Series held(static_cast<int>(ticks));
            const double *fine = work[c].constData();
            for (qsizetype j = 0; j < ticks; ++j)
                held[j] = fine[hold[j]];
            work[c] = {};
            *results[k][c] = Functions::movingAverage(held, 5);
        }
        time = base;

        m_externalAccTotal[k] = magnitude(m_externalAccX[k], m_externalAccY[k], m_externalAccZ[k], time.size());

        const std::array<const Series *, 7> stats = {&m_externalAccTotal[k], &m_externalAccX[k], &m_externalAccY[k],
                                                     &m_externalAccZ[k], &m_externalGyroX[k], &m_externalGyroY[k],
                                                     &m_externalGyroZ[k]};
        for (int s = 0; s < 7; ++s) {
            m_extImuRms[s][k] = AccelerometerData::rmsInRange(*stats[s], 0.0, 1.0);
            extremes(*stats[s], 0, stats[s]->size(), &m_extImuMax[s][k], &m_extImuMin[s][k]);
        }
    }
}

// ---- range statistics ---------------------------------------------------------------

double AccelerometerData::rmsInRange(const Series &series, double from, double to)
{
    const RelativeRange r = rangeOf(series, from, to);
    double sum = 0.0;
    const double *x = series.constData();
    for (long long i = r.start; i < r.end; ++i)
        sum += x[i] * x[i];
    return std::sqrt(sum / double(r.end - r.start));
}

std::function<AccelerometerData::AveragesValue()> AccelerometerData::imuAveragesValue(double from, double to) const
{
    const RelativeRange r = rangeOf(m_internalAccTime, from, to);
    // Shared copies: the computation reads nothing the GUI thread may change meanwhile.
    const std::array<Series, 6> internal = m_internal;
    const auto known = m_wholeImuAverages;
    return [r, internal, known] {
        AveragesValue v;
        // The series are read side by side, each into its own pair.
        Functions::Jobs jobs;
        for (int i = 0; i < 6; ++i) {
            const Series &series = internal[size_t(i)];
            v.series[size_t(i)] = series;
            v.read[size_t(i)] = true;
            const qsizetype end = std::min<qsizetype>(r.end, series.size());
            const bool whole = r.start == 0 && end == series.size();
            if (const auto *found = whole ? known[size_t(i)].find({&series}, 0, end) : nullptr) {
                v.averages[size_t(i)] = *found;
                continue;
            }
            v.fresh[size_t(i)] = whole;
            std::pair<double, double> *out = &v.averages[size_t(i)];
            jobs.emplace_back([&series, r, end, out] { signedAverages(series, r.start, end, &out->first, &out->second); });
        }
        Functions::runJobs(jobs);
        return v;
    };
}

Functions::Prepared AccelerometerData::prepareImuAverages(double from, double to)
{
    if (m_takingOver)
        return {};
    return Functions::takingOver(imuAveragesValue(from, to), [this](const AveragesValue &v) {
        for (int i = 0; i < 6; ++i) {
            m_imuPositiveAvg[i] = v.averages[size_t(i)].first;
            m_imuNegativeAvg[i] = v.averages[size_t(i)].second;
            const Series &series = v.series[size_t(i)];
            if (v.fresh[size_t(i)])
                m_wholeImuAverages[size_t(i)].keep({&series}, 0, series.size(), v.averages[size_t(i)]);
        }
    });
}

std::function<AccelerometerData::AveragesValue()> AccelerometerData::extAccAveragesValue(ExtAccRange range, double from,
                                                                                         double to) const
{
    // The accelerometers share the internal IMU's rows; each is still read only up to its
    // own length. Accelerometers the run does not carry are not read.
    const RelativeRange r = rangeOf(m_internalAccTime, from, to);
    const std::array<Series, 8> series = m_externalAcc[range];
    const std::array<bool, 8> present = m_extAccPresent[range];
    return [r, series, present] {
        AveragesValue v;
        v.read = present;
        Functions::Jobs jobs;
        for (int k = 0; k < 8; ++k) {
            if (!present[size_t(k)])
                continue;
            const Series &s = series[size_t(k)];
            const qsizetype end = std::min<qsizetype>(r.end, s.size());
            std::pair<double, double> *out = &v.averages[size_t(k)];
            jobs.emplace_back([&s, r, end, out] { signedAverages(s, r.start, end, &out->first, &out->second); });
        }
        Functions::runJobs(jobs);
        return v;
    };
}

Functions::Prepared AccelerometerData::prepareExtAccAverages(ExtAccRange range, double from, double to)
{
    if (m_takingOver)
        return {};
    return Functions::takingOver(extAccAveragesValue(range, from, to), [this, range](const AveragesValue &v) {
        // Accelerometers the run does not carry keep their previous averages.
        for (int k = 0; k < 8; ++k) {
            if (!v.read[size_t(k)])
                continue;
            m_extAccPositiveAvg[range][size_t(k)] = v.averages[size_t(k)].first;
            m_extAccNegativeAvg[range][size_t(k)] = v.averages[size_t(k)].second;
        }
    });
}

namespace {
// The internal series where seven are held: Total, AccX, AccY, AccZ, GyroX, GyroY, GyroZ.
using SevenSeries = std::array<const Series *, 7>;

// Each series' root mean square over the range, side by side.
void rangeRms(const SevenSeries &series, double from, double to, AccelerometerValues::Seven *rms)
{
    Functions::Jobs jobs;
    for (size_t j = 0; j < 7; ++j)
        jobs.emplace_back([&series, rms, j, from, to] { (*rms)[j] = AccelerometerData::rmsInRange(*series[j], from, to); });
    Functions::runJobs(jobs);
}

// Each series' highest and lowest sample over the range, side by side.
void rangeExtremes(const SevenSeries &series, double from, double to, AccelerometerValues::Seven *max,
                   AccelerometerValues::Seven *min)
{
    Functions::Jobs jobs;
    for (size_t j = 0; j < 7; ++j) {
        jobs.emplace_back([&series, max, min, j, from, to] {
            const RelativeRange r = rangeOf(*series[j], from, to);
            extremes(*series[j], r.start, r.end, &(*max)[j], &(*min)[j]);
        });
    }
    Functions::runJobs(jobs);
}
} // namespace

void AccelerometerValues::computeMinMax(double from, double to)
{
    rangeExtremes({&m_internalAccTotal, &m_internal[0], &m_internal[1], &m_internal[2], &m_internal[3],
                   &m_internal[4], &m_internal[5]},
                  from, to, &m_imuMax, &m_imuMin);
}

std::function<AccelerometerData::ExtremesValue()> AccelerometerData::minMaxAndRmsValue(double from, double to) const
{
    // Shared copies: the computation reads nothing the GUI thread may change meanwhile.
    const std::array<Series, 7> series = {m_internalAccTotal, m_internal[0], m_internal[1], m_internal[2],
                                          m_internal[3], m_internal[4], m_internal[5]};
    return [series, from, to] {
        const SevenSeries read = {&series[0], &series[1], &series[2], &series[3], &series[4], &series[5], &series[6]};
        ExtremesValue v;
        rangeExtremes(read, from, to, &v.max, &v.min);
        rangeRms(read, from, to, &v.rms);
        return v;
    };
}

Functions::Prepared AccelerometerData::prepareMinMaxAndRms(double from, double to)
{
    if (m_takingOver)
        return {};
    return Functions::takingOver(minMaxAndRmsValue(from, to), [this](const ExtremesValue &v) {
        m_imuMax = v.max;
        m_imuMin = v.min;
        m_imuRms = v.rms;
    });
}

// ---- external accelerometers --------------------------------------------------------

void AccelerometerData::convertExtAcc100g(int index)
{
    if (!m_takingOver)
        convertExtAcc(ExtAcc100g, index);
}

void AccelerometerData::convertExtAcc200g(int index)
{
    if (!m_takingOver)
        convertExtAcc(ExtAcc200g, index);
}

void AccelerometerData::convertExtAcc(ExtAccRange range, int index)
{
    if (index == -1) {
        for (int k = 0; k < 8; ++k)
            convertOne(range, k);
    } else if (index >= 0 && index < 8) {
        convertOne(range, index);
    }
}

void AccelerometerData::convertOne(ExtAccRange range, int k)
{
    const ZeroState &state = m_zero[range][k];
    AccelerometerValues::convertOne(range, k, state.applied.load(), state.zeroRow);
}

void AccelerometerValues::convertOne(int range, int k, bool zeroApplied, double zeroRow)
{
    if (!m_extAccPresent[range][k])
        return;
    const auto conv = range == AccelerometerData::ExtAcc100g ? &AccelerometerData::convert100g
                                                             : &AccelerometerData::convert200g;
    Series series = Functions::movingAverage(Functions::movingMedian(m_extAccRaw[range][k].toSeries(), 3), 5);

    double zero = 0.0;
    if (zeroApplied && !series.isEmpty()) {
        // A row past either end of this series (it comes from another column's rows) is
        // taken at the nearest sample.
        const double row = std::trunc(zeroRow);
        qsizetype r = 0;
        if (row >= double(series.size() - 1))
            r = series.size() - 1;
        else if (row > 0.0)
            r = qsizetype(row);
        zero = conv(series[r]);
    }
    for (double &x : series)
        x = conv(x) - zero;
    m_externalAcc[range][k] = series;
}

void AccelerometerData::setExtAcc100gApplyZero(int extAcc100gIdx, double relVal)
{
    toggleExtAccZero(ExtAcc100g, extAcc100gIdx, rowForRatio(relVal));
}

void AccelerometerData::setExtAcc200gApplyZero(int extAcc200gIdx, double relVal)
{
    toggleExtAccZero(ExtAcc200g, extAcc200gIdx, rowForRatio(relVal));
}

bool AccelerometerData::toggleExtAccZero(ExtAccRange range, int index, double row)
{
    if (index < 0 || index >= 8 || m_takingOver)
        return false;
    const auto toggle = [this, range, index, row] {
        ZeroState &state = m_zero[range][index];
        if (state.applied.load()) {
            state.applied.store(false);
            state.zeroRow = -1.0;
        } else {
            state.zeroRow = row;
            state.applied.store(true);
        }
        convertOne(range, index);
        // Announced once the series already reflects the new state.
        emitZeroChanged(range, index);
    };
    // An export still reading the accelerometer series reads them to its end: the toggle
    // follows once it has.
    if (m_runData)
        m_runData->afterReadingTasks(toggle);
    else
        toggle();
    return true;
}

bool AccelerometerData::extAccZeroApplied(ExtAccRange range, int index) const
{
    return index >= 0 && index < 8 && m_zero[range][index].applied.load();
}

double AccelerometerData::extAccZeroRow(ExtAccRange range, int index) const
{
    if (index < 0 || index >= 8)
        return 0.0;
    return m_zero[range][index].zeroRow;
}

double AccelerometerData::zeroFlag(ExtAccRange range, int index) const
{
    return m_zero[range][index].applied.load() ? 1.0 : 0.0;
}

void AccelerometerData::resetZeroStates()
{
    for (int r = 0; r < 2; ++r) {
        for (int k = 0; k < 8; ++k) {
            ZeroState &state = m_zero[r][k];
            state.zeroRow = 0.0;
            if (state.applied.exchange(false))
                emitZeroChanged(ExtAccRange(r), k);
        }
    }
}

void AccelerometerData::emitZeroChanged(ExtAccRange range, int index)
{
    using Signal = void (AccelerometerData::*)();
    const Signal changed[2][8] = {
        {&AccelerometerData::extAcc100gApplyZero1Changed, &AccelerometerData::extAcc100gApplyZero2Changed,
         &AccelerometerData::extAcc100gApplyZero3Changed, &AccelerometerData::extAcc100gApplyZero4Changed,
         &AccelerometerData::extAcc100gApplyZero5Changed, &AccelerometerData::extAcc100gApplyZero6Changed,
         &AccelerometerData::extAcc100gApplyZero7Changed, &AccelerometerData::extAcc100gApplyZero8Changed},
        {&AccelerometerData::extAcc200gApplyZero1Changed, &AccelerometerData::extAcc200gApplyZero2Changed,
         &AccelerometerData::extAcc200gApplyZero3Changed, &AccelerometerData::extAcc200gApplyZero4Changed,
         &AccelerometerData::extAcc200gApplyZero5Changed, &AccelerometerData::extAcc200gApplyZero6Changed,
         &AccelerometerData::extAcc200gApplyZero7Changed, &AccelerometerData::extAcc200gApplyZero8Changed}};
    const Signal signal = changed[range & 1][index & 7];
    Q_EMIT(this->*signal)();
}

int AccelerometerData::rowForRatio(double ratio) const
{
    // May lie outside the series (one past its end at the window's right edge): the
    // conversion takes such a row at the nearest sample.
    return m_runData->suspensionData()->rowForRatio(ratio, m_runData->choices());
}

void AccelerometerData::releaseSeries()
{
    m_snapshot.release();
    for (auto &kept : m_wholeImuAverages)
        kept.clear();
    static_cast<AccelerometerValues &>(*this) = AccelerometerValues();
}

#include "channels/brakesdata.h"

#include "core/functions.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"
#include "runfile/runheader.h"
#include "runfile/runinformations.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const QString Digital = QStringLiteral("DIGITAL");
const QString Analog = QStringLiteral("ANALOG");
const QString Pressure = QStringLiteral("PRESSURE");
const QString Haltrive = QStringLiteral("HALTRIVE");

// A braked sample is one at or above this fraction (or bar, or N·m).
constexpr double UsageThreshold = 0.1;

int clampIndex(long long index, int n)
{
    return int(std::min<long long>(std::max<long long>(index, 0), n - 1));
}

// Converted values as narrow as they allow; as computed while the store's narrowing is
// switched off (the check that every form reads the same doubles).
StoredSeries held(SeriesVector values)
{
    return RunController::narrowChannels() ? StoredSeries::narrowed(std::move(values)) : StoredSeries(std::move(values));
}
} // namespace

BrakesData::BrakesData(RunChannels *run, QObject *parent)
    : QObject(parent)
    , runData(run)
    , controller(run->controller())
{
}

void BrakesData::setSensorKind(int brake, const QString &kind)
{
    if (brake >= 1 && brake <= BrakeSlots)
        brakeSamplingModes[size_t(brake - 1)] = kind;
}

QString BrakesData::sensorKind(int brake) const
{
    return brake >= 1 && brake <= BrakeSlots ? brakeSamplingModes[size_t(brake - 1)] : QString();
}

QStringList BrakesData::brakeModes() const
{
    QStringList modes;
    for (const Conversion &conversion : convertedWith)
        modes.append(conversion.valid ? conversion.mode : QString());
    return modes;
}

double BrakesData::manualFBrakeMin() const
{
    const StoredSeries &raw = brakesRaw[0];
    const int index = manualFBrakeIndex.load();
    return index >= 0 && index < raw.size() ? raw.at(index) : 0.0;
}

double BrakesData::manualRBrakeMin() const
{
    const StoredSeries &raw = brakesRaw[1];
    const int index = manualRBrakeIndex.load();
    return index >= 0 && index < raw.size() ? raw.at(index) : 0.0;
}

std::shared_ptr<const BrakesValues> BrakesData::snapshot() const
{
    return m_snapshot.get();
}

std::shared_ptr<BrakesValues> BrakesData::beginPass() const
{
    // The series are shared with the snapshot, not copied: a pass detaches what it changes.
    return std::make_shared<BrakesValues>(*snapshot());
}

quint64 BrakesData::publish(std::shared_ptr<const BrakesValues> value)
{
    return m_snapshot.set(std::move(value));
}

bool BrakesData::takeOver(const BrakesValues &value, quint64 number)
{
    // A pass that a later one, already taken over, started from is not taken back.
    if (number <= m_takenOver)
        return false;
    m_takenOver = number;
    static_cast<BrakesValues &>(*this) = value;
    for (auto &kept : m_wholeStats)
        kept.dropIfOnlyHeldHere();
    for (auto &kept : m_wholeUsage)
        kept.dropIfOnlyHeldHere();
    return true;
}

void BrakesValues::clearInputs()
{
    for (int i = 0; i < Slots; ++i) {
        Functions::clearSeries(brakesTime[size_t(i)]);
        brakesInput[size_t(i)].clear();
        brakesRaw[size_t(i)].clear();
        // No reference to the previous run's input survives into the next.
        filteredFrom[size_t(i)].clear();
        analogRest[size_t(i)] = qQNaN();
        convertedWith[size_t(i)] = Conversion();
    }
}

void BrakesValues::clearResults()
{
    for (int i = 0; i < Slots; ++i) {
        for (Series *series : {&brakesConvTime[size_t(i)], &brakesChartTime[size_t(i)]})
            Functions::clearSeries(*series);
        brakesConv[size_t(i)].clear();
        brakesChart[size_t(i)].clear();
    }
}

std::function<void()> BrakesData::firstLayerPass()
{
    qDebug().nospace() << "Brakes data received " << QThread::currentThreadId();
    // A manual zero belongs to the run it was set on.
    if (!m_keepManualZeros.exchange(false)) {
        manualFBrakeIndex.store(-1);
        manualRBrakeIndex.store(-1);
    }

    QMutexLocker lock(&m_passMutex);
    const std::shared_ptr<BrakesValues> r = beginPass();
    r->clearInputs();
    const Series &time = controller->channel(RunController::Time).doublesVector();
    for (int i = 0; i < 2; ++i) {
        r->brakesTime[size_t(i)] = time;
        r->brakesInput[size_t(i)] = controller->channel(RunController::Brake1 + i);
        r->brakesRaw[size_t(i)] = r->brakesInput[size_t(i)];
    }
    r->hwRestAvailable = controller->hasCalibration();
    const QVector<double> &calibration = controller->brakeCalibration();
    for (int i = 0; i < BrakeSlots; ++i)
        r->hwRestLevels[i] = i < calibration.size() ? calibration.at(i) : 0.0;
    const quint64 number = publish(r);
    return [this, r, number] {
        takeOver(*r, number);
        Q_EMIT manualFBrakeMinChanged();
        Q_EMIT manualRBrakeMinChanged();
    };
}

void BrakesData::startBrakesCalculations()
{
    firstLayerPass()();
}

std::function<void()> BrakesData::secondLayerPass()
{
    qDebug().nospace() << "Start Brakes Calcs " << QThread::currentThreadId();
    QMutexLocker lock(&m_passMutex);
    const std::shared_ptr<BrakesValues> r = beginPass();
    const BrakesValues before = *r; // shares the series
    r->clearResults();
    r->m_runBrakesType.clear();
    const bool pro = controller->fwVersion_E() == RunInformations_NS::V3_X_PRO;
    for (int i = 0; i < BrakeSlots && i < controller->count(RunController::BrakeCount); ++i) {
        const QString mode = pro ? brakeSamplingModes[size_t(i)] : controller->samplingMode();
        const int manualZero = i == 0 ? manualFBrakeIndex.load() : i == 1 ? manualRBrakeIndex.load() : -1;
        r->convertBrake(i, mode, manualZero, before);
    }
    const quint64 number = publish(r);
    return [this, r, number] {
        if (!takeOver(*r, number))
            return;
        // Per run: a digital or analog run after a pressure run no longer shows bar.
        writeBrakesType(m_runBrakesType);
        Q_EMIT notifyFinishBrakesCalculation();
    };
}

void BrakesData::onStartBrakesCalculations()
{
    secondLayerPass()();
}

void BrakesValues::convertBrake(int i, const QString &mode, int manualZeroIndex, const BrakesValues &before)
{
    const size_t slot = size_t(i);
    // A counted brake without samples (a PRO channel routed past the copied inputs) has
    // nothing to convert.
    if (brakesInput[slot].isEmpty() || brakesTime[slot].isEmpty())
        return;
    // Always from the input as read, so reruns do not filter the filtered series again; a
    // rerun on the same input (a zero change) keeps the filtered series and its rest level.
    const StoredSeries &input = brakesInput[slot];
    // The filtered samples as doubles, while this pass has them; a rerun reads the held ones.
    Series filtered;
    if (!filteredFrom[slot].isSharedWith(input)) {
        filtered = Functions::movingMedian(input.toSeries(), 100);
        brakesRaw[slot] = StoredSeries::narrowed(filtered);
        filteredFrom[slot] = input;
        analogRest[slot] = qQNaN();
        convertedWith[slot] = Conversion();
    }
    const StoredSeries &x = brakesRaw[slot];
    // One value per sample of the time axis; a shorter input (truncated file) shortens both.
    const int n = std::min(x.size(), brakesTime[slot].size());
    const Series t = brakesTime[slot].mid(0, n);
    // Made only for a conversion that reads every sample: a zero change whose results are
    // kept (a digital brake, the other brake) reads the held series in place.
    Series samples;
    const auto wholeSamples = [&]() -> const Series & {
        if (samples.size() != n)
            samples = (filtered.isEmpty() ? x.toSeries() : filtered).mid(0, n);
        return samples;
    };
    const auto heldSamples = [&]() { return x.size() == n ? x : StoredSeries(wholeSamples()); };

    Conversion conversion;
    conversion.valid = true;
    conversion.mode = mode;
    if (mode == Analog) {
        const int zeroIndex = hwRestAvailable ? -1 : manualZeroIndex;
        double rest = hwRestLevels.at(i);
        if (!hwRestAvailable) {
            if (qIsNaN(analogRest[slot]))
                analogRest[slot] = BrakesData::analogRestLevel(wholeSamples());
            rest = analogRest[slot];
        }
        conversion.rest = rest;
        conversion.zero = BrakesData::analogZeroLevel(heldSamples(), zeroIndex, hwRestAvailable);
    }
    // The same filtered series converted the same way gives the same results: keep them.
    if (conversion == before.convertedWith[slot] && filteredFrom[slot].isSharedWith(before.filteredFrom[slot])
        && before.brakesChartTime[slot].size() == n) {
        convertedWith[slot] = conversion;
        brakesConvTime[slot] = before.brakesConvTime[slot];
        brakesConv[slot] = before.brakesConv[slot];
        brakesChartTime[slot] = before.brakesChartTime[slot];
        brakesChart[slot] = before.brakesChart[slot];
        if (mode == Pressure || mode == Haltrive || m_runBrakesType.isEmpty())
            m_runBrakesType = mode;
        return;
    }
    convertedWith[slot] = conversion;

    Series values;
    if (mode == Digital) {
        values = BrakesData::convertDigital(wholeSamples());
    } else if (mode == Analog) {
        values = BrakesData::convertAnalog(wholeSamples(), conversion.rest, conversion.zero);
    } else if (mode == Pressure) {
        qDebug() << "PRESSURE BRAKES LOADING";
        values = BrakesData::convertPressure(wholeSamples());
        m_runBrakesType = Pressure;
    } else if (mode == Haltrive) {
        qDebug() << "HALTRIVE BRAKES LOADING on index" << i;
        brakesChartTime[slot] = t;
        brakesChart[slot] = held(BrakesData::convertHaltrive(wholeSamples()));
        m_runBrakesType = Haltrive;
        return;
    } else {
        convertedWith[slot] = Conversion();
        return;
    }
    if (m_runBrakesType.isEmpty())
        m_runBrakesType = mode;
    brakesConvTime[slot] = t;
    brakesConv[slot] = held(std::move(values));
    brakesChartTime[slot] = t;
    brakesChart[slot] = brakesConv[slot];
}

void BrakesData::writeBrakesType(const QString &type)
{
    // A fact of this run; only the main run's reaches the UI logic, which emits only when
    // the stored text changes.
    runData->header()->setBrakesType(type);
}

BrakesData::Series BrakesData::convertDigital(const Series &x)
{
    Series out(x.size(), 0.0);
    for (int k = 0; k < x.size(); ++k)
        out[k] = x.at(k) <= 1250.0 ? 1.0 : 0.0; // NaN compares false: released
    return out;
}

void BrakesData::analogLevels(const Series &x, int zeroIndex, bool hwRest, double hwRestLevel, double *rest,
                              double *zero)
{
    if (x.isEmpty()) {
        *rest = 0.0;
        *zero = 0.0;
        return;
    }
    *rest = hwRest ? hwRestLevel : analogRestLevel(x);
    *zero = analogZeroLevel(x, zeroIndex, hwRest);
}

double BrakesData::analogRestLevel(const Series &x)
{
    const int n = x.size();
    if (n == 0)
        return 0.0;
    const int d = n <= 100 ? 1 : n <= 5000 ? 100 : n <= 50000 ? 4900 : 20000;
    // The d values just below the 200 highest; the window is clamped into short series.
    const int first = clampIndex(static_cast<long long>(n) - d - 200, n);
    const int last = clampIndex(static_cast<long long>(n) - 201, n);
    // Only the top of the sorted series is read: a selection puts its first value in place
    // and a sort of what lies above orders the rest, as a whole sort would.
    Series sorted = x;
    std::nth_element(sorted.begin(), sorted.begin() + first, sorted.end());
    std::sort(sorted.begin() + first + 1, sorted.end());
    return Functions::meanOf(sorted.cbegin() + first, sorted.cbegin() + std::max(first, last) + 1);
}

double BrakesData::analogZeroLevel(const StoredSeries &x, int zeroIndex, bool hwRest)
{
    const int n = x.size();
    if (n == 0)
        return 0.0;
    if (!hwRest && zeroIndex != -1)
        return x.at(clampIndex(zeroIndex, n));
    if (n - 51 >= 50)
        return *std::min_element(x.cbegin() + 50, x.cbegin() + (n - 50));
    return x.at(clampIndex(50, n));
}

BrakesData::Series BrakesData::convertAnalog(const Series &x, double rest, double zero)
{
    double span = rest - zero;
    if (span == 0.0)
        span = 1.0;
    Series out(x.size(), 0.0);
    for (int k = 0; k < x.size(); ++k) {
        double y = x.at(k) - zero;
        if (y < 0.1)
            y = 0.0;
        out[k] = 1.0 - y / span;
    }
    return out;
}

BrakesData::Series BrakesData::convertPressure(const Series &x)
{
    // 3775 counts are 150 bar.
    Series out(x.size(), 0.0);
    for (int k = 0; k < x.size(); ++k)
        out[k] = x.at(k) * 150.0 / 3775.0;
    return out;
}

BrakesData::Series BrakesData::convertHaltrive(const Series &x)
{
    const Series a = Functions::movingMedian(x, 2);
    Series c(a.size(), 0.0);
    double baseline = a.isEmpty() ? 0.0 : a.first();
    for (int k = 0; k < a.size(); ++k) {
        // The baseline follows the signal slowly; it is updated before it is subtracted.
        baseline = 0.991 * baseline + 0.009 * a.at(k);
        const double torque = (a.at(k) - baseline) * 0.317844;
        c[k] = torque < 1.0 ? 0.0 : torque;
    }
    return Functions::movingAverage(c, 5);
}

void BrakesData::setFBrakeFromRelativeX(double ratio)
{
    setManualZero(&manualFBrakeIndex, ratio, &BrakesData::manualFBrakeMinChanged);
}

void BrakesData::setRBrakeFromRelativeX(double ratio)
{
    setManualZero(&manualRBrakeIndex, ratio, &BrakesData::manualRBrakeMinChanged);
}

void BrakesData::setManualZero(std::atomic<int> *index, double ratio, void (BrakesData::*changed)())
{
    if (ratio == -1.0) {
        if (index->load() == -1)
            return;
        index->store(-1);
    } else {
        // The row of the ratio inside the current selection window of the time column; the
        // end of the window (ratio 1 over the whole run) is the last sample.
        const int n = brakesTime[0].size();
        if (n == 0 || std::isnan(ratio))
            return;
        const RunChoices choices = runData ? runData->choices() : RunChoices();
        const double from = n * choices.selectionFrom;
        const double to = n * choices.selectionTo;
        const double position = from + (to - from) * ratio;
        if (!std::isfinite(position))
            return;
        const int row = clampIndex(static_cast<long long>(position), n);
        if (row == index->load())
            return;
        index->store(row);
    }
    Q_EMIT(this->*changed)();
    if (!runData) {
        onStartBrakesCalculations();
        return;
    }
    // The conversion is a task, as the suspension zero's: the caller goes on and the series
    // arrive when it returns. An export still reading the brake series reads them to its end:
    // they are rewritten once it has.
    runData->runCalculation([this] {
        const std::function<void()> takeOverPass = secondLayerPass();
        return [this, takeOverPass] { runData->afterReadingTasks(takeOverPass); };
    });
}

std::function<BrakesData::RangeValue()> BrakesData::statsValue(int from, int to) const
{
    const int count = std::min<int>(BrakeSlots, controller->count(RunController::BrakeCount));
    // Shared copies: the computation reads nothing the GUI thread may change meanwhile.
    const auto charts = brakesChart;
    const auto known = m_wholeStats;
    return [from, to, count, charts, known] {
        RangeValue v;
        v.from = from;
        v.to = to;
        v.read = charts;
        for (int i = 0; i < count; ++i) {
            const StoredSeries &values = charts[size_t(i)];
            if (to <= from) {
                v.first[i] = std::numeric_limits<double>::quiet_NaN();
                continue;
            }
            // Indices past a shorter series (a brake without samples) take no part.
            const int first = std::max(from, 0);
            const int end = std::min(to, values.size());
            const bool whole = first == 0 && end == values.size();
            if (const auto *found = whole ? known[size_t(i)].find({&values}, from, to) : nullptr) {
                v.first[i] = found->first;
                v.second[i] = found->second;
                continue;
            }
            double sum = 0.0;
            double largest = 0.0;
            values.read([&](auto x) {
                for (int k = first; k < end; ++k) {
                    sum += x[k];
                    largest = k == first ? x[k] : std::max(largest, x[k]);
                }
            });
            v.first[i] = sum / double(to - from);
            v.second[i] = largest;
            if (whole)
                v.freshEnd[size_t(i)] = to;
        }
        return v;
    };
}

Functions::Prepared BrakesData::prepareStatsInRange(int from, int to)
{
    return Functions::takingOver(statsValue(from, to), [this](const RangeValue &v) {
        brakeAvg = v.first;
        brakeMax = v.second;
        for (size_t i = 0; i < size_t(BrakeSlots); ++i) {
            if (v.freshEnd[i] >= 0)
                m_wholeStats[i].keep({&v.read[i]}, v.from, v.to, {v.first[int(i)], v.second[int(i)]});
        }
    });
}

std::function<BrakesData::RangeValue()> BrakesData::usageValue(int from, int to) const
{
    const int count = std::min<int>(BrakeSlots, controller->count(RunController::BrakeCount));
    const auto charts = brakesChart;
    const auto times = brakesChartTime;
    const auto known = m_wholeUsage;
    return [from, to, count, charts, times, known] {
        RangeValue v;
        v.from = from;
        v.to = to;
        v.read = charts;
        v.readTime = times;
        for (int i = 0; i < count; ++i) {
            double total = 0.0;
            double longest = 0.0;
            const StoredSeries &values = charts[size_t(i)];
            const Series &time = times[size_t(i)];
            const StoredSeries heldTime(time); // shares the time base
            const int end = std::min({to, values.size(), time.size()});
            const bool whole = from <= 0 && end == std::min(values.size(), time.size());
            if (const auto *found = whole ? known[size_t(i)].find({&values, &heldTime}, 0, end) : nullptr) {
                v.first[i] = found->first;
                v.second[i] = found->second;
                continue;
            }
            usage(values, time, from, to, &total, &longest);
            if (whole)
                v.freshEnd[size_t(i)] = end;
            v.first[i] = total;
            v.second[i] = longest;
        }
        return v;
    };
}

Functions::Prepared BrakesData::prepareUsageInRange(int from, int to)
{
    return Functions::takingOver(usageValue(from, to), [this](const RangeValue &v) {
        brakeTotalTime = v.first;
        brakeLongestTime = v.second;
        for (size_t i = 0; i < size_t(BrakeSlots); ++i) {
            if (v.freshEnd[i] < 0)
                continue;
            const StoredSeries heldTime(v.readTime[i]);
            m_wholeUsage[i].keep({&v.read[i], &heldTime}, 0, v.freshEnd[i], {v.first[int(i)], v.second[int(i)]});
        }
    });
}

void BrakesData::usage(const StoredSeries &values, const Series &time, int from, int to, double *total, double *longest)
{
    const int end = std::min({to, values.size(), time.size()});
    double current = 0.0;
    *total = 0.0;
    *longest = 0.0;
    values.read([&](auto v) {
        for (int k = std::max(from, 0) + 1; k < end; ++k) {
            const double p = v[k - 1];
            const double c = v[k];
            if (c >= UsageThreshold && p > UsageThreshold) {
                const double dt = time.at(k) - time.at(k - 1);
                current += dt;
                *total += dt;
            } else if (c < UsageThreshold && p >= UsageThreshold) {
                *longest = std::max(*longest, current);
                current = 0.0;
            }
        }
    });
    // An interval still open at the end of the range counts up to the range's edge.
    *longest = std::max(*longest, current);
}

void BrakesData::releaseSeries()
{
    m_snapshot.release();
    for (auto &kept : m_wholeStats)
        kept.clear();
    for (auto &kept : m_wholeUsage)
        kept.clear();
    static_cast<BrakesValues &>(*this) = BrakesValues();
}

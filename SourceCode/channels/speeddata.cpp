#include "channels/speeddata.h"

#include "core/functions.h"
#include "channels/rangestatistics.h"
#include "core/relativerange.h"
#include "runfile/notes.h"
#include "runfile/notesdatamanager.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"
#include "runfile/runinformations.h"
#include "runfile/suspwheelsectiondata.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>

namespace {
// A raw value at or above this is inside a pulse.
constexpr double PulseLevel = 200.0;
// Pulse ends further apart than this read as standstill.
constexpr double LongestRevolution = 0.9;
// Distance steps at or below this are noise.
constexpr double MinimumStep = 1e-9;
// The rear slot's wheel is always taken as 27.5 in.
constexpr double RearWheelSize = 27.5;
} // namespace

SpeedData::SpeedData(RunChannels *run, QObject *parent)
    : QObject(parent)
    , runData(run)
{
}

void SpeedData::setSensorAvailable(bool available)
{
    if (sensorAvailable == available)
        return;
    sensorAvailable = available;
    Q_EMIT sensorAvailableChanged();
}

int SpeedData::sensorCount() const
{
    return std::min(runData->controller()->count(RunController::SpeedCount), SensorSlots);
}

double SpeedData::diameterOf(double size)
{
    if (size == 29.0)
        return 0.74;
    if (size == 27.5)
        return 0.70;
    if (size == 26.0)
        return 0.67;
    if (size == 21.0 || size == 19.0)
        return 0.69;
    return size / 1000.0; // not a listed inch size: millimetres
}

void SpeedData::calculateWheelSize()
{
    // The front wheel as entered in the run notes.
    const NotesDataManager *notes = runData->notes()->notesData();
    const SuspWheelSectionData *front = notes ? notes->section(0) : nullptr;
    setWheelSizes(front ? front->wheelSize() : 0.0);
}

void SpeedValues::setWheelSizes(double frontWheelSize)
{
    wheelSize.fill(0.0, Slots);
    wheelDiameter.fill(0.0, Slots);
    wheelSize[0] = frontWheelSize;
    wheelSize[1] = RearWheelSize;
    for (int i = 0; i < 2; ++i)
        wheelDiameter[i] = SpeedData::diameterOf(wheelSize.at(i));
}

SpeedData::Series SpeedData::pulseScan(const Series &b, const Series &t, double diameter, Counted *counted)
{
    const int n = std::min(b.size(), t.size());
    Series out;
    out.reserve(n);
    bool latched = false;
    // A pulse was seen since the start: the next pulse end is one of the wheel's.
    bool pulseSeen = false;
    // Samples before the first of the wheel's pulse ends belong to no revolution measured in
    // the run: the run may have started anywhere in one (a selection saved while moving), so
    // the interval from its start is no revolution and gives no speed.
    int firstEnd = -1;
    int lastEnd = -1;
    int filled = 0;
    double current = 0.0;
    for (int j = 0; j < n; ++j) {
        if (b.at(j) == 1.0) {
            latched = false;
            pulseSeen = true;
        } else if (!latched) {
            // A pulse end: the interval since the previous one is one wheel revolution.
            if (pulseSeen && lastEnd >= 0) {
                const double dt = t.at(j) - t.at(lastEnd);
                current = dt != 0.0 && dt <= LongestRevolution ? 3.14 * diameter * 3.6 / dt : 0.0;
            } else {
                current = 0.0;
            }
            out.resize(j);
            std::fill(out.begin() + filled, out.end(), current);
            filled = j;
            latched = true;
            if (pulseSeen) {
                if (firstEnd < 0)
                    firstEnd = j;
                lastEnd = j;
            }
        }
    }
    out.resize(n);
    std::fill(out.begin() + filled, out.end(), 0.0);
    if (counted) {
        // Unknown, not standing: the wheel turned within a revolution's time of the run's start
        // (or end) without a pulse end to measure it by.
        *counted = Counted{0, n};
        if (firstEnd > 0 && t.at(firstEnd) - t.at(0) <= LongestRevolution)
            counted->from = firstEnd;
        if (lastEnd >= 0 && lastEnd < n - 1 && t.at(n - 1) - t.at(lastEnd) < LongestRevolution)
            counted->to = lastEnd;
        if (counted->to < counted->from)
            counted->to = counted->from;
    }
    return out;
}

bool SpeedData::showsMovement(const Series &series)
{
    const int n = series.size();
    if (n == 0)
        return false;
    if (series.at(0) > 0.0)
        return true;
    const int step = std::max(n / 100, 1);
    for (int k = step; k < n; k += step) {
        if (series.at(k) > 0.0)
            return true;
    }
    return false;
}

std::function<void()> SpeedData::calculationPass()
{
    qDebug().nospace() << "Speed data received " << QThread::currentThreadId();
    auto values = std::make_shared<SpeedValues>();
    const NotesDataManager *notes = runData->notes()->notesData();
    const SuspWheelSectionData *front = notes ? notes->section(0) : nullptr;
    values->setWheelSizes(front ? front->wheelSize() : 0.0);
    values->calculate(*runData->controller(), sensorCount());
    m_snapshot.set(values);
    return [this, values] {
        static_cast<SpeedValues &>(*this) = *values;
        setSensorAvailable(showsMovement(distance[0]));
        Q_EMIT notifyFinishSpeedCalculation();
    };
}

std::shared_ptr<const SpeedValues> SpeedData::snapshot() const
{
    return m_snapshot.get();
}

void SpeedData::startSpeedCalculations()
{
    calculationPass()();
}

void SpeedValues::calculate(const RunController &controller, int sensorCount)
{
    for (int i = 0; i < Slots; ++i) {
        for (auto *series : {&inputTime, &workTime, &workSpeed, &workDistance, &speedTime, &speed, &distance})
            Functions::clearSeries((*series)[size_t(i)]);
        rawSpeed[size_t(i)].clear();
    }
    totalDistance.fill(0.0, Slots);
    meanSpeed.fill(0.0, Slots);
    maxSpeed.fill(0.0, Slots);
    countedFrom.fill(0, Slots);
    countedTo.fill(-1, Slots);

    for (int i = 0; i < 2; ++i) {
        inputTime[size_t(i)] = controller.channel(RunController::Time).doublesVector();
        rawSpeed[size_t(i)] = controller.channel(RunController::Speed1 + i);
    }

    if (controller.deviceType() == RunInformations_NS::Zuroza) {
        // The timing device records km/h itself; its distance is what that speed covers.
        speedTime[0] = inputTime[0];
        speed[0] = rawSpeed[0].toSeries();
        distanceInRange(0.0, 1.0, sensorCount);
    } else {
        for (int i = 0; i < sensorCount; ++i) {
            const size_t s = size_t(i);
            // Slots without an input channel stay empty.
            if (inputTime[s].isEmpty() || rawSpeed[s].isEmpty())
                continue;
            Series b = Functions::movingMedian(rawSpeed[s].toSeries(), 5);
            const int n = std::min(inputTime[s].size(), b.size());
            b.resize(n);
            for (double &v : b)
                v = v >= PulseLevel ? 1.0 : 0.0;
            // Pulses, 0 or 1: held as small integers.
            rawSpeed[s] = StoredSeries::narrowed(b);
            workTime[s] = inputTime[s].mid(0, n);
            SpeedData::Counted measured;
            workSpeed[s] = SpeedData::pulseScan(b, workTime[s], wheelDiameter.at(i), &measured);
            countedFrom[i] = measured.from;
            countedTo[i] = measured.to;

            const Series &t = workTime[s];
            Series &d = workDistance[s];
            d.reserve(n);
            d.append(0.0);
            for (int k = 0; k + 1 < n; ++k) {
                const double step = (t.at(k + 1) - t.at(k)) * workSpeed[s].at(k + 1) / 3.6;
                if (step > MinimumStep)
                    totalDistance[i] += step;
                d.append(totalDistance.at(i));
            }
            speedTime[s] = workTime[s];
            speed[s] = workSpeed[s];
            distance[s] = workDistance[s];
        }
    }

    meanMaxSpeed(0.0, 1.0, sensorCount);
}

void SpeedValues::distanceInRange(double from, double to, int sensorCount)
{
    // Over the speed the charts show: the pulses' speed, or the timing device's own.
    for (int i = 0; i < sensorCount; ++i) {
        totalDistance[i] = 0.0;
        const Series &t = speedTime[size_t(i)];
        const Series &v = speed[size_t(i)];
        const RelativeRange range = RelativeRange::of(std::min(t.size(), v.size()), from, to);
        // Each step needs the sample before it.
        for (long long k = std::max(range.start, 1LL); k < range.end; ++k) {
            const double step = (t.at(int(k)) - t.at(int(k - 1))) * v.at(int(k)) / 3.6;
            if (step > MinimumStep)
                totalDistance[i] += step;
        }
    }
}

SpeedValues::RangeFigures SpeedValues::rangeFigures(double from, double to, int sensorCount) const
{
    // The range functions run on a copy, which shares the series.
    SpeedValues work = *this;
    work.distanceInRange(from, to, sensorCount);
    work.meanMaxSpeed(from, to, sensorCount);
    RangeFigures f;
    f.count = sensorCount;
    f.totalDistance = work.totalDistance;
    f.meanSpeed = work.meanSpeed;
    f.maxSpeed = work.maxSpeed;
    return f;
}

std::function<SpeedValues::RangeFigures()> SpeedData::rangeFiguresValue(double from, double to) const
{
    // A shared copy of every series: the computation reads nothing the GUI thread may change.
    auto values = std::make_shared<const SpeedValues>(static_cast<const SpeedValues &>(*this));
    const int count = sensorCount();
    return [values, count, from, to] { return values->rangeFigures(from, to, count); };
}

Functions::Prepared SpeedData::prepareRangeFigures(double from, double to)
{
    return Functions::takingOver(rangeFiguresValue(from, to), [this](const RangeFigures &v) {
        // The sensors the run lacks keep their figures, as the functions leave them.
        for (int i = 0; i < v.count; ++i) {
            totalDistance[i] = v.totalDistance[i];
            meanSpeed[i] = v.meanSpeed[i];
            maxSpeed[i] = v.maxSpeed[i];
        }
    });
}

void SpeedValues::meanMaxSpeed(double from, double to, int sensorCount)
{
    for (int i = 0; i < sensorCount; ++i) {
        const Series &values = speed[size_t(i)];
        RelativeRange range = RelativeRange::of(values.size(), from, to);
        // The samples whose speed no revolution measured (at the start or the end of a run cut
        // while moving) are not counted: they read 0, which the wheel never was.
        const int countedEnd = countedTo.value(i, -1);
        if (countedEnd >= 0) {
            range.start = std::max<long long>(range.start, countedFrom.value(i, 0));
            range.end = std::min<long long>(range.end, countedEnd);
        }
        RangeStatistics::MeanMax stats;
        if (range.count() > 0) {
            double sum = 0.0;
            for (long long k = range.start; k < range.end; ++k) {
                const double v = values.at(int(k));
                sum += v;
                if (v > stats.max)
                    stats.max = v;
            }
            stats.mean = sum / double(range.count());
        }
        meanSpeed[i] = stats.mean;
        maxSpeed[i] = stats.max;
    }
}

void SpeedData::releaseSeries()
{
    m_snapshot.release();
    static_cast<SpeedValues &>(*this) = SpeedValues();
}

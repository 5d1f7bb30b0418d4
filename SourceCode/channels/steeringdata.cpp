/*
 * Scales each steering channel so that the middle of its own range reads 0 and the ends -90 and
 * 90, then derives the rate of change. A pass computes into a fresh value, publishes it for
 * snapshot() and returns a step that copies it into this object and emits the finish signal. Until
 * that step runs, the getters' series and the snapshot can belong to different calculations.
 */
#include "channels/steeringdata.h"

#include "core/functions.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>

namespace {
// The first and last samples of the filtered series take no part in the range: the filters
// settle there.
constexpr int SettleSamples = 50;
} // namespace

SteeringData::SteeringData(RunChannels *run, QObject *parent)
    : QObject(parent)
    , runData(run)
{
}

SteeringData::Series SteeringData::angles(const Series &x)
{
    const int n = x.size();
    Series out;
    if (n == 0)
        return out;
    // A run too short to leave samples after the settling ones takes its whole range.
    auto first = x.cbegin() + SettleSamples;
    auto last = x.cend() - SettleSamples;
    if (n <= 2 * SettleSamples) {
        first = x.cbegin();
        last = x.cend();
    }
    const auto [minIt, maxIt] = std::minmax_element(first, last);
    const double minimum = *minIt;
    const double half = (*maxIt - minimum) * 0.5;
    out.reserve(n);
    // With a range of 100 to 300, half is 100: 100 gives -90, 200 gives 0 and 250 gives 45.
    // Settling samples are scaled too but not clamped, so 320 there gives 108.
    for (double v : x)
        // A sensor that never moved reads straight ahead.
        out.append(half > 0.0 ? (v - minimum - half) * 90.0 / half : 0.0);
    return out;
}

SteeringData::Series SteeringData::velocity(const Series &a, const Series &t)
{
    const int n = std::min(a.size(), t.size());
    Series out;
    if (n == 0)
        return out;
    out.reserve(n);
    // Each slope is stored at the earlier sample of its pair: angles 0, 9, 9 at 0, 0.1, 0.2 s give
    // 90, 0 and the closing 0, which keeps the length at n. A repeated time gives 0 instead of a
    // division by zero.
    for (int k = 1; k < n; ++k) {
        const double dt = t.at(k) - t.at(k - 1);
        out.append(dt != 0.0 ? (a.at(k) - a.at(k - 1)) / dt : 0.0);
    }
    out.append(0.0);
    return out;
}

std::function<void()> SteeringData::calculationPass()
{
    qDebug().nospace() << "Steering data received " << QThread::currentThreadId();
    auto values = std::make_shared<SteeringValues>();
    values->calculate(*runData->controller());
    m_snapshot.set(values);
    // The captured pointer keeps the value alive until the step runs; this object must outlive the
    // step as well.
    return [this, values] {
        static_cast<SteeringValues &>(*this) = *values;
        Q_EMIT notifyFinishSteeringCalculation();
    };
}

std::shared_ptr<const SteeringValues> SteeringData::snapshot() const
{
    return m_snapshot.get();
}

void SteeringData::startSteeringCalculations()
{
    calculationPass()();
}

void SteeringValues::calculate(const RunController &store)
{
    for (auto *series : {&inputTime, &rawSteering, &steeringTime, &steering, &steeringVelocity}) {
        for (Series &s : *series)
            Functions::clearSeries(s);
    }

    const RunController *controller = &store;
    const int count = std::min(controller->count(RunController::SteeringCount), Slots);
    for (int i = 0; i < count; ++i) {
        const size_t s = size_t(i);
        inputTime[s] = controller->channel(RunController::Time).doublesVector();
        // The median goes first: it drops a lone outlier that the average would smear over its
        // neighbours.
        rawSteering[s] = Functions::movingAverage(
            Functions::movingMedian(controller->channel(RunController::Steering1 + i).toSeries(), 5), 5);
        // One angle per sample of the time axis; a shorter channel shortens both.
        const int n = std::min(inputTime[s].size(), rawSteering[s].size());
        rawSteering[s].resize(n);
        steeringTime[s] = inputTime[s].mid(0, n);
        steering[s] = SteeringData::angles(rawSteering[s]);
        steeringVelocity[s] = SteeringData::velocity(steering[s], steeringTime[s]);
    }
}

void SteeringData::releaseSeries()
{
    m_snapshot.release();
    static_cast<SteeringValues &>(*this) = SteeringValues();
}

#include "statistics/incrementalcharts.h"

#include "channels/accelerometerdata.h"
#include "channels/suspensiondata.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "run/runcontroller.h"
#include "channels/runchannels.h"
#include "statistics/distributionsupport.h"
#include "statistics/histogram.h"

#include <QtConcurrent>

#include <algorithm>
#include <cmath>

IncrementalCharts::IncrementalCharts(RunChannels *run, QObject *parent)
    : QObject(parent)
    , m_runData(run)
{
    connect(run->controller(), &RunController::startLoadingFile, this, &IncrementalCharts::clearResults);
}

QVector<double> IncrementalCharts::runningSum(const double *s, qsizetype n)
{
    QVector<double> r;
    if (n < 2)
        return r;
    r.resize(int(n - 1));
    double *out = r.data();
    // In order, one accumulator: a parallel prefix sum would round differently.
    double sum = 0.0;
    for (qsizetype k = 0; k + 1 < n; ++k) {
        sum += std::fabs(s[k + 1] - s[k]);
        out[k] = sum;
    }
    return r;
}

void IncrementalCharts::computeSuspensionIncrements()
{
    using namespace SuspensionTravel_NS;
    const CppUiLogic *ui = CppUiLogic::instance();
    const int count = std::min(Distributions::suspCount(m_runData), Channels);
    const bool suspension = ui->suspTravelType() == Suspension;
    const bool percent = ui->suspTravelUnit() == Percent;
    // Suspensions that follow the travel choice; the others use their percent series.
    int following = 0;
    const RunMode mode = Distributions::runMode(m_runData);
    if (isBikeMode(mode))
        following = 2;
    else if (mode == RunMode::Quad)
        following = 3;
    else if (mode == RunMode::Car)
        following = 4;

    const SuspensionData &s = *m_runData->suspensionData();
    const SuspensionData::FourSeries &chosen =
        suspension ? (percent ? s.travelPercent : s.travelMm) : (percent ? s.wheelPercent : s.wheelMm);
    for (int i = 0; i < count; ++i) {
        const QVector<double> &source = i < following ? chosen[size_t(i)] : s.travelPercent[size_t(i)];
        m_suspensionIncrements[size_t(i)] = runningSum(source.constData(), source.size());
    }
}

void IncrementalCharts::computeImuIncrements()
{
    for (QVector<double> &series : m_imu)
        series = QVector<double>();
    const AccelerometerData &a = *m_runData->accelerometerData();
    const qsizetype n = a.internalAccTime().size();
    if (n < 2)
        return;
    const QVector<double> *sources[6] = {&a.internalAccX(),  &a.internalAccY(),  &a.internalAccZ(),
                                         &a.internalGyroX(), &a.internalGyroY(), &a.internalGyroZ()};
    // Six independent sums, each in order on one thread.
    QVector<QFuture<void>> running;
    for (int axis = 1; axis < 6; ++axis) {
        running.append(QtConcurrent::run(Histogram::pool(), [this, &sources, n, axis] {
            const QVector<double> &s = *sources[axis];
            m_imu[size_t(axis)] = runningSum(s.constData(), std::min<qsizetype>(n, s.size()));
        }));
    }
    m_imu[0] = runningSum(sources[0]->constData(), std::min<qsizetype>(n, sources[0]->size()));
    for (QFuture<void> &future : running)
        future.waitForFinished();
}

const QVector<double> &IncrementalCharts::suspensionIncrements(int channel) const
{
    return Histogram::slot(m_suspensionIncrements, channel);
}

void IncrementalCharts::clearResults()
{
    Histogram::clearAll(m_suspensionIncrements);
    Histogram::clearAll(m_imu);
}

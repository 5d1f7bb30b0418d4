// The statistics of RunDataModel: the handlers of the sensor objects' finished signals, which
// refresh the run-wide figures and start the whole-run distributions, and the range
// operations the selection manager, the distribution views and the leverage fit call.
//
// Every series is read in place through the model's columns. A figure whose series is empty
// (a sensor the run lacks, a distribution not computed yet) takes its value at construction,
// so a run without that sensor never shows the previous run's figure.

#include "charts/rundatamodel.h"

#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/fastfouriertransform.h"
#include "channels/suspensiondata.h"
#include "core/chartsvisibmgr.h"
#include "core/datafields.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "runfile/headerdatamanager.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "statistics/accelerationdistribution.h"
#include "statistics/brakesdistribution.h"
#include "statistics/gyrodistribution.h"
#include "statistics/incrementalcharts.h"
#include "statistics/positiondistribution.h"
#include "statistics/pressuredistribution.h"
#include "statistics/rangestatistics.h"
#include "statistics/speeddistribution.h"
#include "statistics/strokelength.h"
#include "statistics/velocitydistribution.h"


#include <array>
#include <functional>
#include <limits>

namespace {

using Stats = RunModelStatistics;
using Setter = void (Stats::*)(double);

// A property of a group written by index: its setter and its value at construction.
struct Figure
{
    Setter set;
    double initial;
};
#define JOL_FIGURE(name, Name) Figure{&Stats::set##Name, Stats::Defaults::name}

// Smallest and largest number of a series; samples that are not numbers take no part, and a
// series without a number has no extent.
struct Extent
{
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    bool valid() const { return min <= max; }
};

Extent extentOf(const SeriesRef &series, int first = 0)
{
    return series.read([&](auto p) {
        Extent e;
        const int n = series.size();
        double lo = e.min;
        double hi = e.max;
        for (int i = first; i < n; ++i) {
            const double v = p[i];
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
        e.min = lo;
        e.max = hi;
        return e;
    });
}

// The pair a distribution chart's axis covers: the smallest minimum and the largest maximum of
// the series; the value at construction when none of them has a number.
QPointF extentPair(const QPointF &initial, const SeriesRef &a, const SeriesRef &b = SeriesRef())
{
    Extent e = extentOf(a);
    if (!b.isNull()) {
        const Extent other = extentOf(b);
        e.min = std::min(e.min, other.min);
        e.max = std::max(e.max, other.max);
    }
    return e.valid() ? QPointF(e.min, e.max) : initial;
}

using RangeStatistics::indexAt;

// Hide-zero arguments: 1 sets the flag, 0 clears it, anything else keeps it.
template <typename Object>
void applyHideZero(int argument, Object *object, void (Object::*set)(bool))
{
    if (argument == 1)
        (object->*set)(true);
    else if (argument == 0)
        (object->*set)(false);
}

} // namespace

SeriesRef RunDataModel::series(int column) const
{
    static const QVector<double> none;
    const SeriesRef s = columnSeries(column);
    return s.isNull() ? SeriesRef(none) : s;
}

// ---------------------------------------------------------------------------------------
// Handlers of the sensor objects

void RunDataModel::onSuspensionDataCalculationFinished()
{
    Q_EMIT newFileLoadFinished();
    if (!m_runData)
        return;

    const SeriesRef time = series(DataFields::SuspensionTime);
    setTimeFrom(time.isEmpty() ? Defaults::timeFrom : time.first());
    setTimeTo(time.isEmpty() ? Defaults::timeTo : time.last());

    // Always the wheel series, whatever travel type the user has chosen; all extremes are
    // found before any is written.
    static const std::array<Figure, 8> velocity = {
        JOL_FIGURE(susp1VelocityMin, Susp1VelocityMin), JOL_FIGURE(susp1VelocityMax, Susp1VelocityMax),
        JOL_FIGURE(susp2VelocityMin, Susp2VelocityMin), JOL_FIGURE(susp2VelocityMax, Susp2VelocityMax),
        JOL_FIGURE(susp3VelocityMin, Susp3VelocityMin), JOL_FIGURE(susp3VelocityMax, Susp3VelocityMax),
        JOL_FIGURE(susp4VelocityMin, Susp4VelocityMin), JOL_FIGURE(susp4VelocityMax, Susp4VelocityMax)};
    static const std::array<Figure, 8> acceleration = {
        JOL_FIGURE(susp1AccelerationMin, Susp1AccelerationMin), JOL_FIGURE(susp1AccelerationMax, Susp1AccelerationMax),
        JOL_FIGURE(susp2AccelerationMin, Susp2AccelerationMin), JOL_FIGURE(susp2AccelerationMax, Susp2AccelerationMax),
        JOL_FIGURE(susp3AccelerationMin, Susp3AccelerationMin), JOL_FIGURE(susp3AccelerationMax, Susp3AccelerationMax),
        JOL_FIGURE(susp4AccelerationMin, Susp4AccelerationMin), JOL_FIGURE(susp4AccelerationMax, Susp4AccelerationMax)};
    std::array<SeriesRef, 8> sources;
    for (int k = 0; k < 4; ++k) {
        sources[size_t(k)] = series(DataFields::SuspensionVelocity1_Wheel + k);
        sources[size_t(k + 4)] = series(DataFields::SuspensionAcceleration1_Wheel + k);
    }
    // On this thread: the handler may run while every pool thread waits for it (a manual
    // zero's recalculation on a busy pool announces its end here).
    std::array<Extent, 8> extents;
    for (size_t j = 0; j < 8; ++j)
        extents[j] = extentOf(sources[j]);
    const auto write = [this](const std::array<Figure, 8> &figures, const Extent *e) {
        for (int k = 0; k < 4; ++k) {
            const Figure &lo = figures[size_t(2 * k)];
            const Figure &hi = figures[size_t(2 * k + 1)];
            const bool valid = e[k].valid();
            (this->*lo.set)(valid ? e[k].min : lo.initial);
            (this->*hi.set)(valid ? e[k].max : hi.initial);
        }
    };
    write(velocity, extents.data());
    write(acceleration, extents.data() + 4);

    const RunChoices choices = m_runData->choices();
    m_runData->incrementalCharts()->computeSuspensionIncrements(choices);
    m_runData->fastFourierTransform()->updateFastFourierTransform(choices);
    startWholeRun(SuspensionRun, {m_runData->positionDistribution()->prepareRun(choices),
                                  m_runData->velocityDistribution()->prepareRun(choices),
                                  m_runData->strokeLength()->prepareRun(choices)});
}

void RunDataModel::updateSusp2VelocityMax()
{
    const Extent e = extentOf(series(DataFields::SuspensionVelocity2_Wheel));
    setSusp2VelocityMax(e.valid() ? e.max : Defaults::susp2VelocityMax);
}

void RunDataModel::onBrakesDataCalculationFinished()
{
    if (m_runData)
        startWholeRun(BrakesRun, {m_runData->brakesDistribution()->prepareRun()});
    else
        Q_EMIT layoutChanged();
}

void RunDataModel::handleBrakesFinished()
{
    Q_EMIT layoutChanged();
}

void RunDataModel::handleAccelerometerFinished()
{
    const Extent total = extentOf(series(DataFields::InternalAccTotal));
    setImuMin(total.valid() ? total.min : Defaults::imuMin);
    setImuMax(total.valid() ? total.max : Defaults::imuMax);
    refreshImuDistributions();
}

void RunDataModel::onAccelerometerDataCalculationFinished()
{
    refreshImuDistributions();
}

void RunDataModel::refreshImuDistributions()
{
    if (!m_runData) {
        Q_EMIT layoutChanged();
        return;
    }
    AccelerationDistribution *acc = m_runData->accelerationDistribution();
    const RunChoices choices = m_runData->choices();
    QVector<Functions::Prepared> pieces = {acc->prepareImu(choices), m_runData->gyroDistribution()->prepareRun(choices)};
    m_runData->incrementalCharts()->computeImuIncrements();
    const ChartsVisibMgr *charts = ChartsVisibMgr::instance();
    if (charts->anyExtAcc100g())
        pieces.append(acc->prepareExt100g(choices));
    if (charts->anyExtAcc200g())
        pieces.append(acc->prepareExt200g(choices));
    startWholeRun(ImuRun, pieces);
}

void RunDataModel::handleSpeedFinished()
{
    if (m_runData) {
        startWholeRun(SensorSpeedRun, {m_runData->speedDistribution()->prepareSensorSpeedDistribution()},
                      [this] { refreshSpeedExtent(); });
        return;
    }
    refreshSpeedExtent();
    Q_EMIT layoutChanged();
}

void RunDataModel::handleGpsFinished()
{
    // The first fix takes no part: it is often (0, 0) or far from the track.
    static const std::array<std::pair<int, std::array<Figure, 2>>, 4> bounds = {{
        {DataFields::Latitude, {JOL_FIGURE(gpsLatMin, GpsLatMin), JOL_FIGURE(gpsLatMax, GpsLatMax)}},
        {DataFields::Longitude, {JOL_FIGURE(gpsLonMin, GpsLonMin), JOL_FIGURE(gpsLonMax, GpsLonMax)}},
        {DataFields::Altitude, {JOL_FIGURE(gpsAltMin, GpsAltMin), JOL_FIGURE(gpsAltMax, GpsAltMax)}},
        {DataFields::Steepness, {JOL_FIGURE(steepnessMin, SteepnessMin), JOL_FIGURE(steepnessMax, SteepnessMax)}},
    }};
    for (const auto &bound : bounds) {
        const Extent e = extentOf(series(bound.first), 1);
        const Figure &lo = bound.second[0];
        const Figure &hi = bound.second[1];
        (this->*lo.set)(e.valid() ? e.min : lo.initial);
        (this->*hi.set)(e.valid() ? e.max : hi.initial);
    }
    if (m_runData) {
        startWholeRun(GpsSpeedRun, {m_runData->speedDistribution()->prepareGpsSpeedDistribution()},
                      [this] { refreshSpeedExtent(); });
        return;
    }
    refreshSpeedExtent();
    Q_EMIT layoutChanged();
}

void RunDataModel::handlePressureFinished()
{
    if (m_runData)
        startWholeRun(PressureRun, {m_runData->pressureDistribution()->prepareRun()});
    else
        Q_EMIT layoutChanged();
}

void RunDataModel::startWholeRun(WholeRun kind, const QVector<Functions::Prepared> &pieces,
                                 const std::function<void()> &then)
{
    const quint64 serial = ++m_wholeRunSerial[size_t(kind)];
    // The run drops the step of a replaced load; a newer request of the same figures drops an
    // older one's, whichever returns first.
    m_runData->runCalculation([this, kind, serial, pieces, then]() -> Functions::TakeOver {
        const std::vector<Functions::TakeOver> steps = Functions::computeSideBySide(pieces);
        return [this, kind, serial, steps, then] {
            if (serial != m_wholeRunSerial[size_t(kind)])
                return;
            for (const Functions::TakeOver &step : steps) {
                if (step)
                    step();
            }
            if (then)
                then();
            Q_EMIT layoutChanged();
        };
    });
}

void RunDataModel::handleSteeringFinished()
{
    Q_EMIT layoutChanged();
}

// ---------------------------------------------------------------------------------------
// Distribution extents, over the whole-run series only

void RunDataModel::refreshPositionExtent()
{
    setPositionDistMinMax(extentPair(Defaults::positionDistMinMax, series(DataFields::PositionDistribution1),
                                     series(DataFields::PositionDistribution2)));
}

void RunDataModel::refreshVelocityExtent()
{
    setVelocityDistMinMax(extentPair(Defaults::velocityDistMinMax, series(DataFields::VelocityDistribution1)));
}

void RunDataModel::refreshSpeedExtent()
{
    setSpeedDistMinMax(extentPair(Defaults::speedDistMinMax, series(DataFields::SpeedDistribution_Gps),
                                  series(DataFields::SpeedDistribution1_Sensor)));
}

void RunDataModel::refreshBrakesExtent()
{
    setBrakesDistMinMax(extentPair(Defaults::brakesDistMinMax, series(DataFields::BrakesDistribution1),
                                   series(DataFields::BrakesDistribution2)));
}

void RunDataModel::refreshAccExtent()
{
    setAccDistMinMax(
        extentPair(Defaults::accDistMinMax, series(DataFields::AccDistributionX), series(DataFields::AccDistributionY)));
}

void RunDataModel::refreshGyroExtent()
{
    setGyroDistMinMax(extentPair(Defaults::gyroDistMinMax, series(DataFields::GyroDistributionX),
                                 series(DataFields::GyroDistributionY)));
}

// ---------------------------------------------------------------------------------------
// Selection statistics

RunDataModel::RangeInputs RunDataModel::RangeInputs::current(const RunDataModel *model)
{
    const CppUiLogic *ui = CppUiLogic::instance();
    const ChartsVisibMgr *charts = ChartsVisibMgr::instance();
    RangeInputs in;
    RunChoices window;
    window.selectionFrom = ui->selectionFromAxis();
    window.selectionTo = ui->selectionToAxis();
    // The figures are taken from the samples: a dragged comparison run shows other samples in
    // the window than its unshifted rows.
    moveSelection(window, model ? model->shiftRatio() : 0.0);
    in.from = window.selectionFrom;
    in.to = window.selectionTo;
    in.atSensor = ui->suspTravelType() == SuspensionTravel_NS::Suspension;
    in.ext100g = charts->anyExtAcc100g();
    in.ext200g = charts->anyExtAcc200g();
    return in;
}

void RunDataModel::updateRangeStatistics(QObject *second)
{
    rangeStatistics(second, false);
}

void RunDataModel::startRangeStatistics(QObject *second)
{
    rangeStatistics(second, true);
}

void RunDataModel::rangeStatistics(QObject *second, bool task)
{
    RunDataModel *other = qobject_cast<RunDataModel *>(second);
    if (other == this)
        other = nullptr;
    // The inputs are read once here, so both runs' figures describe the same selection (each
    // over the samples its rows show there).
    const RangeInputs in = RangeInputs::current(this);
    const RangeInputs otherIn = other ? RangeInputs::current(other) : in;
    const quint64 serial = ++m_rangeSerial;
    const quint64 otherSerial = other ? ++other->m_rangeSerial : 0;
    const auto epochOf = [](const RunDataModel *model) { return model->m_runData ? model->m_runData->loadEpoch() : 0; };
    const quint64 epoch = epochOf(this);
    const quint64 otherEpoch = other ? epochOf(other) : 0;
    const quint64 writes = m_rangeWrites.load();
    const quint64 otherWrites = other ? other->m_rangeWrites.load() : 0;
    const quint64 generation = seriesGeneration();
    const quint64 otherGeneration = other ? other->seriesGeneration() : 0;
    auto pieces = std::make_shared<QVector<Functions::Prepared>>(rangeWork(in));
    const int own = pieces->size();
    if (other)
        *pieces += other->rangeWork(otherIn);

    // On the GUI thread: each run's results only while its request and its load are the last.
    const auto takeOver = [this, other, in, otherIn, serial, otherSerial, epoch, otherEpoch, own, epochOf, writes,
                           otherWrites, generation, otherGeneration, task](const std::vector<Functions::TakeOver> &steps) {
        if (serial != m_rangeSerial) {
            // A newer request of this run follows. One made for this run alone (a leverage fit)
            // does not bring the other run's figures this request still owes: asked again alone.
            if (other && otherSerial == other->m_rangeSerial && otherEpoch == epochOf(other))
                other->rangeStatistics(nullptr, true);
            return;
        }
        const bool current = epoch == epochOf(this);
        // The selection, the travel type, a single operation or a rewrite of the series (a zero
        // set just before the request) changed the figures' inputs while the task ran: its
        // figures are stale, so the request is made again with today's.
        if (task && current &&
            (m_rangeWrites.load() != writes || (other && other->m_rangeWrites.load() != otherWrites) ||
             generation != seriesGeneration() || (other && other->seriesGeneration() != otherGeneration) ||
             !(in == RangeInputs::current(this)) || (other && !(otherIn == RangeInputs::current(other))))) {
            // The other run is asked again only while its figures are still this request's: a
            // request of its own made since (its shift dragged) brings and announces them.
            const bool owesOther = other && otherSerial == other->m_rangeSerial && otherEpoch == epochOf(other);
            rangeStatistics(owesOther ? other : nullptr, true);
            return;
        }
        if (current) {
            for (size_t k = 0; k < size_t(own); ++k) {
                if (steps[k])
                    steps[k]();
            }
            publishRangeStatistics(in);
        }
        if (other && otherSerial == other->m_rangeSerial && otherEpoch == epochOf(other)) {
            for (size_t k = size_t(own); k < steps.size(); ++k) {
                if (steps[k])
                    steps[k]();
            }
            other->publishRangeStatistics(otherIn);
        }
        Q_EMIT rangeStatisticsFinished(current);
    };
    // The pieces side by side, each into its own step; the figures are taken over once every
    // piece is done, in the order of the four single calls, first run first.
    const auto compute = [pieces] { return Functions::computeSideBySide(*pieces); };
    if (!task || !m_runData) {
        takeOver(compute());
        return;
    }
    // Counted with the run's tasks: a new read of this run waits for it. The task only reads
    // the shared copies its pieces hold, so a zero's rewrite need not wait for it.
    m_runData->runCopyReadingTask([this, other, compute, takeOver] {
        const std::vector<Functions::TakeOver> steps = compute();
        QMetaObject::invokeMethod(
            this,
            [this, other, takeOver, steps] {
                // After the whole-run distributions under way, so that the views the
                // announcement repaints show both.
                const std::function<void()> deliver = [takeOver, steps] { takeOver(steps); };
                RunData *otherRun = other ? other->m_runData : nullptr;
                std::function<void()> step = deliver;
                if (otherRun)
                    step = [otherRun, deliver] { otherRun->afterCalculations(deliver); };
                m_runData->afterCalculations(step);
            },
            Qt::QueuedConnection);
    });
}

QVector<Functions::Prepared> RunDataModel::rangeWork(const RangeInputs &in)
{
    // The three figure groups (each reads only its own channel object), then the distributions
    // one by one.
    return suspensionsWork(in) + brakesWork(in) + imuWork(in) + distributionWork(in);
}

void RunDataModel::publishRangeStatistics(const RangeInputs &in)
{
    publishSuspensionsRange(in);
    publishBrakesRange();
    publishImuRange(in);
    publishDistributionsRange();
}

namespace {
void runAllNow(const QVector<Functions::Prepared> &pieces)
{
    for (const Functions::Prepared &piece : pieces)
        Functions::runNow(piece);
}
} // namespace

void RunDataModel::updateSuspensionsInfo()
{
    ++m_rangeWrites;
    const RangeInputs in = RangeInputs::current(this);
    runAllNow(suspensionsWork(in));
    publishSuspensionsRange(in);
}

QVector<Functions::Prepared> RunDataModel::suspensionsWork(const RangeInputs &in)
{
    return RangeStatistics::suspensionWork(m_runData ? m_runData->suspensionData() : nullptr, in.from, in.to,
                                           in.atSensor ? SuspensionTravel_NS::Suspension : SuspensionTravel_NS::Wheel);
}

void RunDataModel::publishSuspensionsRange(const RangeInputs &in)
{
    SuspensionData *suspension = m_runData ? m_runData->suspensionData() : nullptr;
    // The series the statistics were taken from, by the user's travel type.
    const bool atSensor = in.atSensor;
    const int velocityColumn = atSensor ? DataFields::SuspensionVelocity1 : DataFields::SuspensionVelocity1_Wheel;
    const int accelerationColumn =
        atSensor ? DataFields::SuspensionAcceleration1 : DataFields::SuspensionAcceleration1_Wheel;

    static const std::array<std::array<Figure, 4>, 4> velocityFigures = {{
        {JOL_FIGURE(susp1CompressionAvg, Susp1CompressionAvg), JOL_FIGURE(susp1CompressionMax, Susp1CompressionMax),
         JOL_FIGURE(susp1ReboundAvg, Susp1ReboundAvg), JOL_FIGURE(susp1ReboundMax, Susp1ReboundMax)},
        {JOL_FIGURE(susp2CompressionAvg, Susp2CompressionAvg), JOL_FIGURE(susp2CompressionMax, Susp2CompressionMax),
         JOL_FIGURE(susp2ReboundAvg, Susp2ReboundAvg), JOL_FIGURE(susp2ReboundMax, Susp2ReboundMax)},
        {JOL_FIGURE(susp3CompressionAvg, Susp3CompressionAvg), JOL_FIGURE(susp3CompressionMax, Susp3CompressionMax),
         JOL_FIGURE(susp3ReboundAvg, Susp3ReboundAvg), JOL_FIGURE(susp3ReboundMax, Susp3ReboundMax)},
        {JOL_FIGURE(susp4CompressionAvg, Susp4CompressionAvg), JOL_FIGURE(susp4CompressionMax, Susp4CompressionMax),
         JOL_FIGURE(susp4ReboundAvg, Susp4ReboundAvg), JOL_FIGURE(susp4ReboundMax, Susp4ReboundMax)},
    }};
    static const std::array<std::array<Figure, 4>, 4> accelerationFigures = {{
        {JOL_FIGURE(susp1CompressionAccAvg, Susp1CompressionAccAvg),
         JOL_FIGURE(susp1CompressionAccMax, Susp1CompressionAccMax), JOL_FIGURE(susp1ReboundAccAvg, Susp1ReboundAccAvg),
         JOL_FIGURE(susp1ReboundAccMax, Susp1ReboundAccMax)},
        {JOL_FIGURE(susp2CompressionAccAvg, Susp2CompressionAccAvg),
         JOL_FIGURE(susp2CompressionAccMax, Susp2CompressionAccMax), JOL_FIGURE(susp2ReboundAccAvg, Susp2ReboundAccAvg),
         JOL_FIGURE(susp2ReboundAccMax, Susp2ReboundAccMax)},
        {JOL_FIGURE(susp3CompressionAccAvg, Susp3CompressionAccAvg),
         JOL_FIGURE(susp3CompressionAccMax, Susp3CompressionAccMax), JOL_FIGURE(susp3ReboundAccAvg, Susp3ReboundAccAvg),
         JOL_FIGURE(susp3ReboundAccMax, Susp3ReboundAccMax)},
        {JOL_FIGURE(susp4CompressionAccAvg, Susp4CompressionAccAvg),
         JOL_FIGURE(susp4CompressionAccMax, Susp4CompressionAccMax), JOL_FIGURE(susp4ReboundAccAvg, Susp4ReboundAccAvg),
         JOL_FIGURE(susp4ReboundAccMax, Susp4ReboundAccMax)},
    }};
    static const SuspensionData::Four none;
    const auto copy = [this](const std::array<std::array<Figure, 4>, 4> &figures, int column,
                             const std::array<const SuspensionData::Four *, 4> &results) {
        for (int k = 0; k < 4; ++k) {
            const bool present = !series(column + k).isEmpty();
            for (size_t f = 0; f < 4; ++f) {
                const Figure &figure = figures[size_t(k)][f];
                (this->*figure.set)(present ? results[f]->value(k, figure.initial) : figure.initial);
            }
        }
    };
    if (suspension) {
        copy(velocityFigures, velocityColumn,
             {&suspension->compressionAvg, &suspension->compressionMax, &suspension->reboundAvg, &suspension->reboundMax});
        copy(accelerationFigures, accelerationColumn,
             {&suspension->compressionAccAvg, &suspension->compressionAccMax, &suspension->reboundAccAvg,
              &suspension->reboundAccMax});
    } else {
        copy(velocityFigures, velocityColumn, {&none, &none, &none, &none});
        copy(accelerationFigures, accelerationColumn, {&none, &none, &none, &none});
    }
}

void RunDataModel::updateBrakesUsage()
{
    ++m_rangeWrites;
    runAllNow(brakesWork(RangeInputs::current(this)));
    publishBrakesRange();
}

bool RunDataModel::brakeAveragesMeasured() const
{
    // Averages only where the brakes measure a pressure or a torque.
    const QString mode = m_runData ? m_runData->header()->headerData()->samplingMode() : QString();
    return mode == QLatin1String("PRESSURE") || mode == QLatin1String("HALTRIVE");
}

QVector<Functions::Prepared> RunDataModel::brakesWork(const RangeInputs &in)
{
    const int n = series(DataFields::BrakeTime).size();
    const int start = indexAt(n, in.from);
    const int end = indexAt(n, in.to);
    BrakesData *brakes = m_runData ? m_runData->brakesData() : nullptr;
    return RangeStatistics::brakesWork(brakes, start, end, brakes && brakeAveragesMeasured());
}

void RunDataModel::publishBrakesRange()
{
    BrakesData *brakes = m_runData ? m_runData->brakesData() : nullptr;
    const bool front = brakes && !series(DataFields::Brake1).isEmpty();
    const bool rear = brakes && !series(DataFields::Brake2).isEmpty();
    setFrontBrakeTotalTime(front ? brakes->brakeTotal().value(0, Defaults::frontBrakeTotalTime)
                                 : Defaults::frontBrakeTotalTime);
    setRearBrakeTotalTime(rear ? brakes->brakeTotal().value(1, Defaults::rearBrakeTotalTime)
                               : Defaults::rearBrakeTotalTime);

    if (!brakes || !brakeAveragesMeasured())
        return;
    setFrontBrakeAvg(front ? brakes->brakeAverage().value(0, Defaults::frontBrakeAvg) : Defaults::frontBrakeAvg);
    setRearBrakeAvg(rear ? brakes->brakeAverage().value(1, Defaults::rearBrakeAvg) : Defaults::rearBrakeAvg);
}

void RunDataModel::updateIMUAverages()
{
    ++m_rangeWrites;
    const RangeInputs in = RangeInputs::current(this);
    runAllNow(imuWork(in));
    publishImuRange(in);
}

QVector<Functions::Prepared> RunDataModel::imuWork(const RangeInputs &in)
{
    AccelerometerData *acc = m_runData ? m_runData->accelerometerData() : nullptr;
    return RangeStatistics::imuWork(acc, in.from, in.to, acc && !series(DataFields::InternalAccTime).isEmpty(),
                                    in.ext100g, in.ext200g);
}

void RunDataModel::publishImuRange(const RangeInputs &in)
{
    AccelerometerData *acc = m_runData ? m_runData->accelerometerData() : nullptr;

    // Axis by axis, acceleration X, Y, Z then rate X, Y, Z: (negative, positive).
    static const std::array<std::array<Figure, 2>, 6> internal = {{
        {JOL_FIGURE(internalAccNegativeAvgX, InternalAccNegativeAvgX),
         JOL_FIGURE(internalAccPositiveAvgX, InternalAccPositiveAvgX)},
        {JOL_FIGURE(internalAccNegativeAvgY, InternalAccNegativeAvgY),
         JOL_FIGURE(internalAccPositiveAvgY, InternalAccPositiveAvgY)},
        {JOL_FIGURE(internalAccNegativeAvgZ, InternalAccNegativeAvgZ),
         JOL_FIGURE(internalAccPositiveAvgZ, InternalAccPositiveAvgZ)},
        {JOL_FIGURE(internalGyroNegativeAvgX, InternalGyroNegativeAvgX),
         JOL_FIGURE(internalGyroPositiveAvgX, InternalGyroPositiveAvgX)},
        {JOL_FIGURE(internalGyroNegativeAvgY, InternalGyroNegativeAvgY),
         JOL_FIGURE(internalGyroPositiveAvgY, InternalGyroPositiveAvgY)},
        {JOL_FIGURE(internalGyroNegativeAvgZ, InternalGyroNegativeAvgZ),
         JOL_FIGURE(internalGyroPositiveAvgZ, InternalGyroPositiveAvgZ)},
    }};
    const bool imu = acc && !series(DataFields::InternalAccTime).isEmpty();
    for (size_t axis = 0; axis < 6; ++axis) {
        const bool present = imu && !series(DataFields::InternalAccX + int(axis)).isEmpty();
        const Figure &negative = internal[axis][0];
        const Figure &positive = internal[axis][1];
        (this->*negative.set)(present ? acc->imuNegativeAvg()[axis] : negative.initial);
        (this->*positive.set)(present ? acc->imuPositiveAvg()[axis] : positive.initial);
    }

    // The external accelerometers only when one of their charts is shown; otherwise their
    // figures keep their values.
    static const std::array<std::array<Figure, 2>, 8> ext100g = {{
        {JOL_FIGURE(externalAcc100gNegativeAvg1, ExternalAcc100gNegativeAvg1),
         JOL_FIGURE(externalAcc100gPositiveAvg1, ExternalAcc100gPositiveAvg1)},
        {JOL_FIGURE(externalAcc100gNegativeAvg2, ExternalAcc100gNegativeAvg2),
         JOL_FIGURE(externalAcc100gPositiveAvg2, ExternalAcc100gPositiveAvg2)},
        {JOL_FIGURE(externalAcc100gNegativeAvg3, ExternalAcc100gNegativeAvg3),
         JOL_FIGURE(externalAcc100gPositiveAvg3, ExternalAcc100gPositiveAvg3)},
        {JOL_FIGURE(externalAcc100gNegativeAvg4, ExternalAcc100gNegativeAvg4),
         JOL_FIGURE(externalAcc100gPositiveAvg4, ExternalAcc100gPositiveAvg4)},
        {JOL_FIGURE(externalAcc100gNegativeAvg5, ExternalAcc100gNegativeAvg5),
         JOL_FIGURE(externalAcc100gPositiveAvg5, ExternalAcc100gPositiveAvg5)},
        {JOL_FIGURE(externalAcc100gNegativeAvg6, ExternalAcc100gNegativeAvg6),
         JOL_FIGURE(externalAcc100gPositiveAvg6, ExternalAcc100gPositiveAvg6)},
        {JOL_FIGURE(externalAcc100gNegativeAvg7, ExternalAcc100gNegativeAvg7),
         JOL_FIGURE(externalAcc100gPositiveAvg7, ExternalAcc100gPositiveAvg7)},
        {JOL_FIGURE(externalAcc100gNegativeAvg8, ExternalAcc100gNegativeAvg8),
         JOL_FIGURE(externalAcc100gPositiveAvg8, ExternalAcc100gPositiveAvg8)},
    }};
    static const std::array<std::array<Figure, 2>, 8> ext200g = {{
        {JOL_FIGURE(externalAcc200gNegativeAvg1, ExternalAcc200gNegativeAvg1),
         JOL_FIGURE(externalAcc200gPositiveAvg1, ExternalAcc200gPositiveAvg1)},
        {JOL_FIGURE(externalAcc200gNegativeAvg2, ExternalAcc200gNegativeAvg2),
         JOL_FIGURE(externalAcc200gPositiveAvg2, ExternalAcc200gPositiveAvg2)},
        {JOL_FIGURE(externalAcc200gNegativeAvg3, ExternalAcc200gNegativeAvg3),
         JOL_FIGURE(externalAcc200gPositiveAvg3, ExternalAcc200gPositiveAvg3)},
        {JOL_FIGURE(externalAcc200gNegativeAvg4, ExternalAcc200gNegativeAvg4),
         JOL_FIGURE(externalAcc200gPositiveAvg4, ExternalAcc200gPositiveAvg4)},
        {JOL_FIGURE(externalAcc200gNegativeAvg5, ExternalAcc200gNegativeAvg5),
         JOL_FIGURE(externalAcc200gPositiveAvg5, ExternalAcc200gPositiveAvg5)},
        {JOL_FIGURE(externalAcc200gNegativeAvg6, ExternalAcc200gNegativeAvg6),
         JOL_FIGURE(externalAcc200gPositiveAvg6, ExternalAcc200gPositiveAvg6)},
        {JOL_FIGURE(externalAcc200gNegativeAvg7, ExternalAcc200gNegativeAvg7),
         JOL_FIGURE(externalAcc200gPositiveAvg7, ExternalAcc200gPositiveAvg7)},
        {JOL_FIGURE(externalAcc200gNegativeAvg8, ExternalAcc200gNegativeAvg8),
         JOL_FIGURE(externalAcc200gPositiveAvg8, ExternalAcc200gPositiveAvg8)},
    }};
    const auto copyExternal = [this](const std::array<std::array<Figure, 2>, 8> &figures, int firstColumn,
                                     const AccelerometerData::Eight *negativeAvg,
                                     const AccelerometerData::Eight *positiveAvg) {
        for (size_t k = 0; k < 8; ++k) {
            const bool present = negativeAvg && !series(firstColumn + int(k)).isEmpty();
            const Figure &negative = figures[k][0];
            const Figure &positive = figures[k][1];
            (this->*negative.set)(present ? (*negativeAvg)[k] : negative.initial);
            (this->*positive.set)(present ? (*positiveAvg)[k] : positive.initial);
        }
    };
    if (in.ext100g) {
        copyExternal(ext100g, DataFields::ExternalAcc1_100g, acc ? &acc->extAcc100gNegativeAvg() : nullptr,
                     acc ? &acc->extAcc100gPositiveAvg() : nullptr);
    }
    if (in.ext200g) {
        copyExternal(ext200g, DataFields::ExternalAcc1_200g, acc ? &acc->extAcc200gNegativeAvg() : nullptr,
                     acc ? &acc->extAcc200gPositiveAvg() : nullptr);
    }
}

// ---------------------------------------------------------------------------------------
// Distributions

void RunDataModel::applyHideZeros(const HideZeros &flags)
{
    RunData &d = *m_runData;
    AccelerationDistribution *acc = d.accelerationDistribution();
    applyHideZero(flags.position, d.positionDistribution(), &PositionDistribution::setHideZero);
    applyHideZero(flags.velocity, d.velocityDistribution(), &VelocityDistribution::setHideZero);
    applyHideZero(flags.brakes, d.brakesDistribution(), &BrakesDistribution::setHideZero);
    applyHideZero(flags.acc, acc, &AccelerationDistribution::setHideZero);
    applyHideZero(flags.gyro, d.gyroDistribution(), &GyroDistribution::setHideZero);
    applyHideZero(flags.strokeLength, d.strokeLength(), &StrokeLength::setHideZero);
    applyHideZero(flags.ext, acc, &AccelerationDistribution::setHideZeroExt);
}

void RunDataModel::updatePositionDistributionRange(int hideZero, int hideZeroV, int hideZeroBrakes,
                                                   int hideZeroAccDist, int hideZeroGyroDist,
                                                   int hideZeroStrokeLengthDist)
{
    distributions(RangeDistributions,
                  {hideZero, hideZeroV, hideZeroBrakes, hideZeroAccDist, hideZeroGyroDist, hideZeroStrokeLengthDist, 2},
                  true);
}

void RunDataModel::updatePositionDistributionRangeNow(int hideZero, int hideZeroV, int hideZeroBrakes,
                                                      int hideZeroAccDist, int hideZeroGyroDist,
                                                      int hideZeroStrokeLengthDist)
{
    distributions(RangeDistributions,
                  {hideZero, hideZeroV, hideZeroBrakes, hideZeroAccDist, hideZeroGyroDist, hideZeroStrokeLengthDist, 2},
                  false);
}

void RunDataModel::distributions(Distributions kind, const HideZeros &flags, bool task)
{
    ++m_rangeWrites;
    if (!m_runData)
        return;
    applyHideZeros(flags);
    if (task)
        requestDistributions(kind);
    else
        computeDistributionsNow(kind);
}

QVector<Functions::Prepared> RunDataModel::distributionWork(const RangeInputs &in)
{
    if (!m_runData)
        return {};
    const double a = in.from;
    const double b = in.to;
    const auto rangeOf = [this, a, b](int timeColumn) {
        const int n = series(timeColumn).size();
        return std::make_pair(indexAt(n, a), indexAt(n, b));
    };
    const RangeStatistics::SelectionRows rows = {
        rangeOf(DataFields::SuspensionTime), rangeOf(DataFields::SuspensionTimeVelocity), rangeOf(DataFields::BrakeTime),
        rangeOf(DataFields::InternalAccTime), rangeOf(DataFields::PressureTime1)};
    return RangeStatistics::selectionDistributionWork(distributionObjects(), a, b, rows, in.ext100g, in.ext200g,
                                                      m_runData->choices());
}

void RunDataModel::publishDistributionsRange()
{
    if (!m_runData)
        return;
    // The spectra compute on the pool by themselves: started here, on the GUI thread that owns
    // them; costs a comparison while their input and range are unchanged.
    m_runData->fastFourierTransform()->updateFastFourierTransform(m_runData->choices());
    // The extents cover the whole-run series: a selection alone leaves them.
    refreshPositionExtent();
    refreshVelocityExtent();
    refreshBrakesExtent();
    refreshAccExtent();
    refreshGyroExtent();
}

void RunDataModel::updatePositionDistribution(int hideZero, int hideZeroV, int hideZeroBrakes, int hideZeroAccDist,
                                              int hideZeroGyroDist, int hideZeroStrokeLengthDist,
                                              int hideZeroExtAccDist)
{
    distributions(WholeRunDistributions,
                  {hideZero, hideZeroV, hideZeroBrakes, hideZeroAccDist, hideZeroGyroDist, hideZeroStrokeLengthDist,
                   hideZeroExtAccDist},
                  true);
}

void RunDataModel::updatePositionDistributionNow(int hideZero, int hideZeroV, int hideZeroBrakes, int hideZeroAccDist,
                                                 int hideZeroGyroDist, int hideZeroStrokeLengthDist,
                                                 int hideZeroExtAccDist)
{
    distributions(WholeRunDistributions,
                  {hideZero, hideZeroV, hideZeroBrakes, hideZeroAccDist, hideZeroGyroDist, hideZeroStrokeLengthDist,
                   hideZeroExtAccDist},
                  false);
}

RangeStatistics::Distributions RunDataModel::distributionObjects() const
{
    const RunData &d = *m_runData;
    RangeStatistics::Distributions objects;
    objects.position = d.positionDistribution();
    objects.velocity = d.velocityDistribution();
    objects.speed = d.speedDistribution();
    objects.strokeLength = d.strokeLength();
    objects.brakes = d.brakesDistribution();
    objects.acceleration = d.accelerationDistribution();
    objects.gyro = d.gyroDistribution();
    objects.pressure = d.pressureDistribution();
    return objects;
}

QVector<Functions::Prepared> RunDataModel::wholeRunDistributionWork()
{
    const ChartsVisibMgr *charts = ChartsVisibMgr::instance();
    return RangeStatistics::wholeRunDistributionWork(distributionObjects(), charts->anyExtAcc100g(),
                                                     charts->anyExtAcc200g(), m_runData->choices());
}

void RunDataModel::publishWholeRunDistributions()
{
    RunData &d = *m_runData;
    const RunChoices choices = d.choices();
    d.incrementalCharts()->computeSuspensionIncrements(choices);
    d.fastFourierTransform()->updateFastFourierTransform(choices);
    refreshPositionExtent();
    refreshVelocityExtent();
    refreshSpeedExtent();
    refreshBrakesExtent();
    refreshAccExtent();
    refreshGyroExtent();
}

QVector<Functions::Prepared> RunDataModel::distributionsWork(Distributions kind, const RangeInputs &in)
{
    if (kind == WholeRunDistributions) {
        // The whole-run figures the sensor objects' ends started are older than these: they
        // are not taken over. The pressure distribution is not among these figures: its
        // pending result is still taken over.
        for (int run = 0; run < WholeRunCount; ++run) {
            if (run != PressureRun)
                ++m_wholeRunSerial[size_t(run)];
        }
        return wholeRunDistributionWork();
    }
    return distributionWork(in);
}

void RunDataModel::publishDistributions(Distributions kind)
{
    if (kind == WholeRunDistributions)
        publishWholeRunDistributions();
    else
        publishDistributionsRange();
}

void RunDataModel::computeDistributionsNow(Distributions kind)
{
    // A task still under way is older than these figures: it is not taken over.
    ++m_distributionSerial[size_t(kind)];
    runAllNow(distributionsWork(kind, RangeInputs::current(this)));
    publishDistributions(kind);
}

std::array<quint64, RunDataModel::WholeRunCount> RunDataModel::wholeRunHandlers() const
{
    // A pressure result does not make the whole-run distributions stale: they do not read it.
    std::array<quint64, WholeRunCount> serials = m_wholeRunSerial;
    serials[size_t(PressureRun)] = 0;
    return serials;
}

quint64 RunDataModel::seriesGeneration() const
{
    if (!m_runData)
        return 0;
    return m_runData->suspensionData()->passesTakenOver() + m_runData->brakesData()->passesTakenOver();
}

void RunDataModel::requestDistributions(Distributions kind)
{
    const size_t k = size_t(kind);
    const quint64 serial = ++m_distributionSerial[k];
    const RangeInputs in = RangeInputs::current(this);
    const QVector<Functions::Prepared> pieces = distributionsWork(kind, in);
    // What makes the figures stale while the task runs: a sensor's own whole-run figures asked
    // for since (after a zero), rewritten series, a moved selection.
    const std::array<quint64, WholeRunCount> handlers = wholeRunHandlers();
    const quint64 generation = seriesGeneration();
    // Ends once, by its take-over step or, when a newer load drops that, after it.
    const auto ended = std::make_shared<bool>(false);
    const auto end = [this, ended] {
        if (*ended)
            return;
        *ended = true;
        if (--m_distributionRequestsOut == 0)
            Q_EMIT distributionsPendingChanged();
    };
    if (m_distributionRequestsOut++ == 0)
        Q_EMIT distributionsPendingChanged();
    m_runData->runCalculation([this, kind, k, serial, in, pieces, handlers, generation, end]() -> Functions::TakeOver {
        const std::vector<Functions::TakeOver> steps = Functions::computeSideBySide(pieces);
        return [this, kind, k, serial, in, steps, handlers, generation, end] {
            if (serial == m_distributionSerial[k]) {
                const bool stale = generation != seriesGeneration() ||
                                   (kind == WholeRunDistributions ? handlers != wholeRunHandlers()
                                                                  : !(in == RangeInputs::current(this)));
                if (stale) {
                    // Asked again before this one ends, so the figures stay pending throughout.
                    requestDistributions(kind);
                } else {
                    for (const Functions::TakeOver &step : steps) {
                        if (step)
                            step();
                    }
                    publishDistributions(kind);
                }
            }
            end();
        };
    });
    m_runData->afterCalculations(end);
}

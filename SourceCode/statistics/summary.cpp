#include "statistics/summary.h"

#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/gpsdata.h"
#include "channels/pressuredata.h"
#include "channels/speeddata.h"
#include "channels/suspensiondata.h"
#include "core/relativerange.h"
#include "runfile/readfacts.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"
#include "statistics/distributionsupport.h"
#include "statistics/summarydatamanager.h"
#include "statistics/suspwheelsectiondata_summary.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Mean and highest value of a series over a relative range; NaN for both when the range
// holds no sample.
void meanAndMax(const SeriesVector &values, double from, double to, double *mean, double *max)
{
    const RelativeRange range = RelativeRange::of(values.size(), from, to);
    if (range.isEmpty()) {
        *mean = NaN;
        *max = NaN;
        return;
    }
    double sum = 0.0;
    double highest = values.at(int(range.start));
    for (long long k = range.start; k < range.end; ++k) {
        const double v = values.at(int(k));
        sum += v;
        highest = std::max(highest, v);
    }
    *mean = sum / double(range.count());
    *max = highest;
}

void runStep(const Functions::TakeOver &step)
{
    if (step)
        step();
}

// A channel's prepared piece computed, when there is one.
Functions::TakeOver computed(const Functions::Prepared &piece)
{
    return piece ? piece() : Functions::TakeOver();
}

// Highest minus lowest time over a relative range; 0 for fewer than two samples.
double durationOf(const SeriesVector &time, double from, double to)
{
    const RelativeRange range = RelativeRange::of(time.size(), from, to);
    if (range.count() < 2)
        return 0.0;
    const auto first = time.cbegin() + range.start;
    const auto [lowest, highest] = std::minmax_element(first, first + range.count());
    return *highest - *lowest;
}
} // namespace

Summary::Summary(RunChannels *run, QObject *parent)
    : QObject(parent)
    , m_runData(run)
    , m_summaryData(new SummaryDataManager(this))
{
    // Automatic connections: the channels finish on pool threads, so their slots run queued
    // on the GUI thread.
    connect(run->controller(), &RunController::allCalculationsFinished, this, &Summary::onCalculationsFinished);
    connect(run->suspensionData(), &SuspensionData::notifyFinishSuspCalculation, this,
            &Summary::onSuspCalcsFinished);
    connect(run->gpsData(), &GpsData::notifyFinishGPSCalculation, this, &Summary::onGpsCalcsFinished);
    connect(run->speedData(), &SpeedData::notifyFinishSpeedCalculation, this, &Summary::onSpeedCalcsFinished);
    connect(run->accelerometerData(), &AccelerometerData::notifyFinishAccCalculation, this,
            &Summary::onAccCalcsFinished);
    connect(run->brakesData(), &BrakesData::notifyFinishBrakesCalculation, this, &Summary::onBrakesCalcsFinished);
    connect(run->pressureData(), &PressureData::notifyFinishPressureCalculation, this,
            &Summary::onPressureCalcsFinished);
    // Emitted as the new file replaces the run, with its header, before any of its channels
    // finishes; a refused, stopped or converted read never gets there and leaves the figures on
    // show. The record then holds the new run alone: its name, no figure of the run before.
    connect(run->controller(), &RunController::readTakenOver, this, [this](const ReadFacts &, bool showsRun) {
        if (showsRun)
            onFileLoaded();
    });
}

void Summary::setSummaryData(SummaryDataManager *record)
{
    if (m_summaryData == record)
        return;
    m_summaryData = record;
    Q_EMIT summaryDataChanged();
}

void Summary::setSyncSelec(bool sync)
{
    if (m_syncSelec == sync)
        return;
    m_syncSelec = sync;
    Q_EMIT syncSelecChanged();
}

int Summary::truncatedOrZero(double value)
{
    // The conversion of a NaN or of a value outside int is undefined.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return 0;
    return int(value);
}

void Summary::onCalculationsFinished()
{
    // The name stops at the first dot: "Run.2021.jol" is shown as "Run".
    m_summaryData->setRunName(QFileInfo(m_runData->localRunPath()).baseName());
    Q_EMIT runNameChanged();
}

void Summary::onSuspCalcsFinished() { startWholeRunUpdate(SuspSource); }
void Summary::onGpsCalcsFinished() { startWholeRunUpdate(GpsSource); }
void Summary::onSpeedCalcsFinished() { startWholeRunUpdate(SpeedSource); }
void Summary::onAccCalcsFinished() { startWholeRunUpdate(AccSource); }
void Summary::onBrakesCalcsFinished() { startWholeRunUpdate(BrakesSource); }
void Summary::onPressureCalcsFinished() { startWholeRunUpdate(PressureSource); }

void Summary::startWholeRunUpdate(Source source)
{
    const size_t k = size_t(source);
    const quint64 number = ++m_updates[k];
    const Functions::Prepared piece = prepareUpdate(source, 0.0, 1.0, false);
    if (!piece)
        return;
    // A calculation of the run: the end of the run's calculations is announced only once its
    // figures are in the record (the run name, the report and jol-inspect read them then). A
    // newer read drops it; so does a newer update of the same source.
    m_runData->runCalculation([this, k, number, piece]() -> RunChannels::TakeOverStep {
        const Functions::TakeOver step = piece();
        return [this, k, number, step] {
            if (number == m_updates[k] && step)
                step();
        };
    });
}

void Summary::onFileLoaded()
{
    // The name first: no receiver ever finds the new run's record under the name before.
    // It stops at the first dot: "Run.2021.jol" is shown as "Run".
    const QString name = QFileInfo(m_runData->localRunPath()).baseName();
    const bool renamed = m_summaryData->runName() != name;
    m_summaryData->setRunName(name);
    m_summaryData->clearFigures();
    if (renamed)
        Q_EMIT runNameChanged();
    Q_EMIT summaryDataChanged();
}

void Summary::toggleSyncSelection()
{
    m_syncSelec = !m_syncSelec;
    Q_EMIT syncSelecChanged();
    if (m_syncSelec) {
        const RunChoices choices = m_runData->choices();
        startRecalculation(choices.selectionFrom, choices.selectionTo);
    } else {
        startRecalculation(0.0, 1.0);
    }
}

void Summary::updateCalcs()
{
    if (!m_syncSelec)
        return;
    const RunChoices choices = m_runData->choices();
    startRecalculation(choices.selectionFrom, choices.selectionTo);
}

void Summary::recalculateRange(double from, double to)
{
    m_recalculating = true;
    updateSuspSummary(from, to);
    updateGpsSummary(from, to);
    updateSpeedSummary(from, to);
    updateAccSummary(from, to);
    updateBrakesSummary(from, to);
    updatePressureSummary(from, to);
    m_recalculating = false;
}

void Summary::startRecalculation(double from, double to)
{
    const quint64 epoch = m_runData->loadEpoch();
    std::array<quint64, SourceCount> numbers{};
    std::vector<Functions::Prepared> pieces;
    for (int source = 0; source < SourceCount; ++source) {
        numbers[size_t(source)] = ++m_updates[size_t(source)];
        pieces.push_back(prepareUpdate(Source(source), from, to, true));
    }
    // Counted with the run's tasks, so that a new read waits for it; it reads only the shared
    // copies its pieces hold.
    m_runData->runCopyReadingTask([this, epoch, numbers, pieces] {
        const std::vector<Functions::TakeOver> steps = Functions::computeSideBySide(pieces);
        QMetaObject::invokeMethod(
            this,
            [this, epoch, numbers, steps] {
                // A new read replaced the run the figures describe.
                if (epoch != m_runData->loadEpoch())
                    return;
                // In the order of the updates; a source updated since keeps its newer figures.
                for (size_t k = 0; k < steps.size(); ++k) {
                    if (numbers[k] == m_updates[k] && steps[k])
                        steps[k]();
                }
            },
            Qt::QueuedConnection);
    });
}

Functions::Prepared Summary::prepareUpdate(Source source, double from, double to, bool recalculating)
{
    switch (source) {
    case SuspSource:
        return prepareSuspSummary(from, to);
    case GpsSource:
        return prepareGpsSummary(from, to, recalculating);
    case SpeedSource:
        return prepareSpeedSummary(from, to, recalculating);
    case AccSource:
        return prepareAccSummary(from, to);
    case BrakesSource:
        return prepareBrakesSummary(from, to);
    case PressureSource:
        return preparePressureSummary(from, to);
    case SourceCount:
        break;
    }
    return {};
}

void Summary::updateNow(Source source, double from, double to)
{
    ++m_updates[size_t(source)];
    Functions::runNow(prepareUpdate(source, from, to, m_recalculating));
}

void Summary::updateSuspSummary(double from, double to) { updateNow(SuspSource, from, to); }
void Summary::updateGpsSummary(double from, double to) { updateNow(GpsSource, from, to); }
void Summary::updateSpeedSummary(double from, double to) { updateNow(SpeedSource, from, to); }
void Summary::updateAccSummary(double from, double to) { updateNow(AccSource, from, to); }
void Summary::updateBrakesSummary(double from, double to) { updateNow(BrakesSource, from, to); }
void Summary::updatePressureSummary(double from, double to) { updateNow(PressureSource, from, to); }

Functions::Prepared Summary::prepareSuspSummary(double from, double to)
{
    SuspensionData *s = m_runData->suspensionData();
    const SeriesVector time = s->suspTime[0];
    // The sensor's velocities, the range figures, then the wheel's velocities, which overwrite
    // the sensor's once those are copied.
    const std::vector<Functions::Prepared> pieces = {s->prepareVelocityStats(from, to, 1), s->prepareRangeStatistics(from, to),
                                                     s->prepareVelocityStats(from, to, 2)};
    return [this, s, time, from, to, pieces]() -> Functions::TakeOver {
        const double duration = durationOf(time, from, to);
        const std::vector<Functions::TakeOver> steps = Functions::computeSideBySide(pieces);
        return [this, s, duration, steps] {
            m_summaryData->setTotalRunTime(duration);
            runStep(steps[0]);
            runStep(steps[1]);
            for (int i = 0; i < SummaryDataManager::SectionCount; ++i)
                updateSuspSection(i);
            runStep(steps[2]);
            for (int i = 0; i < SummaryDataManager::SectionCount; ++i)
                updateWheelVelocitySection(i);
            m_summaryData->setSuspJumpCounter(s->jumpCounter);
            Q_EMIT m_summaryData->suspWheelSectionChanged();
        };
    };
}

void Summary::updateSuspSection(int i)
{
    const SuspensionData *s = m_runData->suspensionData();
    SuspWheelSectionData_Summary *d = m_summaryData->section(i);
    d->m_suspPercAvg = s->suspPercAvg.at(i);
    d->m_suspPercMax = s->suspPercMax.at(i);
    d->m_suspMmAvg = s->suspMmAvg.at(i);
    d->m_suspMmMax = s->suspMmMax.at(i);
    d->m_wheelPercAvg = s->wheelPercAvg.at(i);
    d->m_wheelPercMax = s->wheelPercMax.at(i);
    d->m_wheelMmAvg = s->wheelMmAvg.at(i);
    d->m_wheelMmMax = s->wheelMmMax.at(i);
    d->m_suspPerc_95thPercentile = s->suspPerc_95thPercentile.at(i);
    d->m_suspMm_95thPercentile = s->suspMm_95thPercentile.at(i);
    d->m_wheelPerc_95thPercentile = s->wheelPerc_95thPercentile.at(i);
    d->m_wheelMm_95thPercentile = s->wheelMm_95thPercentile.at(i);
    d->m_suspBottomOuts = s->suspBottomOuts.at(i);
    // Held in metres although the name says millimetres.
    d->m_suspTotalStrokeMm = s->suspTotalStrokeMm.at(i) / 1000.0;
    d->m_suspCompressionStrokeCounter = s->suspCompressionStrokeCounter.at(i);
    d->m_suspReboundStrokeCounter = s->suspReboundStrokeCounter.at(i);
    d->m_suspCompressionVelocity_95thPercentile = s->suspCompressionVelocity_95thPercentile.at(i);
    d->m_suspReboundVelocity_95thPercentile = s->suspReboundVelocity_95thPercentile.at(i);
    d->m_wheelCompressionVelocity_95thPercentile = s->wheelCompressionVelocity_95thPercentile.at(i);
    d->m_wheelReboundVelocity_95thPercentile = s->wheelReboundVelocity_95thPercentile.at(i);
    d->m_suspCompressionAvg = s->compressionAvg.at(i);
    d->m_suspCompressionMax = s->compressionMax.at(i);
    d->m_suspReboundAvg = s->reboundAvg.at(i);
    d->m_suspReboundMax = s->reboundMax.at(i);
    // A range too short for a compression (or a rebound) to be counted has no figures of one.
    if (i < Distributions::suspCount(m_runData)) {
        if (d->m_suspCompressionStrokeCounter == 0.0) {
            d->m_suspCompressionAvg = NaN;
            d->m_suspCompressionMax = NaN;
            d->m_suspCompressionVelocity_95thPercentile = NaN;
            d->m_wheelCompressionVelocity_95thPercentile = NaN;
        }
        if (d->m_suspReboundStrokeCounter == 0.0) {
            d->m_suspReboundAvg = NaN;
            d->m_suspReboundMax = NaN;
            d->m_suspReboundVelocity_95thPercentile = NaN;
            d->m_wheelReboundVelocity_95thPercentile = NaN;
        }
    }
}

void Summary::updateWheelVelocitySection(int i)
{
    const SuspensionData *s = m_runData->suspensionData();
    SuspWheelSectionData_Summary *d = m_summaryData->section(i);
    d->m_suspCompressionAvg_Wheel = s->compressionAvg.at(i);
    d->m_suspCompressionMax_Wheel = s->compressionMax.at(i);
    d->m_suspReboundAvg_Wheel = s->reboundAvg.at(i);
    d->m_suspReboundMax_Wheel = s->reboundMax.at(i);
    d->m_wheelTotalStrokeMm = s->wheelTotalStrokeMm.at(i) / 1000.0;
    // The wheel moves with its suspension: the same strokes go uncounted.
    if (i < Distributions::suspCount(m_runData)) {
        if (d->m_suspCompressionStrokeCounter == 0.0) {
            d->m_suspCompressionAvg_Wheel = NaN;
            d->m_suspCompressionMax_Wheel = NaN;
        }
        if (d->m_suspReboundStrokeCounter == 0.0) {
            d->m_suspReboundAvg_Wheel = NaN;
            d->m_suspReboundMax_Wheel = NaN;
        }
    }
}

Functions::Prepared Summary::prepareGpsSummary(double from, double to, bool recalculating)
{
    GpsData *gps = m_runData->gpsData();
    // Outside a recalculation the figures are those the GPS calculation left: the whole run's.
    const Functions::Prepared figures = recalculating ? gps->prepareRangeFigures(from, to) : Functions::Prepared();
    return [this, gps, figures]() -> Functions::TakeOver {
        const Functions::TakeOver step = computed(figures);
        return [this, gps, step] {
            runStep(step);
            m_summaryData->setGpsTotalMovingTime(truncatedOrZero(gps->getMovingTime()));
            m_summaryData->setGpsTotalDistance(truncatedOrZero(gps->getTotalDistance()));
            m_summaryData->setGpsAvgSpeed(float(gps->getMeanSpeed()));
            m_summaryData->setGpsMaxSpeed(float(gps->getMaxSpeed()));
            Q_EMIT m_summaryData->suspWheelSectionChanged();
        };
    };
}

Functions::Prepared Summary::prepareSpeedSummary(double from, double to, bool recalculating)
{
    SpeedData *speed = m_runData->speedData();
    // Outside a recalculation the figures are those the speed calculation left: the whole run's.
    const Functions::Prepared figures = recalculating ? speed->prepareRangeFigures(from, to) : Functions::Prepared();
    return [this, speed, figures]() -> Functions::TakeOver {
        const Functions::TakeOver step = computed(figures);
        return [this, speed, step] {
            runStep(step);
            // Only the first wheel-speed sensor reaches the summary.
            m_summaryData->setSensorAvgSpeed(float(speed->getMeanSpeed().value(0)));
            m_summaryData->setSensorMaxSpeed(float(speed->getMaxSpeed().value(0)));
            m_summaryData->setSensorTotalDistance(truncatedOrZero(speed->getTotalDistance().value(0)));
            Q_EMIT summaryDataChanged();
        };
    };
}

Functions::Prepared Summary::prepareAccSummary(double from, double to)
{
    AccelerometerData *acc = m_runData->accelerometerData();
    const Functions::Prepared figures = acc->prepareMinMaxAndRms(from, to);
    return [this, acc, figures]() -> Functions::TakeOver {
        const Functions::TakeOver step = computed(figures);
        return [this, acc, step] {
            runStep(step);
            // Seven entries: Total, AccX, AccY, AccZ, GyroX, GyroY, GyroZ.
            const AccelerometerData::Seven &min = acc->imuMin();
            const AccelerometerData::Seven &max = acc->imuMax();
            const AccelerometerData::Seven &rms = acc->imuRms();
            m_summaryData->setInternalAccMaxTot(max[0]);
            m_summaryData->internalAccMin()->write(min[1], min[2], min[3]);
            m_summaryData->internalAccMax()->write(max[1], max[2], max[3]);
            m_summaryData->internalGyroMin()->write(min[4], min[5], min[6]);
            m_summaryData->internalGyroMax()->write(max[4], max[5], max[6]);
            // internalAccAvg and internalGyroAvg keep their zeros: nothing reads them.
            m_summaryData->setInternalAccRmsTot(rms[0]);
            m_summaryData->internalAccRms()->write(rms[1], rms[2], rms[3]);

            const RunController *controller = m_runData->controller();
            if (controller->isPresent(RunController::PresentExtImu1) ||
                controller->isPresent(RunController::PresentExtImu1 + 1)) {
                updateExtAccSection(0);
                updateExtAccSection(1);
            }
            Q_EMIT summaryDataChanged();
        };
    };
}

void Summary::updateExtAccSection(int i)
{
    // Whole-run figures of the accelerometer calculation: the range does not change them.
    const AccelerometerData *acc = m_runData->accelerometerData();
    const auto &max = acc->extImuMax();
    const auto &min = acc->extImuMin();
    const auto &rms = acc->extImuRms();
    SuspWheelSectionData_Summary *d = m_summaryData->section(i);
    d->m_externalAccMaxTot = max[0].value(i, NaN);
    d->m_externalAccRmsTot = rms[0].value(i, NaN);
    d->m_externalAccRms->write(rms[1].value(i, NaN), rms[2].value(i, NaN), rms[3].value(i, NaN));
    d->m_externalAccMin->write(min[1].value(i, NaN), min[2].value(i, NaN), min[3].value(i, NaN));
    d->m_externalAccMax->write(max[1].value(i, NaN), max[2].value(i, NaN), max[3].value(i, NaN));
}

Functions::Prepared Summary::prepareBrakesSummary(double from, double to)
{
    BrakesData *brakes = m_runData->brakesData();
    const RelativeRange range = RelativeRange::of(brakes->brakeChartTime(0).size(), from, to);
    const Functions::Prepared usage = brakes->prepareUsageInRange(int(range.start), int(range.end));
    return [this, brakes, usage]() -> Functions::TakeOver {
        const Functions::TakeOver step = computed(usage);
        return [this, brakes, step] {
            runStep(step);
            for (int i = 0; i < 2; ++i) {
                SuspWheelSectionData_Summary *d = m_summaryData->section(i);
                d->m_brakeTotalTime = brakes->brakeTotal().value(i);
                d->m_brakeLongestTime = brakes->brakeLongest().value(i);
            }
            Q_EMIT m_summaryData->suspWheelSectionChanged();
        };
    };
}

Functions::Prepared Summary::preparePressureSummary(double from, double to)
{
    const RunController *controller = m_runData->controller();
    if (!controller->isPresent(RunController::PresentPressure1) &&
        !controller->isPresent(RunController::PresentPressure1 + 1))
        return {};
    const PressureData *pressure = m_runData->pressureData();
    const std::array<SeriesVector, 2> series = {pressure->getPressure(0), pressure->getPressure(1)};
    return [this, series, from, to]() -> Functions::TakeOver {
        std::array<std::pair<double, double>, 2> avgMax;
        for (size_t i = 0; i < 2; ++i)
            meanAndMax(series[i], from, to, &avgMax[i].first, &avgMax[i].second);
        return [this, avgMax] {
            for (int i = 0; i < 2; ++i) {
                SuspWheelSectionData_Summary *d = m_summaryData->section(i);
                d->m_externalPressureAvg = avgMax[size_t(i)].first;
                d->m_externalPressureMax = avgMax[size_t(i)].second;
            }
            Q_EMIT m_summaryData->suspWheelSectionChanged();
        };
    };
}

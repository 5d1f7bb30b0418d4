/*
 * Turns the raw suspension channels of a run into travel, velocity and acceleration at the sensor
 * and at the wheel, and computes statistics over a range of them. Data flows in order:
 * firstLayerPass scales the counts, secondLayerPass smooths, zeroes and differentiates them, and
 * computeWheelValues derives the wheel series from the resulting travel. A pass works on a copy of
 * the last snapshot under m_passMutex, publishes it with a number and returns a step that moves it
 * into the members, where a stale number is refused. Statistics take another route: a closure over
 * shared copies of the members computes a value on any thread, and a second step writes it into
 * the result vectors.
 */
#include "channels/suspensiondata.h"

#include "core/functions.h"
#include "channels/suspensionstatistics.h"
#include "channels/leveragecurve.h"
#include "core/globalconstants.h"
#include "core/settings.h"
#include "core/userprompts.h"
#include "runfile/headerdatamanager.h"
#include "runfile/notes.h"
#include "runfile/notesdatamanager.h"
#include "runfile/runcontroller.h"
#include "channels/runchannels.h"
#include "runfile/runheader.h"
#include "runfile/suspwheelsectiondata.h"

#include <QFileInfo>
#include <QStringList>
#include <QMutexLocker>
#include <QThread>
#include <QtDebug>

#include <algorithm>
#include <vector>
#include <cmath>
#include <limits>

using namespace SuspensionCalc;

namespace {
// Divides both the raw travel counts and the hardware zeros, so that the two share a unit when one
// is subtracted from the other: a count of 2048 becomes about 0.5.
constexpr double FullScale = 4095.0;
constexpr int MedianWindow = 6;
constexpr int TravelAverageWindow = 5;
constexpr int SuspensionSettleSamples = 30;
constexpr int RateAverageWindow = 10;
constexpr double ReboundSpikeLimit = -5000.0;
constexpr double CompressionSpikeLimit = 10000.0;
// The bike shock without a leverage curve is smoothed more and clipped lower.
constexpr double ShockCompressionSpikeLimit = 9500.0;

// The median goes first so that a lone outlier is dropped before the average could spread it over
// its neighbours. A median window of 0 skips that step and leaves plain averaging.
void smooth(SeriesVector &series, int medianWindow, int averageWindow)
{
    if (medianWindow > 0)
        series = Functions::movingMedian(series, medianWindow);
    series = Functions::movingAverage(series, averageWindow);
}

} // namespace

// The controller is fetched from the run here and kept, so the run must already have one when this
// object is built.
SuspensionData::SuspensionData(RunChannels *run, QObject *parent)
    : QObject(parent)
    , m_owner(run)
    , m_controller(run->controller())
{
    // The atomics in these arrays get their first defined value here; -1 stands for no manual
    // zero.
    for (auto &index : m_manualZeroIndex)
        index.store(-1);
    for (auto &min : m_manualMin)
        min.store(0.0);
}

// ---------------------------------------------------------------------------------------
// Inputs

SuspensionCalc::NotesSections SuspensionData::notesSections() const
{
    NotesSections sections;
    const NotesDataManager *notesData = m_owner->notes()->notesData();
    // Without notes, or without one of the sections, the default entry goes on to the geometry
    // lookup. The lengths that come out are tested with usableLength before anything is divided by
    // them.
    if (!notesData)
        return sections;
    for (int i = 0; i < 4; ++i) {
        if (const SuspWheelSectionData *section = notesData->section(i))
            sections[size_t(i)] = {section->suspSensorLength(), section->suspTravel(), section->wheelTravel()};
    }
    return sections;
}

RunMode SuspensionData::runMode() const
{
    return m_owner->header()->runMode();
}

QString SuspensionData::runTypeText() const
{
    return m_owner->header()->headerData()->jolMode();
}

int SuspensionData::suspCount() const
{
    // The clamp keeps each loop up to this count inside the four-element arrays, whatever number
    // the run header carries.
    return std::clamp(m_owner->header()->suspCount(), 0, 4);
}

// ---------------------------------------------------------------------------------------
// Manual zero

double SuspensionData::manualSusp1Min() const
{
    return m_manualMin[0].load();
}

double SuspensionData::manualSusp2Min() const
{
    return m_manualMin[1].load();
}

int SuspensionData::manualZeroIndex(int i) const
{
    // An index out of range gives the same -1 as a suspension without a manual zero.
    if (i < 0 || i > 3)
        return -1;
    return m_manualZeroIndex[size_t(i)].load();
}

// Gives 0.0 for no zero (a negative index) or no samples. An index past the end reads the last
// sample: with 1000 samples, index 1200 reads sample 999.
double SuspensionData::normalizedAt(const SuspensionSeries &r, int i, int index)
{
    const SeriesVector &series = r.smoothedTravel[size_t(i)];
    if (index < 0 || series.isEmpty())
        return 0.0;
    return series[std::min(index, series.size() - 1)];
}

// Suspensions 2 and 3 have no minimum property, so nothing is emitted for them.
void SuspensionData::announceManualZero(int i)
{
    if (i == 0)
        Q_EMIT manualSusp1MinChanged();
    else if (i == 1)
        Q_EMIT manualSusp2MinChanged();
}

void SuspensionData::resetManualZeros()
{
    // The published series keep the zero they were computed with until a second-layer pass runs
    // again.
    for (int i = 0; i < 2; ++i) {
        m_manualZeroIndex[size_t(i)].store(-1);
        m_manualMin[size_t(i)].store(0.0);
    }
    Q_EMIT manualSusp1MinChanged();
    Q_EMIT manualSusp2MinChanged();
}

void SuspensionData::setManualZero(int i, int sampleIndex)
{
    if (i < 0 || i > 3)
        return;
    // An unchanged index costs no recalculation and sends no signal, which also covers removing a
    // zero that was not set.
    if (m_manualZeroIndex[size_t(i)].load() == sampleIndex)
        return;
    {
        // Waits for a pass in progress, because calculateSuspension reads the index in the middle
        // of its work. The block ends before the recalculation is requested, since secondLayerPass
        // locks the same non-recursive mutex.
        QMutexLocker lock(&m_passMutex);
        m_manualZeroIndex[size_t(i)].store(sampleIndex);
        // Read from the members, so that the property has a value at once; the recalculation
        // stores it again from its own smoothed series.
        if (i < 2)
            m_manualMin[size_t(i)].store(normalizedAt(*this, i, sampleIndex));
    }
    announceManualZero(i);
    // The recalculation is a task: the caller goes on and the series arrive when it returns.
    m_owner->runCalculation([this, i] {
        // The geometry is kept and suspension i alone is recomputed when the others are still
        // current.
        const TakeOver takeOverPass = secondLayerPass(true, i);
        // An export still reading the travel series reads them to its end: they are
        // rewritten once it has.
        return [this, takeOverPass] { m_owner->afterReadingTasks(takeOverPass); };
    });
}

// ---------------------------------------------------------------------------------------
// Passes and their values

std::shared_ptr<const SuspensionSeries> SuspensionData::snapshot() const
{
    return m_snapshot.get();
}

std::shared_ptr<SuspensionSeries> SuspensionData::beginPass() const
{
    // The series are shared with the snapshot, not copied: a pass detaches what it changes.
    return std::make_shared<SuspensionSeries>(*snapshot());
}

quint64 SuspensionData::publish(std::shared_ptr<const SuspensionSeries> value)
{
    return m_snapshot.set(std::move(value));
}

// The result tells the caller whether to announce the pass. If the steps of passes 7 and 8 arrive
// as 8, then 7, m_takenOver is 8 by then and 7 is refused; nothing is lost, as pass 8 was computed
// from the value 7 had published.
bool SuspensionData::takeOver(const SuspensionSeries &value, quint64 number)
{
    // A pass that a later one, already taken over, started from is not taken back.
    if (number <= m_takenOver)
        return false;
    m_takenOver = number;
    // Assigning through the base class replaces the series and geometry alone; the statistics,
    // manual zeros and signal connections of this object are untouched.
    static_cast<SuspensionSeries &>(*this) = value;
    // Has to follow the assignment: until then the members still share the old series, so the kept
    // figures could not be their last holder.
    for (WholeSigned *kept : {&m_wholeVelocity, &m_wholeAcceleration}) {
        for (auto &figures : *kept)
            figures.dropIfOnlyHeldHere();
    }
    return true;
}

int SuspensionData::rowForRatio(double x, const RunChoices &choices) const
{
    return Functions::windowRow(suspTime[0].size(), choices.selectionFrom, choices.selectionTo, x);
}

void SuspensionData::setSuspFromRelativeX(int suspIdx, double x)
{
    // Exactly -1.0 is the marker for removal and is tested before the ratio is used. Another
    // negative ratio counts as a position and is clamped to row 0 at the lowest.
    if (x == -1.0) {
        setManualZero(suspIdx, -1);
        return;
    }
    // Must come before the conversion, since NaN has no row.
    if (std::isnan(x))
        return;
    int row = rowForRatio(x, m_owner->choices());
    // The right edge of a window that ends with the run designates the row count itself.
    const int n = suspTime[0].size();
    // std::clamp needs a lower bound no greater than the upper, so an empty time base skips it.
    // With 1000 samples, row 1000 becomes 999.
    if (n > 0)
        row = std::clamp(row, 0, n - 1);
    setManualZero(suspIdx, row);
}

// ---------------------------------------------------------------------------------------
// First layer

SuspensionData::TakeOver SuspensionData::firstLayerPass()
{
    qDebug().noquote() << QStringLiteral("Suspension data received ")
                              + QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()));
    // Held until the value is published, so no other pass can start from the same snapshot. The
    // returned step runs after the lock is gone.
    QMutexLocker lock(&m_passMutex);
    // A manual zero belongs to the run it was set on.
    const bool keepZeros = m_keepManualZeros.exchange(false);
    for (int i = 0; i < 2 && !keepZeros; ++i) {
        m_manualZeroIndex[size_t(i)].store(-1);
        m_manualMin[size_t(i)].store(0.0);
    }
    // The copy still carries the derived series of the value it started from; this pass replaces
    // the inputs alone, and secondLayerPass has to follow before the two match.
    const std::shared_ptr<SuspensionSeries> r = beginPass();
    const QVector<double> &calibration = m_controller->suspensionCalibration();
    for (int i = 0; i < 4; ++i) {
        r->layerOneTime[size_t(i)] = m_controller->channel(RunController::Time).doublesVector();
        r->normalizedTravel[size_t(i)] =
            StoredSeries::quotient(m_controller->channel(RunController::Suspension1 + i), FullScale);
        // A calibration list with fewer than four entries leaves the remaining zeros at 0.0.
        r->hardwareZeros[size_t(i)] = i < calibration.size() ? calibration[i] : 0.0;
    }
    // Kept as a separate flag because a stored zero of 0.0 does not tell whether the run has a
    // calibration.
    r->hasHardwareZero = m_controller->hasCalibration();
    // Sensor counts become a fraction of the sensor's full scale.
    for (int i = 0; i < 4; ++i)
        r->hardwareZeros[size_t(i)] /= FullScale;
    const quint64 number = publish(r);
    // The two signals do not depend on whether the series were accepted: the pass itself may
    // already have reset the zeros they report.
    return [this, r, number] {
        takeOver(*r, number);
        Q_EMIT manualSusp1MinChanged();
        Q_EMIT manualSusp2MinChanged();
    };
}

void SuspensionData::startSuspensionCalculations()
{
    // The first call computes and publishes, the second runs the returned step, so the members are
    // up to date when this returns.
    firstLayerPass()();
}

// ---------------------------------------------------------------------------------------
// Second layer

void SuspensionData::loadSensorLengths(SuspensionSeries &r) const
{
    bool matched = false;
    const std::array<double, 4> lengths = SuspensionCalc::sensorLengths(
        runMode(), m_controller->fwVersion_E(), notesSections(), *Settings::instance(), &matched);
    if (matched)
        qInfo().noquote() << runTypeText() + QStringLiteral(" LOADING");
    // Stored with or without a match, which affects the log alone. calculateSuspension checks each
    // length before using it.
    r.sensorLengths = lengths;
}

void SuspensionData::getSuspensionTravels(SuspensionSeries &r) const
{
    bool matched = false;
    r.maxTravels = SuspensionCalc::maxTravels(runMode(), notesSections(), &matched);
    // Missing travels do not stop the pass: the affected suspensions end up with time bases but no
    // travel.
    if (!matched)
        qDebug() << "getSuspensionTravels didn't detect the values";
}

void SuspensionData::clearSecondLayer(SuspensionSeries &r)
{
    for (int i = 0; i < 4; ++i)
        clearSuspension(r, i);
}

// Leaves smoothedTravel and smoothedFrom alone on purpose: a recalculation after a manual zero
// finds them here and need not smooth again.
void SuspensionData::clearSuspension(SuspensionSeries &r, int i)
{
    for (FourSeries *group : {&r.suspTime, &r.travelPercent, &r.velocityTime, &r.velocity, &r.wheelVelocity,
                              &r.accelerationTime, &r.acceleration, &r.wheelAcceleration})
        Functions::clearSeries((*group)[size_t(i)]);
    for (std::array<StoredSeries, 4> *group : {&r.travelMm, &r.wheelPercent, &r.wheelMm})
        (*group)[size_t(i)].clear();
}

// Works on its own copy of the series, so smoothedTravel stays free of any zero and the next
// choice of zero starts from the same samples.
SeriesVector SuspensionData::applyZeroCalibration(const SuspensionSeries &r, SeriesVector series, int i) const
{
    // The hardware zero is a fraction of full scale like the series. A calibration of 819 counts
    // is 0.2 here, so where it is chosen a sample of 0.5 becomes 0.3.
    const Zero zero = chooseZero(series, m_manualZeroIndex[size_t(i)].load(), r.hasHardwareZero,
                                 r.hardwareZeros[size_t(i)]);
    // The switch serves the log alone; the value is subtracted below whatever its kind.
    switch (zero.kind) {
    case ZeroKind::Software:
        qDebug() << "Software calibration";
        break;
    case ZeroKind::Hardware:
        qDebug() << "Hardware calibration";
        break;
    case ZeroKind::Automatic:
        qDebug() << "Automatic calibration";
        break;
    case ZeroKind::None:
        break;
    }
    subtractZero(series, zero.value);
    return series;
}

void SuspensionData::calculateSuspension(SuspensionSeries &r, int i) const
{
    const size_t s = size_t(i);
    SeriesVector &normalized = r.smoothedTravel[s];
    const StoredSeries &input = r.normalizedTravel[s];
    // Smoothing is repeated unless the present result was made from this very input. An empty
    // input also enters, so that samples of an earlier input cannot remain in smoothedTravel.
    if (!r.smoothedFrom[s].isSharedWith(input) || input.isEmpty()) {
        normalized = input.toSeries();
        smooth(normalized, MedianWindow, TravelAverageWindow);
        settleStart(normalized, SuspensionSettleSamples);
        // Remembering the source is what lets the next pass skip the smoothing, and what
        // secondLayerPass checks to decide whether the other suspensions are current.
        r.smoothedFrom[s] = input;
    }
    r.suspTime[s] = r.layerOneTime[s];
    // A short or hostile file may carry fewer travel samples than time stamps, or the reverse.
    const int n = std::min(r.suspTime[s].size(), normalized.size());
    if (r.suspTime[s].size() != n) // resizing to the same size would copy the shared channel
        r.suspTime[s].resize(n);
    // Set before the geometry check, so a suspension without usable geometry still has its time
    // bases. The statistics take their range from the length of suspension 0's, even when its
    // velocity is empty.
    r.velocityTime[s] = r.suspTime[s];
    r.accelerationTime[s] = r.suspTime[s];

    if (!usableLength(r.maxTravels[s]) || !usableLength(r.sensorLengths[s])) {
        // Unknown geometry (notes never filled, timing device, unknown run type): a division by
        // it would fill the series with infinities, so they stay empty.
        qWarning().noquote() << QStringLiteral("Suspension %1: maximum travel %2 mm, sensor length %3 mm; travel not computed")
                                    .arg(i + 1)
                                    .arg(r.maxTravels[s])
                                    .arg(r.sensorLengths[s]);
        // The derived series are empty at this point because secondLayerPass cleared them before
        // the call.
        return;
    }

    // Cuts the travel to the length of the time base without shortening the kept smoothed series:
    // 1000 stamps and 990 travel samples give 990 of each.
    SeriesVector zeroed = applyZeroCalibration(r, normalized.mid(0, n), i);
    fractionToPercent(zeroed, r.maxTravels[s], r.sensorLengths[s]);
    r.travelPercent[s] = std::move(zeroed);
    // Both branches give the same quantity: 50 percent of a maximum travel of 160 mm is 80 mm.
    // With narrow channels the mm are read from the percentages instead of being stored a second
    // time.
    if (RunController::narrowChannels()) {
        r.travelMm[s] = percentAsMm(r.travelPercent[s], r.maxTravels[s]);
    } else { // computed whole, as the check of the derived form
        SeriesVector mm;
        percentToMm(r.travelPercent[s], r.maxTravels[s], mm);
        r.travelMm[s] = std::move(mm);
    }

    forwardRate(r.travelMm[s], r.suspTime[s], 1.0, r.velocity[s]);
    // Comes before the averaging, which would otherwise spread one spike over its whole window.
    removeSpikes(r.velocity[s], ReboundSpikeLimit, CompressionSpikeLimit);
    r.velocity[s] = Functions::movingAverage(r.velocity[s], RateAverageWindow);

    // Taken from the velocity after its averaging, because differentiating raw velocity would
    // magnify its noise; the result is averaged once more.
    forwardRate(r.velocity[s], r.suspTime[s], 1000.0, r.acceleration[s]);
    r.acceleration[s] = Functions::movingAverage(r.acceleration[s], RateAverageWindow);
}

SuspensionData::TakeOver SuspensionData::secondLayerPass(bool updateOnly, int changedSuspension)
{
    QMutexLocker lock(&m_passMutex);
    const std::shared_ptr<SuspensionSeries> r = beginPass();
    // On an update the lengths and travels in the copy stay as the earlier full pass stored them,
    // so changed notes take effect with the next full pass.
    if (!updateOnly) {
        loadSensorLengths(*r);
        getSuspensionTravels(*r);
    }
    const int count = suspCount();
    // A manual zero changes one suspension's series alone; the others, computed by an earlier
    // pass from the same inputs and geometry, are kept as they are.
    bool othersCurrent = updateOnly && changedSuspension >= 0 && changedSuspension < count;
    // The short path needs every other suspension to have samples and a smoothed series made from
    // its present input. If a first-layer pass has replaced the inputs since, the sharing test
    // fails and all suspensions are recomputed.
    for (int i = 0; i < count && othersCurrent; ++i) {
        const size_t s = size_t(i);
        othersCurrent = i == changedSuspension
                        || (!r->normalizedTravel[s].isEmpty() && r->smoothedFrom[s].isSharedWith(r->normalizedTravel[s]));
    }
    if (othersCurrent) {
        // The order matters: calculateSuspension expects emptied series, and computeWheelValues
        // reads the travel and velocity it has just written.
        clearSuspension(*r, changedSuspension);
        calculateSuspension(*r, changedSuspension);
        computeWheelValues(*r, changedSuspension);
        tellShortLeverage(*r, changedSuspension, changedSuspension + 1);
    } else {
        clearSecondLayer(*r);
        // Each suspension writes only its own series: they are computed side by side.
        Functions::Jobs jobs;
        for (int i = 0; i < count; ++i) {
            // The jobs refer to the local pointer r, so this relies on runJobs returning after all
            // of them have finished.
            jobs.emplace_back([this, &r, i] {
                calculateSuspension(*r, i);
                computeWheelValues(*r, i);
            });
        }
        Functions::runJobs(jobs);
        // Called once the jobs are done, so that one message can name several suspensions instead
        // of each job sending its own.
        tellShortLeverage(*r, 0, count);
    }
    // Suspensions the run does not carry must not keep a smoothed series from before, as
    // normalizedAt would read a manual zero's value from it.
    for (int i = count; i < 4; ++i) {
        Functions::clearSeries(r->smoothedTravel[size_t(i)]);
        r->smoothedFrom[size_t(i)].clear();
    }
    // The zeros' values follow the series smoothed once more by this pass.
    for (int i = 0; i < 2; ++i)
        m_manualMin[size_t(i)].store(normalizedAt(*r, i, m_manualZeroIndex[size_t(i)].load()));
    const quint64 number = publish(r);
    // Announced once per pass, also without suspensions; a receiver may start another update.
    return [this, r, number] {
        if (takeOver(*r, number))
            Q_EMIT notifyFinishSuspCalculation();
    };
}

void SuspensionData::onStartSuspCalculation(bool updateOnly)
{
    // No changed suspension is named, so all of them are recomputed even when updateOnly keeps the
    // geometry.
    secondLayerPass(updateOnly)();
}

// ---------------------------------------------------------------------------------------
// Wheel values

void SuspensionData::clearWheelValues(SuspensionSeries &r, int index)
{
    const size_t s = size_t(index);
    for (SeriesVector *series : {&r.wheelVelocity[s], &r.wheelAcceleration[s]})
        Functions::clearSeries(*series);
    r.wheelPercent[s].clear();
    r.wheelMm[s].clear();
}

void SuspensionData::updateWheelValuesUsingLeverage(int index)
{
    // For an index outside 0..3 the pass returns an empty function, and calling that would throw.
    if (const TakeOver step = leveragePass(index))
        step();
}

SuspensionData::TakeOver SuspensionData::leveragePass(int index)
{
    if (index < 0 || index > 3)
        return TakeOver();
    std::shared_ptr<SuspensionSeries> r;
    quint64 number = 0;
    {
        // The wheel values build on the travel and velocity of the last published pass, so the
        // copy, the computation and the publishing stay under one lock.
        QMutexLocker lock(&m_passMutex);
        r = beginPass();
        computeWheelValues(*r, index);
        tellShortLeverage(*r, index, index + 1);
        number = publish(r);
    }
    return [this, r, number, index] {
        // With two suspensions, index 0 is taken over silently and index 1 announces, so updating
        // them in rising order gives one signal.
        if (takeOver(*r, number) && suspCount() == index + 1)
            Q_EMIT notifyFinishSuspCalculation();
    };
}

void SuspensionData::computeWheelValues(SuspensionSeries &r, int index) const
{
    const size_t s = size_t(index);
    const RunMode mode = runMode();
    const bool bike = isBikeMode(mode);
    const bool quad = mode == RunMode::Quad;
    const bool car = mode == RunMode::Car;

    // The current leverage table of the run container, when there is one.
    bool curveSet = false;
    QVector<double> coefficients;
    double reach = 0.0;
    // Coefficients and reach come from a single call, so that the limit tested below belongs to
    // the polynomial that is evaluated.
    if (const LeverageCurve *leverage = m_owner->leverageCurve()) {
        LeverageCurve::Curve curve = leverage->wheelCurve();
        coefficients = std::move(curve.coefficients);
        reach = curve.reach;
        curveSet = !coefficients.isEmpty();
    }
    const double wheelTravel = wholeMillimetres(notesSections()[1].wheelTravel);

    // On a bike suspension 0 is copied and 1 goes through the leverage; on a quad 0 and 1 are
    // copied and 2 goes through it; on a car all go through it. Any other combination matches
    // neither case and its wheel series are left as they were.
    const bool copiesSuspension = (bike && index == 0) || (quad && index < 2);
    const bool throughCurve = (bike && index == 1) || (quad && index == 2) || car;
    // Resets what an earlier pass found, or tellShortLeverage would report a travel that no longer
    // applies.
    r.travelBeyondTable[s] = qQNaN();
    if (copiesSuspension) {
        clearWheelValues(r, index);
        r.wheelPercent[s] = r.travelPercent[s];
        r.wheelMm[s] = r.travelMm[s];
        r.wheelVelocity[s] = r.velocity[s];
        // Wheel acceleration is filled for bikes alone, here and in the leverage case; for other
        // vehicles it stays empty after the clearing above.
        if (bike)
            r.wheelAcceleration[s] = r.acceleration[s];
    } else if (throughCurve) {
        clearWheelValues(r, index);
        // Past the table's last shock travel the polynomial is extrapolated and can give any
        // wheel travel: a table that stops short of this run's travel is left off.
        if (curveSet && !r.travelMm[s].isEmpty()) {
            const double travel = *std::max_element(r.travelMm[s].cbegin(), r.travelMm[s].cend());
            // Reaching the last table entry exactly still counts as covered. With a reach of 60
            // mm, a run that touches 62.5 mm even once is computed by the plain ratio throughout,
            // so its series does not switch method midway.
            if (travel > reach) {
                curveSet = false;
                r.travelBeyondTable[s] = travel;
                r.tableReach = reach;
            }
        }
        const bool ratio = !curveSet;
        // Unknown geometry would make the ratio or the percentages infinite: leave them empty.
        if (!usableLength(wheelTravel) || (ratio && !usableLength(r.maxTravels[s]))) {
            // Without travel samples there was nothing to convert, so no warning is given about
            // the wheel.
            if (!r.travelMm[s].isEmpty())
                qWarning().noquote() << QStringLiteral("Suspension %1: wheel travel %2 mm, maximum travel %3 mm; wheel values not computed")
                                            .arg(index + 1)
                                            .arg(wheelTravel)
                                            .arg(r.maxTravels[s]);
        } else {
            const bool smoothShock = bike && ratio;
            // A straight line through the origin, constant term first, so that both methods share
            // the polynomial code. A wheel travel of 150 mm over a maximum travel of 60 mm gives
            // 2.5, and 20 mm at the shock become 50 mm at the wheel.
            if (ratio)
                coefficients = {0.0, wheelTravel / r.maxTravels[s]};
            SeriesVector wheel;
            evaluatePolynomial(r.travelMm[s], coefficients, wheel);
            smooth(wheel, smoothShock ? 3 : 0, TravelAverageWindow);
            // The percentages must be made before wheel is moved into wheelMm below, which leaves
            // it without its samples. Half of a 150 mm wheel travel, 75 mm, reads as 50 percent.
            if (RunController::narrowChannels()) {
                r.wheelPercent[s] = mmAsPercent(wheel, wheelTravel);
            } else {
                SeriesVector percent;
                mmToPercent(wheel, wheelTravel, percent);
                r.wheelPercent[s] = std::move(percent);
            }
            r.wheelMm[s] = std::move(wheel);
            forwardRate(r.wheelMm[s], r.velocityTime[s], 1.0, r.wheelVelocity[s]);
            // Here the velocity is smoothed before the spikes are removed, the reverse of the
            // order at the sensor.
            if (smoothShock)
                smooth(r.wheelVelocity[s], 2, 3);
            removeSpikes(r.wheelVelocity[s], ReboundSpikeLimit,
                         smoothShock ? ShockCompressionSpikeLimit : CompressionSpikeLimit);
            if (bike) {
                forwardRate(r.wheelVelocity[s], r.velocityTime[s], 1000.0, r.wheelAcceleration[s]);
                r.accelerationTime[s] = r.velocityTime[s];
                r.wheelAcceleration[s] = Functions::movingAverage(r.wheelAcceleration[s], RateAverageWindow);
            }
        }
    }

}

// ---------------------------------------------------------------------------------------
// Range statistics

std::function<SuspensionData::SignedValue()>
SuspensionData::signedStatsValue(double from, double to, int travelType, const FourSeries &time,
                                 const FourSeries &suspension, const FourSeries &wheel, const WholeSigned &kept) const
{
    // Suspension 0's series give the length of all.
    const RelativeRange range = RelativeRange::of(time[0].size(), from, to);
    // 1 the suspension's series, any other the wheel's; 0 the run's current choice.
    const int type = travelType == 0 ? m_owner->choices().travelType : travelType;
    const bool atSensor = type == SuspensionTravel_NS::Suspension;
    const int count = std::min(suspCount(), 4);
    // Shared copies of the series read and of the kept figures: the members are the GUI
    // thread's.
    const FourSeries read = atSensor ? suspension : wheel;
    const WholeSigned known = kept;
    // The closure owns its copies, so it can run on another thread while a newer pass rewrites the
    // members.
    return [range, count, read, known] {
        SignedValue v;
        v.count = count;
        v.read = read;
        // Each suspension's series is read by its own job, which writes only its own slots.
        Functions::Jobs jobs;
        for (int i = 0; i < count; ++i) {
            jobs.emplace_back([&v, &read, &known, range, i] {
                const size_t s = size_t(i);
                const SeriesVector &series = read[s];
                // Tested against each series' own length: a range of 0 to 1000 also covers the
                // whole of a series with 990 samples.
                const bool whole = range.start == 0 && range.end >= series.size();
                // The kept figures describe whole series, so a partial range is computed each
                // time. The same store serves sensor and wheel, which is why the series itself is
                // part of the lookup.
                const SuspensionStatistics::SignedFigures *found =
                    whole ? known[s].find({&series}, 0, series.size()) : nullptr;
                v.figures[s] = found ? *found : SuspensionStatistics::signedFigures(series, range);
                // Marks figures worth keeping. The job does not store them itself because the kept
                // figures belong to the GUI thread.
                v.fresh[s] = whole && !found;
            });
        }
        Functions::runJobs(jobs);
        return v;
    };
}

Functions::Prepared SuspensionData::prepareSignedStats(const std::function<SignedValue()> &compute,
                                                      const std::array<Four SuspensionData::*, 4> &out,
                                                      WholeSigned SuspensionData::*kept)
{
    return Functions::takingOver(compute, [this, out, kept](const SignedValue &v) {
        // All four elements are reset first, so a run with two suspensions shows 0 for elements 2
        // and 3 rather than the figures of a previous run.
        for (Four SuspensionData::*figure : out)
            this->*figure = Four(4, 0.0);
        for (int i = 0; i < v.count; ++i) {
            const size_t s = size_t(i);
            const SuspensionStatistics::SignedFigures &f = v.figures[s];
            (this->*out[0])[i] = f.positiveAvg;
            (this->*out[1])[i] = SuspensionStatistics::compressionPeak(f);
            (this->*out[2])[i] = f.negativeAvg;
            (this->*out[3])[i] = SuspensionStatistics::reboundPeak(f);
            // The figures are stored together with the series they were computed from, the copy
            // carried in the value, and not with the members, which a later pass may have replaced
            // in the meantime.
            if (v.fresh[s])
                (this->*kept)[s].keep({&v.read[s]}, 0, v.read[s].size(), f);
        }
    });
}

std::function<SuspensionData::SignedValue()> SuspensionData::velocityStatsValue(double from, double to,
                                                                               int travelType) const
{
    return signedStatsValue(from, to, travelType, velocityTime, velocity, wheelVelocity, m_wholeVelocity);
}

std::function<SuspensionData::SignedValue()> SuspensionData::accelerationStatsValue(double from, double to,
                                                                                   int travelType) const
{
    return signedStatsValue(from, to, travelType, accelerationTime, acceleration, wheelAcceleration,
                            m_wholeAcceleration);
}

Functions::Prepared SuspensionData::prepareVelocityStats(double from, double to, int travelType)
{
    return prepareSignedStats(velocityStatsValue(from, to, travelType),
                              {&SuspensionData::compressionAvg, &SuspensionData::compressionMax,
                               &SuspensionData::reboundAvg, &SuspensionData::reboundMax},
                              &SuspensionData::m_wholeVelocity);
}

Functions::Prepared SuspensionData::prepareAccelerationStats(double from, double to, int travelType)
{
    return prepareSignedStats(accelerationStatsValue(from, to, travelType),
                              {&SuspensionData::compressionAccAvg, &SuspensionData::compressionAccMax,
                               &SuspensionData::reboundAccAvg, &SuspensionData::reboundAccMax},
                              &SuspensionData::m_wholeAcceleration);
}

std::function<SuspensionData::RangeValue()> SuspensionData::rangeStatisticsValue(double from, double to) const
{
    // Shared copies of the series each suspension's figures read, in the forms the figures
    // take them in.
    struct Held
    {
        SeriesVector time;
        SeriesVector percent;
        StoredSeries mm;
        StoredSeries wheelPercent;
        StoredSeries wheelMm;
        SeriesVector velocity;
        SeriesVector wheelVelocity;
    };
    std::vector<Held> held;
    const int count = suspCount();
    for (int i = 0; i < count; ++i) {
        const size_t s = size_t(i);
        // The values follow the order in which Held declares its fields; several neighbours have
        // the same type, so the compiler would accept two of them swapped.
        held.push_back({suspTime[s], travelPercent[s], travelMm[s], wheelPercent[s], wheelMm[s], velocity[s],
                        wheelVelocity[s]});
    }
    // The velocity averages and peaks take their range from suspension 0's velocity time
    // base (signedStatsValue): the velocity figures here take the same samples.
    const long long velocitySamples = velocityTime[0].size();
    return [held, from, to, velocitySamples] {
        // The series of every suspension and the jumps are read by one set of jobs.
        RangeValue v;
        v.count = int(held.size());
        std::vector<SuspensionStatistics::SuspensionSeries> series;
        // Reserving up front keeps the elements in place while the loop adds more, since jobs
        // queued earlier may refer to them.
        series.reserve(held.size());
        Functions::Jobs jobs;
        for (size_t s = 0; s < held.size(); ++s) {
            const Held &h = held[s];
            series.push_back(
                {h.time, h.percent, h.mm, h.wheelPercent, h.wheelMm, h.velocity, h.wheelVelocity, velocitySamples});
            SuspensionStatistics::addRangeFigureJobs(series.back(), from, to, &v.figures[s], &jobs);
        }
        // Jumps are judged from the travel of suspensions 0 and 1 together. A run with one
        // suspension leaves jumpsCounted false.
        if (held.size() > 1) {
            jobs.emplace_back([&v, &held, from, to] {
                v.jumpsCounted = SuspensionStatistics::countJumps(held[0].time, held[0].percent, held[1].percent,
                                                                  from, to, &v.jumps);
            });
        }
        Functions::runJobs(jobs);
        // Runs after all jobs have ended, because it completes figures that several of them have
        // filled in.
        for (size_t s = 0; s < held.size(); ++s)
            SuspensionStatistics::finishRangeFigures(series[s], &v.figures[s]);
        return v;
    };
}

Functions::Prepared SuspensionData::prepareRangeStatistics(double from, double to)
{
    return Functions::takingOver(rangeStatisticsValue(from, to),
                                 [this](const RangeValue &v) { takeOverRangeStatistics(v); });
}

void SuspensionData::takeOverRangeStatistics(const RangeValue &v)
{
    // A range without a jump count leaves the last one.
    if (v.jumpsCounted)
        jumpCounter = v.jumps;
    for (int i = 0; i < v.count; ++i) {
        const SuspensionStatistics::RangeFigures &f = v.figures[size_t(i)];
        suspTotalStrokeMm[i] = f.suspTotalStrokeMm;
        wheelTotalStrokeMm[i] = f.wheelTotalStrokeMm;
        suspPercAvg[i] = f.suspPercAvg;
        suspMmAvg[i] = f.suspMmAvg;
        wheelPercAvg[i] = f.wheelPercAvg;
        wheelMmAvg[i] = f.wheelMmAvg;
        suspPercMax[i] = f.suspPercMax;
        suspMmMax[i] = f.suspMmMax;
        wheelPercMax[i] = f.wheelPercMax;
        wheelMmMax[i] = f.wheelMmMax;
        suspBottomOuts[i] = f.suspBottomOuts;
        suspCompressionStrokeCounter[i] = f.suspCompressionStrokeCounter;
        suspReboundStrokeCounter[i] = f.suspReboundStrokeCounter;
        // A percentile of a range without samples, or of a velocity sign without enough
        // samples, has no value: it is never the figure of another range.
        const double none = std::numeric_limits<double>::quiet_NaN();
        const bool samples = f.count > 0;
        suspPerc_95thPercentile[i] = samples ? f.suspPerc_95thPercentile : none;
        suspMm_95thPercentile[i] = samples ? f.suspMm_95thPercentile : none;
        wheelPerc_95thPercentile[i] = samples ? f.wheelPerc_95thPercentile : none;
        wheelMm_95thPercentile[i] = samples ? f.wheelMm_95thPercentile : none;
        // Compression and rebound have separate flags, so a range that only compresses can have a
        // value for one and NaN for the other.
        suspCompressionVelocity_95thPercentile[i] =
            f.hasSuspCompressionVelocity ? f.suspCompressionVelocity_95thPercentile : none;
        suspReboundVelocity_95thPercentile[i] = f.hasSuspReboundVelocity ? f.suspReboundVelocity_95thPercentile : none;
        wheelCompressionVelocity_95thPercentile[i] =
            f.hasWheelCompressionVelocity ? f.wheelCompressionVelocity_95thPercentile : none;
        wheelReboundVelocity_95thPercentile[i] =
            f.hasWheelReboundVelocity ? f.wheelReboundVelocity_95thPercentile : none;
    }
}

void SuspensionData::tellShortLeverage(const SuspensionSeries &r, int first, int last) const
{
    const RunMode mode = runMode();
    QStringList named;
    // Seventeen significant digits tell any two doubles apart. A reach of 60 mm and a travel of
    // 62.5 mm of suspension 1 give the key 60/1:62.5, so another table or a different travel is
    // told anew.
    QString key = QString::number(r.tableReach, 'g', 17);
    // The bounds are cut to 0..3, the indices the arrays have.
    for (int index = std::max(first, 0); index < std::min(last, 4); ++index) {
        const double travel = r.travelBeyondTable[size_t(index)];
        if (std::isnan(travel))
            continue;
        key += QStringLiteral("/%1:%2").arg(index).arg(travel, 0, 'g', 17);
        // Each suspension by the name its vehicle gives it.
        QString suspension;
        if (isBikeMode(mode) && index == 1)
            suspension = tr("the shock");
        else if (mode == RunMode::Quad && index == 2)
            suspension = tr("the rear suspension");
        else if (mode == RunMode::Car)
            suspension = std::array<QString, 4>{{tr("the front left suspension"), tr("the front right suspension"),
                                                 tr("the rear left suspension"), tr("the rear right suspension")}}
                             [size_t(index)];
        else
            suspension = tr("suspension %1").arg(index + 1);
        named << tr("%1 (%2 mm)").arg(suspension, QString::number(travel, 'f', 1));
    }
    if (named.isEmpty())
        return;
    {
        // Looking up and inserting under one lock keeps two passes with the same finding from both
        // telling it. The lock is released before the message is shown.
        QMutexLocker lock(&m_shortLeverageMutex);
        if (m_toldShortLeverage.contains(key))
            return;
        m_toldShortLeverage.insert(key);
    }
    const QString reach = QString::number(r.tableReach, 'f', 1);
    const QString run = QFileInfo(m_owner->localRunPath()).fileName();
    // Taking the last name out leaves the others to be joined by commas, giving "A, B and C". If
    // none remain, one suspension is concerned and the singular sentence is used.
    const QString lastNamed = named.takeLast();
    UserPrompts::current().tell(
        named.isEmpty()
            ? tr("The leverage table in use reaches a shock travel of %1 mm, but in the run %2 %3 travels further: "
                 "its wheel values are computed without the table.")
                  .arg(reach, run, lastNamed)
            : tr("The leverage table in use reaches a shock travel of %1 mm, but in the run %2 %3 and %4 travel "
                 "further: their wheel values are computed without the table.")
                  .arg(reach, run, named.join(QStringLiteral(", ")), lastNamed),
        UserPrompts::Icon::Warning);
}

void SuspensionData::releaseSeries()
{
    {
        QMutexLocker lock(&m_shortLeverageMutex);
        // The keys hold no run name, so without this the next run with the same reach and travel
        // would go unreported.
        m_toldShortLeverage.clear();
    }
    m_snapshot.release();
    // Kept figures hold on to the series they were read from, so they are dropped too; otherwise
    // that memory would stay in use.
    for (WholeSigned *kept : {&m_wholeVelocity, &m_wholeAcceleration})
        kept->fill({});
    // Empties the series part alone. The manual zeros remain, and the next first-layer pass
    // decides whether to keep them.
    static_cast<SuspensionSeries &>(*this) = SuspensionSeries();
}

#include "channels/brakesdata.h"

#include "channels/functions.h"
#include "core/cppuilogic.h"
#include "run/runcontroller.h"
#include "run/rundata.h"
#include "run/runinformations.h"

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
} // namespace

BrakesData::BrakesData(RunData *parent)
    : QObject(parent)
    , runData(parent)
    , controller(parent->controller())
{
    // The decoder writes the kinds while it reads; a run that configures fewer brakes than
    // the previous one must not inherit the rest. A read that stops leaves the run on screen
    // with its own kinds.
    connect(controller, &RunController::startLoadingFile, this, [this] {
        m_keptModes = brakeSamplingModes;
        for (QString &mode : brakeSamplingModes)
            mode.clear();
    }, Qt::DirectConnection);
    connect(controller, &RunController::stoppedLoading, this, [this] { brakeSamplingModes = m_keptModes; },
            Qt::DirectConnection);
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

double BrakesData::manualFBrakeMin() const
{
    QMutexLocker lock(&m_seriesMutex);
    const Series &raw = brakesRaw[0];
    return manualFBrakeIndex >= 0 && manualFBrakeIndex < raw.size() ? raw.at(manualFBrakeIndex) : 0.0;
}

double BrakesData::manualRBrakeMin() const
{
    QMutexLocker lock(&m_seriesMutex);
    const Series &raw = brakesRaw[1];
    return manualRBrakeIndex >= 0 && manualRBrakeIndex < raw.size() ? raw.at(manualRBrakeIndex) : 0.0;
}

void BrakesData::clearInputs()
{
    for (int i = 0; i < BrakeSlots; ++i) {
        for (Series *series : {&brakesTime[size_t(i)], &brakesRaw[size_t(i)], &brakesInput[size_t(i)]})
            Functions::clearSeries(*series);
    }
}

void BrakesData::clearResults()
{
    for (int i = 0; i < BrakeSlots; ++i) {
        for (Series *series : {&brakesConvTime[size_t(i)], &brakesConv[size_t(i)], &brakesChartTime[size_t(i)],
                               &brakesChart[size_t(i)]})
            Functions::clearSeries(*series);
    }
}

void BrakesData::startBrakesCalculations()
{
    qDebug().nospace() << "Brakes data received " << QThread::currentThreadId();
    QMutexLocker lock(&m_seriesMutex);
    clearInputs();
    hwRestAvailable = false;

    // A manual zero belongs to the run it was set on.
    manualFBrakeIndex = -1;
    manualRBrakeIndex = -1;
    Q_EMIT manualFBrakeMinChanged();
    Q_EMIT manualRBrakeMinChanged();

    const Series &time = controller->channel(RunController::Time);
    for (int i = 0; i < 2; ++i) {
        brakesTime[size_t(i)] = time;
        brakesInput[size_t(i)] = controller->channel(RunController::Brake1 + i);
        brakesRaw[size_t(i)] = brakesInput[size_t(i)];
    }

    hwRestAvailable = controller->hasCalibration();
    const QVector<double> &calibration = controller->brakeCalibration();
    for (int i = 0; i < BrakeSlots; ++i)
        hwRestLevels[i] = i < calibration.size() ? calibration.at(i) : 0.0;
}

void BrakesData::onStartBrakesCalculations()
{
    qDebug().nospace() << "Start Brakes Calcs " << QThread::currentThreadId();
    {
        QMutexLocker lock(&m_seriesMutex);
        clearResults();
        m_runBrakesType.clear();
        for (int i = 0; i < BrakeSlots && i < controller->count(RunController::BrakeCount); ++i)
            convertBrake(i);
    }
    // Per run: a digital or analog run after a pressure run no longer shows bar.
    writeBrakesType(m_runBrakesType);
    Q_EMIT notifyFinishBrakesCalculation();
}

void BrakesData::convertBrake(int i)
{
    const size_t slot = size_t(i);
    // A counted brake without samples (a PRO channel routed past the copied inputs) has
    // nothing to convert.
    if (brakesInput[slot].isEmpty() || brakesTime[slot].isEmpty())
        return;
    // Always from the input as read, so reruns do not filter the filtered series again.
    brakesRaw[slot] = Functions::movingMedian(brakesInput[slot], 100);
    const Series &x = brakesRaw[slot];
    // One value per sample of the time axis; a shorter input (truncated file) shortens both.
    const int n = std::min(x.size(), brakesTime[slot].size());
    const Series t = brakesTime[slot].mid(0, n);
    const Series samples = x.mid(0, n);

    const QString mode = controller->fwVersion_E() == RunInformations_NS::V3_X_PRO ? brakeSamplingModes[slot]
                                                                                    : controller->samplingMode();
    Series values;
    if (mode == Digital) {
        values = convertDigital(samples);
    } else if (mode == Analog) {
        int zeroIndex = -1;
        if (!hwRestAvailable && i == 0)
            zeroIndex = manualFBrakeIndex;
        else if (!hwRestAvailable && i == 1)
            zeroIndex = manualRBrakeIndex;
        double rest = 0.0;
        double zero = 0.0;
        analogLevels(samples, zeroIndex, hwRestAvailable, hwRestLevels.at(i), &rest, &zero);
        values = convertAnalog(samples, rest, zero);
    } else if (mode == Pressure) {
        qDebug() << "PRESSURE BRAKES LOADING";
        values = convertPressure(samples);
        m_runBrakesType = Pressure;
    } else if (mode == Haltrive) {
        qDebug() << "HALTRIVE BRAKES LOADING on index" << i;
        brakesChartTime[slot] = t;
        brakesChart[slot] = convertHaltrive(samples);
        m_runBrakesType = Haltrive;
        return;
    } else {
        return;
    }
    if (m_runBrakesType.isEmpty())
        m_runBrakesType = mode;
    brakesConvTime[slot] = t;
    brakesConv[slot] = values;
    brakesChartTime[slot] = t;
    brakesChart[slot] = values;
}

void BrakesData::writeBrakesType(const QString &type)
{
    // The singleton guards its value and emits only when the stored text changes, so the
    // main and the comparison run may both write it.
    CppUiLogic::instance()->setBrakesType(type);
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
    const int n = x.size();
    *rest = 0.0;
    *zero = 0.0;
    if (n == 0)
        return;

    Series sorted = x;
    std::sort(sorted.begin(), sorted.end());
    const int d = n <= 100 ? 1 : n <= 5000 ? 100 : n <= 50000 ? 4900 : 20000;
    // The d values just below the 200 highest; the window is clamped into short series.
    const int first = clampIndex(static_cast<long long>(n) - d - 200, n);
    const int last = clampIndex(static_cast<long long>(n) - 201, n);
    *rest = Functions::meanOf(sorted.cbegin() + first, sorted.cbegin() + std::max(first, last) + 1);

    double automatic;
    if (n - 51 >= 50)
        automatic = *std::min_element(x.cbegin() + 50, x.cbegin() + (n - 50));
    else
        automatic = x.at(clampIndex(50, n));

    if (hwRest) {
        *rest = hwRestLevel;
        *zero = automatic;
    } else if (zeroIndex != -1) {
        *zero = x.at(clampIndex(zeroIndex, n));
    } else {
        *zero = automatic;
    }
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

void BrakesData::setManualZero(int *index, double ratio, void (BrakesData::*changed)())
{
    if (ratio == -1.0) {
        if (*index == -1)
            return;
        *index = -1;
    } else {
        // The row of the ratio inside the current selection window of the time column; the
        // end of the window (ratio 1 over the whole run) is the last sample.
        QMutexLocker lock(&m_seriesMutex);
        const int n = brakesTime[0].size();
        lock.unlock();
        if (n == 0 || std::isnan(ratio))
            return;
        const CppUiLogic *ui = CppUiLogic::instance();
        const double from = n * ui->selectionFromAxis();
        const double to = n * ui->selectionToAxis();
        const double position = from + (to - from) * ratio;
        if (!std::isfinite(position))
            return;
        const int row = clampIndex(static_cast<long long>(position), n);
        if (row == *index)
            return;
        *index = row;
    }
    Q_EMIT(this->*changed)();
    onStartBrakesCalculations();
}

void BrakesData::brakeStatsInRange(int from, int to)
{
    QMutexLocker lock(&m_seriesMutex);
    brakeAvg.fill(0.0, BrakeSlots);
    brakeMax.fill(0.0, BrakeSlots);
    for (int i = 0; i < BrakeSlots && i < controller->count(RunController::BrakeCount); ++i) {
        const Series &values = brakesChart[size_t(i)];
        if (to <= from) {
            brakeAvg[i] = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        // Indices past a shorter series (a brake without samples) take no part.
        const int first = std::max(from, 0);
        const int end = std::min(to, values.size());
        double sum = 0.0;
        double maximum = 0.0;
        for (int k = first; k < end; ++k) {
            sum += values.at(k);
            maximum = k == first ? values.at(k) : std::max(maximum, values.at(k));
        }
        brakeAvg[i] = sum / double(to - from);
        brakeMax[i] = maximum;
    }
}

void BrakesData::brakeUsageInRange(int from, int to)
{
    QMutexLocker lock(&m_seriesMutex);
    brakeTotalTime.fill(0.0, BrakeSlots);
    brakeLongestTime.fill(0.0, BrakeSlots);
    for (int i = 0; i < BrakeSlots && i < controller->count(RunController::BrakeCount); ++i) {
        double total = 0.0;
        double longest = 0.0;
        usage(brakesChart[size_t(i)], brakesChartTime[size_t(i)], from, to, &total, &longest);
        brakeTotalTime[i] = total;
        brakeLongestTime[i] = longest;
    }
}

void BrakesData::usage(const Series &values, const Series &time, int from, int to, double *total, double *longest)
{
    const int end = std::min({to, values.size(), time.size()});
    double current = 0.0;
    *total = 0.0;
    *longest = 0.0;
    for (int k = std::max(from, 0) + 1; k < end; ++k) {
        const double p = values.at(k - 1);
        const double c = values.at(k);
        if (c >= UsageThreshold && p > UsageThreshold) {
            const double dt = time.at(k) - time.at(k - 1);
            current += dt;
            *total += dt;
        } else if (c < UsageThreshold && p >= UsageThreshold) {
            // An interval still open at the end of the range is not a longest one.
            *longest = std::max(*longest, current);
            current = 0.0;
        }
    }
}

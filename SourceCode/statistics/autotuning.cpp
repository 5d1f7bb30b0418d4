#include "statistics/autotuning.h"

#include "core/propertyassign.h"

#include "channels/suspensiondata.h"
#include "core/globalconstants.h"
#include "channels/runchannels.h"
#include "runfile/readfacts.h"
#include "runfile/runcontroller.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaEnum>
#include <QPointer>
#include <QStringList>

#include <cmath>
#include <functional>

namespace {

constexpr int NotGraded = -3;

using Metrics = AutoTuning::Metrics;

// The graded figures from the range statistics: the fork is suspension 0 in % of its travel,
// the shock suspension 1 in % of the rear wheel's travel; a suspension the run lacks gives
// zeros, as never computed figures are.
Metrics metricsOf(const SuspensionData::RangeValue &travel, const SuspensionData::SignedValue &velocity)
{
    Metrics m{};
    for (int e = 0; e < 2; ++e) {
        const size_t k = size_t(e);
        if (e < travel.count) {
            const SuspensionStatistics::RangeFigures &f = travel.figures[k];
            m[AutoTuning::DynamicSag][k] = e == 0 ? f.suspPercAvg : f.wheelPercAvg;
            m[AutoTuning::BottomOut][k] = e == 0 ? f.suspPercMax : f.wheelPercMax;
        }
        if (e < velocity.count) {
            const SuspensionStatistics::SignedFigures &f = velocity.figures[k];
            m[AutoTuning::CompressionHighSpeed][k] = SuspensionStatistics::compressionPeak(f);
            m[AutoTuning::CompressionLowSpeed][k] = f.positiveAvg;
            m[AutoTuning::ReboundHighSpeed][k] = SuspensionStatistics::reboundPeak(f);
            m[AutoTuning::ReboundLowSpeed][k] = f.negativeAvg;
        }
    }
    return m;
}

template <typename Enum>
QString enumeratorName(int value)
{
    const char *key = QMetaEnum::fromType<Enum>().valueToKey(value);
    return key ? QString::fromLatin1(key) : QString::number(value);
}

} // namespace

AutoTuning::AutoTuning(RunChannels *mainData, QObject *parent)
    : QObject(parent)
    , m_mainData(mainData)
    // Thresholds t0..t3 per metric: travel figures in % of travel, velocities in mm/s.
    , m_beginner{{{28, 30, 35, 37},
                  {85, 88, 92, 95},
                  {2000, 3000, 4000, 5000},
                  {200, 300, 400, 500},
                  {1500, 1800, 2100, 2400},
                  {200, 300, 400, 500}}}
    , m_intermediate{{{24, 27, 32, 35},
                      {88, 90, 94, 97},
                      {2500, 3000, 5000, 6000},
                      {300, 400, 500, 600},
                      {1700, 2100, 2400, 2700},
                      {300, 350, 450, 500}}}
    , m_advanced{{{19, 22, 28, 33},
                  {90, 92, 95, 98},
                  {3000, 4000, 6000, 7000},
                  {400, 550, 700, 800},
                  {2100, 2500, 2900, 3200},
                  {400, 450, 550, 600}}}
    , m_gravityFactors{{1.0, 1.0, 1.0, 1.0, 1.0, 1.0}}
    , m_crossCountryFactors{{0.9, 0.9, 0.9, 0.9, 0.9, 0.9}}
    , m_motocrossFactors{{0.9, 0.9, 0.9, 0.9, 0.9, 0.9}}
    , m_enduroFactors{{1.0, 1.0, 1.0, 1.0, 1.0, 1.0}}
    , m_roughFactors{{1.0, 1.0, 1.0, 1.0, 1.0, 1.0}}
    , m_smoothFactors{{0.95, 0.95, 0.85, 0.95, 0.95, 0.95}}
{
    for (int k = 0; k < 2 * MetricCount; ++k)
        m_valuesList.append(NotGraded);
    // The grades belong to the run they were computed for: another run on screen shows none
    // until it is tuned. A read that ends without a file leaves the run, and its grades.
    if (m_mainData) {
        connect(m_mainData->controller(), &RunController::readTakenOver, this,
                [this](const ReadFacts &, bool showsRun) {
                    if (showsRun)
                        forgetGrades();
                });
    }
}

void AutoTuning::forgetGrades()
{
    m_metrics = Metrics{};
    for (auto &grades : m_grades)
        grades.fill(NotGraded);
    for (auto &epochs : m_gradedEpochs)
        epochs.fill(0);
    buildValuesList();
}

QVariantList AutoTuning::valuesList() const
{
    return m_valuesList;
}

void AutoTuning::setValuesList(const QVariantList &values)
{
    assignProperty(this, m_valuesList, values, &AutoTuning::valuesListChanged);
}

bool AutoTuning::syncSelec() const
{
    return m_syncSelec;
}

void AutoTuning::setSyncSelec(bool sync)
{
    assignProperty(this, m_syncSelec, sync, &AutoTuning::syncSelecChanged);
}

int AutoTuning::riderLevel() const
{
    return m_riderLevel;
}

void AutoTuning::setRiderLevel(int level)
{
    assignProperty(this, m_riderLevel, level, &AutoTuning::riderLevelChanged);
}

int AutoTuning::discipline() const
{
    return m_discipline;
}

void AutoTuning::setDiscipline(int discipline)
{
    assignProperty(this, m_discipline, discipline, &AutoTuning::disciplineChanged);
}

int AutoTuning::terrain() const
{
    return m_terrain;
}

void AutoTuning::setTerrain(int terrain)
{
    assignProperty(this, m_terrain, terrain, &AutoTuning::terrainChanged);
}

void AutoTuning::tune()
{
    // The range results of SuspensionData belong to whoever called last (the summary, the
    // selection statistics): the advice computes its own, over its own range, first.
    requestStatistics();
}

bool AutoTuning::Request::operator==(const Request &other) const
{
    // A ratio that is not a number stays the same input, so a request is not made forever.
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    return same(from, other.from) && same(to, other.to) && travelType == other.travelType &&
           epoch == other.epoch && generation == other.generation;
}

AutoTuning::Request AutoTuning::currentRequest() const
{
    const RunChoices choices = m_mainData ? m_mainData->choices() : RunChoices();
    Request r;
    if (m_syncSelec) {
        r.from = choices.selectionFrom;
        r.to = choices.selectionTo;
    }
    r.travelType = choices.travelType;
    const SuspensionData *suspension = m_mainData ? m_mainData->suspensionData() : nullptr;
    r.epoch = m_mainData ? m_mainData->loadEpoch() : 0;
    r.generation = suspension ? suspension->passesTakenOver() : 0;
    return r;
}

void AutoTuning::requestStatistics()
{
    const quint64 serial = ++m_serial;
    SuspensionData *suspension = m_mainData ? m_mainData->suspensionData() : nullptr;
    if (!suspension) {
        gradeMetrics(Metrics{});
        Q_EMIT tuneFinished(true);
        return;
    }
    const Request asked = currentRequest();
    // The velocity series follow the user's travel type (the view shows wheel values); a type
    // of 0 (none chosen) reads the wheel's, as any type but the suspension's.
    const int travelType = asked.travelType == 0 ? SuspensionTravel_NS::Wheel : asked.travelType;
    const std::function<SuspensionData::SignedValue()> velocity =
        suspension->velocityStatsValue(asked.from, asked.to, travelType);
    const std::function<SuspensionData::RangeValue()> travel = suspension->rangeStatisticsValue(asked.from, asked.to);
    const QPointer<AutoTuning> self(this);
    m_mainData->runCopyReadingTask([self, serial, asked, velocity, travel] {
        const Metrics metrics = metricsOf(travel(), velocity());
        // Delivered through the application object, which outlives this one.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, serial, asked, metrics] {
                if (self)
                    self->takeOver(serial, asked, metrics);
            },
            Qt::QueuedConnection);
    });
}

void AutoTuning::takeOver(quint64 serial, const Request &asked, const Metrics &metrics)
{
    if (serial != m_serial)
        return; // a newer request follows
    const Request now = currentRequest();
    if (asked.epoch != now.epoch) {
        Q_EMIT tuneFinished(false);
        return;
    }
    // The range, the travel type or the series changed while the task ran: asked again.
    if (!(asked == now)) {
        requestStatistics();
        return;
    }
    gradeMetrics(metrics);
    Q_EMIT tuneFinished(true);
}

void AutoTuning::gradeMetrics(const Metrics &metrics)
{
    using namespace AutoTuning_NS;
    qInfo().noquote() << QStringLiteral("Auto tuning %1 %2 %3")
                             .arg(enumeratorName<RiderLevel>(m_riderLevel), enumeratorName<Terrain>(m_terrain),
                                  enumeratorName<Discipline>(m_discipline));

    m_metrics = metrics;
    m_gradingEpoch = m_mainData ? m_mainData->loadEpoch() : 0;

    m_factors.fill(1.0);
    logFactors(1);

    const Factors &byDiscipline = m_discipline == CrossCountry ? m_crossCountryFactors
                                : m_discipline == Motocross    ? m_motocrossFactors
                                : m_discipline == Enduro       ? m_enduroFactors
                                                               : m_gravityFactors;
    for (int m = 0; m < MetricCount; ++m)
        m_factors[size_t(m)] *= byDiscipline[size_t(m)];
    logFactors(2);

    const Factors &byTerrain = m_terrain == 0 ? m_roughFactors : m_smoothFactors;
    for (int m = 0; m < MetricCount; ++m)
        m_factors[size_t(m)] *= byTerrain[size_t(m)];
    logFactors(3);

    qDebug().noquote() << QStringLiteral("Auto tuning before ");

    switch (m_riderLevel) {
    case Beginner:
        gradeBeginner();
        break;
    case Intermediate:
        gradeIntermediate();
        break;
    case Advanced:
        gradeAdvanced();
        break;
    default:
        break;
    }

    buildValuesList();
}

void AutoTuning::toggleSyncSelection()
{
    setSyncSelec(!m_syncSelec);
    tune();
}

void AutoTuning::updateCalcs()
{
    if (!m_syncSelec)
        return;
    tune();
}

void AutoTuning::logFactors(int step) const
{
    QStringList factors;
    for (double f : m_factors)
        factors.append(QString::number(f));
    qDebug().noquote() << QStringLiteral("Auto tuning multiplation factor %1 %2").arg(step).arg(factors.join(' '));
}

void AutoTuning::grade(const ThresholdTable &table)
{
    for (int e = 0; e < 2; ++e) {
        const size_t k = size_t(e);
        for (int m = 0; m < MetricCount; ++m) {
            const size_t i = size_t(m);
            // Sag and bottom-out are graded signed, velocities by their magnitude.
            const double x = m <= BottomOut ? m_metrics[i][k] : std::fabs(m_metrics[i][k]);
            const double f = m_factors[i];
            const double t0 = table[i][0] * f;
            const double t1 = table[i][1] * f;
            const double t2 = table[i][2] * f;
            const double t3 = table[i][3] * f;
            int &g = m_grades[i][k];
            quint64 &gradedIn = m_gradedEpochs[i][k];
            // A NaN passes no test and keeps the grade it had, but only a grade of this same
            // run: a figure without a value never shows another run's grade.
            if (std::isnan(x)) {
                if (gradedIn != m_gradingEpoch)
                    g = NotGraded;
                continue;
            }
            gradedIn = m_gradingEpoch;
            if (x < t0)
                g = -2;
            if (x >= t0 && x < t1)
                g = -1;
            if (x >= t1 && x <= t2)
                g = 0;
            if (x > t2 && x <= t3)
                g = 1;
            if (x > t3)
                g = 2;
        }
    }
}

void AutoTuning::gradeBeginner()
{
    grade(m_beginner);
}

void AutoTuning::gradeIntermediate()
{
    grade(m_intermediate);
}

void AutoTuning::gradeAdvanced()
{
    grade(m_advanced);
}

void AutoTuning::buildValuesList()
{
    QVariantList values;
    values.reserve(2 * MetricCount);
    for (int m = 0; m < MetricCount; ++m) {
        values.append(m_grades[size_t(m)][0]);
        values.append(m_grades[size_t(m)][1]);
    }
    setValuesList(values);
}

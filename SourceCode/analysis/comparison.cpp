#include "analysis/comparison.h"

#include "core/propertyassign.h"
#include "core/userprompts.h"
#include "runfile/runcontroller.h"
#include "runfile/runread.h"

#include "channels/gpsdata.h"
#include "channels/speeddata.h"
#include "run/run.h"
#include "run/rundata.h"
#include "charts/rundatamodel.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

// Walks one run's distance series with a forward-only cursor. Once a metre is not found
// nothing past the cursor exceeds it, so no larger metre can be found either: the cursor is
// then exhausted and later searches are skipped with the same result as a rescan.
class MetreCursor
{
public:
    MetreCursor(const SeriesVector &distance, const SeriesVector &time, int shift)
        : m_distance(distance), m_time(time), m_shift(shift), m_size(distance.size())
    {
    }

    // Time at the first index from the cursor whose (shifted) distance exceeds metre; the
    // previous time when there is none.
    double timeAt(double metre)
    {
        if (m_exhausted)
            return m_found;
        for (int j = m_cursor; j < m_size; ++j) {
            if (valueAt(j) > metre) {
                m_cursor = j;
                m_found = j < m_time.size() ? m_time[j] : m_found;
                return m_found;
            }
        }
        m_exhausted = true;
        return m_found;
    }

private:
    double valueAt(int i) const
    {
        const qint64 source = qint64(i) - m_shift;
        return source >= 0 && source < m_size ? m_distance[int(source)] : 0.0;
    }

    const SeriesVector &m_distance;
    const SeriesVector &m_time;
    const qint64 m_shift;
    const int m_size;
    int m_cursor = 0;
    double m_found = 0.0;
    bool m_exhausted = false;
};

} // namespace

Comparison::Comparison(RunData *mainData, RunData *comparData, Run *parent)
    : QObject(parent)
    , m_mainData(mainData)
    , m_comparData(comparData)
{
}

void Comparison::loadComparisonRun(const QUrl &url, const QString &title, const QString &question)
{
    if (!m_comparData)
        return;
    m_comparData->setNextReadGate([this, title, question](const RunRead &read) {
        // Without the main run's track or the file's, there is no overlap to ask about.
        if (!m_mainData || !m_mainData->isOpen() || !m_mainData->model() || !runHasDistance(0, false))
            return true;
        const QRectF track = GpsValues::trackBox(read, read.deviceType, read.fwVersion);
        if (track.isNull())
            return true;
        return acceptsOverlap(RunDataModel::runOverlap(m_mainData->model()->gpsBox(), track), title, question);
    });
    m_comparData->controller()->invokeRead(url);
    // A file refused before any read (an open-mode run) leaves no gate for a later read.
    m_comparData->setNextReadGate(nullptr);
}

bool Comparison::acceptsOverlap(double percentage, const QString &title, const QString &question) const
{
    if (!(percentage < 90.0))
        return true;
    UserPrompts::Message ask;
    ask.title = title;
    ask.text = question.arg(qint64(std::trunc(percentage)));
    ask.icon = UserPrompts::Icon::Warning;
    ask.buttons = UserPrompts::Buttons::YesNo;
    return UserPrompts::current().ask(ask);
}

void Comparison::setDistance(double distance)
{
    assignProperty(this, m_distance, distance, &Comparison::distanceChanged);
}

double Comparison::getRunDistance(const SeriesVector &values)
{
    for (int i = values.size() - 1; i >= 0; --i) {
        if (values[i] > 0)
            return values[i];
    }
    qWarning() << "double Comparison::getRunDistance(QVector<double>&)"
               << "This vector does not contain any positive data!";
    return -1;
}

double Comparison::getMinDistance(const SeriesVector &distance1, const SeriesVector &distance2)
{
    const double d1 = getRunDistance(distance1);
    const double d2 = getRunDistance(distance2);
    if (d1 == -1 || d2 == -1)
        qWarning() << "double Comparison::getMinDistance(QVector<double>&, QVector<double>&)"
                   << "One or both of the runs does not contain any relevant data.";
    return d2 < d1 ? d2 : d1;
}

QVector<double> Comparison::commonAxis(double d)
{
    QVector<double> axis;
    axis.reserve(d > 1 ? int(std::ceil(d)) : 1);
    axis.append(0);
    for (int k = 1; d > k; ++k)
        axis.append(k);
    return axis;
}

QVector<double> Comparison::deltaTimes(const SeriesVector &distance1, const SeriesVector &time1,
                                       const SeriesVector &distance2, const SeriesVector &time2,
                                       double d, int shift)
{
    QVector<double> delta;
    delta.reserve(d > 0 ? int(d) + 1 : 1);
    MetreCursor run1(distance1, time1, 0);
    MetreCursor run2(distance2, time2, shift);
    for (int t = 0; d > t; ++t) {
        const double w1 = run1.timeAt(t);
        const double w2 = run2.timeAt(t);
        delta.append(w2 - w1);
    }
    return delta;
}

void Comparison::updateFromSeries(const SeriesVector &distance1, const SeriesVector &time1,
                                  const SeriesVector &distance2, const SeriesVector &time2,
                                  int shift)
{
    m_distanceRun1 = distance1;
    m_timeRun1 = time1;
    m_distanceRun2 = distance2;
    m_timeRun2 = time2;

    const bool mismatch = m_distanceRun1.size() != m_timeRun1.size()
                          || m_distanceRun2.size() != m_timeRun2.size();
    if (mismatch)
        qWarning() << "void Comparison::updateDeltaTime(bool)"
                   << "Distance and time vectors are not the same size.";

    // The main run alone (no run compared yet): the charts show it over its own distance, and
    // there is no delta; a run without distance from the source has none (-1), which is no
    // fault of a comparison.
    if (!m_runCompared && m_distanceRun2.isEmpty() && !mismatch) {
        int last = m_distanceRun1.size() - 1;
        while (last >= 0 && !(m_distanceRun1[last] > 0))
            --last;
        m_commonDistanceAxis.clear();
        m_deltaTime.clear();
        setDistance(last >= 0 ? m_distanceRun1[last] : -1.0);
        return;
    }

    const double d = getMinDistance(m_distanceRun1, m_distanceRun2);
    qDebug() << "MIN DISTANCE" << d;
    setDistance(d);

    if (d == -1 || mismatch) {
        qWarning() << "void Comparison::updateDeltaTime(bool)" << "Delta time calculation aborted!";
        // An old result would be shown for runs it does not belong to.
        m_commonDistanceAxis.clear();
        m_deltaTime.clear();
        ++m_revision;
        Q_EMIT deltaTimeChanged();
        return;
    }

    m_commonDistanceAxis = commonAxis(d);
    m_deltaTime = deltaTimes(m_distanceRun1, m_timeRun1, m_distanceRun2, m_timeRun2, d, shift);
    ++m_revision;
    Q_EMIT deltaTimeChanged();
}

bool Comparison::runHasDistance(int run, bool useSpeedSensor) const
{
    const RunData *data = run == 0 ? m_mainData : run == 1 ? m_comparData : nullptr;
    if (!data || !data->isOpen())
        return false;
    SeriesVector distance;
    if (useSpeedSensor) {
        if (data->speedData())
            distance = data->speedData()->getDistance(0);
    } else if (data->gpsData()) {
        distance = data->gpsData()->getFullDistance();
    }
    return std::any_of(distance.cbegin(), distance.cend(), [](double d) { return d > 0; });
}

void Comparison::updateDeltaTime(bool useSpeedSensor)
{
    SeriesVector series[4];
    // Without a run compared, the main run alone.
    RunData *runs[2] = {m_mainData, m_comparData && m_comparData->isOpen() ? m_comparData : nullptr};
    m_runCompared = runs[1] != nullptr;
    for (int r = 0; r < 2; ++r) {
        RunData *run = runs[r];
        if (!run)
            continue;
        if (useSpeedSensor) {
            if (run->speedData()) {
                series[2 * r] = run->speedData()->getDistance(0);
                series[2 * r + 1] = run->speedData()->getSpeedTime(0);
            }
        } else if (run->gpsData()) {
            series[2 * r] = run->gpsData()->getFullDistance();
            series[2 * r + 1] = run->gpsData()->getFullTime();
        }
    }
    // The row shift belongs to the comparison run's table model.
    int shift = 0;
    if (m_comparData && m_comparData->model())
        shift = m_comparData->model()->property("shiftValue").toInt();
    updateFromSeries(series[0], series[1], series[2], series[3], shift);
}

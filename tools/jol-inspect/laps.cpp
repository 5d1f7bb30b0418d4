/*
 * Takes distance and time series from the main run, compares two such pairs, and drives a lap
 * finder from a lap file without a dialog. comparedSeries reads whatever the main run holds at the
 * call, so the first run's series have to be taken before a second run is opened. comparison then
 * works on the passed series alone.
 */
#include "laps.h"

#include "channels/gpsdata.h"
#include "channels/speeddata.h"
#include "computed.h"
#include "app/jol.h"
#include "core/userprompts.h"
#include "run/run.h"
#include "run/rundata.h"
#include "analysis/comparison.h"
#include "analysis/lapfinder.h"

#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>

namespace inspect {

namespace {

// Answers the lap manager's open dialog with one file; declines anything else.
class FileAnswer final : public UserPrompts
{
public:
    // install() returns the prompts active until now; the destructor puts them back, so the
    // replacement ends with this object's scope.
    explicit FileAnswer(const QString &path) : m_path(path), m_previous(UserPrompts::install(this)) {}
    ~FileAnswer() override { UserPrompts::install(m_previous); }
    QString askSavePath(const FileRequest &) override { return {}; }
    QString askOpenPath(const FileRequest &) override { return m_path; }
    bool ask(const Message &) override { return false; }
    void tell(const Message &) override {}

private:
    QString m_path;
    UserPrompts *m_previous;
};

QJsonArray numbers(const QVector<double> &values)
{
    QJsonArray out;
    for (double v : values)
        out.append(figure(v));
    return out;
}

} // namespace

ComparedSeries comparedSeries(bool speedSensor)
{
    const RunData *data = Jol::instance()->run()->mainData();
    // A run without the chosen channel class gives two empty series.
    if (speedSensor)
        return data->speedData() ? ComparedSeries{data->speedData()->getDistance(0), data->speedData()->getSpeedTime(0)}
                                 : ComparedSeries{};
    return data->gpsData() ? ComparedSeries{data->gpsData()->getFullDistance(), data->gpsData()->getFullTime()}
                           : ComparedSeries{};
}

QJsonObject comparison(const ComparedSeries &run1, const ComparedSeries &run2, int shift)
{
    Comparison comparison(nullptr, nullptr, nullptr);
    comparison.updateFromSeries(run1.distance, run1.time, run2.distance, run2.time, shift);
    const QVector<double> &delta = comparison.deltaTime();
    QJsonObject out;
    out.insert("distance", figure(comparison.distance()));
    out.insert("shift", shift);
    out.insert("axisLength", comparison.commonDistanceAxis().size());
    // For an empty delta both iterators equal cend() and must not be dereferenced, hence the
    // isEmpty() tests below, which give null.
    const auto [lowest, highest] = std::minmax_element(delta.cbegin(), delta.cend());
    out.insert("deltaMin", delta.isEmpty() ? QJsonValue() : figure(*lowest));
    out.insert("deltaMax", delta.isEmpty() ? QJsonValue() : figure(*highest));
    out.insert("deltaLast", delta.isEmpty() ? QJsonValue() : figure(delta.last()));
    return out;
}

QJsonObject laps(LapFinder *finder, const QString &file)
{
    QJsonObject out;
    out.insert("file", file);
    bool loaded = false;
    {
        // A deleteSplits signal during the load is what counts as loaded. The lambda refers to a
        // local variable, so it must be disconnected before this function returns, as the finder
        // lives on.
        const QMetaObject::Connection seen = QObject::connect(finder, &LapFinder::deleteSplits, [&loaded] { loaded = true; });
        FileAnswer answer(QFileInfo(file).absoluteFilePath());
        finder->loadDataValues();
        QObject::disconnect(seen);
    }
    out.insert("loaded", loaded);
    // The comma runs updateSplits() first and drops its result; extractLaps() alone decides.
    // Without a load neither runs, and the tables below show what the finder holds anyway.
    const bool applied = loaded && (finder->updateSplits(), finder->extractLaps());
    out.insert("applied", applied);
    out.insert("isOpenLap", finder->isOpenLap());
    out.insert("laps", QJsonArray::fromVariantList(finder->laps()));
    out.insert("splits", QJsonArray::fromVariantList(finder->splits()));
    out.insert("deltaSplits", QJsonArray::fromVariantList(finder->deltaSplits()));
    out.insert("lapsAccumulated", numbers(finder->lapsAccumulated()));
    out.insert("splitsAccumulated", numbers(finder->splitsAccumulated()));
    return out;
}

} // namespace inspect

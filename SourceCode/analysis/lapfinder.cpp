/*
 * Times the laps and splits of a run by the lines laid across its GPS track. Setters and split
 * points collect the lines, and updateSplits turns edited split points into m_splitLines, which
 * must happen before extractLaps for the edit to count. extractLaps passes track and lines to
 * lapwalk::walk, stores the result and rebuilds the bands; extractSplitsForLap later shows one lap
 * from the times that walk left. Loading a definition replaces the lines without timing them, and
 * clearData empties lines and results for the next run.
 */
#include "analysis/lapfinder.h"

#include "channels/gpsdata.h"
#include "core/datafields.h"
#include "charts/rundatamodel.h"
#include "core/cppuilogic.h"
#include "core/propertyassign.h"
#include "core/settings.h"
#include "core/userprompts.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "analysis/lapfile.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Latitude 0, longitude 0 marks a split end that is not drawn, so a real split end exactly there
// counts as missing. A default QGeoCoordinate() is invalid and does not equal it, which is why
// resets write (0, 0) explicitly.
bool unset(const QGeoCoordinate &c)
{
    return c == QGeoCoordinate(0, 0);
}

// x is the latitude, so the point's members go to the constructor in their own order.
QGeoCoordinate coordinate(const QPointF &p)
{
    return QGeoCoordinate(p.x(), p.y());
}

} // namespace

LapFinder::LapFinder(RunData *mainData, Run *parent)
    : QObject(parent)
    , m_mainData(mainData)
    , m_run(parent)
{
}

void LapFinder::setIsOpenLap(bool value) { assignProperty(this, m_isOpenLap, value, &LapFinder::isOpenLapChanged); }
void LapFinder::setActive(bool value) { assignProperty(this, m_active, value, &LapFinder::activeChanged); }
void LapFinder::setSize(int value) { assignProperty(this, m_size, value, &LapFinder::sizeChanged); }
void LapFinder::setSizeOfSplits(int value) { assignProperty(this, m_sizeOfSplits, value, &LapFinder::sizeOfSplitsChanged); }
// Moving a line end times nothing by itself; the stored laps belong to the old line until
// extractLaps runs.
void LapFinder::setStartP1(const QPointF &value) { assignProperty(this, m_startP1, value, &LapFinder::startP1Changed); }
void LapFinder::setStartP2(const QPointF &value) { assignProperty(this, m_startP2, value, &LapFinder::startP2Changed); }
void LapFinder::setEndP1(const QPointF &value) { assignProperty(this, m_endP1, value, &LapFinder::endP1Changed); }
void LapFinder::setEndP2(const QPointF &value) { assignProperty(this, m_endP2, value, &LapFinder::endP2Changed); }
void LapFinder::setSplitP1(const QPointF &value) { assignProperty(this, m_splitP1, value, &LapFinder::splitP1Changed); }
void LapFinder::setSplitP2(const QPointF &value) { assignProperty(this, m_splitP2, value, &LapFinder::splitP2Changed); }
void LapFinder::setLaps(const QVariantList &value) { assignProperty(this, m_laps, value, &LapFinder::lapsChanged); }
void LapFinder::setSplits(const QVariantList &value) { assignProperty(this, m_splits, value, &LapFinder::splitsChanged); }
void LapFinder::setDeltaSplits(const QVariantList &value) { assignProperty(this, m_deltaSplits, value, &LapFinder::deltaSplitsChanged); }
void LapFinder::setLapsAccumulated(const QVector<double> &value) { assignProperty(this, m_lapsAccumulated, value, &LapFinder::lapsAccumulatedChanged); }
void LapFinder::setSplitsAccumulated(const QVector<double> &value) { assignProperty(this, m_splitsAccumulated, value, &LapFinder::splitsAccumulatedChanged); }

// An index out of range gives an invalid coordinate, which a caller can tell from the valid (0, 0)
// of a split not drawn.
QGeoCoordinate LapFinder::splitPointP1(int index) const
{
    return index >= 0 && index < MaxSplits ? m_splitPointsP1[index] : QGeoCoordinate();
}

QGeoCoordinate LapFinder::splitPointP2(int index) const
{
    return index >= 0 && index < MaxSplits ? m_splitPointsP2[index] : QGeoCoordinate();
}

// Changes the point only: m_splitLines, which is what gets timed and saved, follows at the next
// updateSplits. An index out of range is ignored.
void LapFinder::updateSplitPointP1(int index, const QGeoCoordinate &coord)
{
    if (index >= 0 && index < MaxSplits)
        m_splitPointsP1[index] = coord;
}

void LapFinder::updateSplitPointP2(int index, const QGeoCoordinate &coord)
{
    if (index >= 0 && index < MaxSplits)
        m_splitPointsP2[index] = coord;
}

// Rebuilds the list from scratch and skips splits with an end missing, so line and point indexes
// can differ: with points 0 and 2 drawn and 1 not, the lines are 0 and 1.
void LapFinder::updateSplits()
{
    m_splitLines.clear();
    for (int i = 0; i < MaxSplits; ++i) {
        const QGeoCoordinate &p1 = m_splitPointsP1[i];
        const QGeoCoordinate &p2 = m_splitPointsP2[i];
        if (!unset(p1) && !unset(p2))
            m_splitLines.append(QLineF(p1.latitude(), p1.longitude(), p2.latitude(), p2.longitude()));
    }
}

// Without GPS data the default track is returned, and extractLaps still walks it and reports by
// the outcome.
lapwalk::Track LapFinder::track() const
{
    lapwalk::Track t;
    if (!m_mainData || !m_mainData->gpsData())
        return t;
    const GpsData *gps = m_mainData->gpsData();
    t.time = gps->getTime();
    t.latitude = gps->getLatitude();
    t.longitude = gps->getLongitude();
    t.distance = gps->getDistance();
    // Keeps the step at 1 or more, whatever the GPS data reports.
    t.step = std::max(1, gps->getSampleStep());
    return t;
}

// Uses the difference of the last and first time, so a time base from 12 to 72 gives 60. Fewer
// than two samples, or no controller, give 0.
double LapFinder::runDuration() const
{
    if (!m_mainData || !m_mainData->controller())
        return 0;
    const SeriesVector &time = m_mainData->controller()->channel(RunController::Time).doublesVector();
    return time.size() < 2 ? 0 : time.last() - time.first();
}

bool LapFinder::extractLaps()
{
    setSize(0);
    setSizeOfSplits(0);
    m_laps.clear();
    m_splits.clear();
    m_deltaSplits.clear();
    m_lapsAccumulated.clear();
    m_splitsAccumulated.clear();

    const QPointF origin(0, 0);
    // Line ends reset by clearData equal the origin, so a cleared run stops here. One drawn end or
    // split line is enough to go on; whether the lines time anything is left to the walk.
    if (m_startP1 == origin && m_startP2 == origin && m_endP1 == origin && m_endP2 == origin
        && m_splitLines.isEmpty()) {
        qWarning() << "Split lines are empty, and there's no start line nor end line";
        return false;
    }

    lapwalk::Lines lines;
    lines.isOpenLap = m_isOpenLap;
    lines.startP1 = m_startP1;
    lines.startP2 = m_startP2;
    lines.endP1 = m_endP1;
    lines.endP2 = m_endP2;
    lines.splitLines = m_splitLines;
    // The walk gets the values as they are now, with m_splitLines as the last updateSplits or load
    // left it.
    const lapwalk::Result r = lapwalk::walk(track(), lines);

    m_laps = r.laps;
    m_splits = r.splits;
    m_deltaSplits = r.deltaSplits;
    m_lapsAccumulated = r.lapsAccumulated;
    m_splitsAccumulated = r.splitsAccumulated;
    m_lapSplitTimes = r.lapSplitTimes;
    m_lapMissedSplits = r.lapMissedSplits;
    // Taken for an open lap only; a closed lap leaves the earlier value, which clearData resets.
    if (m_isOpenLap)
        m_startFinishTime = r.startFinishTime;
    // When the walk sets no start time, the previous one stays.
    if (r.startTimeSet)
        assignProperty(this, m_startTime, r.startTime, &LapFinder::startTimeChanged);

    setSizeOfSplits(m_splitsAccumulated.size());
    setSize(r.size);
    // The tables were assigned directly, not through their setters, so their signals are sent by
    // hand. They come after all results are stored, so a handler that reads a second table sees
    // the same walk.
    Q_EMIT splitsChanged();
    Q_EMIT lapsChanged();
    Q_EMIT splitsAccumulatedChanged();
    Q_EMIT deltaSplitsChanged();
    // The bands are built from the accumulated times stored above, so these calls must follow
    // them. They run even when no lap was found.
    calculateSplits();
    calculateLaps();
    if (r.outcome == lapwalk::Outcome::Found)
        return true;
    // Lines that time no lap leave nothing applied, and the user is told why.
    setActive(false);
    QString reason;
    // NoLap has its own text. For the other failures the accumulated laps decide: empty means that
    // the line was never crossed, while an entry means one crossing, which begins a lap but ends
    // none.
    if (r.outcome == lapwalk::Outcome::NoLap)
        reason = tr("No lap was found: the track does not cross the finish line after the start line.");
    else if (m_lapsAccumulated.isEmpty())
        reason = tr("No complete lap was found: the track does not cross the start/finish line.");
    else
        reason = tr("No complete lap was found: the track crosses the start/finish line only once.");
    UserPrompts::current().tell(reason, UserPrompts::Icon::Information);
    return false;
}

// Replaces the split tables with those of one lap, by its zero-based row in the last walk's times.
// The bands and accumulated times stay those of the whole run.
void LapFinder::extractSplitsForLap(int indexRow)
{
    if (indexRow < 0 || indexRow >= m_lapSplitTimes.size())
        return;
    const QVector<double> &relative = m_lapSplitTimes[indexRow];
    qInfo() << "Splits of lap" << indexRow + 1 << relative;
    QVariantList splits, deltaSplits;
    // value() gives 0 when the list has no entry for this row, where operator[] would read out of
    // range.
    lapwalk::splitsForLap(relative, m_lapMissedSplits.value(indexRow), &splits, &deltaSplits);
    setSplits(splits);
    setDeltaSplits(deltaSplits);
}

// The axis selection is held as fractions of the run and scaled to its duration: with T = 200, a
// selection from 0.25 to 0.75 becomes 50 to 150. The boundaries must be on that same time scale.
QVariantList LapFinder::bandsOf(const QVector<double> &boundaries, bool withLapNumber) const
{
    const double T = runDuration();
    const CppUiLogic *ui = CppUiLogic::instance();
    return lapwalk::bands(boundaries, T, ui->selectionFromAxis() * T, ui->selectionToAxis() * T, withLapNumber);
}

// For an open lap, neither the model nor its signal is touched.
void LapFinder::calculateLaps()
{
    if (m_isOpenLap)
        return;
    m_lapsModel = bandsOf(m_lapsAccumulated, true);
    Q_EMIT lapsModelChanged();
}

// In a closed lap each lap boundary also ends a split. Splits at 20 and 80 with laps at 0, 60 and
// 120 give 0, 20, 60, 80, 120; the sort is needed because the laps are appended after the splits.
void LapFinder::calculateSplits()
{
    QVector<double> boundaries = m_splitsAccumulated;
    if (!m_isOpenLap) {
        boundaries += m_lapsAccumulated;
        std::sort(boundaries.begin(), boundaries.end());
    }
    m_splitsModel = bandsOf(boundaries, false);
    Q_EMIT splitsModelChanged();
}

// Resets the points but leaves m_splitLines alone, so applyDefinition and clearData empty that
// list themselves. The signal follows the reset, so a handler that asks for a split point gets the
// undrawn value.
void LapFinder::startDeleteSplits()
{
    m_splitPointsP1.fill(QGeoCoordinate(0, 0));
    m_splitPointsP2.fill(QGeoCoordinate(0, 0));
    Q_EMIT deleteSplits();
}

QString LapFinder::lapFinderDir()
{
    return Settings::instance()->defaultRunsRootPath() + QStringLiteral("/LapFinder");
}

QString LapFinder::ensureLapFinderDir()
{
    const QString folder = lapFinderDir();
    // mkdir() makes the last level only, so the runs folder must already exist for this to work.
    if (!QFileInfo::exists(folder))
        QDir().mkdir(folder);
    return folder;
}

void LapFinder::saveDataValues()
{
    // The folder is made before the dialog opens so that it can be proposed there; it therefore
    // stays even if the user cancels.
    const QString folder = ensureLapFinderDir();
    // Without an open run the name is empty, and the proposed path is the folder with a trailing
    // slash.
    const QString name = m_run && m_mainData && m_mainData->isOpen() ? m_run->name() : QString();
    UserPrompts::FileRequest request;
    request.title = m_isOpenLap ? tr("Save splits data table") : tr("Save laps data table");
    request.proposedPath = QStringLiteral("%1/%2").arg(folder, name);
    request.filter = QStringLiteral("LapFinder File (*.jolLap)");
    const QString path = UserPrompts::current().askSaveFile(request);
    if (path.isEmpty())
        return;
    qDebug() << "saving lap info to " << path;

    lapfile::Definition definition;
    definition.isOpenLap = m_isOpenLap;
    definition.startP1 = m_startP1;
    definition.startP2 = m_startP2;
    definition.hasEnd = m_isOpenLap;
    definition.endP1 = m_endP1;
    definition.endP2 = m_endP2;
    // Saves the lines and not the split points, so points edited since the last updateSplits are
    // not in the file.
    definition.splitLines = m_splitLines;
    QString error;
    // A lap definition the user meant to keep is not lost silently.
    if (!lapfile::writeFile(path, definition, &error)) {
        UserPrompts::current().tell(
            tr("The lap definition could not be saved to %1: %2").arg(QDir::toNativeSeparators(path), error),
            UserPrompts::Icon::Critical);
        return;
    }
    UserPrompts::current().tell(tr("The lap definition was saved to %1.").arg(QDir::toNativeSeparators(path)),
                                UserPrompts::Icon::Information);
}

void LapFinder::loadDataValues()
{
    const QString folder = lapFinderDir();
    UserPrompts::FileRequest request;
    request.title = tr("Open LapFinder data table");
    // Loading does not create the folder; when it is missing, the dialog starts in the runs
    // folder.
    request.proposedPath = QFileInfo::exists(folder) ? folder : Settings::instance()->defaultRunsRootPath();
    request.filter = QStringLiteral("LapFinder File (*.jolLap *.txt)");
    const QString path = UserPrompts::current().askOpenPath(request);
    if (path.isEmpty())
        return;
    qDebug() << "loading lapfinder file " << path;
    lapfile::Definition definition;
    QString error;
    if (!lapfile::readFile(path, &definition, &error)) {
        // The laps and lines in use stay; a corrupt or oversized file is named with its fault.
        if (!error.isEmpty())
            UserPrompts::current().tell(tr("The lap file %1 is not loaded: %2.").arg(QDir::toNativeSeparators(path), error),
                                        UserPrompts::Icon::Warning);
        return;
    }
    // The ending is cut and compared as in readFile, case included, so this flag agrees with the
    // parser that was used.
    applyDefinition(definition, path.mid(path.lastIndexOf(QLatin1Char('.')) + 1) == QLatin1String("txt"));
}

// Only lines and mode change here; laps are timed by a later extractLaps.
void LapFinder::applyDefinition(const lapfile::Definition &definition, bool legacy)
{
    // Must come first: it empties the split points and tells listeners to drop the old splits, and
    // after the loop it would wipe those just loaded.
    startDeleteSplits();
    // Only the legacy form switches the laps off; a JSON definition leaves the active state as it
    // is.
    if (legacy)
        setActive(false);
    setStartP1(definition.startP1);
    setStartP2(definition.startP2);
    // For a closed lap the end line in use stays, so it is still there when the user returns to
    // open laps.
    if (definition.isOpenLap && definition.hasEnd) {
        setEndP1(definition.endP1);
        setEndP2(definition.endP2);
    }
    // Set after the line ends, so a handler of the mode change already reads the new start and
    // end.
    setIsOpenLap(definition.isOpenLap);
    qDebug() << "Lap Loader >>> Loading splits for " << (definition.isOpenLap ? "OPENLAP" : "CLOSEDLAP");

    m_splitLines.clear();
    // The point lists hold exactly MaxSplits entries and are indexed directly below, so a longer
    // definition has to be cut here.
    const int count = std::min<int>(definition.splitLines.size(), MaxSplits);
    for (int i = 0; i < count; ++i) {
        const QLineF &line = definition.splitLines[i];
        m_splitPointsP1[i] = coordinate(line.p1());
        m_splitPointsP2[i] = coordinate(line.p2());
        m_splitLines.append(line);
        // Sent once the points and line of split i are stored, so a handler can read them back;
        // later splits are not in place yet.
        Q_EMIT splitLoadedFromFile(m_splitPointsP1[i], m_splitPointsP2[i], i);
    }
}

// The lap mode is not reset, so the next run starts in the mode last used.
void LapFinder::clearData()
{
    qDebug() << "LAP FINDER >>>>>> Clearing data.";
    // Nothing of the run that goes stays for the next one: neither its laps nor the lines drawn
    // on its track (a lap file brings lines to another run).
    setActive(false);
    setSize(0);
    setSizeOfSplits(0);
    setLapsAccumulated({});
    setSplitsAccumulated({});
    m_splitLines.clear();
    m_lapSplitTimes.clear();
    m_lapMissedSplits.clear();
    m_startFinishTime = QPointF();
    // The tables return to the placeholder rows they are constructed with, not to empty lists. The
    // direct assignment means that the signals are sent in any case.
    m_splits = lapwalk::placeholderRows();
    Q_EMIT splitsChanged();
    m_laps = lapwalk::placeholderRows();
    Q_EMIT lapsChanged();
    setDeltaSplits(lapwalk::placeholderRows());
    assignProperty(this, m_lapsModel, QVariantList(), &LapFinder::lapsModelChanged);
    assignProperty(this, m_splitsModel, QVariantList(), &LapFinder::splitsModelChanged);
    // All six setters have the same signature, so the list has one pointer type and each can be
    // called with a null point, the origin that extractLaps takes for not drawn.
    for (auto setter : {&LapFinder::setStartP1, &LapFinder::setStartP2, &LapFinder::setEndP1, &LapFinder::setEndP2,
                        &LapFinder::setSplitP1, &LapFinder::setSplitP2})
        (this->*setter)(QPointF());
    startDeleteSplits();
}

QGeoPath LapFinder::wholeTrack() const
{
    const RunDataModel *model = m_mainData ? m_mainData->model() : nullptr;
    if (!model)
        return QGeoPath();
    const int count = model->getColumnLimit(DataFields::Latitude);
    QList<QGeoCoordinate> positions;
    // A negative limit would be no valid size to reserve; the loop then does not run and the path
    // is empty.
    positions.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i) {
        const QPointF p = model->getGpsCoordinatesAt(i);
        const QGeoCoordinate position(p.x(), p.y());
        // The map takes no path with a position off the globe: the caller sees a short path.
        if (!position.isValid())
            break;
        positions.append(position);
    }
    return QGeoPath(positions);
}

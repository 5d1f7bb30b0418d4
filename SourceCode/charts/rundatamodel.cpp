/*
 * Presents a run's series as a table and answers row searches, pointer hits, GPS lookups and line
 * fits on them. A column number is resolved through RunColumns to a series that is read in place;
 * data() serves single cells, and reader() gives loops the same values without a QVariant. The row
 * shift takes effect in those two, so the bisection and the fits see it, while nearestPoint and
 * the sampleAt lookups read the series directly. Fitted lines are kept together with the series
 * they came from and dropped on layoutChanged. Without a run the model still works and answers
 * empty columns.
 */
#include "charts/rundatamodel.h"

#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "core/functions.h"
#include "channels/gpsdata.h"
#include "channels/pressuredata.h"
#include "channels/speeddata.h"
#include "channels/steeringdata.h"
#include "channels/suspensiondata.h"
#include "core/datafields.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "charts/rundatamodelcolumns.h"
#include "core/cppuilogic.h"
#include "run/run.h"
#include "run/rundata.h"
#include "charts/comparisonseries.h"
#include "statistics/incrementalcharts.h"

#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// An empty model still shows this many rows.
constexpr int MinimumRows = 15;

// A sample of a series, 0 outside it.
double sampleAt(const SeriesRef &series, qint64 i)
{
    // The index is 64 bits wide and checked before it is narrowed, so a row computed from a ratio
    // may be negative or past the end and still gives 0.
    return i >= 0 && i < series.size() ? series.at(int(i)) : 0.0;
}

} // namespace

RunDataModel::RunDataModel(RunData *parent)
    : RunModelStatistics(parent)
    , m_runData(parent)
{
    // Kept lines keep their series' buffers: they go when the series are recomputed
    // (the statistics handlers announce that with layoutChanged).
    connect(this, &QAbstractItemModel::layoutChanged, this, [this] {
        // m_fitsUsed is not reset with the entries: it only has to keep growing for the order of
        // use to hold.
        m_keptFits = KeptFits();
        m_keptLine = KeptFits();
        m_keptHalves.fill(KeptFits());
    });
    // Without a run the connection above is the one this constructor makes; the methods below test
    // m_runData before they use it.
    if (!parent)
        return;
    connect(parent->incrementalCharts(), &IncrementalCharts::longSumsMade, this, &RunDataModel::longIncrementsMade);
    connect(parent->incrementalCharts(), &IncrementalCharts::sumsTaken, this, &RunDataModel::incrementsTaken);
    // The sensor objects announce their ends from pool threads: the handlers run queued, on
    // this model's (GUI) thread.
    connect(parent->suspensionData(), &SuspensionData::notifyFinishSuspCalculation, this,
            &RunDataModel::onSuspensionDataCalculationFinished);
    // The brakes signal has two receivers here. Qt delivers them in the order they were connected,
    // so this one runs before handleBrakesFinished.
    connect(parent->brakesData(), &BrakesData::notifyFinishBrakesCalculation, this,
            &RunDataModel::onBrakesDataCalculationFinished);
    connect(parent->gpsData(), &GpsData::notifyFinishGPSCalculation, this, &RunDataModel::handleGpsFinished);
    connect(parent->speedData(), &SpeedData::notifyFinishSpeedCalculation, this, &RunDataModel::handleSpeedFinished);
    connect(parent->accelerometerData(), &AccelerometerData::notifyFinishAccCalculation, this,
            &RunDataModel::handleAccelerometerFinished);
    connect(parent->brakesData(), &BrakesData::notifyFinishBrakesCalculation, this,
            &RunDataModel::handleBrakesFinished);
    connect(parent->pressureData(), &PressureData::notifyFinishPressureCalculation, this,
            &RunDataModel::handlePressureFinished);
    connect(parent->steeringData(), &SteeringData::notifyFinishSteeringCalculation, this,
            &RunDataModel::handleSteeringFinished);
}

// ---------------------------------------------------------------------------------------
// Columns

SeriesRef RunDataModel::columnSeries(int column) const
{
    const RunColumns::Column *c = RunColumns::column(column);
    // A null series means that the column does not exist. A column without data is empty but not
    // null, and nearestPoint and keptFits rely on the difference.
    if (!c)
        return SeriesRef();
    // A model without a run answers empty columns.
    static const QVector<double> none;
    // The returned reference outlives this call, which is why the vector behind it is static.
    if (!m_runData)
        return SeriesRef(none);
    // The comparison is one object for both runs, given to their models; a run outside the
    // container (or before the comparison exists) has no comparison series.
    const RunDataModel *model = m_runData->model();
    return c->read(*m_runData, c->slot, model ? model->comparison() : nullptr);
}

bool RunDataModel::columnKey(int column, quint64 *key) const
{
    const RunColumns::Column *c = RunColumns::column(column);
    // On false *key is left as it was, so a caller has to look at the result before using it.
    if (!c || !c->key)
        return false;
    *key = m_runData ? c->key(*m_runData, c->slot) : 0;
    return true;
}

void RunDataModel::showIncrements(QObject *viewer, bool shown)
{
    if (m_runData)
        m_runData->incrementalCharts()->setShownBy(viewer, shown);
}

void RunDataModel::letGoOfIncrements()
{
    if (m_runData)
        m_runData->incrementalCharts()->letGoOfSums(true);
}

bool RunDataModel::makeLongIncrements()
{
    // Without a run there are no sums to wait for. Answering false would leave the caller waiting
    // for a longIncrementsMade that does not come.
    return !m_runData || m_runData->incrementalCharts()->makeLongSums();
}

bool RunDataModel::hasLongIncrements() const
{
    return m_runData && m_runData->incrementalCharts()->hasLongSums();
}

int RunDataModel::getColumnLimit(int column) const
{
    const RunColumns::Column *c = RunColumns::column(column);
    // Where the column has a size function, the count is found without fetching the series; for
    // one that is made when read, fetching would mean making it.
    if (c && c->size && m_runData)
        return c->size(*m_runData, c->slot);
    return columnSeries(column).size();
}

// ---------------------------------------------------------------------------------------
// Table

int RunDataModel::rowCount(const QModelIndex &parent) const
{
    // A table: cells have no children.
    if (parent.isValid())
        return 0;
    // The suspension time column sets the length of the whole table, whatever the other columns
    // hold. With 10 samples there are 15 rows, and data() has no value for an unshifted cell in
    // the last five; with 1000 samples there are 1000 rows.
    return std::max(MinimumRows, getColumnLimit(DataFields::SuspensionTime));
}

int RunDataModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(DataFields::LastField);
}

QHash<int, QByteArray> RunDataModel::roleNames() const
{
    // A QML delegate reads the cell's value under this role name.
    return {{Qt::DisplayRole, QByteArrayLiteral("display1")}};
}

QVariant RunDataModel::data(const QModelIndex &index, int role) const
{
    // An index of another model, such as a proxy, is refused: its row and column need not mean the
    // same here.
    if (role != Qt::DisplayRole || index.row() < 0 || index.column() < 0 || index.model() != this)
        return {};
    const RunColumns::Column *c = RunColumns::column(index.column());
    if (!c)
        return {};
    const SeriesRef series = columnSeries(index.column());
    const int n = series.size();
    const int row = index.row();
    qint64 source = row;
    // Only the displaced columns are bounded by the shift: an unshifted column (a time axis
    // among them) keeps its values in its first and last rows.
    if (c->shifted && m_shiftValue != 0) {
        // With a shift of 3, row 10 shows sample 7, and row 2 would need sample -1 and shows 0.
        // The subtraction is done in 64 bits because row minus a large negative shift can pass the
        // int range.
        source = qint64(row) - m_shiftValue;
        if (source < 0 || source >= n)
            return QVariant(0);
    }
    // The row itself must lie inside the series too, not just the sample it maps to: with 100
    // samples and a shift of 5, row 102 maps to sample 97 and still gets an invalid value.
    if (row >= n)
        return {};
    return QVariant(series.at(int(source)));
}

RunDataModel::ColumnReader RunDataModel::reader(int column) const
{
    ColumnReader r;
    const RunColumns::Column *c = RunColumns::column(column);
    if (!c)
        return r;
    const SeriesRef series = columnSeries(column);
    // Null unless the series is stored as plain doubles; ColumnReader then goes through m_series
    // for each element.
    r.m_values = series.doubles();
    r.m_series = series;
    r.m_size = series.size();
    // A column longer than the table is cut to the table's rows: 500 values beside 200 suspension
    // samples answer rows 0 to 199. The shifted sample is checked against m_size instead, so a
    // negative shift can still reach the values beyond row 199.
    r.m_rows = std::min(rowCount(), r.m_size);
    r.m_offset = c->shifted ? m_shiftValue : 0;
    return r;
}

// ---------------------------------------------------------------------------------------
// Row shift

void RunDataModel::setShiftValue(int value)
{
    // An unchanged value sends no signal, so a binding that writes the value back does not loop.
    if (value == m_shiftValue)
        return;
    m_shiftValue = value;
    Q_EMIT shiftValueChanged();
}

void RunDataModel::updateShiftValue(int delta)
{
    if (delta == 0)
        return;
    // Summed in 64 bits and then clamped: one more step at the largest int stays there instead of
    // overflowing.
    const qint64 sum = qint64(m_shiftValue) + delta;
    m_shiftValue = int(std::clamp<qint64>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    Q_EMIT shiftValueChanged();
}

void RunDataModel::resetShiftValue()
{
    setShiftValue(0);
}

double RunDataModel::shiftRatio() const
{
    const int n = getColumnLimit(DataFields::SuspensionTime);
    // The sign is kept: a shift of -50 over 1000 samples gives -0.05.
    return n > 0 ? double(m_shiftValue) / n : 0.0;
}

// ---------------------------------------------------------------------------------------
// Rows

int RunDataModel::bisectColumn(double value, int column, double low, double high) const
{
    const int n = getColumnLimit(column);
    // The bounds are answered before any cell is read, so a ratio of exactly 0 or 1 in
    // distanceRowRatio gives the first row or the row count, whatever the cells hold.
    if (value <= low)
        return 0;
    if (value >= high)
        return n;
    if (n <= 0)
        return 0;
    // The cells as data() answers them: the shift applies, an unanswered row reads 0.
    const ColumnReader cell = reader(column);
    int lo = 0;
    int hi = n;
    int mid = 0;
    while (lo < hi) {
        mid = lo + (hi - lo) / 2;
        // The neighbours may lie outside the column, where the reader gives 0. At the last row vn
        // is therefore 0, a positive value is not below it, and the loop ends with that row.
        const double vm = cell(mid);
        const double vp = cell(mid - 1);
        const double vn = cell(mid + 1);
        if (value == vm)
            return mid;
        if (value < vm) {
            // For cells 0, 10, 20, 30 and value 14 the first mid is 2 with vm 20 and vp 10. The
            // distances are 6 and 4, so row 1 is returned. At 15 they are equal and the strict
            // comparison again picks row 1.
            if (mid > 0 && value > vp)
                return (vm - value) < (value - vp) ? mid : mid - 1;
            hi = mid;
        } else {
            if (value < vn)
                return (vn - value) < (value - vm) ? mid + 1 : mid;
            lo = mid + 1;
        }
    }
    // The search ran out without a match or an enclosing pair of cells, so the last row looked at
    // is the answer.
    return mid;
}

int RunDataModel::rowForRatio(double x, int column) const
{
    const CppUiLogic *ui = CppUiLogic::instance();
    return Functions::windowRow(getColumnLimit(column), ui->selectionFromAxis(), ui->selectionToAxis(), x);
}

// ---------------------------------------------------------------------------------------
// Queries

QPointF RunDataModel::nearestPoint(const JolChart *chart, const JolChartItem *item, double x, double y) const
{
    const QPointF none(-1.0, 0.0);
    if (!chart || !item || !item->axis())
        return none;
    // The series are read without the row shift, so the row found is a sample number of the run
    // itself.
    const SeriesRef xs = columnSeries(item->xColumn());
    const SeriesRef ys = columnSeries(item->yColumn());
    const SeriesRef times = columnSeries(DataFields::SuspensionTime);
    if (xs.isNull() || ys.isNull())
        return none;
    // Only rows every series involved has.
    const int n = std::min({xs.size(), ys.size(), times.size()});

    const CppUiLogic *ui = CppUiLogic::instance();
    const double fromAxis = ui->selectionFromAxis();
    const double toAxis = ui->selectionToAxis();
    const bool sync = chart->syncSelection();
    int start = 0;
    int end = n;
    if (sync) {
        // With 1000 rows and a selection from 0.25 to 0.5, rows 250 to 499 are scanned.
        start = int(n * fromAxis);
        end = int(n * toAxis);
    }
    const QRectF plot = chart->plotArea();
    // Two pixels in data units: an x span of 100 on a plot 800 wide gives 0.25.
    const double tx = 2.0 * (chart->xMax() - chart->xMin()) / plot.width();
    const double ty = 2.0 * (item->axis()->shownMax() - item->axis()->shownMin()) / plot.height();

    // The columns' forms are looked at once; the scan reads their elements.
    const int found = xs.read([&](auto xr) {
        return ys.read([&](auto yr) {
            // Saves reading y for samples that move away from x. It is either infinite or greater
            // than tx, so a sample within the x tolerance is not skipped by it.
            double best = std::numeric_limits<double>::infinity();
            // The selection can reach outside the run, so the scan is cut to existing rows, while
            // the relative position below keeps the uncut window.
            for (int i = std::max(start, 0); i < std::min(end, n); ++i) {
                const double dx = std::abs(xr[i] - x);
                // Written as a negation so that a NaN distance is skipped as well.
                if (!(dx < best))
                    continue;
                // Too far in x: remember the distance, so that later samples must come closer.
                // When x fits and y does not, the limit is lifted again, because the curve may
                // pass this x once more further on.
                if (dx > tx)
                    best = dx;
                else if (std::abs(yr[i] - y) > ty)
                    best = std::numeric_limits<double>::infinity();
                else
                    return i;
            }
            return -1;
        });
    });
    if (found < 0)
        return none;
    const bool wholeRun = fromAxis == 0.0 && toAxis == 1.0;
    // Row 300 in a window from 250 to 500 gives 50 / 250 = 0.2. An unsynchronised chart scans the
    // whole run, and a position in that would not fit a partial selection, hence -1.
    const double relative = sync || wholeRun ? double(found - start) / double(end - start) : -1.0;
    return {times.at(found), relative};
}

QPointF RunDataModel::getGpsCoordinatesAt(int i) const
{
    const SeriesRef latitude = columnSeries(DataFields::Latitude);
    const SeriesRef longitude = columnSeries(DataFields::Longitude);
    return {sampleAt(latitude, i), sampleAt(longitude, i)};
}

QPointF RunDataModel::getGpsPositionAtTime(double _time) const
{
    const SeriesRef times = columnSeries(DataFields::GpsTime);
    if (times.isEmpty())
        return {0.0, 0.0};
    const int row = times.read([&](auto t) {
        // Scans from the start for the first time not below the one asked for. With times 0, 1, 2,
        // a request for 1.5 gives row 2, and so does one for 5, through the fallback to the last
        // row.
        for (int i = 0; i < times.size(); ++i) {
            if (t[i] >= _time)
                return i;
        }
        return times.size() - 1;
    });
    // Longitude comes first here, the reverse of getGpsCoordinatesAt.
    return {sampleAt(columnSeries(DataFields::Longitude), row), sampleAt(columnSeries(DataFields::Latitude), row)};
}

double RunDataModel::distanceRowRatio(double ratio, int run) const
{
    const ComparisonSeries *comparison = m_comparison;
    if (!comparison)
        return -1.0;
    const int column = run == 1 ? DataFields::DistanceRun1 : DataFields::DistanceRun2;
    const double d = comparison->distance();
    // The ratio is taken of the compared distance, not of the column's length. For a distance of
    // 1000 and ratio 0.5 the row nearest to 500 is sought.
    const int row = bisectColumn(ratio * d, column, 0.0, d);
    const int n = getColumnLimit(column);
    if (n == 0)
        return -1.0;
    // A fraction rather than a row, so that callers can apply it to series with another number of
    // samples: row 300 of 1200 gives 0.25, which is point 50 of a 200 point track.
    return double(row) / n;
}

QPointF RunDataModel::getGpsPositionForDistanceRatio(double distance, int run) const
{
    const QPointF unavailable(-1.0, -1.0);
    const SeriesRef latitude = columnSeries(DataFields::Latitude);
    const SeriesRef longitude = columnSeries(DataFields::Longitude);
    if (latitude.isEmpty())
        return unavailable;
    double f = distanceRowRatio(distance, run);
    if (f < 0.0)
        return unavailable;
    // A fraction of 1 would index one past the end, where sampleAt gives 0 for both coordinates.
    // With 200 points the replacement gives row 198.
    if (f >= 1.0)
        f = double(0.99f); // the last point drawn on the track
    return {sampleAt(longitude, qint64(longitude.size() * f)), sampleAt(latitude, qint64(latitude.size() * f))};
}

double RunDataModel::getIndexRatio(double distance, int run) const
{
    // The ratio comes from the distance column alone, but a run without a GPS track is still
    // answered with -1.
    if (columnSeries(DataFields::Latitude).isEmpty())
        return -1.0;
    return distanceRowRatio(distance, run);
}

double RunDataModel::getTimeForDistanceRatio(double ratio, int run) const
{
    if (!m_runData || !m_runData->speedData())
        return 0.0;
    const SeriesVector &workTime = m_runData->speedData()->getWorkTime(0);
    if (workTime.isEmpty())
        return 0.0;
    const double f = distanceRowRatio(ratio, run);
    if (f < 0.0)
        return 0.0;
    const double length = workTime.size();
    // A fraction of 1 is held at the last sample: with 1200 samples the index is 1199, not 1200.
    return sampleAt(workTime, qint64(std::min(length - 1.0, f * length)));
}

template <typename Select>
QPointF RunDataModel::bestFit(int xColumn, int yColumn, int startPosition, int endPosition, Select select) const
{
    // The cells as data() answers them (shifted, 0 where it answers nothing).
    const ColumnReader xs = reader(xColumn);
    const ColumnReader ys = reader(yColumn);
    double count = 0.0;
    double sumX = 0.0;
    double sumY = 0.0;
    // Two walks: the means have to be complete before deviations from them can be summed. A row
    // past the cells the reader answers counts as the point (0, 0) if select accepts it, so the
    // range passed in shapes the line.
    for (int row = startPosition; row < endPosition; ++row) {
        const double x = xs(row);
        const double y = ys(row);
        if (!select(x, y))
            continue;
        count += 1.0;
        sumX += x;
        sumY += y;
    }
    // If no row was selected this is 0 / 0, and the NaN carries through to both slope and
    // intercept.
    const double meanX = sumX / count;
    const double meanY = sumY / count;
    double sxx = 0.0;
    double sxy = 0.0;
    for (int row = startPosition; row < endPosition; ++row) {
        const double x = xs(row);
        const double y = ys(row);
        if (!select(x, y))
            continue;
        sxx += (x - meanX) * (x - meanX);
        sxy += (y - meanY) * (x - meanX);
    }
    // For the points (1, 2), (2, 4), (3, 6) the means are 2 and 4, sxx is 2 and sxy is 4: slope 2,
    // intercept 0.
    const double slope = sxy / sxx;
    return {slope, meanY - slope * meanX};
}

QPointF RunDataModel::getBestFitForColumns(int xColumn, int yColumn, int startPosition, int endPosition) const
{
    const QVariantList line = keptFits(&m_keptLine, 1, xColumn, yColumn, startPosition, endPosition,
                                       [&](const ColumnReader &, const ColumnReader &) {
                                           // bestFit makes its own readers from the same columns
                                           // and shift, so the ones keptFits offers are not
                                           // needed.
                                           return QVariantList{bestFit(xColumn, yColumn, startPosition, endPosition,
                                                                       [](double, double) { return true; })};
                                       });
    return line.constFirst().toPointF();
}

QPointF RunDataModel::getBestFitForColumnsPerHalf(int xColumn, int yColumn, int startPosition, int endPosition,
                                                  bool isTopHalf) const
{
    // Both halves come from one walk and are kept: the balance view asks for the top and the
    // bottom line of two pairs of columns at every selection.
    const QVariantList lines = keptFits(m_keptHalves.data(), int(m_keptHalves.size()), xColumn, yColumn,
                                        startPosition, endPosition,
                                        [&](const ColumnReader &xs, const ColumnReader &ys) {
                                            return halfLines(xs, ys, startPosition, endPosition);
                                        });
    // The positions are halfLines' group numbers: 0 for the top, 1 for the bottom.
    return lines.at(isTopHalf ? 0 : 1).toPointF();
}

QPointF RunDataModel::getBestFitForColumnsPerQuarter(int xColumn, int yColumn, int startPosition, int endPosition,
                                                     bool xPos, bool yPos) const
{
    // Walks the rows at each call and keeps nothing. The comparisons are strict, so a point on an
    // axis belongs to no quarter; quarterLines has to divide the points the same way for the two
    // to agree.
    return bestFit(xColumn, yColumn, startPosition, endPosition, [xPos, yPos](double x, double y) {
        return (xPos ? x > 0.0 : x < 0.0) && (yPos ? y > 0.0 : y < 0.0);
    });
}

template <typename Fit>
QVariantList RunDataModel::keptFits(KeptFits *kept, int keptCount, int xColumn, int yColumn, int startPosition,
                                    int endPosition, Fit fit) const
{
    const ColumnReader xs = reader(xColumn);
    const ColumnReader ys = reader(yColumn);
    // The same cells as last time: the same series buffers, read through the same rows.
    const QVector<int> key{xColumn, yColumn, startPosition, endPosition, xs.m_size, xs.m_rows, xs.m_offset,
                           ys.m_size, ys.m_rows, ys.m_offset};
    // Buffers are compared by being shared, not element by element, so a hit costs no walk over
    // the rows. The key covers the rest: the rows asked for and how the readers map them, which
    // makes a new shift miss for a shifted column.
    const StoredSeries xSeries = xs.m_series.shared();
    const StoredSeries ySeries = ys.m_series.shared();
    // A column that does not exist has no buffer to recognise later, so its lines are computed but
    // not kept.
    const bool keepable = !xs.m_series.isNull() && !ys.m_series.isNull();
    // Fresh lines replace those of the same columns (their data changed), else the least
    // recently used ones.
    KeptFits *replaced = kept;
    bool sameColumns = false;
    for (KeptFits *k = kept; k != kept + keptCount; ++k) {
        if (keepable && k->valid && k->key == key && k->x.isSharedWith(xSeries) && k->y.isSharedWith(ySeries)) {
            // A hit counts as a use, which moves this entry to the back of the queue for
            // replacement.
            k->used = ++m_fitsUsed;
            return k->lines;
        }
        // The slot to overwrite is settled, but the loop goes on because a later slot may still
        // match in full.
        if (sameColumns)
            continue;
        if (k->valid && k->key.at(0) == xColumn && k->key.at(1) == yColumn) {
            replaced = k;
            sameColumns = true;
        } else if (k->used < replaced->used) {
            // Empty slots have a use count of 0 and go first: with counts 5, 0, 3, 0 the second
            // slot is taken.
            replaced = k;
        }
    }
    const QVariantList lines = fit(xs, ys);
    *replaced = KeptFits();
    if (keepable)
        *replaced = {xSeries, ySeries, key, lines, true, ++m_fitsUsed};
    return lines;
}

QVariantList RunDataModel::getBestFitsPerQuarter(int xColumn, int yColumn, int startPosition, int endPosition) const
{
    return keptFits(&m_keptFits, 1, xColumn, yColumn, startPosition, endPosition,
                    [&](const ColumnReader &xs, const ColumnReader &ys) {
                        return quarterLines(xs, ys, startPosition, endPosition);
                    });
}

QVariantList RunDataModel::quarterLines(const ColumnReader &xs, const ColumnReader &ys, int startPosition,
                                        int endPosition)
{
    // (+, +) 0, (+, -) 1, (-, +) 2, (-, -) 3; a zero or NaN coordinate belongs to none.
    return groupLines<4>(xs, ys, startPosition, endPosition, [](double x, double y) {
        // The point (3, -2) has side 0 and ends in group 1; (-3, 5) has side 2 and stays in group
        // 2.
        const int side = x > 0.0 ? 0 : x < 0.0 ? 2 : -1;
        if (side < 0)
            return -1;
        return y > 0.0 ? side : y < 0.0 ? side + 1 : -1;
    });
}

QVariantList RunDataModel::halfLines(const ColumnReader &xs, const ColumnReader &ys, int startPosition,
                                     int endPosition)
{
    // Top (y >= 0) 0, bottom (y < 0) 1; a NaN y belongs to neither.
    return groupLines<2>(xs, ys, startPosition, endPosition,
                         [](double, double y) { return y >= 0.0 ? 0 : y < 0.0 ? 1 : -1; });
}

template <int Groups, typename Group>
QVariantList RunDataModel::groupLines(const ColumnReader &xs, const ColumnReader &ys, int startPosition,
                                      int endPosition, Group group)
{
    // Each group's sums take its rows in the same order and the same operations as bestFit()
    // does, so each line has the bits of its own pass.
    struct Sums
    {
        double count = 0.0, sumX = 0.0, sumY = 0.0, meanX = 0.0, meanY = 0.0, sxx = 0.0, sxy = 0.0;
    };
    Sums sums[Groups];
    // Runs once for the sums and once for the deviations. group must give a row the same answer
    // both times, or the second walk would measure it against another group's means.
    const auto eachRow = [&](auto take) {
        for (int row = startPosition; row < endPosition; ++row) {
            const double x = xs(row);
            const double y = ys(row);
            const int g = group(x, y);
            if (g >= 0)
                take(sums[g], x, y);
        }
    };
    eachRow([](Sums &s, double x, double y) {
        s.count += 1.0;
        s.sumX += x;
        s.sumY += y;
    });
    // Must stand between the two walks. A group without rows gets NaN means here and a NaN line
    // below.
    for (Sums &s : sums) {
        s.meanX = s.sumX / s.count;
        s.meanY = s.sumY / s.count;
    }
    eachRow([](Sums &s, double x, double y) {
        s.sxx += (x - s.meanX) * (x - s.meanX);
        s.sxy += (y - s.meanY) * (x - s.meanX);
    });
    // Empty groups are appended too, so a line's position in the list is its group number.
    QVariantList lines;
    for (const Sums &s : sums) {
        const double slope = s.sxy / s.sxx;
        lines.append(QPointF(slope, s.meanY - slope * s.meanX));
    }
    return lines;
}

QRectF RunDataModel::gpsBox() const
{
    // Starts at the highest latitude and goes down, so latitudes from 46.0 to 46.5 give a height
    // of -0.5.
    return QRectF(gpsLonMin(), gpsLatMax(), gpsLonMax() - gpsLonMin(), gpsLatMin() - gpsLatMax());
}

double RunDataModel::runOverlap(const QRectF &a, const QRectF &b)
{
    // QRectF normalises negative heights when intersecting, so this area is positive while aArea
    // is negative for a box from gpsBox(). The abs below removes that sign: 0.5 of -2 gives 25
    // percent. A box a without area gives 0 / 0, NaN.
    const QRectF intersection = a.intersected(b);
    const double intersectionArea = intersection.width() * intersection.height();
    const double aArea = a.width() * a.height();
    const double percentage = 100.0 * std::abs(intersectionArea / aArea);
    qDebug() << "ARECT" << a << "  BRect" << b << " Intersection Area " << intersectionArea << " aArea " << aArea
             << " percentage " << percentage;
    return percentage;
}

double RunDataModel::getRunOverlap(RunDataModel *b) const
{
    if (!b)
        return 0.0;
    // The share is of this run's box, so asking the other model about this one can give a
    // different figure.
    return runOverlap(gpsBox(), b->gpsBox());
}

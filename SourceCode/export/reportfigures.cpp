/*
 * Answers each chart read from one of two places: calculators held here, or the run's own model.
 * The readers look the column up in the RunColumns map, ask isOwn() which side answers, and pick
 * the calculator's series by owner, name and slot. The calculators are filled by request(), which
 * prepares the work on the calling thread, computes it in a task of the run and installs it in a
 * closure that writes the members. A serial number ties these stages together, so only the latest
 * request may change the figures or end the wait.
 */
#include "export/reportfigures.h"

#include "channels/suspensiondata.h"
#include "channels/suspensionstatistics.h"
#include "charts/rundatamodel.h"
#include "charts/rundatamodelcolumns.h"
#include "core/datafields.h"
#include "core/globalconstants.h"
#include "run/rundata.h"
#include "statistics/incrementalcharts.h"
#include "statistics/positiondistribution.h"
#include "statistics/rangestatistics.h"
#include "statistics/strokelength.h"
#include "statistics/velocitydistribution.h"

#include <QtMath>

#include <cstring>
#include <memory>

namespace {

// Compares the text, not the pointers. The null test comes first because strcmp must not be given
// a null pointer.
bool reportColumnNamed(const char *series, const char *name)
{
    return series && std::strcmp(series, name) == 0;
}

// One of the whole-run and selection series of a histogram object, by the name the column
// map gives it.
template <class Histograms>
SeriesRef reportHistogramSeries(const Histograms &h, const char *series, int slot)
{
    if (reportColumnNamed(series, "runXAxis"))
        return h.runXAxis(slot);
    if (reportColumnNamed(series, "runValues"))
        return h.runValues(slot);
    if (reportColumnNamed(series, "selectionXAxis"))
        return h.selectionXAxis(slot);
    if (reportColumnNamed(series, "selectionValues"))
        return h.selectionValues(slot);
    // A name outside the four gives a null series, which the readers treat as a column without
    // rows.
    return SeriesRef();
}

SeriesRef reportStrokeSeries(const StrokeLength &s, const char *series, int slot)
{
    using Get = const QVector<double> &(StrokeLength::*)(int) const;
    // Built once, on the first call. The alias fixes one getter signature, so a series can join
    // the table only if its getter takes a slot and returns a reference to a QVector<double>.
    static const std::pair<const char *, Get> families[] = {
        {"strokeLengthDistXAxis", &StrokeLength::strokeLengthDistXAxis},
        {"strokeLengthDist", &StrokeLength::strokeLengthDist},
        {"deepStrokeDistXAxis", &StrokeLength::deepStrokeDistXAxis},
        {"deepStrokeDist", &StrokeLength::deepStrokeDist},
        {"strokeLengthDistSelectionXAxis", &StrokeLength::strokeLengthDistSelectionXAxis},
        {"strokeLengthDistSelection", &StrokeLength::strokeLengthDistSelection},
        {"deepStrokeDistSelectionXAxis", &StrokeLength::deepStrokeDistSelectionXAxis},
        {"deepStrokeDistSelection", &StrokeLength::deepStrokeDistSelection},
        {"strokeLengthsAbs", &StrokeLength::strokeLengthsAbs},
        {"strokeMaxVelocities", &StrokeLength::strokeMaxVelocities},
        {"strokeMaxVelocityPositions", &StrokeLength::strokeMaxVelocityPositions},
    };
    for (const auto &family : families) {
        if (reportColumnNamed(series, family.first))
            return (s.*family.second)(slot);
    }
    return SeriesRef();
}

} // namespace

// The four calculators are children of this object and are deleted with it. A null run is
// accepted: without it there is no model, and forwarded columns read as empty.
ReportFigures::ReportFigures(RunData *run, QObject *parent)
    : QAbstractTableModel(parent)
    , m_run(run)
    , m_position(new PositionDistribution(run, this))
    , m_velocity(new VelocityDistribution(run, this))
    , m_strokes(new StrokeLength(run, this))
    , m_increments(new IncrementalCharts(run, this))
{
    // Until a first result is taken over, suspTravelType and suspTravelUnit read -1.
    m_choices.travelType = -1;
    m_choices.travelUnit = -1;
    // The figures keep the series they came from: they go with the run.
    if (run)
        connect(run, &RunData::closedRunReleased, this, &ReportFigures::clearFigures);
}

ReportFigures::~ReportFigures() = default;

RunDataModel *ReportFigures::runModel() const
{
    return m_run ? m_run->model() : nullptr;
}

void ReportFigures::setPending(bool pending)
{
    if (m_pending == pending)
        return;
    m_pending = pending;
    Q_EMIT pendingChanged();
}

void ReportFigures::clearFigures()
{
    m_position->clearResults();
    m_velocity->clearResults();
    m_strokes->clearResults();
    m_increments->clearResults();
    m_compressionMax[0] = m_compressionMax[1] = 0.0;
    Q_EMIT layoutChanged();
    Q_EMIT figuresChanged();
}

void ReportFigures::request(const RunChoices &choices)
{
    // Raised before the early return below, so a request made without a run or model also
    // invalidates an older one still being computed.
    const quint64 serial = ++m_serial;
    RunDataModel *model = runModel();
    if (!m_run || !model) {
        // An older request may have left the flag set, and with its serial outdated it can no
        // longer clear it.
        setPending(false);
        return;
    }
    // The window's hide-zero choices hold for the report's distributions too.
    m_position->setHideZero(m_run->positionDistribution()->hideZero());
    m_velocity->setHideZero(m_run->velocityDistribution()->hideZero());
    m_strokes->setHideZero(m_run->strokeLength()->hideZero());

    // Turns the selection's bounds into a first and last row. The two time columns are measured
    // separately, so each pair of rows fits the length of its own column.
    const auto rowsOf = [model, &choices](int timeColumn) {
        const int n = model->getColumnLimit(timeColumn);
        return std::make_pair(RangeStatistics::indexAt(n, choices.selectionFrom),
                              RangeStatistics::indexAt(n, choices.selectionTo));
    };
    const auto position = rowsOf(DataFields::SuspensionTime);
    const auto strokes = rowsOf(DataFields::SuspensionTimeVelocity);
    // Prepared here, on the GUI thread, from shared copies of the series; computed on the pool.
    const QVector<Functions::Prepared> pieces = {
        m_position->prepareRun(choices),
        m_position->prepareSelection(position.first, position.second, choices),
        m_velocity->prepareRun(choices),
        m_velocity->prepareInRange(choices.selectionFrom, choices.selectionTo, choices),
        m_strokes->prepareRun(choices),
        m_strokes->prepareInRange(strokes.first, strokes.second, choices),
    };
    // Gives a callable, not the figures: the task below invokes it as velocity().
    const auto velocity = m_run->suspensionData()->velocityStatsValue(choices.selectionFrom, choices.selectionTo,
                                                                      choices.travelType);
    // Set before the task is handed over, so that its end cannot come first and leave the flag
    // raised.
    setPending(true);
    // Everything is captured by value, since choices is the caller's reference and may be gone
    // when the task runs. The task touches no member; it returns the closure that does.
    m_run->runCalculation([this, serial, choices, pieces, velocity]() -> RunData::TakeOver {
        const std::vector<Functions::TakeOver> steps = Functions::computeSideBySide(pieces);
        const SuspensionData::SignedValue v = velocity();
        return [this, serial, choices, steps, v] {
            // Superseded: leaves the figures and the pending flag alone, as both now belong to the
            // newer request.
            if (serial != m_serial)
                return;
            for (const Functions::TakeOver &step : steps) {
                if (step)
                    step();
            }
            m_increments->computeSuspensionIncrements(choices);
            for (int i = 0; i < 2; ++i) {
                // With one suspension v.count is 1: index 0 gets its peak and index 1 gets 0
                // instead of keeping the previous run of figures. A peak that is not finite also
                // becomes 0.
                const double peak = i < v.count ? SuspensionStatistics::compressionPeak(v.figures[size_t(i)]) : 0.0;
                m_compressionMax[i] = qIsFinite(peak) ? peak : 0.0;
            }
            // Stored before the signals, so that a handler reads the travel type and unit that
            // match the new figures. Pending falls last, when all of them are in place.
            m_choices = choices;
            Q_EMIT layoutChanged();
            Q_EMIT figuresChanged();
            setPending(false);
        };
    });
    // Ends the wait when a newer load dropped the result.
    m_run->afterCalculations([this, serial] {
        // After a normal take-over the flag is already down and this changes nothing.
        if (serial == m_serial)
            setPending(false);
    });
}

double ReportFigures::timeFrom() const
{
    const RunDataModel *model = runModel();
    return model ? model->timeFrom() : 0.0;
}

double ReportFigures::timeTo() const
{
    const RunDataModel *model = runModel();
    return model ? model->timeTo() : 0.0;
}

bool ReportFigures::isOwn(int column) const
{
    const RunColumns::Column *c = RunColumns::column(column);
    if (!c)
        return false;
    switch (c->owner) {
    case RunColumns::Owner::PositionDistribution:
    case RunColumns::Owner::VelocityDistribution:
    case RunColumns::Owner::StrokeLength:
        return true;
    case RunColumns::Owner::IncrementalCharts:
        // This owner is split: its suspension increments are computed here, while its other series
        // stay with the run model.
        return reportColumnNamed(c->series, "suspensionIncrements");
    default:
        return false;
    }
}

SeriesRef ReportFigures::columnSeries(int column) const
{
    const RunColumns::Column *c = RunColumns::column(column);
    if (!c)
        return SeriesRef();
    if (!isOwn(column)) {
        const RunDataModel *model = runModel();
        return model ? model->columnSeries(column) : SeriesRef();
    }
    switch (c->owner) {
    case RunColumns::Owner::PositionDistribution:
        return reportHistogramSeries(*m_position, c->series, c->slot);
    case RunColumns::Owner::VelocityDistribution:
        return reportHistogramSeries(*m_velocity, c->series, c->slot);
    case RunColumns::Owner::StrokeLength:
        return reportStrokeSeries(*m_strokes, c->series, c->slot);
    // Reached only by suspension increments, because isOwn() has turned away every other owner.
    // Reading the series here makes the sum.
    default:
        return m_increments->suspensionIncrements(c->slot);
    }
}

int ReportFigures::getColumnLimit(int column) const
{
    const RunColumns::Column *c = RunColumns::column(column);
    if (!c)
        return 0;
    if (!isOwn(column)) {
        const RunDataModel *model = runModel();
        return model ? model->getColumnLimit(column) : 0;
    }
    // A sum is made when it is read: asking its size makes none.
    if (c->owner == RunColumns::Owner::IncrementalCharts)
        return int(m_increments->suspensionIncrementsSize(c->slot));
    return columnSeries(column).size();
}

// Returns false with *key untouched when the column has no key. Among the columns computed here
// only increments may carry one in the map, since the last step asks m_increments whatever the
// owner.
bool ReportFigures::columnKey(int column, quint64 *key) const
{
    const RunColumns::Column *c = RunColumns::column(column);
    if (!c || !c->key)
        return false;
    if (!isOwn(column)) {
        const RunDataModel *model = runModel();
        if (!model)
            return false;
        return model->columnKey(column, key);
    }
    *key = m_increments->suspensionIncrementsKey(c->slot);
    return true;
}

// The run model's row count also caps the columns computed here, in columnValue() and
// columnSpan().
int ReportFigures::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    const RunDataModel *model = runModel();
    return model ? model->rowCount() : 0;
}

int ReportFigures::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(DataFields::LastField);
}

QHash<int, QByteArray> ReportFigures::roleNames() const
{
    return {{Qt::DisplayRole, QByteArrayLiteral("display1")}};
}

double ReportFigures::columnValue(int column, int row) const
{
    const SeriesRef series = columnSeries(column);
    // With 100 values in the series and 80 rows in the table, rows 80 to 99 read as 0.
    if (row < 0 || row >= series.size() || row >= rowCount())
        return 0.0;
    return series.at(row);
}

QVariant ReportFigures::data(const QModelIndex &index, int role) const
{
    // An index of another model, such as the run's, could carry a plausible row and column, so it
    // is refused by its model.
    if (role != Qt::DisplayRole || index.model() != this || !RunColumns::column(index.column()))
        return {};
    const SeriesRef series = columnSeries(index.column());
    if (index.row() < 0 || index.row() >= series.size())
        return {};
    return series.at(index.row());
}

bool ReportFigures::columnSpan(int column, ColumnSpan *span) const
{
    *span = ColumnSpan();
    // A null series leaves the span at its defaults and the result is still true, so the caller
    // has to look at the span itself.
    const SeriesRef series = columnSeries(column);
    if (!series.isNull()) {
        span->base = series.doubles();
        span->series = series;
        span->hi = qMin(series.size(), rowCount());
    }
    return true;
}

QPointF ReportFigures::nearestPoint(const JolChart *, const JolChartItem *, double, double) const
{
    // The report's charts take no pointer.
    return QPointF(-1, 0);
}

QVariantList ReportFigures::getBestFitsPerQuarter(int xColumn, int yColumn, int startPosition, int endPosition) const
{
    const RunDataModel *model = runModel();
    // The run model would fit its own version of such a column, made under the window's choices,
    // so no fit is given for columns computed here.
    if (!model || isOwn(xColumn) || isOwn(yColumn))
        return {};
    return model->getBestFitsPerQuarter(xColumn, yColumn, startPosition, endPosition);
}

QPointF ReportFigures::getBestFitForColumns(int xColumn, int yColumn, int startPosition, int endPosition) const
{
    const RunDataModel *model = runModel();
    // The empty result is the point (0, 0), not the (-1, 0) that nearestPoint() gives.
    if (!model || isOwn(xColumn) || isOwn(yColumn))
        return {};
    return model->getBestFitForColumns(xColumn, yColumn, startPosition, endPosition);
}

void ReportFigures::showIncrements(QObject *viewer, bool shown)
{
    m_increments->setShownBy(viewer, shown);
}

void ReportFigures::letGoOfIncrements()
{
    m_increments->letGoOfSums();
}

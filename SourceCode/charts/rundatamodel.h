#pragma once

#include "channels/runtable.h"
#include "charts/rundatamodelstats.h"
#include "core/functions.h"
#include "core/storedseries.h"
#include "statistics/rangestatistics.h"

#include <QPointF>
#include <QRectF>
#include <QVector>

#include <array>
#include <atomic>
#include <functional>

class RunData;
class ComparisonSeries;
class JolChart;
class JolChartItem;

// Table model of one run: one column per DataFields key, one row per sample. A cell reads the
// owner's series in place (see RunColumns). The comparison run's model also carries the row
// shift by which the user drags that run along the main run; it displaces a fixed set of
// columns and nothing else.
//
// GUI thread only. The series are written by the calculation tasks before their owners
// announce completion; the model reads them in response to GUI-thread events.
//
// The run-wide statistics (RunModelStatistics) are refreshed by the handlers of the sensor
// objects' finished signals; the selection statistics and the distributions by the range
// operations below (rundatamodelhandlers.cpp).
class RunDataModel : public RunModelStatistics, public RunTable
{
    Q_OBJECT
    Q_PROPERTY(int shiftValue READ shiftValue WRITE setShiftValue NOTIFY shiftValueChanged)
    // A distribution request (updatePositionDistribution, updatePositionDistributionRange) is
    // out: its figures are not taken over yet.
    Q_PROPERTY(bool distributionsPending READ distributionsPending NOTIFY distributionsPendingChanged)

public:
    // The value data(index(row, column)).toDouble() gives, without a QVariant: 0 where the
    // model answers no row or an integer 0. Taken from the series as they are when the reader
    // is made; make a new one after the series or the shift change (layoutChanged,
    // shiftValueChanged).
    class ColumnReader
    {
    public:
        ColumnReader() = default;
        double operator()(int row) const
        {
            // Rows the model answers: below both its row count and the series' size, and
            // after the shift still inside the series.
            const qint64 source = qint64(row) - m_offset;
            if (row < 0 || row >= m_rows || source < 0 || source >= m_size)
                return 0.0;
            return m_values ? m_values[source] : m_series.at(int(source));
        }
        // Rows below this limit may be answered; every row from it on reads 0.
        int rows() const { return m_rows; }

    private:
        friend class RunDataModel;
        const double *m_values = nullptr; // a series of plain doubles
        SeriesRef m_series;                // any other form
        int m_size = 0;
        int m_rows = 0; // min(row count of the model, size of the series)
        int m_offset = 0;
    };

    explicit RunDataModel(RunData *parent);

    // The comparison of the two runs, one object for both runs' models; the application gives
    // it once. Without it (a run outside the container) the model has no comparison series.
    const ComparisonSeries *comparison() const { return m_comparison; }
    void setComparison(const ComparisonSeries *comparison) { m_comparison = comparison; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The series behind a column, never copied; null outside the 254 columns.
    SeriesRef columnSeries(int column) const override;
    // For a column whose series is made when read (the incremental sums): true, with a key of
    // it in *key, which stands for it without making it (ChartColumnSource::columnKey).
    bool columnKey(int column, quint64 *key) const;
    // Rows of a column: the size of its series; 0 outside the 254 columns.
    Q_INVOKABLE int getColumnLimit(int column) const override;
    ColumnReader reader(int column) const;

    int shiftValue() const { return m_shiftValue; }
    void setShiftValue(int value);
    // The shift as a fraction of the suspension samples; 0 without any.
    Q_INVOKABLE double shiftRatio() const override;

    // The row of a column whose cell is nearest to value (the lower one on a tie), searched
    // by bisection in a column rising from low to high; 0 at or below low, the row count at
    // or above high.
    int bisectColumn(double value, int column, double low, double high) const;
    // The row at ratio x of the current selection window, not clamped: a ratio outside 0..1
    // gives rows outside the window, 1 at the end of the run the row count. NaN gives 0, and
    // rows past the int range saturate.
    int rowForRatio(double x, int column) const override;

    // The chart element's pointer search: the first sample of the item's series, in scan
    // order, within two pixels of (x, y) in data units; (time of that sample, its position
    // relative to the scanned rows, or -1) or (-1, 0) when there is none.
    QPointF nearestPoint(const JolChart *chart, const JolChartItem *item, double x, double y) const;

    // The share of box a that box b covers, in percent; the boxes as the GPS bounds build
    // them (negative heights).
    static double runOverlap(const QRectF &a, const QRectF &b);
    // The box of the run's GPS track (x longitude, y latitude from the top), as getRunOverlap
    // compares it.
    QRectF gpsBox() const;

    // Selection statistics over CppUiLogic's selectionFromAxis..selectionToAxis, and the
    // distributions. The int arguments are hide-zero flags of the distribution objects: 1 sets,
    // 0 clears, any other value (2, the default) keeps the flag.
    // The three figure groups are computed before they return: for jol-inspect and the tests;
    // the application asks for them through startRangeStatistics.
    Q_INVOKABLE void updateSuspensionsInfo();
    Q_INVOKABLE void updateBrakesUsage();
    Q_INVOKABLE void updateIMUAverages();
    // Every whole-run distribution, then the six distribution extents. The flags are set at
    // once; the distributions are a task of the run, computed on the thread pool and taken over
    // on the GUI thread (distributionsPending meanwhile). Returns at once. A newer request of
    // the same figures, or a newer load of the run, drops an older one's result; a result whose
    // series were rewritten meanwhile (a zero) is asked for again.
    Q_INVOKABLE void updatePositionDistribution(int hideZero = 2, int hideZeroV = 2, int hideZeroBrakes = 2,
                                                int hideZeroAccDist = 2, int hideZeroGyroDist = 2,
                                                int hideZeroStrokeLengthDist = 2, int hideZeroExtAccDist = 2);
    // Every selection distribution, then the extents (which cover the whole-run series only); a
    // task like updatePositionDistribution, asked again when the selection moved meanwhile.
    Q_INVOKABLE void updatePositionDistributionRange(int hideZero = 2, int hideZeroV = 2, int hideZeroBrakes = 2,
                                                     int hideZeroAccDist = 2, int hideZeroGyroDist = 2,
                                                     int hideZeroStrokeLengthDist = 2);
    // The same, computed before they return (an older request's result is then dropped): for
    // jol-inspect, the tests and the benches, never the application's GUI thread.
    void updatePositionDistributionNow(int hideZero = 2, int hideZeroV = 2, int hideZeroBrakes = 2,
                                       int hideZeroAccDist = 2, int hideZeroGyroDist = 2,
                                       int hideZeroStrokeLengthDist = 2, int hideZeroExtAccDist = 2);
    void updatePositionDistributionRangeNow(int hideZero = 2, int hideZeroV = 2, int hideZeroBrakes = 2,
                                            int hideZeroAccDist = 2, int hideZeroGyroDist = 2,
                                            int hideZeroStrokeLengthDist = 2);
    bool distributionsPending() const { return m_distributionRequestsOut > 0; }
    // The four selection operations above (hide-zero flags kept) for this run and, when
    // second is another run's model, for that run too: both runs' work at once, then this
    // run's figures and the other's, in the order of the single calls; rangeStatisticsFinished
    // follows before it returns.
    Q_INVOKABLE void updateRangeStatistics(QObject *second = nullptr);
    // The same as a task of the run: prepared here, computed on the thread pool, taken over on
    // the GUI thread, where rangeStatisticsFinished announces it. Returns at once. A newer
    // request drops an older one's result; so does a newer load of either run for that run's
    // figures.
    Q_INVOKABLE void startRangeStatistics(QObject *second = nullptr);
    // A chart of the run's incremental sums says whether it is on screen: the sums are held
    // only while one is (IncrementalCharts::setShownBy).
    Q_INVOKABLE void showIncrements(QObject *viewer, bool shown);
    // A chart of the sums has painted them: they are let go until they are read again (a long
    // run's stay while a chart shows them, IncrementalCharts::letGoOfSums).
    Q_INVOKABLE void letGoOfIncrements();
    // Starts making a long run's sums on the pool (IncrementalCharts::makeLongSums): false while
    // some are still to come, longIncrementsMade then follows; true when a chart that reads
    // them now makes none.
    Q_INVOKABLE bool makeLongIncrements();
    // Whether the run's sums are a long run's (IncrementalCharts::hasLongSums).
    Q_INVOKABLE bool hasLongIncrements() const;
    // susp2VelocityMax from the wheel velocity of suspension 2 alone; no layout notification.
    // The leverage fit calls it on its worker after recomputing the wheel values.
    void updateSusp2VelocityMax();

public Q_SLOTS:
    // Whole-run statistics and distributions after the suspension calculation (the velocity
    // view's and the stroke-length views' accuracy buttons call it again).
    void onSuspensionDataCalculationFinished();
    void onBrakesDataCalculationFinished();
    // The accelerometer handler without imuMin and imuMax (after an accuracy change).
    void onAccelerometerDataCalculationFinished();

    void updateShiftValue(int delta);
    void resetShiftValue();

    // GPS sample i: (latitude, longitude); (0, 0) off the track.
    QPointF getGpsCoordinatesAt(int i) const;
    // The first GPS sample at or after a time (the last one after the track): (longitude,
    // latitude); (0, 0) without GPS samples.
    QPointF getGpsPositionAtTime(double _time) const;
    // A ratio of the distance both compared runs cover, placed on this run's distance series
    // (run 1: DistanceRun1, any other: DistanceRun2).
    QPointF getGpsPositionForDistanceRatio(double distance, int run = 0) const;
    double getIndexRatio(double distance, int run = 0) const;
    double getTimeForDistanceRatio(double ratio, int run = 0) const;

    // Least-squares line (slope, intercept) through the cells of rows startPosition to
    // endPosition - 1 of two columns, over all rows, one half by the sign of y or one quadrant.
    // The line over all rows and the two half lines are kept as the quadrant lines are
    // (below): the scatters ask for the whole run's lines again at every selection.
    QPointF getBestFitForColumns(int xColumn, int yColumn, int startPosition, int endPosition) const;
    QPointF getBestFitForColumnsPerHalf(int xColumn, int yColumn, int startPosition, int endPosition,
                                        bool isTopHalf = true) const;
    QPointF getBestFitForColumnsPerQuarter(int xColumn, int yColumn, int startPosition, int endPosition,
                                           bool xPos = true, bool yPos = true) const;
    // The four quadrants' lines of getBestFitForColumnsPerQuarter, (+, +), (+, -), (-, +), (-, -),
    // bit for bit, from two passes over the rows instead of eight. The lines of the last call
    // are kept with what they were found from (the two series, kept shared, and the rows the
    // readers answer): asked again for unchanged data, as after every selection, no row is read.
    QVariantList getBestFitsPerQuarter(int xColumn, int yColumn, int startPosition, int endPosition) const;

    // Percent of this run's GPS box covered by b's.
    double getRunOverlap(RunDataModel *b) const;

Q_SIGNALS:
    void shiftValueChanged();
    // The suspension calculation of a run has finished, before its statistics are refreshed.
    void newFileLoadFinished();
    // The figures of the last startRangeStatistics are taken over (takenOver true), or were
    // dropped because a newer load replaced this run (false): either way nothing of that
    // request is still to come.
    void rangeStatisticsFinished(bool takenOver);
    void distributionsPendingChanged();
    // The long sums makeLongIncrements started are in (or dropped: ask again).
    void longIncrementsMade();
    // The sums were taken anew from the run's series (IncrementalCharts::sumsTaken).
    void incrementsTaken();

private:
    void handleSteeringFinished();
    void handlePressureFinished();
    void handleBrakesFinished();
    void handleAccelerometerFinished();
    void handleSpeedFinished();
    void handleGpsFinished();
    // The accelerometer handler's distributions, shared with the public slot.
    void refreshImuDistributions();
    // The whole-run figures each handler starts: one count of each may be under way.
    enum WholeRun { SuspensionRun, BrakesRun, ImuRun, SensorSpeedRun, GpsSpeedRun, PressureRun, WholeRunCount };
    // A handler's whole-run distributions as a calculation of the run: prepared here, computed
    // on the thread pool, taken over on the GUI thread while the load and the request are the
    // last ones; then() follows the take-over, and layoutChanged announces it.
    void startWholeRun(WholeRun kind, const QVector<Functions::Prepared> &pieces,
                       const std::function<void()> &then = {});
    // The distribution extents of the whole-run series.
    void refreshPositionExtent();
    void refreshVelocityExtent();
    void refreshSpeedExtent();
    void refreshBrakesExtent();
    void refreshAccExtent();
    void refreshGyroExtent();
    // What the selection operations read of the shared state, taken once on the GUI thread.
    struct RangeInputs
    {
        double from = 0.0;
        double to = 1.0;
        bool atSensor = false;
        bool ext100g = false;
        bool ext200g = false;
        // The window the user shows, over the samples the model's rows show there.
        static RangeInputs current(const RunDataModel *model);
        bool operator==(const RangeInputs &o) const
        {
            return from == o.from && to == o.to && atSensor == o.atSensor && ext100g == o.ext100g &&
                   ext200g == o.ext200g;
        }
    };
    // Each selection operation in two halves: the range work, prepared here from shared copies
    // of the inputs, computed on any thread and taken over on the GUI thread into this run's
    // channel and distribution objects; and the figures, written on the GUI thread from them.
    // This run's range work in pieces that read disjoint inputs, to run at once.
    QVector<Functions::Prepared> rangeWork(const RangeInputs &in);
    QVector<Functions::Prepared> suspensionsWork(const RangeInputs &in);
    QVector<Functions::Prepared> brakesWork(const RangeInputs &in);
    QVector<Functions::Prepared> imuWork(const RangeInputs &in);
    QVector<Functions::Prepared> distributionWork(const RangeInputs &in);
    // The run's distribution objects, for the range statistics' work.
    RangeStatistics::Distributions distributionObjects() const;
    void publishRangeStatistics(const RangeInputs &in);
    // updateRangeStatistics (task false) or startRangeStatistics.
    void rangeStatistics(QObject *second, bool task);
    void publishSuspensionsRange(const RangeInputs &in);
    void publishBrakesRange();
    bool brakeAveragesMeasured() const;
    void publishImuRange(const RangeInputs &in);
    void publishDistributionsRange();
    // The hide-zero arguments of the distribution requests, in their order (the range form
    // has no external one); 1 sets a flag, 0 clears it, any other value keeps it.
    struct HideZeros
    {
        int position, velocity, brakes, acc, gyro, strokeLength, ext;
    };
    void applyHideZeros(const HideZeros &flags);
    // The two distribution requests, each as a task (request) or at once (computeNow).
    enum Distributions { WholeRunDistributions, RangeDistributions, DistributionKinds };
    // What the four public forms share: the flags, then the request or the computation.
    void distributions(Distributions kind, const HideZeros &flags, bool task);
    void requestDistributions(Distributions kind);
    void computeDistributionsNow(Distributions kind);
    // The pieces of a request, and the step that follows their take-over.
    QVector<Functions::Prepared> distributionsWork(Distributions kind, const RangeInputs &in);
    void publishDistributions(Distributions kind);
    QVector<Functions::Prepared> wholeRunDistributionWork();
    void publishWholeRunDistributions();
    // Changes whenever the suspension or the brake series are taken over (a zero, a leverage
    // fit, a read): figures computed from the series before are stale.
    quint64 seriesGeneration() const;
    // The whole-run serials that make requested whole-run distributions stale.
    std::array<quint64, WholeRunCount> wholeRunHandlers() const;
    // An empty series the model answers for a column it has no run for.
    SeriesRef series(int column) const;

    template <typename Select>
    QPointF bestFit(int xColumn, int yColumn, int startPosition, int endPosition, Select select) const;
    // Row ratio of a distance ratio along the distance column of `run`; -1 when unavailable.
    double distanceRowRatio(double ratio, int run) const;

    // The lines of the last call of a fit and the cells they were found from.
    struct KeptFits
    {
        StoredSeries x;
        StoredSeries y;
        QVector<int> key;
        QVariantList lines;
        bool valid = false;
        quint64 used = 0; // when it was last found or handed out; 0 for never
    };
    // The four quadrant lines over rows [startPosition, endPosition) of the two readers.
    static QVariantList quarterLines(const ColumnReader &xs, const ColumnReader &ys, int startPosition,
                                     int endPosition);
    // The top (y >= 0) and bottom (y < 0) half lines, likewise.
    static QVariantList halfLines(const ColumnReader &xs, const ColumnReader &ys, int startPosition,
                                  int endPosition);
    // One line per group of rows, group(x, y) in [0, Groups) or -1 for none, in two walks.
    template <int Groups, typename Group>
    static QVariantList groupLines(const ColumnReader &xs, const ColumnReader &ys, int startPosition,
                                   int endPosition, Group group);
    // The lines one of the `keptCount` kept fits holds when they were found from the same cells,
    // else those of fit(xs, ys), then kept in place of those of the same columns or of the
    // least recently used ones.
    template <typename Fit>
    QVariantList keptFits(KeptFits *kept, int keptCount, int xColumn, int yColumn, int startPosition, int endPosition,
                          Fit fit) const;

    int m_shiftValue = 0;
    // GUI thread: the number of the last range request, so that an older one's result is dropped.
    quint64 m_rangeSerial = 0;
    // GUI thread: the number of the last whole-run request of each kind, likewise.
    std::array<quint64, WholeRunCount> m_wholeRunSerial{};
    // Counts the single range operations (the leverage fit runs them on its worker): a pending
    // range task whose figures one of them has since rewritten is asked again, not applied.
    std::atomic<quint64> m_rangeWrites{0};
    // GUI thread: the number of the last request of each distribution kind (a blocking one
    // counts too), and the requests whose task has not ended yet.
    std::array<quint64, DistributionKinds> m_distributionSerial{};
    int m_distributionRequestsOut = 0;
    RunData *m_runData = nullptr;
    const ComparisonSeries *m_comparison = nullptr;
    mutable KeptFits m_keptFits; // getBestFitsPerQuarter's
    mutable KeptFits m_keptLine; // getBestFitForColumns'
    // getBestFitForColumnsPerHalf's, both halves, for a few pairs of columns.
    mutable std::array<KeptFits, 4> m_keptHalves;
    mutable quint64 m_fitsUsed = 0;
};

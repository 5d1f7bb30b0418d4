/*
 * Checks the quick ways of finding chart figures and painting chart pictures against slow, literal
 * ones. A test builds a column model in memory or opens a generated ride as the main run, sets a
 * window (as fractions of the run, or as rows on the series), runs the chart code and compares the
 * outcome with a reference. That reference is a row-by-row scan or painter, a twin series asked
 * alone, or a picture painted afresh. Where results may be kept between calls, the data is changed
 * in between to show that stale ones are dropped. The selection and the main run are shared by the
 * whole process, so the cleanup after each test waits for pool work and selects the whole run
 * again.
 */
#include "chartoracle/chartoracle.h"
#include "core/datafields.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "charts/rundatamodel.h"
#include "charts/recordingpainter.h"
#include "core/cppuilogic.h"
#include "app/jol.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "run/rundata.h"
#include "support/appfixture.h"
#include "support/mainrun.h"

#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using ChartOracle::VectorColumnsModel;
using F = DataFields;

namespace {
// Two results that are both not a number count as equal, which == alone would deny: a sum over a
// column holding one such cell is itself not a number. Zero and minus zero also pass as equal
// here, unlike in the memcmp comparison of listedWindowFiguresAsEachAlone.
bool sameFigure(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// What a picture test changes between the first layout pass and the second.
enum class PictureChange {
    // Moves the selection while the chart is not synchronised to it, so the picture is expected to
    // stay.
    SelectionMoved,
    SameSelection,
    // The same move as SelectionMoved; what differs is that the chart is set to follow the
    // selection before its first pass.
    SelectionMovedSynchronised,
    SeriesRewritten,
    MaskRewritten,
    OriginRowsRewritten,
    Colour,
    PenWidth,
    AxisRange,
    XRange,
    SeriesHidden,
    // Switches on the average line of the line series and gives it a value, which makes its
    // drawing depend on a figure besides the column data.
    MarkerShown,
    Highlight,
    Resized,
};
// Pixels a picture holds ink in: an oracle that paints nothing proves nothing.
int inkedPixels(const QImage &image)
{
    // A pixel counts as soon as its alpha is above zero, however faint its colour, so the count
    // only means ink on an image that starts out transparent.
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) != 0;
    return inked;
}

} // namespace

// The test tables carry the enum inside a QVariant, which needs it declared as a metatype. The
// macro specialises a Qt template and so has to stand at global scope, outside the anonymous
// namespace.
Q_DECLARE_METATYPE(PictureChange)

// The window figures of many series scanned side by side, on generated runs of every kind,
// against each series scanned alone and the literal scan; and the plot picture a layout pass
// keeps only while nothing it was painted from has changed.
class TestChartWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Asked anew on every call instead of being remembered, because each data row opens another
    // run and a series must be given the model of the run that is open now.
    static RunDataModel *model() { return Jol::instance()->run()->mainData()->model(); }

    // A series as the IMU position chart declares them: channel c against travel variant v.
    static void declareImuSeries(std::vector<std::unique_ptr<JolChartItem>> *owned, QList<JolChartItem *> *items)
    {
        const int channels[] = {F::InternalAccX,  F::InternalAccY,  F::InternalAccZ,
                                F::InternalGyroX, F::InternalGyroY, F::InternalGyroZ,
                                F::ExternalAcc1_100g, F::ExternalAcc2_100g, F::ExternalAcc3_100g};
        const int travels[] = {F::Suspension1, F::Suspension1_mm, F::Suspension1_Wheel, F::Suspension1_Wheel_mm,
                               F::Suspension2, F::Suspension2_mm, F::Suspension2_Wheel, F::Suspension2_Wheel_mm};
        // The travel changes fastest, so items 0 to 7 share InternalAccX, items 8 to 15
        // InternalAccY and so on: eight neighbours in the list ask for the figures of one y
        // column.
        for (int y : channels) {
            for (int x : travels) {
                // `items` holds plain pointers to what `owned` owns. They stay valid while the
                // vector grows, since only the unique_ptrs move and not the series, but `owned`
                // has to outlive every use of `items`.
                owned->emplace_back(new JolChartItem);
                owned->back()->setModel(model());
                owned->back()->setXColumn(x);
                owned->back()->setYColumn(y);
                items->append(owned->back().get());
            }
        }
    }

    // A generated ride of `samples` samples of the preset `kind`, opened as the main run.
    bool openRide(const QString &kind, int samples)
    {
        // An unknown preset name makes the ride fail to open, and with it the calling test,
        // instead of letting the test run on whatever spec comes back.
        bool known = false;
        jolgen::RunSpec spec = jolgen::preset(kind, &known);
        if (!known)
            return false;
        // Length and signal are set after the preset is fetched, so they replace the preset's own
        // values and the rest of the spec stays as the kind defines it.
        spec.samples = samples;
        spec.signal = jolgen::Signal::Ride;
        // The file is named after the current data row, so the rows of one test write files of
        // their own: "v3-mtb, odd length" becomes "v3-mtb_odd_length". This needs a data-driven
        // test, as there is no tag outside one.
        const QString path = jolgen::writeFixture(m_dir.path(), QString(QTest::currentDataTag()).replace(' ', '_')
                                                      .remove(','), spec);
        // An empty path counts as a failed write, and the short circuit then keeps openMain from
        // being called at all.
        return !path.isEmpty() && TestRun::openMain(path);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Has to come before anything that goes through Jol::instance(), as model() does; this
        // slot runs once, ahead of all tests.
        TestApp::initApp();
        QVERIFY(m_dir.isValid());
    }
    void cleanup()
    {
        // Work still running on the global pool has to end before the selection changes below and
        // before the next test opens another run.
        QThreadPool::globalInstance()->waitForDone();
        // Tests leave the selection wherever their last window was. Starting each one from the
        // whole run keeps the results independent of the order in which tests are run.
        TestRun::select(0.0, 1.0);
    }
    void cleanupTestCase() { TestApp::releaseApp(); }

    // The 72 series of the IMU position chart (nine channels, each against eight travels)
    // scanned side by side: every one gets the figures of its own window scanned alone, row for
    // row the literal scan's, over odd lengths, empty windows and windows at either end.
    void imuWindowsMatchEachAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("samples");
        // 4097 is one more than a power of two, so a scan that takes rows in blocks of 2, 4, 8 and
        // so on up to 4096 has one row left over.
        QTest::newRow("v3-mtb, odd length") << "v3-mtb" << 4097;
        QTest::newRow("v3-car") << "v3-car" << 3001;
        QTest::newRow("v3-quad") << "v3-quad" << 2000;
        QTest::newRow("pro8") << "pro8" << 2049;
        QTest::newRow("pro-car") << "pro-car" << 1999;
        QTest::newRow("v2-mtb") << "v2-mtb" << 999;
        QTest::newRow("calderun") << "calderun" << 1501;
        QTest::newRow("v3-lite") << "v3-lite" << 1203;
        QTest::newRow("chr-v11") << "chr-v11" << 777;
        // On a column of one row int(1 * 0.5) is 0, so only the windows that end at 1.0 and start
        // below it hold the row: 0..1 and 0.999..1.
        QTest::newRow("one sample") << "v3-mtb" << 1;
    }
    void imuWindowsMatchEachAlone()
    {
        QFETCH(QString, kind);
        QFETCH(int, samples);
        QVERIFY(openRide(kind, samples));

        std::vector<std::unique_ptr<JolChartItem>> owned;
        QList<JolChartItem *> items;
        declareImuSeries(&owned, &items);
        bool anyRows = false;
        // On a column of 4097 rows these become 0..4097, 1024..2048, 1364..1371 (seven rows),
        // 2048..2048 (empty), 4092..4097 (five rows) and 0..0 (empty, since 0.4097 is cut to 0).
        for (const QPair<double, double> &w : {qMakePair(0.0, 1.0), qMakePair(0.25, 0.5), qMakePair(0.333, 0.3347),
                                               qMakePair(0.5, 0.5), qMakePair(0.999, 1.0), qMakePair(0.0, 0.0001)}) {
            TestRun::select(w.first, w.second);
            // The same 72 series are used for all six windows, so figures left from an earlier
            // window would show up as a mismatch with the next one.
            JolChartItem::updateRangeAgregates(items);
            for (JolChartItem *item : qAsConst(items)) {
                // A new series for every check has nothing to carry over from an earlier window,
                // so its figures come from this one request.
                JolChartItem alone;
                alone.setModel(model());
                alone.setXColumn(item->xColumn());
                alone.setYColumn(item->yColumn());
                alone.updateRangeAgregate();
                // The row limit is taken from the y column itself and not from `samples`, and both
                // ends are cut down to whole rows. The literal scan has to cover exactly the rows
                // the series covers, or the comparison of rows and sums below means nothing.
                const int n = model()->getColumnLimit(item->yColumn());
                const int from = int(n * w.first);
                const int to = int(n * w.second);
                anyRows = anyRows || from < to;
                const ChartOracle::LiteralScan literal = ChartOracle::literalScan(model(), item->yColumn(), from, to);
                const QByteArray where = QByteArray::number(item->yColumn()) + " against "
                                         + QByteArray::number(item->xColumn()) + ", window "
                                         + QByteArray::number(w.first) + ".." + QByteArray::number(w.second);
                // Maximum and minimum are compared with plain ==, so they have to be real numbers
                // even for an empty window. Only the average and the total may be not a number on
                // both sides.
                QVERIFY2(item->maxValueInRange() == alone.maxValueInRange(), where);
                QVERIFY2(item->minValueInRange() == alone.minValueInRange(), where);
                QVERIFY2(sameFigure(item->avgValueInRange(), alone.avgValueInRange()), where);
                QVERIFY2(sameFigure(item->totalValueInRange(), alone.totalValueInRange()), where);
                // An empty window finds no extreme and leaves the rows of the last one.
                if (from < to)
                    QVERIFY2(item->maxRow() == alone.maxRow() && item->minRow() == alone.minRow(), where);
                QVERIFY2(item->maxValueInRange() == literal.max && item->minValueInRange() == literal.min, where);
                QVERIFY2(sameFigure(item->totalValueInRange(), literal.sum), where);
                // A negative maxRow tells that the literal scan has no row to offer, so there is
                // nothing to hold the series' rows against.
                if (literal.maxRow >= 0)
                    QVERIFY2(item->maxRow() == literal.maxRow && item->minRow() == literal.minRow, where);
            }
        }
        // Without this the test could pass on empty windows alone, for instance when a run of some
        // kind has no rows in these columns. Runs of up to 100 samples are let off.
        if (samples > 100)
            QVERIFY(anyRows);
    }

    // The brake areas of generated runs walked in parts side by side, and walked whole: the
    // outline and the picture of the walk that takes every row one by one, bit for bit, over
    // windows at either end, in the middle and empty.
    void brakeAreasInPartsAsInOneWalk_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("partRows");
        // A column of 150001 rows cut into parts of 997 gives 150 full parts and a last one of
        // 451, so both the seams between parts and a short end are walked.
        QTest::newRow("v3-mtb, thinned, odd length") << "v3-mtb" << 150001 << 997;
        QTest::newRow("v3-mtb, short") << "v3-mtb" << 20011 << 64;
        QTest::newRow("v3-haltrive") << "v3-haltrive" << 120007 << 1000;
        QTest::newRow("v3-quad") << "v3-quad" << 100003 << 4096;
        QTest::newRow("pro8") << "pro8" << 100001 << 333;
    }
    void brakeAreasInPartsAsInOneWalk()
    {
        QFETCH(QString, kind);
        QFETCH(int, samples);
        QFETCH(int, partRows);
        QVERIFY(openRide(kind, samples));
        JolChart chart;
        chart.setTicksCount(0);
        // The plot is far narrower than the runs are long: 150001 rows over at most 1610 pixels
        // are 93 or more to a pixel column, while the short run of 20011 has about 12.
        chart.setSize(QSizeF(1610, 240));
        JolAxis axis;
        int drawn = 0;
        for (int column : {int(F::Brake1), int(F::Brake2)}) {
            const int n = model()->getColumnLimit(column);
            // A run may have no rows for one of the two brakes. That column is passed over, and
            // the check on `drawn` at the end fails if both were.
            if (n <= 0)
                continue;
            const ChartOracle::LiteralScan whole = ChartOracle::literalScan(model(), column, 0, n);
            axis.setAxisMin(whole.min);
            // A constant column would give an axis of no height. Adding 1 keeps the span above
            // zero: a column of nothing but 5 gets the axis 5 to 6.
            axis.setAxisMax(whole.max > whole.min ? whole.max : whole.min + 1);
            // The x range runs from the time of the first row to that of the last. Row n - 1
            // exists only because columns without rows were skipped above.
            chart.setXMin(ChartOracle::cell(model(), 0, F::BrakeTime));
            chart.setXMax(ChartOracle::cell(model(), n - 1, F::BrakeTime));
            for (const QPair<double, double> &w : {qMakePair(0.0, 1.0), qMakePair(0.31, 0.77), qMakePair(0.9, 1.0),
                                                   qMakePair(0.0, 0.05), qMakePair(0.5, 0.5)}) {
                // A series of its own per drawing: a whole-window drawing is kept by its series.
                std::vector<std::unique_ptr<JolChartItem>> owned;
                // `parts` is the number of rows to a part; 0 asks for the reference walk that
                // takes every row one by one. Each call adds a new series to `owned`, which keeps
                // it alive until this window is done.
                const auto draw = [&](int parts, QPainter *p) {
                    owned.emplace_back(new JolChartItem(&chart));
                    JolChartItem *item = owned.back().get();
                    item->setModel(model());
                    item->setAxis(&axis);
                    item->setXColumn(F::BrakeTime);
                    item->setYColumn(column);
                    item->setChartType(JolChartItem::AreaSeries);
                    item->setCascadeEdges(true);
                    item->setChartColor(QColor(200, 60, 20));
                    // The window is given to the series directly as row numbers, not through the
                    // shared selection: on 100001 rows 0.31..0.77 becomes 31000..77000.
                    item->setSelectedRangeStart(int(n * w.first));
                    item->setSelectedRangeEnd(int(n * w.second));
                    chart.drawAreaSeriesInParts(item, p, parts);
                };
                const QByteArray where = QByteArray::number(column) + ", window " + QByteArray::number(w.first) + ".."
                                         + QByteArray::number(w.second);
                const auto record = [&](int parts) {
                    RecordingDevice device(int(chart.plotWidth()), int(chart.plotHeight()));
                    {
                        // The inner scope ends the painter before the records are read and before
                        // the device goes away; a QPainter must not outlive the device it paints
                        // on.
                        QPainter p(&device);
                        // Puts the origin at the bottom left corner of the plot. Painter y grows
                        // downwards, so values above the axis minimum are painted at negative y.
                        p.translate(0, chart.plotHeight());
                        draw(parts, &p);
                    }
                    return device.records();
                };
                const QVector<Recorded> rowByRow = record(0);
                // First what reaches the painter is compared, then the finished pixels. A
                // difference in the outline could vanish in rasterising, so equal images alone
                // would prove less.
                QVERIFY2(sameGeometry(rowByRow, record(partRows)), where);
                // From here to the end of the loop body `whole` is a part size and no longer the
                // literal scan above. It is larger than any row count, so the window forms a
                // single part.
                const int whole = std::numeric_limits<int>::max();
                QVERIFY2(sameGeometry(rowByRow, record(whole)), where);
                const QImage oneWalk = ChartOracle::paintSeries(chart, [&](QPainter *p) { draw(0, p); });
                const QImage inParts = ChartOracle::paintSeries(chart, [&](QPainter *p) { draw(partRows, p); });
                QVERIFY2(inParts == oneWalk, where);
                const QImage walkedWhole = ChartOracle::paintSeries(chart, [&](QPainter *p) { draw(whole, p); });
                QVERIFY2(walkedWhole == oneWalk, where);
                // An empty window may leave the image blank. Every other window has to show some
                // ink, or the equal images above would be equal for being empty.
                QVERIFY2(w.first == w.second || inkedPixels(oneWalk) > 0, where);
                ++drawn;
            }
        }
        // Fails when neither brake column had rows, in which case no comparison was made at all.
        QVERIFY(drawn > 0);
    }

    // Series of one column index but of different tables, or of one table whose column was
    // replaced between two scans, never share a scan.
    void windowsOfOtherDataAreScannedApart()
    {
        // The models are declared before the series that read them, so they are destroyed after
        // them.
        VectorColumnsModel first, second;
        QVector<double> a(3001), b(3001);
        for (int i = 0; i < a.size(); ++i) {
            a[i] = std::sin(i * 0.01) * 10;
            b[i] = std::cos(i * 0.02) * 7;
        }
        first.setColumn(0, QVector<double>(3001, 0.0));
        second.setColumn(0, QVector<double>(3001, 0.0));
        first.setColumn(1, a);
        second.setColumn(1, b);
        JolChartItem onFirst, againOnFirst, onSecond;
        onFirst.setModel(&first);
        againOnFirst.setModel(&first);
        onSecond.setModel(&second);
        for (JolChartItem *item : {&onFirst, &againOnFirst, &onSecond})
            item->setYColumn(1);
        TestRun::select(0.1, 0.7);
        // The series of the second model stands between the two of the first, and all three ask
        // for column 1. Grouping by column index alone would hand onSecond the figures of the
        // other table.
        JolChartItem::updateRangeAgregates({&onFirst, &onSecond, &againOnFirst});
        // Rows 300 to 2100 are the selection 0.1..0.7 on 3001 rows: 300.1 and 2100.7 cut down to
        // whole numbers.
        const ChartOracle::LiteralScan fromFirst = ChartOracle::literalScan(&first, 1, 300, 2100);
        const ChartOracle::LiteralScan fromSecond = ChartOracle::literalScan(&second, 1, 300, 2100);
        // QCOMPARE allows doubles a small relative difference. That is enough to tell the tables
        // apart, as one wave peaks near 10 and the other near 7.
        QCOMPARE(onFirst.maxValueInRange(), fromFirst.max);
        QCOMPARE(againOnFirst.maxValueInRange(), fromFirst.max);
        QCOMPARE(againOnFirst.totalValueInRange(), fromFirst.sum);
        QCOMPARE(onSecond.maxValueInRange(), fromSecond.max);
        QCOMPARE(onSecond.minValueInRange(), fromSecond.min);
        QCOMPARE(onSecond.totalValueInRange(), fromSecond.sum);
        QCOMPARE(onSecond.maxRow(), fromSecond.maxRow);
    }

    // A window over the whole column keeps its scan as the whole-column figures (and reads
    // them back) only while the column is the one scanned: every step gives the literal scan's
    // figures, whatever came before it.
    void wholeWindowFiguresFollowTheColumn_data()
    {
        QTest::addColumn<int>("rows");
        // "whole" selects all rows and asks for the window figures, "tenth" does so for 0.4..0.5,
        // "column" asks for the whole-column figures, and "rewrite" changes the values in place
        // without asking for anything.
        QTest::addColumn<QStringList>("steps");
        const QStringList again{"whole", "whole", "column", "whole"};
        // A rewrite follows a whole window once and whole-column figures once, so figures kept by
        // either kind of request are put to the test by the request after it.
        const QStringList rewritten{"whole", "rewrite", "whole", "column", "rewrite", "column", "whole"};
        // Here a partial window comes between the whole ones, so figures kept for the whole column
        // must not be given out for a tenth, nor the other way round.
        const QStringList mixed{"column", "tenth", "whole", "tenth", "rewrite", "tenth", "whole", "whole"};
        QTest::newRow("whole twice, odd length") << 4097 << again;
        QTest::newRow("rewritten between wholes") << 3001 << rewritten;
        QTest::newRow("tenths between wholes") << 2000 << mixed;
        QTest::newRow("one row") << 1 << rewritten;
        // Without rows each window is 0..0, and a rewrite has no cell to change.
        QTest::newRow("no rows") << 0 << mixed;
    }
    void wholeWindowFiguresFollowTheColumn()
    {
        QFETCH(int, rows);
        QFETCH(QStringList, steps);
        VectorColumnsModel data;
        QVector<double> values(rows);
        for (int i = 0; i < rows; ++i)
            values[i] = 12 * std::sin(i * 0.011) + std::cos(i * 0.37);
        data.setColumn(0, QVector<double>(rows, 0.0));
        data.setColumn(1, values);
        JolChartItem item;
        item.setModel(&data);
        item.setYColumn(1);
        // Counts the steps from 1. It labels failures, where the same step name can occur several
        // times, and it also enters the rewritten values.
        int round = 0;
        for (const QString &step : qAsConst(steps)) {
            ++round;
            const QByteArray where = QByteArray::number(round) + ": " + step.toLatin1();
            if (step == QLatin1String("rewrite")) {
                // The negative factor turns the order of the values round, so the rows of the
                // maximum and minimum change places, and adding `round` makes each rewrite differ.
                // In the "rewritten" list a cell of 10 becomes -13 at step 2 and 24.5 at step 5.
                for (double &v : data.column(1))
                    v = v * -1.5 + round;
                continue;
            }
            if (step == QLatin1String("column")) {
                // The whole-column figures have getters of their own (maxValue, totalValue), apart
                // from the InRange ones that the window steps check.
                item.updateAgregate();
                const ChartOracle::LiteralScan literal = ChartOracle::literalScan(&data, 1, 0, rows);
                QVERIFY2(item.maxValue() == literal.max && item.minValue() == literal.min, where);
                QVERIFY2(sameFigure(item.totalValue(), literal.sum), where);
                continue;
            }
            const bool whole = step == QLatin1String("whole");
            TestRun::select(whole ? 0.0 : 0.4, whole ? 1.0 : 0.5);
            JolChartItem::updateRangeAgregates({&item});
            // The rows are cut the same way as in the other tests: a tenth of 2000 rows is
            // 800..1000.
            const int from = whole ? 0 : int(rows * 0.4);
            const int to = whole ? rows : int(rows * 0.5);
            const ChartOracle::LiteralScan literal = ChartOracle::literalScan(&data, 1, from, to);
            QVERIFY2(item.maxValueInRange() == literal.max && item.minValueInRange() == literal.min, where);
            QVERIFY2(sameFigure(item.totalValueInRange(), literal.sum), where);
            if (literal.maxRow >= 0)
                QVERIFY2(item.maxRow() == literal.maxRow && item.minRow() == literal.minRow, where);
        }
    }

    // A window asked for twice in one pass (a view's selection, then its configuration) is
    // read back the second time only while its column is the one scanned: a column rewritten in
    // between gives its own figures, and once the event loop has run the item no longer holds
    // on to the column (a run read again must not keep the last one's series alive).
    void windowFiguresReadBackOnlyWhileTheColumnStays()
    {
        constexpr int rows = 3001;
        VectorColumnsModel data;
        QVector<double> values(rows);
        for (int i = 0; i < rows; ++i)
            values[i] = 9 * std::sin(i * 0.013) - std::cos(i * 0.29);
        data.setColumn(0, QVector<double>(rows, 0.0));
        data.setColumn(1, values);
        // Lets go of the test's own share of the column's data. Otherwise the vector would still
        // be shared with `values`, and the isDetached check further down could not tell whether
        // the item holds on to it.
        values = QVector<double>();
        JolChartItem item;
        item.setModel(&data);
        item.setYColumn(1);
        // Set once for all passes, so from one pass to the next only the column can differ: rows
        // 1200 to 1500 of the 3001.
        TestRun::select(0.4, 0.5);
        // Needs no check for a missing row, as the window always holds 300 rows of real numbers.
        // QVERIFY2 returns from the lambda only, so after a failure the later passes still run.
        const auto figuresAreTheColumns = [&](const char *where) {
            const ChartOracle::LiteralScan literal = ChartOracle::literalScan(&data, 1, int(rows * 0.4), int(rows * 0.5));
            QVERIFY2(item.maxValueInRange() == literal.max && item.minValueInRange() == literal.min, where);
            QVERIFY2(sameFigure(item.totalValueInRange(), literal.sum), where);
            QVERIFY2(item.maxRow() == literal.maxRow && item.minRow() == literal.minRow, where);
        };
        for (const char *where : {"first", "again", "rewritten", "rewritten, again"}) {
            // Only the exact name "rewritten" changes the column; "rewritten, again" asks a second
            // time for the changed values, which may then be read back.
            if (std::strcmp(where, "rewritten") == 0) {
                // 3 - 2v reverses the order of the values, so old figures cannot pass for new
                // ones: 9 becomes -15 and -9 becomes 21.
                for (double &v : data.column(1))
                    v = 3.0 - 2.0 * v;
            }
            JolChartItem::updateRangeAgregates({&item});
            figuresAreTheColumns(where);
        }
        // The item gives up its hold on the column through the event loop, so pending events have
        // to be delivered before the check below.
        QCoreApplication::processEvents();
        // A QVector is detached when nobody else shares its data, so this holds only once the
        // model is the sole owner of the column.
        QVERIFY(data.column(1).isDetached());
        // With the held column given up, the same request still has to arrive at the right
        // figures.
        JolChartItem::updateRangeAgregates({&item});
        figuresAreTheColumns("after the event loop");
    }

    // Points that fall on a pixel their pen already painted are left out where that changes
    // nothing: the picture stays bit for bit the one of a drawPoint call per sample.
    void scatterPaintsAsEverySample_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("penWidth");
        QTest::addColumn<bool>("highlight");
        QTest::addColumn<bool>("masked");
        // The axis runs from -axisMax to axisMax. The values stay within -4 and 4, so 5 shows them
        // all and 1.5 puts many of them off the plot.
        QTest::addColumn<double>("axisMax");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        const QColor cyan(0, 200, 230);
        QTest::newRow("opaque, every row") << 60001 << cyan << 1 << false << false << 5.0 << 0.0 << 1.0;
        QTest::newRow("odd length") << 4097 << cyan << 1 << false << false << 5.0 << 0.0 << 1.0;
        QTest::newRow("highlighted window") << 60001 << cyan << 1 << true << false << 5.0 << 0.3 << 0.55;
        QTest::newRow("masked rows") << 60001 << cyan << 1 << false << true << 5.0 << 0.0 << 1.0;
        QTest::newRow("points off the plot") << 60001 << cyan << 1 << true << false << 1.5 << 0.1 << 0.2;
        // With an alpha of 90 a second dot on the same pixel makes it stronger, so leaving out a
        // repeated point would change the picture here, unlike with an opaque pen.
        QTest::newRow("translucent colour") << 20001 << QColor(255, 0, 0, 90) << 1 << false << false << 5.0 << 0.0 << 1.0;
        // In Qt a pen of width 0 is cosmetic: it stays one pixel wide whatever the painter's
        // transformation.
        QTest::newRow("cosmetic pen") << 20001 << cyan << 0 << false << false << 5.0 << 0.0 << 1.0;
        QTest::newRow("empty window") << 20001 << cyan << 1 << false << false << 5.0 << 0.5 << 0.5;
        QTest::newRow("one row") << 1 << cyan << 1 << false << false << 5.0 << 0.0 << 1.0;
    }
    void scatterPaintsAsEverySample()
    {
        QFETCH(int, rows);
        QFETCH(QColor, colour);
        QFETCH(int, penWidth);
        QFETCH(bool, highlight);
        QFETCH(bool, masked);
        QFETCH(double, axisMax);
        QFETCH(double, from);
        QFETCH(double, to);
        VectorColumnsModel data;
        // The mask has its own, much smaller number of cells, each of which covers a stretch of
        // about 60 rows when there are 60001 of them.
        QVector<double> xs(rows), ys(rows), mask(997);
        for (int i = 0; i < rows; ++i) {
            xs[i] = 50 + 48 * std::sin(i * 0.0021) + 0.3 * std::sin(i * 1.7);
            ys[i] = 3 * std::sin(i * 0.013) + std::cos(i * 0.29);
        }
        // One y that is not a number has to be treated as the literal painter treats it. The
        // length check keeps the one-row series from being written past its end.
        if (rows > 100)
            ys[77] = std::numeric_limits<double>::quiet_NaN();
        // Every third mask cell is 0 and leaves its rows out, which is 333 of the 997 cells.
        for (int j = 0; j < mask.size(); ++j)
            mask[j] = j % 3 == 0 ? 0.0 : 1.0;
        data.setColumn(0, xs);
        data.setColumn(1, ys);
        data.setColumn(2, mask);
        JolAxis axis;
        axis.setAxisMin(-axisMax);
        axis.setAxisMax(axisMax);
        // Declared after the data and the axis, so the chart and the series created as its child
        // are gone before the things they point to.
        JolChart chart;
        chart.setXMin(0);
        chart.setXMax(100);
        chart.setTicksCount(0);
        chart.setSyncSelection(true);
        auto *item = new JolChartItem(&chart);
        item->setChartType(JolChartItem::ScatteredPoints);
        item->setModel(&data);
        item->setAxis(&axis);
        item->setXColumn(0);
        item->setYColumn(1);
        item->setChartColor(colour);
        item->setPenWidth(penWidth);
        item->setIsMasked(masked);
        item->setMaskYColumn(2);
        if (highlight)
            chart.setRangeBehavior(JolChart::HighlightRange);
        TestRun::select(from, to);
        item->setSyncSelection(true);
        chart.setSize(QSizeF(610, 340));
        // Taken before the masked branch below, which gives the same series another model and
        // switches its mask off.
        const QImage fast = ChartOracle::paintSeries(chart, [&](QPainter *p) { chart.drawScatteredPoints(item, p); });
        QImage literal;
        if (masked) {
            // The literal painter knows no mask: the rows the mask keeps, as their own series.
            VectorColumnsModel kept;
            QVector<double> kx, ky;
            for (int i = 0; i < rows; ++i) {
                // Row i belongs to mask cell i * 997 / rows, cut down: row 1806 of 60001 falls in
                // cell 30, which is 0, and is dropped. The product is taken in 64 bits because it
                // would pass the range of int at a little over two million rows.
                if (mask[int(qint64(i) * mask.size() / rows)] > 0.0) {
                    kx << xs[i];
                    ky << ys[i];
                }
            }
            kept.setColumn(0, kx);
            kept.setColumn(1, ky);
            item->setIsMasked(false);
            item->setModel(&kept);
            // Painted inside this branch because `kept`, which the series now reads, exists only
            // here.
            literal = ChartOracle::paintSeries(chart, [&](QPainter *p) { ChartOracle::literalScatteredPoints(chart, item, p); });
        } else {
            literal = ChartOracle::paintSeries(chart, [&](QPainter *p) { ChartOracle::literalScatteredPoints(chart, item, p); });
        }
        const int inked = inkedPixels(literal);
        // An empty window and a single row cannot reach this much ink and are let off.
        if (rows > 1 && from < to)
            QVERIFY(inked > 100);
        QCOMPARE(fast, literal);
    }

    // The window figures of a list of series, asked as a view asks (one call for the list),
    // are each series' figures as if asked alone: series sharing a column, a series of a
    // model read cell by cell, one over an empty column, a hidden one, and something that is
    // no series at all in the list.
    void listedWindowFiguresAsEachAlone_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("a tenth, odd length") << 40001 << 0.3 << 0.4;
        QTest::newRow("whole run") << 40000 << 0.0 << 1.0;
        QTest::newRow("empty window") << 40000 << 0.5 << 0.5;
        QTest::newRow("one row") << 1 << 0.0 << 1.0;
    }
    void listedWindowFiguresAsEachAlone()
    {
        QFETCH(int, rows);
        QFETCH(double, from);
        QFETCH(double, to);
        VectorColumnsModel data;
        QVector<double> a(rows), b(rows);
        for (int i = 0; i < rows; ++i) {
            a[i] = 12 * std::sin(i * 0.011) + std::cos(i * 0.37);
            // Row 0 and every 97th row after it are not a number, so the long windows of this
            // column meet such cells while those of its neighbours do not.
            b[i] = i % 97 == 0 ? std::numeric_limits<double>::quiet_NaN() : 0.1 * i - std::sin(i * 0.7);
        }
        data.setColumn(0, a);
        data.setColumn(1, b);
        data.setColumn(2, QVector<double>());
        QStandardItemModel cells(qMax(rows, 1), 1);
        // The cells hold column `a` backwards, so the extremes sit in other rows and a mix-up with
        // the first column would be noticed.
        for (int i = 0; i < rows; ++i)
            cells.setData(cells.index(i, 0), a[rows - 1 - i]);
        TestRun::select(from, to);
        // Twin series: one set asked as a list, the other one by one.
        const auto make = [&](JolChart *chart) {
            QList<JolChartItem *> items;
            // Columns 0, 1, 0 and 2: the two series on column 0 do not stand next to each other,
            // and the second of them is the one hidden below. Column 2 is the empty one.
            for (int column : {0, 1, 0, 2}) {
                auto *item = new JolChartItem(chart);
                item->setModel(&data);
                item->setYColumn(column);
                items << item;
            }
            auto *read = new JolChartItem(chart);
            read->setModel(&cells);
            read->setYColumn(0);
            items << read;
            items[2]->setVisible(false);
            return items;
        };
        JolChart listed, alone;
        const QList<JolChartItem *> asList = make(&listed);
        const QList<JolChartItem *> asAlone = make(&alone);
        QVariantList list;
        for (JolChartItem *item : asList)
            list << QVariant::fromValue<QObject *>(item);
        // The model is a QObject but no series. It goes only into the list passed to the chart and
        // not into asList, so the indexes of asList and asAlone still match.
        list.insert(1, QVariant::fromValue<QObject *>(&cells));
        // Called by name with a QVariantList, the way a QML view reaches the method. The result is
        // false when the chart has no such invokable method, which QVERIFY turns into a failure.
        QVERIFY(QMetaObject::invokeMethod(&listed, "updateRangeAgregates", Q_ARG(QVariantList, list)));
        for (JolChartItem *item : asAlone)
            item->updateRangeAgregate();
        // Compares the bits, which is stricter than sameFigure: zero and minus zero differ, and
        // two results that are not a number agree only when their bit patterns do.
        const auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
        for (int k = 0; k < asList.size(); ++k) {
            const JolChartItem *l = asList[k];
            const JolChartItem *o = asAlone[k];
            const QByteArray where = QByteArray::number(k);
            QVERIFY2(same(l->maxValueInRange(), o->maxValueInRange()), where);
            QVERIFY2(same(l->minValueInRange(), o->minValueInRange()), where);
            QVERIFY2(same(l->totalValueInRange(), o->totalValueInRange()), where);
            QVERIFY2(same(l->avgValueInRange(), o->avgValueInRange()), where);
            QVERIFY2(l->maxRow() == o->maxRow() && l->minRow() == o->minRow(), where);
        }
        // The figures were found at all: the first series' window is not the default.
        if (from < to && rows > 1)
            QVERIFY(asList[0]->maxValueInRange() > asList[0]->minValueInRange());
    }

    // Rows counted per pixel side by side, pen run by pen run, paint the picture of one
    // drawPoint per row in row order: long runs over many slices, translucent pens, masked and
    // highlighted rows, highlighted rows all masked, a highlight that selects nothing, not a
    // number and empty windows.
    void scatterCountedPaintsAsEachRowInTurn_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("masked");
        // The highlight is given in rows. A negative start leaves the range of the series as it
        // was created.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        const QColor cyan(0, 200, 230);
        // Translucent, so the picture depends on how many dots fall on a pixel and in which order.
        const QColor red(255, 0, 0, 90);
        // Mask entry 30 of 997 (left out) covers rows 1806 to 1865 of 60001.
        QTest::newRow("long, opaque") << 300001 << cyan << false << -1 << -1;
        QTest::newRow("long, odd, translucent, highlighted") << 300007 << red << false << 90002 << 165004;
        QTest::newRow("long, masked, highlighted") << 300001 << red << true << 90000 << 165000;
        // The rows strictly between 1812 and 1848 are 1813 to 1847, all under the mask cell that
        // is left out, so the yellow pen never paints.
        QTest::newRow("highlighted rows all masked") << 60001 << red << true << 1812 << 1848;
        // No row is both above 40000 and below 20000, so the highlight is on but picks no row.
        QTest::newRow("highlight ends before it starts") << 60001 << red << false << 40000 << 20000;
        // The bounds are exclusive, so only row 30001 is yellow.
        QTest::newRow("one highlighted row") << 60001 << red << false << 30000 << 30002;
        // A range that starts at row 0 switches the highlight off altogether, and every row keeps
        // the series pen.
        QTest::newRow("highlight from the first row") << 60001 << cyan << false << 0 << 30000;
        QTest::newRow("two rows") << 2 << red << false << -1 << -1;
        QTest::newRow("no rows") << 0 << cyan << false << -1 << -1;
    }
    void scatterCountedPaintsAsEachRowInTurn()
    {
        QFETCH(int, rows);
        QFETCH(QColor, colour);
        QFETCH(bool, masked);
        QFETCH(int, start);
        QFETCH(int, end);
        VectorColumnsModel data;
        QVector<double> xs(rows), ys(rows), mask(997);
        for (int i = 0; i < rows; ++i) {
            // x swings from about -2.3 to 102.3 around an axis of 0 to 100, and y reaches beyond
            // the axis of -3.5 to 3.5, so points fall off the plot on all sides.
            xs[i] = 50 + 52 * std::sin(i * 0.00021) + 0.3 * std::sin(i * 1.7);
            ys[i] = 3 * std::sin(i * 0.0013) + std::cos(i * 0.29);
        }
        // Values that are not a number sit near both ends, one in y and one in x. The length check
        // keeps both indexes inside the column.
        if (rows > 1000) {
            ys[77] = std::numeric_limits<double>::quiet_NaN();
            xs[rows - 5] = std::numeric_limits<double>::quiet_NaN();
        }
        for (int j = 0; j < mask.size(); ++j)
            mask[j] = j % 3 == 0 ? 0.0 : 1.0;
        // A mask cell that is not a number keeps its rows (it is not <= 0).
        mask[500] = std::numeric_limits<double>::quiet_NaN();
        data.setColumn(0, xs);
        data.setColumn(1, ys);
        data.setColumn(2, mask);
        JolAxis axis;
        axis.setAxisMin(-3.5);
        axis.setAxisMax(3.5);
        JolChart chart;
        chart.setXMin(0);
        chart.setXMax(100);
        chart.setTicksCount(0);
        chart.setRangeBehavior(JolChart::HighlightRange);
        auto *item = new JolChartItem(&chart);
        item->setChartType(JolChartItem::ScatteredPoints);
        item->setModel(&data);
        item->setAxis(&axis);
        item->setXColumn(0);
        item->setYColumn(1);
        item->setChartColor(colour);
        item->setPenWidth(1);
        item->setIsMasked(masked);
        item->setMaskYColumn(2);
        if (start >= 0) {
            item->setSelectedRangeStart(start);
            item->setSelectedRangeEnd(end);
        }
        chart.setSize(QSizeF(610, 340));
        const QImage fast = ChartOracle::paintSeries(chart, [&](QPainter *p) { chart.drawScatteredPoints(item, p); });
        // Each row the mask keeps, in turn, with the pen of its place in the highlight.
        const QImage literal = ChartOracle::paintSeries(chart, [&](QPainter *p) {
            // Pixels per unit: 100 is the x range set above and 7 the height of the axis from -3.5
            // to 3.5. These two lines and the 3.5 in drawPoint have to change together with the
            // axis limits.
            const double kx = chart.plotWidth() / 100.0;
            const double ky = chart.plotHeight() / 7.0;
            const QPen seriesPen(QBrush(colour), 1, Qt::SolidLine);
            const QPen yellowPen(QBrush(QColor(QStringLiteral("yellow"))), 1, Qt::SolidLine);
            // Read back from the series instead of taken from `start` and `end`, so rows of the
            // table that set no range use the one the series really has.
            const int S = item->selectedRangeStart();
            const int E = item->selectedRangeEnd();
            // The highlight counts only if it starts after the first row and ends before the last:
            // 0..30000 gives none, 30000..30002 does.
            const bool highlight = S != 0 && E != rows;
            // Strict row order matters with the translucent pen: yellow painted over red hides it,
            // while red painted over yellow leaves a mixture.
            for (int i = 0; i < rows; ++i) {
                if (masked && mask[int(qint64(i) * mask.size() / rows)] <= 0.0)
                    continue;
                p->setPen(highlight && S < i && i < E ? yellowPen : seriesPen);
                p->drawPoint(QPointF(xs[i] * kx, -(ys[i] + 3.5) * ky));
            }
        });
        const int inked = inkedPixels(literal);
        if (rows > 1000)
            QVERIFY(inked > 1000);
        QCOMPARE(fast, literal);
    }

    // A second layout pass keeps the picture only when everything it was painted from is as
    // it was; whatever it draws equals a picture painted afresh.
    void pictureKeptOnlyForTheSameDrawing_data()
    {
        QTest::addColumn<PictureChange>("change");
        // True when the second pass has to leave the very same image in place, false when it has
        // to paint a new one.
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("lines");
        QTest::newRow("selection moved, not synchronised") << PictureChange::SelectionMoved << true << false;
        QTest::newRow("same selection") << PictureChange::SameSelection << true << false;
        QTest::newRow("selection moved, synchronised") << PictureChange::SelectionMovedSynchronised << false << false;
        QTest::newRow("series rewritten in place") << PictureChange::SeriesRewritten << false << false;
        QTest::newRow("mask rewritten in place") << PictureChange::MaskRewritten << false << false;
        QTest::newRow("origin rows rewritten") << PictureChange::OriginRowsRewritten << false << false;
        QTest::newRow("colour") << PictureChange::Colour << false << false;
        QTest::newRow("pen width") << PictureChange::PenWidth << false << false;
        QTest::newRow("axis range") << PictureChange::AxisRange << false << false;
        QTest::newRow("x range") << PictureChange::XRange << false << false;
        QTest::newRow("series hidden") << PictureChange::SeriesHidden << false << false;
        QTest::newRow("line marker shown") << PictureChange::MarkerShown << false << false;
        QTest::newRow("highlighted range") << PictureChange::Highlight << false << false;
        QTest::newRow("resized") << PictureChange::Resized << false << false;
        // The same series drawn as lines, as the position against velocity chart draws them.
        QTest::newRow("lines: selection moved, not synchronised") << PictureChange::SelectionMoved << true << true;
        QTest::newRow("lines: same selection") << PictureChange::SameSelection << true << true;
        QTest::newRow("lines: selection moved, synchronised") << PictureChange::SelectionMovedSynchronised << false << true;
        QTest::newRow("lines: series rewritten in place") << PictureChange::SeriesRewritten << false << true;
        QTest::newRow("lines: origin rows rewritten") << PictureChange::OriginRowsRewritten << false << true;
        QTest::newRow("lines: colour") << PictureChange::Colour << false << true;
        QTest::newRow("lines: pen width") << PictureChange::PenWidth << false << true;
        QTest::newRow("lines: axis range") << PictureChange::AxisRange << false << true;
        QTest::newRow("lines: x range") << PictureChange::XRange << false << true;
        QTest::newRow("lines: series hidden") << PictureChange::SeriesHidden << false << true;
        QTest::newRow("lines: line marker shown") << PictureChange::MarkerShown << false << true;
        QTest::newRow("lines: highlighted range") << PictureChange::Highlight << false << true;
        QTest::newRow("lines: resized") << PictureChange::Resized << false << true;
    }
    void pictureKeptOnlyForTheSameDrawing()
    {
        QFETCH(PictureChange, change);
        QFETCH(bool, kept);
        QFETCH(bool, lines);
        TestRun::select(0.0, 1.0);
        VectorColumnsModel data;
        const int n = 5001;
        QVector<double> travel(n), acc(n), gyro(n), mask(n);
        for (int i = 0; i < n; ++i) {
            travel[i] = 50 + 45 * std::sin(i * 0.013);
            acc[i] = 3 * std::sin(i * 0.07) + std::cos(i * 0.31);
            gyro[i] = 2 * std::cos(i * 0.05);
            // Blocks of 500 rows are left out and kept in turn, rows 0 to 499 being left out.
            // Swapping 0 and 1 later shows exactly the other blocks.
            mask[i] = (i / 500) % 2;
        }
        data.setColumn(0, QVector<double>(n, 0.0));
        data.setColumn(1, travel);
        data.setColumn(2, acc);
        data.setColumn(3, gyro);
        data.setColumn(4, mask);
        // Two rows that make a level line at y = 0, from x = -1000 to 1000, so it crosses the
        // whole plot, whose x range is 0 to 100.
        QStandardItemModel origin(2, 2);
        origin.setData(origin.index(0, 0), -1000.0);
        origin.setData(origin.index(1, 0), 1000.0);
        origin.setData(origin.index(0, 1), 0.0);
        origin.setData(origin.index(1, 1), 0.0);

        JolChart chart;
        // Synchronised from the first pass where the selection's move is what must show.
        chart.setSyncSelection(change == PictureChange::SelectionMovedSynchronised || change == PictureChange::Highlight);
        if (change == PictureChange::Highlight)
            chart.setRangeBehavior(JolChart::HighlightRange);
        chart.setLabelShift(30);
        auto *axis = new JolAxis(&chart);
        axis->setAxisMin(-5);
        axis->setAxisMax(5);
        chart.setXMin(0);
        chart.setXMax(100);
        auto *scatter = new JolChartItem(&chart);
        auto *masked = new JolChartItem(&chart);
        auto *line = new JolChartItem(&chart);
        // These two follow `lines`; the third series is drawn as a line in either case.
        for (JolChartItem *item : {scatter, masked}) {
            item->setChartType(lines ? JolChartItem::LineSeries : JolChartItem::ScatteredPoints);
            item->setModel(&data);
            item->setXColumn(1);
            item->setAxis(axis);
        }
        scatter->setYColumn(2);
        scatter->setChartColor(Qt::cyan);
        masked->setYColumn(3);
        // Half transparent, so the overlap with the other series shows in the picture.
        masked->setChartColor(QColor(255, 0, 0, 128));
        masked->setIsMasked(true);
        masked->setMaskYColumn(4);
        line->setChartType(JolChartItem::LineSeries);
        line->setModel(&origin);
        line->setAxis(axis);
        line->setXColumn(0);
        line->setYColumn(1);
        // This series reads a table of two rows, so its size and range are given by hand in rows
        // of that table, not in rows of the run.
        line->setDataSize(2);
        line->setDisplayMargin(false);
        line->setSelectedRangeStart(0);
        line->setSelectedRangeEnd(2);
        line->setChartColor(Qt::red);
        chart.setSize(QSizeF(400, 200));
        // Marking the chart dirty and calling updateChart stands for one layout pass; the test
        // repeats this pair for every pass it needs.
        chart.setDirty(true);
        chart.updateChart();
        QVERIFY(!chart.plotImage().isNull());
        // The cache key of a QImage stays the same as long as its pixels are not written to and
        // differs for a newly made image, so equal keys prove that nothing was painted in between.
        const qint64 before = chart.plotImage().cacheKey();

        switch (change) {
        case PictureChange::SelectionMoved:
            TestRun::select(0.2, 0.4);
            break;
        case PictureChange::SameSelection:
            break;
        case PictureChange::SelectionMovedSynchronised:
        case PictureChange::Highlight:
            TestRun::select(0.2, 0.4);
            break;
        case PictureChange::SeriesRewritten:
            // The values change inside the column while the model, the column number and the row
            // count stay the same, so comparing those would not reveal the change.
            for (double &v : data.column(2))
                v = -v;
            break;
        case PictureChange::MaskRewritten:
            for (double &v : data.column(4))
                v = 1 - v;
            break;
        case PictureChange::OriginRowsRewritten:
            // Lifts the level line from 0 to 2 through the item model's own setData.
            origin.setData(origin.index(0, 1), 2.0);
            origin.setData(origin.index(1, 1), 2.0);
            break;
        case PictureChange::Colour:
            scatter->setChartColor(Qt::green);
            break;
        case PictureChange::PenWidth:
            scatter->setPenWidth(3);
            break;
        case PictureChange::AxisRange:
            axis->setAxisMax(8);
            break;
        case PictureChange::XRange:
            chart.setXMax(80);
            break;
        case PictureChange::SeriesHidden:
            masked->setVisible(false);
            break;
        case PictureChange::MarkerShown:
            // The marker's value is set by hand, without a scan behind it.
            line->setShowAvgLineChart(true);
            line->setAvgValueInRange(3.0);
            break;
        case PictureChange::Resized:
            chart.setSize(QSizeF(400, 220));
            break;
        }
        chart.setDirty(true);
        chart.updateChart();
        // Checked both ways: painting a picture that could have been kept fails the test just as
        // keeping a stale one does.
        QCOMPARE(chart.plotImage().cacheKey() == before, kept);
        // A deep copy shares nothing with the chart's image, so the passes below cannot touch it.
        const QImage drawn = chart.plotImage().copy();

        chart.forgetPicture();
        chart.setDirty(true);
        chart.updateChart();
        // Proves that a new picture was painted; otherwise the comparison below would set the old
        // one against itself.
        QVERIFY(chart.plotImage().cacheKey() != before);
        QCOMPARE(drawn, chart.plotImage());
        // Painted afresh, the picture is kept again for the same drawing (a line's markers
        // read figures the drawing does not hold: with them, every pass paints) ...
        const qint64 fresh = chart.plotImage().cacheKey();
        chart.setDirty(true);
        chart.updateChart();
        QCOMPARE(chart.plotImage().cacheKey() == fresh, change != PictureChange::MarkerShown);
        // ... but not across a time hidden, which lets go of the series it was painted from.
        chart.setVisible(false);
        chart.setVisible(true);
        chart.setDirty(true);
        chart.updateChart();
        QVERIFY(chart.plotImage().cacheKey() != fresh);
    }
};

// The class with its Q_OBJECT is declared in a source file, so the code moc generates for it has
// to be included here, after the class is complete.
QTEST_MAIN(TestChartWindows)
#include "tst_chartwindows.moc"

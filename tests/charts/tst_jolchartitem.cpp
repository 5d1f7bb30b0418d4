/*
 * Checks a chart series element against columns held in memory. A typical test fills a model,
 * gives the item that model and a Y column, sets the selection window, calls updateAgregate or
 * updateRangeAgregate, and then reads the figures back. Expected figures come from hand-worked
 * data rows or from ChartOracle's literal scan over the same rows. The window is shared by the
 * whole process, so it is set back to the full run before each test. The later tests check when
 * kept figures must be computed anew and when a replaced series must be released.
 */
#include "chartoracle/chartoracle.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "charts/rundatamodel.h"
#include "core/cppuilogic.h"

#include <QMetaProperty>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using ChartOracle::VectorColumnsModel;

namespace {
// NaN compares unequal to itself, so expected values holding it go through same() instead of a
// plain comparison.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// The window is given as fractions of the run, 0 to 1, and lives in a singleton. A window left by
// one test would reach the next if init() did not reset it.
void setWindow(double from, double to)
{
    CppUiLogic::instance()->setSelectionFromAxis(from);
    CppUiLogic::instance()->setSelectionToAxis(to);
}

// The data rows fill this by position, as in Stats{7, -1, 3.6, 18}. Reordering the fields would
// silently change the meaning of those rows and of whole() and window().
struct Stats
{
    double max, min, avg, total;
};

// Reads the figures as they stand and starts no scan, so updateAgregate must have run first.
Stats whole(const JolChartItem &item)
{
    return {item.maxValue(), item.minValue(), item.avgValue(), item.totalValue()};
}
// The counterpart for the window, to be read after updateRangeAgregate.
Stats window(const JolChartItem &item)
{
    return {item.maxValueInRange(), item.minValueInRange(), item.avgValueInRange(), item.totalValueInRange()};
}

// Two NaNs count as equal here; other values must match exactly, with no tolerance.
bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}
} // namespace

// Lets Stats travel through addColumn and QFETCH. The macro specialises a Qt template and so has
// to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Stats)

// The chart series element: properties and their change rules, look-ups, the statistics of
// the whole column and of the window, and the cache of the whole-column statistics.
class TestJolChartItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so every one starts with the
    // full window.
    void init() { setWindow(0, 1); }

    void defaults()
    {
        JolChartItem item;
        QCOMPARE(item.chartType(), int(JolChartItem::LineSeries));
        QCOMPARE(item.distribution(), int(JolChartItem::Uniform));
        QCOMPARE(item.axis(), nullptr);
        QCOMPARE(item.model(), nullptr);
        QCOMPARE(item.chartColor(), QColor(Qt::white));
        QCOMPARE(item.valueColor(), QColor(Qt::black));
        QCOMPARE(item.positiveColor(), QColor("green"));
        QCOMPARE(item.negativeColor(), QColor("red"));
        QCOMPARE(item.penStyle(), Qt::SolidLine);
        QCOMPARE(item.penWidth(), 1);
        QVERIFY(item.displayMargin());
        QVERIFY(item.cascadeEdges());
        QVERIFY(!item.isMasked());
        QVERIFY(!item.highlightPositivity());
        // Without data both ends of the range read 0, not a marker for unset.
        QCOMPARE(item.selectedRangeStart(), 0);
        QCOMPARE(item.selectedRangeEnd(), 0);
        QCOMPARE(item.dataSize(), 0);
        QCOMPARE(item.maskDataSize(), 0);
        // -1 stands for no row found, since 0 is a valid row.
        QCOMPARE(item.maxRow(), -1);
        QCOMPARE(item.minRow(), -1);
        QVERIFY(!item.syncSelection());
        // 39 properties of its own, each with its own change signal.
        const QMetaObject *meta = item.metaObject();
        // propertyOffset() is the index of the first property the class declares itself, so
        // inherited ones are left out. A new property needs this count raised.
        QCOMPARE(meta->propertyCount() - meta->propertyOffset(), 39);
        QCOMPARE(item.xOffset(), 0.0);
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            QVERIFY(p.isWritable());
            // The signal name must follow from the property name, as maxValue gives
            // maxValueChanged.
            QCOMPARE(QByteArray(p.notifySignal().name()), QByteArray(p.name()) + "Changed");
        }
    }

    // Walks the properties through the meta-object, so a new double, int or bool property is
    // covered without a change here. Other types are skipped, and one colour setter is checked by
    // hand at the end.
    void settersSignalOnlyOnChange()
    {
        JolChartItem item;
        const QMetaObject *meta = item.metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            if (p.type() != QVariant::Double && p.type() != QVariant::Int && p.type() != QVariant::Bool)
                continue;
            // Read through computed getters; their setters store the explicit value.
            if (QByteArrayList({"maskDataSize", "selectedRangeStart", "selectedRangeEnd", "dataSize"})
                    .contains(p.name()))
                continue;
            QSignalSpy spy(&item, p.notifySignal());
            const QVariant before = p.read(&item);
            // Writing back the value just read must stay silent.
            p.write(&item, before);
            QCOMPARE(spy.count(), 0);
            // The new value has to differ from the old one whatever that was: a bool is inverted,
            // an int of 1 becomes 8, and a double moves by 0.5.
            QVariant other = p.type() == QVariant::Bool ? QVariant(!before.toBool()) : QVariant(before.toInt() + 7);
            if (p.type() == QVariant::Double)
                other = QVariant(before.toDouble() + 0.5);
            p.write(&item, other);
            QVERIFY2(spy.count() == 1, p.name());
            if (p.type() == QVariant::Double) {
                // Exact comparison: NaN is a change every time.
                p.write(&item, NaN);
                // The earlier change gave one signal. Each NaN write adds another, because NaN
                // differs even from the NaN already stored, which makes three.
                p.write(&item, NaN);
                QVERIFY2(spy.count() == 3, p.name());
            }
        }
        QSignalSpy colour(&item, &JolChartItem::valueColorChanged);
        // Opaque black is the default, so this call is no change. The next differs in alpha alone,
        // 254 against 255, and that is enough for the one signal expected.
        item.setValueColor(Qt::black);
        item.setValueColor(QColor(0, 0, 0, 254));
        QCOMPARE(colour.count(), 1);
    }

    // With no size set, the item takes its size from the length of the Y column and its mask size
    // from the mask column. An explicit size takes precedence.
    void sizesFromTheRunModel()
    {
        VectorColumnsModel model;
        model.setColumn(1, QVector<double>(40, 1.0));
        model.setColumn(2, QVector<double>(7, 1.0));
        JolChartItem item;
        item.setModel(&model);
        item.setYColumn(1);
        item.setMaskYColumn(2);
        QCOMPARE(item.dataSize(), 40);
        QCOMPARE(item.maskDataSize(), 7);
        // 3 must win over the column's 40 rows, and 5 over the mask's 7.
        item.setDataSize(3);
        item.setMaskDataSize(5);
        QCOMPARE(item.dataSize(), 3);
        QCOMPARE(item.maskDataSize(), 5);
        // Other models have no column limits.
        QStandardItemModel other(10, 3);
        item.setModel(&other);
        // This model has 10 rows, yet with sizes of 0 the item reports 0: it does not fall back to
        // the row count.
        item.setDataSize(0);
        item.setMaskDataSize(0);
        QCOMPARE(item.dataSize(), 0);
        QCOMPARE(item.maskDataSize(), 0);
        // The run model stand-in is a run model too, with empty columns.
        RunDataModel runModel(nullptr);
        item.setModel(&runModel);
        QVERIFY(item.columnSource());
        QCOMPARE(item.dataSize(), 0);
    }

    // -1 leaves an end unset. An unset end reads the whole series, 0 or 1000, or with sync on the
    // window's rows: 0.25 and 0.6 of 1000 give 250 and 600. An explicit end wins over both, and
    // each end is decided on its own, as the last row shows.
    void selectedRange_data()
    {
        QTest::addColumn<bool>("sync");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("readStart");
        QTest::addColumn<int>("readEnd");
        QTest::newRow("automatic") << false << -1 << -1 << 0 << 1000;
        QTest::newRow("synced") << true << -1 << -1 << 250 << 600;
        QTest::newRow("explicit") << true << 10 << 20 << 10 << 20;
        QTest::newRow("explicit start") << false << 10 << -1 << 10 << 1000;
    }
    void selectedRange()
    {
        QFETCH(bool, sync);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, readStart);
        QFETCH(int, readEnd);
        setWindow(0.25, 0.6);
        JolChartItem item;
        item.setDataSize(1000);
        item.setSyncSelection(sync);
        item.setSelectedRangeStart(start);
        item.setSelectedRangeEnd(end);
        QCOMPARE(item.selectedRangeStart(), readStart);
        QCOMPARE(item.selectedRangeEnd(), readEnd);
        // The synced ends follow the window in every row, whatever the sync flag and the explicit
        // ends say.
        QCOMPARE(item.syncedSelectionStart(), 250);
        QCOMPARE(item.syncedSelectionEnd(), 600);
    }

    // Positions are fractions of the selected range, rows 0 to 10, where row i holds 100 + i.
    // Position 0.5 is row 5, so 105. Position 1.0 would be row 10, just past the range, and is
    // held to row 9, so 109. The column goes on to row 19, so the limit tested is the range's and
    // not the column's.
    void lookUps_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("value");
        QTest::newRow("start") << 0.0 << 100.0;
        QTest::newRow("middle") << 0.5 << 105.0;
        QTest::newRow("right edge reads the last row") << 1.0 << 109.0;
        QTest::newRow("beyond") << 1.5 << 109.0;
    }
    void lookUps()
    {
        QFETCH(double, position);
        QFETCH(double, value);
        VectorColumnsModel model;
        QVector<double> ys;
        for (int i = 0; i < 20; ++i)
            ys << 100 + i;
        model.setColumn(1, ys);
        JolChartItem item;
        // Both look-ups must give 0 while there is no model.
        QCOMPARE(item.getValueAt(3), 0.0);
        QCOMPARE(item.getValueForIndex(0.5), 0.0);
        item.setModel(&model);
        item.setYColumn(1);
        item.setSelectedRangeStart(0);
        item.setSelectedRangeEnd(10);
        // getValueAt takes a row number, not a fraction. A row outside the column gives 0, whereas
        // getValueForIndex holds a position past the right edge to the last row of the range.
        QCOMPARE(item.getValueAt(3), 103.0);
        QCOMPARE(item.getValueAt(-1), 0.0);
        QCOMPARE(item.getValueAt(500), 0.0);
        QCOMPARE(item.getValueForIndex(position), value);
    }

    // Look-ups must work on a plain item model too, while the scans need a model that offers its
    // columns.
    void lookUpsThroughAnyModel()
    {
        QStandardItemModel model(3, 2);
        model.setData(model.index(1, 1), 4.25);
        JolChartItem item;
        item.setModel(&model);
        item.setYColumn(1);
        item.setSelectedRangeStart(0);
        item.setSelectedRangeEnd(3);
        QCOMPARE(item.getValueAt(1), 4.25);
        // 0.4 of the three rows is 1.2, which falls on row 1.
        QCOMPARE(item.getValueForIndex(0.4), 4.25);
        // No run model: the statistics stay untouched.
        item.setMaxValue(3);
        // The 3 set by hand shows that the call leaves the figure alone; a scan that cleared its
        // results first would give 0.
        item.updateAgregate();
        item.updateRangeAgregate();
        QCOMPARE(item.maxValue(), 3.0);
        QCOMPARE(item.avgValueInRange(), 0.0);
    }

    // Each row gives the expected figures of the whole column, then those of the window, then the
    // row of the maximum after both scans have run.
    void aggregates_data()
    {
        QTest::addColumn<QVector<double>>("ys");
        QTest::addColumn<int>("xRows");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<Stats>("all");
        QTest::addColumn<Stats>("range");
        QTest::addColumn<int>("maxRow");
        QTest::newRow("empty") << QVector<double>() << 0 << 0.0 << 1.0 << Stats{0, 0, 0, 0} << Stats{0, 0, 0, 0} << -1;
        // The maximum 7 stands in rows 2 and 3, and the first is kept. The sum 18 over 5 rows
        // gives 3.6.
        QTest::newRow("values") << QVector<double>({3, -1, 7, 7, 2}) << 5 << 0.0 << 1.0 << Stats{7, -1, 3.6, 18}
                                << Stats{7, -1, 3.6, 18} << 2;
        // The two averages divide by different counts. The whole-column one uses the length of
        // column 0, here none, and gives 0; the window one uses the rows summed, 9 / 3 = 3.
        QTest::newRow("x empty: average 0") << QVector<double>({3, -1, 7}) << 0 << 0.0 << 1.0
                                            << Stats{7, -1, 0, 9} << Stats{7, -1, 3, 9} << 2;
        // NaN fails every ordering test and so never becomes the maximum or minimum, but once
        // added it turns the sum and the average into NaN.
        QTest::newRow("NaN poisons only the sum") << QVector<double>({NaN, 4, -2, NaN}) << 4 << 0.0 << 1.0
                                                  << Stats{4, -2, NaN, NaN} << Stats{4, -2, NaN, NaN} << 1;
        // 0.2 to 0.5 of ten rows is rows 2, 3 and 4, the end being exclusive. Their values 4, 6
        // and 2 sum to 12. The maximum's row is 3, counted from the start of the column and not of
        // the window.
        QTest::newRow("window") << QVector<double>({1, 9, 4, 6, 2, 8, 3, 5, 0, 7}) << 10 << 0.2 << 0.5
                                << Stats{9, 0, 4.5, 45} << Stats{6, 2, 4, 12} << 3;
        // A window whose start lies past its end covers no rows and gives zeros. The row of the
        // maximum stays 2, left by the whole-column scan before it.
        QTest::newRow("empty window") << QVector<double>({1, 2, 3}) << 3 << 0.6 << 0.4 << Stats{3, 1, 2, 6}
                                      << Stats{0, 0, 0, 0} << 2;
        // With no comparable value the maximum and minimum stay 0 and no row is found.
        QTest::newRow("all NaN") << QVector<double>({NaN, NaN}) << 2 << 0.0 << 1.0 << Stats{0, 0, NaN, NaN}
                                 << Stats{0, 0, NaN, NaN} << -1;
    }
    void aggregates()
    {
        QFETCH(QVector<double>, ys);
        QFETCH(int, xRows);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(Stats, all);
        QFETCH(Stats, range);
        QFETCH(int, maxRow);
        VectorColumnsModel model;
        // Only the length of this column matters: it is the divisor of the whole-column average.
        model.setColumn(0, QVector<double>(xRows, 0.0));
        model.setColumn(1, ys);
        JolChartItem item;
        item.setModel(&model);
        item.setYColumn(1);
        setWindow(from, to);
        item.updateAgregate();
        const Stats w = whole(item);
        QVERIFY(same(w.max, all.max) && same(w.min, all.min) && same(w.avg, all.avg) && same(w.total, all.total));
        // This must come after the whole-column scan, because both write maxRow and the expected
        // row is the one left by the later scan.
        item.updateRangeAgregate();
        const Stats r = window(item);
        QVERIFY2(same(r.max, range.max) && same(r.min, range.min) && same(r.avg, range.avg)
                     && same(r.total, range.total),
                 qPrintable(QString("%1 %2 %3 %4").arg(r.max).arg(r.min).arg(r.avg).arg(r.total)));
        QCOMPARE(item.maxRow(), maxRow);
    }

    // The window average is over the rows summed, also when the item draws another range.
    void windowAverageOverTheRowsScanned()
    {
        VectorColumnsModel model;
        model.setColumn(1, {2, 4, 6, 8});
        JolChartItem item;
        item.setModel(&model);
        item.setYColumn(1);
        item.setSelectedRangeStart(0);
        item.setSelectedRangeEnd(1);
        // Before its first paint an unsynchronised item's range is the whole series.
        setWindow(0.5, 1.0);
        item.updateRangeAgregate();
        // The window covers rows 2 and 3, so 6 + 8 = 14 and the average is 7. Dividing by the one
        // row of the item's own range would give 14.
        QCOMPARE(item.totalValueInRange(), 14.0);
        QCOMPARE(item.avgValueInRange(), 7.0);
    }

    void valueSignalsOnlyOnChange()
    {
        VectorColumnsModel model;
        model.setColumn(0, {1, 2});
        // The maximum is 2 and the average 1.5, the latter because column 0 also has two rows. The
        // second scan finds the same figures, so its setters must stay silent.
        model.setColumn(1, {1, 2});
        JolChartItem item;
        item.setModel(&model);
        item.setYColumn(1);
        QSignalSpy max(&item, &JolChartItem::maxValueChanged);
        QSignalSpy avg(&item, &JolChartItem::avgValueChanged);
        item.updateAgregate();
        item.updateAgregate();
        QCOMPARE(max.count(), 1);
        QCOMPARE(avg.count(), 1);
    }

    // The scan through the column source gives the literal scan's results, shift included.
    void scanMatchesTheLiteralOne_data()
    {
        // The shift applies to column 1 alone, so column 2 checks that an unshifted column ignores
        // it. Column 3 has 9000 rows against 5000 in the others, so its scan must follow its own
        // length.
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("column");
        QTest::newRow("plain") << 0 << 1;
        QTest::newRow("shifted column") << 300 << 1;
        QTest::newRow("negative shift") << -250 << 1;
        QTest::newRow("unshifted column under a shift") << 300 << 2;
        QTest::newRow("column longer than the model's rows") << 0 << 3;
    }
    void scanMatchesTheLiteralOne()
    {
        QFETCH(int, shift);
        QFETCH(int, column);
        VectorColumnsModel model;
        // A fixed seed gives the same columns in every run, so a failure can be repeated.
        QRandomGenerator random(11);
        QVector<double> a(5000), b(5000), c(9000);
        for (QVector<double> *v : {&a, &b, &c})
            for (double &x : *v)
                x = random.bounded(200.0) - 120.0;
        // Unshifted, this row lies in the full window but outside rows 500 to 1000 and 4500 to
        // 5000, so both NaN and finite totals get compared.
        a[1234] = NaN;
        model.setColumn(0, QVector<double>(5000, 0.0));
        model.setColumn(1, a);
        model.setColumn(2, b);
        model.setColumn(3, c);
        model.setShift(shift, {1});
        JolChartItem item;
        item.setModel(&model);
        item.setYColumn(column);
        for (const QPair<double, double> &w : {qMakePair(0.0, 1.0), qMakePair(0.1, 0.2), qMakePair(0.9, 1.0)}) {
            setWindow(w.first, w.second);
            // The window's fractions apply to the length of the scanned column and are cut down to
            // whole rows; the item has to arrive at the same rows.
            const int n = model.columnLimit(column);
            const ChartOracle::LiteralScan literal = ChartOracle::literalScan(&model, column, int(n * w.first),
                                                                              int(n * w.second));
            item.updateRangeAgregate();
            QCOMPARE(item.maxValueInRange(), literal.max);
            QCOMPARE(item.minValueInRange(), literal.min);
            QVERIFY(same(item.totalValueInRange(), literal.sum));
            QCOMPARE(item.maxRow(), literal.maxRow);
            QCOMPARE(item.minRow(), literal.minRow);
        }
    }

    // A chart's series scanned side by side (the comparison chart's 42 on every selection):
    // each gets the literal scan's figures of its own column and window, as when alone; an item
    // on a model without columns in memory and one without a model are taken as alone.
    void batchedWindowsMatchTheLiteralScans()
    {
        VectorColumnsModel model;
        QRandomGenerator random(7);
        // The lengths differ on purpose: the window 0.3 to 0.4 means rows 18000 to 24000 in the
        // first two columns, 27000 to 36000 in the third and 150 to 200 in the last.
        QVector<double> columns[4] = {QVector<double>(60000), QVector<double>(60000), QVector<double>(90000),
                                      QVector<double>(500)};
        for (QVector<double> &v : columns)
            for (double &x : v)
                x = random.bounded(50.0) - 20.0;
        // This vector becomes column 2 of the model, which is also the shifted one, so one series
        // has both a NaN and a shift.
        columns[1][30001] = NaN;
        model.setColumn(0, QVector<double>(60000, 0.0));
        for (int c = 0; c < 4; ++c)
            model.setColumn(c + 1, columns[c]);
        model.setShift(700, {2});
        QStandardItemModel plain(3, 2);
        plain.setData(plain.index(2, 1), 6.5);
        // Owns the items, while the list below holds plain pointers to them. Being declared after
        // the models, it is destroyed first, so no item outlives its model.
        std::vector<std::unique_ptr<JolChartItem>> owned;
        QList<JolChartItem *> items;
        for (int c = 1; c <= 4; ++c) {
            // Three items share each column, so a batch also holds several requests for the same
            // rows.
            for (int copy = 0; copy < 3; ++copy) {
                owned.emplace_back(new JolChartItem);
                owned.back()->setModel(&model);
                owned.back()->setYColumn(c);
                items << owned.back().get();
            }
        }
        owned.emplace_back(new JolChartItem);
        owned.back()->setModel(&plain);
        owned.back()->setYColumn(1);
        JolChartItem *alone = owned.back().get();
        owned.emplace_back(new JolChartItem);
        JolChartItem *noModel = owned.back().get();
        // These two take places 12 and 13, after the twelve items on the shared model, which is
        // why the loops below stop at 12.
        items << alone << noModel;
        for (const QPair<double, double> &w :
             {qMakePair(0.0, 1.0), qMakePair(0.3, 0.4), qMakePair(0.95, 1.0), qMakePair(0.5, 0.5)}) {
            setWindow(w.first, w.second);
            JolChartItem::updateRangeAgregates(items);
            for (int i = 0; i < 12; ++i) {
                JolChartItem *item = items.at(i);
                const int n = model.columnLimit(item->yColumn());
                const ChartOracle::LiteralScan literal = ChartOracle::literalScan(
                    &model, item->yColumn(), int(n * w.first), int(n * w.second));
                QCOMPARE(item->maxValueInRange(), literal.max);
                QCOMPARE(item->minValueInRange(), literal.min);
                QVERIFY(same(item->totalValueInRange(), literal.sum));
                // The window 0.5 to 0.5 has no rows, so the literal scan finds none, while an item
                // keeps the row of an earlier scan. The rows are compared only where there is one.
                if (literal.maxRow >= 0)
                    QCOMPARE(item->maxRow(), literal.maxRow);
                if (literal.minRow >= 0)
                    QCOMPARE(item->minRow(), literal.minRow);
            }
            // The plain model holds 6.5, yet its window figures stay 0 because it offers no column
            // to scan.
            QCOMPARE(alone->avgValueInRange(), 0.0);
            QCOMPARE(noModel->maxValueInRange(), 0.0);
        }
        // The whole columns' figures, scanned side by side, are those of each column alone.
        JolChartItem::updateAgregates(items);
        for (int i = 0; i < 12; ++i) {
            JolChartItem *item = items.at(i);
            const int n = model.columnLimit(item->yColumn());
            const ChartOracle::LiteralScan literal = ChartOracle::literalScan(&model, item->yColumn(), 0, n);
            QCOMPARE(item->maxValue(), literal.max);
            QCOMPARE(item->minValue(), literal.min);
            QVERIFY(same(item->totalValue(), literal.sum));
            if (literal.maxRow >= 0)
                QCOMPARE(item->maxRow(), literal.maxRow);
        }
        // A model read row by row gets what its own scan gives.
        const double aloneMax = alone->maxValue();
        // The batch's figure was taken first; the item's own scan must leave it as it is.
        alone->updateAgregate();
        QCOMPARE(alone->maxValue(), aloneMax);
        QCOMPARE(noModel->maxValue(), 0.0);
    }

    // Whole-column statistics are kept until the column's data, the shift or the columns change.
    void cacheFollowsTheData()
    {
        VectorColumnsModel model;
        QVector<double> travel, acc;
        for (int i = 0; i < 1000; ++i) {
            // Travel runs from 10 to 59. The second series is 1 throughout except for a 9 at row
            // 500, so its maximum has one known row.
            travel << 10 + i % 50;
            acc << (i == 500 ? 9.0 : 1.0);
        }
        model.setColumn(0, QVector<double>(1000, 0.0));
        model.setColumn(1, travel);
        model.setColumn(2, acc);
        JolChartItem item;
        item.setModel(&model);
        item.setYColumn(1);
        item.updateAgregate();
        QCOMPARE(item.minValue(), 10.0);
        QCOMPARE(item.maxValue(), 59.0);

        // A manual zero rewrites the series in place.
        for (double &v : model.column(1))
            v -= 10;
        // The loop above wrote through a reference and told the item nothing, so this call must
        // find out by itself that the kept figures are stale.
        item.updateAgregate();
        QCOMPARE(item.minValue(), 0.0);
        QCOMPARE(item.maxValue(), 49.0);

        // The comparison drag shifts the column by whole rows: its first rows read 0 ...
        for (double &v : model.column(1))
            v += 5;
        item.updateAgregate();
        // Travel now runs from 5 to 54. Without the added 5 the minimum would already be 0, and
        // the zeros brought in by the shift could not be told apart.
        QCOMPARE(item.minValue(), 5.0);
        model.setShift(3, {1});
        item.updateAgregate();
        QCOMPARE(item.minValue(), 0.0);
        // A shift of 3 makes rows 0 to 2 read 0, and the first of them is reported.
        QCOMPARE(item.minRow(), 0);
        model.setShift(0, {});
        // Undoing the shift must bring back 5: figures found under one shift do not hold for
        // another.
        item.updateAgregate();
        QCOMPARE(item.minValue(), 5.0);

        // ... and an external-accelerometer zero replaces its series by a new one.
        item.setYColumn(2);
        item.updateAgregate();
        QCOMPARE(item.maxValue(), 9.0);
        QCOMPARE(item.maxRow(), 500);
        // The new series is prepared as a separate copy and then assigned, so the model's vector
        // is replaced as a whole instead of being edited in place.
        QVector<double> zeroed = model.column(2);
        for (double &v : zeroed)
            v -= 1;
        model.column(2) = zeroed;
        item.updateAgregate();
        QCOMPARE(item.maxValue(), 8.0);
        // 999 rows are now 0 and one is 8, so the total equals the maximum.
        QCOMPARE(item.totalValue(), 8.0);
        QCOMPARE(item.maxRow(), 500);

        // Another model with the same columns is another series.
        VectorColumnsModel other;
        other.setColumn(2, QVector<double>(10, -4.0));
        // The column number stays 2, so figures kept by column number alone would still read 8.
        item.setModel(&other);
        item.updateAgregate();
        QCOMPARE(item.maxValue(), -4.0);
    }

    // A series the model replaces (a run read again, a layer computed again) is no longer held
    // by what the item found on it: a chart not drawn again (a view not shown) keeps no
    // whole-run series beside its successor.
    void replacedSeriesIsLetGo_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("model reset") << true;
        QTest::newRow("layout changed") << false;
    }
    void replacedSeriesIsLetGo()
    {
        QFETCH(bool, reset);
        VectorColumnsModel model;
        model.setColumn(0, QVector<double>(1000, 0.0));
        // The model's column shares this vector's buffer, which lets the test see through
        // isDetached() whether anyone else still holds it.
        QVector<double> first(1000, 2.0);
        model.setColumn(1, first);
        JolChartItem item;
        item.setModel(&model);
        item.setYColumn(1);
        item.updateAgregate();
        QCOMPARE(item.maxValue(), 2.0);
        QVERIFY(!first.isDetached());

        if (reset) {
            // Nothing is emitted here, so setColumn itself has to make the item let go. The other
            // branch assigns through the reference and emits the signal itself.
            model.setColumn(1, QVector<double>(1000, 3.0));
        } else {
            model.column(1) = QVector<double>(1000, 3.0);
            Q_EMIT model.layoutChanged();
        }
        // True only when no other holder is left, neither the model nor the item. It is checked
        // before the next updateAgregate, because the release must not depend on another scan.
        QVERIFY(first.isDetached());
        item.updateAgregate();
        QCOMPARE(item.maxValue(), 3.0);
    }

    void visibilityRepaintsTheChart()
    {
        JolChart chart;
        chart.setSize(QSizeF(200, 100));
        auto *item = new JolChartItem(&chart);
        // Adding a series leaves the chart clean, so the one signal counted below comes from
        // hiding it.
        QVERIFY(!chart.dirty());
        QSignalSpy dirty(&chart, &JolChart::dirtyChanged);
        QSignalSpy max(item, &JolChartItem::maxValueChanged);
        item->setVisible(false);
        QCOMPARE(dirty.count(), 1);
        // The signal has fired and yet the flag reads false, so the signal, not the flag, shows
        // the request to repaint.
        QVERIFY(!chart.dirty());
        // Hiding a series must not touch its figures.
        QCOMPARE(max.count(), 0);
    }
};

QTEST_MAIN(TestJolChartItem)
#include "tst_jolchartitem.moc"

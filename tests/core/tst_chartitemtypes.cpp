/*
 * Checks when the setters of JolAxis, JolChart and JolChartItem send their change signals, and how
 * the plot area of a chart follows from its size. The tests bring an object to a known state,
 * attach a signal spy and count what the next calls send. Range limits are compared with a
 * relative tolerance, while series settings signal on a plain difference.
 */
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"

#include <QSignalSpy>
#include <QtTest>

#include <limits>

// Change rules of the chart item types: ranges of charts and axes ignore rounding noise
// below a relative 1e-12, the settings of a series change on any difference.
class TestChartItemTypes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void axisRangeIgnoresRoundingNoise_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("signalled");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("same") << 100.0 << 100.0 << false;
        // The relative difference is 1e-13, a tenth of the tolerance; the next row's 1e-11 is ten
        // times above it.
        QTest::newRow("noise below 1e-12") << 100.0 << 100.0 * (1 + 1e-13) << false;
        QTest::newRow("difference above 1e-12") << 100.0 << 100.0 * (1 + 1e-11) << true;
        // Zero gives a relative tolerance no width, so even 1e-300 counts as a change.
        QTest::newRow("from zero") << 0.0 << 1e-300 << true;
        QTest::newRow("sign") << 5.0 << -5.0 << true;
        QTest::newRow("NaN") << 100.0 << nan << true;
        // NaN compares unequal to itself, so setting it a second time signals again.
        QTest::newRow("NaN again") << nan << nan << true;
    }
    void axisRangeIgnoresRoundingNoise()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, signalled);
        JolAxis axis;
        // The starting value is set before the spy exists, so the count covers the second call
        // alone.
        axis.setAxisMax(from);
        QSignalSpy maxSpy(&axis, &JolAxis::axisMaxChanged);
        axis.setAxisMax(to);
        QCOMPARE(maxSpy.count(), signalled ? 1 : 0);

        JolChart chart;
        chart.setXMin(from);
        QSignalSpy minSpy(&chart, &JolChart::xMinChanged);
        chart.setXMin(to);
        QCOMPARE(minSpy.count(), signalled ? 1 : 0);
    }

    void seriesSettingsSignalOnlyOnChange()
    {
        JolChartItem item;
        QCOMPARE(item.chartType(), int(JolChartItem::LineSeries));
        QCOMPARE(item.chartColor(), QColor(Qt::white));
        QSignalSpy colour(&item, &JolChartItem::chartColorChanged);
        QSignalSpy range(&item, &JolChartItem::selectedRangeEndChanged);
        // White is already the default and sends nothing; of the two calls with red the first one
        // signals, which makes one in all.
        item.setChartColor(Qt::white);
        item.setChartColor(Qt::red);
        item.setChartColor(Qt::red);
        item.setSelectedRangeEnd(2);
        item.setSelectedRangeEnd(2);
        QCOMPARE(colour.count(), 1);
        QCOMPARE(range.count(), 1);
    }

    void plotAreaFollowsTheChartSize()
    {
        JolChart chart;
        QSignalSpy plot(&chart, &JolChart::plotAreaChanged);
        // Width 300 less 10 at the right leaves 290; height 120 less 10 above and 30 below leaves
        // 80.
        chart.setSize(QSizeF(300, 120));
        // Room for the x labels and title below, 10 px above and right.
        QCOMPARE(chart.plotArea(), QRectF(0, 10, 290, 80));
        QVERIFY(plot.count() >= 1);
        const int changes = plot.count();
        // Forces another update at an unchanged size: the plot area comes out the same, so no
        // further signal may follow.
        chart.setDirty(true);
        chart.updateChart();
        QCOMPARE(plot.count(), changes);
    }
};

QTEST_MAIN(TestChartItemTypes)
#include "tst_chartitemtypes.moc"

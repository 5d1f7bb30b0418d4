#include "charts/axisticks.h"
#include "charts/chartpainters.h"
#include "charts/recordingpainter.h"
#include "chartoracle/chartoracle.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "core/cppuilogic.h"

#include <QFontMetrics>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using ChartOracle::VectorColumnsModel;

namespace {
int advance(const QString &text)
{
    return QFontMetrics(QGuiApplication::font()).horizontalAdvance(text);
}

JolAxis *addAxis(JolChart *chart, JolAxis::YAxisPosition side, bool showLabel = true)
{
    auto *axis = new JolAxis(chart);
    axis->setAxisPosition(side);
    axis->setShowLabel(showLabel);
    return axis;
}

// Column 0 of the model: the row numbers.
void setRowNumbers(VectorColumnsModel *model, int rows)
{
    QVector<double> x(rows);
    for (int i = 0; i < rows; ++i)
        x[i] = i;
    model->setColumn(0, x);
}

// A chart over rows [0, rows - 1] without x ticks, with one hidden left axis.
JolAxis *timeChart(JolChart *chart, int rows, double axisMin, double axisMax)
{
    chart->setXMin(0);
    chart->setXMax(qMax(1, rows - 1));
    chart->setTicksCount(0);
    auto *axis = addAxis(chart, JolAxis::AxisLeft, false);
    axis->setAxisMin(axisMin);
    axis->setAxisMax(axisMax);
    return axis;
}

// A series of the chart: column `column` of the model against its row numbers.
JolChartItem *addSeries(JolChart *chart, VectorColumnsModel *model, JolAxis *axis, int column)
{
    auto *item = new JolChartItem(chart);
    item->setModel(model);
    item->setAxis(axis);
    item->setXColumn(0);
    item->setYColumn(column);
    return item;
}

// Lays the chart out at a size (the size hooks run the pass).
void layOut(JolChart *chart, double width, double height)
{
    chart->setSize(QSizeF(width, height));
    chart->setDirty(true);
    chart->updateChart();
}

// One yellow line over the model's columns 0 (x, 0 to 100) and 1 (y, -60 to 60), the chart
// laid out at 640 x 360.
JolChartItem *addLine(JolChart *chart, VectorColumnsModel *model)
{
    chart->setXMin(0);
    chart->setXMax(100);
    auto *axis = addAxis(chart, JolAxis::AxisLeft);
    axis->setAxisMin(-60);
    axis->setAxisMax(60);
    auto *item = new JolChartItem(chart);
    item->setModel(model);
    item->setAxis(axis);
    item->setXColumn(0);
    item->setYColumn(1);
    item->setChartColor(Qt::yellow);
    layOut(chart, 640, 360);
    return item;
}

// The picture of a layout pass, one that takes the series' figures first when asked.
QImage passPicture(JolChart *chart, bool figures)
{
    chart->setDirty(true);
    chart->updateChart(figures);
    return chart->plotImage().copy();
}

// The plot of a fresh layout pass (no picture and no whole-run geometry kept from the last
// one) and the plot of each shown series drawn alone, in order, its areas by drawArea.
QPair<QImage, QImage> passAndAlone(JolChart *chart, const QList<JolChartItem *> &items,
                                   const std::function<void(JolChartItem *, QPainter *)> &drawArea)
{
    const auto forget = [&] {
        chart->forgetPicture();
        for (JolChartItem *item : items)
            item->keptGeometry() = KeptGeometry();
    };
    forget();
    chart->setDirty(true);
    chart->updateChart();
    const QImage pass = chart->plotImage().copy();
    forget();
    const QImage alone = ChartOracle::paintSeries(*chart, [&](QPainter *p) {
        for (JolChartItem *item : items) {
            if (!item->isVisible())
                continue;
            if (item->chartType() == JolChartItem::AreaSeries)
                drawArea(item, p);
            else
                chart->drawLineSeries(item, p);
        }
    });
    return {pass, alone};
}

struct Painted
{
    RecordingDevice device{2000, 1000};
    QStringList texts() const { return device.texts(); }
};

void paintInto(JolChart *chart, Painted *out)
{
    QPainter painter(&out->device);
    chart->paint(&painter);
}
} // namespace

// The chart's layout pass, its axes and ticks, and its navigation operations.
class TestJolChart : public QObject
{
    Q_OBJECT

    // Takes a chart off the screen the row's way (the chart hidden, its series hidden, its
    // window hidden or minimised, the chart held back while shown), or brings it back.
    static void setOffScreen(const QString &leave, bool off, QQuickWindow &window, JolChart &chart,
                             JolChartItem *item)
    {
        if (leave == QLatin1String("chart"))
            chart.setVisible(!off);
        else if (leave == QLatin1String("held"))
            chart.setHeldBack(off);
        else if (leave == QLatin1String("series"))
            item->setVisible(!off);
        else if (!off)
            window.showNormal();
        else if (leave == QLatin1String("window"))
            window.hide();
        else
            window.showMinimized();
    }

    // A chart declared in QML, of the given size, whose one series (`line`) is the horizontal
    // origin over a QML table model of two rows, far beyond both sides of the x range.
    static QByteArray originLineChart(int width, int height)
    {
        return QByteArray("import QtQuick 2.15; import Qt.labs.qmlmodels 1.0; import ChartTest 1.0;"
                          " JolChart { width: ") + QByteArray::number(width) + " ; height: " + QByteArray::number(height)
               + "; xMin: -10; xMax: 10; ticksCount: 0;"
                 " property alias line: origin;"
                 " JolAxis { id: ax; axisMin: -10; axisMax: 10; visible: false }"
                 " JolChartItem { id: origin; axis: ax; displayMargin: false; xColumn: 0; yColumn: 1;"
                 "  dataSize: 2; selectedRangeStart: 0; selectedRangeEnd: 2;"
                 "  model: TableModel { TableModelColumn { display: \"x\" } TableModelColumn { display: \"y\" }"
                 "   rows: [{ \"x\": -100000, \"y\": 0 }, { \"x\": 100000, \"y\": 0 }] } } }";
    }

private Q_SLOTS:
    void initTestCase()
    {
        CppUiLogic::instance();
        qmlRegisterAnonymousType<QAbstractItemModel>("ChartTest", 1);
        qmlRegisterType<JolChart>("ChartTest", 1, 0, "JolChart");
        qmlRegisterType<JolAxis>("ChartTest", 1, 0, "JolAxis");
        qmlRegisterType<JolChartItem>("ChartTest", 1, 0, "JolChartItem");
    }

    // Declared in QML, the chart lays out its axes once the document is complete.
    void declaredInQml()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.15; import ChartTest 1.0; JolChart { width: 300; height: 100;"
                          " labelShift: 30; JolAxis { id: ax; showLabel: false }"
                          " JolChartItem { axis: ax } }",
                          QUrl());
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *chart = qobject_cast<JolChart *>(object.data());
        QCOMPARE(chart->plotArea(), QRectF(30, 10, 260, 60));
        QVERIFY(!chart->dirty());
    }

    // The overlays over a QML table model (origin and best-fit lines) read their two rows
    // through data() and are painted like any line.
    void linesOverAQmlTableModel()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(originLineChart(210, 140), QUrl());
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *chart = qobject_cast<JolChart *>(object.data());
        chart->setDirty(true);
        chart->updateChart(true, true);
        // Plot 200 x 100: the horizontal origin crosses the middle row.
        const QImage &image = chart->plotImage();
        QCOMPARE(image.size(), QSize(200, 100));
        QVERIFY(qAlpha(image.pixel(100, 50)) > 0 || qAlpha(image.pixel(100, 49)) > 0);
        QCOMPARE(qAlpha(image.pixel(100, 20)), 0);
        auto *item = object->property("line").value<JolChartItem *>();
        QCOMPARE(item->getValueAt(1), 0.0);
        QCOMPARE(item->maxValue(), 0.0); // no run model, no statistics
    }

    // Lines over columns in memory are planned, then thinned all at once (many chunks of many
    // series side by side), then painted in their turn: the picture is the one of painting
    // each series alone with one painter, whether or not the pass takes the figures. Long columns
    // (several chunks), a not-a-number piece, a highlighted window, an area between the
    // lines, a hidden line and a line read through a row shift (not in memory) are covered.
    void linesThinnedTogetherPaintAsAlone_data()
    {
        QTest::addColumn<int>("behavior");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        // Columns drawn as areas, and those of them filled in two colours.
        QTest::addColumn<QVector<int>>("areas");
        QTest::addColumn<QVector<int>>("twoColours");
        const QVector<int> one{3};
        QTest::newRow("whole run") << int(JolChart::ZoomToRange) << 0.0 << 1.0 << one << QVector<int>();
        QTest::newRow("window") << int(JolChart::ZoomToRange) << 0.2 << 0.7 << one << QVector<int>();
        QTest::newRow("highlighted window") << int(JolChart::HighlightRange) << 0.3 << 0.45 << one << QVector<int>();
        // Areas walked side by side: one with a not-a-number row, a shifted one, a hidden one.
        const QVector<int> all{1, 2, 3, 4, 5};
        QTest::newRow("areas, whole run") << int(JolChart::ZoomToRange) << 0.0 << 1.0 << all << QVector<int>();
        QTest::newRow("areas, odd window") << int(JolChart::ZoomToRange) << 0.1234 << 0.5677 << all << QVector<int>();
        QTest::newRow("areas, full range") << int(JolChart::FullRange) << 0.2 << 0.3 << all << QVector<int>();
        QTest::newRow("two-colour areas, whole run") << int(JolChart::ZoomToRange) << 0.0 << 1.0 << all
                                                     << QVector<int>{1, 3, 5};
        QTest::newRow("two-colour areas and lines, window") << int(JolChart::ZoomToRange) << 0.35 << 0.9
                                                            << QVector<int>{2, 3} << QVector<int>{3};
        QTest::newRow("empty window") << int(JolChart::ZoomToRange) << 0.5 << 0.5 << all << QVector<int>{1};
    }
    void linesThinnedTogetherPaintAsAlone()
    {
        QFETCH(int, behavior);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(QVector<int>, areas);
        QFETCH(QVector<int>, twoColours);
        const int rows = 270000; // two chunks
        VectorColumnsModel model;
        QVector<double> x(rows);
        for (int i = 0; i < rows; ++i)
            x[i] = i;
        model.setColumn(0, x);
        QRandomGenerator random(5);
        for (int c = 1; c <= 5; ++c) {
            QVector<double> y(rows);
            double v = 0;
            for (double &e : y)
                e = v += random.bounded(2.0) - 1.0;
            if (c == 2)
                y[rows / 3] = std::numeric_limits<double>::quiet_NaN();
            model.setColumn(c, y);
        }
        model.setShift(40, {5});
        JolChart chart;
        chart.setRangeBehavior(behavior);
        chart.setXMin(0);
        chart.setXMax(rows);
        auto *axis = addAxis(&chart, JolAxis::AxisLeft, false);
        axis->setAxisMin(-800);
        axis->setAxisMax(800);
        for (int c = 1; c <= 5; ++c) {
            auto *item = new JolChartItem(&chart);
            item->setModel(&model);
            item->setAxis(axis);
            item->setXColumn(0);
            item->setYColumn(c);
            item->setChartType(areas.contains(c) ? JolChartItem::AreaSeries : JolChartItem::LineSeries);
            item->setHighlightPositivity(twoColours.contains(c));
            item->setChartColor(QColor::fromHsv(60 * c, 200, 220));
            item->setVisible(c != 4);
            if (behavior == JolChart::HighlightRange) {
                item->setSelectedRangeStart(int(rows * from));
                item->setSelectedRangeEnd(int(rows * to));
            }
        }
        CppUiLogic::instance()->setSelectionFromAxis(behavior == JolChart::HighlightRange ? 0.0 : from);
        CppUiLogic::instance()->setSelectionToAxis(behavior == JolChart::HighlightRange ? 1.0 : to);
        layOut(&chart, 900, 300);
        // A whole-run drawing is kept by the first pass and found by the second.
        for (int pass = 0; pass < (from == 0.0 && to == 1.0 ? 2 : 1); ++pass) {
            const QImage together = passPicture(&chart, false);
            QVERIFY(!together.isNull());
            QCOMPARE(together, ChartOracle::onePainter(chart));
            QCOMPARE(passPicture(&chart, true), together);
        }
        CppUiLogic::instance()->setSelectionFromAxis(0);
        CppUiLogic::instance()->setSelectionToAxis(1);
    }

    // Lines over one x share the cut of their rows into pixel columns within a layout pass;
    // the pass paints exactly what drawing each shown series alone, in order, paints: over
    // two x columns and two y axes, odd lengths over two chunks, an empty window, one row,
    // not-a-number y and x values, hidden series, a highlighted window (pieces of other rows)
    // and an x turning back at every row (too many columns to share).
    void linesOverOneXPaintAsAlone_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("behavior");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<QString>("x");
        QTest::addColumn<bool>("twoX");
        QTest::addColumn<bool>("nanY");
        QTest::addColumn<bool>("hidden");
        const int zoom = JolChart::ZoomToRange;
        QTest::newRow("several lines over one x") << 6001 << zoom << 0.2 << 0.7 << "even" << false << false << false;
        QTest::newRow("two x columns, two axes") << 6001 << zoom << 0.1 << 0.8 << "stops" << true << false << false;
        QTest::newRow("odd length over two chunks") << 270001 << zoom << 0.0 << 1.0 << "stops" << true << false << false;
        QTest::newRow("empty window") << 5000 << zoom << 0.5 << 0.5 << "even" << true << false << false;
        QTest::newRow("one row") << 1 << zoom << 0.0 << 1.0 << "even" << true << false << false;
        QTest::newRow("not-a-number y") << 7003 << zoom << 0.0 << 1.0 << "stops" << true << true << false;
        QTest::newRow("not-a-number x") << 7003 << zoom << 0.0 << 1.0 << "gap" << true << false << false;
        QTest::newRow("hidden series") << 6001 << zoom << 0.3 << 0.9 << "stops" << true << false << true;
        QTest::newRow("highlighted window") << 8009 << int(JolChart::HighlightRange) << 0.3 << 0.6 << "stops" << true
                                            << true << false;
        QTest::newRow("x turning back") << 6001 << zoom << 0.0 << 1.0 << "random" << false << false << false;
    }
    void linesOverOneXPaintAsAlone()
    {
        QFETCH(int, rows);
        QFETCH(int, behavior);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(QString, x);
        QFETCH(bool, twoX);
        QFETCH(bool, nanY);
        QFETCH(bool, hidden);
        const int series = 9;
        // Columns 0 and 1: the x of each run (a distance that stands still at stops); then y.
        VectorColumnsModel model(series + 2);
        QRandomGenerator random(29);
        for (int k = 0; k < 2; ++k) {
            QVector<double> xs(rows);
            double d = 0;
            for (int i = 0; i < rows; ++i) {
                if (x == QLatin1String("random"))
                    d = random.bounded(double(rows));
                else if (x == QLatin1String("even") || (i / 400) % 3 != 0)
                    d += 0.9 + 0.2 * k;
                xs[i] = d;
            }
            if (x == QLatin1String("gap") && rows > 10)
                xs[rows / 3 + k] = std::numeric_limits<double>::quiet_NaN();
            model.setColumn(k, xs);
        }
        for (int c = 0; c < series; ++c) {
            QVector<double> y(rows);
            double v = 0;
            for (double &e : y)
                e = v = qBound(-100.0, v + random.bounded(6.0) - 3.0, 100.0);
            if (nanY && c % 3 == 1 && rows > 10)
                y[rows / 2 + c] = std::numeric_limits<double>::quiet_NaN();
            model.setColumn(c + 2, y);
        }
        JolChart chart;
        chart.setRangeBehavior(behavior);
        chart.setXMin(0);
        chart.setXMax(qMax(1.0, model.column(0).last()));
        chart.setTicksCount(0);
        auto *left = addAxis(&chart, JolAxis::AxisLeft, false);
        left->setAxisMin(-110);
        left->setAxisMax(110);
        auto *right = addAxis(&chart, JolAxis::AxisRight, false);
        right->setAxisMin(-35);
        right->setAxisMax(140);
        QList<JolChartItem *> items;
        for (int c = 0; c < series; ++c) {
            auto *item = new JolChartItem(&chart);
            item->setModel(&model);
            item->setAxis(twoX && c % 2 ? right : left);
            item->setXColumn(twoX && c >= series / 2 ? 1 : 0);
            item->setYColumn(c + 2);
            item->setChartType(c == 4 ? JolChartItem::AreaSeries : JolChartItem::LineSeries);
            item->setChartColor(QColor::fromHsv(40 * c, 200, 220));
            item->setPenStyle(c % 3 == 2 ? Qt::CustomDashLine : Qt::SolidLine);
            item->setShowAvgLineChart(c == 1);
            item->setVisible(!hidden || c % 3 != 0);
            item->setSelectedRangeStart(int(rows * from));
            item->setSelectedRangeEnd(int(rows * to));
            items << item;
        }
        layOut(&chart, 901, 300);
        chart.updateRangeAgregates();
        const auto [pass, alone] =
            passAndAlone(&chart, items, [&](JolChartItem *item, QPainter *p) { chart.drawAreaSeries(item, p); });
        QVERIFY(!pass.isNull());
        QCOMPARE(pass, alone);
    }

    // Long brake areas laid out beside many lines: their walks go in parts side by side with
    // the lines' chunks, and each area's parts are joined as soon as they are all walked. The
    // pass paints what drawing every shown series alone paints, each area walked row by row:
    // a whole run (kept drawings forgotten), windows, an empty window, one area and hidden
    // areas, two x columns.
    void longAreasInAPassAsRowByRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("areas");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("four areas, whole run") << 400009 << 0.0 << 1.0 << 4 << false;
        QTest::newRow("four areas, window") << 400009 << 0.137 << 0.861 << 4 << false;
        QTest::newRow("one area, odd window") << 200003 << 0.3333 << 0.9999 << 1 << false;
        QTest::newRow("hidden areas") << 300007 << 0.0 << 1.0 << 4 << true;
        QTest::newRow("empty window") << 200003 << 0.5 << 0.5 << 4 << false;
    }
    void longAreasInAPassAsRowByRow()
    {
        QFETCH(int, rows);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, areas);
        QFETCH(bool, hidden);
        const int lines = 12;
        // Columns 0 and 1: the x of each run, a distance that stands still at stops.
        VectorColumnsModel model(2 + areas + lines);
        QRandomGenerator random(41);
        for (int k = 0; k < 2; ++k) {
            QVector<double> xs(rows);
            double d = 0;
            for (int i = 0; i < rows; ++i) {
                if ((i / 3000) % 5 != 0)
                    d += 0.9 + 0.2 * k;
                xs[i] = d;
            }
            model.setColumn(k, xs);
        }
        // Brakes: released (one value) for long, pulled now and then, each at its own times.
        for (int a = 0; a < areas; ++a) {
            QVector<double> y(rows, 2.0 * a);
            for (int i = 7000 + 3331 * a; i < rows; i += 26000 + 1000 * a) {
                for (int j = i; j < qMin(rows, i + 400 + 100 * a); ++j)
                    y[j] = 2.0 * a + 5 + random.bounded(30.0);
            }
            model.setColumn(2 + a, y);
        }
        for (int c = 0; c < lines; ++c) {
            QVector<double> y(rows);
            double v = 0;
            for (double &e : y)
                e = v = qBound(-100.0, v + random.bounded(6.0) - 3.0, 100.0);
            model.setColumn(2 + areas + c, y);
        }
        JolChart chart;
        chart.setXMin(0);
        chart.setXMax(model.column(0).last());
        chart.setTicksCount(0);
        auto *axis = addAxis(&chart, JolAxis::AxisLeft, false);
        axis->setAxisMin(-110);
        axis->setAxisMax(110);
        QList<JolChartItem *> items;
        for (int c = 0; c < areas + lines; ++c) {
            auto *item = new JolChartItem(&chart);
            item->setModel(&model);
            item->setAxis(axis);
            item->setXColumn(c % 2);
            item->setYColumn(2 + c);
            item->setChartType(c < areas ? JolChartItem::AreaSeries : JolChartItem::LineSeries);
            item->setChartColor(QColor::fromHsv(30 * c, 200, 220));
            item->setVisible(!hidden || c % 2 == 0);
            item->setSelectedRangeStart(int(rows * from));
            item->setSelectedRangeEnd(int(rows * to));
            items << item;
        }
        layOut(&chart, 901, 300);
        // Areas drawn alone are walked row by row.
        const auto [pass, alone] = passAndAlone(
            &chart, items, [&](JolChartItem *item, QPainter *p) { chart.drawAreaSeriesInParts(item, p, 0); });
        QVERIFY(!pass.isNull());
        QCOMPARE(pass, alone);
    }

    // The layout pass paints its lines and areas in bands of the plot side by side: the
    // picture is the one painter's, bit for bit, whether or not the pass takes the figures,
    // whatever crosses the bands' edges (dashed, 2 px and translucent lines, highlighted
    // pieces, average lines and dots, two-colour areas).
    void seriesPaintedInBandsAsByOnePainter_data()
    {
        QTest::addColumn<int>("bands");
        QTest::addColumn<int>("series");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<int>("behavior");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("nan");
        const int zoom = JolChart::ZoomToRange;
        const QSize size(900, 300);
        QTest::newRow("every series") << 8 << 12 << size << 255 << zoom << 0.2 << 0.7 << 5000 << false;
        QTest::newRow("one series") << 8 << 1 << size << 255 << zoom << 0.2 << 0.7 << 5000 << false;
        QTest::newRow("odd size") << 5 << 12 << QSize(613, 277) << 255 << zoom << 0.1 << 0.9 << 4999 << false;
        QTest::newRow("translucent pens") << 8 << 12 << size << 80 << zoom << 0.0 << 1.0 << 5000 << false;
        QTest::newRow("highlighted window") << 7 << 12 << size << 255 << int(JolChart::HighlightRange) << 0.3 << 0.6
                                            << 5000 << false;
        QTest::newRow("empty window") << 8 << 12 << size << 255 << zoom << 0.5 << 0.5 << 5000 << false;
        QTest::newRow("not-a-number in data") << 8 << 12 << size << 255 << zoom << 0.0 << 1.0 << 5000 << true;
        QTest::newRow("series of one row") << 8 << 12 << size << 255 << zoom << 0.0 << 1.0 << 1 << false;
        QTest::newRow("plot one row high") << 8 << 12 << QSize(900, 41) << 255 << zoom << 0.0 << 1.0 << 5000 << false;
    }
    void seriesPaintedInBandsAsByOnePainter()
    {
        QFETCH(int, bands);
        QFETCH(int, series);
        QFETCH(QSize, size);
        QFETCH(int, alpha);
        QFETCH(int, behavior);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, rows);
        QFETCH(bool, nan);
        VectorColumnsModel model(series + 1);
        setRowNumbers(&model, rows);
        QRandomGenerator random(17);
        for (int c = 1; c <= series; ++c) {
            QVector<double> y(rows);
            double v = 0;
            for (double &e : y)
                e = v = qBound(-100.0, v + random.bounded(8.0) - 4.0, 100.0);
            if (nan && c % 2 == 0)
                y[rows / 2] = std::numeric_limits<double>::quiet_NaN();
            model.setColumn(c, y);
        }
        JolChart chart;
        chart.setRangeBehavior(behavior);
        JolAxis *axis = timeChart(&chart, rows, -110, 110);
        for (int c = 1; c <= series; ++c) {
            JolChartItem *item = addSeries(&chart, &model, axis, c);
            item->setChartType(c % 4 == 3 ? JolChartItem::AreaSeries : JolChartItem::LineSeries);
            item->setHighlightPositivity(c == 7);
            item->setChartColor(QColor::fromHsv(30 * c, 200, 220, alpha));
            item->setPenWidth(c % 3 == 1 ? 2 : 1);
            item->setPenStyle(c % 5 == 2 ? Qt::CustomDashLine : c % 5 == 4 ? Qt::DashLine : Qt::SolidLine);
            item->setShowAvgLineChart(c == 1);
            item->setShowMaxPointChart(c == 2);
            item->setShowMinPointChart(c == 2);
            item->setShowPosAvgLineChart(c == 5);
            item->setShowNegAvgLineChart(c == 5);
            item->setOverridePosAvg(40);
            item->setOverrideNegAvg(-37.5);
            item->setSelectedRangeStart(int(rows * from));
            item->setSelectedRangeEnd(int(rows * to));
        }
        // As many bands as the pool has threads (at most the cores the test may run on).
        const int threads = QThreadPool::globalInstance()->maxThreadCount();
        QThreadPool::globalInstance()->setMaxThreadCount(bands);
        const auto restore = qScopeGuard([threads] { QThreadPool::globalInstance()->setMaxThreadCount(threads); });
        layOut(&chart, size.width(), size.height());
        chart.updateRangeAgregates();
        const QImage banded = passPicture(&chart, false);
        QVERIFY(!banded.isNull());
        QCOMPARE(banded, ChartOracle::onePainter(chart));
        QCOMPARE(passPicture(&chart, true), banded);
    }

    // A pass that takes the figures takes every series' before it measures the axes or draws
    // anything: an axis bound to the largest of two series' window maxima (as the speed, brake
    // and suspension charts bind theirs) is final for the first series drawn and for the room
    // of its labels, not the one of the other series' previous window.
    void axisBoundToSeveralSeriesFollowsThemAll_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("hideFirst");
        QTest::newRow("lines") << int(JolChartItem::LineSeries) << false;
        QTest::newRow("areas") << int(JolChartItem::AreaSeries) << false;
        QTest::newRow("first series hidden") << int(JolChartItem::LineSeries) << true;
    }
    void axisBoundToSeveralSeriesFollowsThemAll()
    {
        QFETCH(int, type);
        QFETCH(bool, hideFirst);
        // Series a is small everywhere; series b is tall in the first half, small in the second.
        const int rows = 4001;
        VectorColumnsModel model(3);
        QVector<double> x(rows), a(rows), b(rows);
        for (int i = 0; i < rows; ++i) {
            x[i] = i;
            a[i] = 3.0 + std::sin(i / 40.0);
            b[i] = i < rows / 2 ? 90000.0 * (1.0 + std::sin(i / 70.0)) : 2.0 + std::cos(i / 30.0);
        }
        model.setColumn(0, x);
        model.setColumn(1, a);
        model.setColumn(2, b);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(QByteArrayLiteral(
                              "import QtQuick 2.15; import ChartTest 1.0;"
                              " JolChart { width: 700; height: 260; xMin: 0; xMax: 4000; ticksCount: 5;"
                              "  property alias a: sa; property alias b: sb; property alias axis: ax;"
                              "  JolAxis { id: ax; showLabel: true; label: \"v\"; tickCount: 5; decimalNumbers: 1;"
                              "   axisMin: 0; axisMax: Math.max(sa.maxValueInRange, sb.maxValueInRange) * 1.1 }"
                              "  JolChartItem { id: sa; axis: ax; xColumn: 0; yColumn: 1; chartColor: \"red\" }"
                              "  JolChartItem { id: sb; axis: ax; xColumn: 0; yColumn: 2; chartColor: \"blue\" } }"),
                          QUrl());
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *chart = qobject_cast<JolChart *>(object.data());
        auto *axis = object->property("axis").value<JolAxis *>();
        for (const char *name : {"a", "b"}) {
            auto *item = object->property(name).value<JolChartItem *>();
            item->setModel(&model);
            item->setDataSize(rows);
            item->setChartType(type);
        }
        object->property("a").value<JolChartItem *>()->setVisible(!hideFirst);
        CppUiLogic *logic = CppUiLogic::instance();
        const auto restore = qScopeGuard([logic] {
            logic->setSelectionFromAxis(0);
            logic->setSelectionToAxis(1);
        });
        // The tall half first, then the small half: the axis falls from ~198000 to ~3.3.
        for (const auto &window : {std::make_pair(0.0, 0.5), std::make_pair(0.5, 1.0)}) {
            logic->setSelectionFromAxis(window.first);
            logic->setSelectionToAxis(window.second);
            const QImage taken = passPicture(chart, true);
            const double margin = chart->leftMargin() + chart->rightMargin();
            const double max = axis->axisMax();
            QCOMPARE(taken, ChartOracle::onePainter(*chart));
            // A pass that takes nothing measures the axes as they now stand: the same room.
            QCOMPARE(passPicture(chart, false), taken);
            QCOMPARE(chart->leftMargin() + chart->rightMargin(), margin);
            QCOMPARE(axis->axisMax(), max);
        }
        QVERIFY(axis->axisMax() < 10.0);
    }

    // Charts updated together (the stacked view's pass): every chart's figures first, then the
    // lines and areas of all of them planned and thinned side by side, then each painted in
    // bands. Each picture and each figure is the one of the same chart updated alone, and the
    // picture the one of its series painted with one painter, bit for bit. Long lines (several
    // chunks), dashed and 2 px pens, average lines, areas in one or two colours, a scatter (one
    // painter), a not-a-number row, an odd plot size, a hidden chart and one not dirty are
    // covered.
    void chartsUpdatedTogetherAsAlone_data()
    {
        QTest::addColumn<bool>("windowFigures");
        QTest::addColumn<bool>("wholeFigures");
        QTest::addColumn<int>("behavior");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        const int zoom = JolChart::ZoomToRange;
        QTest::newRow("window, every figure") << true << true << zoom << 0.2 << 0.7;
        QTest::newRow("whole run, every figure") << true << true << zoom << 0.0 << 1.0;
        QTest::newRow("odd window, no figure") << false << false << zoom << 0.1234 << 0.6101;
        QTest::newRow("highlighted window, window figures") << true << false << int(JolChart::HighlightRange) << 0.3
                                                            << 0.45;
        QTest::newRow("empty window, every figure") << true << true << zoom << 0.5 << 0.5;
        QTest::newRow("full range, whole-run figures") << false << true << int(JolChart::FullRange) << 0.2 << 0.3;
    }
    void chartsUpdatedTogetherAsAlone()
    {
        QFETCH(bool, windowFigures);
        QFETCH(bool, wholeFigures);
        QFETCH(int, behavior);
        QFETCH(double, from);
        QFETCH(double, to);
        const int rows = 270001; // two chunks, odd
        VectorColumnsModel model(7);
        setRowNumbers(&model, rows);
        QRandomGenerator random(23);
        for (int c = 1; c <= 6; ++c) {
            QVector<double> y(rows);
            double v = 0;
            for (double &e : y)
                e = v = qBound(-300.0, v + random.bounded(2.0) - 1.0, 300.0);
            if (c == 5)
                y[rows / 4] = std::numeric_limits<double>::quiet_NaN();
            model.setColumn(c, y);
        }
        // Per chart: its size and its series (column, type, pen style, pen width, two colours).
        struct Series
        {
            int column;
            int type;
            Qt::PenStyle style;
            int width;
            bool twoColours;
        };
        struct Layout
        {
            QSize size;
            QVector<Series> series;
        };
        const int line = JolChartItem::LineSeries;
        const int area = JolChartItem::AreaSeries;
        const QVector<Layout> layouts{
            {{900, 220}, {{1, line, Qt::SolidLine, 1, false}, {2, line, Qt::DashLine, 2, false}}},
            {{900, 180}, {{3, area, Qt::SolidLine, 1, true}, {4, line, Qt::CustomDashLine, 1, false}}},
            {{613, 277}, {{5, line, Qt::DotLine, 1, false}, {6, area, Qt::SolidLine, 1, false}}},
            {{900, 150}, {{1, JolChartItem::ScatteredPoints, Qt::SolidLine, 1, false}, {2, line, Qt::SolidLine, 1, false}}},
            {{900, 150}, {{3, line, Qt::SolidLine, 1, false}}}, // hidden
            {{900, 150}, {{4, line, Qt::SolidLine, 1, false}}}, // not dirty
        };
        const int hidden = 4;
        const int clean = 5;
        const auto makeCharts = [&](std::vector<std::unique_ptr<JolChart>> *charts) {
            for (const Layout &layout : layouts) {
                charts->push_back(std::make_unique<JolChart>());
                JolChart *chart = charts->back().get();
                chart->setRangeBehavior(behavior);
                JolAxis *axis = timeChart(chart, rows, -320, 320);
                for (const Series &s : layout.series) {
                    JolChartItem *item = addSeries(chart, &model, axis, s.column);
                    item->setChartType(s.type);
                    item->setPenStyle(s.style);
                    item->setPenWidth(s.width);
                    item->setHighlightPositivity(s.twoColours);
                    item->setChartColor(QColor::fromHsv(50 * s.column, 200, 220));
                    item->setShowAvgLineChart(s.column % 2 == 0);
                    item->setShowMaxPointChart(s.column == 4);
                    item->setSelectedRangeStart(int(rows * from));
                    item->setSelectedRangeEnd(int(rows * to));
                }
                layOut(chart, layout.size.width(), layout.size.height());
            }
            charts->at(hidden)->setVisible(false);
        };
        CppUiLogic::instance()->setSelectionFromAxis(from);
        CppUiLogic::instance()->setSelectionToAxis(to);
        const auto restore = qScopeGuard([] {
            CppUiLogic::instance()->setSelectionFromAxis(0);
            CppUiLogic::instance()->setSelectionToAxis(1);
        });
        std::vector<std::unique_ptr<JolChart>> together;
        std::vector<std::unique_ptr<JolChart>> alone;
        makeCharts(&together);
        makeCharts(&alone);
        QList<JolChart *> list;
        for (size_t i = 0; i < together.size(); ++i) {
            together[i]->setDirty(i != size_t(clean));
            alone[i]->setDirty(i != size_t(clean));
            list.append(together[i].get());
        }
        JolChart::updateCharts(list, windowFigures, wholeFigures);
        for (const auto &chart : alone)
            chart->updateChart(windowFigures, wholeFigures);
        for (size_t i = 0; i < together.size(); ++i) {
            JolChart &a = *together[i];
            const JolChart &b = *alone[i];
            QCOMPARE(a.dirty(), b.dirty());
            QCOMPARE(a.dirty(), i == size_t(hidden));
            QCOMPARE(a.plotImage(), b.plotImage());
            QCOMPARE(a.plotImage().isNull(), i == size_t(hidden));
            if (i != size_t(hidden))
                QCOMPARE(a.plotImage(), ChartOracle::onePainter(a));
            const QList<JolChartItem *> itemsA = a.findChildren<JolChartItem *>();
            const QList<JolChartItem *> itemsB = b.findChildren<JolChartItem *>();
            for (int k = 0; k < itemsA.size(); ++k) {
                QCOMPARE(itemsA[k]->avgValueInRange(), itemsB[k]->avgValueInRange());
                QCOMPARE(itemsA[k]->maxValueInRange(), itemsB[k]->maxValueInRange());
                QCOMPARE(itemsA[k]->maxValue(), itemsB[k]->maxValue());
            }
        }
        // A pass that found every chart drawn leaves them as they are.
        const QImage before = together[0]->plotImage().copy();
        JolChart::updateCharts(list, windowFigures, wholeFigures);
        QCOMPARE(together[0]->plotImage(), before);
    }

    // A dashed line's pattern is made by Qt on the pen's first use, in the data every copy of
    // the pen shares: the bands painting side by side with one series' pen must find it made,
    // not make it together (under the sanitizers a race there shows as a bad copy size or a
    // freed block). Many passes, each with new pens, in as many bands as the pool runs; every
    // picture is the one painter's.
    void dashedLinesPaintedInBands_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("width");
        QTest::newRow("dashes") << int(Qt::DashLine) << 1;
        QTest::newRow("dots, 2 px") << int(Qt::DotLine) << 2;
        QTest::newRow("dash dot") << int(Qt::DashDotLine) << 1;
        QTest::newRow("dash dot dot, 2 px") << int(Qt::DashDotDotLine) << 2;
        QTest::newRow("custom dashes") << int(Qt::CustomDashLine) << 1;
    }
    void dashedLinesPaintedInBands()
    {
        QFETCH(int, style);
        QFETCH(int, width);
        const int rows = 3001;
        const int series = 16;
        VectorColumnsModel model(series + 1);
        setRowNumbers(&model, rows);
        for (int c = 1; c <= series; ++c) {
            QVector<double> y(rows);
            for (int i = 0; i < rows; ++i)
                y[i] = 90.0 * std::sin(i * 0.003 * c + c);
            model.setColumn(c, y);
        }
        JolChart chart;
        JolAxis *axis = timeChart(&chart, rows, -100, 100);
        for (int c = 1; c <= series; ++c) {
            JolChartItem *item = addSeries(&chart, &model, axis, c);
            item->setPenStyle(Qt::PenStyle(style));
            item->setPenWidth(width);
            item->setChartColor(QColor::fromHsv(20 * c, 200, 220));
            item->setSelectedRangeStart(0);
            item->setSelectedRangeEnd(rows);
        }
        const int threads = QThreadPool::globalInstance()->maxThreadCount();
        QThreadPool::globalInstance()->setMaxThreadCount(8);
        const auto restore = qScopeGuard([threads] { QThreadPool::globalInstance()->setMaxThreadCount(threads); });
        layOut(&chart, 700, 300);
        for (int pass = 0; pass < 24; ++pass) {
            const QImage banded = passPicture(&chart, false);
            QVERIFY(!banded.isNull());
            QCOMPARE(banded, ChartOracle::onePainter(chart));
        }
    }

    void defaults()
    {
        JolChart chart;
        QCOMPARE(chart.xMin(), 0.0);
        QCOMPARE(chart.xMax(), 100.0);
        QCOMPARE(chart.labelShift(), -1);
        QCOMPARE(chart.plotArea(), QRectF(0, 0, 200, 50));
        QCOMPARE(chart.axisColor(), QColor(Qt::white));
        QCOMPARE(chart.rangeBehavior(), int(JolChart::ZoomToRange));
        QCOMPARE(chart.decimalNumbers(), 1);
        QCOMPARE(chart.ticksCount(), 5);
        QCOMPARE(chart.tickMultipleOf(), 0);
        QVERIFY(chart.dirty());
        QVERIFY(chart.syncSelection());
        QVERIFY(chart.showXLabel());
        // No pixels before a pass draws the plot.
        QVERIFY(chart.plotImage().isNull());
        QCOMPARE(chart.labelFont().family(), QStringLiteral("jost"));
        QCOMPARE(chart.labelFont().pixelSize(), int(JolChart::labelPixelSizeFor(CppUiLogic::instance()->uiScale)));
        JolAxis axis;
        QCOMPARE(axis.tickCount(), 5.0);
        QCOMPARE(axis.axisMax(), 100.0);
        QCOMPARE(axis.tickStyle(), JolAxis::TickCountStyle);
        QVERIFY(axis.showLabel());
        QCOMPARE(axis.decimalNumbers(), 0);
    }

    void rangeSettersIgnoreRoundingNoise()
    {
        JolChart chart;
        QSignalSpy plot(&chart, &JolChart::plotAreaChanged);
        chart.setPlotArea(QRectF(0, 0, 200, 50 * (1 + 1e-13)));
        QCOMPARE(plot.count(), 0);
        chart.setPlotArea(QRectF(1e-300, 0, 200, 50));
        QCOMPARE(plot.count(), 1);
        QSignalSpy edge(&chart, &JolChart::xEdgeRightChanged);
        chart.setXEdgeRight(0.0);
        chart.setXEdgeRight(1e-300);
        QCOMPARE(edge.count(), 1);
        QSignalSpy zoom(&chart, &JolChart::zoomLevelChanged);
        chart.setZoomLevel(1.0 + 1e-15);
        QCOMPARE(zoom.count(), 1);
    }

    // The x title is drawn whole: the descenders of its letters are not cut at the bottom
    // of the row it is centred in.
    void xTitleWhole()
    {
        JolChart chart;
        chart.setShowXLabel(true);
        chart.setXLabel(QStringLiteral("gjpqy gjpqy"));
        chart.setAxisColor(Qt::black);
        layOut(&chart, 300, 120);
        QImage image(300, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        chart.paint(&painter);
        painter.end();
        const int rowEnd = int(chart.plotArea().bottom()) + 16 + 10;
        int inked = 0;
        for (int y = rowEnd; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                inked += qGray(image.pixel(x, y)) < 160;
        }
        QVERIFY2(inked > 0, "descenders below the title's row");
    }

    void layout_data()
    {
        QTest::addColumn<bool>("showXLabel");
        QTest::addColumn<int>("labelShift");
        QTest::addColumn<int>("axes"); // 0 none, 1 left+right, 2 one measured left, 3 left with no ticks
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("bottom");
        const double measured = qMax(qMax(advance("0"), advance("25")), qMax(qMax(advance("50"), advance("75")),
                                                                                 advance("100")));
        QTest::newRow("no axes") << true << -1 << 0 << 0.0 << 10.0 << 30.0;
        QTest::newRow("no x title") << false << -1 << 0 << 0.0 << 10.0 << 20.0;
        QTest::newRow("fixed shift") << true << 30 << 1 << 50.0 << 40.0 << 30.0;
        QTest::newRow("measured labels") << true << -1 << 2 << measured + 30 << 10.0 << 30.0;
        QTest::newRow("no ticks") << true << -1 << 3 << 30.0 << 10.0 << 30.0;
    }
    void layout()
    {
        QFETCH(bool, showXLabel);
        QFETCH(int, labelShift);
        QFETCH(int, axes);
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(double, bottom);
        JolChart chart;
        chart.setShowXLabel(showXLabel);
        chart.setLabelShift(labelShift);
        if (axes == 1) {
            addAxis(&chart, JolAxis::AxisLeft, true);
            addAxis(&chart, JolAxis::AxisRight, false);
        } else if (axes >= 2) {
            JolAxis *axis = addAxis(&chart, JolAxis::AxisLeft, true);
            axis->setTickCount(axes == 3 ? 0 : 5);
        }
        QSignalSpy dirty(&chart, &JolChart::dirtyChanged);
        chart.setSize(QSizeF(600, 300));
        QVERIFY(!chart.dirty());
        QCOMPARE(dirty.count(), 0);
        QCOMPARE(chart.leftMargin(), left);
        QCOMPARE(chart.rightMargin(), right);
        QCOMPARE(chart.topMargin(), 10.0);
        QCOMPARE(chart.bottomMargin(), bottom);
        QCOMPARE(chart.plotArea(), QRectF(left, 10, 600 - left - right, 300 - 10 - bottom));
        QCOMPARE(chart.plotImage().size(), QSize(int(600 - left - right), int(300 - 10 - bottom)));
        if (axes == 3) {
            // Only the axis line: no tick, no label but the empty title.
            chart.setTicksCount(0);
            Painted painted;
            paintInto(&chart, &painted);
            QVERIFY(painted.texts().filter(QRegularExpression("\\S")).isEmpty());
        }
    }

    void labelWidthOfDegenerateAxes()
    {
        JolAxis axis;
        axis.setTickCount(1);
        // One tick is the axis minimum, not a division by zero.
        QCOMPARE(JolChart::axisLabelWidth(&axis), advance("0"));
        axis.setTickCount(0);
        QCOMPARE(JolChart::axisLabelWidth(&axis), 0);
        axis.setTickCount(-2);
        QCOMPARE(JolChart::axisLabelWidth(&axis), 0);
        axis.setTickCount(3);
        axis.setDecimalNumbers(2);
        axis.setAxisMin(-1);
        axis.setAxisMax(1);
        QCOMPARE(JolChart::axisLabelWidth(&axis), qMax(advance("-1.00"), advance("1.00")));
    }

    void degenerateSizes()
    {
        JolChart chart;
        chart.setWidth(0);
        chart.setHeight(300);
        QVERIFY(chart.dirty());
        chart.setSize(QSizeF(600, 0));
        QVERIFY(chart.dirty());
        // Above 0 but no room for the plot: the pass ends, the chart shows no series.
        chart.setSize(QSizeF(600, 40));
        QVERIFY(!chart.dirty());
        QVERIFY(chart.plotImage().isNull());
        QCOMPARE(chart.plotArea().height(), 0.0);
    }

    // A chart holds its plot image only while it is on screen, of the plot's size: laid out in
    // a window not yet shown it has none, it draws once shown, lets the image go when it leaves
    // the screen (hidden itself, its window hidden or minimised) and draws the same picture
    // when it comes back.
    void plotImageOnlyOnScreen_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("chart hidden") << QStringLiteral("chart");
        QTest::newRow("window hidden") << QStringLiteral("window");
        QTest::newRow("window minimised") << QStringLiteral("minimise");
        QTest::newRow("held back") << QStringLiteral("held");
    }
    void plotImageOnlyOnScreen()
    {
        QFETCH(QString, leave);
        const int rows = 5000;
        VectorColumnsModel model;
        QVector<double> x(rows), y(rows);
        for (int i = 0; i < rows; ++i) {
            x[i] = i;
            y[i] = 50 + 40 * std::sin(i / 300.0);
        }
        model.setColumn(0, x);
        model.setColumn(1, y);
        QQuickWindow window;
        window.resize(700, 400);
        JolChart chart(window.contentItem());
        chart.setXMin(0);
        chart.setXMax(rows);
        auto *axis = addAxis(&chart, JolAxis::AxisLeft);
        auto *item = new JolChartItem(&chart);
        item->setModel(&model);
        item->setAxis(axis);
        item->setXColumn(0);
        item->setYColumn(1);
        item->setChartColor(Qt::yellow);
        item->setSelectedRangeStart(0);
        item->setSelectedRangeEnd(rows);
        layOut(&chart, 640, 360);
        // Laid out, but the window is not on screen: no pixels yet.
        QVERIFY(chart.plotArea().width() > 0);
        QVERIFY(chart.plotImage().isNull());
        QVERIFY(!chart.drawnCurrent());

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!chart.plotImage().isNull());
        const QSize drawn(int(chart.plotArea().width()), int(chart.plotArea().height()));
        QCOMPARE(chart.plotImage().size(), drawn);
        QVERIFY(chart.drawnCurrent());
        const QImage shown = chart.plotImage().copy();
        int inked = 0;
        for (int px = 0; px < shown.width(); ++px)
            inked += qAlpha(shown.pixel(px, shown.height() / 2)) > 0 ? 1 : 0;
        QVERIFY(inked > 0);

        setOffScreen(leave, true, window, chart, item);
        QTRY_VERIFY(chart.plotImage().isNull());
        QVERIFY(!chart.drawnCurrent());

        setOffScreen(leave, false, window, chart, item);
        QTRY_VERIFY(!chart.plotImage().isNull());
        QCOMPARE(chart.plotImage().size(), drawn);
        QCOMPARE(chart.plotImage(), shown);
        QVERIFY(chart.drawnCurrent());
    }

    // A chart made below an item that holds charts back (report pages kept beneath the
    // window) never draws before it is let go, however it is made: declared with the item, by
    // a Loader (at once, in the background or switched on later), by a Repeater, or made
    // elsewhere and placed below the item. Let go, it draws at its plot's size; held again,
    // it lets its pixels go.
    void heldBackFromTheMomentMade_data()
    {
        QTest::addColumn<QString>("made");
        QTest::newRow("declared") << QStringLiteral("declared");
        QTest::newRow("loader") << QStringLiteral("loader");
        QTest::newRow("loader in the background") << QStringLiteral("async");
        QTest::newRow("loader switched on later") << QStringLiteral("later");
        QTest::newRow("repeater") << QStringLiteral("repeater");
        QTest::newRow("made, then placed") << QStringLiteral("placed");
    }
    void heldBackFromTheMomentMade()
    {
        QFETCH(QString, made);
        // The chart remembers whether it ever painted, from its first pass on.
        const QByteArray chart = originLineChart(320, 160).mid(originLineChart(320, 160).indexOf("JolChart {"))
                                     .replace("JolChart {", "JolChart { objectName: \"made\"; property bool painted: false;"
                                                            " onPlotPainted: painted = true;");
        const QByteArray imports("import QtQuick 2.15; import Qt.labs.qmlmodels 1.0; import ChartTest 1.0; ");
        QByteArray inside;
        if (made == QLatin1String("declared"))
            inside = chart;
        else if (made == QLatin1String("loader"))
            inside = "Loader { sourceComponent: Component { " + chart + " } }";
        else if (made == QLatin1String("async"))
            inside = "Loader { asynchronous: true; sourceComponent: Component { " + chart + " } }";
        else if (made == QLatin1String("later"))
            inside = "Loader { objectName: \"loader\"; active: false; sourceComponent: Component { " + chart + " } }";
        else if (made == QLatin1String("repeater"))
            inside = "Repeater { model: 1; delegate: " + chart + " }";
        QQuickWindow window;
        window.resize(700, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QQmlEngine engine;
        QQmlComponent pageComponent(&engine);
        pageComponent.setData(imports + "Item { width: 400; height: 300; JolChart.heldBack: true; Item { "
                                  + inside + " } }", QUrl());
        // Placed in the window before it is complete, as a Loader places what it makes.
        QScopedPointer<QObject> pageObject(pageComponent.beginCreate(engine.rootContext()));
        QVERIFY2(pageObject, qPrintable(pageComponent.errorString()));
        auto *page = qobject_cast<QQuickItem *>(pageObject.data());
        page->setParentItem(window.contentItem());
        pageComponent.completeCreate();
        QScopedPointer<QObject> placed;
        if (made == QLatin1String("placed")) {
            QQmlComponent chartComponent(&engine);
            chartComponent.setData(imports + chart, QUrl());
            placed.reset(chartComponent.create());
            QVERIFY2(placed, qPrintable(chartComponent.errorString()));
            // Made outside any window, it drew as a chart on its own does; placed, it starts afresh.
            qobject_cast<QQuickItem *>(placed.data())->setParentItem(page->childItems().value(0));
            placed->setProperty("painted", false);
        } else if (made == QLatin1String("later")) {
            auto *loader = page->findChild<QQuickItem *>(QStringLiteral("loader"));
            QVERIFY(loader);
            loader->setProperty("active", true);
        }
        const auto madeChart = [page]() -> JolChart * {
            QList<QQuickItem *> pending{page};
            while (!pending.isEmpty()) {
                QQuickItem *item = pending.takeLast();
                if (item->objectName() == QLatin1String("made"))
                    return qobject_cast<JolChart *>(item);
                pending.append(item->childItems());
            }
            return nullptr;
        };
        QTRY_VERIFY(madeChart());
        JolChart *held = madeChart();
        // Frames of the window go by: the chart is laid out, in the window, and shows nothing.
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        for (int frame = 0; frame < 2; ++frame) {
            window.update();
            QVERIFY(swapped.wait());
        }
        QCOMPARE(held->window(), &window);
        QVERIFY(held->isVisible());
        QVERIFY(held->plotArea().width() > 0);
        QVERIFY(held->plotImage().isNull());
        QVERIFY(!held->property("onScreen").toBool());
        QVERIFY(!held->property("painted").toBool());
        held->setDirty(true);
        held->updateChart(true, true);
        QVERIFY(held->plotImage().isNull());

        JolChartHolding *holding = JolChartHolding::of(page, false);
        QVERIFY(holding);
        holding->setHeldBack(false);
        QTRY_VERIFY(!held->plotImage().isNull());
        QCOMPARE(held->plotImage().size(), QSize(int(held->plotArea().width()), int(held->plotArea().height())));
        QVERIFY(held->property("onScreen").toBool());
        QVERIFY(held->property("painted").toBool());
        // The horizontal origin is drawn across the middle of the plot.
        const QImage &image = held->plotImage();
        QVERIFY(qAlpha(image.pixel(image.width() / 2, image.height() / 2)) > 0
                || qAlpha(image.pixel(image.width() / 2, image.height() / 2 - 1)) > 0);

        holding->setHeldBack(true);
        QVERIFY(held->plotImage().isNull());
        QVERIFY(!held->property("onScreen").toBool());
    }

    // The geometry a series keeps of its whole columns (a line against time) lives only while
    // it can be seen: leaving the screen, the chart lets it go with the columns it shares, and
    // draws the very same picture when it comes back.
    void keptGeometryOnlyOnScreen_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("chart hidden") << QStringLiteral("chart");
        QTest::newRow("series hidden") << QStringLiteral("series");
        QTest::newRow("window hidden") << QStringLiteral("window");
        QTest::newRow("window minimised") << QStringLiteral("minimise");
        QTest::newRow("held back") << QStringLiteral("held");
    }
    void keptGeometryOnlyOnScreen()
    {
        QFETCH(QString, leave);
        // A line against time: a few points per pixel column are kept.
        const int rows = 20000;
        VectorColumnsModel model;
        QVector<double> x(rows), y(rows);
        for (int i = 0; i < rows; ++i) {
            x[i] = i * 100.0 / rows;
            y[i] = 40 * std::cos(i / 7.0) + 10 * std::sin(i / 901.0);
        }
        model.setColumn(0, x);
        model.setColumn(1, y);
        x = QVector<double>();
        y = QVector<double>();
        QQuickWindow window;
        window.resize(700, 400);
        JolChart chart(window.contentItem());
        JolChartItem *item = addLine(&chart, &model);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!chart.plotImage().isNull());
        const QImage shown = chart.plotImage().copy();
        QVERIFY(item->keptGeometry().valid);
        QVERIFY(!item->keptGeometry().polygons.isEmpty());
        // The kept drawing shares the model's columns.
        QVERIFY(!model.column(0).isDetached());
        QVERIFY(!model.column(1).isDetached());

        setOffScreen(leave, true, window, chart, item);
        QTRY_VERIFY(!item->keptGeometry().valid);
        QVERIFY(item->keptGeometry().polygons.isEmpty());
        QVERIFY(item->keptGeometry().xSeries.isEmpty());
        QVERIFY(item->keptGeometry().ySeries.isEmpty());
        QVERIFY(model.column(0).isDetached());

        setOffScreen(leave, false, window, chart, item);
        QTRY_VERIFY(item->keptGeometry().valid);
        QTRY_COMPARE(chart.plotImage(), shown);
    }

    // A line whose x goes back and forth (position against velocity) keeps nearly a point per
    // sample: once painted they go, and the picture drawn again from the columns is the same.
    void scatterLikeLineKeepsNoPoints()
    {
        const int rows = 20000;
        VectorColumnsModel model;
        QVector<double> x(rows), y(rows);
        for (int i = 0; i < rows; ++i) {
            x[i] = 50 + 45 * std::sin(i / 7.0);
            y[i] = 40 * std::cos(i / 7.0) + 10 * std::sin(i / 901.0);
        }
        model.setColumn(0, x);
        model.setColumn(1, y);
        QQuickWindow window;
        window.resize(700, 400);
        JolChart chart(window.contentItem());
        JolChartItem *item = addLine(&chart, &model);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!chart.plotImage().isNull());
        const QImage shown = chart.plotImage().copy();
        QVERIFY(chart.drawnCurrent());
        QVERIFY(!item->keptGeometry().valid);
        QVERIFY(item->keptGeometry().polygons.isEmpty());
        QVERIFY(item->keptGeometry().xSeries.isEmpty());
        QVERIFY(item->keptGeometry().ySeries.isEmpty());

        chart.forgetPicture();
        chart.setDirty(true);
        chart.updateChart();
        QVERIFY(!item->keptGeometry().valid);
        QCOMPARE(chart.plotImage(), shown);
    }

    // A chart that paints in the background (position against velocity on a long run) finds and
    // paints a line of more than half a million points on the pool: the pass returns at once,
    // the plot shows nothing of an older picture and `painting` is set until the picture is in,
    // the very picture a pass painted here gives. A later pass, the chart's leaving the screen
    // or the series' replacement meanwhile leaves the earlier picture untaken; a short line
    // paints at once. Long scatters and areas over columns in memory go the same way, and a
    // chart that lowers its row count (backgroundRows) paints fewer rows there.
    void longLinePaintedInTheBackground_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("meanwhile"); // "", "later pass", "off screen", "new series"
        QTest::addColumn<bool>("background");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("fromRows"); // backgroundRows, 0 for the default
        const int line = JolChartItem::LineSeries;
        const int scatter = JolChartItem::ScatteredPoints;
        const int area = JolChartItem::AreaSeries;
        QTest::newRow("long line") << 600000 << "" << true << line << 0;
        QTest::newRow("a later pass meanwhile") << 600000 << "later pass" << true << line << 0;
        QTest::newRow("off screen meanwhile") << 600000 << "off screen" << true << line << 0;
        QTest::newRow("its series replaced meanwhile") << 600000 << "new series" << true << line << 0;
        QTest::newRow("short line") << 20000 << "" << false << line << 0;
        QTest::newRow("short line, fewer rows asked") << 20000 << "" << true << line << 10000;
        QTest::newRow("long scatter") << 600000 << "" << true << scatter << 0;
        QTest::newRow("long scatter, its series replaced meanwhile") << 600000 << "new series" << true << scatter << 0;
        QTest::newRow("short scatter") << 20000 << "" << false << scatter << 0;
        QTest::newRow("long area") << 600000 << "" << true << area << 0;
        QTest::newRow("long area, a later pass meanwhile") << 600000 << "later pass" << true << area << 0;
        QTest::newRow("short area") << 20000 << "" << false << area << 0;
    }
    void longLinePaintedInTheBackground()
    {
        QFETCH(int, rows);
        QFETCH(QString, meanwhile);
        QFETCH(bool, background);
        QFETCH(int, type);
        QFETCH(int, fromRows);
        const auto columns = [rows](double phase) {
            QVector<double> x(rows), y(rows);
            for (int i = 0; i < rows; ++i) {
                x[i] = 50 + 45 * std::sin(i / 7.0 + phase);
                y[i] = 40 * std::cos(i / 7.0) + 10 * std::sin(i / 901.0 + phase);
            }
            return qMakePair(x, y);
        };
        VectorColumnsModel model;
        auto data = columns(0.0);
        model.setColumn(0, data.first);
        model.setColumn(1, data.second);
        QQuickWindow window;
        window.resize(700, 400);
        JolChart chart(window.contentItem());
        chart.setPaintsInBackground(true);
        if (fromRows > 0)
            chart.setBackgroundRows(fromRows);
        JolChartItem *item = addLine(&chart, &model);
        item->setChartType(type);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Whatever the first showing started is over.
        QTRY_VERIFY_WITH_TIMEOUT(!chart.painting() && chart.drawnCurrent(), 60000);
        QSignalSpy painting(&chart, &JolChart::paintingChanged);

        chart.forgetPicture();
        chart.setDirty(true);
        chart.updateChart();
        QCOMPARE(chart.painting(), background);
        QCOMPARE(chart.plotImage().isNull(), background);
        QCOMPARE(chart.drawnCurrent(), !background);
        if (meanwhile == QLatin1String("later pass")) {
            item->axis()->setAxisMax(80);
            chart.setDirty(true);
            chart.updateChart();
        } else if (meanwhile == QLatin1String("new series")) {
            data = columns(1.0);
            model.setColumn(0, data.first);
            model.setColumn(1, data.second);
            chart.setDirty(true);
            chart.updateChart();
        } else if (meanwhile == QLatin1String("off screen")) {
            chart.setVisible(false);
            QVERIFY(!chart.painting());
            chart.setVisible(true);
        }
        if (background)
            QVERIFY(painting.count() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!chart.painting() && chart.drawnCurrent(), 60000);
        const QImage shown = chart.plotImage().copy();
        QVERIFY(!shown.isNull());

        // The same pass painted here.
        chart.setPaintsInBackground(false);
        chart.forgetPicture();
        chart.setDirty(true);
        chart.updateChart();
        QVERIFY(!chart.painting());
        QCOMPARE(shown, chart.plotImage());
    }

    // A chart that is hidden before it was ever drawn, then shown, stays without pixels until
    // a pass asks for them, as it showed nothing before.
    void neverDrawnChartWaitsForItsPass()
    {
        QQuickWindow window;
        window.resize(700, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        JolChart chart(window.contentItem());
        chart.setVisible(false);
        layOut(&chart, 640, 360);
        chart.setVisible(true);
        QCoreApplication::processEvents();
        QVERIFY(chart.plotImage().isNull());
        chart.setDirty(true);
        chart.updateChart();
        QCOMPARE(chart.plotImage().size(), QSize(int(chart.plotArea().width()), int(chart.plotArea().height())));
    }

    void onlyDirtyVisibleChartsLayOut()
    {
        JolChart chart;
        chart.setSize(QSizeF(600, 300));
        chart.setShowXLabel(false);
        chart.updateChart();
        QCOMPARE(chart.plotArea().height(), 260.0);
        chart.setVisible(false);
        chart.setDirty(true);
        chart.updateChart();
        QCOMPARE(chart.plotArea().height(), 260.0);
        QVERIFY(chart.dirty());
        chart.setVisible(true);
        chart.updateChart();
        QCOMPARE(chart.plotArea().height(), 270.0);
    }

    void evenXTicks()
    {
        JolChart chart;
        layOut(&chart, 600, 300);
        Painted painted;
        paintInto(&chart, &painted);
        QVector<Recorded> texts = painted.device.of(Recorded::Text);
        QStringList labels;
        for (const Recorded &t : texts)
            labels << t.text;
        QCOMPARE(labels.mid(0, 5), QStringList({"0.0", "25.0", "50.0", "75.0", "100.0"}));
        // Without a left axis the first label starts at the left end (centred there it would
        // lose its first half past the item's edge); the last ends at the right end.
        QVERIFY(qAbs(texts[0].textRect.left() - 0.0) <= 1.0);
        QVERIFY(qAbs(texts[4].textRect.right() - 590.0) <= 1.0);
        QCOMPARE(texts[0].textRect.top() >= 300 - 30 + 6 - 3, true);
        // Five ticks and five grid lines at opacity 0.2.
        int grid = 0;
        for (const Recorded &line : painted.device.of(Recorded::Line))
            if (qFuzzyCompare(line.opacity, 0.2))
                ++grid;
        QCOMPARE(grid, 5);
    }

    void noXTicks_data()
    {
        QTest::addColumn<int>("ticksCount");
        QTest::addColumn<double>("xMin");
        QTest::addColumn<double>("xMax");
        QTest::addColumn<int>("multipleOf");
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("ticksCount 0") << 0 << 0.0 << 100.0 << 0;
        QTest::newRow("ticksCount 1") << 1 << 0.0 << 100.0 << 0;
        QTest::newRow("ticksCount -3") << -3 << 0.0 << 100.0 << 0;
        QTest::newRow("more ticks than pixels") << 100000 << 0.0 << 100.0 << 0;
        QTest::newRow("xMax = xMin") << 5 << 7.0 << 7.0 << 0;
        QTest::newRow("infinite x") << 5 << 0.0 << inf << 0;
        QTest::newRow("nan x") << 5 << nan << 100.0 << 0;
        QTest::newRow("negative multiple") << 5 << 0.0 << 100.0 << -10;
        QTest::newRow("multiples denser than pixels") << 5 << 0.0 << 1e9 << 1;
        QTest::newRow("multiples of an equal range") << 5 << 3.0 << 3.0 << 1;
        QTest::newRow("multiples of infinity") << 5 << -inf << inf << 100;
    }
    void noXTicks()
    {
        QFETCH(int, ticksCount);
        QFETCH(double, xMin);
        QFETCH(double, xMax);
        QFETCH(int, multipleOf);
        JolChart chart;
        chart.setTicksCount(ticksCount);
        chart.setXMin(xMin);
        chart.setXMax(xMax);
        chart.setTickMultipleOf(multipleOf);
        layOut(&chart, 600, 300);
        double s = 0;
        QVERIFY(chart.xTicks(1920, &s).isEmpty());
        Painted painted;
        paintInto(&chart, &painted);
        for (const Recorded &line : painted.device.of(Recorded::Line))
            QVERIFY(!qFuzzyCompare(line.opacity, 0.2));
        QVERIFY(painted.texts().filter(QRegularExpression("\\S")).isEmpty());
    }

    void multiples_data()
    {
        QTest::addColumn<int>("multipleOf");
        QTest::addColumn<double>("xMin");
        QTest::addColumn<double>("xMax");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QStringList>("labels");
        QStringList wide, narrow;
        for (int v = -3000; v <= 4000; v += 500)
            wide << QString::number(v);
        for (int v = -3000; v <= 3000; v += 1000)
            narrow << QString::number(v);
        QTest::newRow("wide plot") << 500 << -3400.0 << 4200.0 << true << wide;
        QTest::newRow("narrow plot") << 500 << -3400.0 << 4200.0 << false << narrow;
        QTest::newRow("first multiple above xMin") << 100 << 130.0 << 500.0 << true
                                                   << QStringList({"200", "300", "400", "500"});
    }
    void multiples()
    {
        QFETCH(int, multipleOf);
        QFETCH(double, xMin);
        QFETCH(double, xMax);
        QFETCH(bool, wide);
        QFETCH(QStringList, labels);
        const double screen = QGuiApplication::screens().first()->geometry().width();
        JolChart chart;
        chart.setDecimalNumbers(0);
        chart.setTickMultipleOf(multipleOf);
        chart.setXMin(xMin);
        chart.setXMax(xMax);
        // Plot width = chart width - 10 without axes.
        layOut(&chart, wide ? screen / 2 + 10 : screen / 2 + 9, 300);
        Painted painted;
        paintInto(&chart, &painted);
        QCOMPARE(painted.texts().filter(QRegularExpression("\\S")), labels);
        const QVector<Recorded> texts = painted.device.of(Recorded::Text);
        const double first = (labels.first().toDouble() - xMin) * chart.plotWidth() / (xMax - xMin);
        QVERIFY(qAbs(texts.first().textRect.center().x() - first) <= 1.0);
    }

    void yTicks_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("tickCount");
        QTest::addColumn<double>("axisMin");
        QTest::addColumn<double>("axisMax");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<QStringList>("labels");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("count") << 0 << 5.0 << 0.0 << 100.0 << 0.0 << QStringList({"0", "25", "50", "75", "100"});
        QTest::newRow("steps") << 1 << 500.0 << -1234.0 << 1234.0 << -1000.0
                               << QStringList({"-1000", "-500", "0", "500", "1000"});
        QTest::newRow("count 1") << 0 << 1.0 << 0.0 << 100.0 << 0.0 << QStringList();
        QTest::newRow("count 0") << 0 << 0.0 << 0.0 << 100.0 << 0.0 << QStringList();
        QTest::newRow("count over pixels") << 0 << 1e6 << 0.0 << 100.0 << 0.0 << QStringList();
        // A flat series: labelled around its value.
        QTest::newRow("equal range") << 0 << 5.0 << 4.0 << 4.0 << 0.0
                                     << QStringList({"3.0", "3.5", "4.0", "4.5", "5.0"});
        QTest::newRow("step 0") << 1 << 0.0 << 0.0 << 100.0 << 0.0 << QStringList();
        QTest::newRow("negative step") << 1 << -5.0 << 0.0 << 100.0 << 0.0 << QStringList();
        QTest::newRow("step below a pixel") << 1 << 1e-9 << 0.0 << 100.0 << 0.0 << QStringList();
        QTest::newRow("start above max") << 1 << 10.0 << 0.0 << 100.0 << 100.0 << QStringList();
        QTest::newRow("nan step") << 1 << nan << 0.0 << 100.0 << 0.0 << QStringList();
        QTest::newRow("nan range") << 0 << 5.0 << nan << 100.0 << 0.0 << QStringList();
    }
    void yTicks()
    {
        QFETCH(int, style);
        QFETCH(double, tickCount);
        QFETCH(double, axisMin);
        QFETCH(double, axisMax);
        QFETCH(double, bottom);
        QFETCH(QStringList, labels);
        JolChart chart;
        chart.setTicksCount(0);
        chart.setLabelShift(40);
        JolAxis *axis = addAxis(&chart, JolAxis::AxisLeft);
        axis->setTickStyle(JolAxis::TickStyle(style));
        axis->setTickCount(tickCount);
        axis->setAxisMin(axisMin);
        axis->setAxisMax(axisMax);
        axis->setBottomStartForTicks(bottom);
        layOut(&chart, 600, 300);
        Painted painted;
        paintInto(&chart, &painted);
        QStringList texts = painted.texts().filter(QRegularExpression("\\S"));
        QCOMPARE(texts, labels);
        // Each label ends 5 px left of the axis line, at its tick's height on the range the
        // axis shows.
        AxisTicks::aroundFlat(&axisMin, &axisMax, axis->decimalNumbers());
        const QVector<Recorded> drawn = painted.device.of(Recorded::Text);
        for (const Recorded &t : drawn) {
            if (t.text.trimmed().isEmpty())
                continue;
            QVERIFY(qAbs(t.textRect.right() - (chart.leftMargin() - 5)) <= 1.0);
            const double value = t.text.toDouble();
            const double y = 10 + chart.plotHeight() - (value - axisMin) * chart.plotHeight() / (axisMax - axisMin);
            QVERIFY2(qAbs(t.textRect.center().y() - y) <= 2.0, qPrintable(t.text));
        }
    }

    // However the margin is set, every tick label is drawn whole inside the chart: a fixed
    // shift that is too narrow for a label widens to it, one that is wide enough stays.
    void labelsFitTheirMargin_data()
    {
        QTest::addColumn<int>("labelShift");
        QTest::addColumn<double>("axisMax");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("showLabel");
        QTest::addColumn<double>("fixedMargin"); // the margin the shift keeps, 0 when it must grow
        const int left = JolAxis::AxisLeft, right = JolAxis::AxisRight;
        QTest::newRow("fixed shift, five digits, left") << 30 << 20000.0 << left << false << 0.0;
        QTest::newRow("fixed shift, five digits, titled") << 30 << 20000.0 << left << true << 0.0;
        QTest::newRow("fixed shift, five digits, right") << 30 << 20000.0 << right << false << 0.0;
        QTest::newRow("fixed shift, negative decimals") << 30 << -0.01 << left << false << 0.0;
        QTest::newRow("fixed shift, short labels") << 30 << 100.0 << left << false << 30.0;
        QTest::newRow("measured, five digits") << -1 << 20000.0 << left << false << 0.0;
    }
    void labelsFitTheirMargin()
    {
        QFETCH(int, labelShift);
        QFETCH(double, axisMax);
        QFETCH(int, side);
        QFETCH(bool, showLabel);
        QFETCH(double, fixedMargin);
        JolChart chart;
        chart.setTicksCount(0);
        chart.setLabelShift(labelShift);
        JolAxis *axis = addAxis(&chart, JolAxis::YAxisPosition(side), showLabel);
        axis->setTickCount(5);
        axis->setAxisMin(axisMax < 0 ? -0.05 : 0);
        axis->setAxisMax(axisMax);
        axis->setDecimalNumbers(axisMax < 0 ? 4 : 0);
        const double width = 600;
        layOut(&chart, width, 300);
        Painted painted;
        paintInto(&chart, &painted);
        int labels = 0;
        // The ink of each label lies between its axis title's band and the plot: the labels
        // are drawn in a box as wide as their room, which cuts what reaches past it.
        const double title = showLabel ? 20 : 0;
        for (const Recorded &t : painted.device.of(Recorded::Text)) {
            if (t.text.trimmed().isEmpty())
                continue;
            ++labels;
            if (side == JolAxis::AxisLeft) {
                QVERIFY2(t.textRect.left() >= title - 0.5, qPrintable(t.text + " cut on the left"));
                QVERIFY(t.textRect.right() <= chart.leftMargin() + 0.5);
            } else {
                QVERIFY(t.textRect.left() >= chart.leftMargin() + chart.plotWidth() - 0.5);
                QVERIFY2(t.textRect.right() <= width - 10 - title + 0.5, qPrintable(t.text + " cut on the right"));
            }
        }
        QVERIFY(labels >= 5);
        QCOMPARE(chart.cutTickLabels(), QStringList());
        if (fixedMargin > 0)
            QCOMPARE(side == JolAxis::AxisLeft ? chart.leftMargin() : chart.rightMargin() - 10, fixedMargin);
    }

    void twoLeftAxesAndARightOne()
    {
        JolChart chart;
        chart.setLabelShift(30);
        chart.setTicksCount(0);
        JolAxis *inner = addAxis(&chart, JolAxis::AxisLeft, true);
        inner->setAxisMax(1000); // labels "0" .. "1000"
        JolAxis *outer = addAxis(&chart, JolAxis::AxisLeft, true);
        outer->setLabel("outer");
        JolAxis *right = addAxis(&chart, JolAxis::AxisRight, false);
        right->setLabel("right");
        layOut(&chart, 600, 300);
        // The inner labels keep 5 px from their axis within their room: "1000" widens the
        // fixed 30 px when it needs more.
        const double innerRoom = qMax(30.0, std::ceil(QFontMetricsF(chart.labelFont()).horizontalAdvance("1000")) + 5);
        const double left = innerRoom + 20 + 30 + 20;
        QCOMPARE(chart.leftMargin(), left);
        QCOMPARE(chart.leftAxes(), QList<JolAxis *>({inner, outer}));
        QCOMPARE(chart.rightAxes(), QList<JolAxis *>({right}));
        Painted painted;
        paintInto(&chart, &painted);
        // Vertical axis lines: the inner at the plot's left edge, the outer moved out by the
        // inner's measured label width + 20, the right one at the plot's right edge.
        QVector<double> verticals;
        for (const Recorded &line : painted.device.of(Recorded::Line))
            if (line.points[0].x() == line.points[1].x() && line.opacity == 1.0
                && qAbs(line.points[0].y() - line.points[1].y()) > 100)
                verticals << line.points[0].x();
        const double innerWidth = JolChart::axisLabelWidth(inner);
        QCOMPARE(innerWidth, double(advance("1000")));
        QCOMPARE(verticals, QVector<double>({left, left - innerWidth - 20, left + chart.plotWidth()}));
        // Titles lie in a 20 px band outside the tick labels, reading along the axis.
        for (const Recorded &t : painted.device.of(Recorded::Text)) {
            if (t.text == "outer")
                QVERIFY(t.textRect.right() <= left - innerWidth - 20 - 30 + 1);
            if (t.text == "right")
                QVERIFY(t.textRect.left() >= left + chart.plotWidth() + 30 - 1);
        }
    }

    void hidingAnAxisWaitsForTheNextDirtyPass()
    {
        JolChart chart;
        chart.setTicksCount(0);
        chart.setLabelShift(30);
        JolAxis *left = addAxis(&chart, JolAxis::AxisLeft, false);
        left->setLabel("L");
        JolAxis *right = addAxis(&chart, JolAxis::AxisRight, false);
        right->setLabel("R");
        layOut(&chart, 600, 300);
        left->setVisible(false);
        right->setVisible(false);
        QCOMPARE(chart.leftMargin(), 30.0);
        QCOMPARE(chart.rightMargin(), 40.0);
        Painted painted;
        paintInto(&chart, &painted);
        QVERIFY(!painted.texts().contains("L"));
        QVERIFY(painted.texts().contains("R"));
        chart.setDirty(true);
        chart.updateChart();
        QCOMPARE(chart.leftMargin(), 0.0);
        QCOMPARE(chart.rightMargin(), 10.0);
    }

    void seriesFollowTheLayoutPass()
    {
        VectorColumnsModel model;
        model.setColumn(0, {0, 1, 2, 3});
        model.setColumn(1, {5, 6, 7, 8});
        JolChart chart;
        chart.setSyncSelection(false);
        auto *axis = addAxis(&chart, JolAxis::AxisLeft);
        auto *shown = new JolChartItem(&chart);
        auto *hidden = new JolChartItem(&chart);
        for (JolChartItem *item : {shown, hidden}) {
            item->setModel(&model);
            item->setAxis(axis);
            item->setYColumn(1);
        }
        hidden->setVisible(false);
        layOut(&chart, 600, 300);
        QCOMPARE(shown->maxValue(), 0.0);
        chart.setDirty(true);
        chart.updateChart(true, true);
        // Statistics of every item, visible or not; the chart's sync flag only for visible ones.
        QCOMPARE(shown->maxValue(), 8.0);
        QCOMPARE(hidden->maxValue(), 8.0);
        QCOMPARE(hidden->avgValueInRange(), 6.5);
        QVERIFY(!shown->syncSelection());
        chart.setSyncSelection(true);
        chart.setDirty(true);
        chart.updateChart();
        QVERIFY(shown->syncSelection());
        QVERIFY(!hidden->syncSelection());

        // Showing a series marks the chart dirty (with its signal) and repaints it.
        QSignalSpy dirty(&chart, &JolChart::dirtyChanged);
        hidden->setVisible(true);
        QCOMPARE(dirty.count(), 1);
        QVERIFY(!chart.dirty());
        QVERIFY(hidden->syncSelection());
    }

    void zoom_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("delta");
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("expected");
        QTest::newRow("ten forward") << 1.0 << 120.0 << 10 << 0.5;
        QTest::newRow("zero delta steps forward") << 1.0 << 0.0 << 1 << 0.95;
        QTest::newRow("backward") << 1.0 << -120.0 << 2 << 1.1;
        QTest::newRow("not to 0") << 0.05 << 120.0 << 1 << 0.05;
        QTest::newRow("not to 10.02") << 9.97 << -120.0 << 1 << 9.97;
    }
    void zoom()
    {
        QFETCH(double, start);
        QFETCH(double, delta);
        QFETCH(int, steps);
        QFETCH(double, expected);
        JolChart chart;
        chart.setSize(QSizeF(300, 200));
        chart.setZoomLevel(start);
        QSignalSpy dirty(&chart, &JolChart::dirtyChanged);
        for (int i = 0; i < steps; ++i)
            chart.zoom(delta);
        QVERIFY(qAbs(chart.zoomLevel() - expected) < 1e-9);
        // Laid out again each time, without a dirty signal.
        QVERIFY(!chart.dirty());
        QCOMPARE(dirty.count(), 0);
    }

    void indexForXRatio_data()
    {
        QTest::addColumn<double>("edgeLeft");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("row");
        QTest::newRow("0.24") << 0.0 << 0.24 << 2;
        QTest::newRow("0.26") << 0.0 << 0.26 << 3;
        QTest::newRow("tie takes the lower row") << 0.0 << 0.25 << 2;
        QTest::newRow("0.5") << 0.0 << 0.5 << 5;
        QTest::newRow("0") << 0.0 << 0.0 << 0;
        QTest::newRow("1 gives dataSize") << 0.0 << 1.0 << 11;
        QTest::newRow("below the left edge") << 0.0 << -0.5 << 0;
        QTest::newRow("exact last row") << 0.0 << 0.999999 << 10;
        QTest::newRow("shifted edges") << 50.0 << 0.5 << 5;
    }
    void indexForXRatio()
    {
        QFETCH(double, edgeLeft);
        QFETCH(double, ratio);
        QFETCH(int, row);
        VectorColumnsModel model;
        QVector<double> xs;
        for (int i = 0; i <= 10; ++i)
            xs << edgeLeft + 10 * i;
        model.setColumn(2, xs);
        JolChart chart;
        chart.setXEdgeLeft(edgeLeft);
        chart.setXEdgeRight(edgeLeft + 100);
        JolChartItem item;
        item.setModel(&model);
        item.setXColumn(2);
        item.setDataSize(11);
        QCOMPARE(chart.getIndexForXRatio(ratio, &item), row);
    }

    void indexOfAnEmptySeries()
    {
        JolChart chart;
        chart.setXEdgeRight(100);
        JolChartItem item;
        QCOMPARE(chart.getIndexForXRatio(0.5, &item), 0);
        QCOMPARE(chart.getIndexForXRatio(1.0, &item), 0);
        QCOMPARE(chart.getIndexForXRatio(0.5, nullptr), 0);
    }

    void timeFromChart()
    {
        VectorColumnsModel model;
        QVector<double> t, a, b;
        for (int i = 0; i < 100; ++i) {
            t << i * 0.001;
            a << i;
            b << (i < 60 ? 0.0 : 50.0);
        }
        model.setColumn(0, t);
        model.setColumn(1, a);
        model.setColumn(2, b);
        JolChart chart;
        chart.setSyncSelection(false);
        chart.setXMin(0);
        chart.setXMax(100);
        chart.setTicksCount(0);
        JolAxis *axis = addAxis(&chart, JolAxis::AxisLeft);
        chart.setLabelShift(0);
        layOut(&chart, 130, 140); // plot 100 x 100 beside a 20 px title band
        auto *rising = new JolChartItem(&chart);
        auto *steps = new JolChartItem(&chart);
        auto *hidden = new JolChartItem(&chart);
        for (JolChartItem *item : {rising, steps, hidden}) {
            item->setModel(&model);
            item->setAxis(axis);
            item->setXColumn(1);
        }
        rising->setYColumn(1);
        steps->setYColumn(2);
        hidden->setYColumn(2);
        hidden->setVisible(false);

        // Over x = 60: both the rising line (y 60) and the steps (y 50) are there; the first
        // listed item wins.
        const auto at = [&](QVariantList items, double x, double y) {
            return chart.timeFromChart(items, x / 100.0, 1.0 - y / 100.0).toMap();
        };
        QVariantMap hit = at({QVariant::fromValue(steps), QVariant::fromValue(rising)}, 60, 50);
        QCOMPARE(hit.value("chartItem").value<QObject *>(), steps);
        QCOMPARE(hit.value("time").toDouble(), 0.06);
        QCOMPARE(hit.value("timeIdx").toDouble(), 0.6);
        hit = at({QVariant::fromValue(rising), QVariant::fromValue(steps)}, 60, 60);
        QCOMPARE(hit.value("chartItem").value<QObject *>(), rising);

        // Nothing under the mouse, a hidden series, an entry that is no series.
        const QVariantMap none = at({QVariant::fromValue(hidden), QVariant(42), QVariant::fromValue(rising)}, 20, 90);
        QCOMPARE(none.size(), 3);
        QCOMPARE(none.value("time"), QVariant(-1));
        QCOMPARE(none.value("timeIdx"), QVariant(0));
        QCOMPARE(none.value("chartItem").value<QObject *>(), nullptr);
        QVERIFY(none.contains("chartItem"));
        QCOMPARE(at({QVariant::fromValue(hidden)}, 60, 50).value("time"), QVariant(-1));
    }
};

QTEST_MAIN(TestJolChart)
#include "tst_jolchart.moc"

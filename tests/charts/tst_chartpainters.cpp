#include "charts/chartpainters.h"
#include "charts/recordingpainter.h"
#include "chartoracle/chartoracle.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/jolchartitem.h"
#include "core/cppuilogic.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QThreadPool>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

using ChartOracle::VectorColumnsModel;

namespace {
const double NaN = std::numeric_limits<double>::quiet_NaN();

// A chart whose plot is width x height (no axes of its own: 10 px right, 10 above, 30 below),
// an axis for the series and a two-column model: x in column 0, y in column 1.
struct Fixture
{
    VectorColumnsModel model;
    JolAxis axis;
    JolChart chart;
    JolChartItem *item = nullptr;

    Fixture(double width, double height, const QVector<double> &xs, const QVector<double> &ys, double xMin,
            double xMax, double yMin, double yMax)
    {
        model.setColumn(0, xs);
        model.setColumn(1, ys);
        axis.setAxisMin(yMin);
        axis.setAxisMax(yMax);
        chart.setXMin(xMin);
        chart.setXMax(xMax);
        chart.setTicksCount(0);
        item = new JolChartItem(&chart);
        item->setModel(&model);
        item->setAxis(&axis);
        item->setXColumn(0);
        item->setYColumn(1);
        chart.setSize(QSizeF(width + 10, height + 40));
    }

    // What one painter draws, recorded in plot coordinates (origin at the plot's bottom left).
    QVector<Recorded> record(void (JolChart::*painter)(JolChartItem *, QPainter *) const)
    {
        RecordingDevice device(int(chart.plotWidth()), int(chart.plotHeight()));
        {
            QPainter p(&device);
            p.translate(0, chart.plotHeight());
            (chart.*painter)(item, &p);
        }
        return device.records();
    }
    QImage image(void (JolChart::*painter)(JolChartItem *, QPainter *) const)
    {
        return ChartOracle::paintSeries(chart, [&](QPainter *p) { (chart.*painter)(item, p); });
    }
};

QVector<double> rowsUpTo(int n)
{
    QVector<double> out;
    for (int i = 0; i < n; ++i)
        out << i;
    return out;
}

QVector<Recorded> ofKind(const QVector<Recorded> &records, Recorded::Kind kind)
{
    QVector<Recorded> out;
    for (const Recorded &r : records)
        if (r.kind == kind)
            out << r;
    return out;
}

// The outlines of an area: a long area is filled in pieces without a pen, then its outline is
// stroked whole.
QVector<Recorded> outlines(const QVector<Recorded> &records)
{
    QVector<Recorded> out;
    for (const Recorded &r : ofKind(records, Recorded::Polygon))
        if (r.pen.style() != Qt::NoPen)
            out << r;
    return out;
}

QVector<double> xsOf(const QPolygonF &polygon)
{
    QVector<double> out;
    for (const QPointF &p : polygon)
        out << p.x();
    return out;
}

int warnings = 0;
QtMessageHandler previousHandler = nullptr;
void countWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && text == QLatin1String("One of line points coordinates is a nan"))
        ++warnings;
    else
        previousHandler(type, context, text);
}

int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}
// How far a drawn picture is from the literal one: the ink (alpha) of each, the pixels of
// solid ink with no ink of the other within one pixel, and the largest alpha difference.
struct InkComparison
{
    qint64 inkFast = 0;
    qint64 inkLiteral = 0;
    int unmatched = 0;
    int worst = 0;
};

InkComparison compareInk(const QImage &fast, const QImage &literal)
{
    const auto near = [](const QImage &image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < image.width() && py < image.height() && qAlpha(image.pixel(px, py)))
                    return true;
            }
        return false;
    };
    InkComparison c;
    for (int y = 0; y < fast.height(); ++y)
        for (int x = 0; x < fast.width(); ++x) {
            const int a = qAlpha(fast.pixel(x, y)), b = qAlpha(literal.pixel(x, y));
            c.inkFast += a;
            c.inkLiteral += b;
            c.worst = qMax(c.worst, qAbs(a - b));
            if ((a >= 128 && !near(literal, x, y)) || (b >= 128 && !near(fast, x, y)))
                ++c.unmatched;
        }
    return c;
}

// The cells of a model read only through data(): what a chart item reads from a model that
// offers no columns in memory.
class DataOnlyModel : public QAbstractTableModel
{
public:
    explicit DataOnlyModel(const QAbstractItemModel *inner)
        : m_inner(inner)
    {
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_inner->rowCount();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_inner->columnCount();
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        return m_inner->data(m_inner->index(index.row(), index.column()), role);
    }

private:
    const QAbstractItemModel *m_inner;
};

} // namespace

// The five series painters, the pixel-column decimation of lines and the batching of points,
// checked against the literal painters of the oracle.
class TestChartPainters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        CppUiLogic::instance()->setSelectionFromAxis(0);
        CppUiLogic::instance()->setSelectionToAxis(1);
    }

    void lineMargins_data()
    {
        QTest::addColumn<bool>("margin");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("three rows each side") << true << 97 << 202;
        QTest::newRow("no margin") << false << 100 << 199;
    }
    void lineMargins()
    {
        QFETCH(bool, margin);
        QFETCH(int, first);
        QFETCH(int, last);
        QVector<double> ys;
        for (int i = 0; i < 300; ++i)
            ys << i % 10;
        Fixture f(300, 100, rowsUpTo(300), ys, 0, 300, 0, 10);
        f.item->setSelectedRangeStart(100);
        f.item->setSelectedRangeEnd(200);
        f.item->setDisplayMargin(margin);
        const QVector<Recorded> lines = ofKind(f.record(&JolChart::drawLineSeries), Recorded::Polyline);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].points.size(), last - first + 1);
        QCOMPARE(lines[0].points.first().x(), double(first));
        QCOMPARE(lines[0].points.last().x(), double(last));
        QVERIFY(lines[0].pen.isCosmetic());
    }

    void highlightPieces()
    {
        Fixture f(1000, 100, rowsUpTo(1000), QVector<double>(1000, 5.0), 0, 1000, 0, 10);
        f.chart.setRangeBehavior(JolChart::HighlightRange);
        f.item->setSelectedRangeStart(10);
        f.item->setSelectedRangeEnd(20);
        const QVector<Recorded> lines = ofKind(f.record(&JolChart::drawLineSeries), Recorded::Polyline);
        QCOMPARE(lines.size(), 3);
        // Normal pieces first, then the highlighted one with a 2 px pen.
        QCOMPARE(lines[0].points.first().x(), 0.0);
        QCOMPARE(lines[0].points.last().x(), 11.0);
        QCOMPARE(lines[1].points.first().x(), 20.0);
        QCOMPARE(lines[1].points.last().x(), 999.0);
        QCOMPARE(xsOf(lines[2].points), QVector<double>({11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
        QCOMPARE(lines[2].pen.widthF(), 2.0);
        QCOMPARE(lines[0].pen.widthF(), 1.0);

        // The point painter draws rows 11 to 19 in yellow.
        const QVector<Recorded> points = ofKind(f.record(&JolChart::drawScatteredPoints), Recorded::Points);
        QCOMPARE(points.size(), 3);
        QCOMPARE(points[0].points.size(), 11);
        QCOMPARE(xsOf(points[1].points), QVector<double>({11, 12, 13, 14, 15, 16, 17, 18, 19}));
        QCOMPARE(points[1].pen.color(), QColor("yellow"));
        QCOMPARE(points[1].pen.widthF(), 1.0);
        QCOMPARE(points[2].points.size(), 980);
        QCOMPARE(points[2].pen.color(), QColor(Qt::white));
    }

    void noHighlightAtTheEdges_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::newRow("from the first row") << 0 << 20;
        QTest::newRow("to the end") << 10 << 1000;
    }
    void noHighlightAtTheEdges()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        Fixture f(1000, 100, rowsUpTo(1000), QVector<double>(1000, 5.0), 0, 1000, 0, 10);
        f.chart.setRangeBehavior(JolChart::HighlightRange);
        f.item->setSelectedRangeStart(start);
        f.item->setSelectedRangeEnd(end);
        QCOMPARE(ofKind(f.record(&JolChart::drawLineSeries), Recorded::Polyline).size(), 1);
        QCOMPARE(ofKind(f.record(&JolChart::drawScatteredPoints), Recorded::Points).size(), 1);
    }

    void notANumberPieces_data()
    {
        QTest::addColumn<QVector<double>>("ys");
        QTest::addColumn<bool>("highlight");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("logged");
        QTest::newRow("3 samples") << QVector<double>({1, NaN, 2}) << false << 0 << 0;
        QTest::newRow("6 samples") << QVector<double>({1, NaN, 2, 3, 4, 5}) << false << 0 << 1;
        QVector<double> pieces(20, 5.0);
        pieces[2] = NaN;
        pieces[15] = NaN;
        // Two normal pieces with a NaN, the highlighted piece between them is drawn.
        QTest::newRow("per piece") << pieces << true << 1 << 2;
    }
    void notANumberPieces()
    {
        QFETCH(QVector<double>, ys);
        QFETCH(bool, highlight);
        QFETCH(int, drawn);
        QFETCH(int, logged);
        Fixture f(100, 100, rowsUpTo(ys.size()), ys, 0, ys.size(), 0, 10);
        if (highlight) {
            f.chart.setRangeBehavior(JolChart::HighlightRange);
            f.item->setSelectedRangeStart(5);
            f.item->setSelectedRangeEnd(10);
        }
        warnings = 0;
        previousHandler = qInstallMessageHandler(countWarnings);
        const QVector<Recorded> lines = ofKind(f.record(&JolChart::drawLineSeries), Recorded::Polyline);
        qInstallMessageHandler(previousHandler);
        QCOMPARE(lines.size(), drawn);
        QCOMPARE(warnings, logged);
    }

    void customDashes()
    {
        // A flat line through the middle of pixel row 50.
        Fixture f(100, 100, rowsUpTo(101), QVector<double>(101, 49.5), 0, 100, 0, 100);
        f.item->setPenStyle(Qt::CustomDashLine);
        const QVector<Recorded> lines = ofKind(f.record(&JolChart::drawLineSeries), Recorded::Polyline);
        QCOMPARE(lines[0].pen.style(), Qt::CustomDashLine);
        QCOMPARE(lines[0].pen.dashPattern(), QVector<qreal>({5, 5, 5, 5}));
        const QImage image = f.image(&JolChart::drawLineSeries);
        for (int x : {2, 12, 22, 52, 92})
            QVERIFY2(alphaAt(image, x, 50) > 200, qPrintable(QString::number(x)));
        for (int x : {7, 17, 27, 57, 97})
            QVERIFY2(alphaAt(image, x, 50) < 50, qPrintable(QString::number(x)));
    }

    void markers()
    {
        QVector<double> ys(100, 10.0);
        ys[42] = 80.0;
        ys[70] = 2.0;
        Fixture f(100, 100, rowsUpTo(100), ys, 0, 100, 0, 100);
        f.item->updateAgregate(false);
        QCOMPARE(f.item->maxRow(), 42);
        f.item->setShowMaxPointChart(true);
        f.item->setShowMinPointChart(true);
        f.item->setShowAvgLineChart(true);
        f.item->setShowPosAvgLineChart(true);
        f.item->setOverridePosAvg(60);
        const QVector<Recorded> records = f.record(&JolChart::drawLineSeries);
        const QVector<Recorded> dots = ofKind(records, Recorded::Ellipse);
        QCOMPARE(dots.size(), 2);
        QCOMPARE(dots[0].points.boundingRect().center(), QPointF(42, 100 - 80));
        QCOMPARE(dots[1].points.boundingRect().center(), QPointF(70, 100 - 2));
        QCOMPARE(dots[0].brush.color(), QColor(Qt::white));
        const QVector<Recorded> lines = ofKind(records, Recorded::Line);
        QCOMPARE(lines.size(), 2);
        // The average line at the integer part of its height, then the positive average.
        QCOMPARE(lines[0].points[0], QPointF(0, 100 + int(-f.item->avgValueInRange())));
        QCOMPARE(lines[0].points[1].x(), 100.0);
        QCOMPARE(lines[1].points[0].y(), 40.0);
    }

    void areaCrossingsMakeThreePolygons()
    {
        Fixture f(400, 100, {0, 1, 2, 3, 4}, {1, 2, -1, -2, 1}, 0, 4, -2, 2);
        f.item->setChartType(JolChartItem::AreaSeries);
        f.item->setHighlightPositivity(true);
        f.item->setCascadeEdges(false);
        const QVector<Recorded> polygons = ofKind(f.record(&JolChart::drawAreaSeries), Recorded::Polygon);
        QCOMPARE(polygons.size(), 3);
        // Plot coordinates; the base line (value 0) is 50 px up.
        const auto plot = [](const QPolygonF &p) { return p.translated(0, -100); };
        QCOMPARE(plot(polygons[0].points), QPolygonF({{0, -50}, {0, -75}, {100, -100}, {150, -50}}));
        QCOMPARE(plot(polygons[1].points), QPolygonF({{350, -50}, {400, -75}, {410, -50}}));
        QCOMPARE(plot(polygons[2].points), QPolygonF({{150, -50}, {200, -25}, {300, 0}, {350, -50}}));
        QColor green("green"), red("red");
        green.setAlphaF(0.4);
        red.setAlphaF(0.4);
        QCOMPARE(polygons[0].brush.color(), green);
        QCOMPARE(polygons[1].brush.color(), green);
        QCOMPARE(polygons[2].brush.color(), red);
    }

    void areaStaircase()
    {
        Fixture f(400, 100, {0, 1, 2}, {0, 1, 2}, 0, 4, 0, 4);
        f.item->setChartType(JolChartItem::AreaSeries);
        const QVector<Recorded> polygons = ofKind(f.record(&JolChart::drawAreaSeries), Recorded::Polygon);
        QCOMPARE(polygons.size(), 1);
        QCOMPARE(polygons[0].points.translated(0, -100),
                 QPolygonF({{0, 0}, {0, 0}, {100, 0}, {100, -25}, {200, -25}, {200, -50}, {300, -50}, {300, 0}}));
        QColor fill(Qt::white);
        fill.setAlphaF(0.4);
        QCOMPARE(polygons[0].brush.color(), fill);
    }

    void areaThinsLongRuns()
    {
        // 19994 rows visit 20000 (first - 3 .. end + 3): at most two rows in a row are left out.
        const int n = 19994;
        Fixture f(1000, 100, rowsUpTo(n), QVector<double>(n, 1.0), 0, n, 0, 10);
        f.item->setChartType(JolChartItem::AreaSeries);
        f.item->setCascadeEdges(false);
        const QVector<Recorded> polygons = outlines(f.record(&JolChart::drawAreaSeries));
        QCOMPARE(polygons.size(), 1);
        const QPolygonF &p = polygons[0].points;
        QCOMPARE(p.size(), 2 + (n - 1) / 3 + 1);
        const double rowWidth = 1000.0 / n;
        for (int i = 2; i < p.size() - 1; ++i)
            QVERIFY(qAbs(p[i].x() - p[i - 1].x() - 3 * rowWidth) < 1e-6);
        // A change larger than a twentieth of the axis is always kept.
        QVector<double> steps(n, 1.0);
        steps[1001] = 5.0;
        f.model.setColumn(1, steps);
        const QPolygonF stepped = outlines(f.record(&JolChart::drawAreaSeries))[0].points;
        bool kept = false;
        for (const QPointF &q : stepped)
            kept = kept || qAbs(q.y() - (100 - 50)) < 1e-9;
        QVERIFY(kept);
    }

    // The geometry of a whole-column drawing is kept; a second drawing after any change of its
    // input draws what a chart that never drew before draws.
    void keptGeometryFollowsChanges_data()
    {
        QTest::addColumn<int>("chartType");
        QTest::addColumn<QString>("change");
        for (int type : {int(JolChartItem::LineSeries), int(JolChartItem::AreaSeries)}) {
            const char *name = type == JolChartItem::LineSeries ? "line" : "area";
            for (const char *change : {"nothing", "sample rewritten", "column replaced", "axis range", "x range"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(name), QLatin1String(change))))
                    << type << QString::fromLatin1(change);
        }
    }
    void keptGeometryFollowsChanges()
    {
        QFETCH(int, chartType);
        QFETCH(QString, change);
        const int n = 3000;
        QVector<double> ys;
        QRandomGenerator random(7);
        for (int i = 0; i < n; ++i)
            ys << random.bounded(10.0);
        const auto setUp = [&](Fixture &f) {
            f.item->setChartType(chartType);
            f.chart.setRangeBehavior(JolChart::ZoomToRange);
        };
        const auto draw = [&](Fixture &f) {
            if (chartType == JolChartItem::AreaSeries)
                return outlines(f.record(&JolChart::drawAreaSeries));
            return ofKind(f.record(&JolChart::drawLineSeries), Recorded::Polyline);
        };
        Fixture f(500, 100, rowsUpTo(n), ys, 0, n, 0, 10);
        setUp(f);
        const QVector<Recorded> before = draw(f);
        QVERIFY(!before.isEmpty());

        QVector<double> changedYs = ys;
        double yMax = 10;
        double xMax = n;
        if (change == QLatin1String("sample rewritten")) {
            f.model.column(1)[n / 2] = 9.5; // in place: the model's vector is written
            changedYs[n / 2] = 9.5;
        } else if (change == QLatin1String("column replaced")) {
            changedYs[n / 3] = 0.25;
            f.model.setColumn(1, changedYs);
        } else if (change == QLatin1String("axis range")) {
            yMax = 20;
            f.axis.setAxisMax(yMax);
        } else if (change == QLatin1String("x range")) {
            xMax = 2 * n;
            f.chart.setXMax(xMax);
        }
        const QVector<Recorded> again = draw(f);

        Fixture fresh(500, 100, rowsUpTo(n), changedYs, 0, xMax, 0, yMax);
        setUp(fresh);
        const QVector<Recorded> expected = draw(fresh);
        QCOMPARE(again.size(), expected.size());
        for (int k = 0; k < expected.size(); ++k)
            QCOMPARE(again[k].points, expected[k].points);
        QCOMPARE(again.size() == before.size() && again[0].points == before[0].points,
                 change == QLatin1String("nothing"));
    }

    void areaOfAnHourRunStaysSmall()
    {
        // A steady level over a million rows on a 1000 px plot: the step corners of the thinned
        // rows fall on the last vertex and are not repeated, so the polygon keeps about two
        // vertices per drawn row instead of one per row, and it is filled.
        const int n = 1000000;
        Fixture f(1000, 100, rowsUpTo(n), QVector<double>(n, 1.0), 0, n, 0, 10);
        f.item->setChartType(JolChartItem::AreaSeries);
        const QVector<Recorded> polygons = outlines(f.record(&JolChart::drawAreaSeries));
        QCOMPARE(polygons.size(), 1);
        const int limit = (n + 6) / 10000;
        QVERIFY2(polygons[0].points.size() < 2 * (n / (limit + 1)) + 2 * 1000 + 10,
                 qPrintable(QString::number(polygons[0].points.size())));
        const QImage image = f.image(&JolChart::drawAreaSeries);
        QVERIFY(qAlpha(image.pixel(500, 95)) > 0);
        QCOMPARE(qAlpha(image.pixel(500, 50)), 0);
    }

    // Areas of many rows per pixel column are drawn from thinned outlines, and long outlines
    // are filled in pieces of whole pixel columns. Both against the literal area: one polygon
    // with a vertex per row (and its step corner), filled and stroked in one call. Thinned:
    // every pixel painted at least half opaque in one image has a painted pixel within one
    // pixel in the other, and the total ink differs by less than a fifth (the literal
    // outline's many overlapping strokes darken the band of the sensor noise). Only cut in
    // pieces: no pixel differs by more than a rounding step.
    void areaLooksLikeTheLiteralOne_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("cascade");
        QTest::addColumn<bool>("thinned");
        QTest::newRow("dense brake pulls, steps") << 200 << 9000 << true << true;
        QTest::newRow("dense brake pulls, slopes") << 200 << 9000 << false << true;
        QTest::newRow("long outline, steps") << 1500 << 1400 << true << false;
        QTest::newRow("long outline, slopes") << 1500 << 1400 << false << false;
    }
    void areaLooksLikeTheLiteralOne()
    {
        QFETCH(int, width);
        QFETCH(int, rows);
        QFETCH(bool, cascade);
        QFETCH(bool, thinned);
        QVector<double> xs(rows), ys(rows);
        QRandomGenerator random(11);
        for (int i = 0; i < rows; ++i) {
            xs[i] = i;
            // Pulls of a brake lever (rises, holds, releases) with sensor noise, or a smooth wave.
            const double pull = std::max(0.0, std::sin(i * (thinned ? 0.004 : 0.02)) - 0.3) * 10;
            ys[i] = thinned ? pull + random.bounded(0.4) : 5 + 4 * std::sin(i * 0.05);
        }
        // One row more on the axis: a staircase's last step ends inside the plot, not on its
        // clipped edge.
        Fixture f(width, 100, xs, ys, 0, rows + 1, 0, 10);
        f.item->setChartType(JolChartItem::AreaSeries);
        f.item->setCascadeEdges(cascade);
        const QColor colour(200, 60, 20);
        f.item->setChartColor(colour);

        const double kx = f.chart.plotWidth() / (rows + 1);
        const double ky = f.chart.plotHeight() / 10.0;
        QPolygonF literal;
        QPointF previous;
        for (int i = 0; i < rows; ++i) {
            const QPointF p(xs[i] * kx, -ys[i] * ky);
            if (i == 0)
                literal << QPointF(p.x(), 0.0);
            else if (cascade)
                literal << QPointF(int(p.x()), int(previous.y()));
            literal << p;
            previous = p;
        }
        // A staircase's last row is as wide as the step before it; a slope ends 10 px on.
        if (cascade)
            literal << QPointF(previous.x() + kx, previous.y()) << QPointF(previous.x() + kx, 0.0);
        else
            literal << QPointF(previous.x() + 10, 0.0);

        const QImage fast = f.image(&JolChart::drawAreaSeries);
        const QImage expected = ChartOracle::paintSeries(f.chart, [&](QPainter *p) {
            p->setPen(QPen(QBrush(colour), 1, Qt::SolidLine));
            QColor fill(colour);
            fill.setAlphaF(0.4);
            p->setBrush(fill);
            p->drawPolygon(literal);
        });
        const auto [inkFast, inkLiteral, unmatched, worst] = compareInk(fast, expected);
        QVERIFY(inkLiteral > 0);
        if (thinned) {
            QCOMPARE(unmatched, 0);
            QVERIFY2(std::abs(inkFast - inkLiteral) < inkLiteral / 5,
                     qPrintable(QStringLiteral("%1 vs %2").arg(inkFast).arg(inkLiteral)));
        } else {
            QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
        }
    }

    // An area over columns in memory is the area read cell by cell through data(), bit for
    // bit: its outline, its two colours' polygons, the thinning of long runs, the rows a
    // window's margin adds and rows whose x turns back.
    void areaFromMemoryAsThroughData_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("twoColours");
        QTest::addColumn<bool>("cascade");
        QTest::addColumn<QString>("oddity");
        QTest::newRow("one colour, steps, zoomed") << 20011 << 0.1 << 0.9 << false << true << "";
        QTest::newRow("two colours about the origin") << 9001 << 0.0 << 1.0 << true << false << "";
        QTest::newRow("whole long run, thinned") << 30001 << 0.0 << 1.0 << false << false << "";
        QTest::newRow("empty window") << 5000 << 0.5 << 0.5 << false << true << "";
        QTest::newRow("one row") << 1 << 0.0 << 1.0 << true << true << "";
        QTest::newRow("x turning back, not-a-number") << 12007 << 0.05 << 0.95 << true << true << "odd";
    }
    void areaFromMemoryAsThroughData()
    {
        QFETCH(int, rows);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, twoColours);
        QFETCH(bool, cascade);
        QFETCH(QString, oddity);
        QVector<double> xs(rows), ys(rows);
        QRandomGenerator random(23);
        for (int i = 0; i < rows; ++i) {
            xs[i] = i * 0.25;
            // Brake pulls with sensor noise, below and above the origin.
            ys[i] = (std::max(0.0, std::sin(i * 0.003) - 0.2) - 0.1) * 8 + random.bounded(0.3);
        }
        if (!oddity.isEmpty() && rows > 100) {
            for (int i = 40; i < rows; i += 997)
                xs[i] = xs[i - 5]; // a row behind its predecessor is left out
            ys[rows / 2] = NaN;
        }
        Fixture f(700, 120, xs, ys, 0, rows * 0.25, -2, 8);
        DataOnlyModel cells(&f.model);
        auto *throughData = new JolChartItem(&f.chart);
        throughData->setModel(&cells);
        throughData->setDataSize(rows);
        for (JolChartItem *item : {f.item, throughData}) {
            item->setAxis(&f.axis);
            item->setXColumn(0);
            item->setYColumn(1);
            item->setChartType(JolChartItem::AreaSeries);
            item->setHighlightPositivity(twoColours);
            item->setCascadeEdges(cascade);
            item->setChartColor(QColor(200, 60, 20));
            item->setPositiveColor(QColor(20, 200, 60));
            item->setNegativeColor(QColor(60, 20, 200));
            item->setSelectedRangeStart(int(rows * from));
            item->setSelectedRangeEnd(int(rows * to));
        }
        ColumnSpan span;
        QVERIFY(f.item->reader().span(1, &span) && !throughData->reader().span(1, &span));
        const QVector<Recorded> memory = f.record(&JolChart::drawAreaSeries);
        RecordingDevice device(int(f.chart.plotWidth()), int(f.chart.plotHeight()));
        {
            QPainter p(&device);
            p.translate(0, f.chart.plotHeight());
            f.chart.drawAreaSeries(throughData, &p);
        }
        const QVector<Recorded> cellByCell = device.records();
        QCOMPARE(memory.size(), cellByCell.size());
        for (int k = 0; k < memory.size(); ++k) {
            QCOMPARE(memory[k].kind, cellByCell[k].kind);
            const QPolygonF &a = memory[k].points;
            const QPolygonF &b = cellByCell[k].points;
            QCOMPARE(a.size(), b.size());
            QVERIFY(a.isEmpty() || std::memcmp(a.constData(), b.constData(), sizeof(QPointF) * size_t(a.size())) == 0);
        }
        const QImage expected =
            ChartOracle::paintSeries(f.chart, [&](QPainter *p) { f.chart.drawAreaSeries(throughData, p); });
        QCOMPARE(f.image(&JolChart::drawAreaSeries), expected);
        if (rows > 100)
            QVERIFY(!outlines(memory).isEmpty() || from == to);
    }

    // A long area walked in parts side by side, and walked whole, draws the outline of the
    // walk that takes every row one by one, bit for bit, and the same picture: parts whose
    // walks meet the walk from the rows before at once, late (a flat zero thinned at another
    // phase until the next pull) or never (noise within the tolerance), long stretches of one
    // value with part edges inside them, plateaus, rows whose x or y turns back or is not a
    // number, two colours, odd lengths, windows at either end and an empty window.
    void areaInPartsAsInOneWalk_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("partRows");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("cascade");
        QTest::addColumn<QString>("shape");
        // Wide plots keep every vertex walked (no thinning of dense outlines); 900 px as on screen.
        QTest::addColumn<int>("width");
        QTest::newRow("brake pulls, steps, whole") << 40011 << 4099 << 0.0 << 1.0 << true << "pulls" << 6000;
        QTest::newRow("brake pulls, slopes, zoomed") << 40011 << 1000 << 0.13 << 0.87 << false << "pulls" << 6000;
        QTest::newRow("flat zeros between rare pulls") << 50001 << 3001 << 0.0 << 1.0 << true << "flat" << 6000;
        QTest::newRow("noise within the tolerance, never met") << 30007 << 2047 << 0.0 << 1.0 << true << "noise" << 6000;
        QTest::newRow("x turning back, not-a-number") << 36013 << 777 << 0.02 << 0.98 << true << "odd" << 6000;
        QTest::newRow("parts of one row") << 20003 << 1 << 0.0 << 1.0 << true << "pulls" << 6000;
        QTest::newRow("parts of seven rows, short run") << 9001 << 7 << 0.0 << 1.0 << true << "pulls" << 6000;
        QTest::newRow("two parts and a row") << 20001 << 10000 << 0.0 << 1.0 << true << "pulls" << 6000;
        QTest::newRow("window at the end") << 40011 << 999 << 0.9 << 1.0 << true << "flat" << 6000;
        QTest::newRow("window at the start") << 40011 << 999 << 0.0 << 0.1 << false << "noise" << 6000;
        QTest::newRow("empty window") << 40011 << 999 << 0.5 << 0.5 << true << "pulls" << 6000;
        QTest::newRow("thinned on a narrow plot") << 40011 << 1000 << 0.0 << 1.0 << true << "pulls" << 900;
        QTest::newRow("default parts") << 300007 << 0 << 0.0 << 1.0 << true << "pulls" << 900;
        QTest::newRow("one value for long, edges inside") << 120007 << 5003 << 0.0 << 1.0 << true << "constant" << 6000;
        QTest::newRow("one value for long, zoomed, slopes") << 120007 << 4001 << 0.21 << 0.79 << false << "constant"
                                                             << 6000;
        QTest::newRow("one value for long, narrow plot") << 300007 << 0 << 0.0 << 1.0 << true << "constant" << 900;
        QTest::newRow("plateaus") << 60013 << 2999 << 0.0 << 1.0 << true << "plateaus" << 6000;
        QTest::newRow("plateaus, window ending inside") << 60013 << 2999 << 0.1 << 0.6 << true << "plateaus" << 1600;
        QTest::newRow("x not a number") << 40009 << 3001 << 0.0 << 1.0 << true << "nan x" << 6000;
        QTest::newRow("x not a number first") << 40009 << 3001 << 0.0 << 1.0 << true << "nan first" << 6000;
        QTest::newRow("two colours, long") << 60013 << 4001 << 0.0 << 1.0 << true << "two colours" << 6000;
        QTest::newRow("two colours, slopes, zoomed") << 60013 << 4001 << 0.3 << 0.7 << false << "two colours" << 1600;
        QTest::newRow("just under a long run") << 9993 << 1000 << 0.0 << 1.0 << true << "constant" << 6000;
        QTest::newRow("just a long run") << 9994 << 1000 << 0.0 << 1.0 << true << "constant" << 6000;
        QTest::newRow("one value throughout") << 120007 << 5003 << 0.0 << 1.0 << true << "released" << 6000;
        QTest::newRow("one value throughout, zoomed") << 120007 << 4001 << 0.123 << 0.877 << true << "released" << 6000;
        QTest::newRow("one value throughout, parts of one row") << 20011 << 1 << 0.0 << 1.0 << true << "released"
                                                                << 6000;
        QTest::newRow("one value after early pulls") << 120007 << 3001 << 0.0 << 1.0 << true << "released late" << 6000;
        QTest::newRow("last rows only") << 40011 << 999 << 0.9999 << 1.0 << true << "pulls" << 6000;
        QTest::newRow("first rows only") << 40011 << 999 << 0.0 << 0.0001 << true << "constant" << 6000;
    }
    void areaInPartsAsInOneWalk()
    {
        QFETCH(int, rows);
        QFETCH(int, partRows);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, cascade);
        QFETCH(QString, shape);
        QFETCH(int, width);
        QVector<double> xs(rows), ys(rows);
        QRandomGenerator random(31);
        for (int i = 0; i < rows; ++i) {
            xs[i] = i * 0.01;
            const double pull = std::max(0.0, std::sin(i * 0.002) - 0.4) * 9;
            if (shape == QLatin1String("flat"))
                ys[i] = (i / 7000) % 3 == 2 && i % 7000 < 400 ? 5.0 + random.bounded(1.0) : 0.0;
            else if (shape == QLatin1String("constant") || shape.startsWith(QLatin1String("nan")))
                ys[i] = i % 23000 >= 17000 && i % 23000 < 17300 ? pull + random.bounded(3.0) : 0.3;
            else if (shape == QLatin1String("released"))
                ys[i] = 0.3;
            else if (shape == QLatin1String("released late"))
                ys[i] = i < 6000 ? pull + random.bounded(3.0) : 0.3;
            else if (shape == QLatin1String("plateaus"))
                ys[i] = (i / 1500) % 7 + (i % 4001 == 0 ? 0.3 : 0.0);
            else if (shape == QLatin1String("two colours"))
                ys[i] = i % 9000 < 6000 ? 0.0 : 4.5 - random.bounded(9.0);
            else if (shape == QLatin1String("noise"))
                ys[i] = 3.0 + random.bounded(0.2);
            else
                ys[i] = pull + random.bounded(0.3);
        }
        if (shape == QLatin1String("odd")) {
            for (int i = 40; i < rows; i += 613)
                xs[i] = xs[i - 9];
            for (int i = 1000; i < rows; i += 4111)
                ys[i] = NaN;
        }
        if (shape == QLatin1String("nan x"))
            xs[rows / 2] = NaN;
        if (shape == QLatin1String("nan first"))
            xs[0] = NaN;
        Fixture f(width, 120, xs, ys, 0, rows * 0.01, 0, 10);
        // A fresh series for each drawing: a whole-window drawing is kept by its series, and
        // a second drawing of the same series would only show the first one's outline again.
        const auto fresh = [&] {
            auto *item = new JolChartItem(&f.chart);
            item->setModel(&f.model);
            item->setAxis(&f.axis);
            item->setXColumn(0);
            item->setYColumn(1);
            item->setChartType(JolChartItem::AreaSeries);
            item->setCascadeEdges(cascade);
            item->setHighlightPositivity(shape == QLatin1String("two colours"));
            item->setChartColor(QColor(200, 60, 20));
            item->setSelectedRangeStart(int(rows * from));
            item->setSelectedRangeEnd(int(rows * to));
            return item;
        };
        // parts > 0: parts of that many rows (one walk when there would be fewer than two);
        // 0: every row one by one; -1: the painter's own parts.
        const auto draw = [&](int parts, QPainter *p) {
            JolChartItem *item = fresh();
            if (parts < 0)
                f.chart.drawAreaSeries(item, p);
            else
                f.chart.drawAreaSeriesInParts(item, p, parts);
        };
        const auto record = [&](int parts) {
            RecordingDevice device(int(f.chart.plotWidth()), int(f.chart.plotHeight()));
            {
                QPainter p(&device);
                p.translate(0, f.chart.plotHeight());
                draw(parts, &p);
            }
            return device.records();
        };
        const int parts = partRows > 0 ? partRows : -1;
        const QVector<Recorded> oneWalk = record(0);
        const QVector<Recorded> inParts = record(parts);
        QVERIFY(sameGeometry(inParts, oneWalk));
        const int whole = std::numeric_limits<int>::max();
        QVERIFY(sameGeometry(record(whole), oneWalk));
        const QImage expected = ChartOracle::paintSeries(f.chart, [&](QPainter *p) { draw(0, p); });
        QCOMPARE(ChartOracle::paintSeries(f.chart, [&](QPainter *p) { draw(parts, p); }), expected);
        QCOMPARE(ChartOracle::paintSeries(f.chart, [&](QPainter *p) { draw(whole, p); }), expected);
        if (from < to)
            QVERIFY(!outlines(oneWalk).isEmpty());
    }

    void barsAndLabels()
    {
        Fixture f(100, 100, {10, 50}, {1.5, 2.0}, 0, 100, 0, 10);
        const QVector<Recorded> bars = ofKind(f.record(&JolChart::drawBarSeries), Recorded::Rect);
        QCOMPARE(bars.size(), 2);
        QCOMPARE(bars[0].points.boundingRect(), QRectF(8, 0, 4, 100));
        QCOMPARE(bars[1].points.boundingRect(), QRectF(48, 0, 4, 100));
        const QVector<Recorded> labels = f.record(&JolChart::drawLabelsChart);
        const QVector<Recorded> boxes = ofKind(labels, Recorded::Rect);
        QCOMPARE(boxes[0].points.boundingRect(), QRectF(-70, 0, 80, 15));
        QCOMPARE(boxes[0].pen.color(), QColor(Qt::white));
        QCOMPARE(boxes[1].pen.color(), QColor(Qt::black));
        QStringList texts;
        for (const Recorded &t : ofKind(labels, Recorded::Text))
            texts << t.text;
        QCOMPARE(texts, QStringList({"1.5", "2"}));
    }

    void maskRows()
    {
        Fixture f(100, 100, rowsUpTo(1000), QVector<double>(1000, 5.0), 0, 1000, 0, 10);
        QVector<double> mask;
        for (int j = 0; j < 100; ++j)
            mask << (j % 2 ? 1.0 : (j == 4 ? NaN : 0.0));
        f.model.setColumn(2, mask);
        f.item->setChartType(JolChartItem::ScatteredPoints);
        f.item->setIsMasked(true);
        f.item->setMaskYColumn(2);
        QCOMPARE(f.item->maskDataSize(), 100);
        const QVector<Recorded> points = ofKind(f.record(&JolChart::drawScatteredPoints), Recorded::Points);
        QCOMPARE(points.size(), 1);
        // Sample i is tested against mask row i * 100 / 1000: odd mask rows and the NaN draw.
        QCOMPARE(points[0].points.size(), 500 + 10);
        for (const QPointF &p : points[0].points) {
            const int maskRow = qRound(p.x() * 10) * 100 / 1000;
            QVERIFY(maskRow % 2 == 1 || maskRow == 4);
        }
    }

    void maskRowOfAWholeRunIn64Bits()
    {
        // 3.6 M samples against a 3000-row mask: i * 3000 overflows 32 bits past row 715 827.
        // The model answers 3000 rows (those of its column 0).
        Fixture f(100, 100, rowsUpTo(3000), {}, 0, 100, 0, 10);
        QVector<double> mask(3000, 0.0);
        for (int j = 1990; j < 2010; ++j)
            mask[j] = 1.0;
        f.model.setColumn(2, mask);
        f.item->setChartType(JolChartItem::ScatteredPoints);
        f.item->setDataSize(3600000);
        f.item->setIsMasked(true);
        f.item->setMaskYColumn(2);
        f.item->setSelectedRangeStart(2399990);
        f.item->setSelectedRangeEnd(2400010);
        const QVector<Recorded> points = ofKind(f.record(&JolChart::drawScatteredPoints), Recorded::Points);
        QCOMPARE(points.size(), 1);
        QCOMPARE(points[0].points.size(), 20);
    }

    void noGeometryWithoutAScale_data()
    {
        QTest::addColumn<double>("xMin");
        QTest::addColumn<double>("xMax");
        QTest::addColumn<double>("axisMin");
        QTest::addColumn<double>("axisMax");
        QTest::newRow("xMax = xMin") << 5.0 << 5.0 << 0.0 << 10.0;
        QTest::newRow("infinite x") << 0.0 << std::numeric_limits<double>::infinity() << 0.0 << 10.0;
        QTest::newRow("nan axis") << 0.0 << 10.0 << NaN << 10.0;
    }
    void noGeometryWithoutAScale()
    {
        QFETCH(double, xMin);
        QFETCH(double, xMax);
        QFETCH(double, axisMin);
        QFETCH(double, axisMax);
        Fixture f(100, 100, rowsUpTo(10), rowsUpTo(10), 0, 10, 0, 10);
        f.chart.setXMin(xMin);
        f.chart.setXMax(xMax);
        f.axis.setAxisMin(axisMin);
        f.axis.setAxisMax(axisMax);
        const bool xScale = xMax != xMin && std::isfinite(xMax);
        QCOMPARE(f.record(&JolChart::drawLineSeries).size(), 0);
        QCOMPARE(f.record(&JolChart::drawScatteredPoints).size(), 0);
        QCOMPARE(f.record(&JolChart::drawAreaSeries).size(), 0);
        QCOMPARE(ofKind(f.record(&JolChart::drawBarSeries), Recorded::Rect).isEmpty(), !xScale);
        // No axis at all: nothing that needs a y scale.
        f.item->setAxis(nullptr);
        QCOMPARE(f.record(&JolChart::drawLineSeries).size(), 0);
    }

    // A flat series (a locked-out fork, a flat track) sets both limits of its axis to its one
    // value: it is drawn across the middle of the plot, on the span its axis shows around it.
    void flatSeriesDrawnAcrossTheMiddle_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::newRow("altitude 412 m") << 412.0 << 0;
        QTest::newRow("steepness 0 %") << 0.0 << 0;
        QTest::newRow("negative, 2 decimals") << -0.35 << 2;
    }
    void flatSeriesDrawnAcrossTheMiddle()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        Fixture f(100, 100, rowsUpTo(10), QVector<double>(10, value), 0, 9, value, value);
        f.axis.setDecimalNumbers(decimals);
        const QVector<Recorded> lines = ofKind(f.record(&JolChart::drawLineSeries), Recorded::Polyline);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].points.size(), 10);
        for (const QPointF &p : lines[0].points)
            QCOMPARE(std::fabs(p.y()), f.chart.plotHeight() / 2);
        QVERIFY(!ofKind(f.record(&JolChart::drawScatteredPoints), Recorded::Points).isEmpty());
    }

    void emptySeriesDrawNothing()
    {
        Fixture f(100, 100, {}, {}, 0, 10, 0, 10);
        for (auto painter : {&JolChart::drawLineSeries, &JolChart::drawScatteredPoints, &JolChart::drawAreaSeries,
                             &JolChart::drawBarSeries, &JolChart::drawLabelsChart}) {
            for (const Recorded &r : f.record(painter))
                QVERIFY(r.kind != Recorded::Polyline && r.kind != Recorded::Points && r.kind != Recorded::Rect
                        && r.kind != Recorded::Text);
        }
        QVERIFY(f.image(&JolChart::drawAreaSeries).allGray()); // transparent
    }

    // Pieces joined from their chunks hold what appending chunk after chunk gave (the way kept
    // here), and the chunks hold no points after: chunks of odd lengths and of no points, pieces with no chunk, pieces of one chunk,
    // chunks of several pieces in turn, and a not-a-number chunk, after which a piece takes no
    // more points.
    void joinedChunksMatchAppending_data()
    {
        QTest::addColumn<int>("pieces");
        QTest::addColumn<QVector<int>>("piece");
        QTest::addColumn<QVector<int>>("sizes");
        QTest::addColumn<int>("nanChunk");
        QTest::newRow("no chunks") << 2 << QVector<int>{} << QVector<int>{} << -1;
        QTest::newRow("one chunk") << 1 << QVector<int>{0} << QVector<int>{7} << -1;
        QTest::newRow("chunks of odd lengths") << 1 << QVector<int>{0, 0, 0, 0} << QVector<int>{5, 1, 0, 3333} << -1;
        QTest::newRow("empty chunks around one") << 1 << QVector<int>{0, 0, 0} << QVector<int>{0, 9, 0} << -1;
        QTest::newRow("three pieces, the middle one empty")
            << 3 << QVector<int>{0, 0, 1, 2, 2} << QVector<int>{4, 4, 0, 1, 1001} << -1;
        QTest::newRow("not a number in the middle") << 2 << QVector<int>{0, 0, 0, 1} << QVector<int>{3, 2, 6, 5} << 1;
        QTest::newRow("not a number first") << 1 << QVector<int>{0, 0} << QVector<int>{3, 2} << 0;
        QTest::newRow("no pieces") << 0 << QVector<int>{} << QVector<int>{} << -1;
    }
    void joinedChunksMatchAppending()
    {
        QFETCH(int, pieces);
        QFETCH(QVector<int>, piece);
        QFETCH(QVector<int>, sizes);
        QFETCH(int, nanChunk);
        struct Chunk
        {
            int piece;
            QPolygonF points;
            bool nan;
        };
        QVector<Chunk> chunks;
        double v = 0.5;
        for (int c = 0; c < piece.size(); ++c) {
            QPolygonF points;
            for (int i = 0; i < sizes[c]; ++i, v += 1.25)
                points << QPointF(v, -v);
            chunks.append({piece[c], points, c == nanChunk});
        }
        QVector<QPolygonF> appended(pieces);
        QVector<bool> appendedNan(pieces, false);
        for (const Chunk &chunk : chunks) {
            appendedNan[chunk.piece] = appendedNan[chunk.piece] || chunk.nan;
            if (!appendedNan[chunk.piece])
                appended[chunk.piece] += chunk.points;
        }
        QVector<bool> nan;
        const QVector<QPolygonF> joined = chartpaint::joinChunks(pieces, chunks, &nan);
        QCOMPARE(joined, appended);
        QCOMPARE(nan, appendedNan);
        // Taken, the chunks' points are gone: the line is held once, in its pieces.
        for (const Chunk &chunk : qAsConst(chunks))
            QCOMPARE(chunk.points.capacity(), 0);
    }

    void decimatorKeepsExtremesInOrder()
    {
        QPolygonF out;
        PixelColumnDecimator d(&out);
        // Column 0: first (0.1, 5), a high 9, a low 1, last (0.9, 4); column 1: one point.
        // The extremes are drawn at the column's centre.
        for (const QPointF &p : {QPointF(0.1, 5), QPointF(0.3, 9), QPointF(0.5, 1), QPointF(0.7, 6),
                                 QPointF(0.9, 4), QPointF(1.5, 3)})
            d.add(p);
        d.flush();
        QCOMPARE(out, QPolygonF({{0.1, 5}, {0.5, 9}, {0.5, 1}, {0.9, 4}, {1.5, 3}}));
        QVERIFY(!d.sawNaN());
    }

    // The decimated line against the literal one on 200 000 rows of noise, steps, NaN pieces
    // and a highlighted selection. Tolerance: every pixel painted at least half opaque in one
    // image has a painted pixel within one pixel in the other, and their total ink (alpha sum)
    // differs by less than 10 % (the literal line's many overlapping antialiased segments
    // darken the edges of dense columns a little more).
    void decimatedLineLooksLikeTheLiteralOne_data()
    {
        QTest::addColumn<int>("rangeBehavior");
        QTest::addColumn<bool>("nan");
        QTest::newRow("full range") << int(JolChart::FullRange) << false;
        QTest::newRow("highlight") << int(JolChart::HighlightRange) << false;
        QTest::newRow("highlight and NaN pieces") << int(JolChart::HighlightRange) << true;
        QTest::newRow("zoomed") << int(JolChart::ZoomToRange) << false;
    }
    void decimatedLineLooksLikeTheLiteralOne()
    {
        QFETCH(int, rangeBehavior);
        QFETCH(bool, nan);
        const int n = 200000;
        QVector<double> xs(n), ys(n);
        QRandomGenerator random(7);
        for (int i = 0; i < n; ++i) {
            xs[i] = i * 0.001;
            ys[i] = 50 + 20 * std::sin(i / 3000.0) + (i / 25000 % 2 ? 15 : 0) + random.bounded(10.0);
        }
        Fixture f(800, 200, xs, ys, 0, n * 0.001, 0, 100);
        f.chart.setRangeBehavior(rangeBehavior);
        f.item->setSelectedRangeStart(60000);
        f.item->setSelectedRangeEnd(140000);
        if (nan) {
            // Without highlight splits a NaN would hide the whole line; with them, one piece.
            f.model.column(1)[30000] = NaN;
        }
        f.item->setChartColor(QColor(30, 200, 250));
        previousHandler = qInstallMessageHandler(countWarnings);
        const QImage fast = f.image(&JolChart::drawLineSeries);
        const QImage literal = ChartOracle::paintSeries(
            f.chart, [&](QPainter *p) { ChartOracle::literalLineSeries(f.chart, f.item, p); });
        qInstallMessageHandler(previousHandler);
        const auto [inkFast, inkLiteral, unmatched, worst] = compareInk(fast, literal);
        Q_UNUSED(worst);
        QVERIFY(inkLiteral > 0);
        QCOMPARE(unmatched, 0);
        QVERIFY2(std::abs(inkFast - inkLiteral) < inkLiteral / 10,
                 qPrintable(QStringLiteral("%1 vs %2").arg(inkFast).arg(inkLiteral)));
    }

    // Points of one pen are handed over together, and overlapping translucent points still
    // add up as when each is drawn on its own.
    void batchedPointsAccumulate()
    {
        QVector<double> xs, ys;
        for (int i = 0; i < 400; ++i) {
            xs << (i % 40) * 2.5;
            ys << (i % 7) * 10.0;
        }
        Fixture f(100, 100, xs, ys, 0, 100, 0, 100);
        f.item->setChartColor(QColor(255, 0, 0, 40));
        f.item->setPenWidth(4);
        const QImage fast = f.image(&JolChart::drawScatteredPoints);
        const QImage literal = ChartOracle::paintSeries(
            f.chart, [&](QPainter *p) { ChartOracle::literalScatteredPoints(f.chart, f.item, p); });
        int worst = 0;
        for (int y = 0; y < fast.height(); ++y)
            for (int x = 0; x < fast.width(); ++x)
                worst = qMax(worst, qAbs(qAlpha(fast.pixel(x, y)) - qAlpha(literal.pixel(x, y))));
        QVERIFY2(worst <= 8, qPrintable(QString::number(worst)));
    }

    // An image painted in bands side by side is the image one painter paints, bit for bit:
    // the lines, paths and fills the series painters use, opaque and translucent, cut at the
    // bands' edges in every way (along them, across them, ending on them).
    void bandsPaintAsOnePainter_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("bands");
        QTest::addColumn<QString>("scene");
        // The pool's threads: with one, no helper starts and the calling thread paints its
        // first band, then all the others at once.
        QTest::addColumn<int>("threads");
        QTest::newRow("lines, 8 bands") << QSize(400, 300) << 8 << "lines" << 8;
        QTest::newRow("lines, odd size, 7 bands") << QSize(317, 203) << 7 << "lines" << 8;
        QTest::newRow("translucent lines") << QSize(257, 160) << 5 << "translucent" << 8;
        QTest::newRow("along and across the band edges") << QSize(300, 128) << 8 << "edges" << 8;
        QTest::newRow("areas and dots") << QSize(333, 177) << 6 << "areas" << 8;
        QTest::newRow("nothing drawn") << QSize(120, 96) << 3 << "nothing" << 8;
        QTest::newRow("one row") << QSize(90, 1) << 4 << "lines" << 8;
        QTest::newRow("more bands than room") << QSize(64, 40) << 8 << "edges" << 8;
        QTest::newRow("no helper, edges") << QSize(300, 128) << 8 << "edges" << 1;
        QTest::newRow("no helper, translucent lines") << QSize(257, 160) << 5 << "translucent" << 1;
    }
    void bandsPaintAsOnePainter()
    {
        QFETCH(QSize, size);
        QFETCH(int, bands);
        QFETCH(QString, scene);
        QFETCH(int, threads);
        const int poolThreads = QThreadPool::globalInstance()->maxThreadCount();
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
        const auto restore =
            qScopeGuard([poolThreads] { QThreadPool::globalInstance()->setMaxThreadCount(poolThreads); });
        const int w = size.width(), h = size.height();
        QRandomGenerator random(11);
        // A walk over the whole height, some of its points on band edges and pixel centres.
        const auto walk = [&](int points) {
            QPolygonF line;
            for (int i = 0; i < points; ++i) {
                const double y = random.bounded(4) == 0 ? -double(random.bounded(h + 1)) - 0.5 * random.bounded(2)
                                                        : -random.bounded(double(h) + 20.0) + 10.0;
                line << QPointF(w * double(i) / qMax(1, points - 1) + random.bounded(0.5), y);
            }
            return line;
        };
        QVector<QPolygonF> lines;
        for (int k = 0; k < 6; ++k)
            lines << walk(k == 0 ? 2 : 40 * k);
        const QVector<QPen> pens{
            QPen(QColor(20, 200, 90), 1),
            [] { QPen p(QColor(230, 40, 40)); p.setCosmetic(true); p.setWidth(2); return p; }(),
            [] { QPen p(QColor(40, 90, 230)); p.setCosmetic(true); p.setStyle(Qt::CustomDashLine);
                 p.setDashPattern({5, 5, 5, 5}); return p; }(),
            QPen(QColor(250, 250, 0), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
            [] { QPen p(QColor(200, 100, 0)); p.setCosmetic(true); p.setStyle(Qt::DashLine); return p; }(),
        };
        const auto paint = [&](QPainter *p) {
            p->setRenderHint(QPainter::Antialiasing, true);
            p->translate(0.0, h);
            const int alpha = scene == QLatin1String("translucent") ? 90 : 255;
            if (scene == QLatin1String("lines") || scene == QLatin1String("translucent")) {
                for (int k = 0; k < lines.size(); ++k) {
                    QPen pen = pens[k % pens.size()];
                    QColor c = pen.color();
                    c.setAlpha(alpha);
                    pen.setColor(c);
                    p->setPen(pen);
                    p->drawPolyline(lines[k]);
                }
            } else if (scene == QLatin1String("edges")) {
                // Horizontal 2 px lines on and beside every possible band edge (as the average
                // lines), verticals and steep and flat slants ending on them.
                p->setPen(pens[3]);
                for (int y = 0; y <= h; y += 4)
                    p->drawLine(QPointF(0, -y), QPointF(w, -y));
                for (int k = 0; k < 5; ++k) {
                    p->setPen(pens[k]);
                    for (int y = 0; y <= h; y += 8) {
                        const double x = 7.0 + 13.0 * k + y % 50;
                        p->drawPolyline(QPolygonF(QVector<QPointF>{QPointF(x, -y), QPointF(x, -y - 8.0)}));
                        p->drawPolyline(QPolygonF(QVector<QPointF>{QPointF(x + 3.3, -y + 0.5),
                                                                   QPointF(x + 5.1, -y - 7.25),
                                                                   QPointF(x + 60.0, -y - 7.0)}));
                        // A slanted drawLine of a wider pen is cut to the clip first.
                        if (p->pen().widthF() <= 1.0)
                            p->drawLine(QPointF(0.25, -y - 0.5), QPointF(w - 0.75, -y - 2.5));
                    }
                }
            } else if (scene == QLatin1String("areas")) {
                for (int k = 1; k < 4; ++k) {
                    QPolygonF area = lines[k];
                    area.prepend(QPointF(area.first().x(), -h / 3.0));
                    area << QPointF(area.last().x() + 10, -h / 3.0);
                    p->setPen(QPen(QBrush(QColor::fromHsv(80 * k, 200, 220)), 1, Qt::SolidLine));
                    p->setBrush(QColor::fromHsv(80 * k, 200, 220, 102));
                    p->drawPolygon(area, Qt::OddEvenFill);
                }
                p->setPen(pens[3]);
                p->setBrush(QBrush(QColor(10, 10, 200), Qt::SolidPattern));
                for (int y = 0; y <= h; y += 5)
                    p->drawEllipse(QRectF(QPointF(3.0 + y, -y - 3.0), QPointF(int(9.0 + y), int(-y + 3.0))));
            }
        };
        QImage whole(size, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        {
            QPainter painter(&whole);
            paint(&painter);
        }
        QImage banded(size, QImage::Format_ARGB32_Premultiplied);
        banded.fill(Qt::transparent);
        paintInBands(&banded, bands, paint);
        QCOMPARE(banded, whole);
        QImage blank(size, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        QCOMPARE(whole == blank, scene == QLatin1String("nothing"));
    }

    // A wide line in bands, each band outlining only the segments near its rows, gives the
    // pixels one painter drawing the whole line gives.
    void wideLineNearBandsAsWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("bands");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("pen");
        const QStringList shapes{"walk", "loops", "steep", "edges", "closed", "short", "not a number", "off the plot"};
        const QVector<QPair<QSize, int>> frames{{QSize(317, 203), 7}, {QSize(129, 50), 3}};
        for (int pen = 0; pen < 6; ++pen) {
            for (int f = 0; f < frames.size(); ++f) {
                for (const QString &shape : shapes) {
                    QTest::addRow("%s, pen %d, %dx%d in %d bands", qPrintable(shape), pen, frames[f].first.width(),
                                  frames[f].first.height(), frames[f].second)
                        << frames[f].first << frames[f].second << shape << pen;
                }
            }
        }
    }
    void wideLineNearBandsAsWhole()
    {
        QFETCH(QSize, size);
        QFETCH(int, bands);
        QFETCH(QString, shape);
        QFETCH(int, pen);
        const int w = size.width(), h = size.height();
        QRandomGenerator random(29);
        QPolygonF line;
        if (shape == QLatin1String("walk")) {
            // Over the whole height and beyond it, some points on pixel centres.
            for (int i = 0; i < 900; ++i)
                line << QPointF(w * i / 899.0 + random.bounded(0.5),
                                random.bounded(4) == 0 ? -double(random.bounded(h + 1)) - 0.5
                                                       : -random.bounded(double(h) + 40.0) + 20.0);
        } else if (shape == QLatin1String("loops")) {
            // Back and forth over itself: its stretches in a band overlap.
            for (int i = 0; i < 700; ++i) {
                const double t = i / 699.0 * 12.0 * M_PI;
                line << QPointF(w / 2.0 + 0.45 * w * std::sin(t * 0.73), -h / 2.0 - 0.6 * h * std::cos(t));
            }
        } else if (shape == QLatin1String("steep")) {
            // Long segments from far above the image to far below it and back.
            for (int i = 0; i < 80; ++i)
                line << QPointF(w * i / 79.0, i % 2 == 0 ? 3.0 * h : -4.0 * h + random.bounded(5.0));
        } else if (shape == QLatin1String("edges")) {
            // Flat stretches on, just beside and between the band edges.
            for (int i = 0; i < 300; ++i)
                line << QPointF(w * i / 299.0, -double(h * (i / 10 % bands) / bands) + (i % 3 - 1) * 0.5);
        } else if (shape == QLatin1String("closed")) {
            for (int i = 0; i < 200; ++i) {
                const double t = i / 200.0 * 2.0 * M_PI;
                line << QPointF(w / 2.0 + 0.4 * w * std::cos(t), -h / 2.0 + 0.4 * h * std::sin(t));
            }
            line << line.first();
        } else if (shape == QLatin1String("short")) {
            for (int i = 0; i < 12; ++i)
                line << QPointF(w * i / 11.0, -random.bounded(double(h)));
        } else if (shape == QLatin1String("not a number")) {
            for (int i = 0; i < 200; ++i)
                line << QPointF(w * i / 199.0, i == 77 ? std::nan("") : -random.bounded(double(h)));
        } else if (shape == QLatin1String("off the plot")) {
            for (int i = 0; i < 200; ++i)
                line << QPointF(w * i / 199.0, 5.0 * h + random.bounded(double(h)));
        }
        // Translucent, so that a pixel blended twice shows.
        const QColor colour(200, 40, 90, 120);
        QPen drawn;
        switch (pen) {
        case 0: drawn = QPen(colour); drawn.setCosmetic(true); drawn.setWidth(2); break;
        case 1: drawn = QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin); break;
        case 2: drawn = QPen(colour, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); break;
        case 3: drawn = QPen(colour, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin); break;
        case 4: drawn = QPen(colour, 1); break;
        default:
            drawn = QPen(colour); drawn.setCosmetic(true); drawn.setWidth(2); drawn.setStyle(Qt::CustomDashLine);
            drawn.setDashPattern({5, 5, 5, 5});
            break;
        }
        const auto start = [&](QPainter *p) {
            p->setRenderHint(QPainter::Antialiasing, true);
            p->translate(0.0, h);
            p->setPen(drawn);
        };
        QImage whole(size, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        {
            QPainter painter(&whole);
            start(&painter);
            painter.drawPolyline(line);
        }
        QImage banded(size, QImage::Format_ARGB32_Premultiplied);
        banded.fill(Qt::transparent);
        paintInBands(&banded, bands, [&](QPainter *p) {
            start(p);
            chartpaint::drawPolylineNear(p, line);
        });
        QCOMPARE(banded, whole);
    }

    // Polygons in bands, each band handed only the edges near its rows, give the pixels one
    // painter drawing them whole gives: fills alone, outlines alone and both, with pens the
    // engine strokes in different ways.
    void polygonNearBandsAsWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("bands");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("pen");
        QTest::addColumn<int>("brush");
        QTest::addColumn<int>("rule");
        const QStringList shapes{"area", "two colours", "loops", "steep", "edges", "column pieces", "boxes",
                                 "small", "not a number", "off the plot", "far away"};
        // Pen and brush (0 none, 1 translucent, 2 opaque), a rule and a frame: every pen and
        // brush over the larger frame, the fill rule and the smaller frame with the pens the
        // engine strokes in different ways.
        struct Case
        {
            int pen, brush, rule, frame;
        };
        const QVector<Case> cases{{0, 1, 0, 0}, {0, 2, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 0, 0},
                                  {2, 1, 0, 0}, {3, 0, 0, 0}, {3, 1, 0, 0}, {4, 1, 0, 0}, {5, 1, 0, 0},
                                  {6, 1, 0, 0}, {0, 1, 1, 0}, {1, 1, 1, 0}, {3, 1, 1, 0}, {0, 1, 0, 1},
                                  {1, 1, 0, 1}, {3, 1, 0, 1}};
        const QVector<QPair<QSize, int>> frames{{QSize(317, 203), 7}, {QSize(129, 50), 3}};
        for (const Case &c : cases) {
            const QSize frame = frames[c.frame].first;
            for (const QString &shape : shapes) {
                QTest::addRow("%s, pen %d, brush %d, %s, %dx%d in %d bands", qPrintable(shape), c.pen, c.brush,
                              c.rule == 0 ? "odd-even" : "winding", frame.width(), frame.height(),
                              frames[c.frame].second)
                    << frame << frames[c.frame].second << shape << c.pen << c.brush << c.rule;
            }
        }
    }
    void polygonNearBandsAsWhole()
    {
        QFETCH(QSize, size);
        QFETCH(int, bands);
        QFETCH(QString, shape);
        QFETCH(int, pen);
        QFETCH(int, brush);
        QFETCH(int, rule);
        const int w = size.width(), h = size.height();
        QRandomGenerator random(31);
        QVector<QPolygonF> polygons;
        // An area's outline: from the origin line along a curve and back to it.
        const auto area = [&](int points, double origin, double low, double high) {
            QPolygonF out;
            out << QPointF(0.0, origin);
            for (int i = 0; i < points; ++i)
                out << QPointF(w * i / double(points - 1) + random.bounded(0.3), low + random.bounded(high - low));
            out << QPointF(w + 10.0, origin);
            return out;
        };
        if (shape == QLatin1String("area")) {
            polygons << area(1100, 0.0, -h - 30.0, 10.0);
        } else if (shape == QLatin1String("two colours")) {
            // Small polygons above and below a middle origin, as a signed area is cut.
            double x = 0.0;
            for (int k = 0; x < w; ++k) {
                const double sign = k % 2 == 0 ? -1.0 : 1.0;
                QPolygonF p;
                p << QPointF(x, -h / 2.0);
                const int points = 3 + random.bounded(40);
                for (int i = 0; i < points; ++i) {
                    x += random.bounded(1.5);
                    p << QPointF(x, -h / 2.0 + sign * random.bounded(h / 2.0 + 15.0));
                }
                p << QPointF(x + 0.5, -h / 2.0);
                polygons << p;
                x += 0.5;
            }
        } else if (shape == QLatin1String("loops")) {
            // Crossing itself many times: the fill rule counts every edge of a row.
            QPolygonF p;
            for (int i = 0; i < 600; ++i) {
                const double t = i / 599.0 * 14.0 * M_PI;
                p << QPointF(w / 2.0 + 0.47 * w * std::sin(t * 0.71), -h / 2.0 - 0.62 * h * std::cos(t * 1.3));
            }
            polygons << p;
        } else if (shape == QLatin1String("steep")) {
            QPolygonF p;
            for (int i = 0; i < 90; ++i)
                p << QPointF(w * i / 89.0, i % 2 == 0 ? 3.0 * h : -4.0 * h + random.bounded(5.0));
            polygons << p;
        } else if (shape == QLatin1String("edges")) {
            // Flat stretches on, just beside and between the band edges, and runs of points
            // beyond one edge that end on it.
            QPolygonF p;
            p << QPointF(0.0, 0.0);
            for (int i = 0; i < 400; ++i)
                p << QPointF(w * i / 399.0, -double(h * (i / 8 % bands) / bands) + (i % 5 - 2) * 0.5);
            p << QPointF(w, 0.0);
            polygons << p;
        } else if (shape == QLatin1String("column pieces")) {
            // The pieces a long area is filled in: four pixel columns each, from the origin.
            for (int c = 0; c < w; c += 4) {
                QPolygonF p;
                p << QPointF(c, 0.0);
                for (int i = 0; i <= 8; ++i)
                    p << QPointF(c + i * 0.5, i % 4 == 0 ? -h * 0.6 : -random.bounded(double(h)));
                p << QPointF(c + 4, 0.0);
                polygons << p;
            }
        } else if (shape == QLatin1String("boxes")) {
            // Outlines that lose all but four or five points in a band: some of these look
            // like rectangles there.
            for (int c = 0; c + 6 < w; c += 9) {
                QPolygonF p;
                p << QPointF(c, 0.0) << QPointF(c, -h + 2.0);
                for (int i = 1; i < 6; ++i)
                    p << QPointF(c + i, -h + 2.0 + (i % 2) * 0.25 * (c % 3));
                p << QPointF(c + 6, -h + 2.0) << QPointF(c + 6, 0.0);
                if (c % 2 == 0)
                    p << p.first();
                polygons << p;
            }
        } else if (shape == QLatin1String("small")) {
            for (int k = 0; k < 60; ++k) {
                QPolygonF p;
                const int points = 3 + k % 5;
                for (int i = 0; i < points; ++i)
                    p << QPointF(random.bounded(double(w)), -random.bounded(double(h)));
                polygons << p;
            }
        } else if (shape == QLatin1String("not a number")) {
            QPolygonF p = area(300, 0.0, -double(h), 0.0);
            p[120].setY(std::nan(""));
            polygons << p;
        } else if (shape == QLatin1String("off the plot")) {
            polygons << area(300, 5.0 * h, 5.0 * h, 6.0 * h);
        } else if (shape == QLatin1String("far away")) {
            // Beyond the coordinates the engine takes as they are.
            QPolygonF p = area(300, 0.0, -double(h), 0.0);
            p[150].setY(-40000.0);
            polygons << p;
        }
        // Translucent, so that a pixel blended twice shows.
        const QColor colour(200, 40, 90, 120);
        QPen drawn;
        switch (pen) {
        case 0: drawn = QPen(Qt::NoPen); break;
        case 1: drawn = QPen(QBrush(QColor(200, 40, 90)), 1, Qt::SolidLine); break;
        case 2: drawn = QPen(colour, 1); break;
        case 3: drawn = QPen(colour); drawn.setCosmetic(true); drawn.setWidth(2); break;
        case 4: drawn = QPen(colour, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); break;
        case 5: drawn = QPen(colour, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin); break;
        default: drawn = QPen(colour, 1, Qt::DashLine); break;
        }
        const QBrush filled = brush == 0 ? QBrush(Qt::NoBrush)
                              : brush == 1 ? QBrush(QColor(20, 160, 90, 102))
                                           : QBrush(QColor(20, 160, 90));
        const Qt::FillRule fillRule = rule == 0 ? Qt::OddEvenFill : Qt::WindingFill;
        const auto start = [&](QPainter *p) {
            p->setRenderHint(QPainter::Antialiasing, true);
            p->translate(0.0, h);
            p->setPen(drawn);
            p->setBrush(filled);
        };
        QImage whole(size, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        {
            QPainter painter(&whole);
            start(&painter);
            for (const QPolygonF &polygon : qAsConst(polygons))
                painter.drawPolygon(polygon, fillRule);
        }
        QImage banded(size, QImage::Format_ARGB32_Premultiplied);
        banded.fill(Qt::transparent);
        paintInBands(&banded, bands, [&](QPainter *p) {
            start(p);
            for (const QPolygonF &polygon : qAsConst(polygons))
                chartpaint::drawPolygonNear(p, polygon, fillRule);
        });
        QCOMPARE(banded, whole);
        QImage blank(size, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        QCOMPARE(whole == blank, shape == QLatin1String("off the plot"));
    }

    // An area's polygon in bands, each band filling its pieces over its own rows and outlining
    // only near them, gives the pixels one painter drawing it gives.
    void areaPolygonInBandsAsWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("bands");
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("origin");
        QTest::addColumn<double>("shift");
        QTest::addColumn<int>("alpha");
        // Above, around and below a middle origin; long (filled in pieces) and short; plots
        // whose height is not a whole number of pixels; opaque and translucent.
        QTest::newRow("long, origin at the bottom") << QSize(317, 203) << 7 << 2200 << 0.0 << 203.0 << 102;
        QTest::newRow("long, origin in the middle") << QSize(317, 203) << 7 << 2200 << -101.5 << 203.0 << 102;
        QTest::newRow("long, origin at the top") << QSize(317, 203) << 4 << 1500 << -203.0 << 203.0 << 255;
        QTest::newRow("long, plot of a fractional height") << QSize(257, 160) << 5 << 1800 << 0.0 << 159.375 << 102;
        QTest::newRow("long, steep and beyond the plot") << QSize(129, 50) << 3 << 3000 << -10.0 << 50.0 << 102;
        QTest::newRow("long, opaque") << QSize(317, 203) << 7 << 2200 << 0.0 << 203.0 << 255;
        QTest::newRow("short") << QSize(317, 203) << 7 << 600 << -50.0 << 203.0 << 102;
        QTest::newRow("one band") << QSize(317, 203) << 1 << 2200 << 0.0 << 203.0 << 102;
    }
    void areaPolygonInBandsAsWhole()
    {
        QFETCH(QSize, size);
        QFETCH(int, bands);
        QFETCH(int, points);
        QFETCH(double, origin);
        QFETCH(double, shift);
        QFETCH(int, alpha);
        const int w = size.width(), h = size.height();
        QRandomGenerator random(37);
        const bool steep = QByteArray(QTest::currentDataTag()).contains("steep");
        QPolygonF area;
        area << QPointF(-1.375, origin);
        double y = -h / 2.0;
        for (int i = 0; i < points; ++i) {
            y = steep ? (i % 3 == 0 ? 2.0 * h : -3.0 * h) + random.bounded(7.0)
                      : qBound(-h - 8.0, y + random.bounded(12.0) - 6.0, 8.0);
            // Some points on pixel and grid edges.
            const double x = (w + 2.0) * i / (points - 1) - 1.375;
            area << QPointF(i % 7 == 0 ? std::floor(x) : x, i % 5 == 0 ? std::round(y * 4.0) / 4.0 : y);
        }
        area << QPointF(area.last().x() + 10.0, origin);
        const QColor colour(30, 140, 220);
        const auto start = [&](QPainter *p) {
            p->setRenderHint(QPainter::Antialiasing, true);
            p->translate(0.0, shift);
            p->setPen(QPen(QBrush(colour), 1, Qt::SolidLine));
            QColor fill(colour);
            fill.setAlpha(alpha);
            p->setBrush(fill);
        };
        // One painter without a clip: the pieces of the fill over the whole image, then the
        // outline, as one painter always drew a long area.
        QImage whole(size, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        {
            QPainter painter(&whole);
            start(&painter);
            chartpaint::drawAreaPolygon(&painter, area, Qt::OddEvenFill);
        }
        QImage banded(size, QImage::Format_ARGB32_Premultiplied);
        banded.fill(Qt::transparent);
        paintInBands(&banded, bands, [&](QPainter *p) {
            start(p);
            chartpaint::drawAreaPolygon(p, area, Qt::OddEvenFill);
        });
        QCOMPARE(banded, whole);
    }
};

QTEST_MAIN(TestChartPainters)
#include "tst_chartpainters.moc"

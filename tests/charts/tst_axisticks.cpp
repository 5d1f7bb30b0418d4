/*
 * Checks the tick labels that charts draw: their values, spacing, number, room beside each other,
 * size and measured width. All but the last test pair a data function, which lists inputs and
 * expected results, with a function of the same name that runs once per row. The labels test takes
 * the full path: it sets up a chart, asks it for its ticks and looks for their texts in what the
 * chart paints. The others call the axis, the tick arithmetic or the width table directly, and the
 * width tests compare each kept value with freshly made font metrics.
 */
#include "charts/axisticks.h"
#include "charts/jolaxis.h"
#include "charts/jolchart.h"
#include "charts/labelwidths.h"
#include "charts/recordingpainter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {
// The first two kinds build a y axis, the last two use the chart's own x ticks. Rows carry the
// kind as an int; a value drawnAxis does not compare with ends up in its last branch and is read
// as MultiplesX.
enum AxisKind { CountY, StepY, EvenX, MultiplesX };

struct AxisCase
{
    // Filled in step with values, so that labels[i] is the text of the tick at values[i].
    QStringList labels;
    QVector<double> values;
};

// The labels an axis of a 600 x 320 chart draws (plot 300 px high), read from its paint.
AxisCase drawnAxis(int kind, double min, double max, double ticks, int decimals, double bottom)
{
    JolChart chart;
    // The margins above and below take 40 px of the height, which leaves the 300 px plot; the x
    // kinds get a wider chart for labels that stand side by side.
    chart.setSize(QSizeF(kind == EvenX || kind == MultiplesX ? 900 : 600, 340));
    AxisCase out;
    if (kind == CountY || kind == StepY) {
        // No x ticks from the chart itself, so the y axis is what supplies the labels here.
        chart.setTicksCount(0);
        // The chart is the parent and deletes the axis, so there is no delete below.
        auto *axis = new JolAxis(&chart);
        axis->setTickStyle(kind == CountY ? JolAxis::TickCountStyle : JolAxis::TickStepStyle);
        // Under the step style this number is the distance between ticks, not their count: 25 over
        // 0..100 gives 0, 25, 50, 75 and 100.
        axis->setTickCount(ticks);
        axis->setAxisMin(min);
        axis->setAxisMax(max);
        axis->setDecimalNumbers(decimals);
        axis->setBottomStartForTicks(bottom);
        // The chart is brought up to date before plotHeight and labelLineHeight are read, since
        // the ticks depend on both.
        chart.setDirty(true);
        chart.updateChart();
        for (const JolAxis::Tick &t : axis->ticks(chart.plotHeight(), chart.labelLineHeight())) {
            out.values << t.value;
            out.labels << t.text;
        }
    } else {
        chart.setXMin(min);
        chart.setXMax(max);
        chart.setDecimalNumbers(decimals);
        // EvenX reads the number as a count, so 5 over 0..180 makes four gaps of 45; MultiplesX
        // reads it as a spacing, so 100 over 130..500 starts at 200. Both are cut to whole
        // numbers.
        if (kind == EvenX)
            chart.setTicksCount(int(ticks));
        else
            chart.setTickMultipleOf(int(ticks));
        chart.setDirty(true);
        chart.updateChart();
        double s = 0.0;
        // The call needs somewhere to write its second result, which this test does not use. The
        // first screen must exist, as the list is not checked for being empty.
        for (const JolChart::XTick &t : chart.xTicks(QGuiApplication::screens().first()->geometry().width(), &s)) {
            out.values << t.value;
            out.labels << t.text;
        }
    }
    // What is painted is what the ticks say.
    RecordingDevice device(2000, 1000);
    {
        // The inner block ends the painter before the recording is read.
        QPainter painter(&device);
        chart.paint(&painter);
    }
    // Keeps the texts with at least one visible character.
    const QStringList painted = device.texts().filter(QRegularExpression("\\S"));
    for (const QString &label : out.labels)
        if (!painted.contains(label))
            out.labels << QStringLiteral("(not painted: %1)").arg(label);
    return out;
}

// Tells whether a step is 1, 2 or 5 times a power of ten. A step of 0 makes the mantissa 0 / 0,
// which fails all three comparisons, so the answer is false.
bool oneTwoFive(double step)
{
    // For 0.2 the logarithm is about -0.7, its floor -1, and 0.2 / 0.1 gives 2. The 1e-9 keeps a
    // power of ten whose logarithm comes out a hair too low from landing one decade down with a
    // mantissa of 10.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    return std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 || std::fabs(mantissa - 5) < 1e-6;
}
} // namespace

// Axis labels a rider can trust: distinct, true at their tick, never "-0", at least three,
// on a 1-2-5 step where the chart's own ticks would read wrong.
class TestAxisTicks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A row with expected labels pins them exactly. A row with an empty list leaves the step to
    // the chart, and labels() then checks that it is a 1-2-5 step covering the range.
    void labels_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("ticks"); // count, step or multiple
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<QStringList>("expected");

        // Ticks that read true stay as the chart asks for them.
        QTest::newRow("count 0..100 in 5") << int(CountY) << 0.0 << 100.0 << 5.0 << 0 << 0.0
                                           << QStringList({"0", "25", "50", "75", "100"});
        QTest::newRow("even time 0..180 in 45 s steps")
            << int(EvenX) << 0.0 << 180.0 << 5.0 << 3 << 0.0
            << QStringList({"0.000", "45.000", "90.000", "135.000", "180.000"});
        QTest::newRow("count 0..1 in 0.25 steps, 2 decimals")
            << int(CountY) << 0.0 << 1.0 << 5.0 << 2 << 0.0 << QStringList({"0.00", "0.25", "0.50", "0.75", "1.00"});
        // A step-style axis includes its maximum when it falls on a step.
        QTest::newRow("steps reach the maximum") << int(StepY) << 0.0 << 100.0 << 25.0 << 0 << 0.0
                                                 << QStringList({"0", "25", "50", "75", "100"});
        QTest::newRow("multiples reach the right end") << int(MultiplesX) << 130.0 << 500.0 << 100.0 << 0 << 0.0
                                                       << QStringList({"200", "300", "400", "500"});
        // Ticks that would read wrong or alike go to a 1-2-5 step.
        QTest::newRow("0..1.2 g, 6 ticks, 0 decimals")
            << int(CountY) << 0.0 << 1.2 << 6.0 << 0 << 0.0
            << QStringList({"0.0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2"});
        // Six gaps of 0.6 would read 0, 1, 1, 2, 2, 3, 4 without decimals. The 0.5 step gains a
        // decimal and ends at 3.5, its last multiple below 3.6.
        QTest::newRow("0..3.6, 7 ticks, 0 decimals")
            << int(CountY) << 0.0 << 3.6 << 7.0 << 0 << 0.0
            << QStringList({"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5"});
        // Gaps of 0.08 from -0.3 to 0.02 would all round to zero here.
        QTest::newRow("steepness around 0") << int(CountY) << -0.3 << 0.02 << 5.0 << 0 << 0.0
                                            << QStringList({"-0.3", "-0.2", "-0.1", "0.0"});
        // Four gaps of 44.99975 would read 45.000, which is not where the tick stands.
        QTest::newRow("time ending short of a step")
            << int(EvenX) << 0.0 << 179.999 << 5.0 << 3 << 0.0 << QStringList({"0", "50", "100", "150"});
        QTest::newRow("0.25 steps with 1 decimal") << int(EvenX) << 0.0 << 1.0 << 5.0 << 1 << 0.0
                                                   << QStringList({"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"});
        // A tick at 3.5 cannot be written without decimals; with step 5 the next multiple, 15, is
        // past the maximum.
        QTest::newRow("3.5 steps with 0 decimals") << int(StepY) << 0.0 << 14.0 << 3.5 << 0 << 0.0
                                                   << QStringList({"0", "5", "10"});
        QTest::newRow("position 0..17 in 5, 1 decimal") << int(CountY) << 0.0 << 17.0 << 5.0 << 1 << 0.0
                                                        << QStringList({"0", "5", "10", "15"});
        // A step of 1 would leave the single label 0.
        QTest::newRow("a maximum of 0.8 with step 1") << int(StepY) << 0.0 << 0.8 << 1.0 << 0 << 0.0
                                                      << QStringList({"0.0", "0.2", "0.4", "0.6", "0.8"});
        QTest::newRow("a multiple wider than the span") << int(MultiplesX) << 0.0 << 100.0 << 1000.0 << 0 << 0.0
                                                        << QStringList({"0", "50", "100"});
        // Evenly spaced ticks that read true but fall off round steps go to a 1-2-5 step.
        QTest::newRow("suspension view time 0..520.24") << int(EvenX) << 0.0 << 520.24 << 5.0 << 3 << 0.0
                                                        << QStringList();
        QTest::newRow("incremental chart 0..30968") << int(CountY) << 0.0 << 30968.0 << 5.0 << 1 << 0.0
                                                    << QStringList({"0", "10000", "20000", "30000"});
        // Unlike the 0.25 steps above, 12.5 can be written with the decimals given, but its
        // mantissa of 1.25 is not a round step.
        QTest::newRow("count 0..50 in 12.5 steps") << int(CountY) << 0.0 << 50.0 << 5.0 << 1 << 0.0
                                                   << QStringList({"0", "10", "20", "30", "40", "50"});
        // A flat series: labels around its value.
        QTest::newRow("flat altitude 412 m") << int(CountY) << 412.0 << 412.0 << 5.0 << 0 << 0.0
                                             << QStringList({"405", "410", "415", "420"});
        QTest::newRow("flat steepness 0 %") << int(CountY) << 0.0 << 0.0 << 5.0 << 0 << 0.0
                                            << QStringList({"-1.0", "-0.5", "0.0", "0.5", "1.0"});
        // The only row with a bottom start other than 0; the range has no width, yet a label
        // appears on each side of the value.
        QTest::newRow("flat by step") << int(StepY) << 3.0 << 3.0 << 1.0 << 0 << 2.0
                                      << QStringList({"2", "3", "4"});
        // Labels closer than a text line give way to fewer.
        QTest::newRow("41 ticks on 300 px") << int(CountY) << 0.0 << 400.0 << 41.0 << 0 << 0.0 << QStringList();
        QTest::newRow("negative range, free step") << int(CountY) << -1234.0 << -17.0 << 5.0 << 0 << 0.0
                                                   << QStringList();
        // With the two decimals asked for, every tick would read 1.00, so the labels need more.
        QTest::newRow("tiny span") << int(CountY) << 1.00001 << 1.00009 << 5.0 << 2 << 0.0 << QStringList();
    }
    // The checks run from general to specific: enough labels, no two alike, each true at its tick
    // and inside the range, and then the step, where the row leaves it open.
    void labels()
    {
        QFETCH(int, kind);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, ticks);
        QFETCH(int, decimals);
        QFETCH(double, bottom);
        QFETCH(QStringList, expected);
        const AxisCase axis = drawnAxis(kind, min, max, ticks, decimals, bottom);
        // A flat axis shows a span around its value.
        AxisTicks::aroundFlat(&min, &max, decimals);
        if (!expected.isEmpty())
            QCOMPARE(axis.labels, expected);
        // Also guards the reads of values[0] and values[1] below.
        QVERIFY2(axis.labels.size() >= 3, qPrintable(axis.labels.join(' ')));
        QCOMPARE(QSet<QString>(axis.labels.begin(), axis.labels.end()).size(), axis.labels.size());
        // The scale for the tolerance: at a spacing of 45 a label may be off by 0.000045, so
        // 45.000 at 44.99975 fails.
        const double spacing = std::fabs(axis.values[1] - axis.values[0]);
        for (int i = 0; i < axis.labels.size(); ++i) {
            const QString &label = axis.labels[i];
            // Matches a minus followed by nothing but zeros and points, such as -0 or -0.00, but
            // not -0.5.
            QVERIFY2(!QRegularExpression("^-[0.]*$").match(label).hasMatch(), qPrintable(label));
            QVERIFY2(std::fabs(label.toDouble() - axis.values[i]) <= 1e-6 * spacing,
                     qPrintable(QStringLiteral("%1 at %2").arg(label).arg(axis.values[i], 0, 'g', 17)));
            QVERIFY(axis.values[i] >= qMin(min, max) - 1e-9 && axis.values[i] <= qMax(min, max) + 1e-9);
        }
        // Where the ticks were chosen, the step is 1, 2 or 5 times a power of ten and every
        // multiple in range is there, the ends included.
        if (expected.isEmpty()) {
            QVERIFY2(oneTwoFive(spacing), qPrintable(QString::number(spacing)));
            // One more step at either end must leave the range. With a step of 200 over
            // -1234..-17, ticks from -1200 to -200 pass because -1400 and 0 lie outside.
            QVERIFY(axis.values.first() - spacing < min - 1e-9 * spacing);
            QVERIFY(axis.values.last() + spacing > max + 1e-9 * spacing);
        }
    }

    // Every axis that has room for three labels a text line apart shows three: a short axis
    // whose span stops short of a 1-2-5 step showed "0.0" and "0.5" only, a document's two
    // ticks two labels.
    void atLeastThreeLabels_data()
    {
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("count");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("height");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("0..0.99 on 60 px") << 0.99 << 5.0 << 1 << 60.0 << QStringList({"0.00", "0.25", "0.50", "0.75"});
        // Quarters would be 7.6 px apart, so the two ends and the middle are labelled, 15 px
        // apart, with the third decimal that 0.495 needs.
        QTest::newRow("0..0.99 on 30 px") << 0.99 << 5.0 << 1 << 30.0 << QStringList({"0.000", "0.495", "0.990"});
        QTest::newRow("0..1.0 in 2 ticks") << 1.0 << 2.0 << 1 << 300.0 << QStringList({"0.0", "0.5", "1.0"});
        QTest::newRow("0..1.0 on 30 px") << 1.0 << 5.0 << 1 << 30.0 << QStringList({"0.0", "0.5", "1.0"});
        // Three labels would be 10 px apart, less than a line, so the two ends are what remains.
        QTest::newRow("no room for three") << 1.0 << 5.0 << 1 << 20.0 << QStringList({"0", "1"});
    }
    void atLeastThreeLabels()
    {
        QFETCH(double, max);
        QFETCH(double, count);
        QFETCH(int, decimals);
        QFETCH(double, height);
        QFETCH(QStringList, expected);
        // An axis without a chart: plot height and line height are passed in, so the rows'
        // arithmetic does not depend on an installed font.
        JolAxis axis;
        axis.setAxisMin(0);
        axis.setAxisMax(max);
        axis.setTickCount(count);
        axis.setDecimalNumbers(decimals);
        QStringList labels;
        for (const JolAxis::Tick &tick : axis.ticks(height, 14.0))
            labels << tick.text;
        QCOMPARE(labels, expected);
    }

    // Whether labels have room is what measuring every label says; measuring stops at the
    // first label too wide.
    void roomBetween_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("perValue");
        // How many labels may be measured before the answer is known, which pins the early stop as
        // well as the answer.
        QTest::addColumn<int>("measured");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QVector<double> thousand;
        for (int k = 0; k < 1000; ++k)
            thousand << 1000.0 + 0.5 * k;
        // Labels are 7 px a character (below): "1000.0" is 42 px wide.
        QTest::newRow("room for all: every label measured") << QVector<double>{0, 50, 100, 150, 200} << 0 << 1.0 << 5;
        // Ticks 0.5 apart at 2 px per unit are 1 px apart, so the first label already settles it.
        QTest::newRow("a thousand ticks, the first too wide") << thousand << 1 << 2.0 << 1;
        // The gap is 30 px, and 1000 needs 28 + 4; the four labels before it fit.
        QTest::newRow("the widest label last") << QVector<double>{8, 9, 10, 11, 1000} << 0 << 30.0 << 5;
        QTest::newRow("the widest label in the middle") << QVector<double>{8, 9, 1000, 11, 12} << 0 << 30.0 << 3;
        // 10 units at 1.8 px are 18 px, exactly the 14 px of a two-digit label plus 4, and
        // equality counts as room.
        QTest::newRow("exactly 4 px between") << QVector<double>{0, 10, 20} << 0 << 1.8 << 3;
        QTest::newRow("a hair under 4 px") << QVector<double>{0, 10, 20} << 0 << 1.7999 << 2;
        QTest::newRow("falling values") << QVector<double>{300, 200, 100} << 0 << 0.26 << 3;
        QTest::newRow("one tick") << QVector<double>{5} << 0 << 0.0 << 0;
        QTest::newRow("no tick") << QVector<double>{} << 0 << 1.0 << 0;
        // A comparison with a not-a-number distance is false, so the first label ends the search
        // with no room.
        QTest::newRow("not-a-number spacing") << QVector<double>{0, nan, 2} << 0 << 10.0 << 1;
        QTest::newRow("infinite scale") << QVector<double>{0, 1, 2} << 0 << qInf() << 3;
    }
    void roomBetween()
    {
        QFETCH(QVector<double>, values);
        QFETCH(int, decimals);
        QFETCH(double, perValue);
        QFETCH(int, measured);
        int count = 0;
        // Stands in for a font at 7 px a character and counts its calls. The check below works out
        // widths by itself, so the count belongs to roomBetween alone.
        const auto width = [&count](const QString &text) {
            ++count;
            return 7.0 * text.size();
        };
        // The straightforward check: the first two ticks' distance against the widest label.
        bool want = true;
        // Fewer than two ticks have no neighbour to touch, so there is room without measuring.
        if (values.size() >= 2) {
            double widest = 0.0;
            for (double v : values)
                widest = qMax(widest, 7.0 * AxisTicks::text(v, decimals).size());
            want = std::fabs(values[1] - values[0]) * perValue >= widest + 4.0;
        }
        QCOMPARE(AxisTicks::roomBetween(values, decimals, perValue, width), want);
        QCOMPARE(count, measured);
    }

    void textNeverReadsMinusZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative zero") << -0.0 << 0 << "0";
        QTest::newRow("small negative, 0 decimals") << -0.3 << 0 << "0";
        QTest::newRow("small negative, 2 decimals") << -0.001 << 2 << "0.00";
        // Only a result of zero loses its sign: -0.3 rounds to 0, while -0.6 rounds to -1 and
        // keeps the minus.
        QTest::newRow("negative") << -0.6 << 0 << "-1";
        QTest::newRow("float residue") << 0.1 + 0.2 << 1 << "0.3";
    }
    void textNeverReadsMinusZero()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(AxisTicks::text(value, decimals), text);
    }

    // The start-up scale of a screen above 100 dpi shrinks the interface, never chart labels
    // below 9 px.
    void labelSizeNeverBelowNinePixels_data()
    {
        QTest::addColumn<double>("uiScale");
        QTest::addColumn<double>("pixelSize");
        QTest::newRow("96 dpi") << 1.0 << 11.0;
        // 0.7 of 11 px would be 7.7 px, below the floor of 9.
        QTest::newRow("above 100 dpi") << 0.7 << 9.0;
    }
    void labelSizeNeverBelowNinePixels()
    {
        QFETCH(double, uiScale);
        QFETCH(double, pixelSize);
        QCOMPARE(JolChart::labelPixelSizeFor(uiScale), pixelSize);
    }

    // The kept label widths are the shaped ones, bit for bit, in every font the charts meet:
    // each text measured in the row's font and in a neighbour font between, twice (the second
    // time from the table), against QFontMetricsF and QFontMetrics.
    void labelWidthsAsShaped_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QFont>("neighbour");
        const QFont label = JolChart().labelFont();
        const QFont app = QGuiApplication::font();
        QFont bigger = label;
        bigger.setPixelSize(label.pixelSize() + 2);
        QFont bold = label;
        bold.setBold(true);
        QFont spaced = app;
        // Differs from the application font in letter spacing alone, so widths kept without regard
        // to spacing would be caught.
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        QFont fractional = label;
        // A point size replaces the pixel size the label font was given.
        fractional.setPointSizeF(8.25);
        QTest::newRow("label font, bigger between") << label << bigger;
        QTest::newRow("bigger label font, label between") << bigger << label;
        QTest::newRow("bold label font") << bold << label;
        QTest::newRow("application font, label between") << app << label;
        QTest::newRow("application font spaced") << spaced << app;
        QTest::newRow("label font at 8.25 pt") << fractional << label;
    }
    void labelWidthsAsShaped()
    {
        QFETCH(QFont, font);
        QFETCH(QFont, neighbour);
        const QStringList texts = {QString(), "0", "-0.5", "1", "11", "100", "20000", "-12.75", "0.001", "1:05.3",
                                   "59:59.9", "km/h", "25 %", QString::fromUtf8("12\u00b0"), "WWWWWWWWWWWW", "iiii",
                                   "  spaced  "};
        // Compares the bytes, because QCOMPARE on doubles accepts small differences.
        const auto same = [](qreal a, qreal b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        for (int round = 0; round < 2; ++round) {
            for (const QString &text : texts) {
                // Measuring the same text in the other font first means a width kept by text alone
                // would come back wrong for the row's font.
                LabelWidths::advance(neighbour, text);
                LabelWidths::wholeAdvance(neighbour, text);
                const qreal shaped = QFontMetricsF(font).horizontalAdvance(text);
                const qreal kept = LabelWidths::advance(font, text);
                QVERIFY2(same(kept, shaped), qPrintable(QStringLiteral("%1: %2 kept, %3 shaped (round %4)")
                                                            .arg(text).arg(kept, 0, 'g', 17).arg(shaped, 0, 'g', 17)
                                                            .arg(round)));
                QCOMPARE(LabelWidths::wholeAdvance(font, text), QFontMetrics(font).horizontalAdvance(text));
            }
        }
    }

    // Past its bound the table starts again: every text still gets its own width, the ones
    // measured before the restart too.
    void labelWidthsPastTheBound()
    {
        const QFont font = JolChart().labelFont();
        QStringList texts;
        // 7 and 10007 share no factor, so i * 7 % 10007 differs for each i below 10007 and all
        // 10000 texts are distinct.
        for (int i = 0; i < 10000; ++i)
            texts << QString::number(i * 7 % 10007) + (i % 3 == 0 ? QStringLiteral(" s") : QString());
        for (int round = 0; round < 2; ++round) {
            // The first round measures every text, the second every 97th, going back to texts from
            // before the restart.
            for (int i = 0; i < texts.size(); i += round == 0 ? 1 : 97) {
                const qreal shaped = QFontMetricsF(font).horizontalAdvance(texts[i]);
                const qreal kept = LabelWidths::advance(font, texts[i]);
                QVERIFY2(std::memcmp(&kept, &shaped, sizeof kept) == 0, qPrintable(texts[i]));
            }
        }
    }
};

// The tests need fonts and a screen, so the main function has to create a GUI application.
QTEST_MAIN(TestAxisTicks)
#include "tst_axisticks.moc"

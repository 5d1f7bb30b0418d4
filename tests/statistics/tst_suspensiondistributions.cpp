/*
 * Checks the position, velocity and stroke-length histograms and the running travel sums of a run
 * against references worked out independently here. A test writes series into the SuspensionData
 * of the one shared run, sets notes, run mode and the choices in CppUiLogic, computes the whole
 * run or a selection, then reads the results back by suspension index. Expected figures come from
 * small tables or from a Literal layout and histogram built on the same series, and many are
 * compared bit for bit. The run, the choices and the hide-zero flags outlive a test, so init()
 * puts them back before the next one. Settings must be in place before run()->choices() is
 * evaluated for a computation.
 */
#include "support/seriestest.h"
#include "familytable.h"
#include "literalhistogram.h"
#include "support/appfixture.h"
#include "support/keptblocks.h"
#include "support/samebits.h"

#include "channels/suspensiondata.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "app/jol.h"
#include "runfile/headerdatamanager.h"
#include "runfile/notes.h"
#include "runfile/notesdatamanager.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "runfile/suspwheelsectiondata.h"
#include "statistics/incrementalcharts.h"
#include "statistics/positiondistribution.h"
#include "statistics/strokelength.h"
#include "statistics/velocitydistribution.h"

#include <QtConcurrent>
#include <QtTest>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

// File-local names stay in a namespace of this file: test files are also compiled
// together in one translation unit (support/testbatch.h).
namespace tst_suspensiondistributions {

using namespace SuspensionTravel_NS;

namespace {

// A series whose samples fall on bin edges, between them, outside the span and on NaN.
SeriesVector mixedSeries(int length, double low, double high, double step, unsigned seed)
{
    // A fixed seed makes the series the same at each call, so a test can build it again or compare
    // two computations over it.
    std::mt19937 random(seed);
    // The uniform samples reach 10 past both ends. A 0 to 100 series therefore holds values from
    // -10 up to 110, which exercises the bins added beyond the nominal span.
    std::uniform_real_distribution<double> uniform(low - 10, high + 10);
    // Both bounds are included, so the edge at high itself can be drawn: 0 to 100 in steps of 5
    // gives edge numbers 0 to 20.
    std::uniform_int_distribution<int> edge(0, int((high - low) / step));
    std::uniform_int_distribution<int> kind(0, 9);
    SeriesVector out(length);
    for (double &v : out) {
        // Of the ten kinds, 0 to 2 give a value on a bin edge, 3 gives NaN and 4 to 9 give a
        // uniform value: about 30 %, 10 % and 60 % of the samples.
        const int k = kind(random);
        v = k < 3 ? low + edge(random) * step : (k == 3 ? std::numeric_limits<double>::quiet_NaN() : uniform(random));
    }
    return out;
}

// A time series with 1000 samples per unit. The tests vary its length rather than its values: a
// computation reads no further than the time series reaches, so a shorter ramp cuts the samples
// used.
SeriesVector ramp(int length)
{
    SeriesVector t(length);
    for (int i = 0; i < length; ++i)
        t[i] = i / 1000.0;
    return t;
}

const double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Position, velocity, stroke-length and incremental results over suspension series put in
// place by the test.
class TestSuspensionDistributions : public QObject
{
    Q_OBJECT

    RunData *run() const { return Jol::instance()->run()->comparData(); }
    // Gives a writable reference to the data of the run itself, from a const method. What a test
    // stores through it is what the next computation reads, with no further step to publish it.
    SuspensionData &susp() const { return *run()->suspensionData(); }
    CppUiLogic *ui() const { return CppUiLogic::instance(); }

    // Section 0 takes the front suspension travel and section 1 both rear values. These travels
    // set the bin widths in mm and the deep-stroke thresholds, so they have to be set before a
    // computation in mm.
    void setNotes(double frontSusp, double rearSusp, double rearWheel)
    {
        NotesDataManager *notes = run()->notes()->notesData();
        notes->section(0)->setSuspTravel(frontSusp);
        notes->section(1)->setSuspTravel(rearSusp);
        notes->section(1)->setWheelTravel(rearWheel);
    }

    // Four suspensions with distinct series in every travel and velocity family.
    void fillSuspensions(int length)
    {
        SuspensionData &s = susp();
        for (int i = 0; i < 4; ++i) {
            const size_t k = size_t(i);
            // Position results are bounded by suspTime and velocity and stroke results by
            // velocityTime. Both get the full length here, and a test shortens one of them to
            // check the cut.
            s.suspTime[k] = ramp(length);
            s.velocityTime[k] = ramp(length);
            // Each family and suspension has its own seed, so reading the wrong series gives
            // different figures. The steps put samples exactly on bin edges: 5 is the width of 20
            // percent bins, 8 is 160 / 20, 1 is the width of 100 percent bins and 7.5 is 150 / 20.
            s.travelPercent[k] = mixedSeries(length, 0, 100, 5, 10 + i);
            s.travelMm[k] = mixedSeries(length, 0, 160, 8, 20 + i);
            s.wheelPercent[k] = mixedSeries(length, 0, 100, 1, 30 + i);
            s.wheelMm[k] = mixedSeries(length, 0, 150, 7.5, 40 + i);
            s.velocity[k] = mixedSeries(length, -4000, 4000, 50, 50 + i);
            s.wheelVelocity[k] = mixedSeries(length, -4000, 4000, 100, 60 + i);
        }
    }

private Q_SLOTS:
    // The application fixture comes first because each helper above reaches the run through
    // Jol::instance() or the choices through CppUiLogic::instance().
    void initTestCase()
    {
        TestApp::initApp();
        run()->header()->headerData()->setJolMode(QStringLiteral("MTB"));
    }
    void cleanupTestCase() { TestApp::releaseApp(); }
    // Qt Test calls this before each test function and again before each row of a data-driven one.
    // It sets the common start: two suspensions of 5000 samples, MTB, suspension travel in
    // percent, the finer bins everywhere, travels of 160, 65 and 150, and hide zero off. A test
    // changes only what it needs and has nothing to restore. A new choice or flag that tests alter
    // should be reset here too, or its value leaks into the next test.
    void init()
    {
        Q_EMIT run()->controller()->startLoadingFile(); // empties the results as a new read does
        fillSuspensions(5000);
        run()->header()->setSuspCount(2);
        ui()->setSuspTravelType(Suspension);
        ui()->setSuspTravelUnit(Percent);
        ui()->setPDistMoreAccuracy(true);
        ui()->setVDistMoreAccuracy(true);
        ui()->setStrokeLengthMoreAccuracy(true);
        run()->header()->headerData()->setJolMode(QStringLiteral("MTB"));
        setNotes(160, 65, 150);
        run()->positionDistribution()->setHideZero(false);
        run()->velocityDistribution()->setHideZero(false);
        run()->strokeLength()->setHideZero(false);
    }

    // Holds only because init() has just emptied the results and nothing is computed here. Indices
    // -1 and 4 lie on either side of the four suspensions 0 to 3: the accessors must answer them
    // with an empty vector instead of reading outside their storage.
    void beforeFirstComputationEverythingIsEmpty()
    {
        PositionDistribution *p = run()->positionDistribution();
        VelocityDistribution *v = run()->velocityDistribution();
        StrokeLength *s = run()->strokeLength();
        for (int c = -1; c <= 4; ++c) {
            QVERIFY(p->runValues(c).isEmpty() && p->selectionXAxis(c).isEmpty());
            QVERIFY(v->runValues(c).isEmpty() && v->selectionValues(c).isEmpty());
            QVERIFY(s->strokeLengthDist(c).isEmpty() && s->deepStrokeDistSelection(c).isEmpty());
            QVERIFY(run()->incrementalCharts()->suspensionIncrements(c).isEmpty());
        }
    }

    // The source series and width by travel type and unit, at both resolutions, whole run
    // and selection, with and without hide zero: the literal rule's bits.
    void position_data()
    {
        // Types and units are given as raw numbers so that values outside the named choices can be
        // passed too: type 1 is suspension travel, 2 wheel travel and 0 neither; unit 0 is
        // percent, 1 is mm and 5 is none of them.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("fine");
        QTest::addColumn<bool>("hideZero");
        QTest::addColumn<QString>("source");
        QTest::addColumn<double>("width");
        QTest::newRow("suspension percent 100 bins") << 1 << 0 << true << false << "travelPercent" << 1.0;
        QTest::newRow("suspension percent 20 bins, hide zero") << 1 << 0 << false << true << "travelPercent" << 5.0;
        // Front 160.9 -> 160 mm, rear 60 mm.
        QTest::newRow("suspension mm 20 bins: 8 mm") << 1 << 1 << false << false << "travelMm" << 8.0;
        // The same 160 mm travel over 100 bins: 160 / 100 = 1.6. In percent the span is 100, which
        // gives widths of 1 and 5 whatever the notes say.
        QTest::newRow("suspension mm 100 bins: 1.6 mm") << 1 << 1 << true << true << "travelMm" << 1.6;
        QTest::newRow("wheel percent") << 2 << 0 << true << false << "wheelPercent" << 1.0;
        // The larger of the rear wheel travel 170 and the front suspension travel 160.
        QTest::newRow("wheel mm: rear wheel travel") << 2 << 1 << false << false << "wheelMm" << 170.0 / 20;
        QTest::newRow("no type, percent: the wheel series") << 0 << 0 << false << false << "wheelPercent" << 5.0;
        // Without a travel to divide, the width falls back to 1. Twenty bins of 1 mm cover only 0
        // to 20 while the wheel series goes up to 160, so this row depends heavily on the bins
        // added above the span.
        QTest::newRow("no type, mm: width 1") << 0 << 1 << false << false << "wheelMm" << 1.0;
        QTest::newRow("another unit: mm series, width 1") << 1 << 5 << true << false << "travelMm" << 1.0;
    }
    void position()
    {
        QFETCH(int, type);
        QFETCH(int, unit);
        QFETCH(bool, fine);
        QFETCH(bool, hideZero);
        QFETCH(QString, source);
        QFETCH(double, width);
        // 160.9 has to be truncated to 160 before the division, otherwise the width over 20 bins
        // would be 8.045 and not 8.
        setNotes(160.9, 60, 170);
        ui()->setSuspTravelType(type);
        ui()->setSuspTravelUnit(unit);
        ui()->setPDistMoreAccuracy(fine);
        PositionDistribution *p = run()->positionDistribution();
        p->setHideZero(hideZero);
        // run()->choices() is evaluated at this call, so the type, unit and resolution above must
        // already be set. The results are read straight after, so the work has to be finished when
        // runNow returns.
        Functions::runNow(p->prepareRun(run()->choices()));
        Functions::runNow(p->prepareSelection(1200, 3100, run()->choices()));
        QCOMPARE(p->binWidth(), width);

        const SuspensionData &s = susp();
        std::array<SeriesVector, 4> series;
        // Plain copies of the series this row should read. The percent suspension travel is
        // already a SeriesVector, while the other three are stored series that toSeries() turns
        // into doubles. The last branch is wheelMm, so a misspelt source name in the table would
        // end up there.
        for (size_t i = 0; i < series.size(); ++i) {
            series[i] = source == "travelPercent" ? s.travelPercent[i]
                : source == "travelMm"            ? s.travelMm[i].toSeries()
                : source == "wheelPercent"        ? s.wheelPercent[i].toSeries()
                                                  : s.wheelMm[i].toSeries();
        }
        // The bins run on past the span up to the highest travel of either suspension's run.
        const int bins = fine ? 100 : 20;
        // Both suspensions share one layout, whose top follows the higher of their two maxima: a
        // high sample in one lengthens the result of the other as well. The last argument limits
        // how many bins may be added and grows with the resolution. The layout comes from the
        // whole series, so the selection has the same bins as the run.
        const Literal::Layout l = Literal::reachingUp(Families::layout(bins, width, 0, 0, 0, 100, {0}),
                                                      Literal::highestOf<SeriesVector>({&series[0], &series[1]}),
                                                      PositionDistribution::MaxExtraBins * bins);
        for (int i = 0; i < 2; ++i) {
            // The range is given as first sample and end, the end not included: 0 to 5000 is the
            // complete series. hideZero goes to the reference too, so both sides apply the same
            // rule to the bins at 0.
            const Literal::Result whole = Literal::histogram(series[size_t(i)], 0, 5000, l, hideZero);
            const Literal::Result selection = Literal::histogram(series[size_t(i)], 1200, 3100, l, hideZero);
            QVERIFY(sameBits(p->runValues(i), whole.values));
            QVERIFY(sameBits(p->runXAxis(i), whole.xAxis));
            QVERIFY(sameBits(p->selectionValues(i), selection.values));
            QVERIFY(sameBits(p->selectionXAxis(i), selection.xAxis));
        }
        // Suspensions beyond suspCount are not computed.
        QVERIFY(p->runValues(2).isEmpty());
        QVERIFY(p->selectionValues(3).isEmpty());
    }

    void positionWidthZeroCountsOnlyZero()
    {
        // With all travels at 0 the width is 0 / 20 = 0, so all the bin edges fall on 0. The
        // computation has to cope with that without dividing by the width or adding bins up to the
        // sample at 3.
        setNotes(0, 0, 0);
        ui()->setSuspTravelUnit(Millim);
        ui()->setPDistMoreAccuracy(false);
        // Three of the four samples equal 0, as -0.0 compares equal to 0.0. The 3.0 lies in no bin
        // and does not enter the total either: percentages are taken over hits, so each bin gets 3
        // / 60 = 5 %, not 3 / 4.
        susp().travelMm[0] = {0.0, 0.0, 3.0, -0.0};
        susp().suspTime[0] = ramp(4);
        PositionDistribution *p = run()->positionDistribution();
        Functions::runNow(p->prepareRun(run()->choices()));
        QCOMPARE(p->binWidth(), 0.0);
        // 3 samples at 0 in each of the 20 bins: 60 hits, 5 % in each.
        QCOMPARE(p->runValues(0), SeriesVector(20, 5.0));
    }

    void positionWithoutSuspensionsKeepsItsResults()
    {
        PositionDistribution *p = run()->positionDistribution();
        Functions::runNow(p->prepareRun(run()->choices()));
        const QVector<double> before = p->runValues(0);
        // With no suspensions the computation must leave its results alone rather than clear them.
        // The series is overwritten with 50 as well, so that a run computed by mistake would
        // differ from the copy in before.
        run()->header()->setSuspCount(0);
        susp().travelPercent[0].fill(50);
        Functions::runNow(p->prepareRun(run()->choices()));
        Functions::runNow(p->prepareSelection(0, 100, run()->choices()));
        QVERIFY(sameBits(p->runValues(0), before));
        // No selection was computed while there were suspensions, so here keeping the old result
        // means it stays empty.
        QVERIFY(p->selectionValues(0).isEmpty());
    }

    // Ratios and ranges that reach past the shorter of a series and its time series are cut to
    // it; an empty or inverted range gives zeros.
    void positionReadsOnlyWhatBothSeriesHold()
    {
        PositionDistribution *p = run()->positionDistribution();
        // The travel series still has 5000 samples but its time series only 3000, so the run is
        // read as 0 to 3000 and the selection 2000 to 9000 becomes 2000 to 3000. Suspension 1
        // keeps both at 5000, as the limit is worked out for each suspension.
        susp().suspTime[0] = ramp(3000);
        Functions::runNow(p->prepareRun(run()->choices()));
        Functions::runNow(p->prepareSelection(2000, 9000, run()->choices()));
        const SeriesVector &fork = susp().travelPercent[0];
        const SeriesVector &shock = susp().travelPercent[1];
        const Literal::Layout l = Literal::reachingUp(Families::entry("position fine").expected,
                                                      Literal::highestOf<SeriesVector>({&fork, &shock}), 300);
        QVERIFY(sameBits(p->runValues(0), Literal::histogram(fork, 0, 3000, l, false).values));
        QVERIFY(sameBits(p->selectionValues(0), Literal::histogram(fork, 2000, 3000, l, false).values));
        // A selection without samples still gets the complete layout, a zero for each of the
        // l.bins bins and an x axis of the same length, so code that draws it finds values and
        // edges that match.
        Functions::runNow(p->prepareSelection(400, 400, run()->choices()));
        QCOMPARE(p->selectionValues(0), SeriesVector(l.bins, 0.0));
        Functions::runNow(p->prepareSelection(400, 100, run()->choices()));
        QCOMPARE(p->selectionValues(1), SeriesVector(l.bins, 0.0));
        QCOMPARE(p->selectionXAxis(1).size(), l.bins);
    }

    void notesTravels_data()
    {
        QTest::addColumn<double>("front");
        QTest::addColumn<double>("rear");
        QTest::addColumn<double>("rearWheel");
        QTest::addColumn<int>("frontInt");
        QTest::addColumn<int>("rearInt");
        QTest::addColumn<int>("rearWheelInt");
        // The fraction is dropped, not rounded: 65.99 gives 65, and -3.7 gives -3 rather than -4.
        QTest::newRow("truncated") << 160.9 << 65.99 << 150.5 << 160 << 65 << 150;
        QTest::newRow("negative toward zero") << -3.7 << 0.0 << 1.0 << -3 << 0 << 1;
        // Converting a NaN or a double outside the range of int is undefined in C++, so such
        // values must be caught before the cast: NaN reads as 0 and huge values stop at 1000000 or
        // -1000000.
        QTest::newRow("not a number or far off") << NaN << 1e300 << -1e300 << 0 << 1000000 << -1000000;
    }
    void notesTravels()
    {
        QFETCH(double, front);
        QFETCH(double, rear);
        QFETCH(double, rearWheel);
        QFETCH(int, frontInt);
        QFETCH(int, rearInt);
        QFETCH(int, rearWheelInt);
        setNotes(front, rear, rearWheel);
        const PositionDistribution *p = run()->positionDistribution();
        const StrokeLength *s = run()->strokeLength();
        // The position and stroke-length results each offer these three travels, and both must
        // turn the same notes into the same integers, or their mm layouts would disagree.
        QCOMPARE(p->frontSuspTravel(), frontInt);
        QCOMPARE(p->rearSuspTravel(), rearInt);
        QCOMPARE(p->rearWheelTravel(), rearWheelInt);
        QCOMPARE(s->frontSuspTravel(), frontInt);
        QCOMPARE(s->rearSuspTravel(), rearInt);
        QCOMPARE(s->rearWheelTravel(), rearWheelInt);
    }

    // Which velocity series each suspension reads, by run mode and travel type.
    void velocitySources_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("sources"); // per suspension: s = suspension, w = wheel
        // With wheel travel chosen only one suspension changes its source: the second in MTB and
        // MX, the third in QUAD, none in CAR. The others keep their own velocity series.
        QTest::newRow("MTB, suspension") << "MTB" << 1 << 2 << "ss";
        QTest::newRow("MTB, wheel") << "MTB" << 2 << 2 << "sw";
        QTest::newRow("MX, wheel") << "MX" << 2 << 2 << "sw";
        QTest::newRow("MTB, wheel, four suspensions: 3 and 4 read their own") << "MTB" << 2 << 4 << "swss";
        QTest::newRow("QUAD, wheel") << "QUAD" << 2 << 4 << "sswss";
        QTest::newRow("QUAD, suspension") << "QUAD" << 1 << 3 << "sss";
        QTest::newRow("CAR, wheel") << "CAR" << 2 << 4 << "ssss";
    }
    void velocitySources()
    {
        QFETCH(QString, mode);
        QFETCH(int, type);
        QFETCH(int, count);
        QFETCH(QString, sources);
        // Leaves one letter for each suspension in use: with a count of 4, the QUAD wheel row
        // becomes "ssws".
        sources = sources.left(count);
        run()->header()->headerData()->setJolMode(mode);
        ui()->setSuspTravelType(type);
        run()->header()->setSuspCount(count);
        VelocityDistribution *v = run()->velocityDistribution();
        for (bool fine : {true, false}) {
            ui()->setVDistMoreAccuracy(fine);
            Functions::runNow(v->prepareRun(run()->choices()));
            // Velocity selections are given as fractions of the run: 0.2 to 0.7 of 5000 samples is
            // 1000 to 3500, the range the reference uses below. The position and stroke-length
            // selections take sample numbers instead, so the two kinds of argument must not be
            // mixed up.
            Functions::runNow(v->prepareInRange(0.2, 0.7, run()->choices()));
            // The return type is spelled out as a reference. The loop below stores the addresses
            // of what this returns, and without the reference they would point at temporary copies
            // that are gone by the time the layout is built.
            const auto sourceOf = [&](int i) -> const SeriesVector & {
                return sources[i] == QLatin1Char('w') ? susp().wheelVelocity[size_t(i)] : susp().velocity[size_t(i)];
            };
            // The bins run on at both ends to the fastest velocity of any suspension.
            std::vector<const SeriesVector *> read;
            for (int i = 0; i < count; ++i)
                read.push_back(&sourceOf(i));
            const Literal::Layout nominal = Families::entry(fine ? "velocity fine" : "velocity coarse").expected;
            // The layout grows to both sides until it covers the largest velocity among the series
            // really read, so a wrong source in one suspension can show up in the bins of the
            // others too.
            const Literal::Layout l = Literal::reachingBothWays(nominal, Literal::reachOf(read),
                                                                VelocityDistribution::MaxExtraBins * nominal.bins / 2);
            // Makes sure the data does reach past the nominal span. The series go up to 10 beyond
            // 4000 on either side; if they all fitted, the added bins would go untested and the
            // comparisons below could still pass.
            QVERIFY(l.bins > nominal.bins);
            QCOMPARE(v->binWidth(), l.width);
            for (int i = 0; i < count; ++i) {
                const SeriesVector &series = sourceOf(i);
                QVERIFY(sameBits(v->runValues(i), Literal::histogram(series, 0, 5000, l, false).values));
                // An empty range is enough for the axis, because the edges depend on the layout
                // alone and not on the samples counted.
                QVERIFY(sameBits(v->runXAxis(i), Literal::histogram(series, 0, 0, l, false).xAxis));
                QVERIFY(sameBits(v->selectionValues(i), Literal::histogram(series, 1000, 3500, l, false).values));
            }
        }
    }

    // Each suspension works out the selection from its own number of velocity samples.
    void velocitySelectionPerSuspension()
    {
        // The same fractions now mean different samples: 0.5 to 1.0 is 2500 to 5000 for the first
        // suspension and 1000 to 2000 for the second, whose time series has only 2000 entries.
        susp().velocityTime[1] = ramp(2000);
        VelocityDistribution *v = run()->velocityDistribution();
        v->setHideZero(true);
        Functions::runNow(v->prepareInRange(0.5, 1.0, run()->choices()));
        const Literal::Layout l = Literal::reachingBothWays(
            Families::entry("velocity fine").expected,
            Literal::reachOf<SeriesVector>({&susp().velocity[0], &susp().velocity[1]}), 240);
        QVERIFY(sameBits(v->selectionValues(0), Literal::histogram(susp().velocity[0], 2500, 5000, l, true).values));
        QVERIFY(sameBits(v->selectionValues(1), Literal::histogram(susp().velocity[1], 1000, 2000, l, true).values));
        // The whole run as a selection is the whole-run histogram; an empty one reads 0.
        Functions::runNow(v->prepareRun(run()->choices()));
        Functions::runNow(v->prepareInRange(0.0, 1.0, run()->choices()));
        QVERIFY(sameBits(v->selectionValues(0), v->runValues(0)));
        Functions::runNow(v->prepareInRange(0.3, 0.3, run()->choices()));
        QCOMPARE(v->selectionValues(0), SeriesVector(l.bins, 0.0));
    }

    // A run mode outside the four (a letter case differs) zeroes suspension 1 and stops.
    void velocityUnknownRunMode()
    {
        VelocityDistribution *v = run()->velocityDistribution();
        Functions::runNow(v->prepareRun(run()->choices()));
        const QVector<double> second = v->runValues(1);
        QVERIFY(!second.isEmpty());
        run()->header()->headerData()->setJolMode(QStringLiteral("mtb"));
        // The resolution changes between the two computations, so if suspension 2 were computed
        // again its bin count would change. Its unchanged bits show that the computation stopped
        // after suspension 1.
        ui()->setVDistMoreAccuracy(false);
        Functions::runNow(v->prepareRun(run()->choices()));
        // 80 is the nominal number of coarse bins, with none added for fast samples, and the x
        // axis is zeroed along with the values, so its entries are not usable edges in this case.
        QCOMPARE(v->runValues(0), SeriesVector(80, 0.0));
        QCOMPARE(v->runXAxis(0), SeriesVector(80, 0.0));
        QVERIFY(sameBits(v->runValues(1), second));
    }

    void turningPoints_data()
    {
        QTest::addColumn<SeriesVector>("travel");
        QTest::addColumn<QVector<int>>("peaks");
        QTest::addColumn<QVector<int>>("valleys");
        // The peaks are 50 and 60 at indices 2 and 4, the valleys 10 and 20 at 3 and 5. The last
        // sample, 30, is neither: a turning point needs a later sample that moves the other way.
        QTest::newRow("0 10 50 10 60 20 30") << SeriesVector{0, 10, 50, 10, 60, 20, 30} << QVector<int>{2, 4}
                                             << QVector<int>{3, 5};
        // On the flat top at 20 the index reported is 1, where it was first reached, although the
        // fall is only seen at index 4.
        QTest::newRow("flat top: its first sample") << SeriesVector{0, 20, 20, 20, 5, 30, 10, 40}
                                                    << QVector<int>{1, 5} << QVector<int>{4, 6};
        // The series falls from the start, so no sample rises to a first peak. Index 1 stands in
        // for it, which gives the valley at index 2 a peak before it, and peaks and valleys go on
        // alternating from a peak.
        QTest::newRow("falling start: index 1 is the first peak")
            << SeriesVector{10, 8, 6, 7, 3, 9} << QVector<int>{1, 3} << QVector<int>{2, 4};
        QTest::newRow("flat start") << SeriesVector{5, 5, 5, 9, 2, 8} << QVector<int>{3} << QVector<int>{4};
        QTest::newRow("constant") << SeriesVector{4, 4, 4, 4} << QVector<int>{} << QVector<int>{};
        QTest::newRow("two samples") << SeriesVector{0, 9} << QVector<int>{} << QVector<int>{};
        // The middle sample is 2^-53 above 0.5, less than the tolerance of 2^-52. It therefore
        // counts as level, and the peak stays at index 1 instead of moving to 2.
        QTest::newRow("within 2^-52") << SeriesVector{0, 0.5, std::nextafter(0.5, 1.0), 0.5, 0} << QVector<int>{1}
                                      << QVector<int>{};
        // Comparisons with NaN are false, so the sample neither rises nor falls: 5, NaN, 5 acts
        // like a flat top whose first sample is index 1, and the fall to 0 makes the valley at
        // index 4.
        QTest::newRow("NaN") << SeriesVector{0, 5, NaN, 5, 0, 5} << QVector<int>{1} << QVector<int>{4};
    }
    void turningPoints()
    {
        QFETCH(SeriesVector, travel);
        QFETCH(QVector<int>, peaks);
        QFETCH(QVector<int>, valleys);
        QVector<int> p;
        QVector<int> q;
        run()->strokeLength()->findTurningPoints(travel.toVector(), &p, &q);
        QCOMPARE(p, peaks);
        QCOMPARE(q, valleys);
        QVector<int> onlyValleys;
        // Either list may be left out by passing a null pointer; here the peaks are, and the
        // valleys must come out the same as when both are collected.
        run()->strokeLength()->findTurningPoints(travel.toVector(), nullptr, &onlyValleys);
        QCOMPARE(onlyValleys, valleys);
    }

    void comparators()
    {
        // 1e-16 is under half the spacing of doubles at 1.0, so the sum is exactly 1.0. Adding
        // 4e-16 lands two steps of 2^-52 above it, more than the tolerance, and so counts as
        // greater.
        QVERIFY(!isGreaterThan(1.0 + 1e-16, 1.0));
        QVERIFY(isGreaterThan(1.0 + 4e-16, 1.0));
        QVERIFY(!isLessThan(1.0, 1.0 + 1e-16));
        QVERIFY(isLessThan(1.0, 1.0 + 4e-16));
        QVERIFY(!isGreaterThan(NaN, 0.0) && !isLessThan(0.0, NaN));
        const double values[] = {0.0, -0.0, 0.0, NaN, 1.0};
        // The search passes over 0.0 and -0.0 and stops at the NaN, which counts as not zero. When
        // the range holds only zeros, as in the next check, it returns the end pointer, which must
        // not be dereferenced.
        QCOMPARE(findFirstNonZero(values, values + 5), values + 3);
        QCOMPARE(findFirstNonZero(values, values + 3), values + 3);
    }

    // Stroke lengths, kept strokes and the per-stroke series.
    void strokes_data()
    {
        QTest::addColumn<SeriesVector>("travel");
        QTest::addColumn<SeriesVector>("velocity");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<SeriesVector>("strokes");
        QTest::addColumn<SeriesVector>("maxVelocities");
        QTest::addColumn<SeriesVector>("positions");
        const SeriesVector v7{1, 2, 9, -3, -8, -8, 4};
        // Strokes come in pairs, the compression from a valley to the next peak first (60 - 10 =
        // 50), then the rebound that led into that valley (10 - 50 = -40). A stroke's velocity is
        // searched from its first sample up to but not including its last: the compression covers
        // index 3 only, giving -3 at travel 10, and the rebound index 2 only, giving 9 at travel
        // 50.
        QTest::newRow("0 10 50 10 60 20 30: +50 then -40")
            << SeriesVector{0, 10, 50, 10, 60, 20, 30} << v7 << false << SeriesVector{50, -40}
            << SeriesVector{-3, 9} << SeriesVector{10, 50};
        // The compression runs from index 6 to 8, and the larger of 200 and 500 is found at travel
        // 50. The rebound runs from index 3 to 6 and takes the smallest velocity: -300 occurs at
        // indices 4 and 5, and the first of them gives position 60.
        QTest::newRow("peak velocities over the stroke's samples, ties keep the first")
            << SeriesVector{0, 10, 40, 80, 60, 30, 20, 50, 90, 70, 40, 60}
            << SeriesVector{0, 0, 0, -100, -300, -300, 200, 500, 0, 0, 0, 0} << false << SeriesVector{70, -60}
            << SeriesVector{500, -300} << SeriesVector{50, 60};
        QTest::newRow("0 20 20 20 5 30 10 40: +25 then -15")
            << SeriesVector{0, 20, 20, 20, 5, 30, 10, 40} << SeriesVector{0, 1, 2, -7, 3, 4, 5, 6} << false
            << SeriesVector{25, -15} << SeriesVector{3, -7} << SeriesVector{5, 20};
        // The final fall to 0 has no sample after it, so it is no valley, and the peak at 60 is
        // left without one. That peak is dropped, and a single peak remaining is not enough to
        // form a pair.
        QTest::newRow("the last valley pending: no stroke")
            << SeriesVector{0, 10, 50, 10, 60, 0} << SeriesVector(6, 0.0) << false << SeriesVector{}
            << SeriesVector{} << SeriesVector{};
        // The whole run keeps strokes longer than 1, a selection also those of exactly 1. The same
        // travel therefore gives no strokes in this row and 1 and -1 in the next.
        QTest::newRow("a difference of 1: not over the whole run")
            << SeriesVector{0, 2, 1, 2, 1, 2} << SeriesVector(6, 0.0) << false << SeriesVector{}
            << SeriesVector{} << SeriesVector{};
        QTest::newRow("a difference of 1: counted over a selection")
            << SeriesVector{0, 2, 1, 2, 1, 2} << SeriesVector(6, 0.0) << true << SeriesVector{1, -1}
            << SeriesVector{} << SeriesVector{};
        QTest::newRow("all zero: no stroke") << SeriesVector(8, 0.0) << SeriesVector(8, 0.0) << false
                                             << SeriesVector{} << SeriesVector{} << SeriesVector{};
    }
    void strokes()
    {
        QFETCH(SeriesVector, travel);
        QFETCH(SeriesVector, velocity);
        QFETCH(bool, selection);
        QFETCH(SeriesVector, strokes);
        QFETCH(SeriesVector, maxVelocities);
        QFETCH(SeriesVector, positions);
        run()->header()->setSuspCount(1);
        ui()->setStrokeLengthMoreAccuracy(false);
        susp().travelPercent[0] = travel;
        // The tables give short series, so travel, velocity and time are all replaced for the
        // single suspension in use, with the time series sized to the travel.
        susp().velocity[0] = velocity;
        susp().velocityTime[0] = ramp(travel.size());
        StrokeLength *s = run()->strokeLength();
        const Literal::Layout l = Families::entry("stroke coarse").expected;
        if (selection) {
            // The stroke-length selection takes sample numbers, end not included, so 0 to
            // travel.size() covers the whole series. It fills only the selection histograms: the
            // per-stroke series belong to the whole run and must stay empty.
            Functions::runNow(s->prepareInRange(0, travel.size(), run()->choices()));
            QVERIFY(sameBits(s->strokeLengthDistSelection(0), Literal::histogram(strokes, 0, strokes.size(), l, false).values));
            QVERIFY(s->strokeLengths(0).isEmpty());
            return;
        }
        // Twice: the per-stroke series hold one entry per stroke, not two.
        Functions::runNow(s->prepareRun(run()->choices()));
        Functions::runNow(s->prepareRun(run()->choices()));
        QCOMPARE(s->strokeLengths(0), strokes);
        SeriesVector absolute;
        for (double d : strokes)
            absolute.append(std::fabs(d));
        QCOMPARE(s->strokeLengthsAbs(0), absolute);
        QCOMPARE(s->strokeMaxVelocities(0), maxVelocities);
        QCOMPARE(s->strokeMaxVelocityPositions(0), positions);
        QVERIFY(sameBits(s->strokeLengthDist(0), Literal::histogram(strokes, 0, strokes.size(), l, false).values));
        QVERIFY(sameBits(s->strokeLengthDistXAxis(0), Literal::histogram(strokes, 0, 0, l, false).xAxis));
        QCOMPARE(s->deepStrokeDist(0).size(), 7);
        if (strokes.isEmpty()) {
            // Without strokes the histograms are full-length zeros and not empty vectors. There
            // are no hits to divide by, so the percentages must come out as 0 and not as NaN.
            QCOMPARE(s->strokeLengthDist(0), SeriesVector(20, 0.0));
            QCOMPARE(s->deepStrokeDist(0), SeriesVector(7, 0.0));
            // The edges are the suspension's own, with or without a deep stroke.
            QCOMPARE(s->deepStrokeDistXAxis(0), SeriesVector({70, 75, 80, 85, 90, 95, 100}));
        }
    }

    // Deep strokes: compressions ending above the threshold, in 7 bins of 5 from it.
    void deepStrokes_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("suspension");
        QTest::addColumn<double>("peak");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<SeriesVector>("counts");
        QTest::newRow("percent: a peak at the threshold is not deep")
            << 0 << 1 << 0 << 70.0 << 70 << SeriesVector(7, 0.0);
        // The counts are plain numbers of strokes, not percentages. A peak on an inner edge counts
        // in the bins on both sides of it: 75 belongs to 70 to 75 and to 75 to 80, so one stroke
        // shows up twice.
        QTest::newRow("percent: D + 5 in bins 0 and 1") << 0 << 1 << 0 << 75.0 << 70
                                                       << SeriesVector{1, 1, 0, 0, 0, 0, 0};
        // 70 % of 160 is 112, so the edges are 112, 117, 122 and so on, and a peak of 120 falls in
        // the second bin. In the next row the edges 105, 110, 115, 120 put the same peak between
        // bins 2 and 3.
        QTest::newRow("mm suspension 1: 70 % of 160") << 1 << 1 << 0 << 120.0 << 112
                                                      << SeriesVector{0, 1, 0, 0, 0, 0, 0};
        QTest::newRow("mm suspension 2: 70 % of 150, on an edge") << 1 << 1 << 1 << 120.0 << 105
                                                                  << SeriesVector{0, 0, 1, 1, 0, 0, 0};
        QTest::newRow("mm wheel suspension 2: 70 % of the rear wheel travel 170")
            << 1 << 2 << 1 << 120.0 << 119 << SeriesVector{1, 0, 0, 0, 0, 0, 0};
        // The notes give travels for the front and rear only, so the third suspension has none to
        // take 70 % of. Its threshold is 0, and a peak of 4 already counts as deep.
        QTest::newRow("mm suspension 3: threshold 0") << 1 << 1 << 2 << 4.0 << 0
                                                      << SeriesVector{1, 0, 0, 0, 0, 0, 0};
        // The last bin holds every peak from its left edge up: a bottom-out past the travel.
        QTest::newRow("percent: 100 on the last edge") << 0 << 1 << 0 << 100.0 << 70
                                                       << SeriesVector{0, 0, 0, 0, 0, 1, 1};
        QTest::newRow("percent: 105") << 0 << 1 << 0 << 105.0 << 70 << SeriesVector{0, 0, 0, 0, 0, 0, 1};
        QTest::newRow("percent: 112, past the last bin's width") << 0 << 1 << 0 << 112.0 << 70
                                                                  << SeriesVector{0, 0, 0, 0, 0, 0, 1};
        QTest::newRow("mm suspension 1: 170 of a 160 mm fork") << 1 << 1 << 0 << 170.0 << 112
                                                               << SeriesVector{0, 0, 0, 0, 0, 0, 1};
    }
    void deepStrokes()
    {
        QFETCH(int, unit);
        QFETCH(int, type);
        QFETCH(int, suspension);
        QFETCH(double, peak);
        QFETCH(int, threshold);
        QFETCH(SeriesVector, counts);
        setNotes(160, 150, 170);
        run()->header()->setSuspCount(4);
        ui()->setSuspTravelUnit(unit);
        ui()->setSuspTravelType(type);
        // Three peaks are needed to get one counted compression. The last 0 is no valley because
        // nothing follows it, so the third peak is dropped; the two left enclose one valley, and
        // the rise from it to the second peak is the stroke counted.
        const SeriesVector travel{0, peak, 0, peak, 0, peak, 0};
        const size_t k = size_t(suspension);
        // The rows choose between percent, mm and wheel mm, so the same short travel goes into
        // each series they can read. The velocities and their time series are cut to the same
        // seven samples.
        susp().travelPercent[k] = travel;
        susp().travelMm[k] = travel;
        susp().wheelMm[k] = travel;
        susp().velocity[k] = SeriesVector(7, 0.0);
        susp().wheelVelocity[k] = SeriesVector(7, 0.0);
        susp().velocityTime[k] = ramp(7);
        StrokeLength *s = run()->strokeLength();
        Functions::runNow(s->prepareRun(run()->choices()));
        Functions::runNow(s->prepareInRange(0, 7, run()->choices()));
        // The whole run and a selection covering all seven samples must give the same counts, so
        // one expected row serves both.
        for (const QVector<double> *deep : {&s->deepStrokeDist(suspension), &s->deepStrokeDistSelection(suspension)})
            QCOMPARE(*deep, counts);
        // The suspension's own edges, whether a peak was deep or not: its bars are drawn on
        // them.
        SeriesVector edges;
        for (int j = 0; j < 7; ++j)
            edges.append(threshold + 5 * j);
        QCOMPARE(s->deepStrokeDistXAxis(suspension), edges);
        QCOMPARE(s->deepStrokeDistSelectionXAxis(suspension), edges);
    }

    void strokeMillimetreLayout()
    {
        // The axis is read for the rear suspension, whose own travel is 150, yet it starts at
        // -160: both share a layout that reaches to the larger suspension travel. The span from
        // -160 to 160 is 320 mm, which gives 320 / 100 = 3.2 and 320 / 20 = 16.
        setNotes(160, 150, 100);
        ui()->setSuspTravelUnit(Millim);
        StrokeLength *s = run()->strokeLength();
        for (bool fine : {true, false}) {
            ui()->setStrokeLengthMoreAccuracy(fine);
            Functions::runNow(s->prepareRun(run()->choices()));
            const QVector<double> &x = s->strokeLengthDistXAxis(1);
            QCOMPARE(x.size(), fine ? 100 : 20);
            QCOMPARE(x.first(), -160.0);
            // QCOMPARE on two doubles allows a tiny relative difference, which is needed here: the
            // fine step is the difference of two rounded edges and need not be exactly 3.2.
            QCOMPARE(x[1] - x[0], fine ? 3.2 : 16.0);
        }
    }

    // A travel in mm read from the percent one is searched in a copy of doubles as long as the
    // run: a block of the series allocator (given back to it, so kept while a read replaces a
    // run), with the same figures as that travel held as plain doubles.
    void strokesOfADerivedTravelReadACopyInSeriesMemory()
    {
        constexpr int Length = 200001; // more than a large block of doubles
        run()->header()->setSuspCount(1);
        ui()->setSuspTravelUnit(Millim);
        susp().travelPercent[0] = mixedSeries(Length, 0, 100, 5, 7);
        susp().velocity[0] = mixedSeries(Length, -4000, 4000, 50, 8);
        susp().velocityTime[0] = ramp(Length);
        // The scaled form describes each value as percent x 160 / 100 without holding the
        // products, so there are no plain doubles to point at. The check that doubles() is null
        // guards the premise: if it held them, the travel could be read in place and no copy would
        // be made.
        const StoredSeries derived = StoredSeries::scaled(StoredSeries(susp().travelPercent[0]), 160.0, 100.0);
        QVERIFY(!derived.doubles());
        StrokeLength *s = run()->strokeLength();

        // The first pass uses the same values as plain doubles. Its results are copied out because
        // the second pass overwrites them.
        susp().travelMm[0] = StoredSeries(derived.toSeries());
        Functions::runNow(s->prepareRun(run()->choices()));
        const QVector<double> lengths = s->strokeLengths(0);
        const QVector<double> dist = s->strokeLengthDist(0);
        const QVector<double> deep = s->deepStrokeDist(0);
        QVERIFY(lengths.size() > 1000);

        susp().travelMm[0] = derived;
        {
            // Blocks given back to the series allocator are kept while this object lives, which
            // makes them countable. The braces end that before the comparisons below, and both
            // counts must be taken inside them.
            KeptBlocks keep;
            const SeriesAllocator::Counts before = SeriesAllocator::counts();
            Functions::runNow(s->prepareRun(run()->choices()));
            const SeriesAllocator::Counts after = SeriesAllocator::counts();
            // Exactly one block comes back, from the one suspension in use. It has to hold the
            // whole run, 200001 doubles or 1600008 bytes; a copy made outside the series allocator
            // would leave the count unchanged.
            QCOMPARE(after.keptBlocks - before.keptBlocks, 1);
            QVERIFY(after.keptBytes - before.keptBytes >= size_t(Length) * sizeof(double));
        }
        QVERIFY(sameBits(s->strokeLengths(0), lengths));
        QVERIFY(sameBits(s->strokeLengthDist(0), dist));
        QVERIFY(sameBits(s->deepStrokeDist(0), deep));
    }

    // Whole run and selection over long mixed series: the histogram of the strokes found, in
    // the literal rule's bits, hide zero on.
    void strokeHistogramsMatchLiteral()
    {
        StrokeLength *s = run()->strokeLength();
        s->setHideZero(true);
        ui()->setStrokeLengthMoreAccuracy(false);
        Functions::runNow(s->prepareRun(run()->choices()));
        Functions::runNow(s->prepareInRange(1000, 4000, run()->choices()));
        const Literal::Layout l = Families::entry("stroke coarse").expected;
        for (int i = 0; i < 2; ++i) {
            const QVector<double> &strokes = s->strokeLengths(i);
            QVERIFY(strokes.size() > 100);
            QVERIFY(sameBits(s->strokeLengthDist(i), Literal::histogram(strokes, 0, strokes.size(), l, true).values));
            // Bins 9 and 10 are the middle two of the 20, on either side of 0, and hide zero sets
            // them to 0. Short strokes fall there and would otherwise dwarf the rest.
            QCOMPARE(s->strokeLengthDist(i)[9], 0.0);
            QCOMPARE(s->strokeLengthDist(i)[10], 0.0);
            QCOMPARE(s->strokeMaxVelocities(i).size(), strokes.size());
            QCOMPARE(s->strokeMaxVelocityPositions(i).size(), strokes.size());
            // The selection's strokes: those of the slice, found on the slice.
            const SeriesVector slice = susp().travelPercent[size_t(i)].mid(1000, 3000);
            QVector<int> p;
            QVector<int> q;
            s->findTurningPoints(slice.toVector(), &p, &q);
            // A last peak with no valley after it is dropped before pairing, as the table in
            // strokes_data() expects. Then each valley q[m] lies between p[m] and p[m + 1].
            if (q.size() < p.size())
                p.removeLast();
            SeriesVector local;
            for (int m = 0; m + 1 < p.size(); ++m) {
                for (double d : {slice[p[m + 1]] - slice[q[m]], slice[q[m]] - slice[p[m]]}) {
                    // The limit includes 1 here because these are the strokes of a selection. A
                    // difference that is NaN fails the comparison and is left out.
                    if (std::fabs(d) >= 1)
                        local.append(d);
                }
            }
            QVERIFY(sameBits(s->strokeLengthDistSelection(i), Literal::histogram(local, 0, local.size(), l, true).values));
        }
    }

    // A travel held in another form (mm read from a scaled series) gives the figures of the same
    // values held as plain doubles, read in place: whole run (lengths, peak velocities and
    // their positions included) and selections, odd, empty and reaching the run's end.
    void strokesOfDerivedTravel_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::newRow("a slice") << 1000 << 4000;
        QTest::newRow("odd ends") << 1 << 3002;
        QTest::newRow("to the end") << 2501 << 5000;
        // Only sample 4999 is left of this range once it is cut to the run, too little for a
        // stroke. Together with the two rows that select nothing, it checks that a derived travel
        // is cut exactly as plain doubles are.
        QTest::newRow("past the end") << 4999 << 7000;
        QTest::newRow("whole") << 0 << 5000;
        QTest::newRow("empty") << 500 << 500;
        QTest::newRow("beyond the run") << 6000 << 6500;
    }
    void strokesOfDerivedTravel()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        setNotes(160, 150, 100);
        ui()->setSuspTravelUnit(Millim);
        ui()->setStrokeLengthMoreAccuracy(false);
        StrokeLength *s = run()->strokeLength();
        s->setHideZero(true);
        std::array<StoredSeries, 2> derived;
        for (int i = 0; i < 2; ++i) {
            // Values of 0 to 100 times 1.6 give a travel of 0 to 160 mm, matching the front travel
            // in the notes. Each suspension has its own seed, so swapping the two would show.
            derived[size_t(i)] = StoredSeries::scaled(StoredSeries(mixedSeries(5000, 0, 100, 8, 70 + i)), 1.6, 1.0);
            QVERIFY(!derived[size_t(i)].doubles());
        }
        // The same values held as plain doubles first: the oracle.
        for (int i = 0; i < 2; ++i)
            susp().travelMm[size_t(i)] = derived[size_t(i)].toSeries();
        Functions::runNow(s->prepareRun(run()->choices()));
        Functions::runNow(s->prepareInRange(start, end, run()->choices()));
        // Holds copies and not references, because the second pass writes its results over the
        // first.
        struct Figures
        {
            QVector<double> lengths, velocities, positions, dist, deep, selection, deepSelection;
        };
        std::array<Figures, 2> plain;
        for (int i = 0; i < 2; ++i) {
            plain[size_t(i)] = {s->strokeLengths(i), s->strokeMaxVelocities(i), s->strokeMaxVelocityPositions(i),
                                s->strokeLengthDist(i), s->deepStrokeDist(i), s->strokeLengthDistSelection(i),
                                s->deepStrokeDistSelection(i)};
            QVERIFY(plain[size_t(i)].lengths.size() > 100);
        }
        // Only the form of the travel changes between the passes; notes, choices, velocities and
        // range stay as they were. Any difference in the bits must then come from how the derived
        // form is read.
        for (int i = 0; i < 2; ++i)
            susp().travelMm[size_t(i)] = derived[size_t(i)];
        Functions::runNow(s->prepareRun(run()->choices()));
        Functions::runNow(s->prepareInRange(start, end, run()->choices()));
        for (int i = 0; i < 2; ++i) {
            const Figures &e = plain[size_t(i)];
            QVERIFY(sameBits(s->strokeLengths(i), e.lengths));
            QVERIFY(sameBits(s->strokeMaxVelocities(i), e.velocities));
            QVERIFY(sameBits(s->strokeMaxVelocityPositions(i), e.positions));
            QVERIFY(sameBits(s->strokeLengthDist(i), e.dist));
            QVERIFY(sameBits(s->deepStrokeDist(i), e.deep));
            QVERIFY(sameBits(s->strokeLengthDistSelection(i), e.selection));
            QVERIFY(sameBits(s->deepStrokeDistSelection(i), e.deepSelection));
        }
    }

    void runningSums_data()
    {
        QTest::addColumn<SeriesVector>("source");
        QTest::addColumn<SeriesVector>("sums");
        // Each entry adds the size of the next step whatever its direction: 10, 5, 0 and 15 add up
        // to 10, 15, 15, 30. Five samples give four sums, and a single sample gives none.
        QTest::newRow("0 10 5 5 20") << SeriesVector{0, 10, 5, 5, 20} << SeriesVector{10, 15, 15, 30};
        QTest::newRow("one sample") << SeriesVector{3} << SeriesVector{};
        QTest::newRow("empty") << SeriesVector{} << SeriesVector{};
    }
    void runningSums()
    {
        QFETCH(SeriesVector, source);
        QFETCH(SeriesVector, sums);
        QCOMPARE(IncrementalCharts::runningSum(source.constData(), source.size()), sums);
    }

    // Which series each suspension sums, by run mode and travel choice.
    void suspensionIncrements_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QStringList>("sources");
        // The travel choice applies to the suspensions the mode has: three in QUAD, two in MTB,
        // four in CAR. The rest use the suspension travel in percent, and a mode that is not
        // recognised uses it for all four.
        QTest::newRow("QUAD, wheel, mm") << "QUAD" << 2 << 1
                                         << QStringList{"wheelMm", "wheelMm", "wheelMm", "travelPercent"};
        QTest::newRow("MTB, suspension, mm")
            << "MTB" << 1 << 1 << QStringList{"travelMm", "travelMm", "travelPercent", "travelPercent"};
        QTest::newRow("CAR, no type, percent")
            << "CAR" << 0 << 0 << QStringList{"wheelPercent", "wheelPercent", "wheelPercent", "wheelPercent"};
        QTest::newRow("mtb in lower case: percent everywhere")
            << "mtb" << 2 << 1 << QStringList{"travelPercent", "travelPercent", "travelPercent", "travelPercent"};
    }
    void suspensionIncrements()
    {
        QFETCH(QString, mode);
        QFETCH(int, type);
        QFETCH(int, unit);
        QFETCH(QStringList, sources);
        run()->header()->headerData()->setJolMode(mode);
        ui()->setSuspTravelType(type);
        ui()->setSuspTravelUnit(unit);
        run()->header()->setSuspCount(4);
        IncrementalCharts *inc = run()->incrementalCharts();
        inc->computeSuspensionIncrements(run()->choices());
        const SuspensionData &s = susp();
        for (int i = 0; i < 4; ++i) {
            const QString &name = sources[i];
            const SeriesVector series = name == "travelPercent" ? s.travelPercent[size_t(i)]
                : name == "travelMm"                               ? s.travelMm[size_t(i)].toSeries()
                : name == "wheelPercent"                           ? s.wheelPercent[size_t(i)].toSeries()
                                                                   : s.wheelMm[size_t(i)].toSeries();
            SeriesVector expected;
            double sum = 0;
            for (int k = 0; k + 1 < series.size(); ++k) {
                sum += std::fabs(series[k + 1] - series[k]);
                expected.append(sum);
            }
            // The series contain NaN, and from the first one on each sum is NaN as well. NaN is
            // not equal to itself, so only a comparison of the bits can match these entries.
            QVERIFY2(sameBits(inc->suspensionIncrements(i), expected), qPrintable(name));
        }
    }

    // Sums read from many threads at once, several readers per sum, equal the in-order running
    // sum of the series taken, bit for bit, for every reader; so do those made again after the
    // series are taken again.
    void suspensionIncrementsReadSideBySide_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("empty") << 0;
        QTest::newRow("one sample") << 1;
        QTest::newRow("two samples") << 2;
        QTest::newRow("odd length") << 4999;
        QTest::newRow("long") << 100003;
    }
    void suspensionIncrementsReadSideBySide()
    {
        QFETCH(int, length);
        fillSuspensions(length);
        run()->header()->setSuspCount(4);
        IncrementalCharts *inc = run()->incrementalCharts();
        const SuspensionData &s = susp();
        // The second round takes the same series again, so the sums have to be made anew and still
        // agree.
        for (int round = 0; round < 2; ++round) {
            inc->computeSuspensionIncrements(run()->choices());
            // Four readers for each suspension, each keeping what it read.
            std::vector<std::pair<int, SeriesVector>> readers;
            // Sixteen readers over four suspensions, so four of them ask for the same sum and may
            // do so at the same moment.
            for (int k = 0; k < 16; ++k)
                readers.emplace_back(k % 4, SeriesVector());
            // Each call writes only to its own pair, and blockingMap returns once all are done.
            // The checks stay outside the lambda because QVERIFY and QCOMPARE leave the function
            // they stand in when they fail, which inside it would end one reader and not the test.
            QtConcurrent::blockingMap(readers, [inc](std::pair<int, SeriesVector> &reader) {
                reader.second = inc->suspensionIncrements(reader.first);
            });
            for (size_t k = 0; k < readers.size(); ++k) {
                const int channel = readers[k].first;
                const SeriesVector &read = readers[k].second;
                // MTB: the first two follow the choice (suspension, percent), the others use percent too.
                const SeriesVector &source = s.travelPercent[size_t(channel)];
                const SeriesVector expected = IncrementalCharts::runningSum(source.constData(), source.size());
                QCOMPARE(read.size(), std::max(0, length - 1));
                QVERIFY2(sameBits(read, expected), qPrintable(QStringLiteral("reader %1, round %2").arg(k).arg(round)));
                // After the reads, the sums held by the object must be the ones the readers
                // received, not a partial or separate version.
                QVERIFY(sameBits(inc->heldSuspensionIncrements(channel), expected));
            }
        }
    }

    // A new read of the run empties every result, the hide-zero flags stay.
    void newReadEmptiesResults()
    {
        PositionDistribution *p = run()->positionDistribution();
        StrokeLength *s = run()->strokeLength();
        p->setHideZero(true);
        s->setHideZero(true);
        Functions::runNow(p->prepareRun(run()->choices()));
        Functions::runNow(s->prepareRun(run()->choices()));
        run()->incrementalCharts()->computeSuspensionIncrements(run()->choices());
        // Without this check the test could pass on results that were never computed.
        QVERIFY(!p->runValues(0).isEmpty() && !s->strokeLengths(0).isEmpty());
        // No event loop runs between this signal and the checks, so the results have to be emptied
        // by the time the emit returns.
        Q_EMIT run()->controller()->startLoadingFile();
        // Goes over all four suspensions although only two were computed, as none may be left with
        // values from the run before.
        for (int c = 0; c < 4; ++c) {
            QVERIFY(p->runValues(c).isEmpty() && p->runXAxis(c).isEmpty());
            QVERIFY(s->strokeLengths(c).isEmpty() && s->strokeLengthDist(c).isEmpty() && s->deepStrokeDist(c).isEmpty());
            QVERIFY(run()->incrementalCharts()->suspensionIncrements(c).isEmpty());
        }
        QVERIFY(p->hideZero());
        QVERIFY(s->hideZero());
    }
};

} // namespace tst_suspensiondistributions
using tst_suspensiondistributions::TestSuspensionDistributions;

// Expands to a main() that creates the application object and runs the private slots of the class.
// The class is declared in a source file, so the moc output included below is what supplies its
// meta-object code, and the build fails to link without it.
QTEST_MAIN(TestSuspensionDistributions)
#include "tst_suspensiondistributions.moc"

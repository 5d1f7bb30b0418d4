/*
 * Pins down the suspension calculation step by step: choosing and subtracting a zero, settling the
 * start, converting between fractions, percent and millimetres, then rates, spike removal,
 * polynomials and the lookup of sensor lengths and travels. Most steps have a data slot whose rows
 * carry input and expected output, fetched by name in the slot that calls the function. The
 * vectors are small enough to work out by hand, and many rows sit right on a limit. The lookup
 * tests share the numbers built by sections().
 */
#include "support/seriestest.h"
#include "channels/suspensioncalc.h"
#include "core/settings.h"
#include "runfile/runinformations.h"

#include <QtTest>

#include <cmath>

using namespace SuspensionCalc;
using Vec = SeriesVector;
using Coefficients = QVector<double>;
using Four = std::array<double, 4>;

// QFETCH and addColumn pass values through QVariant, which needs the type declared as a metatype.
Q_DECLARE_METATYPE(SuspensionCalc::ZeroKind)
Q_DECLARE_METATYPE(Four)

namespace {
// 0.1 .. n/10 descending to a low point at index low, then rising again.
Vec valley(int n, int low, double lowValue)
{
    // Values grow by 0.001 per step away from low: in valley(300, 120, 0.25) sample 7 is 1.113. An
    // index outside the vector leaves no special low value.
    Vec v(n);
    for (int k = 0; k < n; ++k)
        v[k] = 1.0 + std::abs(k - low) * 0.001;
    if (low >= 0 && low < n)
        v[low] = lowValue;
    return v;
}

// The first number of a section is the sensor length expected for V3 firmware, the second the
// maximum travel before truncation, so 160.9 becomes 160. The third appears in no expected result,
// so reading the wrong number shows up.
NotesSections sections()
{
    NotesSections s;
    s[0] = {200.0, 160.9, 170.0};
    s[1] = {75.0, 65.2, 150.0};
    s[2] = {190.0, 140.0, 130.0};
    s[3] = {70.0, 55.0, 120.0};
    return s;
}
} // namespace

// The per-sample rules of the suspension travel calculation, on small vectors.
class TestSuspensionCalc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zero_data()
    {
        QTest::addColumn<Vec>("values");
        QTest::addColumn<int>("manualIndex");
        QTest::addColumn<bool>("hardware");
        QTest::addColumn<double>("hardwareZero");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("expected");

        const Vec run300 = valley(300, 120, 0.25);
        // A manual index of 2 or more wins even when a hardware zero exists. Past the end it falls
        // back to the last sample, here 299.
        QTest::newRow("software zero") << run300 << 7 << true << 0.5 << int(ZeroKind::Software) << run300[7];
        QTest::newRow("software zero at 2") << run300 << 2 << false << 0.0 << int(ZeroKind::Software) << run300[2];
        QTest::newRow("software zero past the end: last sample")
            << run300 << 300 << false << 0.0 << int(ZeroKind::Software) << run300[299];
        QTest::newRow("index 1 is no manual zero: hardware")
            << run300 << 1 << true << 0.5 << int(ZeroKind::Hardware) << 0.5;
        QTest::newRow("index 0 is no manual zero: hardware")
            << run300 << 0 << true << 0.5 << int(ZeroKind::Hardware) << 0.5;
        QTest::newRow("hardware zero of 0 is used, not the automatic one")
            << run300 << -1 << true << 0.0 << int(ZeroKind::Hardware) << 0.0;
        // Index -1 without hardware searches samples 50 to n - 51, which is 50 to 249 for 300
        // samples.
        QTest::newRow("automatic: smallest away from the ends")
            << run300 << -1 << false << 0.0 << int(ZeroKind::Automatic) << 0.25;
        // The -3.0 at sample 49 is just outside the search, so the nearest sample inside, number
        // 50 with 1.001, is the smallest.
        QTest::newRow("automatic ignores the first 50")
            << valley(300, 49, -3.0) << -1 << false << 0.0 << int(ZeroKind::Automatic) << valley(300, 49, -3.0)[50];
        QTest::newRow("automatic takes sample 50")
            << valley(300, 50, -3.0) << -1 << false << 0.0 << int(ZeroKind::Automatic) << -3.0;
        QTest::newRow("automatic takes sample n - 51")
            << valley(300, 249, -3.0) << -1 << false << 0.0 << int(ZeroKind::Automatic) << -3.0;
        QTest::newRow("automatic ignores the last 50")
            << valley(300, 250, -3.0) << -1 << false << 0.0 << int(ZeroKind::Automatic) << valley(300, 250, -3.0)[249];
        // With 100 samples the range would run from 50 to 49 and is empty, so sample 50 is taken
        // although -3.0 lies at 10. Below 51 samples there is no sample 50, and the whole vector
        // is searched.
        QTest::newRow("automatic, 100 samples: sample 50")
            << valley(100, 10, -3.0) << -1 << false << 0.0 << int(ZeroKind::Automatic) << valley(100, 10, -3.0)[50];
        QTest::newRow("automatic, 60 samples: sample 50")
            << valley(60, 55, -3.0) << -1 << false << 0.0 << int(ZeroKind::Automatic) << valley(60, 55, -3.0)[50];
        QTest::newRow("automatic, 30 samples: smallest of all")
            << valley(30, 3, -3.0) << -1 << false << 0.0 << int(ZeroKind::Automatic) << -3.0;
        QTest::newRow("automatic, empty") << Vec() << -1 << false << 0.0 << int(ZeroKind::Automatic) << 0.0;
        // Only -1 asks for the automatic zero; index 0 or -5 without hardware gives kind None and
        // the value 0.
        QTest::newRow("index 0 without hardware: none") << run300 << 0 << false << 0.0 << int(ZeroKind::None) << 0.0;
        QTest::newRow("index below -1: none") << run300 << -5 << false << 0.0 << int(ZeroKind::None) << 0.0;
    }
    void zero()
    {
        QFETCH(Vec, values);
        QFETCH(int, manualIndex);
        QFETCH(bool, hardware);
        QFETCH(double, hardwareZero);
        QFETCH(int, kind);
        QFETCH(double, expected);
        const Zero z = chooseZero(values, manualIndex, hardware, hardwareZero);
        QCOMPARE(int(z.kind), kind);
        QCOMPARE(z.value, expected);
    }

    void travelNeverNegative()
    {
        Vec v{0.1, 0.3, 0.2999999, 0.7};
        subtractZero(v, 0.3);
        QCOMPARE(v[0], 0.0);
        // Comparing with 0.0 also passes for -0.0, so the sign bit needs its own check.
        QVERIFY(!std::signbit(v[0]));
        QCOMPARE(v[1], 0.0);
        QCOMPARE(v[2], 0.0);
        QVERIFY(!std::signbit(v[2]));
        QCOMPARE(v[3], 0.7 - 0.3);
    }

    void settle_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("settled");
        QTest::newRow("31 samples") << 31 << true;
        QTest::newRow("500 samples") << 500 << true;
        QTest::newRow("30 samples: no sample 30") << 30 << false;
        QTest::newRow("empty") << 0 << false;
    }
    void settle()
    {
        QFETCH(int, n);
        QFETCH(bool, settled);
        Vec v(n);
        for (int k = 0; k < n; ++k)
            v[k] = k;
        Vec expected = v;
        // The samples form a ramp, so sample 30 holds 30.0 and the first 30 samples take that
        // value. With exactly 30 samples index 30 does not exist and the vector stays as it was.
        if (settled)
            std::fill(expected.begin(), expected.begin() + 30, 30.0);
        settleStart(v, 30);
        QCOMPARE(v, expected);
    }

    void percentAndMillimetres()
    {
        // 0.5 of the sensor above the zero, sensor 75 mm, travel 150 mm: 25 % and 37.5 mm.
        Vec v{0.5, 0.0, 1.0};
        fractionToPercent(v, 150.0, 75.0);
        QCOMPARE(v, (Vec{25.0, 0.0, 50.0}));
        // Starts with one element to show that the output is resized to the three inputs.
        Vec mm{1.0};
        percentToMm(v, 150.0, mm);
        QCOMPARE(mm, (Vec{37.5, 0.0, 75.0}));
        // Evaluated as ((p / max) * length) * 100, the order gives these bits.
        Vec odd{0.1};
        fractionToPercent(odd, 7.0, 3.0);
        QCOMPARE(odd[0], ((0.1 / 7.0) * 3.0) * 100.0);
    }

    void rate_data()
    {
        QTest::addColumn<Vec>("y");
        QTest::addColumn<Vec>("t");
        QTest::addColumn<double>("divisor");
        QTest::addColumn<Vec>("expected");
        // Each step is (y[k+1] - y[k]) / (t[k+1] - t[k]) / divisor, for example (3 - 1) / 0.5 = 4.
        // The last sample has no successor and gets 0.
        QTest::newRow("forward difference, last 0")
            << Vec{0, 1, 3, 6} << Vec{0, 0.5, 1.0, 1.5} << 1.0 << Vec{2, 4, 6, 0};
        QTest::newRow("equal time stamps give 0")
            << Vec{0, 1, 3, 6} << Vec{0, 0.5, 0.5, 1.0} << 1.0 << Vec{2, 0, 6, 0};
        QTest::newRow("acceleration in m/s2") << Vec{0, 1000, 3000} << Vec{0, 1, 2} << 1000.0 << Vec{1, 2, 0};
        QTest::newRow("one sample") << Vec{4} << Vec{0} << 1.0 << Vec{0};
        QTest::newRow("empty") << Vec() << Vec() << 1.0 << Vec();
        // Two time stamps for three values leave two results, the second being the final 0.
        QTest::newRow("shorter time: common length") << Vec{0, 1, 2} << Vec{0, 1} << 1.0 << Vec{1, 0};
    }
    void rate()
    {
        QFETCH(Vec, y);
        QFETCH(Vec, t);
        QFETCH(double, divisor);
        QFETCH(Vec, expected);
        // Six stale values, longer than any row, must be both overwritten and cut off.
        Vec out{99, 99, 99, 99, 99, 99};
        forwardRate(y, t, divisor, out);
        QCOMPARE(out, expected);
    }

    void spikes_data()
    {
        QTest::addColumn<Vec>("values");
        QTest::addColumn<double>("high");
        QTest::addColumn<Vec>("expected");
        QTest::newRow("limits themselves stay") << Vec{0, -5000, 10000, 0} << 10000.0 << Vec{0, -5000, 10000, 0};
        // A value beyond a limit becomes the mean of its neighbours: (10 + 30) / 2 = 20.
        QTest::newRow("rebound spike") << Vec{10, -5000.5, 30, 0} << 10000.0 << Vec{10, 20, 30, 0};
        QTest::newRow("compression spike") << Vec{10, 10000.5, 30, 0} << 10000.0 << Vec{10, 20, 30, 0};
        QTest::newRow("ends never replaced") << Vec{-9000, 1, 20000} << 10000.0 << Vec{-9000, 1, 20000};
        // The repaired sample serves as left neighbour of the next: (0 + 20000) / 2 = 10000, then
        // (10000 + 40) / 2 = 5020. Working from a copy or from the right would give other numbers.
        QTest::newRow("run of spikes, left to right")
            << Vec{0, 20000, 20000, 40} << 10000.0 << Vec{0, 10000, 5020, 40};
        QTest::newRow("shock limit 9500") << Vec{0, 9500, 9500.5, 100} << 9500.0 << Vec{0, 9500, 4800, 100};
        QTest::newRow("two samples untouched") << Vec{20000, 20000} << 10000.0 << Vec{20000, 20000};
    }
    void spikes()
    {
        QFETCH(Vec, values);
        QFETCH(double, high);
        QFETCH(Vec, expected);
        removeSpikes(values, -5000.0, high);
        QCOMPARE(values, expected);
    }

    void polynomial_data()
    {
        QTest::addColumn<Vec>("x");
        QTest::addColumn<Coefficients>("c");
        QTest::addColumn<Vec>("expected");
        // Coefficients run from the lowest power up, so {1, 0.5, 0.25} at x = 2 is 1 + 1 + 1 = 3.
        QTest::newRow("(0, 2) doubles") << Vec{0, 1.5, 20} << Coefficients{0, 2} << Vec{0, 3, 40};
        QTest::newRow("single coefficient 5") << Vec{0, 7, 20} << Coefficients{5} << Vec{5, 5, 5};
        QTest::newRow("x^0 is 1 at x = 0") << Vec{0} << Coefficients{3, 1, 1} << Vec{3};
        QTest::newRow("quadratic") << Vec{2, 3} << Coefficients{1, 0.5, 0.25} << Vec{3, 1 + 1.5 + 2.25};
        QTest::newRow("no coefficient") << Vec{1, 2} << Coefficients() << Vec{0, 0};
    }
    void polynomial()
    {
        QFETCH(Vec, x);
        QFETCH(Coefficients, c);
        QFETCH(Vec, expected);
        Vec out;
        evaluatePolynomial(x, c, out);
        QCOMPARE(out, expected);
    }

    void straightRatio()
    {
        // Wheel travel 150 mm, shock travel 50 mm: 20 mm at the shock is 60 mm and 40 %.
        Vec mm;
        evaluatePolynomial(Vec{20, 20}, Coefficients{0, 150 / 50.0}, mm);
        QCOMPARE(mm, (Vec{60, 60}));
        Vec percent;
        mmToPercent(mm, 150, percent);
        QCOMPARE(percent, (Vec{40, 40}));
    }

    void wholeMm_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("truncates") << 65.9 << 65;
        QTest::newRow("toward zero") << -3.7 << -3;
        // Converting NaN, infinity or 1e20 to int is undefined in C++, so these must yield 0
        // before any cast.
        QTest::newRow("NaN") << qQNaN() << 0;
        QTest::newRow("infinite") << qInf() << 0;
        QTest::newRow("too large") << 1e20 << 0;
    }
    void wholeMm()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(wholeMillimetres(value), expected);
    }

    void lengths_data()
    {
        // Expected V2 lengths are read from the same Settings object the test passes in, so the
        // rows hold whatever values it has.
        const Settings &st = *Settings::instance();
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("fw");
        QTest::addColumn<Four>("expected");
        QTest::addColumn<bool>("matched");
        using namespace RunInformations_NS;
        for (int fw : {int(V2_0), int(V2_X)}) {
            const QByteArray g = fw == V2_0 ? "V2.0 " : "V2.X ";
            QTest::newRow(g + "MTB") << "MTB" << fw
                                     << Four{{double(st.forkSensorLength_MTB()), double(st.shockSensorLength_MTB()), 0, 0}} << true;
            QTest::newRow(g + "MX") << "MX" << fw
                                    << Four{{double(st.forkSensorLength_MX()), double(st.shockSensorLength_MX()), 0, 0}} << true;
            QTest::newRow(g + "QUAD") << "QUAD" << fw
                                      << Four{{double(st.frontLeftSensorLength_Quad()), double(st.frontRightSensorLength_Quad()),
                                               double(st.rearSensorLength_Quad()), 0}}
                                      << true;
            QTest::newRow(g + "CAR") << "CAR" << fw
                                     << Four{{double(st.frontLeftSensorLength_Car()), double(st.frontRightSensorLength_Car()),
                                              double(st.rearLeftSensorLength_Car()), double(st.rearRightSensorLength_Car())}}
                                     << true;
            QTest::newRow(g + "other type") << "OPEN" << fw << Four{{0, 0, 0, 0}} << false;
        }
        // V3 lengths come from the sections instead: QUAD uses the first three and CAR all four,
        // while unused places stay 0.
        for (int fw : {int(V3_X), int(V3_X_PRO)}) {
            const QByteArray g = fw == V3_X ? "V3 " : "V3 PRO ";
            QTest::newRow(g + "MTB") << "MTB" << fw << Four{{200, 75, 0, 0}} << true;
            QTest::newRow(g + "MX") << "MX" << fw << Four{{200, 75, 0, 0}} << true;
            QTest::newRow(g + "QUAD") << "QUAD" << fw << Four{{200, 75, 190, 0}} << true;
            QTest::newRow(g + "CAR") << "CAR" << fw << Four{{200, 75, 190, 70}} << true;
            QTest::newRow(g + "lower case") << "mtb" << fw << Four{{0, 0, 0, 0}} << false;
        }
        // A known type is not enough: this firmware value finds no lengths even for MTB.
        QTest::newRow("timing device") << "MTB" << int(ZurozaV1_1) << Four{{0, 0, 0, 0}} << false;
    }
    void lengths()
    {
        QFETCH(QString, type);
        QFETCH(int, fw);
        QFETCH(Four, expected);
        QFETCH(bool, matched);
        // Starts as the opposite of the expected answer, so the test fails if the function never
        // writes it.
        bool found = !matched;
        QCOMPARE(sensorLengths(runModeFromText(type), fw, sections(), *Settings::instance(), &found), expected);
        QCOMPARE(found, matched);
    }

    void travels_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<Four>("expected");
        QTest::addColumn<bool>("matched");
        QTest::newRow("MTB") << "MTB" << Four{{160, 65, 0, 0}} << true;
        QTest::newRow("MX") << "MX" << Four{{160, 65, 0, 0}} << true;
        // Both front wheels share section 0 and the rear uses section 1, unlike the V3 sensor
        // lengths, which have a section per wheel.
        QTest::newRow("QUAD: sections 0, 0, 1") << "QUAD" << Four{{160, 160, 65, 0}} << true;
        QTest::newRow("CAR: sections 0, 0, 1, 1") << "CAR" << Four{{160, 160, 65, 65}} << true;
        QTest::newRow("other") << "HALTRIVE" << Four{{0, 0, 0, 0}} << false;
    }
    void travels()
    {
        QFETCH(QString, type);
        QFETCH(Four, expected);
        QFETCH(bool, matched);
        bool found = !matched;
        QCOMPARE(maxTravels(runModeFromText(type), sections(), &found), expected);
        QCOMPARE(found, matched);
    }

    void usableLengths()
    {
        // A usable length is finite and above zero; zero itself is refused.
        QVERIFY(usableLength(0.5));
        QVERIFY(!usableLength(0.0));
        QVERIFY(!usableLength(-10.0));
        QVERIFY(!usableLength(qQNaN()));
        QVERIFY(!usableLength(qInf()));
    }
};

QTEST_GUILESS_MAIN(TestSuspensionCalc)
#include "tst_suspensioncalc.moc"

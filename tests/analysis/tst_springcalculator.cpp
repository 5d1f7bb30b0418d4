/*
 * Sets inputs on a SpringCalculator, calls calculate() and compares the rate it leaves in N/mm and
 * lb/in, the recommendation on a 25 lb/in grid and the lists of inputs that stopped a rate. The
 * rounding and its one-step options are static, so they are tested without an object. A rate that
 * cannot be given is a non-finite number while zero stands for no calculation yet, which is why
 * the tests ask std::isfinite. The table-driven tests write the inputs by property name in one
 * fixed order.
 */
#include "analysis/springcalculator.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

class TestSpringCalculator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zerosBeforeTheFirstCalculation()
    {
        SpringCalculator calc;
        QCOMPARE(calc.calcSpringRate_Nmm(), 0.0);
        QCOMPARE(calc.calcSpringRate_lbIn(), 0.0);
        QCOMPARE(calc.recommendedSpringRate(), 0.0);
        // Zero passes through the options as "no rate yet" and is not lifted onto the grid,
        // although optionUp(200) gives 225.
        QCOMPARE(SpringCalculator::optionUp(0), 0.0);
        QCOMPARE(SpringCalculator::optionDown(0), 0.0);
    }

    // The rate of 467.45 lb/in lies between 450 and 475, so 475 is recommended and the options lie
    // one step of 25 to each side, at 500 and 450.
    void referenceBike()
    {
        SpringCalculator calc;
        calc.setRiderWeight(80);
        calc.setBikeWeight(15);
        calc.setChainstayLength(430);
        calc.setWheelbase(1200);
        calc.setWheelTravel(150);
        calc.setShockStroke(60);
        calc.setPreload(1);
        calc.setDesiredSag(30);
        // Made after the setters, so the count holds what calculate() emits and nothing from
        // filling in the inputs.
        QSignalSpy recommended(&calc, &SpringCalculator::recommendedSpringRateChanged);
        calc.calculate();
        // Compared as text with two decimals, so later digits of the floating-point result do not
        // matter.
        QCOMPARE(QString::number(calc.calcSpringRate_Nmm(), 'f', 2), QStringLiteral("81.87"));
        QCOMPARE(QString::number(calc.calcSpringRate_lbIn(), 'f', 2), QStringLiteral("467.45"));
        QCOMPARE(calc.recommendedSpringRate(), 475.0);
        QCOMPARE(SpringCalculator::optionUp(475), 500.0);
        QCOMPARE(SpringCalculator::optionDown(475), 450.0);
        QCOMPARE(recommended.count(), 1);
        calc.calculate(); // same inputs: no change signal
        QCOMPARE(recommended.count(), 1);
    }

    void gridAndOptions_data()
    {
        QTest::addColumn<double>("lbIn");
        QTest::addColumn<double>("recommended");
        QTest::addColumn<double>("up");
        QTest::addColumn<double>("down");
        // The recommendation lies strictly above the rate: 400 is already a multiple of 25 and
        // still gives 425.
        QTest::newRow("multiple of 25 goes up") << 400.0 << 425.0 << 450.0 << 400.0;
        // One step up from 500 would be 525, but the options stop at 500, so up equals the
        // recommendation.
        QTest::newRow("upper limit") << 480.0 << 500.0 << 500.0 << 475.0;
        // One step down from 225 would be 200, but the options stop at 225, so down equals the
        // recommendation.
        QTest::newRow("lower limit") << 210.0 << 225.0 << 250.0 << 225.0;
        // Past the grid the steps never cross the recommendation.
        QTest::newRow("heavy rider, above the grid") << 730.0 << 750.0 << 750.0 << 725.0;
        // Holding the upward option to 500 would put it below the recommended 525, so it stays at
        // 525. The downward option still moves one step, to 500.
        QTest::newRow("just above the grid") << 505.0 << 525.0 << 525.0 << 500.0;
        // The mirror case: 200 is under the lowest option, so down stays at 200 and up moves to
        // 225.
        QTest::newRow("below the grid") << 180.0 << 200.0 << 225.0 << 200.0;
    }
    void gridAndOptions()
    {
        QFETCH(double, lbIn);
        QFETCH(double, recommended);
        QFETCH(double, up);
        QFETCH(double, down);
        QCOMPARE(SpringCalculator::recommendedRate(lbIn), recommended);
        QCOMPARE(SpringCalculator::optionUp(recommended), up);
        QCOMPARE(SpringCalculator::optionDown(recommended), down);
    }

    // Inputs a rate needs and the user left at 0 (or below) are named, and no figure is
    // made up from them.
    void missingInputsAreNamed_data()
    {
        QTest::addColumn<QVector<double>>("inputs"); // rider, bike, chainstay, wheelbase, travel, stroke, preload, sag
        QTest::addColumn<QStringList>("missing");
        // Six of the eight zeros are named. Bike weight and preload are left out because zero is a
        // valid value for both.
        QTest::newRow("all zero") << QVector<double>(8, 0.0)
                                  << QStringList{"riderWeight", "chainstayLength", "wheelbase", "wheelTravel",
                                                 "shockStroke", "desiredSag"};
        QTest::newRow("no sag nor stroke") << QVector<double>{80, 15, 430, 1200, 150, 0, 1, 0}
                                           << QStringList{"shockStroke", "desiredSag"};
        // A negative rider weight counts as missing, whereas a negative bike weight or preload
        // counts as out of range, because zero is allowed for those two.
        QTest::newRow("negative rider") << QVector<double>{-80, 15, 430, 1200, 150, 60, 1, 30} << QStringList{"riderWeight"};
        QTest::newRow("bike weight and preload may be 0") << QVector<double>{80, 0, 430, 1200, 150, 60, 0, 30}
                                                          << QStringList();
    }
    void missingInputsAreNamed()
    {
        QFETCH(QVector<double>, inputs);
        QFETCH(QStringList, missing);
        SpringCalculator calc;
        // The order must match the columns of the inputs vector. setProperty() returns false for a
        // name that is not a declared property, so a misspelt key fails here instead of leaving an
        // input unset.
        const char *keys[] = {"riderWeight", "bikeWeight", "chainstayLength", "wheelbase",
                              "wheelTravel", "shockStroke", "preload",    "desiredSag"};
        for (int i = 0; i < 8; ++i)
            QVERIFY(calc.setProperty(keys[i], inputs[i]));
        QSignalSpy named(&calc, &SpringCalculator::missingInputsChanged);
        calc.calculate();
        QCOMPARE(calc.missingInputs(), missing);
        // The list is empty before the first calculation, so a complete set of inputs changes
        // nothing and emits nothing.
        QCOMPARE(named.count(), missing.isEmpty() ? 0 : 1);
        QCOMPARE(std::isfinite(calc.calcSpringRate_Nmm()), missing.isEmpty());
        QCOMPARE(std::isfinite(calc.recommendedSpringRate()), missing.isEmpty());
        // The upward option of a rate that could not be given must not be a usable number either.
        QVERIFY(!std::isfinite(SpringCalculator::optionUp(calc.recommendedSpringRate())) || missing.isEmpty());
    }

    // Geometry no bike can have gives no rate (before, a chainstay longer than the wheelbase
    // gave a negative one) and the inputs at fault are named.
    void inputsOutOfRangeAreNamed_data()
    {
        QTest::addColumn<QVector<double>>("inputs"); // rider, bike, chainstay, wheelbase, travel, stroke, preload, sag
        QTest::addColumn<QStringList>("outside");
        QTest::newRow("reference bike") << QVector<double>{80, 15, 430, 1200, 150, 60, 1, 30} << QStringList();
        QTest::newRow("chainstay 1300 mm, wheelbase 1200 mm") << QVector<double>{80, 15, 1300, 1200, 150, 60, 1, 30}
                                                            << QStringList{"chainstayLength"};
        // Equality is already outside: the chainstay must be shorter than the wheelbase.
        QTest::newRow("chainstay as long as the wheelbase") << QVector<double>{80, 15, 700, 700, 150, 60, 1, 30}
                                                          << QStringList{"chainstayLength"};
        // Both are named, as 430 mm of chainstay exceeds the 44 mm wheelbase and 44 mm is itself
        // outside the wheelbase's range.
        QTest::newRow("44 mm wheelbase") << QVector<double>{80, 15, 430, 44, 150, 60, 1, 30}
                                         << QStringList{"chainstayLength", "wheelbase"};
        QTest::newRow("88 % sag") << QVector<double>{80, 15, 430, 1200, 150, 60, 1, 88} << QStringList{"desiredSag"};
        // The limit of the preload follows the stroke: 40 mm against a stroke of 30 mm. The stroke
        // itself is accepted.
        QTest::newRow("preload longer than the stroke") << QVector<double>{80, 15, 430, 1200, 150, 30, 40, 30}
                                                      << QStringList{"preload"};
        QTest::newRow("negative preload") << QVector<double>{80, 15, 430, 1200, 150, 60, -2, 30}
                                          << QStringList{"preload"};
        QTest::newRow("negative bike weight") << QVector<double>{80, -15, 430, 1200, 150, 60, 1, 30}
                                              << QStringList{"bikeWeight"};
        QTest::newRow("a stroke of a metre") << QVector<double>{80, 15, 430, 1200, 150, 1000, 1, 30}
                                             << QStringList{"shockStroke"};
        QTest::newRow("rider of a tonne") << QVector<double>{1000, 15, 430, 1200, 150, 60, 1, 30}
                                          << QStringList{"riderWeight"};
        // A zero is named as missing, not also as out of range.
        QTest::newRow("zero wheelbase, 88 % sag") << QVector<double>{80, 15, 430, 0, 150, 60, 1, 88}
                                                  << QStringList{"desiredSag"};
    }
    void inputsOutOfRangeAreNamed()
    {
        QFETCH(QVector<double>, inputs);
        QFETCH(QStringList, outside);
        SpringCalculator calc;
        const char *keys[] = {"riderWeight", "bikeWeight", "chainstayLength", "wheelbase",
                              "wheelTravel", "shockStroke", "preload",    "desiredSag"};
        for (int i = 0; i < 8; ++i)
            QVERIFY(calc.setProperty(keys[i], inputs[i]));
        calc.calculate();
        // With the zero wheelbase, the 430 mm chainstay is not named although it is the larger
        // number: a missing wheelbase is not used as a limit.
        QCOMPARE(calc.outOfRangeInputs(), outside);
        // A rate needs both lists to be empty. The three figures must then be finite together or
        // non-finite together.
        const bool rated = outside.isEmpty() && calc.missingInputs().isEmpty();
        QCOMPARE(std::isfinite(calc.calcSpringRate_Nmm()), rated);
        QCOMPARE(std::isfinite(calc.calcSpringRate_lbIn()), rated);
        QCOMPARE(std::isfinite(calc.recommendedSpringRate()), rated);
        if (rated)
            QVERIFY(calc.calcSpringRate_Nmm() > 0);
        // An input named as outside must also have a range text to show to the user.
        for (const QString &name : outside)
            QVERIFY(!SpringCalculator::inputRange(name).isEmpty());
    }

    // Wheelbase and chainstay length are never set here, and the results must come out non-finite
    // instead of keeping the zeros from before the calculation.
    void zeroWheelbaseGivesNonFiniteResults()
    {
        SpringCalculator calc;
        calc.setRiderWeight(80);
        calc.setShockStroke(60);
        calc.setDesiredSag(30);
        calc.setWheelTravel(150);
        calc.calculate();
        QVERIFY(!std::isfinite(calc.calcSpringRate_Nmm()));
        QVERIFY(!std::isfinite(calc.recommendedSpringRate()));
    }
};

// The calculator needs no window system, so the tests run on a core application without a display.
QTEST_GUILESS_MAIN(TestSpringCalculator)
#include "tst_springcalculator.moc"

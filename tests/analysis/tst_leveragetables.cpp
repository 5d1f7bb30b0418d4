/*
 * Drives the leverage table model and its curve directly through their C++ interface, with no run
 * loaded. Test functions build their own objects, so no state passes from one to the next. Most
 * write rows through the helper that clears and refills a table, then ask for a fit or a plot and
 * read back coefficients, curve points, axis ranges or signals. Refused fits are checked twice
 * over: the call must report failure, and the curve of an earlier good fit must still be there.
 */
#include "support/scriptedprompts.h"
#include "analysis/interpolationmodel.h"
#include "analysis/leverage.h"
#include "analysis/leveragedatamodel.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

#include <cmath>

// File-local names stay in a namespace of this file: test files are also compiled
// together in one translation unit (support/testbatch.h).
namespace tst_leveragetables {

using Vec = QVector<double>;
using Rows = QVector<QPair<double, double>>;

namespace {
// A table whose first rows are the given ones (row 0 included), the rest empty.
void fill(LeverageDataModel &table, const Rows &rows)
{
    // Clearing first matters when a table is filled a second time: rows left over from a longer
    // earlier list would otherwise join the next fit. The list may hold at most the table's 15
    // rows.
    table.clearTable();
    for (int r = 0; r < rows.size(); ++r) {
        // The third argument is the role, not the column: role 0 writes shock travel and role 1
        // wheel travel, both through the index of column 0.
        table.setData(table.index(r), rows[r].first, 0);
        table.setData(table.index(r), rows[r].second, 1);
    }
}

// Sums c[j] * x^j, lowest power first, so {0, 3} at x = 50 gives 0 + 150. At x = 0 pow(0, 0) is 1,
// which leaves just c[0]; no coefficients give 0.
double evaluate(const Vec &c, double x)
{
    double y = 0.0;
    for (int j = 0; j < c.size(); ++j)
        y += c[j] * std::pow(x, double(j));
    return y;
}
} // namespace

// Leverage tables without a run: rows, flags, axis ranges and the polynomial fit.
class TestLeverageTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newTableHoldsOnlyTheOrigin()
    {
        LeverageDataModel table;
        QCOMPARE(table.rowCount(), 15);
        QCOMPARE(table.columnCount(), 2);
        QCOMPARE(table.data(table.index(0), 0).toDouble(), 0.0);
        // An unset cell reads -1, which is why the tests write -1 for an empty cell.
        QCOMPARE(table.data(table.index(14), 1).toDouble(), -1.0);
        QVERIFY(table.isTableEmpty());
        QCOMPARE(table.assignToRunIdx(), -1);
        QCOMPARE(table.assignToSuspIdx(), -1);
        QCOMPARE(table.maxSuspT(), 100.0);
        QVERIFY(!table.isSet() && !table.plotted() && !table.interpolated());
        QCOMPARE(table.roleNames().value(0), QByteArray("suspT"));
        QCOMPARE(table.roleNames().value(1), QByteArray("wheelT"));
        QVERIFY(!table.data(QModelIndex(), 0).isValid());
        QVERIFY(!table.setData(QModelIndex(), 3.0, 0));
    }

    void columnsAndRoles()
    {
        LeverageDataModel table;
        fill(table, {{0, 0}, {12, 40}});
        QCOMPARE(table.data(table.index(1, 0), 0).toDouble(), 12.0);
        // Column and role both select the value: column 1 with role 0 reads the same cell as
        // column 0 with role 1.
        QCOMPARE(table.data(table.index(1, 1), 0).toDouble(), 40.0);
        QCOMPARE(table.data(table.index(1, 0), 1).toDouble(), 40.0);
        // Other roles store nothing but are accepted.
        QVERIFY(table.setData(table.index(1), 99.0, 5));
        QCOMPARE(table.suspT(1), 12.0);
    }

    // QFETCH in the test looks columns up by name and type, so a column renamed or retyped here
    // must change there too.
    void fit_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<Vec>("coefficients"); // empty: check through the points
        QTest::addColumn<double>("xLast");
        QTest::newRow("line") << Rows{{0, 0}, {50, 150}} << Vec{0, 3} << 50.0;
        // The exact solution is 2.25x + 0.0125x²: at 20 it gives 45 + 5 = 50, at 40 it gives 90 +
        // 20 = 110.
        QTest::newRow("three rows") << Rows{{0, 0}, {20, 50}, {40, 110}} << Vec{} << 40.0;
        // The curve ends at the shock travel of the last filled row, 20, not at the largest one,
        // 40.
        QTest::newRow("out of order") << Rows{{0, 0}, {40, 110}, {20, 50}} << Vec{} << 20.0;
        // Row 2 makes the table count as not empty, yet the gap at row 1 leaves just the origin to
        // fit. The result is the constant 0, with all curve points at x = 0.
        QTest::newRow("row 1 empty, row 2 filled") << Rows{{0, 0}, {-1, -1}, {30, 60}} << Vec{0} << 0.0;
    }
    void fit()
    {
        QFETCH(Rows, rows);
        QFETCH(Vec, coefficients);
        QFETCH(double, xLast);
        LeverageDataModel table;
        fill(table, rows);
        QVERIFY(!table.isTableEmpty());
        QVERIFY(table.invokeUpdateInterpolation());
        const InterpolationModel *curve = table.interpolationModel();
        const Vec c = curve->coefficients();
        if (!coefficients.isEmpty()) {
            QCOMPARE(c, coefficients);
        } else {
            // Three rows give three coefficients, a polynomial of degree two, which must pass
            // through each row and not merely near it.
            QCOMPARE(c.size(), 3);
            for (const auto &row : rows)
                QVERIFY(std::abs(evaluate(c, row.first) - row.second) < 1e-9);
        }
        QCOMPARE(curve->rowCount(), 51);
        QCOMPARE(curve->columnCount(), 2);
        // Fifty equal steps make 51 points with both ends included: for xLast = 40 the step is 0.8
        // and point 50 lies at 40.
        for (int i = 0; i <= 50; ++i) {
            const double x = i * xLast / 50;
            QCOMPARE(curve->data(curve->index(i, 0)).toDouble(), x);
            QCOMPARE(curve->data(curve->index(i, 1)).toDouble(), evaluate(c, x));
        }
        QVERIFY(!curve->data(curve->index(0, 2)).isValid());
    }

    void outOfOrderGivesTheSamePolynomial()
    {
        const auto inOrder = InterpolationModel::fit({0, 20, 40}, {0, 50, 110});
        const auto shuffled = InterpolationModel::fit({0, 40, 20}, {0, 110, 50});
        QVERIFY(inOrder.ok && shuffled.ok);
        // Compared within a tolerance because solving the rows in another order may round
        // differently.
        for (int j = 0; j < 3; ++j)
            QVERIFY(std::abs(inOrder.coefficients[j] - shuffled.coefficients[j]) < 1e-9);
    }

    void originOnlyIsNotFitted()
    {
        LeverageDataModel table;
        // Unlike a table with a gap at row 1, one holding nothing but the origin is refused, and
        // plotting it is refused as well.
        QVERIFY(!table.invokeUpdateInterpolation());
        QVERIFY(table.interpolationModel()->coefficients().isEmpty());
        QCOMPARE(table.interpolationModel()->rowCount(), 0);
        table.plot();
        QVERIFY(!table.plotted());
    }

    // Two rows with one shock travel make the system singular: the fit is refused, the user
    // is told, and the previous polynomial and curve stay.
    void singularTableKeepsThePreviousCurve_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::newRow("same shock travel") << Rows{{0, 0}, {20, 50}, {20, 60}};
        QTest::newRow("origin repeated") << Rows{{0, 0}, {0, 10}};
        QTest::newRow("same shock travel among four rows") << Rows{{0, 0}, {12.5, 30}, {25, 61.25}, {25, 70}};
    }
    void singularTableKeepsThePreviousCurve()
    {
        QFETCH(Rows, rows);
        LeverageDataModel table;
        fill(table, {{0, 0}, {50, 150}});
        QVERIFY(table.invokeUpdateInterpolation());
        // Refilling the table below must not touch the curve, so its values are saved here to
        // compare after the refused fit.
        const Vec before = table.interpolationModel()->yValues();
        fill(table, rows);
        ScriptedPrompts prompts;
        // The expected message is scripted before the fit, since the warning is raised during that
        // call.
        prompts.expectTell();
        QVERIFY(!table.invokeUpdateInterpolation());
        QVERIFY(prompts.allAnswered());
        QCOMPARE(prompts.asked().first().icon, UserPrompts::Icon::Warning);
        // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // comma inside the braces.
        QCOMPARE(table.interpolationModel()->coefficients(), (Vec{0, 3}));
        QCOMPARE(table.interpolationModel()->yValues(), before);
    }

    // Rows whose powers are not finite: the fit is refused with the row named, not blamed on
    // two equal shock travels.
    void notFiniteTableNamesItsRow_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("row");
        // Three rows need the square of the shock travel, and 1e300 squared overflows a double to
        // infinity. The message counts rows from 1, so index 2 is "row 3".
        QTest::newRow("1e300") << Rows{{0, 0}, {10, 30}, {1e300, 5}} << "row 3 (1e+300, 5)";
        QTest::newRow("nan") << Rows{{0, 0}, {std::nan(""), 30}} << "row 2 (nan, 30)";
        // Here the shock travel is fine and the wheel travel is infinite; the row must be named
        // just the same.
        QTest::newRow("infinite wheel") << Rows{{0, 0}, {10, std::numeric_limits<double>::infinity()}}
                                        << "row 2 (10, inf)";
    }
    void notFiniteTableNamesItsRow()
    {
        QFETCH(Rows, rows);
        QFETCH(QString, row);
        LeverageDataModel table;
        fill(table, {{0, 0}, {50, 150}});
        QVERIFY(table.invokeUpdateInterpolation());
        fill(table, rows);
        ScriptedPrompts prompts;
        prompts.expectTell();
        QVERIFY(!table.invokeUpdateInterpolation());
        const QString text = prompts.asked().first().text;
        QVERIFY2(text.contains(row) && !text.contains(QStringLiteral("same shock travel")), qPrintable(text));
        QCOMPARE(table.interpolationModel()->coefficients(), (Vec{0, 3}));
    }

    void noValidRowGivesAnEmptyFit()
    {
        const auto result = InterpolationModel::fit({}, {});
        // Having no rows is not a failure: ok stays true and the result is simply empty.
        QVERIFY(result.ok);
        QVERIFY(result.coefficients.isEmpty() && result.x.isEmpty() && result.y.isEmpty());
    }

    void plotRanges_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<Vec>("ranges"); // minSuspT, maxSuspT, minWheelT, maxWheelT
        QTest::newRow("empty cells make the minimum 0")
            << Rows{{0, 0}, {20, 50}, {40, 110}} << Vec{0, 40, 0, 110};
        // All 15 rows are filled and row 0 is overwritten with (5, 7), so the minima 1 and 2 come
        // from row 1 and no empty cell pulls them to 0.
        QTest::newRow("full table") << Rows{{5, 7}, {1, 2}, {3, 4}, {6, 8}, {7, 9}, {8, 10}, {9, 11}, {10, 12},
                                            {11, 13}, {12, 14}, {13, 15}, {14, 16}, {15, 17}, {16, 18}, {17, 19}}
                                    << Vec{1, 17, 2, 19};
    }
    void plotRanges()
    {
        QFETCH(Rows, rows);
        QFETCH(Vec, ranges);
        LeverageDataModel table;
        fill(table, rows);
        QSignalSpy plotted(&table, &LeverageDataModel::plottedChanged);
        table.plot();
        QCOMPARE(table.minSuspT(), ranges[0]);
        QCOMPARE(table.maxSuspT(), ranges[1]);
        QCOMPARE(table.minWheelT(), ranges[2]);
        QCOMPARE(table.maxWheelT(), ranges[3]);
        QVERIFY(table.plotted());
        QCOMPARE(plotted.count(), 1);
    }

    void plotWithRowOneEmptyDoesNothing()
    {
        LeverageDataModel table;
        // Row 1 has a wheel travel but no shock travel, which is enough to stop the plot; the axis
        // maximum keeps its initial 100.
        fill(table, {{0, 0}, {-1, 30}, {30, 60}});
        table.plot();
        QVERIFY(!table.plotted());
        QCOMPARE(table.maxSuspT(), 100.0);
    }

    void clearTableKeepsOriginAndFlags()
    {
        LeverageDataModel table;
        fill(table, {{0, 0}, {50, 150}});
        table.setPlotted(true);
        table.setIsSet(true);
        QSignalSpy reset(&table, &QAbstractItemModel::modelReset);
        table.clearTable();
        // Clearing announces itself as a single model reset, so attached views reload once.
        QCOMPARE(reset.count(), 1);
        QVERIFY(table.isTableEmpty());
        QVERIFY(table.plotted() && table.isSet());
        QVERIFY(!table.invokeUpdateInterpolation());
    }

    void settersSignalOnlyOnChange()
    {
        LeverageDataModel table;
        QSignalSpy isSet(&table, &LeverageDataModel::isSetChanged);
        // A new table is already not set, so this call is no change; of the three calls just the
        // second one signals.
        table.setIsSet(false);
        table.setIsSet(true);
        table.setIsSet(true);
        QCOMPARE(isSet.count(), 1);
        QSignalSpy susp(&table, &LeverageDataModel::assignToSuspIdxChanged);
        table.assignToSusp(2); // not interpolated: only stores
        table.assignToSusp(2);
        QCOMPARE(susp.count(), 1);
        QVERIFY(table.interpolationModel()->coefficients().isEmpty());
    }

    void switchingTables()
    {
        Leverage leverage;
        QSignalSpy current(&leverage, &Leverage::currentModelChanged);
        QCOMPARE(leverage.currentModel(), leverage.model(0));
        // Neither 4 nor -1 selects a table: both are ignored without a signal. Choosing table 2
        // twice then signals once.
        leverage.switchLeverageTo(4);
        leverage.switchLeverageTo(-1);
        QCOMPARE(current.count(), 0);
        leverage.switchLeverageTo(2);
        leverage.switchLeverageTo(2);
        QCOMPARE(current.count(), 1);
        QCOMPARE(leverage.currentModel(), leverage.model(2));
    }
};

} // namespace tst_leveragetables
using tst_leveragetables::TestLeverageTables;

// Runs the tests under a QCoreApplication, so nothing here may need a window or other GUI
// facilities.
QTEST_GUILESS_MAIN(TestLeverageTables)
#include "tst_leveragetables.moc"

/*
 * Sets and removes manual suspension zeros on a generated run and checks the recalculated series
 * and the chart figures built on them. The run is written and read once, and the tests share it,
 * so each begins by removing both zeros and restoring the full window. A zero takes effect in two
 * steps: its row changes during the call, while the series follow later and are announced by
 * notifyFinishSuspCalculation. Tests therefore create their spies before the call and wait for the
 * announcement before reading the series.
 */
#include "support/seriestest.h"
#include "channels/suspensiondata.h"
#include "core/datafields.h"
#include "charts/jolaxis.h"
#include "charts/jolchartitem.h"
#include "charts/rundatamodel.h"
#include "core/cppuilogic.h"
#include "app/jol.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "support/appfixture.h"
#include "support/busypool.h"
#include "support/queuedspy.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

using Vec = SeriesVector;

namespace {
// Stricter than ==: 0.0 and -0.0 differ, while a NaN equals a NaN with the same bits. The sizes
// are compared first, which keeps memcmp inside both buffers.
bool sameBits(const Vec &a, const Vec &b)
{
    return a.size() == b.size() && std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(double)) == 0;
}
} // namespace

// The manual suspension zero set from a chart position, on a generated bike run read through
// the real reader and pipeline.
class TestManualZero : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Kept so that a later test can open the same file again.
    QString m_path;
    // Expected rows depend on this length: 2400 below is 0.4 of 6000.
    static constexpr int Samples = 6000;

    RunData *run() const { return Jol::instance()->run()->comparData(); }
    SuspensionData *susp() const { return run()->suspensionData(); }

    static void setWindow(double from, double to)
    {
        CppUiLogic::instance()->setSelectionFromAxis(from);
        CppUiLogic::instance()->setSelectionToAxis(to);
    }

    // Sets or removes a zero from a chart position and, when that changed the zero, waits for
    // the recalculation it started to be taken over.
    void zeroAt(int suspension, double x)
    {
        // Created before the zero is set, so that the announcement cannot be missed.
        QueuedSpy finished(susp(), &SuspensionData::notifyFinishSuspCalculation);
        // Setting the same row again starts no recalculation, and waiting for one would time out.
        // If the wait does fail, it leaves this helper only, and the calling test goes on.
        const int before = susp()->manualZeroIndex(suspension);
        susp()->setSuspFromRelativeX(suspension, x);
        if (susp()->manualZeroIndex(suspension) != before)
            QTRY_COMPARE(finished.count(), 1);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Has to come before the first use of run(), which reaches the run through the application
        // object.
        TestApp::initApp();
        jolgen::RunSpec spec;
        spec.generation = jolgen::Generation::V3;
        spec.runMode = QStringLiteral("MTB");
        spec.samples = Samples;
        spec.signal = jolgen::Signal::Ride;
        QString error;
        const QString path = jolgen::writeFixture(m_dir.path(), QStringLiteral("ride"), spec, nullptr, &error);
        QVERIFY2(!path.isEmpty(), qPrintable(error));
        m_path = path;
        QueuedSpy all(run()->controller(), &RunController::allCalculationsFinished);
        run()->controller()->invokeRead(QUrl::fromLocalFile(path));
        QTRY_COMPARE_WITH_TIMEOUT(all.count(), 1, 60000);
        // Expected rows are worked out from Samples, so the reader must have kept every sample.
        QCOMPARE(run()->model()->getColumnLimit(DataFields::SuspensionTime), Samples);
    }
    void cleanupTestCase() { TestApp::releaseApp(); }
    // -1 removes a zero. A zero left by the previous test is recalculated away here before the
    // next test starts.
    void init()
    {
        setWindow(0.0, 1.0);
        zeroAt(0, -1);
        zeroAt(1, -1);
    }

    // A series element over the run's own model: its whole-column figures follow a manual
    // zero and a row shift, and equal those of an element that never computed before.
    void chartFiguresFollowTheZeroAndTheShift()
    {
        RunDataModel *model = run()->model();
        const auto figuresOf = [](JolChartItem &item) {
            item.updateAgregate(true);
            return Vec{item.avgValue(), item.maxValue(), item.minValue(), item.totalValue()};
        };
        // A new element has no figures kept from before, so what it computes is the reference for
        // the kept one.
        const auto fresh = [&] {
            JolChartItem item;
            item.setModel(model);
            item.setXColumn(DataFields::SuspensionTime);
            item.setYColumn(DataFields::Suspension1);
            return figuresOf(item);
        };
        JolChartItem kept;
        kept.setModel(model);
        kept.setXColumn(DataFields::SuspensionTime);
        kept.setYColumn(DataFields::Suspension1);
        const Vec before = figuresOf(kept);
        QCOMPARE(before, fresh());

        zeroAt(0, 0.5);
        const Vec zeroed = figuresOf(kept);
        // Shows that the zero really changed the figures; otherwise stale ones would pass the next
        // comparison.
        QVERIFY(zeroed != before);
        QCOMPARE(zeroed, fresh());

        // Half a run later: the second half's samples leave the column.
        model->updateShiftValue(Samples / 2);
        const Vec shifted = figuresOf(kept);
        QVERIFY(shifted != zeroed);
        QCOMPARE(shifted, fresh());
        // The model belongs to the shared run, so the shift must not stay behind. The zero is
        // still set, hence the return to the zeroed figures and not to the first ones.
        model->resetShiftValue();
        QCOMPARE(figuresOf(kept), zeroed);
    }

    void sameIndexTwiceRecalculatesOnce()
    {
        QueuedSpy finished(susp(), &SuspensionData::notifyFinishSuspCalculation);
        QSignalSpy changed(susp(), &SuspensionData::manualSusp1MinChanged);
        // A chart position is relative to the window: 0.2 + 0.5 × (0.6 - 0.2) = 0.4 of the run,
        // which is row 2400.
        setWindow(0.2, 0.6);
        susp()->setSuspFromRelativeX(0, 0.5); // row 0.4 of the run
        QCOMPARE(susp()->manualZeroIndex(0), 2400);
        // No wait is needed here: the value changes during the call, and only the series come
        // later.
        QCOMPARE(changed.count(), 1);
        QTRY_COMPARE(finished.count(), 1);
        // The zero is the smoothed travel at the chosen row, so the travel in percent must be
        // exactly 0 there.
        QCOMPARE(susp()->manualSusp1Min(), susp()->smoothedTravel[0][2400]);
        QVERIFY(susp()->manualSusp1Min() > 0);
        QCOMPARE(susp()->travelPercent[0][2400], 0.0);

        susp()->setSuspFromRelativeX(0, 0.5);
        // 0.2 + 0.5001 × 0.4 = 0.40004, or 2400.24 rows, which still means row 2400.
        susp()->setSuspFromRelativeX(0, 0.5001); // the same row
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(changed.count(), 1);

        susp()->setSuspFromRelativeX(0, std::numeric_limits<double>::quiet_NaN()); // changes nothing
        QCoreApplication::processEvents();
        QCOMPARE(susp()->manualZeroIndex(0), 2400);
        QCOMPARE(finished.count(), 1);
    }

    void removingAnUnsetZeroDoesNothing()
    {
        QueuedSpy finished(susp(), &SuspensionData::notifyFinishSuspCalculation);
        QSignalSpy changed(susp(), &SuspensionData::manualSusp2MinChanged);
        susp()->setSuspFromRelativeX(1, -1);
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(susp()->manualSusp2Min(), 0.0);
    }

    void rightEdgeOfTheRunIsTheLastSample()
    {
        QueuedSpy finished(susp(), &SuspensionData::notifyFinishSuspCalculation);
        setWindow(0.5, 1.0);
        // The right edge maps to 6000, one past the last sample. The zero must be held to row
        // 5999, or it would lie outside the series.
        QCOMPARE(run()->model()->rowForRatio(1.0, DataFields::SuspensionTime), Samples);
        susp()->setSuspFromRelativeX(1, 1.0);
        QCOMPARE(susp()->manualZeroIndex(1), Samples - 1);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(susp()->manualSusp2Min(), susp()->smoothedTravel[1].last());
        QCOMPARE(susp()->travelPercent[1].last(), 0.0);
        QCOMPARE(susp()->travelPercent[1].size(), Samples);
    }

    // Every pass smooths the first layer's travel once: the same zero gives the same series,
    // however often it was set and removed.
    void applyRemoveApplyIsBitIdentical()
    {
        // Taken by value, so these series can still be compared after the recalculations below.
        const Vec unzeroed = susp()->travelPercent[0];
        const Vec unzeroedWheel = susp()->wheelMm[0].toSeries();
        zeroAt(0, 0.25);
        const Vec zeroed = susp()->travelPercent[0];
        const Vec smoothed = susp()->smoothedTravel[0];
        const double zeroValue = susp()->manualSusp1Min();
        QVERIFY(!sameBits(zeroed, unzeroed));

        zeroAt(0, -1);
        // Removing the zero must restore every bit, in the wheel travel derived from it as well.
        QVERIFY(sameBits(susp()->travelPercent[0], unzeroed));
        QVERIFY(sameBits(susp()->wheelMm[0].toSeries(), unzeroedWheel));
        QCOMPARE(susp()->manualSusp1Min(), 0.0);

        // A pass that smoothed already smoothed travel would give different bits this second time.
        zeroAt(0, 0.25);
        QVERIFY(sameBits(susp()->travelPercent[0], zeroed));
        QVERIFY(sameBits(susp()->smoothedTravel[0], smoothed));
        QCOMPARE(susp()->manualSusp1Min(), zeroValue);
    }

    // A recalculation whose run a newer read replaced while it waited for the pool is never
    // taken over: no announcement shows the old run's zero.
    void zeroOfAReplacedRunIsDropped()
    {
        const int row = Samples / 2;
        // Travel at this row is not 0 without a zero, so a 0.0 found there later can be taken as
        // the mark of the old run's zero.
        QVERIFY(susp()->travelPercent[0][row] != 0.0);
        QueuedSpy loaded(run()->controller(), &RunController::allCalculationsFinished);
        int zeroedAnnouncements = 0;
        const QMetaObject::Connection watch = connect(
            susp(), &SuspensionData::notifyFinishSuspCalculation, this,
            [&] {
                const Vec &travel = susp()->travelPercent[0];
                if (travel.size() > row && travel[row] == 0.0)
                    ++zeroedAnnouncements;
            },
            Qt::DirectConnection);
        // Keeps the pool occupied, so the recalculation is still waiting when the new read is
        // requested. The order zero, open, release is what creates the overlap.
        BusyPool busy;
        susp()->setManualZero(0, row);
        run()->openRunAsync(QUrl::fromLocalFile(m_path));
        busy.release();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 60000);
        // The lambda refers to local variables of this test, so it must not be called after the
        // test returns.
        disconnect(watch);
        QCOMPARE(zeroedAnnouncements, 0);
        // The run read anew starts without a manual zero.
        QCOMPARE(susp()->manualZeroIndex(0), -1);
        QVERIFY(susp()->travelPercent[0][row] != 0.0);
    }
};

QTEST_MAIN(TestManualZero)
#include "tst_manualzero.moc"

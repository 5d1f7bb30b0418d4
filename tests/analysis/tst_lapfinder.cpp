/*
 * Tests LapFinder against a generated ride whose external trigger gives reference times for the
 * crossings of the start line. initTestCase opens the ride once, reads the trigger times and
 * derives from the GPS track a start line and a split line half a lap on. The tests then set those
 * lines on the one shared LapFinder, extract laps and compare rows, bands and signals with the
 * trigger. Others save and load lap files, with dialogs and messages answered by ScriptedPrompts,
 * whose expectations have to be queued before the call that asks. init() resets the finder before
 * a test, but the selection window in CppUiLogic and the files in m_dir carry over.
 */
#include "support/seriestest.h"
#include "channels/externaltrigger.h"
#include "channels/gpsdata.h"
#include "core/cppuilogic.h"
#include "app/jol.h"
#include "core/settings.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "core/datafields.h"
#include "charts/rundatamodel.h"
#include "support/appfixture.h"
#include "support/mainrun.h"
#include "support/peakmemory.h"
#include "support/refusedwrites.h"
#include "support/scriptedprompts.h"
#include "analysis/lapfile.h"
#include "analysis/lapfinder.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <memory>

#include <cmath>

#include <sys/stat.h>

using namespace jolgen;

// The lap finder on the main run: the generated timing-device ride on a 500 m loop, whose
// external trigger fires at every crossing of the loop's start.
class TestLapFinder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Both pointers are fetched from the application's run in initTestCase and belong to it, so
    // nothing is deleted here.
    RunData *m_data = nullptr;
    LapFinder *m_finder = nullptr;
    QVector<double> m_events; // trigger times
    QPointF m_startA, m_startB; // a short line across the loop's start
    QPointF m_splitA, m_splitB; // a short line across the loop half a lap later

    // A line of about 20 m across the track where it passes at the given time: through the
    // middle of the step between two fixes, square to the direction of travel.
    void lineAcross(double time, QPointF *a, QPointF *b) const
    {
        // QVERIFY returns from the enclosing function without a value, so this helper has to be
        // void and hands its points out through pointers. In them x is the latitude and y the
        // longitude, as in the finder's own points.
        const GpsData *gps = m_data->gpsData();
        const SeriesVector &lat = gps->getLatitude();
        const SeriesVector &lon = gps->getLongitude();
        const int k = positionAt(time);
        // The track repeats a fix until the next one arrives, so k + 1 often holds the same place.
        // Skipping the repeats makes centre fall between two different fixes, where the track
        // really passes from one side of the line to the other.
        int next = k + 1;
        while (next < lat.size() && lat[next] == lat[k] && lon[next] == lon[k])
            ++next;
        QVERIFY(next < lat.size());
        // The direction is taken over a full second around the crossing. Two neighbouring samples
        // may hold the same fix, and their difference would be zero.
        const int k0 = positionAt(time - 0.5), k1 = positionAt(time + 0.5);
        const double dLat = lat[k1] - lat[k0];
        const double dLon = lon[k1] - lon[k0];
        const double length = std::hypot(dLat, dLon);
        QVERIFY(length > 0);
        // A degree of latitude is about 111 km, so 0.0001 is about 11 m to either side of the
        // centre.
        const double half = 0.0001; // degrees
        // Turns the direction (dLat, dLon) by a quarter turn into (-dLon, dLat) and scales it to
        // the half length. The sum is done in degrees, so the line is square to the track in
        // degrees rather than in metres.
        const QPointF normal(-dLon / length * half, dLat / length * half);
        const QPointF centre((lat[k] + lat[next]) / 2, (lon[k] + lon[next]) / 2);
        *a = centre + normal;
        *b = centre - normal;
    }

    // Index of the first sample at or after the given time, by binary search, so the time series
    // has to be ascending. A time past the last sample gives the size of the series, which is no
    // valid index, so callers must stay inside the run.
    int positionAt(double time) const
    {
        const SeriesVector &t = m_data->gpsData()->getTime();
        return int(std::lower_bound(t.begin(), t.end(), time) - t.begin());
    }

    // Time between two fixes of the receiver (the track repeats a fix until the next comes).
    double gpsInterval() const
    {
        const GpsData *gps = m_data->gpsData();
        const SeriesVector &t = gps->getTime();
        const SeriesVector &lat = gps->getLatitude();
        // Collects the times of the first three changes of latitude and measures from the second
        // to the third. The first change is left out of the measure. With fewer than three the
        // result is 0, which closedLapsFollowTheTrigger rejects before it builds a tolerance on
        // it.
        QVector<double> changes;
        for (int k = 1; k < lat.size() && changes.size() < 3; ++k)
            if (lat[k] != lat[k - 1])
                changes.append(t[k]);
        return changes.size() == 3 ? changes[2] - changes[1] : 0;
    }

    // Brings the shared finder back to open mode with no lines and no results. The mode has to be
    // set here because clearData leaves it alone.
    void resetFinder()
    {
        m_finder->setIsOpenLap(true);
        m_finder->setActive(false);
        for (auto setter : {&LapFinder::setStartP1, &LapFinder::setStartP2, &LapFinder::setEndP1, &LapFinder::setEndP2})
            (m_finder->*setter)(QPointF());
        // Deleting empties the split points but not the lines already in use, so updateSplits has
        // to follow to apply the empty set.
        m_finder->startDeleteSplits();
        m_finder->updateSplits();
        m_finder->clearData();
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestApp::initApp();
        QVERIFY(m_dir.isValid());
        // The save and open dialogs propose the LapFinder folder under this root, so it has to
        // point into the temporary folder before a test looks at the proposed paths.
        Settings::instance()->setDefaultRunsRootPath(m_dir.path());

        bool ok = false;
        RunSpec spec = preset(QStringLiteral("chr-v11"), &ok);
        QVERIFY(ok);
        spec.signal = Signal::Ride;
        // 300 seconds of samples at whatever rate the preset brings, long enough on a 500 m loop
        // for the three crossings required below.
        spec.samples = 300 * spec.rateHz;
        spec.trackLengthM = 500;
        spec.trackSeed = 5;
        QString error;
        const QString path = writeFixture(m_dir.path(), QStringLiteral("timing-laps"), spec, nullptr, &error);
        QVERIFY2(!path.isEmpty(), qPrintable(error));

        // Taken before the run is opened and used after it, so opening must fill this same object
        // and not replace it.
        m_data = Jol::instance()->run()->mainData();
        QVERIFY(TestRun::openMain(path));
        m_finder = Jol::instance()->run()->lapFinder();

        const SeriesVector time = m_data->controller()->channel(RunController::Time).toSeries();
        m_events = ExternalTrigger::findEvents(m_data->externalTrigger()->signal(), time);
        // Three crossings bound two complete laps, the fewest with which the tests can tell a
        // lap's own time and distance from running totals. The message prints the series sizes, to
        // show whether the signal, the times or the search came up empty.
        QVERIFY2(m_events.size() >= 3, qPrintable(QString("events %1, signal %2, time %3").arg(m_events.size()).arg(m_data->externalTrigger()->signal().size()).arg(time.size())));
        lineAcross(m_events[0], &m_startA, &m_startB);
        // Half way in time between the first two crossings, so the split line lies on the far side
        // of the loop and is crossed once per lap.
        lineAcross((m_events[0] + m_events[1]) / 2, &m_splitA, &m_splitB);
    }
    void cleanupTestCase() { TestApp::releaseApp(); }
    // Qt Test calls init before each test function and again before each data row, so rows do not
    // inherit lines or results from one another either.
    void init() { resetFinder(); }

    // Closed laps from GPS crossings must agree with the trigger's lap times, and the rows, totals
    // and splits must fit together in number and value.
    void closedLapsFollowTheTrigger()
    {
        m_finder->setIsOpenLap(false);
        m_finder->setStartP1(m_startA);
        m_finder->setStartP2(m_startB);
        // Split points are set in pairs by position and stay pending until updateSplits builds the
        // lines from them. QGeoCoordinate takes latitude first, which is x in the points of this
        // test.
        m_finder->updateSplitPointP1(0, QGeoCoordinate(m_splitA.x(), m_splitA.y()));
        m_finder->updateSplitPointP2(0, QGeoCoordinate(m_splitB.x(), m_splitB.y()));
        m_finder->updateSplits();
        QCOMPARE(m_finder->splitLines().size(), 1);

        QSignalSpy laps(m_finder, &LapFinder::lapsChanged);
        QSignalSpy startTime(m_finder, &LapFinder::startTimeChanged);
        QVERIFY(m_finder->extractLaps());
        QCOMPARE(laps.count(), 1);
        QCOMPARE(startTime.count(), 1);

        // A lap lies between two crossings, so there is one row fewer than crossings: with five
        // trigger events there are four rows, while size() and lapsAccumulated() both give five.
        const QVector<double> lapTimes = ExternalTrigger::lapTimes(m_events);
        const QVariantList rows = m_finder->laps();
        QCOMPARE(rows.size(), lapTimes.size());
        QCOMPARE(m_finder->size(), lapTimes.size() + 1);
        QCOMPARE(m_finder->lapsAccumulated().size(), m_events.size());
        // One GPS interval of resolution, and two decimals.
        QVERIFY(gpsInterval() > 0);
        const double tolerance = gpsInterval() + 0.01;
        for (int i = 0; i < rows.size(); ++i) {
            const QVariantMap row = rows[i].toMap();
            QCOMPARE(row.value("LAP").toInt(), i + 1);
            QVERIFY2(std::abs(row.value("TIME").toDouble() - lapTimes[i]) <= tolerance,
                     qPrintable(QString("lap %1: %2 s against %3 s").arg(i + 1).arg(row.value("TIME").toDouble()).arg(lapTimes[i])));
            // Each lap's own distance, not counted from the first crossing.
            const double distance = row.value("DISTANCE").toDouble();
            // Ten percent around the 500 m loop. If the distance ran on from the first crossing,
            // the second lap would read about 1000 m and fail.
            QVERIFY2(distance > 450 && distance < 550, qPrintable(QString("lap %1: %2 m").arg(i + 1).arg(distance)));
        }
        QVERIFY(std::abs(m_finder->startTime() - m_events[0]) <= tolerance);

        // One split per completed lap, half way round.
        QCOMPARE(m_finder->lapSplitTimes().size(), lapTimes.size());
        QCOMPARE(m_finder->splitsAccumulated().size(), lapTimes.size());
        QCOMPARE(m_finder->sizeOfSplits(), lapTimes.size());
        // The lap index counts from 0, so this is the second lap, the one numbered 2 in the table.
        m_finder->extractSplitsForLap(1);
        const QVariantList splits = m_finder->splits();
        const QVariantList deltas = m_finder->deltaSplits();
        // One split line gives two rows: the time at the split, then the time at the end of the
        // lap, which equals the lap time in the table. The deltas hold the time of each part. With
        // a split at 20.10 s and a lap of 40.25 s the second delta is 20.15 s.
        QCOMPARE(splits.size(), 2);
        QCOMPARE(deltas.size(), 2);
        const double split = splits[0].toMap().value("TIME").toDouble();
        const double lap = splits[1].toMap().value("TIME").toDouble();
        QVERIFY(split > 0 && split < lap);
        QCOMPARE(lap, rows[1].toMap().value("TIME").toDouble());
        QCOMPARE(deltas[1].toMap().value("TIME").toDouble(), lapwalk::rounded(lap - split));

        // An index past the laps changes nothing.
        QSignalSpy splitsSpy(m_finder, &LapFinder::splitsChanged);
        // The first index past the end and the one before the start. Both must return without
        // splitsChanged, so a view keeps the lap it shows.
        m_finder->extractSplitsForLap(rows.size());
        m_finder->extractSplitsForLap(-1);
        QCOMPARE(splitsSpy.count(), 0);
    }

    void lapBandsCoverTheWindow()
    {
        m_finder->setIsOpenLap(false);
        m_finder->setStartP1(m_startA);
        m_finder->setStartP2(m_startB);
        CppUiLogic *ui = CppUiLogic::instance();
        // The window is given as fractions of the run, 0 to 1 being the whole of it. It is set
        // before extractLaps because the bands depend on it.
        ui->setSelectionFromAxis(0.0);
        ui->setSelectionToAxis(1.0);
        QVERIFY(m_finder->extractLaps());
        const QVariantList bands = m_finder->lapsModel();
        QCOMPARE(bands.size(), m_finder->laps().size());
        const SeriesVector time = m_data->controller()->channel(RunController::Time).toSeries();
        // Bands are fractions of the run's duration while lapsAccumulated holds seconds. With T at
        // 300, a crossing at 60 s gives 0.2.
        const double T = time.last() - time.first();
        const QVector<double> a = m_finder->lapsAccumulated();
        for (int k = 0; k < bands.size(); ++k) {
            const QVariantMap band = bands[k].toMap();
            QCOMPARE(band.value("lapNumber").toInt(), k + 1);
            QCOMPARE(band.value("rangeStart").toDouble(), a[k] / T);
            QCOMPARE(band.value("rangeEnd").toDouble(), a[k + 1] / T);
            // The ten colours repeat, so the eleventh band (k = 10) has the colour of the first
            // again.
            QCOMPARE(band.value("splitColor").toString(), lapwalk::splitColors[k % 10]);
            // The strip shows each lap's own time, the figure of the lap table.
            QCOMPARE(band.value("lapTime").toDouble(), m_finder->laps()[k].toMap().value("TIME").toDouble());
            // From the second band on, the lap's own time must be below its splitTime, so the two
            // values cannot be swapped unnoticed. The first band is exempt.
            QVERIFY(k == 0 || band.value("lapTime").toDouble() < band.value("splitTime").toDouble());
        }
        // The split bands run from boundary to boundary (lap starts here, no split lines).
        QCOMPARE(m_finder->splitsModel().size(), a.size() - 1);

        // The strip asks again for another window: only the laps it shows.
        ui->setSelectionToAxis((a[1] - 1) / T);
        // The window now ends one second before the second crossing, so it touches the first lap
        // alone. calculateLaps rebuilds the bands from the laps already found, without another
        // extractLaps.
        m_finder->calculateLaps();
        QCOMPARE(m_finder->lapsModel().size(), 1);
        // Opens the window again. Were the bands rebuilt in open mode below, the count would rise
        // above 1 and show it. It also leaves the shared selection whole for later tests, since
        // resetFinder does not touch it.
        ui->setSelectionToAxis(1.0);

        // Open mode leaves the lap bands as they were.
        m_finder->setIsOpenLap(true);
        QSignalSpy bandsSpy(m_finder, &LapFinder::lapsModelChanged);
        m_finder->calculateLaps();
        QCOMPARE(bandsSpy.count(), 0);
        QCOMPARE(m_finder->lapsModel().size(), 1);
    }

    void openLapRunsFromStartToEnd()
    {
        // Start at the loop's start, finish half way round: the last crossing of each counts.
        m_finder->setIsOpenLap(true);
        m_finder->setStartP1(m_startA);
        m_finder->setStartP2(m_startB);
        m_finder->setEndP1(m_splitA);
        m_finder->setEndP2(m_splitB);
        QVERIFY(m_finder->extractLaps());
        // A pair of times carried in a point: x is the start, y the finish.
        const QPointF startFinish = m_finder->startFinishTime();
        const double tolerance = gpsInterval() + 0.01;
        // The start has to be the last crossing, so it lies near the last trigger event or after
        // it. An earlier event would mean that the first crossing was taken.
        QVERIFY(std::abs(startFinish.x() - m_events.last()) <= tolerance || startFinish.x() > m_events.last());
        // Open mode counts no laps, so size() is 0 although laps() has a row. The table is one
        // real row followed by twelve fillers, 13 in all, the same length as the placeholders
        // after clearData.
        QCOMPARE(m_finder->size(), 0);
        QCOMPARE(m_finder->splitsAccumulated().size(), 2);
        QCOMPARE(m_finder->laps().size(), 1 + 12);
        QCOMPARE(m_finder->laps()[0].toMap().value("TIME").toDouble(),
                 lapwalk::rounded(startFinish.y() - startFinish.x()));
    }

    // init() has just set the points to null, which counts as no line. extractLaps then returns
    // false and empties its lists, where clearData had left placeholder rows, and does so without
    // a signal.
    void withoutAnyLineNothingIsFound()
    {
        QSignalSpy laps(m_finder, &LapFinder::lapsChanged);
        QSignalSpy splits(m_finder, &LapFinder::splitsChanged);
        QSignalSpy accumulated(m_finder, &LapFinder::splitsAccumulatedChanged);
        // Has to be registered before the call. Qt Test also fails the test if the announced
        // warning does not come.
        QTest::ignoreMessage(QtWarningMsg, "Split lines are empty, and there's no start line nor end line");
        QVERIFY(!m_finder->extractLaps());
        QVERIFY(m_finder->laps().isEmpty());
        QVERIFY(m_finder->splits().isEmpty());
        QCOMPARE(laps.count() + splits.count() + accumulated.count(), 0);
    }

    // Positions 0 to 9 are valid. -1 and 10 lie just outside and must be dropped without touching
    // a neighbour.
    void splitPointsOutsideTheTenAreIgnored()
    {
        const QGeoCoordinate p(46.1, 7.2), q(46.2, 7.3);
        m_finder->updateSplitPointP1(-1, p);
        m_finder->updateSplitPointP2(10, q);
        m_finder->updateSplitPointP1(3, p); // a pair missing its second end is no line
        m_finder->updateSplitPointP1(5, p);
        m_finder->updateSplitPointP2(5, q);
        m_finder->updateSplits();
        // The pair at position 5 is the one complete pair, so it becomes the first and sole line:
        // empty positions leave no gaps in splitLines.
        QCOMPARE(m_finder->splitLines(), QVector<QLineF>{QLineF(46.1, 7.2, 46.2, 7.3)});

        QSignalSpy deleted(m_finder, &LapFinder::deleteSplits);
        m_finder->startDeleteSplits();
        QCOMPARE(deleted.count(), 1);
        // (0, 0) stands for a split point that is not set.
        QCOMPARE(m_finder->splitPointP1(5), QGeoCoordinate(0, 0));
        // The lines in use stay until the next apply.
        QCOMPARE(m_finder->splitLines().size(), 1);
    }

    // Another run opens with nothing of the laps of the one before: neither its results nor
    // its lines; the lap mode is the user's and stays.
    void clearingForgetsTheRun()
    {
        m_finder->setIsOpenLap(false);
        m_finder->setStartP1(m_startA);
        m_finder->setStartP2(m_startB);
        m_finder->updateSplitPointP1(0, QGeoCoordinate(m_splitA.x(), m_splitA.y()));
        m_finder->updateSplitPointP2(0, QGeoCoordinate(m_splitA.x(), m_splitB.y()));
        m_finder->setSplitP1(m_splitA);
        m_finder->updateSplits();
        m_finder->setActive(true);
        // The whole run is in the window, so that there are bands for clearData to remove. The
        // check on lapsModel below makes sure of it.
        CppUiLogic::instance()->setSelectionFromAxis(0.0);
        CppUiLogic::instance()->setSelectionToAxis(1.0);
        QVERIFY(m_finder->extractLaps());
        QVERIFY(m_finder->size() > 1);
        m_finder->extractSplitsForLap(0);
        QVERIFY(!m_finder->lapsModel().isEmpty());

        QStringList order;
        // Records the order of the two signals, which separate QSignalSpy counters could not show:
        // the splits are announced before the laps.
        connect(m_finder, &LapFinder::splitsChanged, this, [&] { order << "splits"; });
        connect(m_finder, &LapFinder::lapsChanged, this, [&] { order << "laps"; });
        QSignalSpy deleted(m_finder, &LapFinder::deleteSplits);
        QSignalSpy start(m_finder, &LapFinder::startP1Changed);
        QSignalSpy active(m_finder, &LapFinder::activeChanged);
        QSignalSpy bands(m_finder, &LapFinder::lapsModelChanged);
        m_finder->clearData();
        // The lambdas hold a reference to the local order, while their context object, this, lives
        // on after the function. Without the disconnect, the next signal would write to a list
        // that is gone.
        disconnect(m_finder, nullptr, this, nullptr);
        QCOMPARE(order, (QStringList{"splits", "laps"}));
        QCOMPARE(m_finder->size(), 0);
        // Cleared tables are not empty but hold 13 placeholder rows, whereas the data behind them,
        // such as lapsAccumulated and the band models, is really empty.
        QCOMPARE(m_finder->laps(), lapwalk::placeholderRows(13));
        QCOMPARE(m_finder->splits(), lapwalk::placeholderRows(13));
        QCOMPARE(m_finder->deltaSplits(), lapwalk::placeholderRows(13));
        QVERIFY(m_finder->lapsAccumulated().isEmpty());
        QVERIFY(m_finder->lapsModel().isEmpty());
        QVERIFY(m_finder->splitsModel().isEmpty());
        QVERIFY(m_finder->lapSplitTimes().isEmpty());
        QCOMPARE(m_finder->startFinishTime(), QPointF());
        QVERIFY(!m_finder->active());
        QCOMPARE(m_finder->startP1(), QPointF());
        QCOMPARE(m_finder->startP2(), QPointF());
        QCOMPARE(m_finder->splitP1(), QPointF());
        QCOMPARE(m_finder->splitPointP1(0), QGeoCoordinate(0, 0));
        QVERIFY(m_finder->splitLines().isEmpty());
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(start.count(), 1);
        QCOMPARE(active.count(), 1);
        QCOMPARE(bands.count(), 1);
        // Still the closed mode set at the top: clearData must not fall back to open.
        QVERIFY(!m_finder->isOpenLap());
    }

    // A start/finish line the track never crosses times no lap: nothing is applied (the laps
    // applied before are off), and the user is told why.
    void closedLapWithoutCrossingIsNotApplied()
    {
        m_finder->setIsOpenLap(false);
        // A short line far from the ride. The line itself is complete, so this takes another path
        // than having no line at all: a message to the user instead of a logged warning.
        m_finder->setStartP1(QPointF(1, 1));
        m_finder->setStartP2(QPointF(1.001, 1.001));
        m_finder->setActive(true);
        ScriptedPrompts prompts;
        // The message is expected before extractLaps runs, because the prompt is answered from
        // this queue during the call.
        prompts.expectTell();
        QVERIFY(!m_finder->extractLaps());
        QVERIFY(prompts.allAnswered());
        QCOMPARE(prompts.asked().last().text,
                 QStringLiteral("No complete lap was found: the track does not cross the start/finish line."));
        QVERIFY(!m_finder->active());
        QVERIFY(m_finder->laps().isEmpty());
        QVERIFY(m_finder->lapsModel().isEmpty());
        QVERIFY(m_finder->splitsModel().isEmpty());
    }

    // Saves a definition, resets the finder, loads the file and compares. It also pins the dialog
    // texts, the proposed paths and the order in which the load announces its changes.
    void savedDefinitionLoadsBack()
    {
        m_finder->setIsOpenLap(true);
        m_finder->setStartP1(QPointF(46.10301234567891, 7.22101234567891));
        m_finder->setStartP2(QPointF(46.1031, 7.2211));
        m_finder->setEndP1(QPointF(46.2, 7.3));
        m_finder->setEndP2(QPointF(46.21, 7.31));
        m_finder->updateSplitPointP1(0, QGeoCoordinate(46.15, 7.25));
        m_finder->updateSplitPointP2(0, QGeoCoordinate(46.151, 7.251));
        m_finder->updateSplits();

        const QString file = m_dir.filePath("LapFinder/stage.jolLap");
        {
            ScriptedPrompts prompts;
            // The expectations are in the order of the prompts: first the file dialog, then the
            // message that the file was saved. asked() lists them in that order too.
            prompts.expectSavePath(file);
            prompts.expectTell();
            m_finder->saveDataValues();
            const auto asked = prompts.asked();
            QCOMPARE(asked.size(), 2);
            QCOMPARE(asked[1].text, QStringLiteral("The lap definition was saved to %1.").arg(QDir::toNativeSeparators(file)));
            QCOMPARE(asked[1].icon, UserPrompts::Icon::Information);
            QCOMPARE(asked[0].file.title, QStringLiteral("Save splits data table"));
            // The proposal is the LapFinder folder under the runs root with the name of the open
            // run.
            QCOMPARE(asked[0].file.proposedPath, m_dir.path() + "/LapFinder/" + Jol::instance()->run()->name());
            QCOMPARE(asked[0].file.filter, QStringLiteral("LapFinder File (*.jolLap)"));
        }
        QVERIFY(QFileInfo(m_dir.filePath("LapFinder")).isDir());
        QVERIFY(QFileInfo::exists(file));

        // Kept in a local because resetFinder sets the start point to null before the load.
        const QPointF savedStart = m_finder->startP1();
        resetFinder();
        m_finder->setActive(true);
        QStringList order;
        // Pairs the signals with labels so that one list can record the order across all of them.
        // The type is written out because a braced list of pairs cannot be deduced.
        for (auto [signal, name] : std::initializer_list<std::pair<void (LapFinder::*)(), const char *>>{
                 {&LapFinder::deleteSplits, "deleteSplits"}, {&LapFinder::activeChanged, "active"},
                 {&LapFinder::startP1Changed, "startP1"}, {&LapFinder::startP2Changed, "startP2"},
                 {&LapFinder::endP1Changed, "endP1"}, {&LapFinder::endP2Changed, "endP2"},
                 {&LapFinder::isOpenLapChanged, "isOpenLap"}}) {
            // A plain copy, because C++17 does not let a lambda capture a structured binding. It
            // is captured by value, as the connection outlives the pass of the loop.
            const QString label = name;
            connect(m_finder, signal, this, [&order, label] { order << label; });
        }
        connect(m_finder, &LapFinder::splitLoadedFromFile, this,
                [&](const QGeoCoordinate &, const QGeoCoordinate &, int pos) { order << QString("split%1").arg(pos); });
        m_finder->setIsOpenLap(false); // so the load switches it back
        // Drops what the mode switch above has just recorded, so the list starts with the load.
        order.clear();
        {
            ScriptedPrompts prompts;
            prompts.expectOpenPath(file);
            m_finder->loadDataValues();
            QCOMPARE(prompts.asked()[0].file.title, QStringLiteral("Open LapFinder data table"));
            QCOMPARE(prompts.asked()[0].file.proposedPath, m_dir.path() + "/LapFinder");
            QCOMPARE(prompts.asked()[0].file.filter, QStringLiteral("LapFinder File (*.jolLap *.txt)"));
        }
        disconnect(m_finder, nullptr, this, nullptr);
        // The old splits go first, so a view has removed its marks when the new split arrives at
        // the end. "active" is missing from the list because a JSON load does not touch it.
        QCOMPARE(order, (QStringList{"deleteSplits", "startP1", "startP2", "endP1", "endP2", "isOpenLap", "split0"}));
        QVERIFY(m_finder->active()); // a JSON file leaves the applied laps alone
        QCOMPARE(m_finder->startP1().x(), savedStart.x()); // exact: doubles round-trip
        QCOMPARE(m_finder->startP1().y(), savedStart.y());
        QCOMPARE(m_finder->endP2(), QPointF(46.21, 7.31));
        QCOMPARE(m_finder->splitLines(), QVector<QLineF>{QLineF(46.15, 7.25, 46.151, 7.251)});
        QCOMPARE(m_finder->splitPointP2(0), QGeoCoordinate(46.151, 7.251));
    }

    // A legacy file differs from JSON in two ways seen here: loading it sets active to false, and
    // its line ends come in single precision.
    void legacyFileSwitchesTheLapsOff()
    {
        const QString file = m_dir.filePath("legacy.txt");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("CLOSEDLAP,46.1,7.2,46.2,7.3,46.15|7.25<>46.16|7.26\n");
        out.close();
        m_finder->setActive(true);
        // A marker to show that a closed lap leaves the end line as it is.
        m_finder->setEndP1(QPointF(1, 2));
        ScriptedPrompts prompts;
        prompts.expectOpenPath(file);
        m_finder->loadDataValues();
        QVERIFY(!m_finder->active());
        QVERIFY(!m_finder->isOpenLap());
        QCOMPARE(m_finder->endP1(), QPointF(1, 2)); // a closed lap has no end line to take
        // The expected value goes through float as the loader does: 46.2f widened to double is
        // about 46.2000008, not 46.2.
        QCOMPARE(m_finder->startP2(), QPointF(double(46.2f), double(7.3f)));
        QCOMPARE(m_finder->splitLines().size(), 1);
    }

    // Cancelled dialogs and endings of another kind change nothing silently; corrupt files are
    // refused with a message naming the file and its first bad line (or member), and the lap
    // finder keeps its lines.
    void cancelledOrUnreadableFilesChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("said"); // empty: nothing told
        // An empty path stands for the cancelled dialog.
        QTest::newRow("cancelled") << QString() << QByteArray() << QString();
        // The content would load under a lower-case ending. The ending alone turns it away, and
        // the user is told nothing.
        QTest::newRow("upper-case ending") << "lap.TXT" << QByteArray("OPENLAP,1,2,3,4,5,6,7,8\n") << QString();
        QTest::newRow("unknown mode") << "lap.jolLap" << QByteArray(R"({"LapMode": "ROUND", "StartPosition": [[1,2],[3,4]]})")
                                      << "\"LapMode\"";
        QTest::newRow("not JSON") << "lap2.jolLap" << QByteArray("not a document") << "line 1";
        // The text breaks off inside a member name on its third line, and that is the line to be
        // named.
        QTest::newRow("truncated JSON") << "cut.jolLap" << QByteArray("{\n  \"LapMode\": \"CLOSEDLAP\",\n  \"StartPos")
                                        << "line 3";
        QTest::newRow("empty JSON") << "empty.jolLap" << QByteArray() << "empty";
        QTest::newRow("start with letters") << "letters.jolLap"
                                            << QByteArray(R"({"LapMode": "CLOSEDLAP", "StartPosition": [["a",2],[3,4]]})")
                                            << "\"StartPosition\"";
        QTest::newRow("open lap without end") << "noend.jolLap"
                                              << QByteArray(R"({"LapMode": "OPENLAP", "StartPosition": [[1,2],[3,4]]})")
                                              << "\"EndPosition\"";
        // The split has one point where two are needed. Splits are counted from 1 in the message.
        QTest::newRow("broken split") << "split.jolLap"
                                      << QByteArray(R"({"LapMode": "CLOSEDLAP", "StartPosition": [[1,2],[3,4]], "Splits": [[[1,2]]]})")
                                      << "split 1";
        // Four numbers would do for a closed lap, but OPENLAP needs eight.
        QTest::newRow("short legacy line") << "short.txt" << QByteArray("OPENLAP,1,2,3,4\n") << "line 1";
        QTest::newRow("empty legacy file") << "empty.txt" << QByteArray() << "empty";
        // Without commas the whole line is a single field, so the line is named and no field.
        QTest::newRow("semicolons") << "semi.txt" << QByteArray("CLOSEDLAP;1;2;3;4\n") << "line 1";
        QTest::newRow("letters in a field") << "field.txt" << QByteArray("CLOSEDLAP,1,2,x,4\n") << "field 4 of line 1";
        // The length is given because the data starts with a zero byte: taken as a C string it
        // would be empty and test the wrong case.
        QTest::newRow("binary") << "binary.txt" << QByteArray("\x00\x01\xfe\xff\n", 5) << "line 1";
        // 70 KB of blanks, just over the 64 KB limit, so the size has to be the reason given and
        // not the missing JSON.
        QTest::newRow("past the cap") << "big.jolLap" << QByteArray(70 * 1024, ' ') << "larger than 64 KB";
        // Refused before it is opened for reading: a pipe's reader would wait for a writer.
        QTest::newRow("named pipe") << "pipe.jolLap" << QByteArray("<pipe>") << "not a regular file";
        QTest::newRow("named pipe, legacy ending") << "pipe.txt" << QByteArray("<pipe>") << "not a regular file";
        // The name has a valid ending, so the kind of the file has to be checked and not just its
        // name.
        QTest::newRow("folder") << "folder.jolLap" << QByteArray("<folder>") << "not a regular file";
    }
    void cancelledOrUnreadableFilesChangeNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, said);
        QString path;
        if (!name.isEmpty()) {
            path = m_dir.filePath(name);
            // The contents "<pipe>" and "<folder>" are markers for what to create at the path;
            // anything else is written to a plain file. The rows share m_dir and mkfifo fails on
            // an existing name, so the names in the table must differ.
            if (content == "<pipe>") {
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            } else if (content == "<folder>") {
                QVERIFY(QDir().mkpath(path));
            } else {
                QFile out(path);
                QVERIFY(out.open(QIODevice::WriteOnly));
                out.write(content);
            }
        }
        // Sets state that a load could disturb. Both the signals and the values are checked
        // afterwards, so a change that is later undone would be noticed as well.
        m_finder->setActive(true);
        m_finder->setStartP1(m_startA);
        QSignalSpy deleted(m_finder, &LapFinder::deleteSplits);
        QSignalSpy start(m_finder, &LapFinder::startP1Changed);
        ScriptedPrompts prompts;
        prompts.expectOpenPath(path);
        // A message is expected just for the rows that name a text. The others have the file
        // dialog as their sole prompt.
        if (!said.isEmpty())
            prompts.expectTell();
        m_finder->loadDataValues();
        QVERIFY(prompts.allAnswered());
        if (!said.isEmpty()) {
            const ScriptedPrompts::Asked told = prompts.asked().last();
            QCOMPARE(told.icon, UserPrompts::Icon::Warning);
            QVERIFY2(told.text.contains(QDir::toNativeSeparators(path)) && told.text.contains(said), qPrintable(told.text));
        }
        QCOMPARE(deleted.count() + start.count(), 0);
        QVERIFY(m_finder->active());
        QCOMPARE(m_finder->startP1(), m_startA);
    }

    // A lap file of one 64 MB line, legacy or JSON: refused from its size before a byte is
    // read, the peak memory where it was.
    void hugeFileRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("legacy") << "huge.txt";
        QTest::newRow("JSON") << "huge.jolLap";
    }
    void hugeFileRefusedAtOnce()
    {
        QFETCH(QString, name);
        const QString path = m_dir.filePath(name);
        {
            // The inner block closes the file, so its full size is on disk before the load looks
            // at it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write("CLOSEDLAP,1,2,3,4,") > 0);
            // 64 blocks of 1 MiB without a newline: a reader that fetched "the first line" would
            // pull in the whole file.
            const QByteArray block(1 << 20, '7');
            for (int i = 0; i < 64; ++i)
                QVERIFY(f.write(block) == block.size());
        }
        m_finder->setStartP1(m_startA);
        ScriptedPrompts prompts;
        prompts.expectOpenPath(path);
        prompts.expectTell();
        // A negative result skips the memory check; the refusal and its message are tested in
        // either case. The limit of 16 MiB lies well below the 64 MiB that reading the file would
        // add.
        const qint64 before = PeakMemory::reset();
        m_finder->loadDataValues();
        if (before >= 0)
            QVERIFY2(PeakMemory::peak() - before < (16 << 20),
                     qPrintable(QStringLiteral("peak grew by %1 kB").arg((PeakMemory::peak() - before) / 1024)));
        QVERIFY(prompts.allAnswered());
        QVERIFY2(prompts.asked().last().text.contains(QStringLiteral("larger than 64 KB")),
                 qPrintable(prompts.asked().last().text));
        QCOMPARE(m_finder->startP1(), m_startA);
        // m_dir lives until the end of the run, so the large file is removed at once.
        QFile::remove(path);
    }

    // A name typed without a suffix is saved as a lap file the open dialog lists.
    void savedNameEndsInTheLapSuffix()
    {
        m_finder->setStartP1(m_startA);
        m_finder->setStartP2(m_startB);
        // A folder of its own, so that the listing below shows what this save left and nothing
        // else.
        QTemporaryDir folder;
        ScriptedPrompts prompts;
        prompts.expectSavePath(QDir(folder.path()).filePath("stage"));
        prompts.expectTell();
        m_finder->saveDataValues();
        QVERIFY(prompts.allAnswered());
        // Hidden entries are listed too, so a leftover temporary file whose name starts with a dot
        // would fail the comparison.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"stage.jolLap"});
    }

    // A save the system refuses names the file and the system's reason, and leaves nothing.
    void failedSaveIsReported_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::newRow("under a file") << "under a file";
        QTest::newRow("read-only folder") << "read-only folder";
        QTest::newRow("full disk") << "full disk";
    }
    void failedSaveIsReported()
    {
        QFETCH(QString, refusal);
        m_finder->setStartP1(m_startA);
        m_finder->setStartP2(m_startB);
        // Made inside m_dir, with the X's replaced by a unique ending, so the rows do not meet one
        // another's files.
        QTemporaryDir folder(m_dir.filePath("refused-XXXXXX"));
        QString path = folder.filePath("lap.jolLap");
        QString reason;
        if (refusal == QLatin1String("under a file")) {
            // A plain file stands where the path needs a folder, so the system answers ENOTDIR.
            QFile blocker(folder.filePath("not-a-folder"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            path = folder.filePath("not-a-folder/lap.jolLap");
            reason = qt_error_string(ENOTDIR);
        }
        ScriptedPrompts prompts;
        prompts.expectSavePath(path);
        prompts.expectTell();
        {
            // Pointers, because each row needs at most one of the two conditions. They are
            // declared inside the block so that they are destroyed before the folder is listed
            // below.
            std::unique_ptr<RefusedWrites::ReadOnlyFolder> readOnly;
            std::unique_ptr<RefusedWrites::FullDisk> full;
            if (refusal == QLatin1String("read-only folder")) {
                readOnly = std::make_unique<RefusedWrites::ReadOnlyFolder>(folder.path());
                reason = qt_error_string(EACCES);
            } else if (refusal == QLatin1String("full disk")) {
                full = std::make_unique<RefusedWrites::FullDisk>(64);
                reason = RefusedWrites::FullDisk::reason();
            }
            m_finder->saveDataValues();
        }
        // The icon tells the cases apart: Critical for a failed save, Information for a successful
        // one and Warning for a refused load.
        QCOMPARE(prompts.asked().last().icon, UserPrompts::Icon::Critical);
        QCOMPARE(prompts.asked().last().text, QStringLiteral("The lap definition could not be saved to %1: %2")
                                                  .arg(QDir::toNativeSeparators(path), reason));
        // Nothing may remain, not even a hidden partial file. In the first row the blocking file
        // is the test's own and is expected.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 refusal == QLatin1String("under a file") ? QStringList{"not-a-folder"} : QStringList());
    }

    // The lap manager's track in one call holds, in order, exactly the positions the model
    // answers one by one, latitude first.
    void wholeTrackIsEveryModelPosition()
    {
        const RunDataModel *model = m_data->model();
        const int count = model->getColumnLimit(DataFields::Latitude);
        // Guards against a comparison that passes because there is next to nothing to compare.
        QVERIFY(count > 100);
        const QGeoPath path = m_finder->wholeTrack();
        QCOMPARE(path.size(), count);
        // Counts the differences and checks once at the end, so a failure shows how many positions
        // are off and not just the first. The comparison is exact, with x as latitude.
        int differing = 0;
        for (int i = 0; i < count; ++i) {
            const QPointF p = model->getGpsCoordinatesAt(i);
            const QGeoCoordinate c = path.coordinateAt(i);
            if (c.latitude() != p.x() || c.longitude() != p.y())
                ++differing;
        }
        QCOMPARE(differing, 0);
        // Not merely the first fix repeated: the track moves.
        QVERIFY(path.coordinateAt(0) != path.coordinateAt(count - 1));
    }
};

QTEST_MAIN(TestLapFinder)
#include "tst_lapfinder.moc"

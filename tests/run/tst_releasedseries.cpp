// Opening a run lets go of the run read before: its computed series before the new file is
// decoded, its store channels once the new file is in the store, so the two runs are never
// held at once. A read that ends without a file gives the run on screen back, series and all.

#include "support/seriestest.h"
#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/fastfouriertransform.h"
#include "channels/gpsdata.h"
#include "channels/speeddata.h"
#include "channels/steeringdata.h"
#include "channels/suspensiondata.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "app/jol.h"
#include "export/exportreport.h"
#include "export/reportfigures.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "jol-inspect/computed.h"
#include "seriesaccount/seriesaccount.h"
#include "statistics/incrementalcharts.h"
#include "charts/rundatamodel.h"
#include "core/datafields.h"
#include "support/appfixture.h"
#include "support/heldinflight.h"
#include "support/mainrun.h"
#include "support/samebits.h"
#include "support/scriptedprompts.h"
#include "support/waituntil.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>

using namespace jolgen;
using C = RunController;

class TestReleasedSeries : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static RunData *mainData() { return Jol::instance()->run()->mainData(); }

    QString write(const QString &name, int seed)
    {
        RunSpec spec = preset(QStringLiteral("v3-mtb"));
        spec.signal = Signal::Ride;
        spec.samples = 20000;
        spec.runSeed = seed;
        return writeFixture(m_dir.path(), name, spec);
    }

    // Copies of the open run's series by name, one per buffer (the time base is shared by
    // every family, so it is listed once): a copy shares the run's data, so it is detached
    // exactly when the application no longer holds that data.
    static QList<QPair<QString, StoredSeries>> heldSeries(const RunData *d = mainData(), bool withSpectra = true)
    {
        const SuspensionData *s = d->suspensionData();
        QList<QPair<QString, StoredSeries>> held = {
            {"store time", d->controller()->channel(C::Time)},
            {"store fork", d->controller()->channel(C::Suspension1)},
            {"store brake", d->controller()->channel(C::Brake1)},
            {"store latitude", d->controller()->channel(C::Latitude)},
            {"travel", s->travelPercent[0]},
            {"travel mm", s->travelMm[1]},
            {"wheel mm", s->wheelMm[1]},
            {"velocity", s->velocity[0]},
            {"acceleration", s->acceleration[1]},
            {"brake chart", d->brakesData()->brakeChart(0)},
            {"brake raw", d->brakesData()->brakeRaw(1)},
            {"speed", d->speedData()->getSpeed(0)},
            {"distance", d->speedData()->getDistance(0)},
            {"inertial", d->accelerometerData()->scaledAccX()},
            {"gps distance", d->gpsData()->getFullDistance()},
            // The GPS track's degrees are the store's latitude read divided: that buffer is
            // listed above ("inertial" likewise reads the store's AccX).
        };
        if (withSpectra) {
            held.append({"spectrum", d->fastFourierTransform()->travelSpectrum()[0]});
            held.append({"spectrum axis", d->fastFourierTransform()->travelAxis()[0]});
        }
        return held;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
        // As with the frequency view on screen: both runs compute their spectra, which are
        // released with the rest.
        for (RunData *run : {mainData(), Jol::instance()->run()->comparData()})
            run->fastFourierTransform()->setWanted(this, true);
    }
    void cleanupTestCase() { TestApp::releaseApp(); }

    void closedRunIsReleasedBeforeTheLayers_data()
    {
        QTest::addColumn<bool>("inFlight");
        QTest::addColumn<bool>("exported");
        QTest::newRow("spectra arrived") << false << false;
        // The open meets a whole-run transform of the closed run still computing: it is
        // stopped, and lets go of that run's series before decoding starts.
        QTest::newRow("a transform in flight") << true << false;
        // The report's own figures of the closed run (an export computed them) go with it.
        QTest::newRow("the report's figures computed") << false << true;
    }
    void closedRunIsReleasedBeforeTheLayers()
    {
        QFETCH(bool, inFlight);
        QFETCH(bool, exported);
        FastFourierTransform *fft = mainData()->fastFourierTransform();
        if (inFlight)
            fft->setWanted(this, false);
        QVERIFY(TestRun::openMain(write(QStringLiteral("first"), 1)));
        std::unique_ptr<HeldInFlight> hold;
        if (inFlight) {
            hold = std::make_unique<HeldInFlight>();
            fft->setWanted(this, true);
            QVERIFY(fft->computing());
            QVERIFY(hold->entered());
        } else {
            // The spectra arrive from the pool after the calculations.
            QTRY_VERIFY_WITH_TIMEOUT(!fft->computing(), 120000);
        }
        if (exported) {
            ExportReport *report = Jol::instance()->run()->exportReport();
            report->prepareFigures();
            QTRY_VERIFY_WITH_TIMEOUT(!report->figures()->pending(), 120000);
            QVERIFY(report->figures()->columnLimit(DataFields::VelocityDistribution1) > 0);
        }
        // Spectra in flight are not there yet.
        const QList<QPair<QString, StoredSeries>> held = heldSeries(mainData(), !inFlight);
        const std::weak_ptr<const SuspensionSeries> suspensionValue = mainData()->suspensionData()->snapshot();
        const std::weak_ptr<const BrakesValues> brakesValue = mainData()->brakesData()->snapshot();
        for (const auto &series : held) {
            QVERIFY2(!series.second.isEmpty(), qPrintable(series.first));
            QVERIFY2(!series.second.isDetached(), qPrintable(series.first)); // the run holds it
        }

        // Emitted on the reading thread just before the file is opened and decoded: by then
        // only the store of the run on screen is kept (for a read that ends without a file),
        // with the series that are its channels' own buffers.
        QSet<const void *> storeBuffers;
        for (int c = 0; c < C::ChannelCount; ++c)
            storeBuffers.insert(StoredSeries(mainData()->controller()->channel(c)).buffer());
        QStringList heldWhileDecoding;
        const QMetaObject::Connection decoding = connect(
            mainData()->controller(), &RunController::startLoadingFile, this,
            [&] {
                for (const auto &series : held) {
                    if (!storeBuffers.contains(series.second.buffer()) && !series.second.isDetached())
                        heldWhileDecoding << series.first;
                }
            },
            Qt::DirectConnection);
        // Queued after the pipeline's own handler of the same signal, so it sees the state in
        // which the first layer starts.
        QStringList stillHeld;
        bool valuesReleased = false;
        bool checked = false;
        const QMetaObject::Connection probe = connect(
            mainData()->controller(), &RunController::fileLoaded, this,
            [&] {
                for (const auto &series : held) {
                    if (!series.second.isDetached())
                        stillHeld << series.first;
                }
                valuesReleased = suspensionValue.expired() && brakesValue.expired();
                checked = true;
            },
            Qt::QueuedConnection);
        QVERIFY(TestRun::openMain(write(QStringLiteral("second"), 2)));
        disconnect(probe);
        disconnect(decoding);
        QVERIFY2(heldWhileDecoding.isEmpty(), qPrintable(heldWhileDecoding.join(QStringLiteral(", "))));
        QVERIFY(checked);
        QVERIFY2(stillHeld.isEmpty(), qPrintable(stillHeld.join(QStringLiteral(", "))));
        QVERIFY(valuesReleased);

        // The second run is whole: its own series, not the first run's.
        QTRY_VERIFY_WITH_TIMEOUT(!fft->computing(), 120000);
        const QList<QPair<QString, StoredSeries>> now = heldSeries(mainData(), !inFlight);
        for (int k = 0; k < now.size(); ++k) {
            QVERIFY2(!now.at(k).second.isEmpty(), qPrintable(now.at(k).first));
            QVERIFY2(now.at(k).second.buffer() != held.at(k).second.buffer(), qPrintable(now.at(k).first));
        }
    }

    // The whole-run spectra are computed only while something shows them: without a viewer
    // an open or a refresh computes none; the first viewer gets them off the GUI thread, the
    // figures of a computation on the spot. Nothing shows the comparison run's.
    void spectraOnlyWhileShown();
    // Travel in mm is held as a scaled form of the percentages: its spectra are those of the
    // same doubles, and a refresh with the run unchanged recognises them.
    void spectraOfTravelInMm();

    // A read that ends without a file, after the series of the run on screen were let go for
    // it: the run comes back with the same figures (its manual zeros included), and its load
    // ends with the signals the views refresh on.
    void failedReadGivesRunBack_data();
    void failedReadGivesRunBack();

    // The store channels the unit's inputs are wired to, read from the record once.
    void wiredInputsAreHeldOnce_data();
    void wiredInputsAreHeldOnce();

    // Every series on the run's own time base holds the store's time channel, also after the
    // passes a user starts later (a manual zero, a brake zero), which write series in place.
    void timeBasesShareTheStoreTime_data();
    void timeBasesShareTheStoreTime();

    // Store channels with the same samples (unwired inputs recording one constant, say) hold
    // one buffer.
    void equalStoreChannelsAreHeldOnce_data() { timeBasesShareTheStoreTime_data(); }
    void equalStoreChannelsAreHeldOnce();

    // No two of the run's series hold the same varying samples in separate buffers.
    void equalSeriesAreHeldOnce_data() { timeBasesShareTheStoreTime_data(); }
    void equalSeriesAreHeldOnce();

    // The incremental view's running sums are made when it first reads them, from the series
    // of the moment the run asked for them, and are the literal sums.
    void incrementsAreMadeWhenRead();
    // A chart asking the size of a sum (to check what it drew) makes no sum: only reading does.
    void incrementSizesMakeNoSum();
    // A sum's key stands for it without making it: the same while the sum is let go of and made
    // again from the same series, new when it is taken from another one, 0 once the run goes.
    void incrementKeysFollowTheirSeries();
    // A long run's sums are made on the pool for the view and taken over on this thread, the
    // literal sums; a sum taken from another series, or let go of by every viewer, meanwhile
    // takes none; a short run's are left to the read.
    void longIncrementsAreMadeOnThePool_data();
    void longIncrementsAreMadeOnThePool();

private:
    // The run's series on the sampling rate's time base, by name.
    static QList<QPair<QString, SeriesVector>> timeBases();
    QString writeKind(const QString &kind);
};

namespace {
using Spectra = const std::array<SeriesVector, 4> &(FastFourierTransform::*)() const;
const Spectra kSpectra[] = {&FastFourierTransform::travelSpectrum,     &FastFourierTransform::travelAxis,
                            &FastFourierTransform::velocitySpectrum,   &FastFourierTransform::velocityAxis,
                            &FastFourierTransform::accelerationSpectrum, &FastFourierTransform::accelerationAxis};

bool holdsNoSpectrum(const FastFourierTransform *fft)
{
    for (Spectra family : kSpectra) {
        for (const SeriesVector &series : (fft->*family)()) {
            if (!series.isEmpty())
                return false;
        }
    }
    return true;
}
} // namespace

void TestReleasedSeries::spectraOnlyWhileShown()
{
    RunData *d = mainData();
    FastFourierTransform *fft = d->fastFourierTransform();
    RunData *comparison = Jol::instance()->run()->comparData();
    for (RunData *run : {d, comparison})
        run->fastFourierTransform()->setWanted(this, false);
    QVERIFY(TestRun::openMain(write(QStringLiteral("unshown"), 6)));
    QVERIFY(!fft->computing());
    QVERIFY(holdsNoSpectrum(fft));
    // What every selection and distribution refresh calls.
    fft->updateFastFourierTransform(d->choices());
    QVERIFY(!fft->computing());
    QVERIFY(holdsNoSpectrum(fft));

    QObject view;
    QSignalSpy arrived(fft, &FastFourierTransform::spectraChanged);
    fft->setWanted(&view, true);
    QVERIFY(fft->computing());
    QVERIFY(arrived.wait(120000));
    QVERIFY(!fft->computing());
    const FastFourierTransform::Inputs in = fft->runInputs(d->choices());
    FastFourierTransform onTheSpot(nullptr);
    onTheSpot.update(in);
    QCOMPARE(in.suspCount, 2);
    for (Spectra family : kSpectra) {
        for (size_t i = 0; i < 2; ++i) {
            QVERIFY(!(fft->*family)()[i].isEmpty());
            QCOMPARE((fft->*family)()[i], (onTheSpot.*family)()[i]);
        }
    }
    fft->setWanted(&view, false);

    QueuedSpy done(comparison->controller(), &RunController::allCalculationsFinished);
    comparison->controller()->invokeRead(QUrl::fromLocalFile(write(QStringLiteral("compared"), 7)));
    QVERIFY(waitUntil([&] { return done.count() == 1; }, 120000));
    QVERIFY(!comparison->fastFourierTransform()->computing());
    QVERIFY(holdsNoSpectrum(comparison->fastFourierTransform()));
    for (RunData *run : {d, comparison})
        run->fastFourierTransform()->setWanted(this, true);
}

void TestReleasedSeries::spectraOfTravelInMm()
{
    RunData *d = mainData();
    FastFourierTransform *fft = d->fastFourierTransform();
    fft->setWanted(this, false);
    CppUiLogic *ui = CppUiLogic::instance();
    const int unit = ui->suspTravelUnit();
    ui->setSuspTravelUnit(SuspensionTravel_NS::Millim);
    QVERIFY(TestRun::openMain(write(QStringLiteral("millimetres"), 8)));
    QVERIFY(d->suspensionData()->travelMm[0].form() != StoredSeries::Form::Doubles);

    QObject view;
    QSignalSpy arrived(fft, &FastFourierTransform::spectraChanged);
    fft->setWanted(&view, true);
    QVERIFY(arrived.wait(120000));
    const SeriesVector travel0 = fft->travelSpectrum()[0];

    FastFourierTransform::Inputs literal = fft->runInputs(d->choices());
    const std::array<SeriesVector, 2> mm = {d->suspensionData()->travelMm[0].toSeries(),
                                            d->suspensionData()->travelMm[1].toSeries()};
    literal.travel[0] = &mm[0];
    literal.travel[1] = &mm[1];
    FastFourierTransform onTheSpot(nullptr);
    onTheSpot.update(literal);
    for (size_t i = 0; i < 2; ++i) {
        QVERIFY(!fft->travelSpectrum()[i].isEmpty());
        QVERIFY(sameBits(fft->travelSpectrum()[i], onTheSpot.travelSpectrum()[i]));
    }

    // A selection or distribution refresh on the same run transforms nothing again, shown or not.
    fft->updateFastFourierTransform(d->choices());
    QVERIFY(!fft->computing());
    QVERIFY(travel0.isSharedWith(fft->travelSpectrum()[0]));
    fft->setWanted(&view, false);
    fft->updateFastFourierTransform(d->choices());
    QVERIFY(travel0.isSharedWith(fft->travelSpectrum()[0]));

    ui->setSuspTravelUnit(unit);
    fft->setWanted(this, true);
}

void TestReleasedSeries::failedReadGivesRunBack_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("comparison"); // read as the comparison run (the GUI thread waits)
    QTest::newRow("random bytes") << "random" << false;
    QTest::newRow("file missing") << "missing" << false;
    QTest::newRow("notes question cancelled") << "cancel" << false;
    QTest::newRow("comparison: random bytes") << "random" << true;
    QTest::newRow("comparison: file missing") << "missing" << true;
}

void TestReleasedSeries::failedReadGivesRunBack()
{
    QFETCH(QString, shape);
    QFETCH(bool, comparison);
    RunData *data = comparison ? Jol::instance()->run()->comparData() : mainData();
    // Reads the file as the main run (the menu's open) or as the comparison run.
    const auto open = [data, comparison](const QString &path) {
        if (comparison)
            data->controller()->invokeRead(QUrl::fromLocalFile(path));
        else
            Jol::instance()->openRun(QUrl::fromLocalFile(path));
    };
    {
        RunSpec spec = preset(QStringLiteral("v3-mtb"));
        spec.signal = Signal::Ride;
        spec.samples = 20000;
        spec.runSeed = 4;
        spec.samplingMode = QStringLiteral("ANALOG");
        QueuedSpy done(data->controller(), &RunController::allCalculationsFinished);
        open(writeFixture(m_dir.path(), QStringLiteral("shown-") + shape, spec));
        QVERIFY(waitUntil([&] { return done.count() == 1; }, 120000));
    }
    const int n = data->controller()->channel(C::Time).size();
    // Zeros set by hand belong to the run on screen: they come back with it. (An open of the
    // main run lets go of the suspension's as it closes the run on screen.)
    if (comparison) {
        QueuedSpy zeroed(data->suspensionData(), &SuspensionData::notifyFinishSuspCalculation);
        data->suspensionData()->setManualZero(0, n / 3);
        QCOMPARE(data->suspensionData()->manualZeroIndex(0), n / 3);
        QTRY_COMPARE_WITH_TIMEOUT(zeroed.count(), 1, 120000);
    }
    {
        // The brake zero is a task of the run, as the suspension's.
        QueuedSpy converted(data->brakesData(), &BrakesData::notifyFinishBrakesCalculation);
        data->brakesData()->setFBrakeFromRelativeX(0.4);
        QTRY_COMPARE_WITH_TIMEOUT(converted.count(), 1, 120000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!data->fastFourierTransform()->computing(), 120000);
    const double brakeZero = data->brakesData()->manualFBrakeMin();
    const QJsonObject statistics = inspect::wholeRunStatistics(*data);
    const QJsonObject series = inspect::computedSeries(*data);
    QVERIFY(!series.isEmpty());

    QString path;
    if (shape == QLatin1String("random")) {
        path = m_dir.filePath(QStringLiteral("random.jol"));
        QVERIFY(TestRun::writeRandomBytes(path));
    } else if (shape == QLatin1String("missing")) {
        path = m_dir.filePath(QStringLiteral("absent.jol"));
    } else {
        RunSpec spec = preset(QStringLiteral("v3-mtb"));
        spec.samples = 3000;
        spec.damage = Damage::ZeroTravels;
        path = writeFixture(m_dir.path(), QStringLiteral("asking"), spec);
    }
    QVERIFY(!path.isEmpty());

    ScriptedPrompts prompts;
    prompts.acceptEveryTell();
    if (shape == QLatin1String("cancel"))
        prompts.expectFormCanceled();
    // The load signals in the order the GUI thread receives them.
    QStringList signalOrder;
    QObject order;
    const auto note = [&signalOrder](const char *name) { return [&signalOrder, name] { signalOrder << QLatin1String(name); }; };
    connect(data->controller(), &RunController::startLoadingFile, &order, note("start"), Qt::QueuedConnection);
    connect(data->controller(), &RunController::fileLoaded, &order, note("loaded"), Qt::QueuedConnection);
    connect(data->controller(), &RunController::stoppedLoading, &order, note("stopped"), Qt::QueuedConnection);
    connect(data, &RunData::firstLayerCalcsFinished, &order, note("first layer"), Qt::QueuedConnection);
    connect(data->controller(), &RunController::allCalculationsFinished, &order, note("all"), Qt::QueuedConnection);
    open(path);
    QVERIFY(waitUntil([&] { return signalOrder.contains(QLatin1String("all")); }, 120000));
    QTRY_VERIFY_WITH_TIMEOUT(!data->fastFourierTransform()->computing(), 120000);
    QVERIFY(prompts.allAnswered());
    QCOMPARE(signalOrder, (QStringList{"start", "stopped", "first layer", "all"}));

    QVERIFY(data->isOpen());
    QCOMPARE(data->controller()->channel(C::Time).size(), n);
    if (comparison)
        QCOMPARE(data->suspensionData()->manualZeroIndex(0), n / 3);
    QCOMPARE(data->brakesData()->manualFBrakeMin(), brakeZero);
    for (const auto &held : heldSeries(data))
        QVERIFY2(!held.second.isEmpty(), qPrintable(held.first));
    QCOMPARE(inspect::wholeRunStatistics(*data), statistics);
    const QJsonObject again = inspect::computedSeries(*data);
    for (auto it = series.begin(); it != series.end(); ++it)
        QVERIFY2(again.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(again.keys(), series.keys());
}

QString TestReleasedSeries::writeKind(const QString &kind)
{
    RunSpec spec = preset(kind);
    spec.signal = Signal::Ride;
    spec.samples = 5000;
    return writeFixture(m_dir.path(), kind, spec);
}

QList<QPair<QString, SeriesVector>> TestReleasedSeries::timeBases()
{
    const RunData *d = mainData();
    QList<QPair<QString, SeriesVector>> bases;
    const auto four = [&bases](const char *name, const auto &series) {
        for (size_t i = 0; i < series.size(); ++i)
            bases.append({QStringLiteral("%1[%2]").arg(QLatin1String(name)).arg(i), series[i]});
    };
    const auto s = d->suspensionData()->snapshot();
    four("layerOneTime", s->layerOneTime);
    four("suspTime", s->suspTime);
    four("velocityTime", s->velocityTime);
    four("accelerationTime", s->accelerationTime);
    const auto b = d->brakesData()->snapshot();
    four("brakesTime", b->brakesTime);
    four("brakesConvTime", b->brakesConvTime);
    four("brakesChartTime", b->brakesChartTime);
    const auto a = d->accelerometerData()->snapshot();
    bases.append({QStringLiteral("scaledTime"), a->m_scaledTime});
    bases.append({QStringLiteral("internalAccTime"), a->m_internalAccTime});
    bases.append({QStringLiteral("leaningAngleTime"), a->m_leaningAngleTime});
    bases.append({QStringLiteral("gps fullTime"), d->gpsData()->snapshot()->fullTime});
    const auto sp = d->speedData()->snapshot();
    four("speed inputTime", sp->inputTime);
    four("speed workTime", sp->workTime);
    four("speedTime", sp->speedTime);
    const auto st = d->steeringData()->snapshot();
    four("steering inputTime", st->inputTime);
    four("steeringTime", st->steeringTime);
    return bases;
}

void TestReleasedSeries::timeBasesShareTheStoreTime_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"v3-mtb", "v3-quad", "v3-car", "pro3", "pro8", "v2-mtb", "chr-v11"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestReleasedSeries::timeBasesShareTheStoreTime()
{
    QFETCH(QString, kind);
    QVERIFY(TestRun::openMain(writeKind(kind)));
    const SeriesVector time = mainData()->controller()->channel(C::Time).toSeries();
    QVERIFY(!time.isEmpty());
    const auto check = [&time](const char *after) {
        int full = 0;
        for (const auto &base : timeBases()) {
            // A series cut to a shorter sensor channel has its own length, and an absent
            // sensor none: only the ones of the run's full length must share.
            if (base.second.size() != time.size())
                continue;
            ++full;
            if (!base.second.isSharedWith(time))
                return QStringLiteral("%1 is a copy %2").arg(base.first, QLatin1String(after));
        }
        return full > 0 ? QString() : QStringLiteral("no time base %1").arg(QLatin1String(after));
    };
    QString failure = check("after the open");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    SuspensionData *suspension = mainData()->suspensionData();
    if (!suspension->snapshot()->travelPercent[0].isEmpty()) {
        QueuedSpy zeroed(suspension, &SuspensionData::notifyFinishSuspCalculation);
        suspension->setManualZero(0, time.size() / 3);
        QTRY_COMPARE_WITH_TIMEOUT(zeroed.count(), 1, 120000);
        failure = check("after a manual zero");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    BrakesData *brakes = mainData()->brakesData();
    QueuedSpy converted(brakes, &BrakesData::notifyFinishBrakesCalculation);
    brakes->setFBrakeFromRelativeX(0.4);
    QTRY_COMPARE_WITH_TIMEOUT(converted.count(), 1, 120000);
    failure = check("after a brake zero");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestReleasedSeries::equalSeriesAreHeldOnce()
{
    QFETCH(QString, kind);
    QVERIFY(TestRun::openMain(writeKind(kind)));
    const SeriesAccount::Account account = SeriesAccount::collect(mainData());
    QStringList copies;
    for (const SeriesAccount::Row &row : account.rows) {
        // A short generated ride leaves some series flat (no GPS movement, a brake never
        // pulled): those are equal by chance, not copies.
        if (!row.equalTo.isEmpty() && !row.constant)
            copies << QStringLiteral("%1 = %2").arg(row.name, row.equalTo);
    }
    QVERIFY2(copies.isEmpty(), qPrintable(copies.join(QStringLiteral(", "))));
}

void TestReleasedSeries::wiredInputsAreHeldOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("wired");
    QTest::newRow("v3-mtb: two suspensions, speed, two brakes") << QStringLiteral("v3-mtb") << 5;
    QTest::newRow("v3-2conn: CH7 and CH8") << QStringLiteral("v3-2conn") << 2;
    QTest::newRow("pro3: sensor types 1 2 21") << QStringLiteral("pro3") << 3;
}

void TestReleasedSeries::wiredInputsAreHeldOnce()
{
    QFETCH(QString, kind);
    QFETCH(int, wired);
    RunSpec spec = preset(kind);
    spec.signal = Signal::Ride;
    spec.samples = 5000;
    QVERIFY(TestRun::openMain(writeFixture(m_dir.path(), kind, spec)));
    const RunController *c = mainData()->controller();
    // A store channel with the samples of an input's raw channel holds that channel's data,
    // not a second copy of it.
    QVector<int> wirable;
    for (int i = 0; i < 4; ++i)
        wirable << C::Suspension1 + i << C::Brake1 + i << C::Speed1 + i << C::Steering1 + i;
    for (int i = 0; i < 8; ++i)
        wirable << C::ExtAcc100g1 + i << C::ExtAcc200g1 + i;
    int shared = 0;
    for (int number : qAsConst(wirable)) {
        const StoredSeries &channel = c->channel(number);
        bool equal = false;
        bool sharing = false;
        for (int ch = 0; ch < 8 && !channel.isEmpty(); ++ch) {
            const StoredSeries &raw = c->channel(C::RawCh1 + ch);
            equal = equal || channel == raw;
            sharing = sharing || channel.isSharedWith(raw);
        }
        QVERIFY2(sharing == equal, qPrintable(QStringLiteral("channel %1").arg(number)));
        shared += sharing ? 1 : 0;
    }
    QCOMPARE(shared, wired);
}


void TestReleasedSeries::equalStoreChannelsAreHeldOnce()
{
    QFETCH(QString, kind);
    QVERIFY(TestRun::openMain(writeKind(kind)));
    const RunController *c = mainData()->controller();
    int equalPairs = 0;
    for (int later = 1; later < C::ChannelCount; ++later) {
        const StoredSeries &b = c->channel(later);
        const QVector<double> bValues = b.toVector();
        for (int earlier = 0; earlier < later && !b.isEmpty(); ++earlier) {
            const StoredSeries &a = c->channel(earlier);
            const QVector<double> aValues = a.toVector();
            if (aValues.size() != bValues.size()
                || std::memcmp(aValues.constData(), bValues.constData(), size_t(aValues.size()) * sizeof(double)) != 0)
                continue;
            ++equalPairs;
            QVERIFY2(a.isSharedWith(b), qPrintable(QStringLiteral("channels %1 and %2").arg(earlier).arg(later)));
        }
    }
    qDebug() << "equal store channel pairs" << equalPairs;
}

void TestReleasedSeries::incrementsAreMadeWhenRead()
{
    QVERIFY(TestRun::openMain(write(QStringLiteral("increments"), 3)));
    const IncrementalCharts *increments = mainData()->incrementalCharts();
    const SuspensionData *suspension = mainData()->suspensionData();
    const AccelerometerData *imu = mainData()->accelerometerData();
    QVERIFY(suspension->travelPercent[0].size() > 2);
    for (int c = 0; c < IncrementalCharts::Channels; ++c)
        QVERIFY(increments->heldSuspensionIncrements(c).isEmpty());
    for (int axis = 0; axis < 6; ++axis)
        QVERIFY(increments->heldImuIncrements(axis).isEmpty());

    // The literal sum, in order.
    const auto literal = [](const SeriesVector &s) {
        QVector<double> r;
        double sum = 0.0;
        for (int k = 0; k + 1 < s.size(); ++k) {
            sum += std::fabs(s[k + 1] - s[k]);
            r.append(sum);
        }
        return r;
    };
    const SeriesVector fork = increments->suspensionIncrements(0);
    QVERIFY(sameBits(fork, literal(suspension->travelPercent[0])));
    QVERIFY(sameBits(increments->heldSuspensionIncrements(0), fork));
    QVERIFY(increments->heldSuspensionIncrements(1).isEmpty()); // not read yet
    QVERIFY(sameBits(increments->gyroZIncrements(), literal(imu->internalGyroZ())));
    QVERIFY(increments->heldImuIncrements(0).isEmpty());
    QVERIFY(sameBits(increments->accXIncrements(), literal(imu->internalAccX())));
}

void TestReleasedSeries::incrementSizesMakeNoSum()
{
    QVERIFY(TestRun::openMain(write(QStringLiteral("incrementsizes"), 3)));
    IncrementalCharts *increments = mainData()->incrementalCharts();
    const RunDataModel *model = mainData()->model();
    const auto noneHeld = [&] {
        for (int c = 0; c < IncrementalCharts::Channels; ++c) {
            if (!increments->heldSuspensionIncrements(c).isEmpty())
                return false;
        }
        for (int axis = 0; axis < 6; ++axis) {
            if (!increments->heldImuIncrements(axis).isEmpty())
                return false;
        }
        return true;
    };
    const QVector<int> keys{DataFields::IncrementalSuspension1, DataFields::IncrementalSuspension1 + 1,
                            DataFields::IncrementalAccX,        DataFields::IncrementalAccY,
                            DataFields::IncrementalAccZ,        DataFields::IncrementalGyroX,
                            DataFields::IncrementalGyroY,       DataFields::IncrementalGyroZ};
    const auto sizes = [&] {
        QVector<int> out;
        for (int key : keys)
            out << model->getColumnLimit(key);
        return out;
    };
    QVERIFY(noneHeld());
    const QVector<int> before = sizes();
    QVERIFY(noneHeld());
    // The sizes are those of the sums once made.
    const QVector<qsizetype> made{increments->suspensionIncrements(0).size(), increments->suspensionIncrements(1).size(),
                                  increments->accXIncrements().size(),        increments->accYIncrements().size(),
                                  increments->accZIncrements().size(),        increments->gyroXIncrements().size(),
                                  increments->gyroYIncrements().size(),       increments->gyroZIncrements().size()};
    for (int i = 0; i < keys.size(); ++i) {
        QCOMPARE(qsizetype(before[i]), made[i]);
        QVERIFY(before[i] > 0);
    }
    QCOMPARE(sizes(), before);
    // Let go of, the sums keep their sizes and are not made again by the question.
    increments->letGoOfSums();
    QVERIFY(noneHeld());
    QCOMPARE(sizes(), before);
    QVERIFY(noneHeld());
}

void TestReleasedSeries::incrementKeysFollowTheirSeries()
{
    QVERIFY(TestRun::openMain(write(QStringLiteral("incrementkeys"), 4)));
    IncrementalCharts *increments = mainData()->incrementalCharts();
    const RunDataModel *model = mainData()->model();
    const QVector<int> columns{DataFields::IncrementalSuspension1, DataFields::IncrementalSuspension1 + 1,
                               DataFields::IncrementalAccX,        DataFields::IncrementalAccY,
                               DataFields::IncrementalAccZ,        DataFields::IncrementalGyroX,
                               DataFields::IncrementalGyroY,       DataFields::IncrementalGyroZ};
    const auto keys = [&] {
        QVector<quint64> out;
        for (int column : columns) {
            quint64 key = 0;
            out << (model->columnKey(column, &key) ? key : quint64(-1));
        }
        return out;
    };
    // As a drawing reads them: through the model's columns.
    const auto readAll = [&] {
        for (int column : columns)
            QVERIFY(model->columnSeries(column).size() > 0);
    };
    quint64 key = 0;
    QVERIFY(!model->columnKey(DataFields::Suspension1, &key)); // a series of its own, not made when read

    const QVector<quint64> first = keys();
    for (int i = 0; i < first.size(); ++i) {
        QVERIFY2(first[i] != 0 && first[i] != quint64(-1), qPrintable(QString::number(columns[i])));
        for (int j = 0; j < i; ++j)
            QVERIFY(first[i] != first[j]);
    }
    QCOMPARE(first[0], increments->suspensionIncrementsKey(0));
    QCOMPARE(first[7], increments->imuIncrementsKey(5));

    // Asking the key makes nothing; made, let go of and made again, the sums keep their keys.
    const quint64 made = increments->sumsMade();
    QCOMPARE(keys(), first);
    QCOMPARE(increments->sumsMade(), made);
    readAll();
    QCOMPARE(increments->sumsMade(), made + 8);
    QCOMPARE(keys(), first);
    increments->letGoOfSums();
    QCOMPARE(keys(), first);
    readAll();
    QCOMPARE(increments->sumsMade(), made + 16);
    QCOMPARE(keys(), first);

    // Taken again from the same series (the distributions recomputed), the same keys; from
    // the travel in millimetres, new keys for the suspensions alone.
    RunChoices choices = mainData()->choices();
    choices.travelType = SuspensionTravel_NS::Suspension;
    choices.travelUnit = SuspensionTravel_NS::Percent;
    increments->computeSuspensionIncrements(choices);
    increments->computeImuIncrements();
    QCOMPARE(keys(), first);
    choices.travelUnit = SuspensionTravel_NS::Millim;
    increments->computeSuspensionIncrements(choices);
    const QVector<quint64> mm = keys();
    QVERIFY(mm[0] != first[0] && mm[1] != first[1] && mm[0] != 0 && mm[1] != 0);
    QCOMPARE(mm.mid(2), first.mid(2));
    choices.travelUnit = SuspensionTravel_NS::Percent;
    increments->computeSuspensionIncrements(choices);
    const QVector<quint64> back = keys();
    QVERIFY(back[0] != mm[0] && back[0] != first[0] && back[0] != 0);

    // The run gone, no sum is left to make.
    increments->clearResults();
    QCOMPARE(keys(), QVector<quint64>(columns.size(), 0));
}

QTEST_MAIN(TestReleasedSeries)
#include "tst_releasedseries.moc"

void TestReleasedSeries::longIncrementsAreMadeOnThePool_data()
{
    QTest::addColumn<qlonglong>("backgroundLength");
    QTest::addColumn<QString>("meanwhile"); // "", "other travel", "let go"
    QTest::newRow("short run") << qlonglong(IncrementalCharts::BackgroundLength) << "";
    QTest::newRow("long run") << 1000LL << "";
    QTest::newRow("suspension sums taken from another series meanwhile") << 1000LL << "other travel";
    QTest::newRow("let go of by its viewers meanwhile") << 1000LL << "let go";
}

void TestReleasedSeries::longIncrementsAreMadeOnThePool()
{
    QFETCH(qlonglong, backgroundLength);
    QFETCH(QString, meanwhile);
    QVERIFY(TestRun::openMain(write(QStringLiteral("longincrements"), 5)));
    IncrementalCharts *increments = mainData()->incrementalCharts();
    increments->setBackgroundLength(qsizetype(backgroundLength));
    const SuspensionData *suspension = mainData()->suspensionData();
    const AccelerometerData *imu = mainData()->accelerometerData();
    const auto literal = [](const StoredSeries &s) {
        QVector<double> r;
        const QVector<double> v = s.toVector();
        double sum = 0.0;
        for (int k = 0; k + 1 < v.size(); ++k) {
            sum += std::fabs(v[k + 1] - v[k]);
            r.append(sum);
        }
        return r;
    };
    const auto noneHeld = [&] {
        for (int c = 0; c < IncrementalCharts::Channels; ++c) {
            if (!increments->heldSuspensionIncrements(c).isEmpty())
                return false;
        }
        for (int axis = 0; axis < 6; ++axis) {
            if (!increments->heldImuIncrements(axis).isEmpty())
                return false;
        }
        return true;
    };
    QObject viewer;
    increments->setShownBy(&viewer, true);
    QSignalSpy made(increments, &IncrementalCharts::longSumsMade);
    const quint64 madeBefore = increments->sumsMade();
    const bool atOnce = increments->makeLongSums();
    QCOMPARE(atOnce, backgroundLength >= IncrementalCharts::BackgroundLength);
    // Nothing is made on this thread by the call.
    QVERIFY(noneHeld());
    if (atOnce) {
        QCOMPARE(made.count(), 0);
        QCOMPARE(increments->sumsMade(), madeBefore);
        increments->setShownBy(&viewer, false);
        return;
    }
    // Asked again while they are made, no sum is started twice.
    QVERIFY(!increments->makeLongSums());
    RunChoices other = mainData()->choices();
    if (meanwhile == QLatin1String("other travel")) {
        other.travelUnit = other.travelUnit == SuspensionTravel_NS::Percent ? SuspensionTravel_NS::Millim
                                                                             : SuspensionTravel_NS::Percent;
        increments->computeSuspensionIncrements(other);
    } else if (meanwhile == QLatin1String("let go")) {
        increments->setShownBy(&viewer, false);
    }
    QVERIFY(made.wait(60000));
    if (meanwhile == QLatin1String("let go")) {
        QVERIFY(noneHeld());
        return;
    }
    // The IMU axes' sums are the literal ones, held without a read.
    for (int axis = 0; axis < 6; ++axis)
        QVERIFY(!increments->heldImuIncrements(axis).isEmpty());
    QVERIFY(sameBits(increments->heldImuIncrements(0), literal(imu->internalAccX())));
    QVERIFY(sameBits(increments->heldImuIncrements(5), literal(imu->internalGyroZ())));
    if (meanwhile == QLatin1String("other travel")) {
        // Made from the earlier series, the suspensions' sums are not taken: they are made
        // again from the new ones.
        QVERIFY(increments->heldSuspensionIncrements(0).isEmpty());
        QVERIFY(!increments->makeLongSums());
        QVERIFY(made.wait(60000));
    }
    QVERIFY(increments->makeLongSums());
    const bool percent = other.travelUnit == SuspensionTravel_NS::Percent;
    const bool travel = other.travelType == SuspensionTravel_NS::Suspension;
    const StoredSeries fork = travel ? (percent ? StoredSeries(suspension->travelPercent[0]) : suspension->travelMm[0])
                                     : (percent ? suspension->wheelPercent[0] : suspension->wheelMm[0]);
    QVERIFY(sameBits(increments->heldSuspensionIncrements(0), literal(fork)));
    QVERIFY(!increments->heldSuspensionIncrements(1).isEmpty());
    increments->setShownBy(&viewer, false);
    QVERIFY(noneHeld());
}

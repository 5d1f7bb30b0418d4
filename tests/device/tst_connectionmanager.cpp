#include "device/bikeriderdata.h"
#include "device/configdata.h"
#include "device/connfixture.h"
#include "device/runslistdata.h"
#include "runfile/runinformations.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QNetworkReply>
#include <QTimer>
#include <QtTest>

using namespace UnitSim;

// The unit's HTTP client: request discipline, status check, reads and writes, against the
// simulated unit.
class TestConnectionManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void readsFillTheMirrors();
    void failedReads_data();
    void failedReads();
    void spoiledBodies_data();
    void spoiledBodies();
    void applyOfferedOnlyAfterAWholeRead_data();
    void applyOfferedOnlyAfterAWholeRead();
    void answersLackingMembersKeepTheFields_data();
    void answersLackingMembersKeepTheFields();
    void unitDocumentsAreBounded_data();
    void unitDocumentsAreBounded();
    void oversizedConfigurationToldOnce();
    void silentUnitTimesOut();
    void stoppedUnitDisconnects();
    void busyGuardRefusesEveryGuardedCommand();
    void supersededReadKeepsConnected();
    void cutAnswersChangeNothing_data();
    void cutAnswersChangeNothing();
    void connectionCheckIsNotReentered();
    void configurationWrites();
    void bikeApplyRereadsWhenAsked();
    void lostAnswersReachTheUnitOnce_data();
    void lostAnswersReachTheUnitOnce();
    void failedAppliesKeepTheEdits_data();
    void failedAppliesKeepTheEdits();
    void messageHeldOpenAcrossRetries();

private:
    std::unique_ptr<LogCapture> m_log;
};

void TestConnectionManager::initTestCase()
{
    m_log.reset(new LogCapture);
}

void TestConnectionManager::cleanupTestCase()
{
    // The configuration writes carry the access-point password; it never reaches a log.
    for (const QString &line : m_log->lines())
        QVERIFY2(!line.contains(QLatin1String("sim-password")), qPrintable(line));
    m_log.reset();
}

void TestConnectionManager::readsFillTheMirrors()
{
    ConnFixture f(simOptions(UnitKind::Pro5));
    f.sim().addRun(QStringLiteral("b.jol"), QByteArray(2048, 'b'));
    f.sim().addRun(QStringLiteral("A.jol"), QByteArray(10, 'a'));
    QSignalSpy sent(f.mgr, &ConnectionManager::requestSent);
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    QSignalSpy connected(f.device.get(), &Device::connectedChanged);

    f.mgr->reciveDeviceConfig();
    QCOMPARE(sent.count(), 1);
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(f.device->connected(), true);
    QCOMPARE(connected.count(), 1);
    QCOMPARE(f.device->confData()->deviceName(), QStringLiteral("SIM"));
    QCOMPARE(f.device->fwVersion_E(), int(RunInformations_NS::FwVersion::V3_X_PRO));
    QCOMPARE(f.device->confData()->sensorsCount(), 5);

    f.mgr->reciveBikeRiderConfig();
    QTRY_COMPARE(received.count(), 2);
    QCOMPARE(f.device->bikeRiderData()->riderProfiles(), QStringList {QStringLiteral("Default")});
    QCOMPARE(f.device->bikeRiderData()->currentRiderProfile(), QStringLiteral("Default"));
    QCOMPARE(f.device->bikeRiderData()->model(), QStringLiteral("Enduro 29"));

    f.mgr->reciveRunsList();
    QTRY_COMPARE(received.count(), 3);
    RunsListData *runs = f.device->runsListData();
    QCOMPARE(runs->rowCount(), 2);
    QCOMPARE(runs->data(runs->index(0), RunsListData::RunName).toString(), QStringLiteral("A.jol"));
    QCOMPARE(runs->data(runs->index(1), RunsListData::RunSize).toString(), QStringLiteral("2.00 KB"));
    QCOMPARE(sent.count(), 3);
    QCOMPARE(connected.count(), 1);

    const QStringList paths {f.sim().requests().at(0).path, f.sim().requests().at(1).path,
                             f.sim().requests().at(2).path};
    QCOMPARE(paths, QStringList({"/jsonConfig", "/jsonBikeConfig", "/jsonFileList"}));
}

void TestConnectionManager::failedReads_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("404") << 404;
    QTest::newRow("500") << 500;
}

void TestConnectionManager::failedReads()
{
    QFETCH(int, status);
    ConnFixture f;
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    f.mgr->reciveDeviceConfig();
    QTRY_COMPARE(received.count(), 1);
    QVERIFY(f.device->connected());

    Fault fault;
    fault.status = status;
    fault.text = "Nope";
    f.sim().setFault(QStringLiteral("jsonConfig"), fault);
    f.sim().setConfigValue(QStringLiteral("Device_Name"), QStringLiteral("Changed"));
    m_log->clear();
    f.mgr->reciveDeviceConfig();
    QTRY_COMPARE(received.count(), 2);
    QCOMPARE(m_log->count(QStringLiteral("Status code : %1").arg(status)), 1);
    QCOMPARE(m_log->count(QStringLiteral("Connection impossible")), 1);
    QVERIFY(f.device->connected());
    QCOMPARE(f.device->confData()->deviceName(), QStringLiteral("SIM"));
    QTest::qWait(50);
    QCOMPARE(received.count(), 2);
}

void TestConnectionManager::spoiledBodies_data()
{
    QTest::addColumn<int>("body");
    QTest::addColumn<bool>("portal"); // a captive portal's page answers in the unit's place
    QTest::newRow("malformed JSON") << int(Fault::Body::MalformedJson) << false;
    QTest::newRow("missing root") << int(Fault::Body::MissingRoot) << false;
    QTest::newRow("empty body") << int(Fault::Body::Empty) << false;
    QTest::newRow("array") << int(Fault::Body::Array) << false;
    QTest::newRow("HTML page") << int(Fault::Body::Normal) << true;
}

// A 200 answer that does not hold the document hands the run list an empty array; the
// configurations, which "Apply settings" writes back whole, keep what they showed, and the
// user is told, above the device window, that the unit's answer could not be read.
void TestConnectionManager::spoiledBodies()
{
    QFETCH(int, body);
    QFETCH(bool, portal);
    ConnFixture f;
    QObject deviceWindow;
    f.mgr->setMessageWindow(&deviceWindow);
    f.sim().addRun(QStringLiteral("a.jol"), "x");
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    f.mgr->reciveDeviceConfig();
    f.mgr->reciveRunsList();
    QTRY_COMPARE(received.count(), 2);
    f.mgr->reciveBikeRiderConfig();
    QTRY_COMPARE(received.count(), 3);
    QCOMPARE(f.device->runsListData()->rowCount(), 1);
    QCOMPARE(f.device->confData()->deviceName(), QStringLiteral("SIM"));
    QCOMPARE(f.device->bikeRiderData()->model(), QStringLiteral("Enduro 29"));
    QVERIFY(f.mgr->configRead() && f.mgr->bikeConfigRead());

    Fault fault;
    fault.body = Fault::Body(body);
    if (portal) {
        fault.status = 200;
        fault.text = "<html><body>Sign in to the network</body></html>";
    }
    f.sim().setFault(QStringLiteral("*"), fault);
    f.mgr->reciveRunsList();
    f.mgr->reciveDeviceConfig();
    QTRY_COMPARE(received.count(), 5);
    f.mgr->reciveBikeRiderConfig();
    QTRY_COMPARE(received.count(), 6);
    QVERIFY(f.device->connected());
    QCOMPARE(f.device->runsListData()->rowCount(), 0);
    QCOMPARE(f.device->confData()->deviceName(), QStringLiteral("SIM"));
    QCOMPARE(f.device->confData()->battLevel(), 80);
    QCOMPARE(f.device->bikeRiderData()->model(), QStringLiteral("Enduro 29"));
    QCOMPARE(f.messages(), (QStringList{
        QStringLiteral("The unit's answer could not be read as a configuration; the configuration shown was kept."),
        QStringLiteral("The unit's answer could not be read as a bike configuration; the bike configuration shown was kept.")}));
    for (const ScriptedPrompts::Asked &a : f.prompts.asked())
        QCOMPARE(a.message.window, &deviceWindow);
    // What was shown was read whole from the unit still connected: it may be written back.
    QVERIFY(f.mgr->configRead() && f.mgr->bikeConfigRead());
}

// "Apply settings" is offered only once a configuration has been read whole from the unit now
// connected: not while only unreadable answers came, and not again after the link was lost
// until a new one has been read.
void TestConnectionManager::applyOfferedOnlyAfterAWholeRead_data()
{
    QTest::addColumn<bool>("bike");
    QTest::newRow("configuration") << false;
    QTest::newRow("bike configuration") << true;
}

void TestConnectionManager::applyOfferedOnlyAfterAWholeRead()
{
    QFETCH(bool, bike);
    ConnFixture f;
    const QString route = bike ? QStringLiteral("jsonBikeConfig") : QStringLiteral("jsonConfig");
    auto read = [&] { bike ? f.mgr->reciveBikeRiderConfig() : f.mgr->reciveDeviceConfig(); };
    auto offered = [&] { return bike ? f.mgr->bikeConfigRead() : f.mgr->configRead(); };
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    Fault garbled;
    garbled.body = Fault::Body::MalformedJson;
    f.sim().setFault(route, garbled);
    if (bike) { // the bike keys follow the generation the configuration tells
        f.mgr->reciveDeviceConfig();
        QTRY_COMPARE(received.count(), 1);
        received.clear();
    }
    read();
    QTRY_COMPARE(received.count(), 1);
    QVERIFY(f.device->connected());
    QVERIFY(!offered());
    QCOMPARE(f.messages().size(), 1);

    f.sim().clearFaults();
    read();
    QTRY_COMPARE(received.count(), 2);
    QVERIFY(offered());

    // The link is lost, and the unit that answers again sends nothing readable.
    const int port = f.sim().port();
    f.sim().stop();
    read();
    QTRY_COMPARE(received.count(), 3);
    QVERIFY(!f.device->connected());
    QVERIFY(!offered());
    QVERIFY(f.sim().start(port));
    f.sim().setFault(route, garbled);
    read();
    QTRY_COMPARE(received.count(), 4);
    QVERIFY(f.device->connected());
    QVERIFY(!offered());
    f.sim().clearFaults();
    read();
    QTRY_COMPARE(received.count(), 5);
    QVERIFY(offered());
}

void TestConnectionManager::answersLackingMembersKeepTheFields_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("bike");
    QTest::addColumn<int>("body");
    const int empty = int(Fault::Body::EmptyRoot);
    const int half = int(Fault::Body::HalfRoot);
    QTest::newRow("{\"config\":{}}") << "pro5" << false << empty;
    QTest::newRow("{\"bikeConfig\":{}}") << "pro5" << true << empty;
    QTest::newRow("half a PRO configuration") << "pro5" << false << half;
    QTest::newRow("half a two-connector configuration") << "2conn" << false << half;
    QTest::newRow("half a V2 configuration") << "v2" << false << half;
    QTest::newRow("half a V3 bike configuration") << "v3" << true << half;
    QTest::newRow("half a V2 bike configuration") << "v2" << true << half;
}

// An object without the members the page shows and "Apply settings" writes back is not a
// configuration: read, it would blank every field and offer to write the blanks to the unit.
// It is refused as a garbled answer is: the fields stay, the user is told, and nothing is
// offered for writing back until a whole configuration has been read.
void TestConnectionManager::answersLackingMembersKeepTheFields()
{
    QFETCH(QString, kind);
    QFETCH(bool, bike);
    QFETCH(int, body);
    UnitKind unitKind;
    QVERIFY(kindFromName(kind, &unitKind));
    ConnFixture f(simOptions(unitKind));
    const QString route = bike ? QStringLiteral("jsonBikeConfig") : QStringLiteral("jsonConfig");
    auto read = [&] { bike ? f.mgr->reciveBikeRiderConfig() : f.mgr->reciveDeviceConfig(); };
    auto offered = [&] { return bike ? f.mgr->bikeConfigRead() : f.mgr->configRead(); };
    auto shown = [&] {
        return bike ? f.device->bikeRiderData()->toBikeQuery() : QString::fromUtf8(f.device->confData()->toConfigForm())
                                                                     + f.device->confData()->toConfigQueryOld();
    };
    const QString message = bike ? QStringLiteral("The unit's answer could not be read as a bike configuration; the "
                                                  "bike configuration shown was kept.")
                                 : QStringLiteral("The unit's answer could not be read as a configuration; the "
                                                  "configuration shown was kept.");
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    if (bike) { // the bike keys follow the generation the configuration tells
        f.mgr->reciveDeviceConfig();
        QTRY_COMPARE(received.count(), 1);
        received.clear();
    }
    Fault fault;
    fault.body = Fault::Body(body);
    f.sim().setFault(route, fault);
    const QString before = shown();
    read();
    QTRY_COMPARE(received.count(), 1);
    QVERIFY(f.device->connected());
    QCOMPARE(shown(), before);
    QVERIFY(!offered());
    QCOMPARE(f.messages(), QStringList{message});

    // Once a whole one has been read, an incomplete answer blanks nothing either.
    f.sim().clearFaults();
    read();
    QTRY_COMPARE(received.count(), 2);
    QVERIFY(offered());
    const QString whole = shown();
    QVERIFY(whole != before);
    QVERIFY(bike ? f.device->bikeRiderData()->riderName() == QLatin1String("Rider")
                 : f.device->confData()->deviceName() == QLatin1String("SIM"));
    f.sim().setFault(route, fault);
    read();
    QTRY_COMPARE(received.count(), 3);
    QCOMPARE(shown(), whole);
    QCOMPARE(f.messages(), (QStringList{message, message}));
    // Nothing but the reads reached the unit.
    for (const RecordedRequest &r : f.sim().requests())
        QVERIFY2(r.path == QLatin1String("/jsonConfig") || r.path == QLatin1String("/jsonBikeConfig"),
                 qPrintable(r.logLine()));
}

// Each unit document is read up to a size fitting its kind; a longer one is cut off as it
// arrives and refused with the reason. A time-out covers the whole request: a unit that drips
// its answer a byte at a time is as lost as a silent one.
void TestConnectionManager::unitDocumentsAreBounded_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<qint64>("padTo");
    QTest::addColumn<bool>("drip");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("noLength");
    const QString runList = QStringLiteral("The unit's run list is larger than 4.00 MB and was not read.");
    const QString config = QStringLiteral("The unit's configuration is larger than 64.00 KB and was not read.");
    QTest::newRow("600 MiB run list") << QStringLiteral("jsonFileList") << qint64(600) * 1024 * 1024 << false
                                      << runList << false;
    QTest::newRow("8 MiB configuration") << QStringLiteral("jsonConfig") << qint64(8) * 1024 * 1024 << false
                                         << config << false;
    // Without a length the size shows only as the answer is read: refused for its size all the
    // same, not left to end at the time-out.
    QTest::newRow("600 MiB run list, no length") << QStringLiteral("jsonFileList") << qint64(600) * 1024 * 1024
                                                 << false << runList << true;
    QTest::newRow("8 MiB configuration, no length") << QStringLiteral("jsonConfig") << qint64(8) * 1024 * 1024
                                                    << false << config << true;
    QTest::newRow("dripped configuration") << QStringLiteral("jsonConfig") << qint64(0) << true << QString() << false;
    QTest::newRow("dripped run list") << QStringLiteral("jsonFileList") << qint64(0) << true << QString() << false;
}

void TestConnectionManager::unitDocumentsAreBounded()
{
    QFETCH(QString, route);
    QFETCH(qint64, padTo);
    QFETCH(bool, drip);
    QFETCH(QString, message);
    QFETCH(bool, noLength);
    ConnFixture f;
    f.sim().addRun(QStringLiteral("a.jol"), "x");
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    f.mgr->reciveDeviceConfig();
    f.mgr->reciveRunsList();
    QTRY_COMPARE(received.count(), 2);
    QVERIFY(f.device->connected());

    f.sim().setConfigValue(QStringLiteral("Device_Name"), QStringLiteral("CHANGED"));
    f.sim().addRun(QStringLiteral("b.jol"), "y");
    Fault fault;
    fault.padTo = padTo;
    fault.noLength = noLength;
    if (drip) {
        // A byte every 100 ms: the link is never idle for the whole time-out.
        fault.chunkBytes = 1;
        fault.chunkDelayMs = 100;
        f.mgr->setTimeoutCap(600);
    }
    f.sim().setFault(route, fault);
    m_log->clear();
    route == QLatin1String("jsonConfig") ? f.mgr->reciveDeviceConfig() : f.mgr->reciveRunsList();
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 3, 20000);
    QCOMPARE(f.device->confData()->deviceName(), QStringLiteral("SIM"));
    QCOMPARE(f.device->runsListData()->rowCount(), 1);
    QCOMPARE(m_log->count(QStringLiteral("Connection impossible")), 1);
    if (drip) {
        QVERIFY(!f.device->connected());
        QCOMPARE(f.messages(), QStringList());
    } else {
        QVERIFY(f.device->connected());
        QCOMPARE(f.messages(), QStringList{message});
    }
}

// The window retries an unconnected unit every few seconds: an oversized configuration is told
// once, not at every retry; again when the user asks for it, or when the unit's answer changed.
void TestConnectionManager::oversizedConfigurationToldOnce()
{
    ConnFixture f;
    const QString told = QStringLiteral("The unit's configuration is larger than 64.00 KB and was not read.");
    Fault fault;
    fault.padTo = 100 * 1024;
    f.sim().setFault(QStringLiteral("jsonConfig"), fault);
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    int answers = 0;
    auto retry = [&](bool user) {
        user ? f.mgr->reciveDeviceConfig() : f.mgr->retryDeviceConfig();
        ++answers;
        QTRY_COMPARE(received.count(), answers);
    };
    // The window opens on it, then retries five times.
    retry(true);
    for (int n = 0; n < 5; ++n)
        retry(false);
    QCOMPARE(f.requestsTo(QStringLiteral("/jsonConfig")).size(), 6);
    QVERIFY(!f.device->connected());
    QCOMPARE(f.messages(), QStringList{told});

    // The user asks again ("Reconnect"): told again, once.
    retry(true);
    retry(false);
    QCOMPARE(f.messages(), (QStringList{told, told}));

    // The unit's answer changes size; then a readable answer, then the oversized one again.
    fault.padTo = 200 * 1024;
    f.sim().setFault(QStringLiteral("jsonConfig"), fault);
    retry(false);
    retry(false);
    QCOMPARE(f.messages().size(), 3);
    f.sim().clearFaults();
    retry(false);
    QVERIFY(f.device->connected());
    f.sim().setFault(QStringLiteral("jsonConfig"), fault);
    retry(false);
    retry(false);
    QCOMPARE(f.messages(), (QStringList{told, told, told, told}));
}

void TestConnectionManager::silentUnitTimesOut()
{
    ConnFixture f;
    f.mgr->setTimeoutCap(300);
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    f.mgr->reciveDeviceConfig();
    QTRY_COMPARE(received.count(), 1);
    QVERIFY(f.device->connected());

    Fault slow;
    slow.delayMs = 3000;
    f.sim().setFault(QStringLiteral("jsonConfig"), slow);
    m_log->clear();
    f.mgr->reciveDeviceConfig();
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 2, 2500);
    QCOMPARE(f.device->connected(), false);
    QCOMPARE(m_log->count(QStringLiteral("Connection impossible")), 1);
    QCOMPARE(f.device->confData()->deviceName(), QStringLiteral("SIM"));
}

void TestConnectionManager::stoppedUnitDisconnects()
{
    ConnFixture f;
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    f.mgr->reciveRunsList();
    QTRY_COMPARE(received.count(), 1);
    QVERIFY(f.device->connected());
    f.sim().stop();
    m_log->clear();
    f.mgr->reciveRunsList();
    QTRY_COMPARE(received.count(), 2);
    QCOMPARE(f.device->connected(), false);
    QCOMPARE(m_log->count(QStringLiteral("Connection impossible")), 1);

    // The connection check logs nothing when it fails.
    m_log->clear();
    f.mgr->checkDeviceConnection();
    QTRY_COMPARE(received.count(), 3);
    QCOMPARE(m_log->count(QStringLiteral("Connection impossible")), 0);
    QCOMPARE(f.device->connected(), false);
}

void TestConnectionManager::busyGuardRefusesEveryGuardedCommand()
{
    ConnFixture f;
    f.sim().addRun(QStringLiteral("a.jol"), "x");
    QTemporaryDir dir;
    f.mgr->setDownloadPath(dir.path());
    const QList<std::function<void(ConnectionManager *)>> commands {
        [](ConnectionManager *m) { m->checkDeviceConnection(); },
        [](ConnectionManager *m) { m->reciveDeviceConfig(); },
        [](ConnectionManager *m) { m->reciveBikeRiderConfig(); },
        [](ConnectionManager *m) { m->reciveRunsList(); },
        [](ConnectionManager *m) { m->loadProfile(QStringLiteral("Default")); },
        [](ConnectionManager *m) { m->createProfile(); },
        [](ConnectionManager *m) { m->deleteProfile(); },
        [](ConnectionManager *m) { m->sendDeviceConfigOld(); },
        [](ConnectionManager *m) { m->sendDeviceConfig(); },
        [](ConnectionManager *m) { m->sendBikeRiderConfig(); },
        [](ConnectionManager *m) { m->updateAutoPauseIdx(1); },
        [](ConnectionManager *m) { m->calibrateSensors(); },
        [](ConnectionManager *m) { m->resetCalibrationSensors(); },
        [](ConnectionManager *m) { m->scanHeartRateSensor(); },
        [](ConnectionManager *m) { m->scanCyclingPowerSensor(); },
        [](ConnectionManager *m) { m->formatSDCard(); },
        [](ConnectionManager *m) { m->resetFactoryData(); },
        [](ConnectionManager *m) { m->downloadRun(QStringLiteral("a.jol")); },
        [](ConnectionManager *m) { m->deleteRun(QStringLiteral("a.jol")); },
    };
    for (bool scanning : {false, true}) {
        if (scanning) {
            f.mgr->setIsDownloading(false);
            f.mgr->setIsScanning(true);
        } else {
            f.mgr->setIsDownloading(true);
        }
        QVERIFY(f.mgr->isBusy());
        QSignalSpy sent(f.mgr, &ConnectionManager::requestSent);
        QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
        for (const auto &command : commands)
            command(f.mgr);
        QTest::qWait(150);
        QCOMPARE(sent.count(), 0);
        QCOMPARE(received.count(), 0);
        QCOMPARE(f.questions().size(), 0);
        QCOMPARE(f.sim().requests().size(), 0);
    }
}

// Two reads of the run list in quick succession: the first is aborted for the second, which
// says nothing about the unit, so `connected` stays true throughout.
void TestConnectionManager::supersededReadKeepsConnected()
{
    ConnFixture f;
    f.sim().addRun(QStringLiteral("a.jol"), "x");
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    f.mgr->reciveDeviceConfig();
    QTRY_COMPARE(received.count(), 1);
    QSignalSpy connected(f.device.get(), &Device::connectedChanged);

    Fault slow;
    slow.delayMs = 300;
    f.sim().setFault(QStringLiteral("jsonFileList"), slow);
    f.mgr->reciveRunsList();
    QTest::qWait(50);
    f.mgr->reciveRunsList();
    QCOMPARE(received.count(), 2); // the aborted read ended at once
    QTRY_COMPARE(received.count(), 3);
    QCOMPARE(connected.count(), 0);
    QVERIFY(f.device->connected());
    QCOMPARE(f.device->runsListData()->rowCount(), 1);
}

void TestConnectionManager::cutAnswersChangeNothing_data()
{
    QTest::addColumn<bool>("superseded"); // else the unit drops the link after the first chunk
    QTest::newRow("unit drops the link mid-body") << false;
    QTest::newRow("replaced by a newer read mid-body") << true;
}

// A 200 whose body never arrived whole is not an answer: the profile read before stays, and
// nothing reads from the closed reply.
void TestConnectionManager::cutAnswersChangeNothing()
{
    QFETCH(bool, superseded);
    ConnFixture f(simOptions(UnitKind::Pro5));
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    // The profile's fields are read by the generation the configuration tells.
    f.mgr->reciveDeviceConfig();
    QTRY_COMPARE(received.count(), 1);
    f.mgr->reciveBikeRiderConfig();
    QTRY_COMPARE(received.count(), 2);
    BikeRiderData *bike = f.device->bikeRiderData();
    QCOMPARE(bike->model(), QStringLiteral("Enduro 29"));

    f.sim().setBikeValue(QStringLiteral("model"), QStringLiteral("Trail 27"));
    Fault cut;
    cut.chunkBytes = 16;
    if (superseded)
        cut.chunkDelayMs = 5000;
    else
        cut.dropMidBody = true;
    f.sim().setFault(QStringLiteral("jsonBikeConfig"), cut);
    m_log->clear();
    f.mgr->reciveBikeRiderConfig();
    if (superseded) {
        // The status line has arrived when the newer read replaces it.
        QNetworkReply *first = nullptr;
        QTRY_VERIFY((first = f.mgr->findChild<QNetworkReply *>()) != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(first->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200, 4000);
        QCOMPARE(bike->model(), QStringLiteral("Enduro 29"));
        f.sim().clearFaults();
        f.mgr->reciveBikeRiderConfig();
        QCOMPARE(received.count(), 3);
        QCOMPARE(bike->model(), QStringLiteral("Enduro 29"));
        QTRY_COMPARE(received.count(), 4);
        QCOMPARE(bike->model(), QStringLiteral("Trail 27"));
        QVERIFY(f.device->connected());
        QCOMPARE(m_log->count(QStringLiteral("Connection impossible")), 0);
    } else {
        QTRY_COMPARE(received.count(), 3);
        QCOMPARE(bike->model(), QStringLiteral("Enduro 29"));
        QCOMPARE(bike->riderProfiles(), QStringList{QStringLiteral("Default")});
        QVERIFY(!f.device->connected());
        QCOMPARE(m_log->count(QStringLiteral("Connection impossible")), 1);
    }
    QCOMPARE(m_log->count(QStringLiteral("device not open")), 0);
}

void TestConnectionManager::connectionCheckIsNotReentered()
{
    ConnFixture f;
    Fault slow;
    slow.delayMs = 200;
    f.sim().setFault(QString(), slow);
    QSignalSpy sent(f.mgr, &ConnectionManager::requestSent);
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    f.mgr->checkDeviceConnection();
    f.mgr->checkDeviceConnection();
    QCOMPARE(sent.count(), 2);
    QTRY_COMPARE(received.count(), 1);
    QTest::qWait(100);
    QCOMPARE(received.count(), 1);
    QCOMPARE(f.requestsTo(QStringLiteral("/")).size(), 1);
    QVERIFY(f.device->connected());
}

void TestConnectionManager::configurationWrites()
{
    ConnFixture f(simOptions(UnitKind::Pro5));
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    f.mgr->reciveDeviceConfig();
    QTRY_COMPARE(received.count(), 1);
    ConfigData *conf = f.device->confData();
    conf->setDeviceName(QStringLiteral("Bike & Co+1"));
    conf->setAutoPause(3);

    f.mgr->sendDeviceConfig();
    QTRY_COMPARE(received.count(), 2);
    const auto posts = f.requestsTo(QStringLiteral("/config"));
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.at(0).method, QStringLiteral("POST"));
    QCOMPARE(posts.at(0).header("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded"));
    QCOMPARE(posts.at(0).body, conf->toConfigForm());
    QCOMPARE(f.sim().config().value("Device_Name").toString(), QStringLiteral("Bike & Co+1"));
    QCOMPARE(f.sim().config().value("autoPause").toInt(), 3);

    // The apply ends with a word naming the unit it went to.
    QCOMPARE(f.messages(), QStringList{QStringLiteral("The device settings were applied to the unit JOL-Bike & Co+1.")});
    QCOMPARE(f.prompts.asked().last().message.icon, UserPrompts::Icon::Information);

    f.mgr->sendDeviceConfigOld();
    QTRY_COMPARE(received.count(), 3);
    const auto gets = f.requestsTo(QStringLiteral("/config"));
    QCOMPARE(gets.size(), 2);
    QCOMPARE(gets.at(1).method, QStringLiteral("GET"));
    QCOMPARE(gets.at(1).param(QStringLiteral("Device_Name")), QStringLiteral("Bike & Co+1"));
    QCOMPARE(gets.at(1).paramKeys().last(), QStringLiteral("configAPP"));

    // A refused write leaves `connected` alone and ends the busy overlay.
    Fault fault;
    fault.status = 500;
    f.sim().setFault(QStringLiteral("config"), fault);
    f.mgr->sendDeviceConfig();
    QTRY_COMPARE(received.count(), 4);
    QVERIFY(f.device->connected());
    QCOMPARE(f.messages().last(), QStringLiteral("The settings were not applied: the unit refused them (answer 500). "
                                                 "Your changes are kept on the page."));
}

void TestConnectionManager::bikeApplyRereadsWhenAsked()
{
    ConnFixture f(simOptions(UnitKind::V3));
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    // The profile's fields are read by the generation the configuration tells.
    f.mgr->reciveDeviceConfig();
    QTRY_COMPARE(received.count(), 1);
    f.mgr->reciveBikeRiderConfig();
    QTRY_COMPARE(received.count(), 2);
    BikeRiderData *bike = f.device->bikeRiderData();
    bike->setRiderName(QStringLiteral("Ann"));

    // Without the flag, the apply is answered and nothing is read again.
    f.sim().clearRequests();
    f.mgr->sendBikeRiderConfig();
    QTRY_COMPARE(received.count(), 3);
    QTest::qWait(100);
    QCOMPARE(f.sim().requests().size(), 1);
    QCOMPARE(f.sim().lastRequest().param(QStringLiteral("riderName")), QStringLiteral("Ann"));
    QCOMPARE(f.sim().lastRequest().paramKeys().last(), QStringLiteral("configBike"));

    // With the flag: the re-read's requestSent comes before the apply's responseRecived.
    bike->setReloadAfterApply(true);
    QStringList order;
    auto c1 = connect(f.mgr, &ConnectionManager::requestSent, [&] { order << "sent"; });
    auto c2 = connect(f.mgr, &ConnectionManager::responseRecived, [&] { order << "received"; });
    f.mgr->sendBikeRiderConfig();
    QTRY_COMPARE(order.size(), 4);
    disconnect(c1);
    disconnect(c2);
    QCOMPARE(order, QStringList({"sent", "sent", "received", "received"}));
    QCOMPARE(bike->reloadAfterApply(), false);
    QCOMPARE(f.requestsTo(QStringLiteral("/jsonBikeConfig")).size(), 1);
}

void TestConnectionManager::lostAnswersReachTheUnitOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("route");   // whose answers are lost once the unit has acted
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("command"); // what the unit took the request for
    QTest::addColumn<QString>("asked");   // what the user is told was asked
    QTest::newRow("new profile") << "pro5" << "bike" << "new" << "create profile"
                                 << "the creation of a new rider profile";
    QTest::newRow("load profile") << "pro5" << "bike" << "load" << "load profile B"
                                  << "the loading of the rider profile B";
    QTest::newRow("delete profile") << "pro5" << "bike" << "delete" << "delete profile"
                                    << "the deletion of the rider profile Default";
    QTest::newRow("configuration form") << "pro5" << "config" << "apply" << "apply configuration (form)"
                                        << "the device settings";
    QTest::newRow("configuration query") << "v3" << "config" << "applyOld" << "apply configuration"
                                         << "the device settings";
    QTest::newRow("bike apply") << "pro5" << "bike" << "applyBike" << "apply bike configuration"
                                << "the bike settings";
    QTest::newRow("heart-rate scan") << "pro5" << "config" << "hrScan" << "scan heart-rate sensor"
                                     << "the scan for a heart-rate sensor";
    QTest::newRow("power meter scan") << "pro5" << "config" << "powerScan" << "scan power meter"
                                      << "the scan for a cycling power meter";
    QTest::newRow("calibration") << "v3" << "config" << "calibrate" << "calibrate sensors"
                                 << "the calibration of the sensors";
    QTest::newRow("calibration reset") << "v3" << "config" << "resetCalibration" << "reset calibration"
                                       << "the reset of the sensors' calibration";
    QTest::newRow("auto pause") << "lite" << "config" << "autoPause" << "set auto pause 2" << "the auto pause setting";
    QTest::newRow("card format") << "pro5" << "config" << "format" << "format card" << "the format of the memory card";
    QTest::newRow("factory reset") << "lite" << "config" << "reset" << "factory reset" << "the factory reset";
    QTest::newRow("run deletion") << "pro5" << "delete" << "deleteRun" << "delete a.jol" << "the deletion of the run a.jol";
    QTest::newRow("queued run deletion") << "pro5" << "delete" << "deleteRuns" << "delete a.jol"
                                         << "the deletion of the run a.jol";
}

// The unit acts on a command, then its connection closes before a word of the answer: the
// command reached it once (nothing sends it again, neither this program nor the network
// layer), and the user is told that it was not confirmed, naming what was asked.
void TestConnectionManager::lostAnswersReachTheUnitOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, route);
    QFETCH(QString, action);
    QFETCH(QString, command);
    QFETCH(QString, asked);
    UnitKind unitKind;
    QVERIFY(kindFromName(kind, &unitKind));
    ConnFixture f(simOptions(unitKind));
    f.sim().addProfile(QStringLiteral("B"), QJsonObject {{QStringLiteral("riderName"), QStringLiteral("Bea")}});
    f.sim().addProfile(QStringLiteral("C"), QJsonObject {{QStringLiteral("riderName"), QStringLiteral("Cy")}});
    f.sim().addRun(QStringLiteral("a.jol"), "a");
    f.sim().addRun(QStringLiteral("b.jol"), "b");
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    f.mgr->reciveDeviceConfig();
    QTRY_COMPARE(received.count(), 1);
    f.mgr->reciveBikeRiderConfig();
    f.mgr->reciveRunsList();
    QTRY_COMPARE(received.count(), 3);
    QCOMPARE(f.device->bikeRiderData()->riderProfiles().size(), 3);

    Fault lost;
    lost.closeAfterActing = true;
    f.sim().setFault(route, lost);
    f.sim().clearRequests();
    ConnectionManager *m = f.mgr;
    if (action == QLatin1String("new"))
        m->createProfile();
    else if (action == QLatin1String("load"))
        m->loadProfile(QStringLiteral("B"));
    else if (action == QLatin1String("delete"))
        m->deleteProfile();
    else if (action == QLatin1String("apply"))
        m->sendDeviceConfig();
    else if (action == QLatin1String("applyOld"))
        m->sendDeviceConfigOld();
    else if (action == QLatin1String("applyBike"))
        m->sendBikeRiderConfig();
    else if (action == QLatin1String("hrScan"))
        m->scanHeartRateSensor();
    else if (action == QLatin1String("powerScan"))
        m->scanCyclingPowerSensor();
    else if (action == QLatin1String("calibrate"))
        m->calibrateSensors();
    else if (action == QLatin1String("resetCalibration"))
        m->resetCalibrationSensors();
    else if (action == QLatin1String("autoPause"))
        m->updateAutoPauseIdx(2);
    else if (action == QLatin1String("format"))
        m->formatSDCard();
    else if (action == QLatin1String("reset"))
        m->resetFactoryData();
    else if (action == QLatin1String("deleteRun"))
        m->deleteRun(QStringLiteral("a.jol"));
    if (action == QLatin1String("deleteRuns")) {
        RunsListData *runs = f.device->runsListData();
        for (int row = 0; row < runs->rowCount(); ++row)
            runs->setData(runs->index(row), true, RunsListData::RunSelected);
        m->invokeDeleteSelectedRuns();
    }
    QTRY_COMPARE(f.messages().size(), 1);
    // Whatever it may have changed is read again, before anything can be written back.
    QTRY_VERIFY(!m->isBusy() && received.count() >= 4);

    int times = 0;
    QStringList log;
    for (const RecordedRequest &r : f.sim().requests()) {
        log << r.logLine();
        times += r.command == command ? 1 : 0;
    }
    QVERIFY2(times == 1, qPrintable(log.join(QLatin1Char('\n'))));
    const QString told = f.messages().first();
    QVERIFY2(told.startsWith(QStringLiteral("The unit did not confirm %1: the connection closed before its answer came. "
                                            "It may or may not have been done.").arg(asked)),
             qPrintable(told));
    if (action == QLatin1String("deleteRuns")) {
        QVERIFY2(told.endsWith(QLatin1String("Not deleted: b.jol.")), qPrintable(told));
        QCOMPARE(f.sim().runNames(), QStringList{QStringLiteral("b.jol")});
    }
    if (action == QLatin1String("delete"))
        QCOMPARE(f.sim().profileNames(), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    if (action == QLatin1String("new"))
        QCOMPARE(f.sim().profileNames().size(), 4);
    if (action == QLatin1String("deleteRun"))
        QCOMPARE(f.sim().runNames(), QStringList{QStringLiteral("b.jol")});
}

void TestConnectionManager::failedAppliesKeepTheEdits_data()
{
    QTest::addColumn<bool>("bike");
    QTest::addColumn<QString>("failure"); // "refused", "unreachable", "held"
    QTest::addColumn<QString>("told");
    const QString kept = QStringLiteral(" Your changes are kept on the page.");
    QTest::newRow("configuration refused") << false << "refused"
                                           << "The settings were not applied: the unit refused them (answer 500)." + kept;
    QTest::newRow("configuration, unit unreachable")
        << false << "unreachable" << "The settings were not applied: the unit could not be reached (Connection refused)." + kept;
    QTest::newRow("configuration held") << false << "held"
                                        << "The unit did not confirm the device settings: it did not answer within 1 s. "
                                           "It may or may not have been done." + kept;
    QTest::newRow("bike refused") << true << "refused"
                                  << "The settings were not applied: the unit refused them (answer 500)." + kept;
    QTest::newRow("bike, unit unreachable")
        << true << "unreachable" << "The settings were not applied: the unit could not be reached (Connection refused)." + kept;
}

// A failed apply is told as such, and the edits stay through the reads that follow when the
// link comes back (the unit's values are taken for everything not edited); applied then, they
// reach the unit.
void TestConnectionManager::failedAppliesKeepTheEdits()
{
    QFETCH(bool, bike);
    QFETCH(QString, failure);
    QFETCH(QString, told);
    ConnFixture f(simOptions(UnitKind::Pro5));
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    f.mgr->reciveDeviceConfig();
    QTRY_COMPARE(received.count(), 1);
    f.mgr->reciveBikeRiderConfig();
    QTRY_COMPARE(received.count(), 2);
    ConfigData *conf = f.device->confData();
    BikeRiderData *data = f.device->bikeRiderData();
    auto read = [&] { bike ? f.mgr->reciveBikeRiderConfig() : f.mgr->retryDeviceConfig(); };
    auto edited = [&] { return bike ? data->riderName() : conf->deviceName(); };
    if (bike)
        data->setRiderName(QStringLiteral("Edited"));
    else
        conf->setDeviceName(QStringLiteral("Edited"));

    const int port = f.sim().port();
    Fault fault;
    if (failure == QLatin1String("refused"))
        fault.status = 500;
    if (failure == QLatin1String("held")) {
        fault.delayMs = 3000;
        f.mgr->setTimeoutCap(1000);
    }
    f.sim().setFault(bike ? QStringLiteral("bike") : QStringLiteral("config"), fault);
    if (failure == QLatin1String("unreachable"))
        f.sim().stop();
    bike ? f.mgr->sendBikeRiderConfig() : f.mgr->sendDeviceConfig();
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 3, 5000);
    QCOMPARE(f.messages(), QStringList{told});
    QCOMPARE(f.prompts.asked().last().message.icon, UserPrompts::Icon::Warning);
    QCOMPARE(edited(), QStringLiteral("Edited"));

    // The link comes back; the unit's values changed meanwhile, the edit stays.
    if (failure == QLatin1String("unreachable"))
        QVERIFY(f.sim().start(port));
    f.sim().clearFaults();
    f.mgr->setTimeoutCap(0);
    f.sim().setConfigValue(QStringLiteral("Battery_voltage"), 42);
    f.sim().setBikeValue(QStringLiteral("model"), QStringLiteral("Trail 27"));
    read();
    QTRY_COMPARE(received.count(), 4);
    QVERIFY(f.device->connected());
    QCOMPARE(edited(), QStringLiteral("Edited"));
    if (bike)
        QCOMPARE(data->model(), QStringLiteral("Trail 27"));
    else
        QCOMPARE(conf->battLevel(), 42);
    QVERIFY(bike ? f.mgr->bikeConfigRead() : f.mgr->configRead());

    bike ? f.mgr->sendBikeRiderConfig() : f.mgr->sendDeviceConfig();
    QTRY_COMPARE(received.count(), 5);
    if (bike)
        QCOMPARE(f.sim().bikeConfig().value(QStringLiteral("riderName")).toString(), QStringLiteral("Edited"));
    else
        QCOMPARE(f.sim().config().value(QStringLiteral("Device_Name")).toString(), QStringLiteral("Edited"));
    // Applied, the edit is the unit's value: a later read replaces it with what the unit holds.
    if (bike)
        f.sim().setBikeValue(QStringLiteral("riderName"), QStringLiteral("Unit"));
    else
        f.sim().setConfigValue(QStringLiteral("Device_Name"), QStringLiteral("Unit"));
    read();
    QTRY_COMPARE(received.count(), 6);
    QCOMPARE(edited(), QStringLiteral("Unit"));
}

namespace {
// Prompts whose first message stays open, running its own event loop as a message box does,
// while `whileOpen` drives the program; every later message is closed at once.
class HeldMessages final : public UserPrompts
{
public:
    HeldMessages() : m_previous(UserPrompts::install(this)) {}
    ~HeldMessages() override { UserPrompts::install(m_previous); }

    std::function<void()> whileOpen;
    QStringList told;
    bool closed = false;

    QString askSavePath(const FileRequest &) override { return QString(); }
    QString askOpenPath(const FileRequest &) override { return QString(); }
    bool ask(const Message &) override { return false; }
    using UserPrompts::tell;
    void tell(const Message &message) override
    {
        told << message.text;
        if (!whileOpen)
            return;
        const std::function<void()> script = std::move(whileOpen);
        whileOpen = nullptr;
        QEventLoop box;
        QTimer::singleShot(0, &box, [&] {
            script();
            box.quit();
        });
        box.exec();
        closed = true;
    }

private:
    UserPrompts *m_previous;
};
} // namespace

// The window retries a unit that is not connected every few seconds, also while a message
// stands open in its own event loop: retries of an oversized, a garbled and an unanswered
// configuration end meanwhile, and replace the reply whose handler shows the message. Nothing
// is used after it is gone (the test build's address checker would stop here), and each cause
// is told once.
void TestConnectionManager::messageHeldOpenAcrossRetries()
{
    ConnFixture f;
    HeldMessages held;
    f.mgr->setTimeoutCap(300);
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    Fault fault;
    fault.padTo = 200 * 1024;
    f.sim().setFault(QStringLiteral("jsonConfig"), fault);
    auto retries = [&](int times) {
        for (int n = 0; n < times; ++n) {
            const int before = received.count();
            f.mgr->retryDeviceConfig();
            QVERIFY(waitUntil([&] { return received.count() > before; }, 5000));
        }
    };
    held.whileOpen = [&] {
        retries(3);
        Fault garbled;
        garbled.body = Fault::Body::MalformedJson;
        f.sim().setFault(QStringLiteral("jsonConfig"), garbled);
        retries(3);
        Fault silent;
        silent.delayMs = 3000;
        f.sim().setFault(QStringLiteral("jsonConfig"), silent);
        retries(3);
    };
    f.mgr->reciveDeviceConfig();
    QTRY_VERIFY_WITH_TIMEOUT(held.closed, 20000);
    QCOMPARE(received.count(), 10);
    QCOMPARE(held.told, (QStringList{
        QStringLiteral("The unit's configuration is larger than 64.00 KB and was not read."),
        QStringLiteral("The unit's answer could not be read as a configuration; the configuration shown was kept.")}));
    QVERIFY(!f.device->connected());
    QCOMPARE(f.requestsTo(QStringLiteral("/jsonConfig")).size(), 10);

    // The link works again afterwards.
    f.sim().clearFaults();
    f.mgr->retryDeviceConfig();
    QTRY_COMPARE(received.count(), 11);
    QVERIFY(f.device->connected());
    QCOMPARE(f.device->confData()->deviceName(), QStringLiteral("SIM"));
}

QTEST_MAIN(TestConnectionManager)
#include "tst_connectionmanager.moc"

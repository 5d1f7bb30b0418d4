/*
 * Drives a ConnectionManager against a simulated unit and compares the requests the unit received,
 * the signals the manager emitted and the data the device holds afterwards. Each test builds its
 * own ConnFixture with manager, device, simulator and prepared answers to questions; only the log
 * capture is shared, so tests clear it before counting lines. Requests are asynchronous: QTRY
 * macros wait for a signal count, and a fixed wait stands where nothing more may happen. Many
 * commands are followed by a read of what the unit now holds, so signal counts cover the whole
 * chain and not just the command.
 */
#include "device/bikeriderdata.h"
#include "device/configdata.h"
#include "device/connfixture.h"
#include "device/runslistdata.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <algorithm>
#include <QTemporaryDir>
#include <QtTest>

using namespace UnitSim;

// Profile commands, auto pause, calibration, sensor scans, card format, factory reset,
// firmware upload and live data, against the simulated unit.
class TestUnitCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void loadProfileEncodesTheName();
    void createProfileRereadsTheBike();
    void deleteProfileLoadsARemainingOne_data();
    void deleteProfileLoadsARemainingOne();
    void autoPauseAndCalibration();
    void scanPairsASensor();
    void scanTimesOut();
    void destructiveCommandsAsk_data();
    void destructiveCommandsAsk();
    void firmwareUpload();
    void firmwareFileMissing();
    void liveDataValues();
    void liveDataSpoiledAnswers_data();
    void liveDataSpoiledAnswers();
    void livePollingWaitsForTheAnswer();
    void liveStartStopLogOnce();

private:
    // Lives from initTestCase() to cleanupTestCase() and gathers the messages of all tests in
    // between, hence the clear() before a test counts lines.
    std::unique_ptr<LogCapture> m_log;
};

void TestUnitCommands::initTestCase()
{
    m_log.reset(new LogCapture);
}

void TestUnitCommands::cleanupTestCase()
{
    m_log.reset();
}

void TestUnitCommands::loadProfileEncodesTheName()
{
    ConnFixture f;
    // Each odd character would spoil an unescaped query: & ends a value, + reads as a space, %
    // starts an escape, and the accented letters need encoding. Getting the exact name back shows
    // that it was encoded once, not twice.
    const QString name = QStringLiteral("Ann & Bob+1 = 100% été");
    f.sim().addProfile(name, QJsonObject {{QStringLiteral("riderName"), QStringLiteral("Ann")}});
    QSignalSpy sent(f.mgr, &ConnectionManager::requestSent);
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    f.mgr->loadProfile(name);
    // The command and the read after it give one responseRecived between them, at the end of the
    // chain, so the device data can be compared right after this wait.
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(sent.count(), 2); // the command, then the bike read
    const auto bike = f.requestsTo(QStringLiteral("/bike"));
    // The read goes to another path, so /bike has seen only the command.
    QCOMPARE(bike.size(), 1);
    QCOMPARE(bike.at(0).paramKeys(), QStringList({"riderProfiles", "loadProfile"}));
    QCOMPARE(bike.at(0).param(QStringLiteral("riderProfiles")), name);
    QCOMPARE(bike.at(0).param(QStringLiteral("loadProfile")), QStringLiteral("Load"));
    QCOMPARE(f.device->bikeRiderData()->currentRiderProfile(), name);
    QCOMPARE(f.device->bikeRiderData()->riderName(), QStringLiteral("Ann"));

    // An empty name travels as an empty value.
    f.mgr->loadProfile(QString());
    // The spies keep their earlier counts, so the second load is complete at 2, and its command is
    // entry 1 of the /bike requests.
    QTRY_COMPARE(received.count(), 2);
    QCOMPARE(f.requestsTo(QStringLiteral("/bike")).at(1).rawQuery, QByteArrayLiteral("riderProfiles=&loadProfile=Load"));
}

void TestUnitCommands::createProfileRereadsTheBike()
{
    ConnFixture f;
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    f.mgr->createProfile();
    QTRY_COMPARE(received.count(), 1);
    // The request carries no name: the unit names the profile itself, and the manager learns the
    // name by reading the bike again. That is why the expected current profile is taken from the
    // simulator below.
    QCOMPARE(f.requestsTo(QStringLiteral("/bike")).at(0).rawQuery, QByteArrayLiteral("newProfile=New"));
    QCOMPARE(f.device->bikeRiderData()->riderProfiles().size(), 2);
    QCOMPARE(f.device->bikeRiderData()->currentRiderProfile(), f.sim().currentProfile());
    QCOMPARE(f.device->bikeRiderData()->reloadAfterApply(), true);
}

// The column loaded holds the profile to be loaded after the delete: the first in the list that is
// not the current one. With A, B, C and current A that is B; with current B it is A. If no other
// profile is left, the current name itself is sent, and an empty list sends an empty name.
void TestUnitCommands::deleteProfileLoadsARemainingOne_data()
{
    QTest::addColumn<QStringList>("profiles");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("loaded");
    QTest::newRow("first of three") << QStringList {"A", "B", "C"} << "A" << "B";
    QTest::newRow("second of three") << QStringList {"A", "B", "C"} << "B" << "A";
    QTest::newRow("only one") << QStringList {"A"} << "A" << "A";
    QTest::newRow("none") << QStringList() << QString() << QString();
}

void TestUnitCommands::deleteProfileLoadsARemainingOne()
{
    QFETCH(QStringList, profiles);
    QFETCH(QString, current);
    QFETCH(QString, loaded);
    ConnFixture f;
    BikeRiderData *bike = f.device->bikeRiderData();
    // The profiles are set on the device's data and not in the simulator, because the manager
    // picks the next profile from what the device data holds.
    bike->setRiderProfiles(profiles);
    bike->setCurrentRiderProfile(current);
    QSignalSpy sent(f.mgr, &ConnectionManager::requestSent);
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);

    // A refused question must stop the command before any request goes out, so sent is still 0
    // right after the call.
    f.setAnswer(false);
    f.mgr->deleteProfile();
    QCOMPARE(f.questions(), QStringList {QStringLiteral("This action will delete a rider's profile, would like to continue ?")});
    QCOMPARE(sent.count(), 0);

    f.setAnswer(true);
    f.mgr->deleteProfile();
    // Three requests give one responseRecived: the delete and the load pass silently, and the read
    // at the end reports for the chain.
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(sent.count(), 3); // delete, load, read
    const auto requests = f.requestsTo(QStringLiteral("/bike"));
    QCOMPARE(requests.size(), 2);
    // In a query the plus sign stands for the space in the value.
    QCOMPARE(requests.at(0).rawQuery, QByteArrayLiteral("deleteConfigBike=Delete+config"));
    QCOMPARE(requests.at(1).param(QStringLiteral("riderProfiles")), loaded);
}

void TestUnitCommands::autoPauseAndCalibration()
{
    ConnFixture f(simOptions(UnitKind::V3));
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    f.mgr->reciveDeviceConfig();
    QTRY_COMPARE(received.count(), 1);

    f.mgr->updateAutoPauseIdx(2);
    // Unlike the profile commands, the command and the read each emit responseRecived here. The
    // count therefore climbs by two per command, from 1 after the first read to 3, 5 and 7.
    QTRY_COMPARE(received.count(), 3); // the command, then the configuration read
    QCOMPARE(f.requestsTo(QStringLiteral("/config")).last().rawQuery,
             QByteArrayLiteral("autoPause=2&applyAutoPause=Apply"));
    QTRY_COMPARE(f.device->confData()->autoPause(), 2);

    f.mgr->calibrateSensors();
    QTRY_COMPARE(received.count(), 5);
    QCOMPARE(f.requestsTo(QStringLiteral("/config")).last().rawQuery,
             QByteArrayLiteral("calibrateSensors=calibrateSensors"));
    // The value has to be nonzero here, or the 0 expected after the reset below would prove
    // nothing.
    QTRY_COMPARE(f.device->confData()->calibCh1(), 1860);

    f.mgr->resetCalibrationSensors();
    QTRY_COMPARE(received.count(), 7);
    QCOMPARE(f.requestsTo(QStringLiteral("/config")).last().rawQuery,
             QByteArrayLiteral("resetSensorsCalibration=resetSensorsCalibration"));
    QTRY_COMPARE(f.device->confData()->calibCh1(), 0);
    // One read at the start and one after each of the three commands.
    QCOMPARE(f.requestsTo(QStringLiteral("/jsonConfig")).size(), 4);

    // A failed command reads nothing afterwards.
    Fault fault;
    // The fault makes the simulator answer the next config command with status 500, so the chain
    // has to end at the command.
    fault.status = 500;
    f.sim().setFault(QStringLiteral("config"), fault);
    m_log->clear();
    f.mgr->calibrateSensors();
    // The failure adds a single signal, 7 + 1. The wait after it leaves time for a wrongly sent
    // read to show up before the counts are compared again.
    QTRY_COMPARE(received.count(), 8);
    QTest::qWait(100);
    QCOMPARE(received.count(), 8);
    QCOMPARE(m_log->count(QStringLiteral("Connection impossible")), 1);
    QCOMPARE(f.requestsTo(QStringLiteral("/jsonConfig")).size(), 4);
}

void TestUnitCommands::scanPairsASensor()
{
    UnitSim::Options o = simOptions(UnitKind::Pro5);
    // The delayed answer leaves a window in which the scanning and busy states, and the refusal of
    // another request, can be observed.
    o.scanDelayMs = 400;
    ConnFixture f(o);
    // All three signals write into one list, since separate spies could count them but not show
    // their order relative to each other.
    QStringList order;
    connect(f.mgr, &ConnectionManager::requestSent, [&] { order << "sent"; });
    connect(f.mgr, &ConnectionManager::responseRecived, [&] { order << "received"; });
    connect(f.mgr, &ConnectionManager::isScanningChanged,
            [&] { order << (f.mgr->isScanning() ? "scanning" : "scanned"); });

    f.mgr->scanHeartRateSensor();
    // The state is set within the call itself, before the event loop runs, so a caller can rely on
    // it at once.
    QVERIFY(f.mgr->isScanning());
    QVERIFY(f.mgr->isBusy());
    f.mgr->reciveRunsList(); // refused while the unit searches
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 5, 5000);
    // Scanning ends before the configuration read is sent, and only that read emits
    // responseRecived. The refused run list would have added a sent entry of its own.
    QCOMPARE(order, QStringList({"sent", "scanning", "scanned", "sent", "received"}));
    QCOMPARE(f.requestsTo(QStringLiteral("/config")).at(0).rawQuery, QByteArrayLiteral("hrScan=Scan+new"));
    QCOMPARE(f.device->confData()->hrSensorID(), QStringLiteral("HRM-4F21"));
    QCOMPARE(f.requestsTo(QStringLiteral("/jsonFileList")).size(), 0);

    // The second scan shows that the manager accepts commands again once the first chain is
    // complete. The recorded requests are not cleared, so its query is entry 1.
    order.clear();
    f.mgr->scanCyclingPowerSensor();
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 5, 5000);
    QCOMPARE(f.requestsTo(QStringLiteral("/config")).at(1).rawQuery, QByteArrayLiteral("powerMeterScan=Scan+new"));
    QCOMPARE(f.device->confData()->powerSensorID(), QStringLiteral("PWR-77C0"));
}

// A scan that times out may still have paired a sensor: the user is told it was not confirmed,
// and the configuration is read again, which also shows the next guarded command going out.
void TestUnitCommands::scanTimesOut()
{
    UnitSim::Options o = simOptions(UnitKind::Pro5);
    o.scanDelayMs = 5000;
    ConnFixture f(o);
    // The unit would answer after 5000 ms, so with a cap of 500 ms the manager gives up first.
    f.mgr->setTimeoutCap(500);
    // Starting out connected makes the change visible: the time-out sets the device to
    // disconnected, and the successful read sets it back.
    f.device->setConnected(true);
    QStringList order;
    // Notes the connection state at the moment of the signal; read after the wait, it would show
    // only the final state.
    connect(f.mgr, &ConnectionManager::responseRecived, [&] {
        order << QStringLiteral("received %1").arg(f.device->connected() ? "connected" : "disconnected");
    });
    connect(f.mgr, &ConnectionManager::requestSent, [&] { order << QStringLiteral("sent"); });
    m_log->clear();
    f.mgr->scanHeartRateSensor();
    QVERIFY(f.mgr->isScanning());
    // A scan that fails emits responseRecived itself, unlike one that succeeds, so two signals
    // come here, one for the scan and one for the read.
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 4, 4000);
    QCOMPARE(order, (QStringList{"sent", "received disconnected", "sent", "received connected"}));
    QCOMPARE(f.mgr->isScanning(), false);
    QCOMPARE(m_log->count(QStringLiteral("Connection impossible")), 1);
    QCOMPARE(f.requestsTo(QStringLiteral("/jsonConfig")).size(), 1);
    // The cap of 500 ms appears as 1 s because the message gives whole seconds.
    QCOMPARE(f.messages(), QStringList{QStringLiteral("The unit did not confirm the scan for a heart-rate sensor: it did "
                                                      "not answer within 1 s. It may or may not have been done. What "
                                                      "the unit holds is read again.")});
}

void TestUnitCommands::destructiveCommandsAsk_data()
{
    // The column factory picks the command, question is the text asked first, query is the raw
    // query the unit must receive, and told is the message shown after success.
    QTest::addColumn<bool>("factory");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QString>("told");
    QTest::newRow("format") << false << "This action will delete all the SD data, would like to continue ?"
                            << QByteArray("format_SD=Format")
                            << "The memory card of the unit was formatted: the runs it held are deleted.";
    QTest::newRow("factory reset")
        << true << "This action will reset the device's data to the factory parameters\nwould like to continue ?"
        << QByteArray("factory_reset=Factory+reset")
        << "The unit was reset to its factory parameters: its runs are deleted, and its configuration and profiles "
           "are read again.";
}

void TestUnitCommands::destructiveCommandsAsk()
{
    QFETCH(bool, factory);
    QFETCH(QString, question);
    QFETCH(QByteArray, query);
    QFETCH(QString, told);
    ConnFixture f;
    // Without a run on the unit and in the list, the empty lists checked at the end would say
    // nothing about the command.
    f.sim().addRun(QStringLiteral("a.jol"), "x");
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    f.mgr->reciveRunsList();
    QTRY_COMPARE(received.count(), 1);
    // Forgets the read of the run list, so that the first recorded request further down is the
    // command itself.
    f.sim().clearRequests();
    QSignalSpy sent(f.mgr, &ConnectionManager::requestSent);
    auto run = [&] { factory ? f.mgr->resetFactoryData() : f.mgr->formatSDCard(); };

    f.setAnswer(false);
    run();
    QCOMPARE(f.questions(), QStringList {question});
    // The sent count covers only the manager's own signal. After this wait the simulator's record
    // confirms that no request reached the unit either.
    QTest::qWait(100);
    QCOMPARE(sent.count(), 0);
    QCOMPARE(f.sim().requests().size(), 0);

    f.setAnswer(true);
    run();
    QCOMPARE(sent.count(), 1);
    // What the unit holds after it is read again: its configuration, its profile and its runs.
    QTRY_COMPARE(received.count(), 5);
    // One command and three reads make 4. The received count is one higher because its spy already
    // held the read of the run list from the start.
    QCOMPARE(sent.count(), 4);
    QCOMPARE(f.sim().requests().first().rawQuery, query);
    // Skips the command and sorts the rest, so the test does not depend on the order in which the
    // three reads reach the unit.
    QStringList reads;
    for (const RecordedRequest &r : f.sim().requests().mid(1))
        reads << r.command;
    std::sort(reads.begin(), reads.end());
    QCOMPARE(reads, (QStringList{"read bike configuration", "read configuration", "read run list"}));
    QVERIFY(f.mgr->configRead() && f.mgr->bikeConfigRead());
    // Both sides are checked: the list held by the device and the runs held by the simulator.
    QCOMPARE(f.device->runsListData()->rowCount(), 0);
    QCOMPARE(f.sim().runNames(), QStringList());
    QCOMPARE(f.messages(), QStringList{told});
    QCOMPARE(f.prompts.asked().last().message.icon, UserPrompts::Icon::Information);
}

void TestUnitCommands::firmwareUpload()
{
    ConnFixture f;
    QTemporaryDir dir;
    // The local name differs on purpose from the file name in the upload, which is expected to be
    // firmware_2.3.bin whatever the chosen file is called.
    const QString path = dir.filePath(QStringLiteral("any-name.img"));
    // As 7 shares no factor with 256, i * 7 runs through all 256 byte values before it repeats.
    // The image thus holds zeros and line breaks, which any handling as text would damage.
    QByteArray image;
    for (int i = 0; i < 70000; ++i)
        image.append(char(i * 7));
    {
        // The inner block closes the file, which flushes its content to disk before the manager
        // opens it by path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(image);
    }
    f.mgr->setFirmwarePath(path);
    QSignalSpy sent(f.mgr, &ConnectionManager::requestSent);
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    m_log->clear();
    f.mgr->updateFirmware();
    QCOMPARE(sent.count(), 1);
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(f.sim().firmwareReceived(), image);
    QCOMPARE(m_log->count(QStringLiteral("File opened")), 1);
    QCOMPARE(m_log->count(QStringLiteral("file path ") + path), 1);
    QCOMPARE(m_log->count(QStringLiteral("sending post")), 1);
    QCOMPARE(m_log->count(QStringLiteral("Update Success!")), 1);

    const RecordedRequest upload = f.sim().lastRequest();
    QCOMPARE(upload.method, QStringLiteral("POST"));
    QCOMPARE(upload.path, QStringLiteral("/fupload"));
    const QByteArray type = upload.header("Content-Type");
    QVERIFY2(type.startsWith("multipart/form-data; boundary="), type.constData());
    // The 9 is the length of the text boundary= itself.
    QByteArray boundary = type.mid(type.indexOf("boundary=") + 9);
    // The value may be quoted in the header, but the quotes are not part of the delimiter lines in
    // the body.
    if (boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    QVERIFY(!boundary.isEmpty());
    // The one part: its header lines, exactly.
    const QByteArray body = upload.body;
    QVERIFY(body.startsWith("--" + boundary + "\r\n"));
    // The 4 covers the two dashes before the boundary and the CR LF after it.
    const int headersStart = boundary.size() + 4;
    const int headersEnd = body.indexOf("\r\n\r\n", headersStart);
    QVERIFY(headersEnd > 0);
    // Splitting at the line feed leaves a carriage return on the lines, which trimmed() removes.
    // The lines are sorted before the comparison because their order in a part does not matter.
    QList<QByteArray> headers = body.mid(headersStart, headersEnd - headersStart).split('\n');
    for (QByteArray &h : headers)
        h = h.trimmed();
    std::sort(headers.begin(), headers.end());
    QCOMPARE(headers, QList<QByteArray>({"Connection: keep-alive",
                                         "Content-Disposition: form-data; name=\"fupload\"; filename=\"firmware_2.3.bin\"",
                                         "Content-Length: 70000", "Content-Type: application/octet-stream"}));
    // The closing delimiter carries two more dashes after the boundary, so nothing may follow the
    // one part.
    QVERIFY(body.endsWith("\r\n--" + boundary + "--\r\n"));
    // Within the image a piece of 16 bytes comes back only 256 bytes later. The same piece twice
    // in a row would mean that the start of the file was sent twice.
    QVERIFY(!body.contains(image.left(16) + image.left(16)));
}

void TestUnitCommands::firmwareFileMissing()
{
    ConnFixture f;
    f.mgr->setFirmwarePath(QStringLiteral("/nonexistent/firmware.bin"));
    QSignalSpy sent(f.mgr, &ConnectionManager::requestSent);
    m_log->clear();
    f.mgr->updateFirmware();
    // The failure to open the file is logged within the call, so no wait is needed here; the wait
    // below is for a request that must not arrive.
    QCOMPARE(m_log->count(QStringLiteral("Couldn't open the file")), 1);
    QCOMPARE(sent.count(), 0);
    QTest::qWait(100);
    QCOMPARE(f.sim().requests().size(), 0);
}

void TestUnitCommands::liveDataValues()
{
    ConnFixture f;
    f.sim().setLiveValue(QStringLiteral("ch1"), 1.5);
    QSignalSpy live(f.mgr, &ConnectionManager::liveDataUpdated);
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    f.mgr->fetchLiveData();
    QTRY_COMPARE(live.count(), 1);
    const QJsonObject data = live.at(0).at(0).value<QJsonObject>();
    QCOMPARE(data.value("ch1").toDouble(), 1.5);
    QCOMPARE(data.value("GPS Fix").toString(), QStringLiteral("3D"));
    // A poll reports through liveDataUpdated alone, so code waiting for responseRecived is not
    // woken by live data.
    QCOMPARE(received.count(), 0);
    QCOMPARE(f.device->connected(), false); // the poll does not touch it
}

void TestUnitCommands::liveDataSpoiledAnswers_data()
{
    QTest::addColumn<int>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("emits");
    // A JSON array parses but is no object, so it is passed on as an empty object. The other three
    // bodies do not parse and emit nothing; the 404 row counts among them because its text is not
    // JSON.
    QTest::newRow("array") << int(Fault::Body::Array) << 0 << true;
    QTest::newRow("malformed") << int(Fault::Body::MalformedJson) << 0 << false;
    QTest::newRow("empty") << int(Fault::Body::Empty) << 0 << false;
    QTest::newRow("404 text") << int(Fault::Body::Normal) << 404 << false;
}

void TestUnitCommands::liveDataSpoiledAnswers()
{
    QFETCH(int, body);
    QFETCH(int, status);
    QFETCH(bool, emits);
    ConnFixture f;
    Fault fault;
    fault.body = Fault::Body(body);
    fault.status = status;
    fault.text = "Not found";
    f.sim().setFault(QStringLiteral("sensorLiveData"), fault);
    QSignalSpy live(f.mgr, &ConnectionManager::liveDataUpdated);
    m_log->clear();
    f.mgr->fetchLiveData();
    if (emits) {
        QTRY_COMPARE(live.count(), 1);
        QCOMPARE(live.at(0).at(0).value<QJsonObject>(), QJsonObject());
    } else {
        // The log line shows that the answer has been handled. Only after that does a count of 0
        // mean that no values were passed on.
        QTRY_COMPARE(m_log->count(QStringLiteral("LiveData JSON parse error:")), 1);
        QCOMPARE(live.count(), 0);
    }
}

// With a unit slower than the polling period, a new poll goes out only once the previous one
// has answered, and the values arrive in the order the unit produced them.
void TestUnitCommands::livePollingWaitsForTheAnswer()
{
    ConnFixture f;
    Fault slow;
    slow.delayMs = 400; // well over the polling period
    f.sim().setFault(QStringLiteral("sensorLiveData"), slow);
    // The network object is a child of the manager. Its finished signal also shows polls that end
    // without a liveDataUpdated.
    auto *network = f.mgr->findChild<QNetworkAccessManager *>();
    QVERIFY(network);
    const QString path = QStringLiteral("/sensorLiveData");
    // Whenever a poll ends, the unit has seen no request beyond those that ended: the next poll
    // goes out only once the previous one has its answer (or has given up).
    int ended = 0;
    int overlap = 0;
    // Holds addresses for comparison only; the replies behind them may already be deleted and must
    // not be dereferenced.
    QSet<QNetworkReply *> endedReplies;
    // The handler below captures locals by reference, and a failed check leaves the function
    // early. The destructor disconnects on that path too, and as the last one declared it runs
    // before those locals are destroyed.
    struct Watch {
        QMetaObject::Connection connection;
        ~Watch() { QObject::disconnect(connection); } // before the counters above go
    } watch;
    watch.connection = connect(network, &QNetworkAccessManager::finished, this, [&](QNetworkReply *reply) {
        if (reply->url().path() != path)
            return;
        ++ended;
        endedReplies.insert(reply);
        // When the third poll ends and the unit has seen three requests, the difference is 0. A
        // poll sent too early would make it 1, and qMax() keeps the worst case.
        overlap = qMax(overlap, f.requestsTo(path).size() - ended);
    });
    QSignalSpy live(f.mgr, &ConnectionManager::liveDataUpdated);
    f.mgr->startLiveData();
    // Three updates give at least two steps between neighbouring samples; the long limit only
    // matters when polling stalls.
    QTRY_VERIFY_WITH_TIMEOUT(live.count() >= 3, 30000);
    f.mgr->stopLiveData();
    QCOMPARE(overlap, 0);
    QVector<double> gyro;
    for (const auto &args : live)
        gyro << args.at(0).value<QJsonObject>().value("Gyro X").toDouble();
    // Successive answers of the simulator follow one sine; each answer is a newer sample.
    for (int i = 1; i < gyro.size(); ++i)
        QVERIFY(gyro.at(i) != gyro.at(i - 1));

    // A poll still running when polling stops ends there and never reaches the page.
    const int before = live.count();
    // Lists the polls still under way. QPointer turns null when a reply is deleted, so the list
    // can be checked later without touching freed memory.
    auto runningPolls = [&] {
        QList<QPointer<QNetworkReply>> running;
        for (QNetworkReply *reply : network->findChildren<QNetworkReply *>()) {
            if (reply->url().path() == path && reply->isRunning())
                running << reply;
        }
        return running;
    };
    QList<QPointer<QNetworkReply>> pending;
    f.mgr->startLiveData();
    // The assignment inside the condition keeps the very list that ended the wait; a second call
    // could already find the poll finished.
    QTRY_VERIFY_WITH_TIMEOUT(!(pending = runningPolls()).isEmpty(), 30000);
    endedReplies.clear(); // an address seen before may come back for a new reply
    f.mgr->stopLiveData();
    // A reply has ended when it was deleted or when its finished signal was seen. The count of
    // updates is compared only after that, so a late answer has had its chance to slip through.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(pending.begin(), pending.end(),
                                         [&](const QPointer<QNetworkReply> &r) { return !r || endedReplies.contains(r); }),
                             30000);
    QCOMPARE(live.count(), before);

    // A fast unit is polled again after every answer, as long as polling runs.
    f.sim().clearFaults();
    f.mgr->startLiveData();
    // The spy still holds the earlier updates, so the target is counted from before.
    QTRY_VERIFY_WITH_TIMEOUT(live.count() >= before + 3, 30000);
    f.mgr->stopLiveData();
    QCOMPARE(overlap, 0);
}

// Start and stop may be repeated freely: a line is logged only when the state really changes. The
// stop before the first start logs nothing, and two starts or two stops in a row log one line.
void TestUnitCommands::liveStartStopLogOnce()
{
    ConnFixture f;
    m_log->clear();
    f.mgr->stopLiveData();
    QCOMPARE(m_log->count(QStringLiteral("Live data polling stopped")), 0);
    f.mgr->startLiveData();
    f.mgr->startLiveData();
    QVERIFY(f.mgr->isLivePolling());
    QCOMPARE(m_log->count(QStringLiteral("Live data polling started")), 1);
    f.mgr->stopLiveData();
    f.mgr->stopLiveData();
    QVERIFY(!f.mgr->isLivePolling());
    QCOMPARE(m_log->count(QStringLiteral("Live data polling stopped")), 1);
}

// Supplies a main() with an application object, which the network requests and timers need for
// their events.
QTEST_MAIN(TestUnitCommands)
#include "tst_unitcommands.moc"

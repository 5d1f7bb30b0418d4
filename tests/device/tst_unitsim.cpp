/*
 * Exercises the simulated unit over real HTTP and checks both what a client receives and what the
 * Simulator reports about itself afterwards. Most tests follow the same order: fill in Options,
 * add runs, start the Simulator, then create a UnitUrl so that get() and postForm() reach it.
 * Faults are set per route on the running Simulator and change how it answers later requests. One
 * test talks to it through a plain socket, and the last one starts the simulator program as a
 * separate process and compares its printed log.
 */
#include "device/unitclient.h"
#include "unit-sim/unitsimulator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using namespace UnitSim;
using UnitClient::get;

// The simulated unit itself: its documents, commands, request log and fault switches.
class TestUnitSim : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots as tests. A slot ending in _data is not a test: it fills the
    // table for the slot of the same name without the suffix, which then runs once per row.
    void documentsOfEveryKind_data();
    void documentsOfEveryKind();
    void requestLogKeepsRawQueryAndDecodesFormStyle();
    void configCommandsChangeTheState();
    void profileCommands();
    void runsFromFolderDownloadAndDelete();
    void hostileNamesNeverLeaveTheFolder();
    void statusFaultAnswersText();
    void closeAfterActingAnswersNothing();
    void bodyFaults_data();
    void bodyFaults();
    void slowAnswerOutlastsClientTimeOut();
    void stoppedServerGivesNoStatus();
    void slowAndDroppedDownloads();
    void multipartBodyRecordedRaw();
    void programAnswersStandalone();
};

void TestUnitSim::documentsOfEveryKind_data()
{
    // Column names and types must match the QFETCH lines in documentsOfEveryKind().
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("product");
    QTest::addColumn<int>("connectors");
    // A null product means that the document must not have the primaryProductName key at all.
    QTest::newRow("v2 2.3") << "v2" << "2.3" << QString() << 0;
    QTest::newRow("v2 2.5") << "v2" << "2.5" << QString() << 0;
    QTest::newRow("v3") << "v3" << "3.2" << "KORVEN-V3" << 0;
    QTest::newRow("lite") << "lite" << "3.2" << "KORVEN-V3-LITE" << 0;
    // The connectors column counts the sensorChN keys expected in the configuration, so 2conn has
    // 0 here despite its name; only the pro rows have such keys.
    QTest::newRow("2conn") << "2conn" << "3.3" << "KORVEN-V3-2CONN" << 0;
    QTest::newRow("pro3 3.3") << "pro3" << "3.3" << "KORVEN-V3-PRO-3CONN" << 3;
    QTest::newRow("pro5 3.4") << "pro5" << "3.4" << "KORVEN-V3-PRO-5CONN" << 5;
    QTest::newRow("pro8 3.4") << "pro8" << "3.4" << "KORVEN-V3-PRO-8CONN" << 8;
}

void TestUnitSim::documentsOfEveryKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, firmware);
    QFETCH(QString, product);
    QFETCH(int, connectors);
    Options o;
    QVERIFY(kindFromName(kind, &o.kind));
    o.firmware = firmware;
    o.battery = 9;
    Simulator sim(o);
    QVERIFY(sim.start());
    // This has to be a named object created after start(): its constructor publishes the
    // simulator's address and its destructor withdraws it, so a temporary would leave the requests
    // below without an address.
    UnitClient::UnitUrl url(sim);

    const QJsonObject config = UnitClient::rootObject(QStringLiteral("jsonConfig"), QStringLiteral("config"));
    QCOMPARE(config.value("fwVersion").toString(), firmware);
    // A missing key also reads as an empty string, so this check cannot tell an absent product
    // name from an empty one. The contains() check that follows does.
    QCOMPARE(config.value("primaryProductName").toString(), product);
    QCOMPARE(config.contains("primaryProductName"), !product.isEmpty());
    QCOMPARE(config.value("Battery_voltage").toInt(), 9);
    QCOMPARE(config.value("JOL_Mode").toString(), runModes(o.kind).first());
    QCOMPARE(config.contains("calibrationCh8"), kind != QLatin1String("v2"));
    // With connectors = 3, sensorCh1 to sensorCh3 must exist and sensorCh4 to sensorCh8 must not;
    // with 0, none of the eight may exist.
    for (int ch = 1; ch <= 8; ++ch)
        QCOMPARE(config.contains(QStringLiteral("sensorCh%1").arg(ch)), ch <= connectors);

    const QJsonObject bike = UnitClient::rootObject(QStringLiteral("jsonBikeConfig"), QStringLiteral("bikeConfig"));
    QCOMPARE(bike.value("currentRiderProfile").toString(), QStringLiteral("Default"));
    QCOMPARE(bike.value("riderProfiles").toArray().size(), 1);
    // The two travel keys exclude each other: v2 has forkTravel, the other kinds have suspTravel1.
    QCOMPARE(bike.contains("forkTravel"), kind == QLatin1String("v2"));
    QCOMPARE(bike.contains("suspTravel1"), kind != QLatin1String("v2"));

    // The live data has its channels at the top level, with no root member around them, so
    // rootObject() does not fit here.
    const QJsonObject live = QJsonDocument::fromJson(get(QStringLiteral("sensorLiveData")).body).object();
    QVERIFY(live.contains("ch1"));
    QVERIFY(live.contains("GPS Fix"));
}

void TestUnitSim::requestLogKeepsRawQueryAndDecodesFormStyle()
{
    Simulator sim;
    QVERIFY(sim.start());
    UnitClient::UnitUrl url(sim);
    // In form style a plus is a space and %2B is a literal plus, so a+b%2Bc%20d becomes "a b+c d".
    // Turning pluses into spaces has to come before percent decoding, or the decoded %2B would be
    // lost as a space too. The notes value is "été" in UTF-8.
    const UnitClient::Reply r = get(QStringLiteral("bike?riderName=a+b%2Bc%20d&notes=%C3%A9t%C3%A9&configBike=Apply"));
    QCOMPARE(r.status, 200);
    const RecordedRequest req = sim.lastRequest();
    QCOMPARE(req.method, QStringLiteral("GET"));
    QCOMPARE(req.path, QStringLiteral("/bike"));
    // The raw query must stay exactly as sent, escapes included, while paramKeys() gives the names
    // in the order of the query.
    QCOMPARE(req.rawQuery, QByteArray("riderName=a+b%2Bc%20d&notes=%C3%A9t%C3%A9&configBike=Apply"));
    QCOMPARE(req.paramKeys(), QStringList({"riderName", "notes", "configBike"}));
    QCOMPARE(req.param("riderName"), QStringLiteral("a b+c d"));
    QCOMPARE(req.param("notes"), QString::fromUtf8("été"));
    QVERIFY(!req.header("Host").isEmpty());
    // The request is also carried out, not just logged: applying it changes the rider name of the
    // Default profile.
    QCOMPARE(sim.profile(QStringLiteral("Default")).value("riderName").toString(), QStringLiteral("a b+c d"));

    // A form body is decoded the same way, its leading question mark ignored.
    QCOMPARE(decodeForm("?Device_Name=x+y&AP_password=p%2Bq&flag"),
             (QList<QPair<QString, QString>>{{"Device_Name", "x y"}, {"AP_password", "p+q"}, {"flag", ""}}));
    // The question mark belongs to the body here. The log must keep it, while the decoded first
    // key must be Device_Name without it.
    QCOMPARE(UnitClient::postForm(QStringLiteral("config"), "?Device_Name=x+y&configAPP=Apply").status, 200);
    QCOMPARE(sim.lastRequest().body, QByteArray("?Device_Name=x+y&configAPP=Apply"));
    // HTTP header names are case-insensitive, so the lookup must work with a lower-case name.
    QCOMPARE(sim.lastRequest().header("content-type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(sim.config().value("Device_Name").toString(), QStringLiteral("x y"));
    // The get() and the postForm() make two; decodeForm() was called directly and sends nothing.
    QCOMPARE(sim.requests().size(), 2);
    sim.clearRequests();
    QVERIFY(sim.requests().isEmpty());
}

void TestUnitSim::configCommandsChangeTheState()
{
    Options o;
    o.kind = UnitKind::Pro8;
    Simulator sim(o);
    QVERIFY(sim.start());
    UnitClient::UnitUrl url(sim);
    // Pro8 is the kind whose document has sensorCh6. The parameter is called sensorSelectCh6, but
    // its value lands under sensorCh6.
    QCOMPARE(get(QStringLiteral("config?JOL_Mode=QUAD&sensorSelectCh6=0x002a&hrSensor=1&lapType=1&configAPP=Apply")).status, 200);
    QJsonObject c = sim.config();
    QCOMPARE(c.value("JOL_Mode").toString(), QStringLiteral("QUAD"));
    QCOMPARE(c.value("sensorCh6").toString(), QStringLiteral("0x002a"));
    QCOMPARE(c.value("hrSensor").toInt(), 1);
    QCOMPARE(c.value("lapType").toInt(), 1);

    get(QStringLiteral("config?autoPause=3&applyAutoPause=Apply"));
    QCOMPARE(sim.config().value("autoPause").toInt(), 3);
    get(QStringLiteral("config?calibrateSensors=calibrateSensors"));
    // Only a positive value is required after calibrating; the reset must then bring it back to
    // exactly 0.
    QVERIFY(sim.config().value("calibrationCh1").toInt() > 0);
    get(QStringLiteral("config?resetSensorsCalibration=resetSensorsCalibration"));
    QCOMPARE(sim.config().value("calibrationCh1").toInt(), 0);
    get(QStringLiteral("config?powerMeterScan=Scan+new"));
    QCOMPARE(sim.config().value("powerSensorID").toString(), QStringLiteral("PWR-77C0"));
    get(QStringLiteral("config?factory_reset=Factory+reset"));
    QCOMPARE(sim.config().value("JOL_Mode").toString(), QStringLiteral("MTB"));
    QCOMPARE(sim.config().value("powerSensor").toInt(), 0);
}

void TestUnitSim::profileCommands()
{
    Simulator sim;
    QVERIFY(sim.start());
    UnitClient::UnitUrl url(sim);
    get(QStringLiteral("bike?newProfile=New"));
    // The unit starts with Default alone, so the first new profile is "Profile 2", and creating it
    // also makes it the current one.
    QCOMPARE(sim.profileNames(), QStringList({"Default", "Profile 2"}));
    QCOMPARE(sim.currentProfile(), QStringLiteral("Profile 2"));
    get(QStringLiteral("bike?riderProfiles=Default&loadProfile=Load"));
    QCOMPARE(sim.currentProfile(), QStringLiteral("Default"));
    get(QStringLiteral("bike?deleteConfigBike=Delete+config"));
    // The delete command carries no profile name and acts on the current profile, here Default.
    // The remaining profile then becomes current, so the same request sent again empties the list.
    QCOMPARE(sim.profileNames(), QStringList({"Profile 2"}));
    QCOMPARE(sim.currentProfile(), QStringLiteral("Profile 2"));
    get(QStringLiteral("bike?deleteConfigBike=Delete+config"));
    QVERIFY(sim.profileNames().isEmpty());
    QCOMPARE(sim.bikeConfig().value("riderProfiles").toArray().size(), 0);
    // Applying without any profile creates one.
    get(QStringLiteral("bike?riderName=Al&configBike=Apply"));
    QCOMPARE(sim.profileNames().size(), 1);
    QCOMPARE(sim.bikeConfig().value("riderName").toString(), QStringLiteral("Al"));
}

void TestUnitSim::runsFromFolderDownloadAndDelete()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile f(dir.filePath("Run_02.jol"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(3000, 'x'));
    f.close();
    // A subfolder must not show up as a run: the list below has two entries, the file and the
    // added run.
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    Options o;
    o.runsDir = dir.path();
    Simulator sim(o);
    // The third argument is the size to be listed, independent of the ten bytes of content. 3 GiB
    // is 3221225472, above the 32-bit signed limit of 2147483647, and the LL suffix keeps the
    // multiplication itself from overflowing int.
    sim.addRun(QStringLiteral("big.jol"), QByteArray("0123456789"), 3LL * 1024 * 1024 * 1024);
    QVERIFY(sim.start());
    UnitClient::UnitUrl url(sim);

    const QJsonArray list = QJsonDocument::fromJson(get(QStringLiteral("jsonFileList")).body)
                                .object().value("fileList").toArray();
    // The file from the folder comes before the added run, although addRun() was called before
    // start().
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).toObject().value("name").toString(), QStringLiteral("Run_02.jol"));
    QCOMPARE(list.at(0).toObject().value("size").toDouble(), 3000.0);
    // Read as a double because toInt() falls back to 0 for a number that does not fit an int.
    QCOMPARE(list.at(1).toObject().value("size").toDouble(), 3221225472.0);

    UnitClient::Reply r = get(QStringLiteral("download?download=Run_02.jol"));
    QCOMPARE(r.status, 200);
    QCOMPARE(r.body, QByteArray(3000, 'x'));
    // The download delivers the ten real bytes, not the 3 GiB announced in the list.
    QCOMPARE(get(QStringLiteral("download?download=big.jol")).body, QByteArray("0123456789"));
    QCOMPARE(get(QStringLiteral("delete?delete=Run_02.jol")).status, 200);
    QCOMPARE(sim.runNames(), QStringList({"big.jol"}));
    QVERIFY(QFile::exists(dir.filePath("Run_02.jol"))); // hidden, not removed
    r = get(QStringLiteral("download?download=Run_02.jol"));
    QCOMPARE(r.status, 404);
    QCOMPARE(r.body, QByteArray("File not found"));
    get(QStringLiteral("config?format_SD=Format"));
    QVERIFY(sim.runNames().isEmpty());
}

void TestUnitSim::hostileNamesNeverLeaveTheFolder()
{
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir("runs"));
    // The file lies beside the runs folder, so only a path that climbs out through ".." could
    // reach it.
    QFile secret(root.filePath("secret.jol"));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    Options o;
    o.runsDir = root.filePath("runs");
    Simulator sim(o);
    // Listed as given, so a client can be tested against them.
    sim.addRun(QStringLiteral("../evil.jol"), QByteArray("evil"));
    QVERIFY(sim.start());
    UnitClient::UnitUrl url(sim);
    QVERIFY(sim.runNames().contains(QStringLiteral("../evil.jol")));
    // %2F decodes to a slash, so the simulator sees ../secret.jol. That name is not among its
    // runs, hence 404 even though the file exists.
    QCOMPARE(get(QStringLiteral("download?download=..%2Fsecret.jol")).status, 404);
    QCOMPARE(get(QStringLiteral("download?download=..")).status, 404);
    QCOMPARE(get(QStringLiteral("delete?delete=..%2Fsecret.jol")).status, 404);
    // No file of this name exists on disk; the bytes come from the run added above, found by its
    // exact listed name.
    QCOMPARE(get(QStringLiteral("download?download=..%2Fevil.jol")).body, QByteArray("evil"));
    QVERIFY(QFile::exists(root.filePath("secret.jol")));

    // The odd set is listed as given and served under its exact names.
    sim.addOddRuns();
    const QJsonArray list = QJsonDocument::fromJson(get(QStringLiteral("jsonFileList")).body)
                                .object().value("fileList").toArray();
    QStringList listed;
    for (const QJsonValue &v : list)
        listed << v.toObject().value("name").toString();
    // The runs folder is empty, so the list is the run added by hand followed by the odd names in
    // their own order.
    QCOMPARE(listed, QStringList({"../evil.jol"}) + oddRunNames());
    QCOMPARE(list.last().toObject().value("size").toDouble(), 3221225472.0);
    // Decodes once to "Run 01 + b&c=d#e%41.jol". Decoding twice would turn %41 into A and miss the
    // run. The number in the body shows which odd run was served.
    QCOMPARE(get(QStringLiteral("download?download=Run%2001%20%2B%20b%26c%3Dd%23e%2541.jol")).body, QByteArray("odd run 8"));
    QCOMPARE(get(QStringLiteral("download?download=new%0Aline.jol")).body, QByteArray("odd run 7"));
}

void TestUnitSim::statusFaultAnswersText()
{
    Simulator sim;
    QVERIFY(sim.start());
    UnitClient::UnitUrl url(sim);
    Fault f;
    f.status = 404;
    f.text = "Not here";
    sim.setFault(QStringLiteral("jsonConfig"), f);
    UnitClient::Reply r = get(QStringLiteral("jsonConfig"));
    QCOMPARE(r.status, 404);
    QCOMPARE(r.body, QByteArray("Not here"));
    // A fault set for one route leaves the others answering normally.
    QCOMPARE(get(QStringLiteral("jsonFileList")).status, 200);
    f.status = 500;
    f.text = "Internal";
    sim.setFault(QStringLiteral("*"), f);
    QCOMPARE(get(QStringLiteral("jsonFileList")).status, 500);
    QCOMPARE(get(QStringLiteral("jsonConfig")).status, 404); // the route's own fault wins
    sim.clearFaults();
    QCOMPARE(get(QStringLiteral("jsonConfig")).status, 200);
    // With the faults cleared, this 404 is the simulator's own answer to an unknown path.
    QCOMPARE(get(QStringLiteral("nowhere")).status, 404);
}

// The unit does what it was asked, then its connection closes before a byte of the answer.
void TestUnitSim::closeAfterActingAnswersNothing()
{
    Simulator sim;
    QVERIFY(sim.start());
    Fault f;
    f.closeAfterActing = true;
    sim.setFault(QStringLiteral("bike"), f);
    // A plain socket sends these bytes exactly once and shows whatever comes back, so one logged
    // request and one new profile can be expected. It uses the port directly and needs no UnitUrl.
    QTcpSocket socket;
    // The spy is attached before connecting so that an early disconnect cannot be missed.
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(sim.port()));
    QVERIFY(socket.waitForConnected(5000));
    socket.write("GET /bike?newProfile=New HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QTRY_COMPARE(closed.count(), 1);
    // Bytes received before the disconnect would still be readable here, so an empty result means
    // that nothing was sent.
    QCOMPARE(socket.readAll(), QByteArray());
    // Default plus the newly created profile: the command took effect although no answer came.
    QCOMPARE(sim.profileNames().size(), 2);
    QCOMPARE(sim.requests().size(), 1);
    QCOMPARE(sim.lastRequest().command, QStringLiteral("create profile"));
}

void TestUnitSim::bodyFaults_data()
{
    // The enum travels as an int and bodyFaults() casts it back, which spares registering it as a
    // meta type.
    QTest::addColumn<int>("body");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<bool>("hasRoot");
    QTest::newRow("malformed") << int(Fault::Body::MalformedJson) << false << false;
    QTest::newRow("missing root") << int(Fault::Body::MissingRoot) << true << false;
    QTest::newRow("empty") << int(Fault::Body::Empty) << false << false;
    QTest::newRow("normal") << int(Fault::Body::Normal) << true << true;
}

void TestUnitSim::bodyFaults()
{
    QFETCH(int, body);
    QFETCH(bool, parses);
    QFETCH(bool, hasRoot);
    Simulator sim;
    QVERIFY(sim.start());
    UnitClient::UnitUrl url(sim);
    Fault f;
    f.body = Fault::Body(body);
    sim.setFault(QStringLiteral("*"), f);
    for (const char *route : {"jsonConfig", "jsonBikeConfig", "jsonFileList"}) {
        const UnitClient::Reply r = get(QLatin1String(route));
        // A body fault spoils only the content; the status stays 200, so a client has to notice
        // the problem in the JSON.
        QCOMPARE(r.status, 200);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.body, &error);
        QCOMPARE(error.error == QJsonParseError::NoError, parses);
        // A sound document has exactly one member, its root, and that is not "status". When
        // parsing fails, doc.object() is empty with size 0, so malformed and empty bodies count as
        // having no root.
        QCOMPARE(doc.object().size() == 1 && !doc.object().contains("status"), hasRoot);
    }
}

void TestUnitSim::slowAnswerOutlastsClientTimeOut()
{
    Simulator sim;
    QVERIFY(sim.start());
    UnitClient::UnitUrl url(sim);
    Fault f;
    f.delayMs = 3000;
    sim.setFault(QStringLiteral("jsonConfig"), f);
    // The client gives up after 300 ms, well before the 3000 ms delay ends. It then sees status 0
    // and the error that Qt reports for an expired transfer timeout.
    const UnitClient::Reply r = get(QStringLiteral("jsonConfig"), 300);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.error, QNetworkReply::OperationCanceledError);
    // Stopping cuts the pending delay short.
    QElapsedTimer t;
    t.start();
    sim.stop();
    // About 2700 ms of the delay are left when stop() is called, so waiting it out would exceed
    // this limit.
    QVERIFY(t.elapsed() < 2500);
}

void TestUnitSim::stoppedServerGivesNoStatus()
{
    Simulator sim;
    QVERIFY(sim.start());
    UnitClient::UnitUrl url(sim);
    QCOMPARE(get(QStringLiteral("jsonConfig")).status, 200);
    // The port is noted before stopping so that the restart can ask for the same one; the address
    // published by UnitUrl is not updated.
    const int port = sim.port();
    sim.stop();
    QVERIFY(!sim.isRunning());
    const UnitClient::Reply r = get(QStringLiteral("jsonConfig"), 2000);
    QCOMPARE(r.status, 0);
    QVERIFY(r.error != QNetworkReply::NoError);
    // The unit comes back on the same address.
    QVERIFY(sim.start(port));
    QCOMPARE(get(QStringLiteral("jsonConfig")).status, 200);
}

void TestUnitSim::slowAndDroppedDownloads()
{
    Simulator sim;
    // The byte pattern repeats every 256 bytes, and 10000 is not a multiple of 256, so chunks
    // delivered in the wrong order would fail the comparison.
    QByteArray content(40000, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = char(i * 7);
    sim.addRun(QStringLiteral("Run 01 + b.jol"), content);
    QVERIFY(sim.start());
    UnitClient::UnitUrl url(sim);
    Fault slow;
    slow.chunkBytes = 10000;
    slow.chunkDelayMs = 50;
    sim.setFault(QStringLiteral("download"), slow);
    QElapsedTimer t;
    t.start();
    UnitClient::Reply r = get(QStringLiteral("download?download=Run%2001%20%2B%20b.jol"));
    QCOMPARE(r.status, 200);
    QCOMPARE(r.body, content);
    // 40000 bytes in chunks of 10000 make four chunks with three pauses of 50 ms between them, at
    // least 150 ms.
    QVERIFY(t.elapsed() >= 150);

    Fault drop;
    drop.dropMidBody = true;
    sim.setFault(QStringLiteral("download"), drop);
    r = get(QStringLiteral("download?download=Run%2001%20%2B%20b.jol"));
    // The status line arrives before the connection drops, so a status of 200 alone does not prove
    // a complete download; the error and the short body do.
    QCOMPARE(r.status, 200);
    QVERIFY(r.error != QNetworkReply::NoError);
    QVERIFY(r.body.size() < content.size());
}

void TestUnitSim::multipartBodyRecordedRaw()
{
    Simulator sim;
    QVERIFY(sim.start());
    UnitClient::UnitUrl url(sim);
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArrayLiteral("form-data; name=\"fupload\"; filename=\"firmware_2.3.bin\""));
    // An unusual header inside the part, which must turn up unchanged in the recorded body.
    part.setRawHeader("Connection", "keep-alive");
    // The literal is split because f is a hex digit and would otherwise be read as part of \x02.
    // The length is 2 + 8 + 2 + 7 = 19 bytes. The line break followed by two dashes resembles the
    // start of a boundary, so the content must be cut only at the full boundary.
    part.setBody(QByteArray("\x01\x02" "firmware\r\n--image", 19));
    multi->append(part);
    QNetworkRequest req(QUrl(sim.baseUrl() + QStringLiteral("fupload")));
    QNetworkReply *reply = UnitClient::manager().post(req, multi);
    // post() does not take ownership of the multipart, which must live as long as the reply. As a
    // child of the reply it goes when finish() has the reply deleted.
    multi->setParent(reply);
    const UnitClient::Reply r = UnitClient::finish(reply);
    QCOMPARE(r.status, 200);
    QCOMPARE(sim.firmwareReceived(), QByteArray("\x01\x02" "firmware\r\n--image", 19));
    const RecordedRequest rec = sim.lastRequest();
    QVERIFY(rec.header("Content-Type").startsWith("multipart/form-data; boundary="));
    QVERIFY(rec.body.contains("Connection: keep-alive\r\n"));
    QVERIFY(rec.body.contains("filename=\"firmware_2.3.bin\""));
}

void TestUnitSim::programAnswersStandalone()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("demo.jol"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("demo");
    f.close();
    QProcess proc;
    // Port 0 asks for a free port, so the actual address has to be read from the first line that
    // the program prints.
    proc.start(QStringLiteral(UNIT_SIM_PROGRAM),
               {"--kind", "lite", "--port", "0", "--runs", dir.path(), "--battery", "15", "--odd-names",
                "--fault", "jsonBikeConfig=500", "--body", "sensorLiveData=malformed"});
    QVERIFY(proc.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(proc.canReadLine(), 10000);
    const QString line = QString::fromUtf8(proc.readLine()).trimmed();
    const QRegularExpressionMatch m = QRegularExpression("listening on (http://127\\.0\\.0\\.1:\\d+/)$").match(line);
    QVERIFY2(m.hasMatch(), qPrintable(line));
    // The simulator runs in another process, so there is no Simulator object for a UnitUrl; the
    // variable is set by hand and removed again near the end.
    qputenv("JOL_UNIT_URL", m.captured(1).toUtf8());
    const QJsonObject config = UnitClient::rootObject(QStringLiteral("jsonConfig"), QStringLiteral("config"));
    QCOMPARE(config.value("primaryProductName").toString(), QStringLiteral("KORVEN-V3-LITE"));
    QCOMPARE(config.value("Battery_voltage").toInt(), 15);
    QCOMPARE(get(QStringLiteral("download?download=demo.jol")).body, QByteArray("demo"));
    QCOMPARE(get(QStringLiteral("jsonBikeConfig")).status, 500);
    QJsonParseError error;
    QJsonDocument::fromJson(get(QStringLiteral("sensorLiveData")).body, &error);
    QVERIFY(error.error != QJsonParseError::NoError);
    const QByteArray files = get(QStringLiteral("jsonFileList")).body;
    QVERIFY(files.contains("\"demo.jol\"") && files.contains("\"../escape.jol\""));
    QCOMPARE(get(QStringLiteral("config?calibrateSensors=calibrateSensors")).status, 200);
    // The body is 34 bytes long, counting the question mark and the undecoded %26, which is the
    // size expected in the log below.
    QCOMPARE(UnitClient::postForm(QStringLiteral("config"), "?Device_Name=A%26B&configAPP=Apply").status, 200);
    // The program's log says what each request was: method, path, query, body size and the
    // command the unit understood.
    QByteArray printed;
    // One line for each request above, in the order sent. The "listening on" line is not among
    // them because readLine() has already consumed it.
    const QList<QByteArray> expected = {
        "GET /jsonConfig (0 bytes) -> read configuration",
        "GET /download?download=demo.jol (0 bytes) -> download demo.jol",
        "GET /jsonBikeConfig (0 bytes) -> read bike configuration",
        "GET /sensorLiveData (0 bytes) -> live data",
        "GET /jsonFileList (0 bytes) -> read run list",
        "GET /config?calibrateSensors=calibrateSensors (0 bytes) -> calibrate sensors",
        "POST /config (34 bytes) -> apply configuration (form)",
    };
    // The output may arrive in pieces, so each retry appends what is new until all seven lines are
    // there. The append must stay inside the condition because it is evaluated again on every
    // retry.
    QTRY_VERIFY_WITH_TIMEOUT((printed += proc.readAllStandardOutput()).count('\n') >= expected.size(), 10000);
    // Trimming removes the final line break, which would otherwise add an empty entry to the split
    // list. An additional log line would fail the comparison.
    QCOMPARE(printed.trimmed().split('\n'), expected);
    qunsetenv("JOL_UNIT_URL");
    // terminate() asks the program to quit instead of killing it, and it is expected to end with
    // exit code 0.
    proc.terminate();
    QVERIFY(proc.waitForFinished(5000));
    QCOMPARE(proc.exitCode(), 0);
}

// Supplies main(). The moc output is included below because the Q_OBJECT class is declared in a
// source file and not in a header.
QTEST_MAIN(TestUnitSim)
#include "tst_unitsim.moc"

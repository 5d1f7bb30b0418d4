/*
 * Checks the device object, its home-folder helper and the unit address, from C++ and once through
 * QML. Most checks work on a parentless Device or on static functions, while the QML one goes
 * through the Jol singleton and the engine prepared in initTestCase. The data functions supply
 * rows of input and expected result to the test of the same name. The address test also works on
 * the JOL_UNIT_URL environment variable, which is process-wide, so it clears it again after use.
 */
#include "app/jol.h"
#include "device/bikeriderdata.h"
#include "device/configdata.h"
#include "device/connectionmanager.h"
#include "device/device.h"
#include "device/runslistdata.h"
#include "device/unitaddress.h"
#include "support/appfixture.h"

#include <QQmlComponent>
#include <QSignalSpy>
#include <QtTest>

// The device facade: its children, shared state, the home-folder helper and the unit's address.
class TestDevice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void childrenInOrder();
    void writersEmitOnChange();
    void removeHomeLocation_data();
    void removeHomeLocation();
    void parseHomeLocationUsesTheHomeFolder();
    void unitAddress_data();
    void unitAddress();
    void reachableFromQml();
};

void TestDevice::initTestCase()
{
    TestApp::initApp();
}

void TestDevice::cleanupTestCase()
{
    TestApp::releaseApp();
}

void TestDevice::childrenInOrder()
{
    Device device(nullptr);
    const QObjectList children = device.children();
    // QObject keeps children in the order they were added, so the positions below also fix the
    // order in which Device creates them.
    QCOMPARE(children.size(), 4);
    QCOMPARE(children.at(0), device.confData());
    QCOMPARE(children.at(1), device.bikeRiderData());
    QCOMPARE(children.at(2), device.runsListData());
    QCOMPARE(children.at(3), device.connMgr());
    QCOMPARE(device.connected(), false);
    QCOMPARE(device.fwVersion_E(), 0);
    // Constant properties in the documented order.
    const QMetaObject &mo = Device::staticMetaObject;
    QStringList props;
    // Starting at propertyOffset() skips what QObject itself declares, such as objectName, and
    // leaves the properties of Device.
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i)
        props << QString::fromLatin1(mo.property(i).name());
    QCOMPARE(props, QStringList({"confData", "bikeRiderData", "runsListData", "connMgr", "connected", "fwVersion_E"}));
}

void TestDevice::writersEmitOnChange()
{
    Device device(nullptr);
    QSignalSpy connected(&device, &Device::connectedChanged);
    QSignalSpy generation(&device, &Device::fwVersion_EChanged);
    device.setConnected(true);
    // Writing the value already held must stay silent: the count is still 1 after two equal
    // writes, and 2 only after the change back.
    device.setConnected(true);
    QCOMPARE(connected.count(), 1);
    device.setConnected(false);
    QCOMPARE(connected.count(), 2);
    device.setFwVersion_E(3);
    device.setFwVersion_E(3);
    QCOMPARE(generation.count(), 1);
}

void TestDevice::removeHomeLocation_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("result");
    // The match ignores case, while the rest of the path keeps its own spelling.
    QTest::newRow("windows case") << "c:/users/rider/Runs" << "C:/Users/Rider" << "/Runs";
    QTest::newRow("outside") << "D:/Runs" << "C:/Users/Rider" << "D:/Runs";
    QTest::newRow("linux") << "/home/rider/Documents/runs" << "/home/rider" << "/Documents/runs";
    // Both "/home/a" parts go, at the start and at the end, which leaves "/x".
    QTest::newRow("every occurrence") << "/home/a/x/home/a" << "/home/a" << "/x";
    QTest::newRow("no home") << "/runs" << "" << "/runs";
}

void TestDevice::removeHomeLocation()
{
    QFETCH(QString, path);
    QFETCH(QString, home);
    QFETCH(QString, result);
    QCOMPARE(Device::removeHomeLocation(path, home), result);
}

void TestDevice::parseHomeLocationUsesTheHomeFolder()
{
    Device device(nullptr);
    const QString home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    QVERIFY(!home.isEmpty());
    QCOMPARE(device.parseHomeLocation(home + QStringLiteral("/Runs")), QStringLiteral("/Runs"));
}

void TestDevice::unitAddress_data()
{
    QTest::addColumn<QByteArray>("env");
    QTest::addColumn<QString>("address");
    // Refused values fall back to this address; taking it from the class keeps the rows right if
    // the default changes.
    const QString fixed = UnitAddress::defaultBaseAddress();
    QTest::newRow("unset") << QByteArray() << fixed;
    QTest::newRow("simulator") << QByteArray("http://127.0.0.1:8123/") << "http://127.0.0.1:8123/";
    QTest::newRow("slash added") << QByteArray("http://127.0.0.1:8123") << "http://127.0.0.1:8123/";
    QTest::newRow("sub path") << QByteArray("http://127.0.0.1:8123/unit") << "http://127.0.0.1:8123/unit/";
    QTest::newRow("not http") << QByteArray("file:///etc/") << fixed;
    QTest::newRow("garbage") << QByteArray("::") << fixed;
    QTest::newRow("with query") << QByteArray("http://127.0.0.1:1/?a=b") << fixed;
}

void TestDevice::unitAddress()
{
    QFETCH(QByteArray, env);
    QFETCH(QString, address);
    // A null QByteArray marks the row in which the variable must not exist at all.
    if (env.isEmpty())
        qunsetenv("JOL_UNIT_URL");
    else
        qputenv("JOL_UNIT_URL", env);
    // Registered before the call, because ignoreMessage fails the test if the warning never comes.
    // The unset row also yields the default address, but without a warning, so it is left out.
    if (address == UnitAddress::defaultBaseAddress() && !env.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Ignoring JOL_UNIT_URL"));
    QCOMPARE(UnitAddress::baseAddress(), address);
    qunsetenv("JOL_UNIT_URL");
    QVERIFY(UnitAddress::defaultBaseAddress().startsWith(QLatin1String("http://")));
    QVERIFY(UnitAddress::defaultBaseAddress().endsWith(QLatin1Char('/')));
}

void TestDevice::reachableFromQml()
{
    Jol *jol = Jol::instance();
    QCOMPARE(jol->device()->parent(), jol);
    // Written from C++ before the QML object exists, so its bindings must pick the values up when
    // they are first evaluated.
    jol->device()->confData()->setDeviceName(QStringLiteral("Unit7"));
    jol->device()->bikeRiderData()->suspWheelSection().at(1)->setSuspModel(QStringLiteral("DHX2"));
    QQmlComponent component(App::qmlEngine.data());
    component.setData("import QtQuick 2.15\n"
                      "import JolTypes 1.0\n"
                      "QtObject {\n"
                      "  property string name: Jol.device.confData.deviceName\n"
                      "  property string shock: Jol.device.bikeRiderData.suspWheelSection[1].suspModel\n"
                      "  property int rows: Jol.device.runsListData.rowCount()\n"
                      "  property bool connected: Jol.device.connected\n"
                      "  property int sections: Jol.device.bikeRiderData.suspCounter\n"
                      "}",
                      QUrl());
    // The caller owns what create() returns. It is null when the QML does not compile or an import
    // is unknown, and the next check then prints the reason.
    QScopedPointer<QObject> obj(component.create());
    QVERIFY2(obj, qPrintable(component.errorString()));
    QCOMPARE(obj->property("name").toString(), QStringLiteral("Unit7"));
    QCOMPARE(obj->property("shock").toString(), QStringLiteral("DHX2"));
    QCOMPARE(obj->property("rows").toInt(), 0);
    QCOMPARE(obj->property("connected").toBool(), false);
    QCOMPARE(obj->property("sections").toInt(), 2);
}

QTEST_MAIN(TestDevice)
#include "tst_device.moc"

/*
 * Compiles small QML snippets on the application's engine and compares what they see with the C++
 * singletons. Each snippet binds properties to a singleton; the tests then change the C++ side and
 * read the QML properties, or call a QML function and read the C++ side. The singletons are shared
 * by all the tests, so a value left behind by one is visible to the next.
 */
#include "core/chartsvisibmgr.h"
#include "charts/colorpalette.h"
#include "core/cppuilogic.h"
#include "core/featuresmanager.h"
#include "core/settings.h"
#include "support/appfixture.h"

#include <QQmlComponent>
#include <QtTest>

// The shared-state singletons QML sees are the objects the program reaches through their
// instance functions, and a change on either side shows on the other.
class TestStateRegistration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test and its data slot, so App::qmlEngine and the
    // instances are set up by the time the slots use them.
    void initTestCase() { TestApp::initApp(); }
    void cleanupTestCase() { TestApp::releaseApp(); }

    void singletonsAreTheInstances_data()
    {
        QTest::addColumn<QString>("qmlName");
        QTest::addColumn<QObject *>("object");
        // The cast makes each cell a plain QObject pointer, matching the column type that
        // addColumn declares and QFETCH asks for.
        QTest::newRow("JolSettings") << "JolSettings" << static_cast<QObject *>(Settings::instance());
        QTest::newRow("CppUiLogic") << "CppUiLogic" << static_cast<QObject *>(CppUiLogic::instance());
        QTest::newRow("ChartsVisibMgr") << "ChartsVisibMgr" << static_cast<QObject *>(ChartsVisibMgr::instance());
        QTest::newRow("FeatureMgr") << "FeatureMgr" << static_cast<QObject *>(FeaturesManager::instance());
        QTest::newRow("Palette") << "Palette" << static_cast<QObject *>(ColorPalette::instance());
    }
    void singletonsAreTheInstances()
    {
        QFETCH(QString, qmlName);
        QFETCH(QObject *, object);
        QQmlComponent component(App::qmlEngine.data());
        // The row's name replaces %1, giving for example "property var target: JolSettings". A var
        // property holds a reference to the object itself, so the comparison below tests identity
        // and not equal contents.
        component.setData(QStringLiteral("import QtQml 2.15\nimport JolTypes 1.0\n"
                                         "QtObject { property var target: %1 }")
                              .arg(qmlName)
                              .toUtf8(),
                          QUrl());
        QScopedPointer<QObject> item(component.create());
        // create() returns null when the snippet doesn't compile, for instance if a name isn't
        // registered in JolTypes; the error string then shows the reason.
        QVERIFY2(item, qPrintable(component.errorString()));
        QCOMPARE(item->property("target").value<QObject *>(), object);
    }

    void bindingsFollowBothSides()
    {
        QQmlComponent component(App::qmlEngine.data());
        // The properties are live bindings, re-evaluated on change signals, while write() assigns
        // in the opposite direction, from QML to C++.
        component.setData("import QtQml 2.15\nimport JolTypes 1.0\n"
                          "QtObject {\n"
                          "  property int count: CppUiLogic.suspCount\n"
                          "  property string label: CppUiLogic.susp3Label\n"
                          "  property string model: CppUiLogic._KORVEN_V3_2CONN\n"
                          "  property int fork: JolSettings.forkSensorLength_MTB\n"
                          "  function write() { CppUiLogic.selectionFromAxis = 0.25; }\n"
                          "  property string time: CppUiLogic.formattedTimeFromSecs(61.5)\n"
                          "}",
                          QUrl());
        QScopedPointer<QObject> item(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));
        CppUiLogic *ui = CppUiLogic::instance();
        QCOMPARE(item->property("model").toString(), QStringLiteral("KORVEN-V3-2CONN"));
        // 61.5 seconds is 1 minute, 1 second and 500 milliseconds.
        QCOMPARE(item->property("time").toString(), QStringLiteral("00:01:01.500"));
        // One write must refresh two bindings: the count itself and the label that depends on it.
        // The third label is "Rear" with three and empty again with two. No event loop runs in
        // between, so the updates have to arrive synchronously.
        ui->setSuspCount(3);
        QCOMPARE(item->property("count").toInt(), 3);
        QCOMPARE(item->property("label").toString(), QStringLiteral("Rear"));
        ui->setSuspCount(2);
        QCOMPARE(item->property("label").toString(), QString());
        Settings::instance()->setForkSensorLength_MTB(205);
        QCOMPARE(item->property("fork").toInt(), 205);
        QVERIFY(QMetaObject::invokeMethod(item.data(), "write"));
        QCOMPARE(ui->selectionFromAxis(), 0.25);
        // Clears the 0.25 written from QML, since the singleton outlives this test.
        ui->setSelectionFromAxis(0.0);
    }

    void tableSingletonsBind()
    {
        QQmlComponent component(App::qmlEngine.data());
        // QtQuick is imported here instead of QtQml because it provides the color type.
        component.setData("import QtQuick 2.15\nimport JolTypes 1.0\n"
                          "QtObject {\n"
                          "  property bool susp3: ChartsVisibMgr.susp3\n"
                          "  property bool pressureView: FeatureMgr.views.PressureDistView.enabled\n"
                          "  property bool lapManager: FeatureMgr.controls.LapManager\n"
                          "  property color susp1: Palette.susp1\n"
                          "  property color susp1t: Palette.susp1_t\n"
                          "  function paint() { Palette.susp1 = \"#123456\"; }\n"
                          "}",
                          QUrl());
        QScopedPointer<QObject> item(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));

        ChartsVisibMgr *visib = ChartsVisibMgr::instance();
        // The sequence relies on susp3 starting out false; otherwise the later check for an
        // unchanged binding would prove nothing.
        QCOMPARE(item->property("susp3").toBool(), false);
        visib->setSusp3(true);
        // Bindings follow the batch signal, not the write.
        QCOMPARE(item->property("susp3").toBool(), false);
        Q_EMIT visib->visibilityChanged();
        QCOMPARE(item->property("susp3").toBool(), true);
        visib->setSusp3(false);
        // The signal is needed after the reset too, or the binding would keep showing true.
        Q_EMIT visib->visibilityChanged();

        FeaturesManager *features = FeaturesManager::instance();
        QCOMPARE(item->property("pressureView").toBool(), false);
        QCOMPARE(item->property("lapManager").toBool(), true);
        // Selecting views for one model must reach the nested enabled flag through the existing
        // binding, and selecting another model must turn it off again.
        features->selectViews(QStringLiteral("CALDERUN"));
        QCOMPARE(item->property("pressureView").toBool(), true);
        features->selectFor(QStringLiteral("KORVEN-V3"));
        QCOMPARE(item->property("pressureView").toBool(), false);

        ColorPalette *palette = ColorPalette::instance();
        const QColor before = palette->susp1();
        QCOMPARE(item->property("susp1").value<QColor>(), before);
        QVERIFY(QMetaObject::invokeMethod(item.data(), "paint"));
        QCOMPARE(palette->susp1(), QColor("#123456"));
        // The translucent variant follows its base colour: writing only susp1 gives susp1_t the
        // same red, green and blue with alpha 150.
        QCOMPARE(item->property("susp1t").value<QColor>(), QColor::fromRgb(0x12, 0x34, 0x56, 150));
        // Puts back the colour saved before paint() so that the shared palette ends as it began.
        palette->setSusp1(before);
    }
};

QTEST_MAIN(TestStateRegistration)
#include "tst_stateregistration.moc"

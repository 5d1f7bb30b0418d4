/*
 * Checks the startup helpers: the arithmetic that sizes the splash screen and its version text,
 * the bundled image and fonts, and the release of the QML engine. The two geometry tests are
 * table-driven, so a new case is one more row in the matching _data slot.
 */
#include "core/startup.h"

#include <QQmlApplicationEngine>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splashHeight_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("expected");
        QTest::newRow("1000 px") << 1000 << 400;
        // Expected heights are 40% of the available height with the fraction dropped: 1079 * 0.4 =
        // 431.6 gives 431, where rounding would give 432.
        QTest::newRow("1079 px truncates 431.6") << 1079 << 431;
        QTest::newRow("720 px") << 720 << 288;
        QTest::newRow("zero") << 0 << 0;
    }
    void splashHeight()
    {
        QFETCH(int, available);
        QFETCH(int, expected);
        QCOMPARE(SplashGeometry::scaledHeight(available), expected);
    }

    void versionText_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("margin");
        QTest::newRow("96 dpi") << 96.0 << 15 << 15;
        // The larger text and margin still apply at exactly 100 dpi; the smaller pair starts above
        // it.
        QTest::newRow("exactly 100 dpi") << 100.0 << 15 << 15;
        QTest::newRow("101 dpi") << 101.0 << 10 << 8;
        QTest::newRow("144 dpi") << 144.0 << 10 << 8;
    }
    void versionText()
    {
        QFETCH(double, dpi);
        QFETCH(int, pointSize);
        QFETCH(int, margin);
        QCOMPARE(SplashGeometry::versionPointSize(dpi), pointSize);
        QCOMPARE(SplashGeometry::versionMargin(dpi), margin);
    }

    void splashImageAndFontsAreInResources()
    {
        QImage splash(QStringLiteral(":/Resources/Images/splash-screen.png"));
        QCOMPARE(splash.size(), QSize(1280, 720));
        QVERIFY(QFile::exists(QStringLiteral(":/Resources/Fonts/Jost-Medium.ttf")));
        QVERIFY(QFile::exists(QStringLiteral(":/Resources/Fonts/Futura/Futura Book font.ttf")));
    }

    void releaseDestroysTheEngine()
    {
        App::qmlEngine = QSharedPointer<QQmlApplicationEngine>(new QQmlApplicationEngine);
        // QPointer clears itself when its object is destroyed, so it must be taken before the
        // release. It proves the engine was deleted, not merely that the shared pointer was reset.
        QPointer<QQmlApplicationEngine> watched = App::qmlEngine.data();
        releaseQmlEngine();
        QVERIFY(watched.isNull());
        QVERIFY(App::qmlEngine.isNull());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

/*
 * Tests the singleton that holds the visibility flags of the charts: their names and initial
 * values, the reset at the start of a run, and the single signal that all flags share. Setters
 * change a flag silently and the writer emits visibilityChanged() itself once a batch is complete,
 * on a pool thread as well. The tests share the one instance, so initialFlags() has to run before
 * the others write to it, and the later ones begin with a reset or set the flags they need. The
 * helpers reach the flags by name through the meta-object.
 */
#include "core/chartsvisibmgr.h"

#include <QMetaProperty>
#include <QThreadPool>
#include <QtTest>

class TestChartsVisibMgr : public QObject
{
    Q_OBJECT

private:
    // An unknown name gives index -1 and with it an invalid QMetaProperty, which is neither
    // readable nor writable.
    static QMetaProperty property(const char *name)
    {
        const QMetaObject *meta = ChartsVisibMgr::instance()->metaObject();
        return meta->property(meta->indexOfProperty(name));
    }

    // Starts at propertyOffset(), which leaves out objectName inherited from QObject. The names
    // come in declaration order.
    static QStringList flagNames()
    {
        const QMetaObject *meta = ChartsVisibMgr::instance()->metaObject();
        QStringList names;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            names << QString::fromLatin1(meta->property(i).name());
        return names;
    }

    // Collects the names of the flags that are on, in declaration order and not in the order they
    // were set. Expected lists have to be written in that order.
    static QStringList setFlags()
    {
        QStringList set;
        for (const QString &name : flagNames()) {
            if (ChartsVisibMgr::instance()->property(qPrintable(name)).toBool())
                set << name;
        }
        return set;
    }

private Q_SLOTS:
    // Runs first, before any test writes the singleton.
    void initialFlags()
    {
        // The comparison below covers order as well as names, so a flag added to the class or
        // moved within it needs the same change here.
        const QStringList expected = {
            "internalImu", "internalGPS", "susp1",     "susp2",      "susp3",      "susp4",      "brake1",
            "brake2",      "brake3",      "brake4",    "speed1",     "speed2",     "speed3",     "speed4",
            "steering1",   "steering2",   "steering3", "steering4",  "extImu1",    "extImu2",    "extImu3",
            "extImu4",     "pressure1",   "pressure2", "pressure3",  "pressure4",  "extAcc100g1", "extAcc100g2",
            "extAcc100g3", "extAcc100g4", "extAcc100g5", "extAcc100g6", "extAcc100g7", "extAcc100g8",
            "extAcc200g1", "extAcc200g2", "extAcc200g3", "extAcc200g4", "extAcc200g5", "extAcc200g6",
            "extAcc200g7", "extAcc200g8", "leaningAngle", "heartRate", "cyclingPower", "cyclingCadence"};
        QCOMPARE(expected.size(), 46);
        QCOMPARE(flagNames(), expected);
        // brake2 is on at the start, but resetForRun(true) leaves it off, as the data of
        // resetForRun() shows; the two sets are not interchangeable.
        QCOMPARE(setFlags(), (QStringList{"internalImu", "internalGPS", "susp1", "susp2", "brake1", "brake2", "speed1"}));
    }

    void everyFlagNotifiesThroughOneSignal()
    {
        for (const QString &name : flagNames()) {
            const QMetaProperty flag = property(qPrintable(name));
            QVERIFY(flag.isReadable() && flag.isWritable());
            QCOMPARE(flag.type(), QVariant::Bool);
            // All flags name the same notify signal, so one emission makes QML bindings on any of
            // them read again.
            QCOMPARE(flag.notifySignal().name(), QByteArray("visibilityChanged"));
        }
        QCOMPARE(ChartsVisibMgr::instance()->parent(), nullptr);
        QCOMPARE(ChartsVisibMgr::instance(), ChartsVisibMgr::instance());
    }

    // Setters are silent; the writer announces a whole batch with one signal.
    void batchSignalsOnce()
    {
        ChartsVisibMgr *visib = ChartsVisibMgr::instance();
        QSignalSpy changed(visib, &ChartsVisibMgr::visibilityChanged);
        // Puts the flags in a known state in which the ones set below are off, so each of the
        // writes is a real change.
        visib->resetForRun(true);
        visib->setSusp3(true);
        visib->setExtAcc100g5(true);
        visib->setFlag(ChartsVisibMgr::HeartRate, true);
        visib->setProperty("pressure2", true); // as QML would, though QML never writes flags
        QCOMPARE(changed.count(), 0);
        // The batch is announced by hand; nothing before this line has sent the signal.
        Q_EMIT visib->visibilityChanged();
        QCOMPARE(changed.count(), 1);
        QVERIFY(visib->susp3() && visib->extAcc100g5() && visib->heartRate() && visib->pressure2());
        // The flag was set through its named setter and is read here by its enum value, so both
        // ways have to reach the same flag.
        QVERIFY(visib->flag(ChartsVisibMgr::ExtAcc100g5));
        visib->setSusp3(true); // unchanged value: nothing happens
        QVERIFY(visib->susp3());
        QCOMPARE(changed.count(), 1);
    }

    void resetForRun_data()
    {
        QTest::addColumn<bool>("ordinaryLoader");
        QTest::addColumn<QStringList>("set");
        QTest::newRow("ordinary loaders") << true
                                          << QStringList{"internalImu", "internalGPS", "susp1", "susp2", "brake1", "speed1"};
        QTest::newRow("PRO data section") << false << QStringList{};
    }
    void resetForRun()
    {
        QFETCH(bool, ordinaryLoader);
        QFETCH(QStringList, set);
        ChartsVisibMgr *visib = ChartsVisibMgr::instance();
        // Turns all flags on first, so that the reset has to clear the ones missing from the
        // expected set as well as keep the others.
        for (const QString &name : flagNames())
            visib->setProperty(qPrintable(name), true);
        QSignalSpy changed(visib, &ChartsVisibMgr::visibilityChanged);
        visib->resetForRun(ordinaryLoader);
        QCOMPARE(setFlags(), set);
        // The reset is silent too; announcing it is left to the caller, together with the flags
        // set after it.
        QCOMPARE(changed.count(), 0);
    }

    void anyExternalAccelerometer_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("any100g");
        QTest::addColumn<bool>("any200g");
        QTest::newRow("none") << int(ChartsVisibMgr::NoFlag) << false << false;
        QTest::newRow("100g first") << int(ChartsVisibMgr::ExtAcc100g1) << true << false;
        QTest::newRow("100g last") << int(ChartsVisibMgr::ExtAcc100g8) << true << false;
        QTest::newRow("200g first") << int(ChartsVisibMgr::ExtAcc200g1) << false << true;
        QTest::newRow("200g last") << int(ChartsVisibMgr::ExtAcc200g8) << false << true;
        // leaningAngle comes right after extAcc200g8 in the property order, so this row catches a
        // 200g range that reaches one flag too far.
        QTest::newRow("neighbour") << int(ChartsVisibMgr::LeaningAngle) << false << false;
    }
    void anyExternalAccelerometer()
    {
        QFETCH(int, flag);
        QFETCH(bool, any100g);
        QFETCH(bool, any200g);
        ChartsVisibMgr *visib = ChartsVisibMgr::instance();
        // An ordinary reset leaves the external accelerometers off, so the flag set next is the
        // only one that can turn an answer to true.
        visib->resetForRun(true);
        visib->setFlag(ChartsVisibMgr::Flag(flag), true);
        QCOMPARE(visib->anyExtAcc100g(), any100g);
        QCOMPARE(visib->anyExtAcc200g(), any200g);
    }

    // The decoders write on the reader's pool thread; a GUI-thread receiver sees the whole
    // batch when the announcement arrives.
    void poolBatchReachesGuiQueued()
    {
        ChartsVisibMgr *visib = ChartsVisibMgr::instance();
        // Starts from a set that differs from the batch, so leftovers of it would show in the
        // comparison.
        visib->resetForRun(true);
        QObject receiver;
        QStringList seen;
        QThread *thread = nullptr;
        // The receiver lives in the test's thread. With an automatic connection, an emission from
        // another thread is queued and the lambda runs in the receiver's thread.
        connect(visib, &ChartsVisibMgr::visibilityChanged, &receiver, [&] {
            seen = setFlags();
            thread = QThread::currentThread();
        });
        // The reset, the two flags and the signal run in this order on the pool thread. Emitting
        // before the last write could show the receiver half a batch.
        QThreadPool::globalInstance()->start([visib] {
            visib->resetForRun(false);
            visib->setSteering1(true);
            visib->setPressure1(true);
            Q_EMIT visib->visibilityChanged();
        });
        // Runs the event loop while it waits; without that the queued call would not be delivered.
        QTRY_VERIFY(!seen.isEmpty());
        QCOMPARE(seen, (QStringList{"steering1", "pressure1"}));
        QCOMPARE(thread, QThread::currentThread());
    }
};

QTEST_MAIN(TestChartsVisibMgr)
#include "tst_chartsvisibmgr.moc"

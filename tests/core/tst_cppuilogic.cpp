/*
 * Tests the CppUiLogic singleton, which holds the state the user interface binds to, along with
 * the time formatting, the scale rule and RelativeRange. Most property tests work by name through
 * the meta-object, so one test body serves many properties, each from a data row. All tests share
 * the one instance: defaults() has to run before anything is written, and the later tests put back
 * what they change. Signals are counted with spies, or recorded in order by the record() slot
 * where the sequence matters.
 */
#include "core/cppuilogic.h"
#include "core/relativerange.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QScreen>
#include <QThreadPool>
#include <QtTest>

#include <limits>

namespace {
// Gives an invalid property for an unknown name, since indexOfProperty() then returns -1;
// defaults() tests for that with isValid().
QMetaProperty propertyOf(const QObject *object, const char *name)
{
    const QMetaObject *meta = object->metaObject();
    return meta->property(meta->indexOfProperty(name));
}

// Counts the change signal of one property by name.
class NotifyCounter
{
public:
    // QSignalSpy takes the signal as the text the SIGNAL() macro makes, which is the signature
    // with "2" in front, for example "2runTypeChanged()". The property therefore needs a notify
    // signal.
    NotifyCounter(QObject *object, const char *name)
        : m_spy(object, ("2" + propertyOf(object, name).notifySignal().methodSignature()).constData())
    {
    }
    int count() const { return m_spy.count(); }

private:
    QSignalSpy m_spy;
};
} // namespace

class TestCppUiLogic : public QObject
{
    Q_OBJECT

private:
    // Points to the singleton from initTestCase() on; the test does not own it and must not delete
    // it.
    CppUiLogic *ui = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        ui = CppUiLogic::instance();
        QVERIFY(ui);
    }

    void instanceIsUnique()
    {
        QCOMPARE(CppUiLogic::instance(), ui);
        // Without a parent, no other QObject deletes the instance along with its children.
        QCOMPARE(ui->parent(), nullptr);
    }

    void defaults_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("value");
        // The values are compared as QVariant, so each is given with the type of its property: 0
        // for an int, 0.0 for a double.
        QTest::newRow("deviceType") << QByteArray("deviceType") << QVariant(0);
        QTest::newRow("suspTravelType") << QByteArray("suspTravelType") << QVariant(1);
        QTest::newRow("suspTravelUnit") << QByteArray("suspTravelUnit") << QVariant(0);
        QTest::newRow("susp1Label") << QByteArray("susp1Label") << QVariant(QStringLiteral("Fork"));
        QTest::newRow("susp2Label") << QByteArray("susp2Label") << QVariant(QStringLiteral("Shock"));
        QTest::newRow("susp3Label") << QByteArray("susp3Label") << QVariant(QString());
        QTest::newRow("susp4Label") << QByteArray("susp4Label") << QVariant(QString());
        QTest::newRow("suspCount") << QByteArray("suspCount") << QVariant(2);
        QTest::newRow("leverageDirPath") << QByteArray("leverageDirPath") << QVariant(QUrl());
        QTest::newRow("pDist") << QByteArray("pDistMoreAccuracy") << QVariant(true);
        QTest::newRow("vDist") << QByteArray("vDistMoreAccuracy") << QVariant(true);
        QTest::newRow("stroke") << QByteArray("strokeLengthMoreAccuracy") << QVariant(true);
        QTest::newRow("accDist") << QByteArray("accDistMoreAccuracy") << QVariant(true);
        QTest::newRow("gyroDist") << QByteArray("gyroDistMoreAccuracy") << QVariant(true);
        QTest::newRow("extAccDist") << QByteArray("extAccDistMoreAccuracy") << QVariant(true);
        QTest::newRow("freqSync") << QByteArray("freqAnalysisSyncSelec") << QVariant(false);
        // Both pairs of selection ratios start at 0 and 1, the whole run.
        QTest::newRow("selectionFrom") << QByteArray("selectionFrom") << QVariant(0.0);
        QTest::newRow("selectionTo") << QByteArray("selectionTo") << QVariant(1.0);
        QTest::newRow("selectionFromAxis") << QByteArray("selectionFromAxis") << QVariant(0.0);
        QTest::newRow("selectionToAxis") << QByteArray("selectionToAxis") << QVariant(1.0);
        QTest::newRow("brakesType") << QByteArray("brakesType") << QVariant(QString());
        QTest::newRow("runType") << QByteArray("runType") << QVariant(QStringLiteral("MTB"));
        QTest::newRow("customRunType") << QByteArray("customRunType") << QVariant(QString());
        QTest::newRow("productName") << QByteArray("productName") << QVariant(QString());
        // From here on the rows are constants. defaults() tells them from the settable properties
        // by the leading underscore, and enable_multilanguage by its full name.
        QTest::newRow("_CALDERUN") << QByteArray("_CALDERUN") << QVariant(QStringLiteral("CALDERUN"));
        QTest::newRow("_TORVANESK") << QByteArray("_TORVANESK") << QVariant(QStringLiteral("TORVANESK-0"));
        QTest::newRow("_QUILMARET") << QByteArray("_QUILMARET") << QVariant(QStringLiteral("QUILMARET-0"));
        QTest::newRow("_KORVEN_V2") << QByteArray("_KORVEN_V2") << QVariant(QStringLiteral("KORVEN-V2"));
        QTest::newRow("_KORVEN_V3") << QByteArray("_KORVEN_V3") << QVariant(QStringLiteral("KORVEN-V3"));
        QTest::newRow("_KORVEN_V3_LITE") << QByteArray("_KORVEN_V3_LITE") << QVariant(QStringLiteral("KORVEN-V3-LITE"));
        QTest::newRow("_KORVEN_V3_2CONN") << QByteArray("_KORVEN_V3_2CONN") << QVariant(QStringLiteral("KORVEN-V3-2CONN"));
        QTest::newRow("_KORVEN_V3_PRO_3CONN") << QByteArray("_KORVEN_V3_PRO_3CONN") << QVariant(QStringLiteral("KORVEN-V3-PRO-3CONN"));
        QTest::newRow("_KORVEN_V3_PRO_5CONN") << QByteArray("_KORVEN_V3_PRO_5CONN") << QVariant(QStringLiteral("KORVEN-V3-PRO-5CONN"));
        QTest::newRow("_KORVEN_V3_PRO_8CONN") << QByteArray("_KORVEN_V3_PRO_8CONN") << QVariant(QStringLiteral("KORVEN-V3-PRO-8CONN"));
        QTest::newRow("_PELDRIN_0") << QByteArray("_PELDRIN_0") << QVariant(QStringLiteral("PELDRIN-0"));
        QTest::newRow("enable_multilanguage") << QByteArray("enable_multilanguage") << QVariant(false);
    }
    // Runs first, before any other test writes the singleton.
    void defaults()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, value);
        const QMetaProperty property = propertyOf(ui, name.constData());
        // A misspelt name ends the row here with that name as the message, before the invalid
        // property is read.
        QVERIFY2(property.isValid(), name.constData());
        QCOMPARE(property.read(ui), value);
        if (name.startsWith('_') || name == "enable_multilanguage") {
            // Constant properties need no notify signal, as their value cannot change while QML is
            // bound to them.
            QVERIFY(property.isConstant());
            QVERIFY(!property.isWritable());
        } else {
            QVERIFY(property.isWritable());
            QVERIFY(property.hasNotifySignal());
            // Ties the signal to the property's name, for example runType to runTypeChanged.
            QCOMPARE(property.notifySignal().name(), name + "Changed");
        }
    }

    void setterEmitsOnlyOnChange_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        // In each row the first value is the default and the second differs from it; the test ends
        // on the first, so the singleton is left as it was found.
        QTest::newRow("deviceType") << QByteArray("deviceType") << QVariant(0) << QVariant(1);
        QTest::newRow("suspTravelType") << QByteArray("suspTravelType") << QVariant(1) << QVariant(2);
        QTest::newRow("suspTravelUnit") << QByteArray("suspTravelUnit") << QVariant(0) << QVariant(1);
        QTest::newRow("susp1Label") << QByteArray("susp1Label") << QVariant(QStringLiteral("Fork")) << QVariant(QStringLiteral("X"));
        QTest::newRow("susp4Label") << QByteArray("susp4Label") << QVariant(QString()) << QVariant(QStringLiteral("Y"));
        // The path holds a space and a '#', which would begin the fragment if the text were parsed
        // as a URL; fromLocalFile() keeps it as part of the path.
        QTest::newRow("leverageDirPath") << QByteArray("leverageDirPath") << QVariant(QUrl())
                                         << QVariant(QUrl::fromLocalFile(QStringLiteral("/tmp/a b/#lev")));
        QTest::newRow("pDist") << QByteArray("pDistMoreAccuracy") << QVariant(true) << QVariant(false);
        QTest::newRow("extAccDist") << QByteArray("extAccDistMoreAccuracy") << QVariant(true) << QVariant(false);
        QTest::newRow("freqSync") << QByteArray("freqAnalysisSyncSelec") << QVariant(false) << QVariant(true);
        QTest::newRow("selectionFrom") << QByteArray("selectionFrom") << QVariant(0.0) << QVariant(0.25);
        // Exact comparison: the smallest step is a change.
        QTest::newRow("selectionTo ulp") << QByteArray("selectionTo") << QVariant(1.0)
                                         << QVariant(std::nextafter(1.0, 0.0));
        // 1e-300 still differs from 0, so no tolerance may be applied here, unlike for the ranges
        // of the chart axes.
        QTest::newRow("selectionFromAxis") << QByteArray("selectionFromAxis") << QVariant(0.0) << QVariant(1e-300);
        QTest::newRow("selectionToAxis") << QByteArray("selectionToAxis") << QVariant(1.0) << QVariant(0.5);
        QTest::newRow("brakesType") << QByteArray("brakesType") << QVariant(QString()) << QVariant(QStringLiteral("PRESSURE"));
        QTest::newRow("runType") << QByteArray("runType") << QVariant(QStringLiteral("MTB")) << QVariant(QStringLiteral("QUAD"));
        QTest::newRow("customRunType") << QByteArray("customRunType") << QVariant(QString()) << QVariant(QStringLiteral("CALDERUN"));
        QTest::newRow("productName") << QByteArray("productName") << QVariant(QString()) << QVariant(QStringLiteral("PELDRIN-0"));
    }
    void setterEmitsOnlyOnChange()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        const QMetaProperty property = propertyOf(ui, name.constData());
        // Written before the counter is attached, so the start does not depend on what earlier
        // tests left behind.
        QVERIFY(property.write(ui, a));
        NotifyCounter changes(ui, name.constData());
        // Writing the value already held has to succeed and stay silent.
        QVERIFY(property.write(ui, a));
        QCOMPARE(changes.count(), 0);
        QVERIFY(property.write(ui, b));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(property.read(ui), b);
        // Repeated for the second value, so that silence does not depend on the property being at
        // its default.
        QVERIFY(property.write(ui, b));
        QCOMPARE(changes.count(), 1);
        QVERIFY(property.write(ui, a));
        QCOMPARE(changes.count(), 2);
        QCOMPARE(property.read(ui), a);
    }

    // Each property a computation reads lands in its own field of the choices, and in no
    // other; the selection ratios of the chart axes are the window, not those of the slider.
    void runChoicesFollowEachProperty_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("value");
        // The index refers to the order of the list built by the fields lambda in the test; a
        // field inserted there shifts the numbers in these rows.
        QTest::addColumn<int>("field"); // index in fields(), -1 none
        // The value in each row differs from the default, otherwise a property that reaches no
        // field would go unnoticed.
        QTest::newRow("selectionFromAxis") << QByteArray("selectionFromAxis") << QVariant(0.2) << 0;
        QTest::newRow("selectionToAxis") << QByteArray("selectionToAxis") << QVariant(0.6) << 1;
        QTest::newRow("suspTravelType") << QByteArray("suspTravelType") << QVariant(2) << 2;
        QTest::newRow("suspTravelUnit") << QByteArray("suspTravelUnit") << QVariant(1) << 3;
        QTest::newRow("pDist") << QByteArray("pDistMoreAccuracy") << QVariant(false) << 4;
        QTest::newRow("vDist") << QByteArray("vDistMoreAccuracy") << QVariant(false) << 5;
        QTest::newRow("strokeLength") << QByteArray("strokeLengthMoreAccuracy") << QVariant(false) << 6;
        QTest::newRow("accDist") << QByteArray("accDistMoreAccuracy") << QVariant(false) << 7;
        QTest::newRow("gyroDist") << QByteArray("gyroDistMoreAccuracy") << QVariant(false) << 8;
        QTest::newRow("extAccDist") << QByteArray("extAccDistMoreAccuracy") << QVariant(false) << 9;
        QTest::newRow("freqSync") << QByteArray("freqAnalysisSyncSelec") << QVariant(true) << 10;
        // The slider's own ratios reach no field: with -1 the expected list stays equal to the one
        // taken before the write.
        QTest::newRow("selectionFrom") << QByteArray("selectionFrom") << QVariant(0.4) << -1;
        QTest::newRow("selectionTo") << QByteArray("selectionTo") << QVariant(0.45) << -1;
    }
    void runChoicesFollowEachProperty()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, value);
        QFETCH(int, field);
        // Puts the struct into a list so that fields can be compared by index. The order has to
        // match the field column of the data: 0 is selectionFrom, 10 is spectraFollowSelection.
        const auto fields = [](const RunChoices &c) {
            return QVariantList{c.selectionFrom, c.selectionTo, c.travelType, c.travelUnit,
                                c.positionFine, c.velocityFine, c.strokeLengthFine, c.accelerationFine,
                                c.gyroFine, c.extAccelerationFine, c.spectraFollowSelection};
        };
        const QMetaProperty property = propertyOf(ui, name.constData());
        const QVariant before = property.read(ui);
        // The choices before the write are the base for the expectation. For selectionFromAxis =
        // 0.2, entry 0 becomes 0.2 and the other ten stay as they were.
        const QVariantList was = fields(ui->runChoices());
        QVERIFY(property.write(ui, value));
        QVariantList expected = was;
        if (field >= 0)
            expected[field] = value;
        const QVariantList now = fields(ui->runChoices());
        // Restored before the checks, because a failing QVERIFY2 returns at once and would leave
        // the changed value to the tests that follow.
        QVERIFY(property.write(ui, before));
        // Goes through all fields, so a value that also lands in a neighbouring field fails with
        // that field's index.
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(now[i] == expected[i], qPrintable(QStringLiteral("field %1").arg(i)));
    }

    void nullAndEmptyStringAreEqual()
    {
        // QString() is null and the literal below is empty but not null; operator== treats them as
        // equal, so a setter that compares with it stays silent.
        ui->setBrakesType(QString());
        QSignalSpy changed(ui, &CppUiLogic::brakesTypeChanged);
        ui->setBrakesType(QStringLiteral(""));
        QCOMPARE(changed.count(), 0);
    }

    void nanAlwaysCountsAsChange()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QSignalSpy changed(ui, &CppUiLogic::selectionFromChanged);
        ui->setSelectionFrom(nan);
        ui->setSelectionFrom(nan);
        // NaN is unequal to everything, itself included, so the second identical call signals as
        // well.
        QCOMPARE(changed.count(), 2);
        QVERIFY(std::isnan(ui->selectionFrom()));
        // Leaves the default behind for later tests; going from NaN to 0 is the third change.
        ui->setSelectionFrom(0.0);
        QCOMPARE(changed.count(), 3);
    }

    void suspCountRelabels_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("signalOrder");
        // One and two sensors share these labels, so going from 2 to 1 or 0 changes the count and
        // no label.
        const QStringList bike = {"Fork", "Shock", "", ""};
        // The labels are announced before the count, so a receiver of the count's signal already
        // finds the new ones. The fourth label stays empty with three sensors and sends nothing.
        QTest::newRow("3 after 2") << 3 << QStringList{"Front left", "Front right", "Rear", ""}
                                   << QStringList{"susp1Label", "susp2Label", "susp3Label", "suspCount"};
        QTest::newRow("4 after 2") << 4 << QStringList{"Front left", "Front right", "Rear left", "Rear right"}
                                   << QStringList{"susp1Label", "susp2Label", "susp3Label", "susp4Label", "suspCount"};
        QTest::newRow("1 after 2") << 1 << bike << QStringList{"suspCount"};
        QTest::newRow("0 after 2") << 0 << bike << QStringList{"suspCount"};
        // An unchanged count sends no signal at all.
        QTest::newRow("2 after 2") << 2 << bike << QStringList{};
    }
    void suspCountRelabels()
    {
        QFETCH(int, count);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, signalOrder);
        ui->setSuspCount(2);
        // Setting the count to 2 again sends nothing when it is 2 already, so the labels are
        // brought up to date by a call of their own.
        ui->updateSuspLabels();
        QCOMPARE(ui->susp1Label(), QStringLiteral("Fork"));

        QStringList order;
        QList<QMetaObject::Connection> connections;
        // Connects five different signals to the one slot; record() tells them apart by the index
        // of the signal that called it.
        for (const char *name : {"susp1Label", "susp2Label", "susp3Label", "susp4Label", "suspCount"}) {
            const QString label = QString::fromLatin1(name);
            const QMetaMethod signal = propertyOf(ui, name).notifySignal();
            // Direct connections record the order of emission.
            connections << connect(ui, signal, this, metaObject()->method(metaObject()->indexOfSlot("record()")));
            // The key is the signal's method index, the same number that senderSignalIndex()
            // returns in record().
            m_names.insert(signal.methodIndex(), label);
        }
        // Recording begins here, after the set-up, so the signals of the first setSuspCount() are
        // not in the list.
        m_order = &order;
        ui->setSuspCount(count);
        for (const auto &c : connections)
            disconnect(c);
        // The list is a local variable, so the pointer to it must not outlive this function.
        m_order = nullptr;

        QCOMPARE(order, signalOrder);
        QCOMPARE(ui->suspCount(), count);
        QCOMPARE((QStringList{ui->susp1Label(), ui->susp2Label(), ui->susp3Label(), ui->susp4Label()}), labels);
        // Back to two sensors, the default, for the tests that follow.
        ui->setSuspCount(2);
    }

    void formattedTimeFromSecs_data()
    {
        QTest::addColumn<double>("secs");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        const QString def = QStringLiteral("hh:mm:ss.zzz");
        QTest::newRow("minute") << 61.5 << def << "00:01:01.500";
        // The full day drops out and 3661.5 s remain: one hour, one minute and 1.5 s.
        QTest::newRow("wraps a day") << 86400.0 + 3661.5 << def << "01:01:01.500";
        // 0.9 ms rounds to 1 ms; cutting off the fraction would give 000.
        QTest::newRow("rounds sub-ms") << 0.0009 << def << "00:00:00.001";
        // 1999.9 ms rounds to 2000 ms, which has to carry into the seconds. Rounding the
        // milliseconds on their own would leave 1000 in a field of three digits.
        QTest::newRow("rounds up to the next second") << 1.9999 << def << "00:00:02.000";
        QTest::newRow("rounds down") << 1.9994 << def << "00:00:01.999";
        // Sample times held as floats lie a little under their millisecond.
        QTest::newRow("130.060 s as a float") << double(130.060f) << def << "00:02:10.060";
        // The nearest float to 75.07 is about 75.0699997, so cutting off would print 069 where
        // rounding gives 070.
        QTest::newRow("lap of 75.07 s as a float") << double(75.07f) << "mm:ss:zzz" << "01:15:070";
        // Negative times count back from midnight: -1 s is the last second of the day before.
        QTest::newRow("negative counts back") << -1.0 << def << "23:59:59.000";
        QTest::newRow("lap format") << 75.25 << "mm:ss:zzz" << "01:15:250";
        QTest::newRow("colon ms") << 3599.999 << "hh:mm:ss:zzz" << "00:59:59:999";
        // 1e12 s are 1e15 ms, far more than a 32-bit int holds. The expected text is made from the
        // remainder within a day, 6400 s or 01:46:40.
        QTest::newRow("beyond int ms") << 1e12 << def << CppUiLogic::formattedTimeFromSecs(std::fmod(1e12, 86400.0));
        // NaN has no time of day and is shown as midnight.
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << def << "00:00:00.000";
    }
    void formattedTimeFromSecs()
    {
        QFETCH(double, secs);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(CppUiLogic::formattedTimeFromSecs(secs, format), text);
    }

    void defaultFormatFromQml()
    {
        QString result;
        // Calls the method by name with the first argument alone, as QML does. This works because
        // moc registers a further method for a call that leaves out the default argument.
        QVERIFY(QMetaObject::invokeMethod(ui, "formattedTimeFromSecs", Q_RETURN_ARG(QString, result),
                                          Q_ARG(double, 61.5)));
        QCOMPARE(result, QStringLiteral("00:01:01.500"));
    }

    void uiScaleRule_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("scale");
        QTest::newRow("96") << 96.0 << 1.0;
        // The limit itself still belongs to the full scale; anything above it gives 0.7, with no
        // steps in between.
        QTest::newRow("exactly 100") << 100.0 << 1.0;
        QTest::newRow("just above") << 100.0001 << 0.7;
        QTest::newRow("144") << 144.0 << 0.7;
    }
    void uiScaleRule()
    {
        QFETCH(double, dpi);
        QFETCH(double, scale);
        QCOMPARE(CppUiLogic::uiScaleForDpi(dpi), scale);
    }

    void uiScaleFollowsFirstScreen()
    {
        const QList<QScreen *> screens = QGuiApplication::screens();
        QVERIFY(!screens.isEmpty());
        // The scale comes from the first screen in the list, even when there are several.
        QCOMPARE(ui->uiScale, CppUiLogic::uiScaleForDpi(screens.first()->logicalDotsPerInch()));
    }

    void relativeRange_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // The end is one past the last sample, so 1000 samples give 0 to 1000 and a count of 1000.
        QTest::newRow("whole run") << 1000 << 0.0 << 1.0 << 0 << 1000;
        QTest::newRow("empty at middle") << 1000 << 0.5 << 0.5 << 500 << 500;
        // 1000 * 0.0015 is 1.5, cut off to 1; in the next row 7 * 0.5 is 3.5 and gives 3.
        QTest::newRow("truncated start") << 1000 << 0.0015 << 1.0 << 1 << 1000;
        QTest::newRow("truncated end") << 7 << 0.0 << 0.5 << 0 << 3;
        // The end would be 20, before the start at 80; it is raised to the start, so the range is
        // empty and its count is not negative.
        QTest::newRow("reversed covers nothing") << 100 << 0.8 << 0.2 << 80 << 80;
        QTest::newRow("no samples") << 0 << 0.0 << 1.0 << 0 << 0;
        QTest::newRow("ratio past the end") << 100 << 0.5 << 1.0000001 << 50 << 100;
        // The start would be -10 and is held at 0, so it can serve as an index; the end is 100 *
        // 0.1 = 10.
        QTest::newRow("negative ratio") << 100 << -0.1 << 0.1 << 0 << 10;
        // A NaN ratio empties the range, although the other ratio is valid.
        QTest::newRow("nan") << 100 << std::numeric_limits<double>::quiet_NaN() << 1.0 << 0 << 0;
    }
    void relativeRange()
    {
        QFETCH(int, n);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, start);
        QFETCH(int, end);
        const RelativeRange range = RelativeRange::of(n, from, to);
        QCOMPARE(range.start, start);
        QCOMPARE(range.end, end);
        QCOMPARE(range.count(), qMax(0, end - start));
    }

    void copyToClipboard()
    {
        ui->copyToClipboard(QStringLiteral("12.5 mm"));
        // Names the clipboard mode, since some platforms also have a separate selection.
        QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Clipboard), QStringLiteral("12.5 mm"));
    }

    // A pool thread's write reaches a GUI-thread receiver queued, after the value is stored.
    void poolWriteSignalsQueued()
    {
        // Starts from an empty name, so the write on the pool thread is a change and sends its
        // signal.
        ui->setProductName(QString());
        QString seen;
        QThread *receiverThread = nullptr;
        QObject receiver;
        // The receiver belongs to the test's thread, so the emission from the pool thread is
        // queued. The lambda reads the property on arrival, not at the time of the write.
        connect(ui, &CppUiLogic::productNameChanged, &receiver, [&] {
            seen = ui->productName();
            receiverThread = QThread::currentThread();
        });
        QThreadPool::globalInstance()->start([] { CppUiLogic::instance()->setProductName(QStringLiteral("KORVEN-V3")); });
        // Keeps the event loop running until the queued call has arrived or the time limit is
        // reached.
        QTRY_COMPARE(seen, QStringLiteral("KORVEN-V3"));
        QCOMPARE(receiverThread, QThread::currentThread());
        ui->setProductName(QString());
    }

public Q_SLOTS:
    // Public, because QtTest runs the private slots as tests; it still has to be a slot, as
    // suspCountRelabels() looks it up by its signature.
    void record()
    {
        // Signals that arrive while no list is set are dropped.
        if (m_order)
            m_order->append(m_names.value(senderSignalIndex()));
    }

private:
    // Set by suspCountRelabels() to its own local list while it records, null otherwise; not
    // owned.
    QStringList *m_order = nullptr;
    // Names of the recorded signals by method index. Each data row enters the same keys again, so
    // the table does not grow.
    QHash<int, QString> m_names;
};

QTEST_MAIN(TestCppUiLogic)
#include "tst_cppuilogic.moc"

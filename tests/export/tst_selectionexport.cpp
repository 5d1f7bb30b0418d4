#include "support/seriestest.h"
#include "core/cppuilogic.h"
#include "app/jol.h"
#include "export/exportrun.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "support/appfixture.h"
#include "support/mainrun.h"
#include "support/queuedspy.h"
#include "support/scriptedprompts.h"
#include "channels/gpsdata.h"
#include "channels/speeddata.h"
#include "core/globalconstants.h"

#include "jolgen/jolgen.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <array>
#include <numeric>

using jolgen::RunSpec;

using TestRun::readAll;
using TestRun::select;

namespace {
struct Sizes
{
    int header;
    int record;
    int notes; // 0: no end marker and no notes
};

Sizes sizesOf(const RunSpec &spec)
{
    const bool timing = spec.generation == jolgen::Generation::Timing;
    return {jolgen::headerSize(spec), jolgen::recordSize(spec), timing ? 0 : jolgen::notesSize(spec)};
}


// The record bytes the generator wrote for samples [from, from + count), time fields included.
QList<QByteArray> generatedRecords(const RunSpec &spec, int from, int count)
{
    QList<QByteArray> out;
    jolgen::SampleSource source(spec);
    while (source.next() && out.size() < count) {
        if (source.index() >= from)
            out << source.record();
    }
    return out;
}

// The document jol-inspect prints for a run file, with the given extra arguments.
QJsonObject inspect(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(JOL_INSPECT_PATH), arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return QJsonObject();
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

qint32 int32At(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<qint32>(reinterpret_cast<const uchar *>(bytes.constData()) + at);
}
} // namespace

// Selections of the main run written back as run files: every byte of each generation's
// layout, the counter, the trailer, the moving-sample filter, and reopening by the reader.
class TestSelectionExport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_index = 0;
    QString m_ride; // a minute's ride, written once

    RunData *main() const { return Jol::instance()->run()->mainData(); }
    ExportRun *exporter() const { return Jol::instance()->run()->exportRun(); }


    QString write(const RunSpec &spec)
    {
        return jolgen::writeFixture(m_dir.path(), QStringLiteral("source%1").arg(++m_index), spec);
    }

    QString exportPath(const RunSpec &spec)
    {
        return m_dir.filePath(QStringLiteral("export%1%2").arg(++m_index).arg(jolgen::suffixFor(spec)));
    }

    std::array<QVector<double>, RunController::ChannelCount> channels() const
    {
        std::array<QVector<double>, RunController::ChannelCount> out;
        for (int c = 0; c < RunController::ChannelCount; ++c)
            out[size_t(c)] = main()->controller()->channel(c).toVector();
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
    }
    void cleanupTestCase() { TestApp::releaseApp(); }
    void init() { select(0.0, 1.0); }

    // Three samples from the middle of a 100-sample ramp: header as read, marker, record with
    // the counter in its time field and every other byte as the generator wrote it, end marker
    // and the notes block as the notes encoder writes it.
    void threeSampleBodies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("zeroedBytes"); // offsets of the generator's record that the export writes as 0
        QTest::newRow("V2_0 float coordinates") << "v2-mtb-fw20" << QByteArray("\x1a\x1b", 2);
        QTest::newRow("V2_X int coordinates") << "v2-mtb" << QByteArray("\x1a\x1b", 2);
        QTest::newRow("V2_X car: byte 24 zero") << "v2-car" << QByteArray("\x18\x19\x1a\x1b", 4);
        QTest::newRow("V2_X quad") << "v2-quad" << QByteArray("\x1a\x1b", 2);
        QTest::newRow("V3") << "v3-mtb" << QByteArray();
        QTest::newRow("Z3 ADO") << "pro8" << QByteArray();
        QTest::newRow("timing device") << "chr-v11" << QByteArray("\x2a\x2b", 2);
    }
    void threeSampleBodies()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, zeroedBytes);
        RunSpec spec = jolgen::preset(kind);
        spec.samples = 100;
        spec.signal = jolgen::Signal::Ramp;
        QVERIFY(TestRun::openMain(write(spec)));
        select(0.10, 0.13); // samples 10, 11, 12

        const QString path = exportPath(spec);
        QString error;
        QVERIFY2(exporter()->writeRunSelection(path, &error), qPrintable(error));
        const QByteArray file = readAll(path);
        const Sizes size = sizesOf(spec);
        const bool timing = size.notes == 0;
        QCOMPARE(file.size(), size.header + 3 * (4 + size.record) + (timing ? 0 : 2 + size.notes));

        QCOMPARE(file.left(size.header).toHex(), jolgen::headerBytes(spec).toHex());
        const QList<QByteArray> records = generatedRecords(spec, 10, 3);
        QCOMPARE(records.size(), 3);
        for (int n = 0; n < 3; ++n) {
            const int at = size.header + n * (4 + size.record);
            QCOMPARE(file.mid(at, 4).toHex(), QByteArray("ffffffff"));
            QByteArray expected = records.at(n);
            const qint32 time = timing ? 10 + n : 2 + n; // ms from the first sample, or the counter
            qToLittleEndian<qint32>(time, reinterpret_cast<uchar *>(expected.data()));
            for (char offset : zeroedBytes)
                expected[int(uchar(offset))] = '\0';
            if (kind == QLatin1String("pro8"))
                expected.replace(54, 6, QByteArray::fromHex("aaaabbbbcccc"));
            QCOMPARE(file.mid(at + 4, size.record).toHex(), expected.toHex());
        }
        if (!timing) {
            const int end = size.header + 3 * (4 + size.record);
            QCOMPARE(file.mid(end, 2).toHex(), QByteArray("f0f0"));
            QCOMPARE(file.mid(end + 2).toHex(), jolgen::notesBytes(spec).toHex());
        }
    }

    // The same bytes written out by hand: the first V3 record of a ramp (field k holds 1000 k).
    void v3RecordGolden()
    {
        RunSpec spec = jolgen::preset(QStringLiteral("v3-mtb"));
        spec.samples = 100;
        spec.signal = jolgen::Signal::Ramp;
        QVERIFY(TestRun::openMain(write(spec)));
        select(0.0, 0.01);
        const QString path = exportPath(spec);
        QVERIFY(exporter()->writeRunSelection(path));
        const QByteArray file = readAll(path);
        QCOMPARE(file.size(), 248 + 52 + 2 + 3200);
        QCOMPARE(file.mid(248, 52).toHex(),
                 QByteArray("ffffffff"
                            "02000000e803d007b80ba00f88137017581b401f28231027f82ae02ec832b036983a0000803e0000"
                            "00d0844600a08c46"));
        QCOMPARE(file.mid(300, 2).toHex(), QByteArray("f0f0"));
    }

    // Whole runs exported and reopened: the reader finds the same store channels; only the
    // time restarts (2 ms at 1000 Hz), which the reader's rebase takes away.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("firstTime");
        // Every kind the generator makes that opens as a run (an open-mode file is converted).
        for (const jolgen::KindInfo &kind : jolgen::kinds()) {
            if (kind.hostile || kind.name.startsWith(QLatin1String("open-")))
                continue;
            const bool timing = jolgen::preset(kind.name).generation == jolgen::Generation::Timing;
            QTest::newRow(qPrintable(kind.name)) << kind.name << (timing ? 0 : 2);
        }
        QTest::newRow("v2-mtb-fw20") << QStringLiteral("v2-mtb-fw20") << 2;
        // The car reader takes V2 coordinates as integers whatever the firmware.
        QTest::newRow("v2-car firmware 2.0") << QStringLiteral("v2-car-fw20") << 2;
    }
    void roundTrip()
    {
        QFETCH(QString, kind);
        QFETCH(int, firstTime);
        RunSpec spec = jolgen::preset(kind == QLatin1String("v2-car-fw20") ? QStringLiteral("v2-car") : kind);
        if (kind == QLatin1String("v2-car-fw20"))
            spec.firmwareText = QStringLiteral("2.0");
        spec.samples = 2000;
        spec.signal = jolgen::Signal::Ride;
        const QString source = write(spec);
        QVERIFY(TestRun::openMain(source));
        const auto before = channels();
        const QString path = exportPath(spec);
        QVERIFY(exporter()->writeRunSelection(path));
        QCOMPARE(int32At(readAll(path), sizesOf(spec).header + 4), firstTime);
        if (spec.container == jolgen::Container::Customer) {
            // Behind the records: the notes, then the customer header and every packet as the
            // unit wrote them.
            const QByteArray original = readAll(source);
            const QByteArray exported = readAll(path);
            const int records = sizesOf(spec).header + int(spec.samples) * (4 + sizesOf(spec).record);
            QCOMPARE(exported.mid(records).toHex(), original.mid(records).toHex());
        }

        QVERIFY(TestRun::openMain(path));
        const auto after = channels();
        const bool timing = spec.generation == jolgen::Generation::Timing;
        for (int c = 0; c < RunController::ChannelCount; ++c) {
            // The timing device's reader fills these with random 1s and 2s.
            if (timing && (c == 5 || c == 6 || c == 9 || c == 10))
                continue;
            const QVector<double> &a = before[size_t(c)];
            const QVector<double> &b = after[size_t(c)];
            QVERIFY2(a.size() == b.size(), qPrintable(QStringLiteral("channel %1: %2 then %3 samples")
                                                          .arg(c).arg(a.size()).arg(b.size())));
            for (int i = 0; i < a.size(); ++i) {
                const bool same = c == RunController::Time ? qAbs(a.at(i) - b.at(i)) < 1e-9
                                                           : (a.at(i) == b.at(i) || (qIsNaN(a.at(i)) && qIsNaN(b.at(i))));
                QVERIFY2(same, qPrintable(QStringLiteral("channel %1 sample %2: %3 then %4")
                                              .arg(c).arg(i).arg(a.at(i), 0, 'g', 17).arg(b.at(i), 0, 'g', 17)));
            }
        }
        if (spec.runMode == QLatin1String("CAR")) {
            QVERIFY(!after[7].isEmpty());
            QVERIFY(!after[8].isEmpty());
        }
    }

    // A customer run's selection keeps, behind its notes, the customer header and the packets of
    // every sensor that lie in the selection, as the file holds them and in its order.
    void customerPacketsInTheSelection_data()
    {
        QTest::addColumn<int>("packetKind");
        QTest::addColumn<int>("sensor"); // 0 or 1
        QTest::addColumn<int>("timeChannel");
        QTest::newRow("pressure sensor 1") << 1 << 0 << int(RunController::Pressure1Time);
        QTest::newRow("pressure sensor 2") << 1 << 1 << int(RunController::Pressure1Time + 1);
        QTest::newRow("external IMU 1") << 0 << 0 << int(RunController::ExtImu1Time);
        QTest::newRow("external IMU 2") << 0 << 1 << int(RunController::ExtImu1Time + 1);
    }
    void customerPacketsInTheSelection()
    {
        QFETCH(int, packetKind);
        QFETCH(int, sensor);
        QFETCH(int, timeChannel);
        RunSpec spec = jolgen::preset(QStringLiteral("calderun"));
        spec.samples = 3000;
        spec.signal = jolgen::Signal::Ride;
        spec.pressurePacketMs = 300;
        jolgen::WriteResult written;
        const QString source = jolgen::writeFixture(m_dir.path(), QStringLiteral("customer%1").arg(++m_index), spec,
                                                    &written);
        QVERIFY(!source.isEmpty());
        QVERIFY(written.pressurePackets > 10 && written.imuPackets > 50);
        QVERIFY(TestRun::openMain(source));
        select(0.25, 0.75);
        const int from = exporter()->selectionStartIndex();
        const int to = exporter()->selectionEndIndex();
        QCOMPARE(from, 750);
        QCOMPARE(to, 2250);

        // The sensor's packets of the source whose first sample lies in the selection (at
        // 1000 Hz, sample i is i ms after the first record).
        const QByteArray original = readAll(source);
        const uchar id = spec.customerIds[size_t((packetKind == 1 ? 0 : 2) + sensor)];
        const int startingMillis = spec.start.time().msec();
        QList<QByteArray> expected;
        int all = 0;
        for (int at = int(written.customerHeaderOffset) + 128; at + 250 <= original.size(); at += 250) {
            const QByteArray packet = original.mid(at, 250);
            QCOMPARE(uchar(packet.at(0)), uchar(0xFD));
            if (packet.at(2) != char(packetKind) || uchar(packet.at(3)) != id)
                continue;
            ++all;
            const int since = int32At(packet, 4) - startingMillis;
            if (since >= from && since < to)
                expected << packet;
        }
        QVERIFY(expected.size() >= 3 && expected.size() < all);

        const QString path = exportPath(spec);
        QVERIFY(exporter()->writeRunSelection(path));
        const QByteArray file = readAll(path);
        const int notesEnd = 68 + (to - from) * 48 + 2 + 2010;
        QCOMPARE(file.mid(notesEnd, 129).toHex(), original.mid(int(written.customerHeaderOffset) - 1, 129).toHex());
        QList<QByteArray> kept;
        for (int at = notesEnd + 129; at + 250 <= file.size(); at += 250) {
            const QByteArray packet = file.mid(at, 250);
            if (packet.at(2) == char(packetKind) && uchar(packet.at(3)) == id)
                kept << packet;
        }
        QCOMPARE((file.size() - notesEnd - 129) % 250, 0);
        QCOMPARE(kept.size(), expected.size());
        for (int k = 0; k < kept.size(); ++k)
            QCOMPARE(kept.at(k).toHex(), expected.at(k).toHex());

        // Reopened, the sensor has a time entry per packet kept.
        QVERIFY(TestRun::openMain(path));
        QCOMPARE(main()->controller()->channel(timeChannel).size(), expected.size());
    }

    // The same through the inspection program: --export writes the file, and the documents of
    // the source and of the export show the same store channels.
    void inspectionRoundTrip_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"v2-mtb", "v3-mtb", "pro8", "v2-car", "v2-quad", "chr-v11"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void inspectionRoundTrip()
    {
        QFETCH(QString, kind);
        RunSpec spec = jolgen::preset(kind);
        spec.samples = 3000;
        spec.signal = jolgen::Signal::Ride;
        const QString source = write(spec);
        const QString exported = exportPath(spec);
        const QJsonObject first = inspect({QStringLiteral("--export"), QStringLiteral("selection"),
                                           QStringLiteral("--output"), exported, source});
        QVERIFY(!first.isEmpty());
        QCOMPARE(first.value("export").toObject().value("written").toBool(), true);
        const QJsonObject second = inspect({exported});
        QVERIFY(second.value("loaded").toBool());
        const QJsonArray a = first.value("channels").toArray();
        const QJsonArray b = second.value("channels").toArray();
        QCOMPARE(a.size(), int(RunController::ChannelCount));
        QCOMPARE(b.size(), a.size());
        // The time differs only in its last bits (rebased from another start); the rest exactly.
        for (int c = 1; c < a.size(); ++c)
            QVERIFY2(a.at(c) == b.at(c), qPrintable(QStringLiteral("channel %1").arg(c)));
        const QJsonObject t1 = a.at(0).toObject(), t2 = b.at(0).toObject();
        QCOMPARE(t1.value("length"), t2.value("length"));
        QVERIFY(qAbs(t1.value("max").toDouble() - t2.value("max").toDouble()) < 1e-9);
    }

    // The counter's step follows the header's sampling rate text, exactly "500" or not.
    void counterStep_data()
    {
        QTest::addColumn<QString>("rateText");
        QTest::addColumn<QVector<int>>("counters");
        QTest::newRow("500") << "500" << QVector<int>{3, 5, 7};
        QTest::newRow("500 with a blank") << "500 " << QVector<int>{2, 3, 4};
        QTest::newRow("1000") << "1000" << QVector<int>{2, 3, 4};
    }
    void counterStep()
    {
        QFETCH(QString, rateText);
        QFETCH(QVector<int>, counters);
        RunSpec spec = jolgen::preset(QStringLiteral("v3-mtb"));
        spec.samples = 100;
        spec.rateHz = 500;
        spec.samplingRateText = rateText;
        QVERIFY(TestRun::openMain(write(spec)));
        select(0.5, 0.53);
        const QString path = exportPath(spec);
        QVERIFY(exporter()->writeRunSelection(path));
        const QByteArray file = readAll(path);
        for (int n = 0; n < counters.size(); ++n)
            QCOMPARE(int32At(file, 248 + n * 52 + 4), counters.at(n));
        QCOMPARE(file.size(), 248 + 3 * 52 + 2 + 3200);
    }

    // Without stops: only samples at 6 km/h or more are written, the counter running on; a
    // selection with none is refused, and no file is written.
    void withoutStops_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("gpsSpeed");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QVector<int>>("times");
        QTest::newRow("5.99 km/h: nothing") << "v3-mtb" << 5.99 << 0 << QVector<int>{};
        QTest::newRow("6 km/h: everything") << "v3-mtb" << 6.0 << 5 << QVector<int>{2, 3, 4, 5, 6};
        QTest::newRow("V2 at 6 km/h") << "v2-mtb" << 6.0 << 5 << QVector<int>{2, 3, 4};
        QTest::newRow("Z3 ADO at 5.99 km/h") << "pro8" << 5.99 << 0 << QVector<int>{};
        QTest::newRow("timing device") << "chr-v11" << 30.0 << 5 << QVector<int>{51, 101, 151};
    }
    void withoutStops()
    {
        QFETCH(QString, kind);
        QFETCH(double, gpsSpeed);
        QFETCH(int, kept);
        QFETCH(QVector<int>, times);
        RunSpec spec = jolgen::preset(kind);
        spec.samples = 100;
        spec.signal = jolgen::Signal::Constant;
        spec.constantValue = gpsSpeed;
        QVERIFY(TestRun::openMain(write(spec)));
        select(0.2, 0.25);
        const QString path = exportPath(spec);
        QString error;
        const bool written = exporter()->writeRunWithoutStops(path, &error);
        if (kept == 0) {
            QVERIFY(!written);
            QCOMPARE(error, QStringLiteral("The selection holds no sample taken while moving (a GPS speed of 6 km/h "
                                           "or more): there is nothing to keep, and no file was written."));
            QVERIFY(!QFile::exists(path));
            return;
        }
        QVERIFY2(written, qPrintable(error));
        const QByteArray file = readAll(path);
        const Sizes size = sizesOf(spec);
        const bool timing = size.notes == 0;
        QCOMPARE(file.size(), size.header + kept * (4 + size.record) + (timing ? 0 : 2 + size.notes));
        QCOMPARE(file.left(size.header).toHex(), jolgen::headerBytes(spec).toHex());
        for (int n = 0; n < times.size(); ++n)
            QCOMPARE(int32At(file, size.header + n * (4 + size.record) + 4), times.at(n));
        if (!timing)
            QCOMPARE(file.mid(file.size() - size.notes - 2, 2).toHex(), QByteArray("f0f0"));
    }

    // A sample of a series that stops short of the selection counts as a stop.
    void shortGpsSeriesIsAStop()
    {
        RunSpec spec = jolgen::preset(QStringLiteral("v3-mtb"));
        spec.samples = 100;
        spec.signal = jolgen::Signal::Constant;
        spec.constantValue = 20.0;
        QVERIFY(TestRun::openMain(write(spec)));
        // The store outgrows the GPS series: the extra samples have no speed.
        for (int c : {0, 17, 82}) {
            StoredSeries &channel = main()->controller()->channel(c);
            SeriesVector grown = channel.toSeries();
            for (int k = 0; k < 10; ++k)
                grown.append(1.0);
            channel = grown;
        }
        select(0.0, 1.0);
        const QString path = exportPath(spec);
        QVERIFY(exporter()->writeRunWithoutStops(path));
        QCOMPARE(readAll(path).size(), 248 + 100 * 52 + 2 + 3200);
        // The selection writes them, with 0 in every field whose channel has no sample.
        QVERIFY(exporter()->writeRunSelection(path));
        const QByteArray file = readAll(path);
        QCOMPARE(file.size(), 248 + 110 * 52 + 2 + 3200);
        const QByteArray last = file.mid(248 + 109 * 52 + 4, 48);
        QCOMPARE(last.mid(4, 2).toHex(), QByteArray("0100")); // CH1 <- channel 82
        QCOMPARE(last.mid(6, 2).toHex(), QByteArray("0000"));
        QCOMPARE(last.mid(32).toHex(), QByteArray(32, '0'));
    }

    // The timing device keeps the recorded time, in whole ms from the run's first sample.
    void timingDeviceTime_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("ms");
        QTest::newRow("12.3456 s") << 12.3456 << 12345;
        QTest::newRow("a rebased 1 ms") << (12.001 - 12.0) << 1;
        QTest::newRow("not finite") << qQNaN() << 0;
        QTest::newRow("beyond the field") << 3e9 << 0;
    }
    void timingDeviceTime()
    {
        QFETCH(double, seconds);
        QFETCH(int, ms);
        RunSpec spec = jolgen::preset(QStringLiteral("chr-v11"));
        spec.samples = 100;
        QVERIFY(TestRun::openMain(write(spec)));
        SeriesVector time = main()->controller()->channel(RunController::Time).toSeries();
        time[50] = seconds;
        main()->controller()->channel(RunController::Time) = time;
        select(0.5, 0.51);
        const QString path = exportPath(spec);
        QVERIFY(exporter()->writeRunSelection(path));
        const QByteArray file = readAll(path);
        QCOMPARE(file.size(), 352 + 48);
        QCOMPARE(int32At(file, 352 + 4), ms);
    }

    // An empty selection is no run: refused with its reason, and a file already at the path
    // stays as it was.
    void emptySelection_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("V3") << "v3-mtb";
        QTest::newRow("V2") << "v2-mtb";
        QTest::newRow("timing device") << "chr-v11";
    }
    void emptySelection()
    {
        QFETCH(QString, kind);
        RunSpec spec = jolgen::preset(kind);
        spec.samples = 100;
        QVERIFY(TestRun::openMain(write(spec)));
        select(0.5, 0.5);
        for (bool moving : {false, true}) {
            const QString path = exportPath(spec);
            QFile before(path);
            QVERIFY(before.open(QIODevice::WriteOnly) && before.write("kept") == 4);
            before.close();
            QString error;
            QVERIFY(!(moving ? exporter()->writeRunWithoutStops(path, &error) : exporter()->writeRunSelection(path, &error)));
            QVERIFY2(error.contains(QLatin1String("there is nothing to keep, and no file was written")), qPrintable(error));
            QCOMPARE(readAll(path), QByteArray("kept"));
        }
    }

    // A selection saved as a run file and opened again reads as it did in the window: every
    // sample whose wheel revolution the file holds whole has the speed the window showed, the
    // highest speed among them included; the revolutions the cut went through have no speed in
    // the file (no spike from one measured from the cut). A selection without stops that is
    // only a stop keeps nothing: refused and told, and no file is written.
    void reopenedSelection_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("withoutStops");
        QTest::newRow("cut at rest") << 0.0 << 0.5 << false;
        QTest::newRow("cut at rest, without stops") << 0.0 << 0.5 << true;
        QTest::newRow("cut while moving") << 0.35 << 0.75 << false;
        QTest::newRow("cut while moving, without stops") << 0.35 << 0.75 << true;
        QTest::newRow("a stop only") << 0.97 << 1.0 << false;
        QTest::newRow("a stop only, without stops") << 0.97 << 1.0 << true;
    }
    void reopenedSelection()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, withoutStops);
        RunSpec spec = jolgen::preset(QStringLiteral("v3-mtb"));
        spec.samples = 60000; // a minute: standing at both ends
        spec.signal = jolgen::Signal::Ride;
        if (m_ride.isEmpty())
            m_ride = write(spec);
        QVERIFY(TestRun::openMain(m_ride));
        select(from, to);
        // The samples the file keeps, and the wheel speed the window shows at each.
        const int start = exporter()->selectionStartIndex();
        const int end = exporter()->selectionEndIndex();
        const SeriesVector gps = main()->gpsData()->getFullSpeed();
        const SeriesVector speed = main()->speedData()->getSpeed(0);
        QVector<int> kept;
        for (int i = start; i < end; ++i) {
            if (!withoutStops || gps.value(i) >= 6.0)
                kept.append(i);
        }

        const QString path = exportPath(spec);
        QString error;
        if (kept.isEmpty()) {
            QVERIFY(withoutStops);
            QVERIFY(!exporter()->writeRunWithoutStops(path, &error));
            QVERIFY(!QFile::exists(path));
            // The menu's export tells it before any file is asked for.
            ScriptedPrompts prompts;
            prompts.expectTell();
            exporter()->invokeExport(ExportRun_NS::SelectionWithoutStops);
            QVERIFY(prompts.allAnswered());
            QCOMPARE(prompts.told(), QStringList{error});
            QCOMPARE(prompts.asked().last().icon, UserPrompts::Icon::Warning);
            return;
        }
        QVERIFY2(withoutStops ? exporter()->writeRunWithoutStops(path, &error)
                              : exporter()->writeRunSelection(path, &error),
                 qPrintable(error));

        QVERIFY(TestRun::openMain(path));
        const SeriesVector reopened = main()->speedData()->getSpeed(0);
        QCOMPARE(reopened.size(), kept.size());
        // The file's pulse ends: between its first and its last, the revolutions it holds whole.
        const QVector<double> pulses = main()->speedData()->getRawSpeed(0).toVector();
        QVector<int> ends;
        for (int k = 1; k < pulses.size(); ++k) {
            if (pulses.at(k) == 0.0 && pulses.at(k - 1) == 1.0)
                ends.append(k);
        }
        const int first = ends.isEmpty() ? reopened.size() : ends.first();
        const int last = ends.isEmpty() ? reopened.size() : ends.last();
        double whole = 0.0;
        for (int k = 0; k < reopened.size(); ++k) {
            const double shown = speed.at(kept.at(k));
            if (k >= first && k < last) {
                QVERIFY2(qAbs(reopened.at(k) - shown) < 1e-9,
                         qPrintable(QStringLiteral("sample %1: %2 km/h in the window, %3 reopened")
                                        .arg(k).arg(shown, 0, 'f', 3).arg(reopened.at(k), 0, 'f', 3)));
                whole = std::max(whole, shown);
            } else {
                // A revolution the cut went through: no speed, least of all a higher one.
                QVERIFY2(reopened.at(k) == 0.0, qPrintable(QStringLiteral("sample %1 of a cut revolution: %2 km/h")
                                                               .arg(k).arg(reopened.at(k), 0, 'f', 3)));
            }
        }
        // The highest speed of the reopened run, as its summary shows it.
        const SpeedData::RangeFigures figures = main()->speedData()->rangeFiguresValue(0.0, 1.0)();
        QCOMPARE(figures.maxSpeed.at(0), whole);
    }

    // A file that cannot be written is reported, and nothing is left behind.
    void failedWriteIsReported()
    {
        RunSpec spec = jolgen::preset(QStringLiteral("v3-mtb"));
        spec.samples = 100;
        QVERIFY(TestRun::openMain(write(spec)));
        const QString path = m_dir.filePath(QStringLiteral("missing/folder/run.jol"));
        QString error;
        QVERIFY(!exporter()->writeRunSelection(path, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!exporter()->writeRunWithoutStops(path, &error));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestSelectionExport)
#include "tst_selectionexport.moc"

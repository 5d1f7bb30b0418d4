#include "channels/accelerometerdata.h"
#include "channels/brakesdata.h"
#include "channels/fastfouriertransform.h"
#include "channels/gpsdata.h"
#include "channels/speeddata.h"
#include "channels/suspensiondata.h"
#include "core/chartsvisibmgr.h"
#include "core/cppuilogic.h"
#include "app/jol.h"
#include "jolgen/jolgen.h"
#include "runfile/headerdatamanager.h"
#include "runfile/notes.h"
#include "runfile/notesdatamanager.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "runfile/runheader.h"
#include "run/rundata.h"
#include "runfile/runmode_open.h"
#include "support/appfixture.h"
#include "support/queuedspy.h"
#include "support/scriptedprompts.h"
#include "support/waituntil.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace jolgen;
using C = RunController;

namespace {

// splitmix64: the same cases on every platform and library for a given seed.
class Random
{
public:
    explicit Random(quint64 seed)
        : m_state(seed)
    {
    }
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1 (0 when n <= 0).
    qint64 below(qint64 n) { return n <= 0 ? 0 : qint64(next() % quint64(n)); }
    qint64 between(qint64 low, qint64 high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    double ratio() { return double(next() >> 11) / double(1ull << 53); }

private:
    quint64 m_state;
};

quint64 envNumber(const char *name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok, 0);
    return ok ? value : fallback;
}

void putWord(QByteArray &bytes, qint64 at, quint16 word)
{
    if (at < 0 || at + 2 > bytes.size())
        return;
    bytes[int(at)] = char(word & 0xFF);
    bytes[int(at + 1)] = char(word >> 8);
}

void putLong(QByteArray &bytes, qint64 at, quint32 value)
{
    putWord(bytes, at, quint16(value & 0xFFFF));
    putWord(bytes, at + 2, quint16(value >> 16));
}

// One damage applied to a generated file; returns what it did, for the failure message.
QString mutate(QByteArray &bytes, const RunSpec &spec, const WriteResult &written, Random &rng)
{
    const qint64 header = headerSize(spec);
    const qint64 size = bytes.size();
    const qint64 dataEnd = written.notesOffset > 0 ? written.notesOffset : size;
    const auto anywhere = [&] { return rng.below(size); };
    const auto inHeader = [&] { return rng.below(qMin(header, size)); };
    const auto inData = [&] { return qMin(size, header + rng.below(qMax<qint64>(1, dataEnd - header))); };

    switch (rng.below(11)) {
    case 0: {
        const int where = int(rng.below(3));
        const qint64 at = where == 0 ? inHeader() : where == 1 ? inData() : anywhere();
        bytes.truncate(int(at));
        return QStringLiteral("truncated at %1").arg(at);
    }
    case 1: {
        QStringList flips;
        const int count = int(rng.between(1, 8));
        for (int i = 0; i < count && size > 0; ++i) {
            const qint64 at = rng.chance(30) ? inHeader() : anywhere();
            const char mask = char(rng.between(1, 255));
            bytes[int(at)] = char(bytes.at(int(at)) ^ mask);
            flips.append(QString::number(at));
        }
        return QStringLiteral("bytes flipped at %1").arg(flips.join(QLatin1Char(',')));
    }
    case 2: {
        // Foreign words, markers and single bytes that shift everything behind them.
        QStringList inserts;
        const int count = int(rng.between(1, 6));
        for (int i = 0; i < count; ++i) {
            const qint64 at = inData();
            QByteArray stray;
            switch (rng.below(5)) {
            case 0: stray = QByteArray("\xFF\xFF", 2); break;
            case 1: stray = QByteArray("\xF0\xF0", 2); break;
            case 2: stray = QByteArray(1, char(rng.below(256))); break;
            case 3: stray = QByteArray("\xFF\xFF\xFF\xFF", 4); break;
            default: stray = QByteArray(1, char(rng.below(256))) + char(rng.below(256)); break;
            }
            bytes.insert(int(at), stray);
            inserts.append(QStringLiteral("%1:%2").arg(at).arg(QString::fromLatin1(stray.toHex())));
        }
        return QStringLiteral("inserted %1").arg(inserts.join(QLatin1Char(',')));
    }
    case 3: {
        if (written.notesOffset >= 2) {
            bytes.remove(int(written.notesOffset - 2), 2);
            return QStringLiteral("end marker removed");
        }
        bytes.truncate(int(qMax<qint64>(0, size - 2)));
        return QStringLiteral("last two bytes removed");
    }
    case 4: {
        // Extreme values in header fields: counts, lengths, sensor types, texts without end.
        QStringList fields;
        const int count = int(rng.between(1, 6));
        for (int i = 0; i < count; ++i) {
            const qint64 at = (inHeader() / 2) * 2;
            switch (rng.below(4)) {
            case 0: putLong(bytes, at, 0xFFFFFFFFu); break;
            case 1: putLong(bytes, at, 0x7FFFFFFFu); break;
            case 2: putLong(bytes, at, 0x80000000u); break;
            default: putWord(bytes, at, quint16(rng.below(0x10000))); break;
            }
            fields.append(QString::number(at));
        }
        if (spec.generation == Generation::V3Pro && rng.chance(50)) {
            for (int ch = 0; ch < 8; ++ch)
                putWord(bytes, 290 + 2 * ch, quint16(rng.chance(50) ? rng.below(60) : rng.below(0x10000)));
            fields.append(QStringLiteral("sensor types"));
        }
        if (written.customerHeaderOffset > 0) {
            for (int i = 0; i < 4; ++i)
                putLong(bytes, written.customerHeaderOffset + 4 * rng.below(8), quint32(rng.next()));
            fields.append(QStringLiteral("customer header"));
        }
        return QStringLiteral("header fields at %1").arg(fields.join(QLatin1Char(',')));
    }
    case 5:
        bytes.clear();
        return QStringLiteral("zero-length file");
    case 6: {
        // A record marker with nothing, or part of a record, behind it.
        const qint64 at = inData();
        bytes.truncate(int(at));
        bytes.append("\xFF\xFF", 2);
        const int tail = int(rng.below(recordSize(spec) + 2));
        bytes.append(QByteArray(tail, char(0x5A)));
        return QStringLiteral("marker at %1 with %2 bytes behind it").arg(at).arg(tail);
    }
    case 7: {
        // Whole records removed or doubled in the middle: a shifted but well-formed section.
        const qint64 at = inData();
        const int length = int(rng.between(1, 3 * (recordSize(spec) + 4)));
        if (rng.chance(50)) {
            bytes.remove(int(at), length);
            return QStringLiteral("%1 bytes removed at %2").arg(length).arg(at);
        }
        bytes.insert(int(at), bytes.mid(int(at), length));
        return QStringLiteral("%1 bytes repeated at %2").arg(length).arg(at);
    }
    case 9:
    case 10: {
        // Well-framed records with extreme values: NaN and infinite floats, the ends of the
        // integer ranges, a clock that stands still or runs backwards.
        const QVector<Field> fields = recordFields(spec);
        const qint64 stride = recordSize(spec) + 4; // marker and word, or the 32-bit tag
        if (written.records <= 0)
            return QStringLiteral("no records to change");
        const Field field = fields.at(int(rng.below(fields.size())));
        const bool everyRecord = rng.chance(40);
        const qint64 kind = rng.below(4);
        static const quint32 floats[] = {0x7FC00000u, 0x7F800000u, 0xFF800000u, 0x7F7FFFFFu, 0x80000000u, 0x00000001u};
        const quint32 chosenFloat = floats[rng.below(6)];
        for (qint64 r = 0; r < written.records; ++r) {
            if (!everyRecord && !rng.chance(10))
                continue;
            const qint64 at = written.dataStart + r * stride + 4 + field.offset;
            quint32 value = 0;
            switch (field.type) {
            case FieldType::F32: value = chosenFloat; break;
            default:
                value = kind == 0 ? 0x7FFFFFFFu : kind == 1 ? 0x80000000u : kind == 2 ? 0u : quint32(-r * 1000);
                break;
            }
            switch (field.type) {
            case FieldType::U8:
            case FieldType::I8:
                if (at >= 0 && at < bytes.size())
                    bytes[int(at)] = char(value >> 24);
                break;
            case FieldType::U16:
            case FieldType::I16: putWord(bytes, at, quint16(value >> 16)); break;
            default: putLong(bytes, at, value); break;
            }
        }
        return QStringLiteral("field %1 set to extremes (%2, %3)")
            .arg(field.name)
            .arg(everyRecord ? QStringLiteral("every record") : QStringLiteral("some records"))
            .arg(field.type == FieldType::F32 ? QString::number(chosenFloat, 16) : QString::number(kind));
    }
    default: {
        // Only a header, or a header and a stray byte.
        bytes.truncate(int(qMin(header, size)));
        if (rng.chance(50))
            bytes.append(char(0xFF));
        return QStringLiteral("header only");
    }
    }
}

} // namespace

// Mutated generated runs of every kind opened as the main or the comparison run, through the
// whole pipeline: each load ends, the store stays consistent and within the file (a channel fed
// by two inputs would hold two values per record), and nothing reads out of bounds (the
// sanitizers abort on the first fault). Failures name the seed and the case; JOL_FUZZ_SEED and
// JOL_FUZZ_CASES repeat or widen a run.
class TestFuzz : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    quint64 m_seed = 0;
    int m_cases = 0;
    bool m_cancelNotes = false;
    int m_loaded = 0;
    int m_stopped = 0;

    RunData *m_run = nullptr; // the run being read: main or comparison
    QHash<RunData *, qint64> m_shownSize; // size of the file each run shows

    RunData *main() const { return Jol::instance()->run()->mainData(); }
    RunController *controller() const { return m_run->controller(); }
    QString csvPath() const { return m_dir.filePath(QStringLiteral("open.csv")); }

    // The read and pipeline of one file; fails the test on a hang or a broken store.
    void openAndCheck(const QString &path, const QString &what, Random &rng)
    {
        const qint64 fileSize = QFileInfo(path).size();
        QFile::remove(csvPath());
        const int samplesBefore = controller()->channel(C::Time).size();
        const int generationBefore = controller()->fwVersion_E();

        QueuedSpy loaded(controller(), &RunController::fileLoaded);
        QueuedSpy stopped(controller(), &RunController::stoppedLoading);
        QueuedSpy finished(controller(), &RunController::allCalculationsFinished);
        if (m_run == main())
            Jol::instance()->openRun(QUrl::fromLocalFile(path));
        else
            controller()->invokeRead(QUrl::fromLocalFile(path));
        QVERIFY2(waitUntil([&] { return finished.count() + stopped.count() >= 1; }, 60000),
                 qPrintable(what + QStringLiteral(": the load never ended")));
        // Nothing of this read may still run when the next one starts (the open mode goes on
        // writing its file after it has announced the end of the load).
        QVERIFY2(waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 60000),
                 qPrintable(what + QStringLiteral(": a task is still running")));
        QCoreApplication::processEvents();
        // A read that stops after letting go of the shown run's series has them computed
        // again: that load ends announced too, without a file loaded.
        const int again = stopped.count() == 1 && samplesBefore > 0
                                  && RunController::readReplacesRun(QUrl::fromLocalFile(path))
                              ? 1
                              : 0;
        if (again == 1) {
            QVERIFY2(waitUntil([&] { return finished.count() >= 1 && QThreadPool::globalInstance()->activeThreadCount() == 0; },
                               60000),
                     qPrintable(what + QStringLiteral(": the run before was not computed again")));
            QCoreApplication::processEvents();
        }
        QVERIFY2(finished.count() + stopped.count() == 1 + again,
                 qPrintable(what + QStringLiteral(": %1 ends").arg(finished.count() + stopped.count())));
        QVERIFY2(loaded.count() == finished.count() - again,
                 qPrintable(what + QStringLiteral(": loaded without the pipeline")));
        if (stopped.count() == 0)
            ++m_loaded;
        else
            ++m_stopped;

        if (stopped.count() == 0) {
            m_shownSize[m_run] = fileSize;
            checkStore(fileSize, true, what);
        } else {
            // A load that stops leaves the run before as it was.
            QVERIFY2(controller()->channel(C::Time).size() == samplesBefore
                         && controller()->fwVersion_E() == generationBefore,
                     qPrintable(what + QStringLiteral(": a stopped load changed the run before")));
            checkStore(m_shownSize.value(m_run), false, what);
        }
        if (QTest::currentTestFailed())
            return;
        if (QFile::exists(csvPath())) {
            QFile csv(csvPath());
            QVERIFY(csv.open(QIODevice::ReadOnly));
            const qint64 lines = csv.readAll().count('\n');
            QVERIFY2(lines <= fileSize / 48 + 1, qPrintable(what + QStringLiteral(": %1 CSV lines").arg(lines)));
        }
        if (finished.count() == 1)
            rangeStatistics(rng);
    }

    void checkStore(qint64 fileSize, bool calculated, const QString &what)
    {
        const RunController *c = controller();
        // Every record fills the time, the IMU and the GPS channels once; a record with its
        // marker takes at least 48 bytes of the file.
        const int n = c->channel(C::Time).size();
        QVERIFY2(qint64(n) * 48 <= fileSize, qPrintable(what + QStringLiteral(": %1 records").arg(n)));
        if (calculated && n > 0)
            QVERIFY2(c->channel(C::Time).first() == 0.0, qPrintable(what + QStringLiteral(": time not rebased")));
        for (int ch = 0; ch < C::ChannelCount; ++ch) {
            const bool packet = (ch >= C::ExtImu1Time && ch < C::ExtAcc100g1)
                                || (ch >= C::Pressure1Time && ch < C::Pressure1 + 4);
            const int length = c->channel(ch).size();
            if (packet)
                continue;
            QVERIFY2(length == 0 || length == n,
                     qPrintable(what + QStringLiteral(": store channel %1 holds %2 values for %3 records")
                                           .arg(ch).arg(length).arg(n)));
        }
        // Packets: one time per packet, 20 (IMU) or 121 (pressure) samples each, 250 bytes in the file.
        for (int sensor = 0; sensor < 2; ++sensor) {
            const int imuPackets = c->channel(C::ExtImu1Time + sensor).size();
            for (int axis = 0; axis < 6; ++axis) {
                const int samples = c->channel(C::ExtImu1AccX + 2 * axis + sensor).size();
                QVERIFY2(samples == 20 * imuPackets,
                         qPrintable(what + QStringLiteral(": IMU %1 axis %2").arg(sensor).arg(axis)));
            }
            const int pressurePackets = c->channel(C::Pressure1Time + sensor).size();
            QVERIFY2(c->channel(C::Pressure1 + sensor).size() == 121 * pressurePackets,
                     qPrintable(what + QStringLiteral(": pressure %1").arg(sensor)));
            QVERIFY2(qint64(imuPackets + pressurePackets) * 250 <= fileSize,
                     qPrintable(what + QStringLiteral(": %1 packets").arg(imuPackets + pressurePackets)));
        }

        // Computed series never outgrow the samples they come from (a stopped load leaves
        // those of the run before).
        if (!calculated)
            return;
        const RunData *data = m_run;
        QVector<int> computed{data->accelerometerData()->scaledTime().size(),
                              data->accelerometerData()->scaledAccX().size(),
                              data->gpsData()->getFullTime().size(), data->gpsData()->getFullDistance().size()};
        for (int i = 0; i < 4; ++i) {
            computed << int(data->suspensionData()->travelPercent[size_t(i)].size())
                     << int(data->suspensionData()->velocityTime[size_t(i)].size())
                     << data->speedData()->getSpeed(i).size();
        }
        // (A distance series starts with its 0, so it holds one value even for an empty run.)
        for (int k = 0; k < computed.size(); ++k)
            QVERIFY2(computed.at(k) <= qMax(n, 1),
                     qPrintable(what + QStringLiteral(": computed series %1 holds %2 values for %3 records")
                                           .arg(k).arg(computed.at(k)).arg(n)));
    }

    // What the interface asks of an open run when the user selects a range.
    void rangeStatistics(Random &rng)
    {
        double from = rng.ratio(), to = rng.ratio();
        if (from > to)
            std::swap(from, to);
        if (rng.chance(30)) {
            from = 0.0;
            to = 1.0;
        }
        RunData *data = m_run;
        SuspensionData *suspension = data->suspensionData();
        Functions::runNow(suspension->prepareRangeStatistics(from, to));
        for (int travelType = 0; travelType < 3; ++travelType) {
            Functions::runNow(suspension->prepareVelocityStats(from, to, travelType));
            Functions::runNow(suspension->prepareAccelerationStats(from, to, travelType));
        }
        AccelerometerData *imu = data->accelerometerData();
        Functions::runNow(imu->prepareImuAverages(from, to));
        Functions::runNow(imu->prepareExt100gAverages(from, to));
        Functions::runNow(imu->prepareExt200gAverages(from, to));
        Functions::runNow(imu->prepareMinMaxAndRms(from, to));
        Functions::runNow(data->gpsData()->prepareRangeFigures(from, to));
        Functions::runNow(data->speedData()->prepareRangeFigures(from, to));
        const int n = controller()->channel(C::Time).size();
        Functions::runNow(data->brakesData()->prepareStatsInRange(int(n * from), int(n * to)));
        Functions::runNow(data->brakesData()->prepareUsageInRange(int(n * from), int(n * to)));
        data->fastFourierTransform()->updateFastFourierTransform(data->choices());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
        m_seed = envNumber("JOL_FUZZ_SEED", 20261214);
        m_cases = int(envNumber("JOL_FUZZ_CASES", 16));
        qInfo().noquote() << QStringLiteral("fuzz seed %1, %2 cases per kind").arg(m_seed).arg(m_cases);
        // The open mode's CSV question is answered with a path in the test's folder; messages
        // come in any number and are checked where they matter.
        m_prompts.answerEverySavePath(csvPath());
        m_prompts.acceptEveryTell();
        // As with the frequency view on screen: the spectra are computed for every read, and a
        // read that replaces a run meets its transforms in flight.
        for (RunData *run : {main(), Jol::instance()->run()->comparData()})
            run->fastFourierTransform()->setWanted(this, true);
        // The missing-notes question of a main read waits for an answer: give one, or cancel.
        m_prompts.showEveryForm();
        Notes *notes = main()->notes();
        connect(notes, &Notes::triggerMissingNotes, this, [this, notes](const QVariantMap &missing) {
            if (m_cancelNotes) {
                Q_EMIT notes->missingNotesCanceled();
                return;
            }
            QVariantMap answer = missing;
            for (auto it = answer.begin(); it != answer.end(); ++it) {
                if (it.value().toDouble() == 0.0)
                    it.value() = 150.0;
            }
            Q_EMIT notes->missingNotesFilled(answer);
        });
    }
    void cleanupTestCase()
    {
        qInfo().noquote() << QStringLiteral("fuzz: %1 loads finished, %2 stopped").arg(m_loaded).arg(m_stopped);
        TestApp::releaseApp();
    }

    // The shapes of a hostile file one by one, with what each must give.
    void hostileShapes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("cut");       // truncate at this byte, -1: keep the file whole
        QTest::addColumn<bool>("loaded");   // ends with allCalculationsFinished, else stoppedLoading
        QTest::addColumn<int>("records");   // of a loaded run; a refused one leaves the run before
        QTest::addColumn<QString>("error"); // code of the message shown, empty: none

        // A file without a record is refused whatever its suffix (the run before stays: none yet).
        QTest::newRow("zero-length .jol") << "v3-mtb" << "" << 0 << false << 0 << "ERR_001";
        QTest::newRow("zero-length .chr") << "chr-v11" << "" << 0 << false << 0 << "ERR_001";
        QTest::newRow("zero-length .jolV") << "calderun" << "" << 0 << false << 0 << "ERR_001";
        QTest::newRow("zero-length .jolOpen") << "open-v3" << "" << 0 << false << 0 << "ERR_001";
        // "KORVE": no model; read as a V2 header whose run mode is then garbage.
        QTest::newRow("cut in the model text") << "v3-mtb" << "" << 5 << false << 0 << "ERR_001";
        QTest::newRow("V3 header only") << "v3-mtb" << "" << 248 << false << 0 << "ERR_001";
        QTest::newRow("Z3 ADO header only") << "pro8" << "" << 480 << false << 0 << "ERR_001";
        QTest::newRow("timing-device header only") << "chr-v11" << "" << 352 << false << 0 << "ERR_001";
        QTest::newRow("marker at the end of the file") << "v3-mtb" << "marker" << 248 + 10 * 52 << true << 10 << "";
        QTest::newRow("marker and its word at the end") << "v3-mtb" << "marker+word" << 248 + 10 * 52 << true << 10 << "";
        // Out of step with every record marker: no record found.
        QTest::newRow("odd byte before the first record") << "v3-mtb" << "odd byte" << -1 << false << 0 << "ERR_001";
        QTest::newRow("Z3 ADO sensor types out of range") << "pro8" << "types 0xFFFF" << -1 << true << 40 << "";
        QTest::newRow("Z3 ADO counts beyond the id space") << "pro8" << "types 53" << -1 << true << 40 << "";
        QTest::newRow("customer header cut") << "calderun" << "cut customer header" << -1 << true << 40 << "";
    }
    void hostileShapes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, shape);
        QFETCH(int, cut);
        QFETCH(bool, loaded);
        QFETCH(int, records);
        QFETCH(QString, error);

        RunSpec spec = preset(kind);
        spec.samples = 40;
        WriteResult written;
        QByteArray bytes = generate(spec, &written);
        if (cut >= 0)
            bytes.truncate(cut);
        if (shape == QLatin1String("marker"))
            bytes.append("\xFF\xFF", 2);
        else if (shape == QLatin1String("marker+word"))
            bytes.append("\xFF\xFF\x00\x00", 4);
        else if (shape == QLatin1String("odd byte"))
            bytes.insert(int(written.dataStart), char(0x00));
        else if (shape.startsWith(QLatin1String("types "))) {
            const quint16 type = quint16(shape.mid(6).toUInt(nullptr, 0));
            for (int ch = 0; ch < 8; ++ch)
                putWord(bytes, 290 + 2 * ch, type);
            for (int ch = 0; ch < 8; ++ch)
                QTest::ignoreMessage(QtWarningMsg, "Error while configuring the sensor");
            QTest::ignoreMessage(QtInfoMsg, "No suspension sensor found");
        } else if (shape == QLatin1String("cut customer header"))
            bytes.truncate(int(written.customerHeaderOffset + 10));

        const QString path = m_dir.filePath(QStringLiteral("shape%1").arg(suffixFor(spec)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        file.close();

        m_prompts.clearAsked();
        m_run = main();
        m_cancelNotes = false;
        const int samplesBefore = controller()->channel(C::Time).size();
        Random rng(1);
        QueuedSpy finished(controller(), &RunController::allCalculationsFinished);
        openAndCheck(path, QString::fromLatin1(QTest::currentDataTag()), rng);
        QCoreApplication::processEvents();
        const QStringList messages = m_prompts.told();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(finished.count() == 1 && messages.filter(QStringLiteral("ERR_")).isEmpty(), loaded);
        QCOMPARE(controller()->channel(C::Time).size(), loaded ? records : samplesBefore);
        if (error.isEmpty()) {
            QVERIFY2(messages.filter(QStringLiteral("ERR_")).isEmpty(), qPrintable(messages.join(QLatin1Char('|'))));
        } else {
            QCOMPARE(messages.filter(QStringLiteral("ERR_")).size(), 1);
            // The code, then the file and what is wrong with it.
            QVERIFY(messages.filter(QStringLiteral("ERR_")).first().contains(QStringLiteral("Error code : %1\n%2: ")
                                                                                  .arg(error, QDir::toNativeSeparators(path))));
        }
    }

    // A second open of the main run while its first load is read, waits for its notes answer
    // or calculates, after a seeded number of event-loop turns: the first load stops or is
    // dropped, the second ends exactly once and the store is the second file's.
    void overlappingOpens()
    {
        static const char *const kinds[] = {"v2-mtb", "v3-mtb", "v3-fenna", "v3-car", "pro8", "chr-v11", "calderun",
                                            "open-v3"};
        RunController *c = main()->controller();
        for (int i = 0; i < m_cases; ++i) {
            Random rng(m_seed ^ (0x0B5E55EDull + quint64(i)));
            const int firstKind = int(rng.below(8));
            RunSpec firstSpec = preset(QString::fromLatin1(kinds[firstKind]));
            firstSpec.samples = rng.between(500, 30000);
            firstSpec.signal = Signal::Ride;
            // The first four kinds carry notes: their read can wait for the missing ones.
            if (firstKind < 4 && rng.chance(40))
                firstSpec.damage = Damage::ZeroTravels;
            RunSpec secondSpec = preset(QString::fromLatin1(kinds[rng.below(8)]));
            secondSpec.samples = rng.between(12, 400);
            secondSpec.signal = rng.chance(50) ? Signal::Ride : Signal::Ramp;
            secondSpec.imuPacketMs = 20;
            secondSpec.pressurePacketMs = 40;
            WriteResult written;
            QByteArray second = generate(secondSpec, &written);
            QString what = rng.chance(40) ? mutate(second, secondSpec, written, rng) : QStringLiteral("whole");
            const int turns = int(rng.below(60));
            m_cancelNotes = rng.chance(20);
            what = QStringLiteral("seed %1, overlapping case %2 (%3 %4 samples%5, %6 turns, then %7: %8)")
                       .arg(m_seed).arg(i).arg(effectiveSpec(firstSpec).runMode).arg(firstSpec.samples)
                       .arg(firstSpec.damage == Damage::ZeroTravels ? QStringLiteral(" asking") : QString())
                       .arg(turns).arg(suffixFor(secondSpec), what);

            const QString firstPath = writeFixture(m_dir.path(), QStringLiteral("first%1").arg(i), firstSpec);
            QVERIFY2(!firstPath.isEmpty(), qPrintable(what));
            const QString secondPath = m_dir.filePath(QStringLiteral("second%1%2").arg(i).arg(suffixFor(secondSpec)));
            QFile file(secondPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(second), qint64(second.size()));
            file.close();

            m_run = main();
            QueuedSpy started(c, &RunController::startLoadingFile);
            QueuedSpy stopped(c, &RunController::stoppedLoading);
            QueuedSpy finished(c, &RunController::allCalculationsFinished);
            // The ends delivered before the second read's start are the first load's.
            int starts = 0;
            int endsBefore = -1;
            int finishedBefore = -1;
            const QMetaObject::Connection secondStart = connect(c, &RunController::startLoadingFile, this, [&] {
                if (++starts == 2) {
                    endsBefore = finished.count() + stopped.count();
                    finishedBefore = finished.count();
                }
            }, Qt::QueuedConnection);
            // The second load is over once the run leaves its loading state: its read has ended
            // and, when the shown run's series were let go, that run is computed again. Queued
            // behind the ends announced before it, so that they are counted by then.
            bool settled = false;
            const QMetaObject::Connection settle = connect(main(), &RunData::loadingChanged, this, [&] {
                if (starts >= 2 && !main()->isLoading())
                    settled = true;
            }, Qt::QueuedConnection);
            const auto unsettle = qScopeGuard([&] { disconnect(settle); });
            Jol::instance()->openRun(QUrl::fromLocalFile(firstPath));
            for (int k = 0; k < turns; ++k)
                QCoreApplication::processEvents();
            Jol::instance()->openRun(QUrl::fromLocalFile(secondPath));
            // The second read starts once nothing of the first runs; all the first sent is
            // delivered before its start.
            QVERIFY2(waitUntil([&] { return started.count() == 2 && endsBefore >= 0; }, 60000),
                     qPrintable(what + QStringLiteral(": the second read never started")));
            disconnect(secondStart);
            QVERIFY2(waitUntil([&] { return finished.count() + stopped.count() > endsBefore; }, 60000),
                     qPrintable(what + QStringLiteral(": the second load never ended")));
            // An idle pool does not mean that every step its tasks queued was delivered (a stopped
            // read's return of the run before, say): wait for the load itself.
            QVERIFY2(waitUntil([&] { return settled; }, 60000),
                     qPrintable(what + QStringLiteral(": the second load never settled")));
            QVERIFY2(waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 60000),
                     qPrintable(what + QStringLiteral(": a task is still running")));
            QCoreApplication::processEvents();
            // A second read that stops after letting go of the shown run's series has them
            // computed again: that load ends announced too. A read that replaces the run lets
            // them go as it starts; a second read that does not (an open-mode file) finds them
            // let go when the first read had started and its layers had not yet (a first load
            // that ended before has them computed).
            const bool secondStopped = stopped.count() > endsBefore - finishedBefore;
            const bool runShown = c->channel(C::Time).size() > 0;
            const bool mustAgain = secondStopped && runShown
                                   && RunController::readReplacesRun(QUrl::fromLocalFile(secondPath));
            const bool mayAgain = secondStopped && runShown && finishedBefore == 0
                                  && RunController::readReplacesRun(QUrl::fromLocalFile(firstPath));
            const int again = mustAgain || (mayAgain && finished.count() > finishedBefore) ? 1 : 0;
            if (mustAgain)
                QVERIFY2(finished.count() > finishedBefore,
                         qPrintable(what + QStringLiteral(": the run before was not computed again")));
            QVERIFY2(finished.count() + stopped.count() == endsBefore + 1 + again,
                     qPrintable(what + QStringLiteral(": the second load ended %1 times")
                                           .arg(finished.count() + stopped.count() - endsBefore)));
            QVERIFY2(finishedBefore <= 1, qPrintable(what + QStringLiteral(": the first load announced twice")));
            if (!secondStopped) {
                QCOMPARE(main()->runPath(), QUrl::fromLocalFile(secondPath));
                m_shownSize[m_run] = second.size();
                checkStore(second.size(), true, what);
            } else {
                checkStore(qMax(m_shownSize.value(m_run), QFileInfo(firstPath).size()), false, what);
            }
            if (QTest::currentTestFailed()) {
                m_dir.setAutoRemove(false);
                qWarning().noquote() << "failing files kept:" << firstPath << secondPath;
                return;
            }
            QFile::remove(firstPath);
            QFile::remove(secondPath);
        }
    }

    // A load that is refused or cancelled after a run was opened leaves that run's header,
    // store, flags and notes as they were.
    void refusedReadAfterOpen()
    {
        static const char *const shown[] = {"v2-mtb", "v3-mtb", "v3-torvanesk", "pro8", "v3-quad", "chr-v11"};
        static const char *const refusals[] = {"random bytes", "unknown model", "run mode", "cancelled notes",
                                               "missing file", "suffix"};
        RunController *c = main()->controller();
        for (int i = 0; i < m_cases; ++i) {
            Random rng(m_seed ^ (0x5EF05EDull + quint64(i)));
            RunSpec spec = preset(QString::fromLatin1(shown[rng.below(6)]));
            spec.samples = rng.between(200, 3000);
            spec.signal = Signal::Ride;
            m_run = main();
            m_cancelNotes = false;
            const QString shownPath = writeFixture(m_dir.path(), QStringLiteral("shown%1").arg(i), spec);
            openAndCheck(shownPath, QStringLiteral("seed %1, shown run %2").arg(m_seed).arg(i), rng);
            if (QTest::currentTestFailed())
                return;

            const QString refusal = QString::fromLatin1(refusals[rng.below(6)]);
            const QString what = QStringLiteral("seed %1, refused read %2 (%3 after %4)")
                                     .arg(m_seed).arg(i).arg(refusal, effectiveSpec(spec).model);
            QString path;
            if (refusal == QLatin1String("random bytes")) {
                QByteArray bytes(int(rng.between(1, 4000)), '\0');
                for (char &b : bytes)
                    b = char(rng.below(256));
                path = m_dir.filePath(QStringLiteral("random%1.jol").arg(i));
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(bytes);
            } else if (refusal == QLatin1String("missing file")) {
                path = m_dir.filePath(QStringLiteral("absent%1.jol").arg(i));
            } else {
                RunSpec bad = preset(QStringLiteral("v3-mtb"));
                bad.samples = 100;
                bad.damage = refusal == QLatin1String("unknown model") ? Damage::UnknownModel
                             : refusal == QLatin1String("run mode")    ? Damage::UnknownRunMode
                             : refusal == QLatin1String("suffix")      ? Damage::SuffixUnknown
                                                                       : Damage::ZeroTravels;
                bad.notes.riderName = QStringLiteral("Someone Else");
                path = writeFixture(m_dir.path(), QStringLiteral("refused%1").arg(i), bad);
            }
            const HeaderDataManager *h = main()->header()->headerData();
            const QStringList headerBefore{h->jolMode(), h->samplingMode(), h->primaryProductName(),
                                           h->secondaryProductName()};
            const int generation = c->fwVersion_E();
            const int samples = c->channel(C::Time).size();
            const QString rider = main()->notes()->notesData()->riderName();
            const int suspensions = CppUiLogic::instance()->suspCount();
            QList<bool> charts;
            for (int f = 0; f < ChartsVisibMgr::FlagCount; ++f)
                charts << ChartsVisibMgr::instance()->flag(ChartsVisibMgr::Flag(f));

            m_cancelNotes = true;
            m_prompts.clearAsked();
            QueuedSpy stopped(c, &RunController::stoppedLoading);
            QueuedSpy finished(c, &RunController::allCalculationsFinished);
            Jol::instance()->openRun(QUrl::fromLocalFile(path));
            QVERIFY2(waitUntil([&] { return stopped.count() + m_prompts.told().size() > 0; }, 60000),
                     qPrintable(what + QStringLiteral(": the load never ended")));
            QVERIFY2(waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 60000),
                     qPrintable(what + QStringLiteral(": a task is still running")));
            QCoreApplication::processEvents();
            // Every refusal but the suffix's comes after the shown run's series were let go:
            // they are computed again, and that load is announced.
            const int again = RunController::readReplacesRun(QUrl::fromLocalFile(path)) && samples > 0 ? 1 : 0;
            if (again == 1)
                QVERIFY2(waitUntil([&] { return finished.count() >= 1 && QThreadPool::globalInstance()->activeThreadCount() == 0; },
                                   60000),
                         qPrintable(what + QStringLiteral(": the run before was not computed again")));
            QCoreApplication::processEvents();
            m_cancelNotes = false;

            QVERIFY2(finished.count() == again, qPrintable(what + QStringLiteral(": announced")));
            QVERIFY2((QStringList{h->jolMode(), h->samplingMode(), h->primaryProductName(), h->secondaryProductName()}
                      == headerBefore)
                         && c->fwVersion_E() == generation,
                     qPrintable(what + QStringLiteral(": the header changed")));
            QVERIFY2(c->channel(C::Time).size() == samples, qPrintable(what + QStringLiteral(": the store changed")));
            QVERIFY2(main()->notes()->notesData()->riderName() == rider,
                     qPrintable(what + QStringLiteral(": the notes changed")));
            QVERIFY2(CppUiLogic::instance()->suspCount() == suspensions,
                     qPrintable(what + QStringLiteral(": the suspension count changed")));
            QList<bool> chartsAfter;
            for (int f = 0; f < ChartsVisibMgr::FlagCount; ++f)
                chartsAfter << ChartsVisibMgr::instance()->flag(ChartsVisibMgr::Flag(f));
            QVERIFY2(chartsAfter == charts, qPrintable(what + QStringLiteral(": the chart flags changed")));
            if (QTest::currentTestFailed()) {
                m_dir.setAutoRemove(false);
                qWarning().noquote() << "failing files kept:" << shownPath << path;
                return;
            }
        }
    }

    void mutatedRuns_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"v2-mtb-fw20", "v2-mtb", "v2-car", "v2-quad", "v3-mtb", "v3-2conn", "v3-fenna",
                                 "v3-quad", "v3-car", "pro3-no-suspension", "pro8", "pro-car", "pro-quad", "chr-v10",
                                 "chr-v11", "calderun", "open-v2", "open-v3", "open-pro"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void mutatedRuns()
    {
        QFETCH(QString, kind);
        // FNV-1a of the kind's name: each kind has its own cases, the same on every platform.
        quint64 kindSeed = 0xCBF29CE484222325ull;
        for (const char byte : kind.toLatin1())
            kindSeed = (kindSeed ^ quint8(byte)) * 0x100000001B3ull;
        kindSeed ^= m_seed;
        for (int i = 0; i < m_cases; ++i) {
            Random rng(kindSeed + quint64(i));
            bool known = false;
            RunSpec spec = preset(kind, &known);
            QVERIFY(known);
            spec.samples = rng.between(12, 90);
            spec.signal = rng.chance(50) ? Signal::Ride : Signal::Ramp;
            spec.imuPacketMs = 20;
            spec.pressurePacketMs = 40;
            WriteResult written;
            QByteArray bytes = generate(spec, &written);
            QString what = mutate(bytes, spec, written, rng);
            if (rng.chance(25))
                what += QStringLiteral(" + ") + mutate(bytes, spec, written, rng);
            what = QStringLiteral("seed %1, kind %2, case %3 (%4)").arg(m_seed).arg(kind).arg(i).arg(what);

            const QString path = m_dir.filePath(QStringLiteral("fuzz-%1-%2%3").arg(kind).arg(i).arg(suffixFor(spec)));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
            file.close();

            // Some are read as the comparison run, whose read asks nothing (open-mode files are
            // refused there without a load).
            const bool comparison = spec.container != Container::Open && rng.chance(25);
            m_run = comparison ? Jol::instance()->run()->comparData() : main();
            if (comparison)
                what += QStringLiteral(", comparison run");
            m_cancelNotes = rng.chance(30);
            openAndCheck(path, what, rng);
            if (QTest::currentTestFailed()) {
                // Keep the file that failed for a look with jol-inspect.
                m_dir.setAutoRemove(false);
                qWarning().noquote() << "failing file kept:" << path;
                return;
            }
            QFile::remove(path);
        }
    }
};

QTEST_MAIN(TestFuzz)
#include "tst_fuzz.moc"

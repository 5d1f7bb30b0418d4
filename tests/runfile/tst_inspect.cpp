#include "jol-inspect/computed.h"
#include "jol-inspect/filecopy.h"

#include "core/datafields.h"
#include "jolgen/jolgen.h"
#include "runfile/runinformations.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace jolgen;

namespace {

struct Inspection
{
    int exitCode = -1;
    QJsonObject document;
    QByteArray errors;
};

// Store channels (RunController's numbering) and the computed series that come from them:
// whatever the run mode, a sensor without data gives no computed series.
struct Source
{
    int channel;
    const char *series;
};
const Source kSources[] = {
    {5, "suspension.travelPercent1"},       {6, "suspension.travelPercent2"},
    {7, "suspension.travelPercent3"},       {8, "suspension.travelPercent4"},
    {5, "suspension.velocity1"},            {6, "suspension.velocity2"},
    {9, "brakes.chart1"},                   {10, "brakes.chart2"},
    {11, "brakes.chart3"},                  {12, "brakes.chart4"},
    {17, "accelerometer.internalAccX"},     {17, "accelerometer.leaningAngle"},
    {23, "accelerometer.externalImuAccX1"}, {24, "accelerometer.externalImuAccX2"},
    {37, "accelerometer.externalAcc100g1"}, {45, "accelerometer.externalAcc200g1"},
    {57, "pressure.pressure1"},             {58, "pressure.pressure2"},
    {65, "steering.angle1"},                {66, "steering.angle2"},
    {1, "gps.fullLatitude"},                {1, "gps.fullDistance"},
    {90, "heartRate"},                      {91, "cyclingPower"},
    {92, "cyclingCadence"},                 {93, "trigger.signal"},
};

QString fixtureName(const QString &kind)
{
    QString name = kind;
    return name.replace(QLatin1Char('-'), QLatin1Char('_'));
}

// The first series with a NaN or an infinity, or a whole-run figure that is infinite ("nan"
// stands for an average over no sample); empty when the document is sound.
QString firstUnsound(const QJsonObject &document)
{
    const QJsonObject series = document.value("series").toObject();
    for (auto it = series.begin(); it != series.end(); ++it) {
        if (it.value().toObject().value("nonFinite").toInt() != 0)
            return it.key();
    }
    const QByteArray statistics = QJsonDocument(document.value("statistics").toObject()).toJson(QJsonDocument::Compact);
    if (statistics.contains("\"inf\"") || statistics.contains("\"-inf\""))
        return QString::fromUtf8(statistics);
    return {};
}

// Today's pass over a series, kept as the oracle of the summaries: in sample order over the
// finite samples.
struct PassFigures
{
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -std::numeric_limits<double>::infinity();
    double sum = 0;
    int nonFinite = 0;
};
PassFigures passInOrder(const StoredSeries &read)
{
    PassFigures f;
    for (int i = 0; i < read.size(); ++i) {
        const double v = read.at(i);
        if (!std::isfinite(v)) {
            ++f.nonFinite;
            continue;
        }
        f.minimum = std::min(f.minimum, v);
        f.maximum = std::max(f.maximum, v);
        f.sum += v;
    }
    return f;
}

bool isBike(const RunSpec &spec)
{
    return spec.container == Container::Standard && spec.generation != Generation::Timing
        && (spec.runMode == QLatin1String("MTB") || spec.runMode == QLatin1String("MX"));
}

// Damaged variants of a generated run of each kind: cut at several points, a header byte
// changed, random bytes behind it, named with another kind's suffix. name -> bytes, suffix.
struct Variant
{
    QString name;
    QByteArray bytes;
    QString suffix;
    bool open = false; // converted by the open mode
};
QList<Variant> damagedVariantsOfEveryKind()
{
    const QStringList suffixes{".jol", ".jolOpen", ".jolV", ".chr"};
    const QStringList kindNames{"v2-mtb", "v3-mtb", "pro8", "v2-car", "v3-quad", "chr-v11", "calderun", "open-v3"};
    QList<Variant> variants;
    quint32 x = 2463534242u;
    const auto random = [&x] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    for (int k = 0; k < kindNames.size(); ++k) {
        const QString &kind = kindNames.at(k);
        RunSpec spec = preset(kind);
        spec.samples = 400;
        WriteResult written;
        const QByteArray whole = generate(spec, &written);
        const QString suffix = suffixFor(spec);
        const auto add = [&](const QString &what, const QByteArray &bytes, const QString &named) {
            variants.append({kind + QLatin1Char(' ') + what, bytes, named, named == QLatin1String(".jolOpen")});
        };
        // Cut in the header, in the first records, in the last ones, in the notes or the
        // customer packets (the last bytes): offsets spread over the file, differently for each kind.
        for (const double share : {0.01, 0.13 + 0.02 * k, 0.61 + 0.03 * k, 0.997})
            add(QStringLiteral("cut at %1").arg(qint64(share * whole.size())), whole.left(int(share * whole.size())),
                suffix);
        QByteArray flipped = whole;
        const int at = int(random() % quint32(written.dataStart));
        flipped[at] = char(~flipped.at(at));
        add(QStringLiteral("header byte %1 flipped").arg(at), flipped, suffix);
        QByteArray tail = whole;
        for (int i = 0; i < 777; ++i)
            tail.append(char(random()));
        add(QStringLiteral("random tail"), tail, suffix);
        const QString other = suffixes.at((suffixes.indexOf(suffix) + 1 + k) % suffixes.size()) == suffix
                                  ? suffixes.at((suffixes.indexOf(suffix) + 2) % suffixes.size())
                                  : suffixes.at((suffixes.indexOf(suffix) + 1 + k) % suffixes.size());
        add(QStringLiteral("named ") + other, whole, other);
    }
    return variants;
}

} // namespace

// jol-inspect opens a run through the application's run model and prints it as JSON: one
// program run per generated file of every kind the application reads.
class TestInspect : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QHash<QString, Inspection> m_inspections; // by kind
    QHash<QString, QByteArray> m_bytes;       // files as written, by kind

    // Runs jol-inspect over every job (kind -> arguments) a few at a time: each run starts a
    // whole application, which dominates the time of this test.
    void inspectAll(const QList<QPair<QString, QStringList>> &jobs)
    {
        const int parallel = std::max(2, QThread::idealThreadCount() / 2);
        QList<QPair<QString, QProcess *>> running;
        int next = 0;
        while (next < jobs.size() || !running.isEmpty()) {
            while (next < jobs.size() && running.size() < parallel) {
                auto *process = new QProcess(this);
                process->start(QStringLiteral(JOL_INSPECT_PATH), jobs.at(next).second);
                running.append({jobs.at(next).first, process});
                ++next;
            }
            const auto job = running.takeFirst();
            Inspection &inspection = m_inspections[job.first];
            if (job.second->waitForFinished(120000)) {
                inspection.exitCode = job.second->exitCode();
                inspection.errors = job.second->readAllStandardError();
                inspection.document = QJsonDocument::fromJson(job.second->readAllStandardOutput()).object();
            }
            delete job.second;
        }
    }

    const Inspection &inspected(const QString &kind)
    {
        const Inspection &inspection = m_inspections[kind];
        if (inspection.exitCode != 0)
            qInfo().noquote() << inspection.errors.right(2000);
        return inspection;
    }

    // A ride long enough for the wheel and GPS to show movement; the timing device's on a
    // loop short enough to cross the line three times (two laps).
    static RunSpec rideSpec(const QString &kind)
    {
        RunSpec spec = preset(kind);
        spec.signal = Signal::Ride;
        spec.samples = 12000;
        if (spec.generation == Generation::Timing) {
            spec.samples = 40000;
            spec.trackLengthM = 60;
            spec.paceFactor = 2;
        }
        return spec;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QList<QPair<QString, QStringList>> jobs;
        for (const KindInfo &info : kinds()) {
            if (info.hostile)
                continue;
            const RunSpec spec = preset(info.name);
            const QString path = writeFixture(m_dir.path(), fixtureName(info.name), rideSpec(info.name));
            QVERIFY2(!path.isEmpty(), qPrintable(info.name));
            QStringList arguments{path};
            if (spec.container == Container::Open) {
                const QString csvDir = m_dir.filePath(QStringLiteral("csv-") + info.name);
                QVERIFY(QDir().mkpath(csvDir));
                arguments.prepend(csvDir);
                arguments.prepend(QStringLiteral("--csv-dir"));
            }
            jobs.append({info.name, arguments});
        }
        // The open mode asked without a folder declines the conversion.
        RunSpec open = preset(QStringLiteral("open-v3"));
        open.samples = 50;
        jobs.append({QStringLiteral("open declined"), {writeFixture(m_dir.path(), QStringLiteral("declined"), open)}});

        // Notes the reader completes or asks for.
        for (const char *kind : {"bad-zero-travels", "bad-v2-zero-travels", "bad-front-wheel-travel"}) {
            const QString name = QString::fromLatin1(kind);
            const QString path = writeFixture(m_dir.path(), fixtureName(name), rideSpec(name));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            m_bytes.insert(name, file.readAll());
            jobs.append({name, {path}});
        }

        // The distributions with a selection, and a selection that is not one.
        const QString ride = QDir(m_dir.path()).filePath(fixtureName(QStringLiteral("v3-mtb")) + QStringLiteral(".jol"));
        jobs.append({QStringLiteral("selection"), {QStringLiteral("--selection"), QStringLiteral("0.25"),
                                                   QStringLiteral("0.75"), ride}});
        jobs.append({QStringLiteral("bad selection"), {QStringLiteral("--selection"), QStringLiteral("1.5"),
                                                       QStringLiteral("0.75"), ride}});
        jobs.append({QStringLiteral("half a selection"), {QStringLiteral("--selection"), QStringLiteral("0.5"), ride}});

        // Lap definitions on the main run, and a run compared with itself.
        const QString lapFile = m_dir.filePath(QStringLiteral("far.jolLap"));
        QFile laps(lapFile);
        QVERIFY(laps.open(QIODevice::WriteOnly));
        laps.write(R"({"EndPosition": [], "LapMode": "CLOSEDLAP", "Splits": [], "StartPosition": [[10, 10], [10.1, 10.1]]})");
        laps.close();
        const QString badLapFile = m_dir.filePath(QStringLiteral("bad.jolLap"));
        QFile badLaps(badLapFile);
        QVERIFY(badLaps.open(QIODevice::WriteOnly));
        badLaps.write("{\"LapMode\": \"ROUND\"}");
        badLaps.close();
        jobs.append({QStringLiteral("laps"), {QStringLiteral("--laps"), lapFile, ride}});
        jobs.append({QStringLiteral("bad laps"), {QStringLiteral("--laps"), badLapFile, ride}});
        jobs.append({QStringLiteral("compare"), {QStringLiteral("--compare"), ride, ride}});
        jobs.append({QStringLiteral("compare shifted"), {QStringLiteral("--compare"), ride, QStringLiteral("--shift"),
                                                         QStringLiteral("1000"), ride}});

        // Second and main runs refused: missing, no regular file (a folder, a named pipe), a
        // suffix the reader does not take. Each ends at once.
        const QString missing = m_dir.filePath(QStringLiteral("missing.jol"));
        const QString folderRun = m_dir.filePath(QStringLiteral("folder.jol"));
        QVERIFY(QDir().mkpath(folderRun));
        const QString pipeRun = m_dir.filePath(QStringLiteral("pipe.jol"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipeRun).constData(), 0600), 0);
        const QString textRun = m_dir.filePath(QStringLiteral("ride.txt"));
        QVERIFY(QFile::copy(ride, textRun));
        const QList<QPair<QString, QString>> refusedRuns = {
            {QStringLiteral("missing"), missing},
            {QStringLiteral("folder"), folderRun},
            {QStringLiteral("pipe"), pipeRun},
            {QStringLiteral("suffix"), textRun}};
        for (const auto &run : refusedRuns) {
            jobs.append({QStringLiteral("compare ") + run.first, {QStringLiteral("--compare"), run.second, ride}});
            jobs.append({QStringLiteral("main ") + run.first, {run.second}});
        }

        RunSpec refused;
        refused.damage = Damage::SuffixUpperCase;
        jobs.append({QStringLiteral("refused"), {writeFixture(m_dir.path(), QStringLiteral("refused"), refused)}});
        RunSpec mode;
        mode.damage = Damage::UnknownRunMode;
        jobs.append({QStringLiteral("unknown mode"), {writeFixture(m_dir.path(), QStringLiteral("mode"), mode)}});

        // Damaged variants of every generated kind.
        const QList<Variant> variants = damagedVariantsOfEveryKind();
        for (int v = 0; v < variants.size(); ++v) {
            const Variant &variant = variants.at(v);
            const QString path = m_dir.filePath(QStringLiteral("damaged%1%2").arg(v).arg(variant.suffix));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(variant.bytes), qint64(variant.bytes.size()));
            file.close();
            QStringList arguments{path};
            if (variant.open) {
                const QString csvDir = m_dir.filePath(QStringLiteral("csv-damaged%1").arg(v));
                QVERIFY(QDir().mkpath(csvDir));
                arguments = QStringList{QStringLiteral("--csv-dir"), csvDir, path};
            }
            jobs.append({QStringLiteral("damaged ") + variant.name, arguments});
        }
        inspectAll(jobs);
    }

    void everyBikeKind_data()
    {
        QTest::addColumn<QString>("kind");
        for (const KindInfo &info : kinds()) {
            if (!info.hostile && isBike(preset(info.name)))
                QTest::newRow(qPrintable(info.name)) << info.name;
        }
    }
    void everyBikeKind()
    {
        QFETCH(QString, kind);
        const Inspection &inspection = inspected(kind);
        const QJsonObject &document = inspection.document;
        QCOMPARE(inspection.exitCode, 0);
        QVERIFY(document.value("loaded").toBool());
        QVERIFY(document.value("error").isNull());
        const QJsonArray channels = document.value("channels").toArray();
        QCOMPARE(channels.size(), 94);
        QCOMPARE(channels.at(0).toObject().value("length").toInt(), int(rideSpec(kind).samples));
        QCOMPARE(channels.at(0).toObject().value("first").toDouble(), 0.0);
        QCOMPARE(document.value("presence").toArray().size(), 38);
        QVERIFY(document.value("header").toObject().contains("jolMode"));
        QCOMPARE(document.value("notes").toObject().value("suspWheelSection").toArray().size(), 4);
    }

    // Every non-hostile kind: exit code, the computed series its sensors must give, the ones
    // absent sensors must leave empty, and no NaN or infinity anywhere in a series.
    void computedSeries_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QStringList>("flat"); // there, all zero

        const QStringList imu{"accelerometer.internalAccTotal", "accelerometer.leaningAngle"};
        const QStringList twoSusp{"suspension.travelPercent1", "suspension.travelMm1", "suspension.wheelMm1",
                                  "suspension.velocity1", "suspension.acceleration1", "suspension.travelPercent2",
                                  "fft.travelSpectrum1", "fft.velocityAxis1"};
        const QStringList gps{"gps.fullDistance", "gps.latitude", "gps.fullSteepness"};
        const QStringList customerOnly{"pressure.pressure1", "accelerometer.externalImuAccX1"};
        const QStringList timingOnly{"trigger.times"};

        QTest::newRow("v2-mtb") << "v2-mtb" << imu + twoSusp + gps + QStringList{"brakes.chart1", "speed.speed1"}
                                << customerOnly + timingOnly + QStringList{"suspension.travelPercent3"} << QStringList{};
        QTest::newRow("v3-mtb") << "v3-mtb" << imu + twoSusp + gps + QStringList{"brakes.chart1", "speed.speed1"}
                                << customerOnly + timingOnly + QStringList{"suspension.travelPercent3"} << QStringList{};
        QTest::newRow("v3-lite") << "v3-lite" << imu + twoSusp + QStringList{"speed.speed1"}
                                 << customerOnly + QStringList{"brakes.chart1"} << QStringList{};
        QTest::newRow("v2-car") << "v2-car"
                                << imu + twoSusp + QStringList{"suspension.travelPercent3", "suspension.travelPercent4"}
                                << customerOnly + timingOnly << QStringList{};
        QTest::newRow("v3-car") << "v3-car"
                                << imu + twoSusp + QStringList{"suspension.travelPercent3", "suspension.travelPercent4"}
                                << customerOnly + timingOnly << QStringList{};
        QTest::newRow("v2-quad") << "v2-quad" << imu + twoSusp + QStringList{"suspension.travelPercent3"}
                                 << customerOnly + timingOnly + QStringList{"suspension.travelPercent4"} << QStringList{};
        QTest::newRow("v3-quad") << "v3-quad" << imu + twoSusp + QStringList{"suspension.travelPercent3"}
                                 << customerOnly + timingOnly + QStringList{"suspension.travelPercent4"} << QStringList{};
        QTest::newRow("pro8") << "pro8"
                              << imu + twoSusp
                                     + QStringList{"heartRate", "cyclingPower", "cyclingCadence", "steering.angle1",
                                                   "steering.velocity1", "accelerometer.externalAcc100g1",
                                                   "accelerometer.externalAcc200g1"}
                              << customerOnly + timingOnly + QStringList{"steering.angle2"} << QStringList{};
        QTest::newRow("pro5-torvanesk") << "pro5-torvanesk"
                                        << imu + twoSusp + QStringList{"accelerometer.externalAcc100g1"}
                                        << customerOnly + QStringList{"accelerometer.externalAcc100g2"}
                                        << QStringList{};
        QTest::newRow("v3-quilmaret") << "v3-quilmaret" << imu + twoSusp + QStringList{"steering.angle1"}
                                      << customerOnly + timingOnly << QStringList{};
        QTest::newRow("v3-glov") << "v3-glov"
                                 << imu + twoSusp
                                        + QStringList{"accelerometer.externalAcc100g1", "accelerometer.externalAcc100g2",
                                                      "accelerometer.externalAcc100g3"}
                                 << customerOnly + QStringList{"accelerometer.externalAcc100g4", "steering.angle1"}
                                 << QStringList{};
        // Without a suspension sensor the views get one flat series.
        QTest::newRow("pro3-no-suspension")
            << "pro3-no-suspension" << imu << customerOnly + QStringList{"suspension.travelPercent2"}
            << QStringList{"suspension.travelPercent1", "suspension.velocity1", "suspension.wheelMm1"};
        QTest::newRow("pro-car") << "pro-car" << imu + twoSusp + QStringList{"suspension.travelPercent4"}
                                 << customerOnly << QStringList{};
        QTest::newRow("pro-quad") << "pro-quad" << imu + twoSusp + QStringList{"suspension.travelPercent3"}
                                  << customerOnly << QStringList{};
        QTest::newRow("chr-v10") << "chr-v10"
                                 << QStringList{"speed.speed1", "heartRate", "trigger.signal", "trigger.times",
                                                "trigger.laps"}
                                 << customerOnly + QStringList{"suspension.travelPercent1"} << QStringList{};
        QTest::newRow("chr-v11") << "chr-v11"
                                 << QStringList{"speed.speed1", "heartRate", "cyclingPower", "trigger.signal",
                                                "trigger.times", "trigger.laps"}
                                 << customerOnly + QStringList{"suspension.travelPercent1"} << QStringList{};
        QTest::newRow("calderun") << "calderun"
                                  << imu + twoSusp + customerOnly
                                         + QStringList{"pressure.pressure2", "accelerometer.externalImuAccX2",
                                                       "accelerometer.externalImuAccTotal2"}
                                  << timingOnly << QStringList{};
    }
    void computedSeries()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(QStringList, flat);
        const Inspection &inspection = inspected(kind);
        QCOMPARE(inspection.exitCode, 0);
        const QJsonObject series = inspection.document.value("series").toObject();
        for (const QString &name : present)
            QVERIFY2(series.value(name).toObject().value("length").toInt() > 0, qPrintable(name));
        for (const QString &name : absent) {
            QVERIFY2(series.contains(name), qPrintable(name));
            QVERIFY2(series.value(name).toObject().value("length").toInt() == 0, qPrintable(name));
        }
        for (const QString &name : flat) {
            const QJsonObject summary = series.value(name).toObject();
            QVERIFY2(summary.value("length").toInt() > 0, qPrintable(name));
            QVERIFY2(summary.value("min").toDouble() == 0.0 && summary.value("max").toDouble() == 0.0, qPrintable(name));
        }
    }

    // Over every loaded kind: no series holds a NaN or an infinity, a sensor without data gives
    // no computed series and a counted one with data does, every spectrum has its frequency
    // axis, and no whole-run figure is infinite (NaN stands for an average of no sample).
    void seriesAreSound_data()
    {
        QTest::addColumn<QString>("kind");
        for (const KindInfo &info : kinds()) {
            if (!info.hostile && preset(info.name).container != Container::Open)
                QTest::newRow(qPrintable(info.name)) << info.name;
        }
    }
    void seriesAreSound()
    {
        QFETCH(QString, kind);
        const Inspection &inspection = inspected(kind);
        QCOMPARE(inspection.exitCode, 0);
        const QJsonObject series = inspection.document.value("series").toObject();
        QVERIFY(series.size() > 200);
        QVERIFY2(firstUnsound(inspection.document).isEmpty(), qPrintable(firstUnsound(inspection.document)));

        const QJsonArray channels = inspection.document.value("channels").toArray();
        for (const Source &source : kSources) {
            if (channels.at(source.channel).toObject().value("length").toInt() == 0)
                QVERIFY2(series.value(source.series).toObject().value("length").toInt() == 0, source.series);
        }

        for (const char *spectrum : {"travel", "velocity", "acceleration"}) {
            for (int i = 1; i <= 4; ++i) {
                const QString name = QStringLiteral("fft.%1Spectrum%2").arg(spectrum).arg(i);
                const QString axis = QStringLiteral("fft.%1Axis%2").arg(spectrum).arg(i);
                QCOMPARE(series.value(name).toObject().value("length"), series.value(axis).toObject().value("length"));
            }
        }
        const QJsonObject statistics = inspection.document.value("statistics").toObject();
        QVERIFY(statistics.contains("suspension"));

        // A suspension the run counts, with data and geometry, gives every travel series and
        // its spectra; a counted wheel-speed sensor with data gives speed and distance.
        const QJsonObject suspension = statistics.value("suspension").toObject();
        const int suspCount = statistics.value("fft").toObject().value("suspCount").toInt();
        for (int i = 0; i < suspCount; ++i) {
            if (channels.at(5 + i).toObject().value("length").toInt() == 0
                || suspension.value("maxTravels").toArray().at(i).toDouble() <= 0.0
                || suspension.value("sensorLengths").toArray().at(i).toDouble() <= 0.0)
                continue;
            for (const char *name : {"suspension.travelPercent", "suspension.travelMm", "suspension.wheelPercent",
                                     "suspension.wheelMm", "suspension.velocity", "suspension.wheelVelocity",
                                     "suspension.acceleration", "fft.travelSpectrum", "fft.velocitySpectrum",
                                     "fft.accelerationSpectrum"}) {
                const QString key = QString::fromLatin1(name) + QString::number(i + 1);
                QVERIFY2(series.value(key).toObject().value("length").toInt() > 0, qPrintable(key));
            }
        }
        const int speedCount = inspection.document.value("counts").toArray().at(2).toInt();
        for (int i = 0; i < speedCount; ++i) {
            if (channels.at(13 + i).toObject().value("length").toInt() == 0)
                continue;
            const QString speed = QStringLiteral("speed.speed%1").arg(i + 1);
            const QString distance = QStringLiteral("speed.distance%1").arg(i + 1);
            QVERIFY2(series.value(speed).toObject().value("length").toInt() > 0, qPrintable(speed));
            // The timing device records the speed; it gives no distance.
            const bool timing = inspection.document.value("deviceType").toInt() == RunInformations_NS::Zuroza;
            QCOMPARE(series.value(distance).toObject().value("length").toInt() > 0, !timing);
        }
    }

    // A ride's whole-run figures: travel inside its bounds, a moving wheel, a GPS track.
    void wholeRunStatistics()
    {
        const Inspection &inspection = inspected(QStringLiteral("v3-mtb"));
        const QJsonObject statistics = inspection.document.value("statistics").toObject();
        const QJsonObject suspension = statistics.value("suspension").toObject();
        const QJsonArray percentMax = suspension.value("suspPercMax").toArray();
        QVERIFY(percentMax.at(0).toDouble() > 0.0);
        QVERIFY(percentMax.at(0).toDouble() <= 100.0);
        QVERIFY(suspension.value("suspPerc_95thPercentile").toArray().at(0).toDouble()
                <= percentMax.at(0).toDouble());
        QVERIFY(suspension.value("suspension").toObject().value("compressionMax").toArray().at(0).toDouble() > 0.0);
        QVERIFY(suspension.value("suspension").toObject().value("reboundMax").toArray().at(0).toDouble() < 0.0);
        QCOMPARE(statistics.value("fft").toObject().value("suspCount").toInt(), 2);
        QVERIFY(statistics.value("speed").toObject().value("totalDistance").toArray().at(0).toDouble() > 0.0);
        // The whole-run distance of the track is the last value of its distance series.
        const QJsonObject gps = statistics.value("gps").toObject();
        QVERIFY(gps.value("sampleStep").toInt() > 0);
        QVERIFY(gps.value("totalDistance").toDouble() > 0.0);
        QCOMPARE(gps.value("fullDistance").toDouble(), gps.value("totalDistance").toDouble());
        const QJsonObject brakes = statistics.value("brakes").toObject();
        QVERIFY(brakes.value("total").toArray().at(0).toDouble() > 0.0);
        QVERIFY(brakes.value("longest").toArray().at(0).toDouble() <= brakes.value("total").toArray().at(0).toDouble());
        // Spectra reach half the sampling rate.
        const QJsonObject series = inspection.document.value("series").toObject();
        QCOMPARE(series.value("fft.travelAxis1").toObject().value("max").toDouble(),
                 statistics.value("fft").toObject().value("samplingRate").toDouble() / 2);
        const QJsonArray rms = statistics.value("accelerometer").toObject().value("imuRms").toArray();
        QCOMPARE(rms.size(), 7);
        QVERIFY(rms.at(0).toDouble() > 0.0);
    }

    // The run model's statistics after the selection refresh over the whole run: all of
    // them, by name, the same figures as the channel objects' own whole-run statistics.
    void modelStatistics()
    {
        const Inspection &inspection = inspected(QStringLiteral("v3-mtb"));
        const QJsonObject model = inspection.document.value("model").toObject();
        QCOMPARE(model.size(), 126);
        QCOMPARE(model.value("timeFrom").toDouble(), 0.0);
        QVERIFY(model.value("timeTo").toDouble() > 0.0);
        QVERIFY(model.value("susp1VelocityMax").toDouble() > 0.0);
        QVERIFY(model.value("susp1VelocityMin").toDouble() < 0.0);
        const QJsonObject velocity =
            inspection.document.value("statistics").toObject().value("suspension").toObject().value("suspension").toObject();
        QCOMPARE(model.value("susp1CompressionMax").toDouble(), velocity.value("compressionMax").toArray().at(0).toDouble());
        QCOMPARE(model.value("susp2ReboundMax").toDouble(), velocity.value("reboundMax").toArray().at(1).toDouble());
        QVERIFY(model.value("frontBrakeTotalTime").toDouble() > 0.0);
        QVERIFY(model.value("gpsLatMin").toDouble() < model.value("gpsLatMax").toDouble());
        QVERIFY(model.value("gpsLatMin").toDouble() > -90.0);
        // Extents as [min, max]; suspensions 3 and 4 of a bike at their values at construction.
        QCOMPARE(model.value("positionDistMinMax").toArray().size(), 2);
        QCOMPARE(model.value("susp3VelocityMax").toDouble(), 0.0);
        QVERIFY(inspected(QStringLiteral("refused")).document.value("model").isNull());
    }

    // The run summary record as the load left it: the whole run's figures of the channel
    // objects, the name up to the first dot, axis figures and the four sections.
    void summaryRecord()
    {
        const Inspection &inspection = inspected(QStringLiteral("v3-mtb"));
        const QJsonObject summary = inspection.document.value("summary").toObject();
        const QJsonObject statistics = inspection.document.value("statistics").toObject();
        QCOMPARE(summary.value("runName").toString(), QStringLiteral("v3_mtb"));
        QVERIFY(summary.value("totalRunTime").toDouble() > 0.0);
        QCOMPARE(summary.value("gpsTotalDistance").toInt(),
                 int(statistics.value("gps").toObject().value("totalDistance").toDouble()));
        QCOMPARE(summary.value("sensorTotalDistance").toInt(),
                 int(statistics.value("speed").toObject().value("totalDistance").toArray().at(0).toDouble()));
        const QJsonArray rms = statistics.value("accelerometer").toObject().value("imuRms").toArray();
        QCOMPARE(summary.value("internalAccRmsTot").toDouble(), rms.at(0).toDouble());
        QCOMPARE(summary.value("internalAccRms").toObject().value("x").toDouble(), rms.at(1).toDouble());
        const QJsonArray sections = summary.value("suspWheelSection").toArray();
        QCOMPARE(sections.size(), 4);
        const QJsonObject suspension = statistics.value("suspension").toObject();
        QCOMPARE(sections.at(0).toObject().value("suspPercMax").toDouble(),
                 suspension.value("suspPercMax").toArray().at(0).toDouble());
        QCOMPARE(sections.at(1).toObject().value("suspTotalStrokeMm").toDouble(),
                 suspension.value("suspTotalStrokeMm").toArray().at(1).toDouble() / 1000.0);
        QCOMPARE(sections.at(0).toObject().value("brakeTotalTime").toDouble(),
                 statistics.value("brakes").toObject().value("total").toArray().at(0).toDouble());
        QVERIFY(sections.at(0).toObject().value("externalAccMin").toObject().contains("z"));
    }

    // The distribution objects: every series summarised, every column they serve with its row
    // count by its DataFields key, the selection series only with --selection.
    void distributions_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<bool>("selection");
        QTest::newRow("whole run") << "v3-mtb" << false;
        QTest::newRow("whole run and selection") << "selection" << true;
    }
    void distributions()
    {
        QFETCH(QString, job);
        QFETCH(bool, selection);
        const Inspection &inspection = inspected(job);
        QCOMPARE(inspection.exitCode, 0);
        const QJsonObject distributions = inspection.document.value("distributions").toObject();
        const QJsonObject series = distributions.value("series").toObject();
        const QJsonObject columns = distributions.value("columns").toObject();
        QCOMPARE(distributions.value("selection").toArray(),
                 selection ? (QJsonArray{0.25, 0.75}) : QJsonArray());
        QVERIFY(distributions.value("selection").isNull() != selection);

        // Every column is a DataFields key, 133 of them, none without its series.
        const QMetaEnum keys = QMetaEnum::fromType<DataFields::Enum>();
        QCOMPARE(columns.size(), 133);
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            bool known = false;
            keys.keyToValue(qPrintable(it.key()), &known);
            QVERIFY2(known, qPrintable(it.key()));
            QVERIFY2(it.value().toInt() >= 0, qPrintable(it.key()));
        }
        const auto rows = [&](const char *key) { return columns.value(QLatin1String(key)).toInt(); };
        const auto length = [&](const char *name) { return series.value(QLatin1String(name)).toObject().value("length").toInt(); };
        // A bike ride of two suspensions and two brakes, at the default resolutions.
        QCOMPARE(rows("PositionDistribution1"), 100);
        QCOMPARE(rows("PositionDistribution3"), 0);
        QCOMPARE(rows("VelocityDistribution_xAxis"), 160);
        QCOMPARE(rows("AccDistributionZ"), 64);
        QCOMPARE(rows("GyroDistributionX"), 25);
        QCOMPARE(rows("BrakesDistribution2"), 2); // on/off brakes: released, applied
        QCOMPARE(rows("SpeedDistribution_Gps"), 100);
        QCOMPARE(rows("SpeedDistribution1_Sensor"), 100);
        QCOMPARE(rows("CompressReboundStrokeLengthDist2"), 100);
        QCOMPARE(rows("DeepStrokeDistribution1"), 7);
        QCOMPARE(rows("PressureDistribution1"), 0);
        QCOMPARE(rows("ExternalAcc100gDistribution1"), 0);
        QCOMPARE(rows("IncrementalSuspension1"), int(rideSpec("v3-mtb").samples) - 1);
        QCOMPARE(rows("IncrementalAccX"), inspection.document.value("series").toObject().value("accelerometer.internalAccTime").toObject().value("length").toInt() - 1);
        QVERIFY(rows("SuspCompressReboundLengthAbs1") > 10);
        QCOMPARE(rows("SuspCompressReboundMaxVelocity1"), rows("SuspCompressReboundLengthAbs1"));
        QCOMPARE(rows("SuspCompressReboundLengthAbs1"), length("stroke.strokeLengths1"));
        for (const char *key : {"PositionDistribution1_Selection", "VelocityDistribution2_Selection",
                                "CompressReboundStrokeLengthDist1_Selection", "DeepStrokeDistribution1_Selection",
                                "BrakesDistribution1_Selection", "AccDistributionX_Selection",
                                "GyroDistributionZ_Selection"}) {
            QVERIFY2((rows(key) > 0) == selection, key);
        }
        // The heights of a histogram scaled by its bin count average 1.
        QCOMPARE(series.value("position.runValues1").toObject().value("mean").toDouble(), 1.0);
        if (selection)
            QCOMPARE(series.value("position.selectionValues2").toObject().value("mean").toDouble(), 1.0);
    }

    // Every column of the table model with its row count, which is the length of the series
    // its owner computed.
    void columns()
    {
        const Inspection &inspection = inspected(QStringLiteral("v3-mtb"));
        QCOMPARE(inspection.exitCode, 0);
        const QJsonObject columns = inspection.document.value("columns").toObject();
        const QJsonObject series = inspection.document.value("series").toObject();
        const QMetaEnum keys = QMetaEnum::fromType<DataFields::Enum>();
        QCOMPARE(columns.size(), 254);
        for (int key = 0; key < 254; ++key)
            QVERIFY2(columns.value(QLatin1String(keys.valueToKey(key))).toInt(-1) >= 0, keys.valueToKey(key));
        const auto rows = [&](const char *key) { return columns.value(QLatin1String(key)).toInt(); };
        const auto length = [&](const char *name) { return series.value(QLatin1String(name)).toObject().value("length").toInt(); };
        const int samples = int(rideSpec("v3-mtb").samples);
        QCOMPARE(rows("SuspensionTime"), samples);
        QCOMPARE(rows("Suspension2_mm"), samples);
        QCOMPARE(rows("Suspension3"), 0); // a bike has two suspensions
        QCOMPARE(rows("SuspensionVelocity1"), length("suspension.velocity1"));
        QCOMPARE(rows("HeartRateTime"), samples); // the run's time channel, with or without the sensor
        QCOMPARE(rows("GpsSpeed"), length("gps.fullSpeed"));
        QCOMPARE(rows("Latitude"), length("gps.latitude"));
        QVERIFY(rows("Latitude") < rows("GpsSpeed")); // decimated
        QCOMPARE(rows("InternalAccX"), length("accelerometer.internalAccX"));
        QCOMPARE(rows("Brake2"), length("brakes.chart2"));
        QCOMPARE(rows("SensorSpeed1"), length("speed.speed1"));
        QCOMPARE(rows("PositionDistribution1"), 100);
        QCOMPARE(rows("DistanceRun1"), 0); // no comparison computed
        QCOMPARE(rows("SuspensionFFT1"), length("fft.travelSpectrum1"));
    }

    void badSelection_data()
    {
        QTest::addColumn<QString>("job");
        QTest::newRow("a ratio beyond 1") << "bad selection";
        QTest::newRow("no TO") << "half a selection";
    }
    void badSelection()
    {
        QFETCH(QString, job);
        QCOMPARE(m_inspections[job].exitCode, 2);
    }

    // A lap definition is opened and applied on the main run: a start line far from the track
    // times no lap, so nothing is applied and no lap row made; an unknown mode loads nothing.
    void laps()
    {
        const QJsonObject laps = inspected(QStringLiteral("laps")).document.value("laps").toObject();
        QVERIFY(laps.value("loaded").toBool());
        QVERIFY(!laps.value("applied").toBool());
        QVERIFY(!laps.value("isOpenLap").toBool());
        QVERIFY(laps.value("laps").toArray().isEmpty());
        QVERIFY(laps.value("lapsAccumulated").toArray().isEmpty());
        const QJsonObject bad = inspected(QStringLiteral("bad laps")).document.value("laps").toObject();
        QVERIFY(!bad.value("loaded").toBool());
        QVERIFY(!bad.value("applied").toBool());
        QVERIFY(inspected(QStringLiteral("v3-mtb")).document.value("laps").isNull());
    }

    // A run compared with itself is level over its whole distance; shifted by a second, it is
    // behind all the way.
    void comparison()
    {
        const QJsonObject same = inspected(QStringLiteral("compare")).document.value("comparison").toObject();
        QVERIFY(same.value("loaded").toBool());
        QVERIFY(same.value("distance").toDouble() > 10);
        QCOMPARE(same.value("axisLength").toInt(), int(std::ceil(same.value("distance").toDouble())));
        QCOMPARE(same.value("deltaMin").toDouble(), 0.0);
        QCOMPARE(same.value("deltaMax").toDouble(), 0.0);
        const QJsonObject shifted = inspected(QStringLiteral("compare shifted")).document.value("comparison").toObject();
        QCOMPARE(shifted.value("shift").toInt(), 1000);
        QVERIFY(shifted.value("deltaLast").toDouble() > 0);
        QVERIFY(inspected(QStringLiteral("v3-mtb")).document.value("comparison").isNull());
    }

    // A second run the reader refuses is never compared: the first run stays and is not
    // compared with itself; the comparison says why, and the exit code that it failed.
    void refusedComparison_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing") << "compare missing" << "ERR_001";
        QTest::newRow("folder") << "compare folder" << "ERR_001";
        QTest::newRow("named pipe") << "compare pipe" << "ERR_001";
        QTest::newRow("suffix of another file") << "compare suffix" << "ERR_003";
    }
    void refusedComparison()
    {
        QFETCH(QString, job);
        QFETCH(QString, error);
        const Inspection &inspection = m_inspections[job];
        QCOMPARE(inspection.exitCode, 1);
        QVERIFY(inspection.document.value("loaded").toBool());
        QVERIFY(inspection.document.value("error").isNull());
        const QJsonObject comparison = inspection.document.value("comparison").toObject();
        QVERIFY(comparison.contains("loaded"));
        QVERIFY(!comparison.value("loaded").toBool());
        QVERIFY2(error.isEmpty() ? comparison.value("error").isNull() : comparison.value("error").toString().contains(error),
                 qPrintable(comparison.value("error").toString()));
        for (const char *figure : {"distance", "axisLength", "deltaMin", "deltaMax", "deltaLast"})
            QVERIFY2(!comparison.contains(QLatin1String(figure)), figure);
    }

    // The open mode loads nothing: it converts the run into a CSV file named after it, in the
    // folder given; without a folder the conversion is declined and the program says so.
    void openMode_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("written");
        QTest::newRow("open-v2") << "open-v2" << true;
        QTest::newRow("open-v3") << "open-v3" << true;
        QTest::newRow("open-pro") << "open-pro" << true;
        QTest::newRow("no folder") << "open declined" << false;
    }
    void openMode()
    {
        QFETCH(QString, kind);
        QFETCH(bool, written);
        const Inspection &inspection = m_inspections[kind];
        const QJsonObject &document = inspection.document;
        QCOMPARE(inspection.exitCode, written ? 0 : 1);
        QVERIFY(!document.value("loaded").toBool());
        QVERIFY(document.value("statistics").isNull());
        const QJsonObject csv = document.value("csv").toObject();
        QCOMPARE(csv.value("written").toBool(), written);
        if (!written) {
            QCOMPARE(csv.value("proposedName").toString(), QStringLiteral("declined"));
            QVERIFY(csv.value("path").isNull());
            return;
        }
        QCOMPARE(csv.value("proposedName").toString(), fixtureName(kind));
        const QString path = csv.value("path").toString();
        QCOMPARE(QFileInfo(path).dir().absolutePath(), QDir(m_dir.filePath("csv-" + kind)).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A header line and one line per record the mode keeps.
        QVERIFY(file.readAll().count('\n') > 100);
    }

    // A series is summarised over its finite samples; NaN and infinities are counted, and a
    // single non-finite figure is written as a text, never dropped or turned into null.
    void summaries_data()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<QString>("expected"); // compact JSON
        QTest::newRow("empty") << QVector<double>{} << R"({"length":0})";
        QTest::newRow("finite") << QVector<double>{2, -1, 5} << R"({"first":2,"length":3,"max":5,"mean":2,"min":-1,"nonFinite":0})";
        QTest::newRow("mixed") << QVector<double>{nan, 1, inf, 3, -inf}
                               << R"({"first":"nan","length":5,"max":3,"mean":2,"min":1,"nonFinite":3})";
        QTest::newRow("none finite") << QVector<double>{inf, nan}
                                     << R"({"first":"inf","length":2,"max":null,"mean":null,"min":null,"nonFinite":2})";
    }
    void summaries()
    {
        QFETCH(QVector<double>, values);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromUtf8(QJsonDocument(inspect::seriesSummary(values)).toJson(QJsonDocument::Compact)),
                 expected);
    }

    // A series held as integers is summarised to the very figures of a pass over its samples in
    // order (kept here as the oracle), past the sums doubles hold exactly too.
    void summariesOfNarrowSeries_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<int>("element");
        QTest::addColumn<bool>("quotient");
        const auto series = [](int n, auto value) {
            QVector<double> v(n);
            for (int i = 0; i < n; ++i)
                v[i] = value(i);
            return v;
        };
        const int int16 = int(StoredSeries::Element::Int16);
        const int int32 = int(StoredSeries::Element::Int32);
        QTest::newRow("16-bit, odd length") << series(100003, [](int i) { return double((i * 7919) % 65536 - 32768); })
                                            << int16 << false;
        QTest::newRow("16-bit, one sample") << QVector<double>{-32768} << int16 << false;
        QTest::newRow("16-bit, all equal") << series(4097, [](int) { return 7.0; }) << int16 << false;
        QTest::newRow("16-bit, read as a quotient") << series(9001, [](int i) { return double(i % 4096 - 2048); })
                                                    << int16 << true;
        QTest::newRow("32-bit, positions") << series(99999, [](int i) { return 450000000.0 + (i * 37) % 100000; })
                                           << int32 << false;
        QTest::newRow("32-bit, both signs") << series(5, [](int i) { return i % 2 ? -2147483648.0 : 2147483647.0; })
                                            << int32 << false;
        // Partial sums pass 2^53 here: in doubles they round, and so must the figures.
        QTest::newRow("32-bit, past exact sums") << series(4200001, [](int) { return 2147483647.0; }) << int32 << false;
    }
    void summariesOfNarrowSeries()
    {
        QFETCH(QVector<double>, values);
        QFETCH(int, element);
        QFETCH(bool, quotient);
        StoredSeries narrow = StoredSeries::narrowed(values);
        QCOMPARE(int(narrow.element()), element);
        if (quotient)
            narrow = StoredSeries::quotient(narrow, 3.0);
        // Today's pass: in sample order over the finite samples.
        const StoredSeries &read = narrow;
        const auto [minimum, maximum, sum, nonFinite] = passInOrder(read);
        const QJsonObject figures = inspect::seriesSummary(narrow);
        QCOMPARE(figures.value("length").toInt(), read.size());
        QCOMPARE(figures.value("nonFinite").toInt(), nonFinite);
        QCOMPARE(figures.value("first").toDouble(), read.at(0));
        QCOMPARE(figures.value("min").toDouble(), minimum);
        QCOMPARE(figures.value("max").toDouble(), maximum);
        // Bit for bit: QCOMPARE of doubles allows a tolerance.
        const double mean = figures.value("mean").toDouble();
        const double expectedMean = sum / (read.size() - nonFinite);
        QVERIFY2(std::memcmp(&mean, &expectedMean, sizeof mean) == 0,
                 qPrintable(QString::number(mean, 'g', 17) + " != " + QString::number(expectedMean, 'g', 17)));
    }

    // Series summarised side by side, a few in one pass, give the figures of a pass over each
    // alone in sample order (kept here as the oracle), whatever their forms and lengths. Each
    // series is written FORM LENGTH PATTERN: d doubles, n narrowed (16-bit, 32-bit or float as
    // the values allow), q a quotient and s a scaled series of narrowed values, h the first
    // third of a doubles series; w fractions, i small integers, l large integers, f floats,
    // x with NaN and infinities, z signed zeros, e every sample NaN. "=" repeats the series before.
    void summariesSideBySide_data()
    {
        QTest::addColumn<QStringList>("series");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("one empty") << QStringList{"d0w"};
        QTest::newRow("one, odd") << QStringList{"d4099w"};
        QTest::newRow("five of a length") << QStringList{"d5000w", "d5000x", "d5000w", "d5000z", "d5000w"};
        QTest::newRow("ends in different blocks") << QStringList{"d1025w", "d1023x", "d1w", "d2049w", "d3000z", "d7w"};
        QTest::newRow("block edges and empty") << QStringList{"d1024w", "d2048x", "d1025w", "d0w", "d1023z"};
        QTest::newRow("non-finite") << QStringList{"d3001x", "d2e", "d1e", "d4097x", "d999z"};
        QTest::newRow("forms mixed") << QStringList{"d3333w", "n3333i", "n3333f", "q3333i", "s3333i", "n3333l",
                                                    "h3333w", "q2049f", "s17l"};
        QTest::newRow("shared buffers") << QStringList{"d2500w", "=", "n2500i", "=", "d2500x", "=", "="};
    }
    void summariesSideBySide()
    {
        QFETCH(QStringList, series);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const auto values = [&](int n, QChar pattern) {
            QVector<double> v(n);
            for (int i = 0; i < n; ++i) {
                switch (pattern.toLatin1()) {
                case 'w': v[i] = std::sin(i * 0.37) * 123.456 + i * 1e-3; break;
                case 'i': v[i] = double((i * 7919) % 4001 - 2000); break;
                case 'l': v[i] = double(((i * 104729) % 2000001 - 1000000) * 1000); break;
                case 'f': v[i] = double(float(i % 97) * 0.25f - 3.5f); break;
                case 'x': v[i] = i % 13 == 0 ? nan : i % 29 == 1 ? inf : i % 31 == 2 ? -inf : i * 0.1 - 50.0; break;
                case 'z': v[i] = i % 3 == 0 ? -0.0 : i % 3 == 1 ? 0.0 : (i % 2 ? 1e-300 : 0.0); break;
                default: v[i] = nan; break;
                }
            }
            if (pattern == QLatin1Char('x') && n > 0)
                v[n - 1] = -inf;
            return v;
        };
        std::vector<StoredSeries> stored;
        for (const QString &spec : series) {
            if (spec == QLatin1String("=")) {
                stored.push_back(stored.back());
                continue;
            }
            const QChar form = spec.front();
            const int n = spec.mid(1, spec.size() - 2).toInt();
            const QVector<double> v = values(n, spec.back());
            switch (form.toLatin1()) {
            case 'n': stored.push_back(StoredSeries::narrowed(v)); break;
            case 'q': stored.push_back(StoredSeries::quotient(StoredSeries::narrowed(v), 3.0)); break;
            case 's': stored.push_back(StoredSeries::scaled(StoredSeries::narrowed(v), 0.7, 3.0)); break;
            case 'h': stored.push_back(StoredSeries(v).head(n / 3)); break;
            default: stored.push_back(StoredSeries(v)); break;
            }
        }
        // Today's summary of one series.
        const auto oracle = [](const StoredSeries &read) {
            QJsonObject out;
            out.insert("length", read.size());
            if (read.size() == 0)
                return out;
            const auto [minimum, maximum, sum, nonFinite] = passInOrder(read);
            const int finite = read.size() - nonFinite;
            out.insert("first", inspect::figure(read.at(0)));
            out.insert("nonFinite", nonFinite);
            out.insert("min", finite ? QJsonValue(minimum) : QJsonValue());
            out.insert("max", finite ? QJsonValue(maximum) : QJsonValue());
            out.insert("mean", finite ? QJsonValue(sum / finite) : QJsonValue());
            return out;
        };
        // Compact JSON writes the shortest text that reads back as the same double.
        const auto text = [](const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); };
        const QJsonArray together = inspect::summaries(stored);
        QCOMPARE(together.size(), int(stored.size()));
        for (size_t i = 0; i < stored.size(); ++i) {
            const QByteArray expected = text(oracle(stored[i]));
            QCOMPARE(text(together.at(int(i)).toObject()), expected);
            QCOMPARE(text(inspect::seriesSummary(stored[i])), expected);
        }
    }

    // Notes without travels are asked for; the answer is the file's own figures, so the run
    // loads with empty travel series and nothing infinite or NaN anywhere. Completed notes are
    // written back by the application: never into the inspected file.
    void missingNotes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("asked");
        QTest::newRow("V3 travels 0") << "bad-zero-travels" << true;
        QTest::newRow("V2 travels 0") << "bad-v2-zero-travels" << true;
        QTest::newRow("front wheel travel filled") << "bad-front-wheel-travel" << false;
    }
    void missingNotes()
    {
        QFETCH(QString, kind);
        QFETCH(bool, asked);
        const Inspection &inspection = inspected(kind);
        QCOMPARE(inspection.exitCode, 0);
        const QJsonObject &document = inspection.document;
        const QJsonValue question = document.value("notes").toObject().value("missingNotesAsked");
        QCOMPARE(question.isObject(), asked);
        const QJsonObject series = document.value("series").toObject();
        QVERIFY2(firstUnsound(document).isEmpty(), qPrintable(firstUnsound(document)));
        if (asked) {
            QCOMPARE(question.toObject().value("SuspTravel1").toDouble(), 0.0);
            for (const char *name : {"suspension.travelPercent1", "suspension.travelMm1", "suspension.wheelMm1",
                                     "suspension.travelPercent2"})
                QVERIFY2(series.value(name).toObject().value("length").toInt() == 0, name);
        } else {
            // The front wheel travel is taken from the fork's.
            const QJsonObject front = document.value("notes").toObject().value("suspWheelSection").toArray()
                                          .at(0).toObject();
            QCOMPARE(front.value("wheelTravel").toDouble(), front.value("suspTravel").toDouble());
            QVERIFY(series.value("suspension.travelPercent1").toObject().value("length").toInt() > 0);
        }
        QFile file(QDir(m_dir.path()).filePath(fixtureName(kind) + QStringLiteral(".jol")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == m_bytes.value(kind));
    }

    // The private copy of the inspected file holds its bytes and permissions, as QFile::copy's
    // (kept here as the oracle) does, at every length around the copy's blocks.
    void copiedFile_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("empty") << qint64(0) << false;
        QTest::newRow("one byte") << qint64(1) << false;
        QTest::newRow("odd, under a block") << qint64(4097) << false;
        QTest::newRow("a block and one") << qint64((1 << 20) + 1) << false;
        QTest::newRow("blocks, odd") << qint64(3 * (1 << 20) + 12345) << false;
        QTest::newRow("read-only") << qint64(70001) << true;
    }
    void copiedFile()
    {
        QFETCH(qint64, size);
        QFETCH(bool, readOnly);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray bytes(int(size), Qt::Uninitialized);
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 131 + i / 4099) & 0xff);
        const QString source = dir.filePath(QStringLiteral("run.jol"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), size);
        file.close();
        if (readOnly)
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));

        const QString oracle = dir.filePath(QStringLiteral("oracle.jol"));
        QVERIFY(QFile::copy(source, oracle));
        const QString copy = dir.filePath(QStringLiteral("copy.jol"));
        QString error;
        QVERIFY2(inspect::copyFile(source, copy, &error), qPrintable(error));
        QFile copied(copy);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QVERIFY(copied.readAll() == bytes);
        QCOMPARE(QFile::permissions(copy), QFile::permissions(oracle));

        // An existing file is never overwritten, and a missing source copies nothing.
        QVERIFY(!inspect::copyFile(source, oracle, &error));
        QVERIFY(!error.isEmpty());
        QFile kept(oracle);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll() == bytes);
        error.clear();
        const QString nowhere = dir.filePath(QStringLiteral("nowhere.jol"));
        QVERIFY(!inspect::copyFile(dir.filePath(QStringLiteral("missing.jol")), nowhere, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(nowhere));
    }

    // Every damaged variant is read whole, read with the warning that it is incomplete, or
    // refused with its reason and exit code 1: never a run of no record, never a failure
    // without a word.
    void damagedVariants_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("open");
        for (const Variant &variant : damagedVariantsOfEveryKind())
            QTest::newRow(qPrintable(variant.name)) << variant.name << variant.open;
    }
    void damagedVariants()
    {
        QFETCH(QString, name);
        QFETCH(bool, open);
        const Inspection &inspection = m_inspections[QStringLiteral("damaged ") + name];
        const QJsonObject &document = inspection.document;
        QVERIFY2(!document.isEmpty(), inspection.errors.right(2000).constData());
        const QJsonValue error = document.value("error");
        const bool incomplete = error.toString().contains(QStringLiteral(" is incomplete: it ends at byte "));
        const bool refused = QRegularExpression(QStringLiteral("^ERR_\\d+$")).match(error.toString()).hasMatch();
        const int records = document.value("channels").toArray().at(0).toObject().value("length").toInt();
        if (inspection.exitCode == 1) {
            QVERIFY2(refused, qPrintable(error.toString()));
            QVERIFY(!document.value("loaded").toBool());
            return;
        }
        QCOMPARE(inspection.exitCode, 0);
        QVERIFY2(error.isNull() || incomplete, qPrintable(error.toString()));
        if (open) {
            QVERIFY(document.value("csv").toObject().value("written").toBool());
            return;
        }
        QVERIFY(document.value("loaded").toBool());
        QVERIFY2(records > 0, qPrintable(QString::number(records)));
    }

    void refused_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("error");
        QTest::newRow("suffix in capitals") << "refused" << "ERR_003";
        QTest::newRow("unknown run mode") << "unknown mode" << "ERR_001";
        QTest::newRow("missing") << "main missing" << "ERR_001";
        QTest::newRow("folder") << "main folder" << "ERR_001";
        QTest::newRow("named pipe") << "main pipe" << "ERR_001";
        QTest::newRow("suffix of another file") << "main suffix" << "ERR_003";
    }
    void refused()
    {
        QFETCH(QString, job);
        QFETCH(QString, error);
        const Inspection &inspection = m_inspections[job];
        QCOMPARE(inspection.exitCode, 1);
        QVERIFY2(error.isEmpty() ? inspection.document.value("error").isNull()
                                 : inspection.document.value("error").toString().contains(error),
                 qPrintable(inspection.document.value("error").toString()));
        QVERIFY(!inspection.document.value("loaded").toBool());
        QVERIFY(inspection.document.value("statistics").isNull());
        QVERIFY(inspection.document.value("distributions").isNull());
        // Nothing was read, so every computed series is empty.
        const QJsonObject series = inspection.document.value("series").toObject();
        QVERIFY(!series.isEmpty());
        for (auto it = series.begin(); it != series.end(); ++it)
            QVERIFY2(it.value().toObject().value("length").toInt() == 0, qPrintable(it.key()));
    }
};

QTEST_GUILESS_MAIN(TestInspect)
#include "tst_inspect.moc"

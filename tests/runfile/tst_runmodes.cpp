/*
 * Writes run files from RunSpec presets, reads them through the real RunController and compares
 * store channels, presence flags, counts, chart flags and CppUiLogic with what the same spec says.
 * SampleSource replays a spec field by field, so a test mainly has to state which field feeds
 * which channel. Most tests read into the comparison run. Open-mode files become a CSV file
 * instead and are read on a pool thread, with their prompts answered from a script. A later group
 * decodes one file twice, record by record and side by side over its mapping, and demands the same
 * bytes. Runs and singletons outlive a test, so several checks compare a state before and after a
 * read.
 */
#include "support/seriestest.h"
#include "channels/brakesdata.h"
#include "core/functions.h"
#include "core/chartsvisibmgr.h"
#include "core/cppuilogic.h"
#include "core/featuresmanager.h"
#include "app/jol.h"
#include "jolgen/jolgen.h"
#include "runfile/calderun.h"
#include "runfile/headerdatamanager.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "runfile/runinformations.h"
#include "runfile/runmode_open.h"
#include "runfile/runmode_zuroza.h"
#include "runfile/runmodebase.h"
#include "support/appfixture.h"
#include "support/readends.h"
#include "support/queuedspy.h"
#include "support/scriptedprompts.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMetaProperty>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QThreadPool>
#include <QtEndian>
#include <QtTest>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/resource.h>

using namespace jolgen;
using C = RunController;

namespace {
// Every field of a generated run, one series per field in record order.
QVector<QVector<double>> fieldSeries(const RunSpec &spec)
{
    SampleSource source(spec);
    // Sized before the first record, so a spec without records still gives one empty series per
    // field and callers can index it.
    QVector<QVector<double>> series(source.fields().size());
    while (source.next()) {
        for (int k = 0; k < series.size(); ++k)
            series[k].append(source.value(k));
    }
    return series;
}

// The position of a field depends on the record layout, so the tests look it up by name. Callers
// pass the result straight to at(), which means the name has to exist in the layout of the spec.
int fieldIndex(const RunSpec &spec, const QString &name)
{
    SampleSource source(spec);
    for (int k = 0; k < source.fields().size(); ++k) {
        if (source.fields().at(k).name == name)
            return k;
    }
    return -1;
}

// Channel 0 as the reader leaves it: seconds, rebased to the first record.
QVector<double> rebasedTime(const QVector<double> &milliseconds)
{
    // Each time is divided before the subtraction, as the store holds it: (ms - first) / 1000 can
    // round to another last bit, and vectors are compared exactly. With records at 12000 and 12002
    // ms the second entry is 12.002 - 12.0. An empty input skips the loop and so does not reach
    // first().
    QVector<double> out;
    for (double ms : milliseconds)
        out.append(ms / 1000.0 - milliseconds.first() / 1000.0);
    return out;
}

// Store channels of the fields every V3-layout record shares.
const QHash<QString, int> &commonChannels()
{
    // Built on first use. The keys are field names as SampleSource gives them; vehicle() looks
    // each one up with fieldIndex, for V2 records too, since the position differs from layout to
    // layout.
    static const QHash<QString, int> map{
        {"accX", C::AccX},         {"accY", C::AccY},           {"accZ", C::AccZ},         {"gyroX", C::GyroX},
        {"gyroY", C::GyroY},       {"gyroZ", C::GyroZ},         {"latitude", C::Latitude}, {"longitude", C::Longitude},
        {"altitude", C::Altitude}, {"gpsSpeed", C::GpsSpeed}};
    return map;
}

// Takes the names from the meta-object, so a chart flag added to the class is watched without a
// change here. A test then fails if a run raises it unexpectedly.
QStringList chartFlagNames()
{
    QStringList names;
    const QMetaObject *meta = ChartsVisibMgr::instance()->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        if (meta->property(i).type() == QVariant::Bool)
            names.append(QString::fromLatin1(meta->property(i).name()));
    }
    return names;
}

// Sorted, to be compared with a list that went through sorted().
QStringList raisedChartFlags()
{
    QStringList on;
    for (const QString &name : chartFlagNames()) {
        if (ChartsVisibMgr::instance()->property(qPrintable(name)).toBool())
            on.append(name);
    }
    on.sort();
    return on;
}

// Expected flags are joined from a base list and the additions of a row, in no special order.
// Sorting and dropping repeats makes them comparable with raisedChartFlags().
QStringList sorted(QStringList list)
{
    list.sort();
    list.removeDuplicates();
    return list;
}

// Limits the size of the files the process writes while it lives; a write past the limit
// fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    // Lowers only the soft limit. The hard limit stays as it was, so the destructor can raise the
    // soft one again without special rights.
    explicit FileSizeLimit(qint64 bytes)
    {
        m_set = getrlimit(RLIMIT_FSIZE, &m_before) == 0;
        // Ignored before the limit is lowered: a write by another thread between the two steps
        // would otherwise end the process.
        m_previousAction = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_before;
        limited.rlim_cur = rlim_t(bytes);
        // Skipped when the old limit could not be read, as there would be nothing to restore.
        // m_set stays true only when both calls worked.
        m_set = m_set && setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // Undoes the steps in reverse. If the signal went back to its old action first, a write past
    // the still lowered limit could end the process.
    ~FileSizeLimit()
    {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_before);
        signal(SIGXFSZ, m_previousAction);
    }
    // A copy would restore the limit and the signal a second time, possibly while another object
    // still relies on them.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    // Callers check this first: without a limit the write would succeed, and the test would have
    // no failure to look at.
    bool isSet() const { return m_set; }

private:
    rlimit m_before{};
    void (*m_previousAction)(int) = SIG_DFL;
    bool m_set = false;
};

// The fixed start of the message for a failed read; the code and a line break follow it.
const QString ReadError = QStringLiteral(
    "Error while reading the run, please contact your administrator for further informations.\nError code : ");

} // namespace

// Reads generated files of every non-bike run mode through the real reader and checks the
// raw store, the presence flags and counts, the chart flags and the UI-logic facts.
class TestRunModes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Numbers run files and CSV files from one counter, so no name is used twice: a spec written
    // as run1 converts to out2.csv. fileShrinkingDuringTheRead relies on two conversions in a row
    // getting neighbouring numbers.
    int m_fileIndex = 0;
    // Answers the open mode's CSV question like a user would; any other prompt must be expected.
    ScriptedPrompts m_prompts;
    // The open-mode files openFailedWriteLeavesNoFile reads, by their number of records and damage.
    QHash<QPair<int, int>, QString> m_failedWriteRuns;

    // The tests read into the comparison run unless their name says main run, so a store left by
    // one test is what the next one finds.
    RunData *data() const { return Jol::instance()->run()->comparData(); }
    RunController *controller() const { return data()->controller(); }
    CppUiLogic *ui() const { return CppUiLogic::instance(); }

    // Gives a new name unless baseName asks for a certain one. On failure it warns and returns an
    // empty path, and the read of that path then fails in the calling test.
    QString write(const RunSpec &spec, WriteResult *result = nullptr, const QString &baseName = QString())
    {
        QString error;
        const QString name = baseName.isEmpty() ? QStringLiteral("run%1").arg(++m_fileIndex) : baseName;
        const QString path = writeFixture(m_dir.path(), name, spec, result, &error);
        if (path.isEmpty())
            qWarning() << "fixture not written:" << error;
        return path;
    }

    // The read of a comparison run, waited for.
    void read(const QString &path) { QVERIFY(readComparisonRun(controller(), path)); }

    // A read on a pool thread that the test waits for (open-mode files, which the comparison
    // read refuses).
    bool readOnPool(const QString &path)
    {
        RunController *c = controller();
        // With no run on screen: a conversion then tells the shared singletons of the file it
        // converted (beside a run on screen it changes nothing of that run, singletons
        // included: the overlapping-opens and freshness-walk tests).
        data()->setIsOpen(false);
        const QUrl url = QUrl::fromLocalFile(path);
        // The run's next read, as the application starts every read of a run.
        bool decoded = false;
        // The lambda runs once the run is free for its next read. result() holds the calling
        // thread until the pool thread has decoded, so decoded is still alive when it is set, and
        // takeOverRead follows on the calling thread after the decoding.
        const bool ran = readWhenIdle(c->runData(), [c, url, &decoded] {
            decoded = QtConcurrent::run([c, url] { return c->readRunFile(url); }).result();
            // As the GUI thread does when the read's hand-over arrives.
            c->takeOverRead();
        });
        // True needs both: the read got its turn, and the file was decoded.
        return ran && decoded;
    }

    // A file that cannot be opened gives an empty text, so callers compare with text that is not
    // empty, or count lines.
    QString readCsv(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

    // Rewrites a run file with its bytes as `edit` leaves them; false when it cannot.
    static bool editFile(const QString &path, const std::function<void(QByteArray &)> &edit)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite))
            return false;
        // The whole file is held in memory while it is edited, and the write position is set back
        // to 0 afterwards, since reading left it at the end.
        QByteArray bytes = file.readAll();
        edit(bytes);
        // Written over the old content without cutting the file, so edit may keep the length or
        // add to it. If it shortened the bytes, the old tail would remain behind them.
        return file.seek(0) && file.write(bytes) == bytes.size();
    }

    // The bytes of the CSV an open-mode file converts to, over the mapped file side by side
    // (parallel) or record by record.
    // What the conversion tells (a file cut short says so) goes to told, the CSV file's name
    // left out.
    QByteArray convertedBytes(const QString &path, bool parallel, QStringList *told = nullptr)
    {
        // The CSV name is new for each call. Two conversions of the same run file therefore write
        // different files and cannot read each other's result.
        const QString csv = m_dir.filePath(QStringLiteral("out%1.csv").arg(++m_fileIndex));
        ScriptedPrompts prompts;
        prompts.answerEverySavePath(csv);
        prompts.acceptEveryTell();
        RunModeBase::setParallelDecoding(parallel);
        readOnPool(path);
        // The switch is static and holds for every later read in the process, so it goes back to
        // the value the other tests expect.
        RunModeBase::setParallelDecoding(true);
        if (told)
            *told = prompts.told().replaceInStrings(csv, QStringLiteral("CSV"));
        QFile file(csv);
        // An empty result can mean that no CSV was written, so a caller comparing two results has
        // to make sure that one of them holds text.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Reads an open-mode file answering the CSV question with csvPath; returns the CSV text.
    QString convert(const RunSpec &spec, const QString &baseName = QString())
    {
        // The run file comes first and takes its number before the CSV does. With a baseName
        // given, only the CSV uses up a number.
        const QString path = write(spec, nullptr, baseName);
        const QString csv = m_dir.filePath(QStringLiteral("out%1.csv").arg(++m_fileIndex));
        // Forgets earlier questions, so proposedCsvNames() and told() speak of this conversion
        // alone.
        m_prompts.clearAsked();
        m_prompts.expectSavePath(csv);
        m_prompts.expectTell();
        readOnPool(path);
        // The conversion ends naming the file it wrote.
        const QStringList told = m_prompts.told();
        if (told != QStringList{QStringLiteral("The CSV file was written to %1.").arg(QDir::toNativeSeparators(csv))})
            qWarning().noquote() << "told:" << told;
        // Text is returned only when exactly one message came and it ends with the CSV's path and
        // a full stop. Another outcome gives a null string, and the warning above shows what was
        // said instead.
        return told.size() == 1 && told.first().endsWith(QDir::toNativeSeparators(csv) + QLatin1Char('.')) ? readCsv(csv)
                                                                                                       : QString();
    }

    // The names the CSV question proposed since the last clearAsked().
    QStringList proposedCsvNames() const
    {
        // Prompts of other kinds are recorded in the same list, so only the save questions are
        // picked. An empty list means that the CSV question was not asked.
        QStringList names;
        for (const ScriptedPrompts::Asked &a : m_prompts.asked()) {
            if (a.kind == ScriptedPrompts::Kind::SavePath)
                names << a.file.proposedPath;
        }
        return names;
    }
    // The icon of the last message told.
    int lastToldIcon() const
    {
        // Reads the last recorded prompt of whatever kind, or -1 when there was none, so it is
        // called after a step that ends with a message.
        const QList<ScriptedPrompts::Asked> asked = m_prompts.asked();
        return asked.isEmpty() ? -1 : int(asked.last().icon);
    }

private Q_SLOTS:
    // The fixture folder is checked first, and the application is set up before data() is called,
    // which goes through the application's singleton.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
        // The decoders are read through the comparison run; what they tell the UI logic is
        // checked as the main run tells it.
        data()->header()->setMirrorsUiLogic(true);
    }
    void cleanupTestCase()
    {
        TestApp::releaseApp();
    }
    // Calculations a test started must not log from the pool once the test has ended: the test
    // log reads the current test for every message.
    void cleanup() { QTRY_VERIFY_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount() == 0, 120000); }

    // ---- Z3 ADO data section ------------------------------------------------------------

    void zado_data()
    {
        // A row gives the header of a unit and what should come of it. types and routes run in
        // parallel: entry i of routes is the store channel fed by the sensor type in entry i of
        // types.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QVector<int>>("types");      // sensor types of CH1..CH8
        QTest::addColumn<QString>("customer");
        QTest::addColumn<bool>("heartRate");
        QTest::addColumn<bool>("power");
        QTest::addColumn<int>("damage");
        QTest::addColumn<QVector<int>>("routes");     // store channel of CH1..CH8 (0: raw only)
        QTest::addColumn<QVector<int>>("counts");     // suspensions, brakes, speeds, 100 g, 200 g, steering
        QTest::addColumn<int>("suspCount");
        QTest::addColumn<QStringList>("charts");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("customRunType");

        // Channels of one family are numbered in a row, so s1 + 1 is suspension 2 and b1 + 1 is
        // brake 2.
        const int s1 = C::Suspension1, b1 = C::Brake1, sp1 = C::Speed1;
        // The flags of a unit with both cycling sensors. Rows that lack one spell out their list
        // instead.
        const QStringList base{"internalImu", "internalGPS", "heartRate", "cyclingPower", "cyclingCadence"};
        const int none = int(Damage::None);
        // The types 1 and 2 feed suspensions 1 and 2, 5 feeds brake 1, 21 feeds speed 1, and 0
        // leaves an input unassigned. This gives the counts 2, 1, 1 and then zeros.
        QTest::newRow("5CONN 1 2 5 21 0")
            << "KORVEN-V3-PRO-5CONN" << QVector<int>{1, 2, 5, 21, 0, 0, 0, 0} << "NULL" << true << true << none
            << QVector<int>{s1, s1 + 1, b1, sp1, 0, 0, 0, 0} << QVector<int>{2, 1, 1, 0, 0, 0} << 2
            << base + QStringList{"susp1", "susp2", "brake1", "speed1"} << "LSM6DSO" << "";
        // The counts say no suspension while suspCount says 1. With no suspension sensor the
        // interface is still told of one, and zado() expects suspension 1 to be filled with 1.0
        // for it.
        QTest::newRow("3CONN without suspension")
            << "KORVEN-V3-PRO-3CONN" << QVector<int>{5, 14, 21, 0, 0, 0, 0, 0} << "NULL" << true << true << none
            << QVector<int>{b1, b1 + 1, sp1, 0, 0, 0, 0, 0} << QVector<int>{0, 2, 1, 0, 0, 0} << 1
            << base + QStringList{"brake1", "brake2", "speed1"} << "LSM6DSO" << "";
        // Suspension 3 has its own channel and flag even when 1 and 2 are absent. One sensor is
        // found, so no filler is expected in suspension 1.
        QTest::newRow("suspension 3 alone")
            << "KORVEN-V3-PRO-3CONN" << QVector<int>{3, 0, 0, 0, 0, 0, 0, 0} << "NULL" << true << true << none
            << QVector<int>{s1 + 2, 0, 0, 0, 0, 0, 0, 0} << QVector<int>{1, 0, 0, 0, 0, 0} << 1
            << base + QStringList{"susp3"} << "LSM6DSO" << "";
        // The same expectations as in the first row, although three more inputs carry sensor
        // types: a unit with five connectors uses the first five. The raw channels of all eight
        // inputs are still compared.
        QTest::newRow("5CONN ignores CH6 to CH8")
            << "KORVEN-V3-PRO-5CONN" << QVector<int>{1, 2, 5, 21, 0, 3, 6, 22} << "NULL" << true << true << none
            << QVector<int>{s1, s1 + 1, b1, sp1, 0, 0, 0, 0} << QVector<int>{2, 1, 1, 0, 0, 0} << 2
            << base + QStringList{"susp1", "susp2", "brake1", "speed1"} << "LSM6DSO" << "";
        // Puts at least one input into each of the six families. The types 25, 33 and 49 feed the
        // first 100 g, 200 g and steering channels.
        QTest::newRow("8CONN every family")
            << "KORVEN-V3-PRO-8CONN" << QVector<int>{1, 2, 5, 10, 21, 25, 33, 49} << "NULL" << true << true << none
            << QVector<int>{s1, s1 + 1, b1, b1 + 1, sp1, C::ExtAcc100g1, C::ExtAcc200g1, C::Steering1}
            << QVector<int>{2, 2, 1, 1, 1, 1} << 2
            << base + QStringList{"susp1", "susp2", "brake1", "brake2", "speed1", "extAcc100g1", "extAcc200g1",
                                  "steering1"}
            << "LSM6DSO" << "";
        // Power and cadence appear together: both flags follow the power sensor, and the heart
        // rate flag follows its own.
        QTest::newRow("power without heart rate")
            << "KORVEN-V3-PRO-3CONN" << QVector<int>{1, 2, 21, 0, 0, 0, 0, 0} << "NULL" << false << true << none
            << QVector<int>{s1, s1 + 1, sp1, 0, 0, 0, 0, 0} << QVector<int>{2, 0, 1, 0, 0, 0} << 2
            << QStringList{"internalImu", "internalGPS", "cyclingPower", "cyclingCadence", "susp1", "susp2", "speed1"}
            << "LSM6DSO" << "";
        QTest::newRow("no cycling sensors")
            << "KORVEN-V3-PRO-3CONN" << QVector<int>{1, 2, 21, 0, 0, 0, 0, 0} << "NULL" << false << false << none
            << QVector<int>{s1, s1 + 1, sp1, 0, 0, 0, 0, 0} << QVector<int>{2, 0, 1, 0, 0, 0} << 2
            << QStringList{"internalImu", "internalGPS", "susp1", "susp2", "speed1"} << "LSM6DSO" << "";
        // For this customer the run carries the customer's name as its custom type and another IMU
        // chip is reported. The row "other customer" shows that an unlisted name changes neither.
        QTest::newRow("customer TORVANESK-0")
            << "KORVEN-V3-PRO-3CONN" << QVector<int>{1, 2, 21, 0, 0, 0, 0, 0} << "TORVANESK-0" << true << true
            << none << QVector<int>{s1, s1 + 1, sp1, 0, 0, 0, 0, 0} << QVector<int>{2, 0, 1, 0, 0, 0} << 2
            << base + QStringList{"susp1", "susp2", "speed1"} << "MPU6050" << "TORVANESK-0";
        QTest::newRow("customer QUILMARET-0")
            << "KORVEN-V3-PRO-3CONN" << QVector<int>{1, 2, 21, 0, 0, 0, 0, 0} << "QUILMARET-0" << true << true
            << none << QVector<int>{s1, s1 + 1, sp1, 0, 0, 0, 0, 0} << QVector<int>{2, 0, 1, 0, 0, 0} << 2
            << base + QStringList{"susp1", "susp2", "speed1"} << "MPU6050" << "QUILMARET-0";
        QTest::newRow("other customer")
            << "KORVEN-V3-PRO-3CONN" << QVector<int>{1, 2, 21, 0, 0, 0, 0, 0} << "FENNA-0" << true << true << none
            << QVector<int>{s1, s1 + 1, sp1, 0, 0, 0, 0, 0} << QVector<int>{2, 0, 1, 0, 0, 0} << 2
            << base + QStringList{"susp1", "susp2", "speed1"} << "LSM6DSO" << "";
        // Hostile header: 45 has no target, 60 is beyond the id space, the rest is beyond CH3.
        QTest::newRow("sensor types without data")
            << "KORVEN-V3-PRO-3CONN" << QVector<int>{1, 2, 21, 0, 0, 0, 0, 0} << "NULL" << true << true
            << int(Damage::SensorsWithoutData) << QVector<int>{s1, 0, 0, 0, 0, 0, 0, 0}
            << QVector<int>{1, 0, 0, 0, 0, 0} << 1 << base + QStringList{"susp1"} << "LSM6DSO" << "";
    }
    void zado()
    {
        QFETCH(QString, model);
        QFETCH(QVector<int>, types);
        QFETCH(QString, customer);
        QFETCH(bool, heartRate);
        QFETCH(bool, power);
        QFETCH(int, damage);
        QFETCH(QVector<int>, routes);
        QFETCH(QVector<int>, counts);
        QFETCH(int, suspCount);
        QFETCH(QStringList, charts);
        QFETCH(QString, chip);
        QFETCH(QString, customRunType);

        // The preset supplies the record layout, and the row replaces the header fields on top of
        // it.
        RunSpec spec = preset(QStringLiteral("pro5"));
        spec.model = model;
        for (int i = 0; i < 8; ++i)
            spec.sensorTypes[size_t(i)] = quint16(types.at(i));
        spec.customer = customer;
        spec.heartRateSensor = heartRate;
        spec.powerSensor = power;
        spec.damage = Damage(damage);
        spec.samples = 40;
        const QString path = write(spec);
        // Damage can change the header on its way to the file. What is expected has to come from
        // the spec as written, not from the row.
        const RunSpec written = effectiveSpec(spec);

        // Announced before the read, because a message that was to be ignored and does not come
        // fails the test. It is due when no input feeds suspensions 1 to 3.
        if (!routes.contains(C::Suspension1) && !routes.contains(C::Suspension1 + 1)
            && !routes.contains(C::Suspension1 + 2))
            QTest::ignoreMessage(QtInfoMsg, "No suspension sensor found");
        // Looks at the written types, since the row's own list has no 60: the damage puts it
        // there.
        if (written.sensorTypes[2] == 60)
            QTest::ignoreMessage(QtWarningMsg, "Error while configuring the sensor");
        QSignalSpy loaded(controller(), &RunController::fileLoaded);
        // read() records a failure but returns here all the same, so the checks below run even
        // after a read that went wrong.
        read(path);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(controller()->fwVersion_E(), int(RunInformations_NS::V3_X_PRO));

        const QVector<QVector<double>> fields = fieldSeries(written);
        const int n = int(written.samples);
        // Fields: time, CH1..CH8, IMU, GPS, trigger, heart rate, power, cadence.
        QCOMPARE(controller()->channel(C::Time).toVector(), rebasedTime(fields.at(0)));
        // One series per store channel, empty at first. A channel that no input feeds stays empty
        // here and must then be empty in the store.
        QVector<QVector<double>> expected(C::ChannelCount);
        for (int ch = 0; ch < 8; ++ch) {
            QCOMPARE(controller()->channel(C::RawCh1 + ch).toVector(), fields.at(1 + ch));
            // A route of 0 means that the samples are to be found in the raw channel and nowhere
            // else.
            if (routes.at(ch) != 0)
                expected[routes.at(ch)] += fields.at(1 + ch);
        }
        // The filler for a run without a suspension sensor: 1.0 for each of the 40 records. The
        // rows fed through suspension 1 or suspension 3 also have a suspCount of 1 but get no
        // filler.
        if (suspCount == 1 && !routes.contains(C::Suspension1) && !routes.contains(C::Suspension1 + 2))
            expected[C::Suspension1] = QVector<double>(n, 1.0);
        // Covers the sensor channels below the raw ones. The six IMU channels lie within this
        // range and are skipped, because they come from fields of their own and are compared next.
        for (int c = C::Suspension1; c < C::RawCh1; ++c) {
            if (c >= C::AccX && c <= C::GyroZ)
                continue;
            QVERIFY2(controller()->channel(c) == expected.at(c), qPrintable(QStringLiteral("store channel %1").arg(c)));
        }
        // Field 9 is the first behind the time and the eight connectors. Six IMU fields follow, so
        // GPS begins at 15 and the trigger is field 19.
        for (int axis = 0; axis < 6; ++axis)
            QCOMPARE(controller()->channel(C::AccX + axis).toVector(), fields.at(9 + axis));
        for (int g = 0; g < 4; ++g)
            QCOMPARE(controller()->channel(C::Latitude + g).toVector(), fields.at(15 + g));
        QCOMPARE(controller()->channel(C::ExternalTrigger).toVector(), fields.at(19));
        QCOMPARE(controller()->channel(C::HeartRate).toVector(), fields.at(20));
        QCOMPARE(controller()->channel(C::CyclingPower).toVector(), fields.at(21));
        QCOMPARE(controller()->channel(C::Cadence).toVector(), fields.at(22));

        // In the order in which the counts column lists its six numbers.
        const QVector<int> families{C::SuspensionCount, C::BrakeCount,      C::SpeedCount,
                                    C::ExtAcc100gCount, C::ExtAcc200gCount, C::SteeringCount};
        for (int f = 0; f < families.size(); ++f)
            QCOMPARE(controller()->count(families.at(f)), counts.at(f));
        QCOMPARE(ui()->suspCount(), suspCount);
        QCOMPARE(ui()->productName(), written.model);
        QCOMPARE(ui()->customRunType(), customRunType);
        QCOMPARE(controller()->imuChip(), chip);
        // The whole set is compared, so a flag left over from the row before fails as much as one
        // that is not raised.
        QCOMPARE(raisedChartFlags(), sorted(charts));
        QVERIFY(!controller()->hasCalibration());
    }

    // Inputs naming sensors that share one store channel: the first input feeds it alone, the
    // others are announced once each and keep only their raw channel.
    void zadoDuplicateSlots_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QVector<int>>("types");    // sensor types of CH1..CH8
        QTest::addColumn<QVector<int>>("routes");   // store channel fed by CH1..CH8 (0: raw only)
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QVector<int>>("counts");   // suspensions, brakes, speeds, 100 g, 200 g, steering
        QTest::addColumn<QString>("brakeKind");     // kind of brake 1, empty: not checked

        const int s1 = C::Suspension1, b1 = C::Brake1, sp1 = C::Speed1;
        // The places are the type, the input that is ignored and the input that feeds the channel.
        // The first row therefore expects type 1 of CH2 against CH1.
        const QString text = QStringLiteral("Sensor type %1 of CH%2 feeds the same channel as CH%3: its samples are ignored");
        // CH2 repeats CH1 and is left out, while CH3 still feeds suspension 2. A repeat does not
        // shift the inputs behind it, and the count is 2, not 3.
        QTest::newRow("suspension 1 twice")
            << "KORVEN-V3-PRO-3CONN" << QVector<int>{1, 1, 2, 0, 0, 0, 0, 0}
            << QVector<int>{s1, 0, s1 + 1, 0, 0, 0, 0, 0} << QStringList{text.arg(1).arg(2).arg(1)}
            << QVector<int>{2, 0, 0, 0, 0, 0} << "";
        // The brake keeps the kind of the sensor that feeds it.
        QTest::newRow("brake 1 digital, then analog")
            << "KORVEN-V3-PRO-3CONN" << QVector<int>{1, 5, 9, 0, 0, 0, 0, 0}
            << QVector<int>{s1, b1, 0, 0, 0, 0, 0, 0} << QStringList{text.arg(9).arg(3).arg(2)}
            << QVector<int>{1, 1, 0, 0, 0, 0} << "DIGITAL";
        // The types 17, 13, 9 and 5 are four kinds of sensor for the same brake. CH2 comes first
        // and wins, so each of the six inputs after it gets a warning that names CH2.
        QTest::newRow("brake 1 on every input")
            << "KORVEN-V3-PRO-8CONN" << QVector<int>{1, 17, 13, 9, 5, 9, 13, 17}
            << QVector<int>{s1, b1, 0, 0, 0, 0, 0, 0}
            << QStringList{text.arg(13).arg(3).arg(2), text.arg(9).arg(4).arg(2), text.arg(5).arg(5).arg(2),
                           text.arg(9).arg(6).arg(2),  text.arg(13).arg(7).arg(2), text.arg(17).arg(8).arg(2)}
            << QVector<int>{1, 1, 0, 0, 0, 0} << "HALTRIVE";
        // The two inputs do not have to be neighbours: CH4 is matched with CH1 across a suspension
        // and an unassigned input.
        QTest::newRow("wheel speed after another input")
            << "KORVEN-V3-PRO-5CONN" << QVector<int>{21, 1, 0, 21, 2, 0, 0, 0}
            << QVector<int>{sp1, s1, 0, 0, s1 + 1, 0, 0, 0} << QStringList{text.arg(21).arg(4).arg(1)}
            << QVector<int>{2, 0, 1, 0, 0, 0} << "";
        // Steering 2 configures nothing but is stored: it is a slot like any other.
        QTest::newRow("steering 2 twice")
            << "KORVEN-V3-PRO-3CONN" << QVector<int>{1, 50, 50, 0, 0, 0, 0, 0}
            << QVector<int>{s1, C::Steering1 + 1, 0, 0, 0, 0, 0, 0} << QStringList{text.arg(50).arg(3).arg(2)}
            << QVector<int>{1, 0, 0, 0, 0, 0} << "";
        // Types that feed no channel share nothing.
        QTest::newRow("unassigned and slotless types repeated")
            << "KORVEN-V3-PRO-5CONN" << QVector<int>{1, 0, 0, 45, 45, 0, 0, 0}
            << QVector<int>{s1, 0, 0, 0, 0, 0, 0, 0} << QStringList() << QVector<int>{1, 0, 0, 0, 0, 0} << "";
        // Only CH1..CHn of the unit count: a repeat beyond them is no duplicate.
        QTest::newRow("repeat beyond the unit's inputs")
            << "KORVEN-V3-PRO-3CONN" << QVector<int>{1, 2, 21, 1, 2, 21, 1, 2}
            << QVector<int>{s1, s1 + 1, sp1, 0, 0, 0, 0, 0} << QStringList() << QVector<int>{2, 0, 1, 0, 0, 0} << "";
    }
    void zadoDuplicateSlots()
    {
        QFETCH(QString, model);
        QFETCH(QVector<int>, types);
        QFETCH(QVector<int>, routes);
        QFETCH(QStringList, warnings);
        QFETCH(QVector<int>, counts);
        QFETCH(QString, brakeKind);

        // Starts from the eight-connector preset; the model of the row then decides how many
        // inputs count.
        RunSpec spec = preset(QStringLiteral("pro8"));
        spec.model = model;
        for (int i = 0; i < 8; ++i)
            spec.sensorTypes[size_t(i)] = quint16(types.at(i));
        spec.samples = 30;
        const QString path = write(spec);

        // Each expected warning is registered before the read, and one that does not come fails
        // the test.
        for (const QString &warning : warnings)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        QSignalSpy loaded(controller(), &RunController::fileLoaded);
        read(path);
        QCOMPARE(loaded.count(), 1);

        const QVector<QVector<double>> fields = fieldSeries(spec); // time, CH1..CH8, ...
        QVector<QVector<double>> expected(C::ChannelCount);
        for (int ch = 0; ch < 8; ++ch) {
            // The raw channel is compared for all eight inputs. An ignored input loses its sensor
            // channel but none of its samples.
            QCOMPARE(controller()->channel(C::RawCh1 + ch).toVector(), fields.at(1 + ch));
            if (routes.at(ch) != 0)
                expected[routes.at(ch)] = fields.at(1 + ch);
        }
        for (int c = C::Suspension1; c < C::RawCh1; ++c) {
            if (c >= C::AccX && c <= C::GyroZ)
                continue;
            QVERIFY2(controller()->channel(c) == expected.at(c), qPrintable(QStringLiteral("store channel %1").arg(c)));
        }
        const QVector<int> families{C::SuspensionCount, C::BrakeCount,      C::SpeedCount,
                                    C::ExtAcc100gCount, C::ExtAcc200gCount, C::SteeringCount};
        for (int f = 0; f < families.size(); ++f)
            QCOMPARE(controller()->count(families.at(f)), counts.at(f));
        // The kind decides how the brake's samples are converted, so it must belong to the input
        // that won and not to the last one that named the brake.
        if (!brakeKind.isEmpty())
            QCOMPARE(data()->brakesData()->sensorKind(1), brakeKind);
    }

    void zadoBrakeKindAndUnassignedLog()
    {
        RunSpec spec = preset(QStringLiteral("pro5"));
        // Type 9 on CH3 is an analog sensor for brake 1, and the 0 behind the speed sensor leaves
        // an input unassigned, which gives the message expected below.
        spec.sensorTypes = {{1, 2, 9, 21, 0, 0, 0, 0}};
        spec.samples = 5;
        const QString path = write(spec);
        QTest::ignoreMessage(QtInfoMsg, "Nothing to configure (Unassigned)");
        read(path);
        QCOMPARE(data()->brakesData()->sensorKind(1), QStringLiteral("ANALOG"));
        // The presence flags of a family are numbered in a row as well: this one is suspension 2,
        // and the flag behind PresentBrake1 is brake 2, which no input feeds.
        QVERIFY(controller()->isPresent(C::PresentSusp1 + 1));
        QVERIFY(controller()->isPresent(C::PresentBrake1));
        QVERIFY(!controller()->isPresent(C::PresentBrake1 + 1));
        QCOMPARE(ui()->susp1Label(), QStringLiteral("Fork"));
    }

    // A Z3 ADO quad's brakes on CH4 and CH5 are converted in the kind the header gives each
    // input, as a Z3 ADO bike's are; an input whose type names no brake takes the header's
    // sampling mode, as the other units' brakes do.
    void zadoQuadBrakeKinds_data()
    {
        QTest::addColumn<int>("ch4");
        QTest::addColumn<int>("ch5");
        QTest::addColumn<QString>("samplingMode");
        QTest::addColumn<QStringList>("kinds");
        // The sampling mode differs from the kinds expected in this row and the next two, so a
        // brake that took the header's mode by mistake would show.
        QTest::newRow("digital switches") << 5 << 6 << "ANALOG" << QStringList{"DIGITAL", "DIGITAL", "", ""};
        QTest::newRow("lever and pressure") << 9 << 14 << "DIGITAL" << QStringList{"ANALOG", "PRESSURE", "", ""};
        QTest::newRow("torque sensors") << 17 << 18 << "DIGITAL" << QStringList{"HALTRIVE", "HALTRIVE", "", ""};
        // 21 names a speed sensor, so CH4 falls back to the header's "ANALOG", while 13 on CH5
        // gives a pressure brake. One run holds both cases.
        QTest::newRow("a speed sensor on CH4") << 21 << 13 << "ANALOG" << QStringList{"ANALOG", "PRESSURE", "", ""};
    }
    void zadoQuadBrakeKinds()
    {
        QFETCH(int, ch4);
        QFETCH(int, ch5);
        QFETCH(QString, samplingMode);
        QFETCH(QStringList, kinds);
        RunSpec spec = preset(QStringLiteral("pro-quad"));
        // Three suspensions come first, as a quad has them, and the types of the row sit on the
        // brake inputs CH4 and CH5.
        spec.sensorTypes = {{1, 2, 3, quint16(ch4), quint16(ch5), 0, 0, 0}};
        spec.samplingMode = samplingMode;
        spec.samples = 400;
        const QString path = write(spec);
        // Created before the read: the conversion of the brakes goes on after read() has returned,
        // and its end must not be missed.
        QueuedSpy finished(controller(), &RunController::allCalculationsFinished);
        read(path);
        QVERIFY(QTest::qWaitFor([&] { return finished.count() > 0; }, 30000));

        const BrakesData *brakes = data()->brakesData();
        // Four entries are compared. The last two stay empty because a quad has two brakes.
        QCOMPARE(brakes->brakeModes(), kinds);
        // Each brake has one converted value per record, none of them NaN.
        for (int i = 0; i < 2; ++i) {
            // One value per record, 400 in all. Without the size check an empty chart would pass
            // the loop below.
            QCOMPARE(brakes->brakeChart(i).size(), 400);
            for (double v : brakes->brakeChart(i))
                QVERIFY(std::isfinite(v));
        }
    }

    // ---- Car and quad -------------------------------------------------------------------

    void vehicle_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("signal");
        // "susp1:5" says that the field susp1 fills store channel 5. The numbers are the
        // controller's channel numbers: 5 to 8 are the suspensions, 9 and 10 the first two brakes.
        QTest::addColumn<QStringList>("routes");  // "field:channel"
        QTest::addColumn<QVector<int>>("ones");   // channels holding 1.0 per record
        QTest::addColumn<QVector<int>>("empty");
        QTest::addColumn<int>("suspCount");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QStringList>("charts");
        QTest::addColumn<QVector<int>>("present"); // presence flags set
        QTest::addColumn<int>("brakeCount");

        const QStringList car{"Front left", "Front right", "Rear left", "Rear right"};
        const QStringList quad{"Front left", "Front right", "Rear", ""};
        // Neither a car nor a quad has a wheel-speed input, and a car has no brake.
        const QStringList carCharts{"internalImu", "internalGPS", "susp1", "susp2", "susp3", "susp4"};
        const QStringList quadCharts{"internalImu", "internalGPS", "susp1", "susp2", "susp3", "brake1", "brake2"};
        const QVector<int> carPresent{C::PresentSusp1, C::PresentSusp1 + 1, C::PresentSusp1 + 2, C::PresentSusp1 + 3};
        const QVector<int> quadPresent{C::PresentSusp1, C::PresentSusp1 + 1, C::PresentSusp1 + 2, C::PresentBrake1,
                                       C::PresentBrake1 + 1};
        const int ramp = int(Signal::Ramp);
        // Needed by rows that expect a brake channel to hold fillers and by rows that expect it to
        // be empty.
        const int b1 = C::Brake1, b2 = C::Brake1 + 1;
        // A V2 car has no brake, but its two brake channels hold 1.0 per record, whereas the V3
        // car below leaves them empty. V2 records also have no raw connector channels, so RawCh1
        // stays empty.
        QTest::newRow("V2 car") << "v2-car" << ramp << QStringList{"susp1:5", "susp2:6", "susp3:7", "susp4:8"}
                                << QVector<int>{b1, b2} << QVector<int>{C::Speed1, C::RawCh1} << 4 << car
                                << "KORVEN-V2" << "MPU6050" << carCharts << carPresent << 0;
        QTest::newRow("V2 car, firmware 2.0: integer coordinates")
            << "v2-car-fw20" << ramp << QStringList{"susp1:5", "susp2:6", "susp3:7", "susp4:8"} << QVector<int>{b1, b2}
            << QVector<int>{C::Speed1} << 4 << car << "KORVEN-V2" << "MPU6050" << carCharts << carPresent << 0;
        // Channel 8 is suspension 4, which a quad does not have. It must be empty and not hold a
        // filler.
        QTest::newRow("V2 quad") << "v2-quad" << ramp << QStringList{"susp1:5", "susp2:6", "susp3:7", "brake1:9", "brake2:10"}
                                 << QVector<int>{} << QVector<int>{8, C::Speed1, C::RawCh1} << 3 << quad << "KORVEN-V2"
                                 << "MPU6050" << quadCharts << quadPresent << 2;
        QTest::newRow("V3 car") << "v3-car" << ramp << QStringList{"CH1:5", "CH2:6", "CH3:7", "CH4:8"}
                                << QVector<int>{} << QVector<int>{b1, b2, C::Speed1} << 4 << car << "KORVEN-V3"
                                << "LSM6DSO" << carCharts << carPresent << 0;
        // CH4 and CH5 feed the brakes at 9 and 10 here, whereas CH4 of the car above feeds
        // suspension 4: the run mode decides what a connector means.
        QTest::newRow("V3 quad") << "v3-quad" << ramp << QStringList{"CH1:5", "CH2:6", "CH3:7", "CH4:9", "CH5:10"}
                                 << QVector<int>{} << QVector<int>{8, C::Speed1} << 3 << quad << "KORVEN-V3"
                                 << "LSM6DSO" << quadCharts << quadPresent << 2;
        // Expects the routes of the V3 car from a record that is longer. The heart rate channel
        // must stay empty in car mode.
        QTest::newRow("Z3 ADO car") << "pro-car" << ramp << QStringList{"CH1:5", "CH2:6", "CH3:7", "CH4:8"}
                                    << QVector<int>{} << QVector<int>{b1, b2, C::Speed1, C::HeartRate} << 4 << car
                                    << "KORVEN-V3" << "LSM6DSO" << carCharts << carPresent << 0;
        // Every word 0xFFFF: the spare bytes of the 60-byte records hold markers that a
        // 48-byte reading would take for records.
        QTest::newRow("Z3 ADO quad, marker words in spare bytes")
            << "pro-quad" << int(Signal::Constant) << QStringList{"CH1:5", "CH2:6", "CH3:7", "CH4:9", "CH5:10"}
            << QVector<int>{} << QVector<int>{8, C::Speed1, C::ExternalTrigger} << 3 << quad << "KORVEN-V3"
            << "LSM6DSO" << quadCharts << quadPresent << 2;
    }
    void vehicle()
    {
        QFETCH(QString, kind);
        QFETCH(int, signal);
        QFETCH(QStringList, routes);
        QFETCH(QVector<int>, ones);
        QFETCH(QVector<int>, empty);
        QFETCH(int, suspCount);
        QFETCH(QStringList, labels);
        QFETCH(QString, product);
        QFETCH(QString, chip);
        QFETCH(QStringList, charts);
        QFETCH(QVector<int>, present);
        QFETCH(int, brakeCount);

        // "v2-car-fw20" is no preset of its own: it is the V2 car with another firmware text in
        // the header.
        RunSpec spec = preset(kind == "v2-car-fw20" ? QStringLiteral("v2-car") : kind);
        if (kind == "v2-car-fw20")
            spec.firmwareText = QStringLiteral("2.0");
        spec.samples = 60;
        spec.signal = Signal(signal);
        // 65535 is 0xFFFF in a 16-bit word. It serves the row with a constant signal, where the
        // data then looks like marker words.
        spec.constantValue = 65535;
        WriteResult result;
        const QString path = write(spec, &result);
        QSignalSpy loaded(controller(), &RunController::fileLoaded);
        read(path);
        QCOMPARE(loaded.count(), 1);

        // No damage is involved in these rows, so the spec itself describes what the file holds.
        const QVector<QVector<double>> fields = fieldSeries(spec);
        QCOMPARE(controller()->channel(C::Time).toVector(), rebasedTime(fields.at(0)));
        for (auto it = commonChannels().begin(); it != commonChannels().end(); ++it)
            QCOMPARE(controller()->channel(it.value()).toVector(), fields.at(fieldIndex(spec, it.key())));
        for (const QString &route : routes) {
            // Part 0 is looked up as a field of the layout, part 1 is the channel number. Both
            // must exist, as neither lookup is checked.
            const QStringList parts = route.split(QLatin1Char(':'));
            QCOMPARE(controller()->channel(parts.at(1).toInt()).toVector(), fields.at(fieldIndex(spec, parts.at(0))));
        }
        // The V3 layouts put the eight connectors right behind the time, at fields 1 to 8. The V2
        // rows check RawCh1 through their list of empty channels where it matters.
        if (spec.generation != Generation::V2) {
            for (int ch = 0; ch < 8; ++ch)
                QCOMPARE(controller()->channel(C::RawCh1 + ch).toVector(), fields.at(1 + ch));
        }
        for (int c : ones)
            QCOMPARE(controller()->channel(c).toVector(), QVector<double>(int(spec.samples), 1.0));
        for (int c : empty)
            QVERIFY2(controller()->channel(c).isEmpty(), qPrintable(QString::number(c)));

        QCOMPARE(ui()->suspCount(), suspCount);
        // The extra parentheses keep the commas in the braces from being read as further arguments
        // of the macro.
        QCOMPARE((QStringList{ui()->susp1Label(), ui()->susp2Label(), ui()->susp3Label(), ui()->susp4Label()}), labels);
        QCOMPARE(ui()->productName(), product);
        QCOMPARE(ui()->customRunType(), QString());
        QCOMPARE(controller()->imuChip(), chip);
        QCOMPARE(raisedChartFlags(), sorted(charts));
        // Walks all the flags, so one that is set without being listed fails too.
        for (int flag = 0; flag < C::PresenceFlagCount; ++flag)
            QCOMPARE(controller()->isPresent(flag), present.contains(flag));
        QCOMPARE(controller()->count(C::BrakeCount), brakeCount);
        // The writer reports where it put the notes, and the reader has to arrive at the same byte
        // after the last record.
        QCOMPARE(controller()->notesOffset(), qint64(result.notesOffset));
        QVERIFY(controller()->notesBlockComplete());
    }

    // A Z3 ADO run in car mode decodes the same suspensions, IMU and GPS as a V3 run.
    void zadoCarMatchesV3Car()
    {
        RunSpec v3 = preset(QStringLiteral("v3-car"));
        v3.samples = 30;
        read(write(v3));
        QVector<QVector<double>> fromV3;
        // Copied out at once, because the second read replaces the store. The numbers cover the
        // time, the GPS values, the four suspensions and the IMU axes.
        for (int c : {int(C::Time), 1, 2, 3, 4, 5, 6, 7, 8, 17, 18, 19, 20, 21, 22})
            fromV3.append(controller()->channel(c).toVector());
        RunSpec pro = preset(QStringLiteral("pro-car"));
        pro.samples = 30;
        read(write(pro));
        int i = 0;
        // The same numbers in the same order as in the list above. The index i pairs them, so both
        // lists have to change together.
        for (int c : {int(C::Time), 1, 2, 3, 4, 5, 6, 7, 8, 17, 18, 19, 20, 21, 22})
            QCOMPARE(controller()->channel(c).toVector(), fromV3.at(i++));
    }

    void vehicleLabelsOnlyChangeWithTheCount()
    {
        // Follows one sequence of reads, a car twice, then a quad, then a bike, and watches when
        // the suspension count and its labels are announced.
        RunSpec car = preset(QStringLiteral("v3-car"));
        car.samples = 5;
        const QString carPath = write(car);
        read(carPath);
        QCOMPARE(ui()->suspCount(), 4);
        // Both spies start after the first read, so they see just what the later reads change.
        QSignalSpy count(ui(), &CppUiLogic::suspCountChanged);
        QSignalSpy label(ui(), &CppUiLogic::susp1LabelChanged);
        read(carPath);
        QCOMPARE(count.count(), 0);
        QCOMPARE(label.count(), 0);

        RunSpec quad = preset(QStringLiteral("v2-quad"));
        quad.samples = 5;
        read(write(quad));
        // From four suspensions to three: one announcement, and the label of the fourth is
        // emptied.
        QCOMPARE(count.count(), 1);
        QCOMPARE(ui()->susp3Label(), QStringLiteral("Rear"));
        QCOMPARE(ui()->susp4Label(), QString());

        // With two suspensions the labels are those of a bike again, so nothing of the quad's
        // wording stays behind.
        RunSpec bike = preset(QStringLiteral("v3-mtb"));
        bike.samples = 5;
        read(write(bike));
        QCOMPARE(ui()->suspCount(), 2);
        QCOMPARE(ui()->susp1Label(), QStringLiteral("Fork"));
        QCOMPARE(ui()->susp2Label(), QStringLiteral("Shock"));
    }

    void vehicleDamagedDataSections_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("damage");
        QTest::addColumn<int>("records");
        // Foreign words between the records cost none of them. A cut last record costs one,
        // leaving 49 of 50, and a file without an end marker still gives all 50.
        QTest::newRow("V3 car, stray words") << "v3-car" << int(Damage::StrayWords) << 50;
        QTest::newRow("V2 quad, stray words") << "v2-quad" << int(Damage::StrayWords) << 50;
        QTest::newRow("V3 quad, last record cut") << "v3-quad" << int(Damage::TruncatedLastRecord) << 49;
        QTest::newRow("Z3 ADO car, last record cut") << "pro-car" << int(Damage::TruncatedLastRecord) << 49;
        QTest::newRow("V2 car, no end marker") << "v2-car" << int(Damage::MissingEndMarker) << 50;
    }
    void vehicleDamagedDataSections()
    {
        QFETCH(QString, kind);
        QFETCH(int, damage);
        QFETCH(int, records);
        RunSpec spec = preset(kind);
        spec.samples = 50;
        spec.damage = Damage(damage);
        QSignalSpy loaded(controller(), &RunController::fileLoaded);
        // A file that ends before its notes opens with its records and says it is incomplete.
        const bool cut = damage != int(Damage::StrayWords);
        if (cut)
            m_prompts.expectTell();
        // told() keeps growing while the test class runs, so the message is counted from here on.
        const int toldBefore = m_prompts.told().size();
        read(write(spec));
        QCOMPARE(loaded.count(), 1);
        QVERIFY(m_prompts.allAnswered());
        QCOMPARE(m_prompts.told().size(), toldBefore + (cut ? 1 : 0));
        if (cut)
            QVERIFY2(m_prompts.told().last().contains(QStringLiteral(" is incomplete: it ends at byte ")),
                     qPrintable(m_prompts.told().last()));
        for (int c : {int(C::Time), int(C::Suspension1), C::Suspension1 + 2, int(C::AccX), int(C::GpsSpeed)})
            QCOMPARE(controller()->channel(c).size(), records);
        // The samples to expect come from the undamaged spec, since damage touches the file and
        // not the records ahead of it.
        RunSpec intact = spec;
        intact.damage = Damage::None;
        // Field 1 is the first suspension's input in the layouts used here. A cut file must hold
        // the beginning of the intact series, not altered values.
        QCOMPARE(controller()->channel(C::Suspension1).toVector(), fieldSeries(intact).at(1).mid(0, records));
    }

    // ---- Timing device ------------------------------------------------------------------

    void timing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("hardware");
        QTest::addColumn<bool>("heartRate");
        QTest::addColumn<bool>("power");
        QTest::addColumn<int>("damage");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QStringList>("charts");

        // A timing device always shows IMU, GPS and its wheel speed. The rows add the cycling
        // flags where they are due.
        const QStringList base{"internalImu", "internalGPS", "speed1"};
        const int none = int(Damage::None);
        QTest::newRow("1.1, hardware 2.0") << "chr-v11" << 2.0 << true << true << none << 40 << "LSM6DSO"
                                           << base + QStringList{"heartRate", "cyclingPower", "cyclingCadence"};
        QTest::newRow("1.1, heart rate only") << "chr-v11" << 1.1 << true << false << none << 40 << "LSM6DSO"
                                              << base + QStringList{"heartRate"};
        // Both sensors are switched on in the spec, and yet no cycling flag is expected: this
        // generation's runs do not raise them.
        QTest::newRow("1.0 ignores the cycling sensors") << "chr-v10" << 1.0 << true << true << none << 40
                                                         << "MPU6050" << base;
        QTest::newRow("foreign words between records") << "chr-v11" << 2.0 << false << false
                                                       << int(Damage::StrayWords) << 40 << "LSM6DSO" << base;
        QTest::newRow("last record cut") << "chr-v11" << 2.0 << false << false << int(Damage::TruncatedLastRecord)
                                         << 39 << "LSM6DSO" << base;
        // The header claims both sensors while the records carry nothing for them. The flags
        // follow the header, and timing() expects zeros in the channels.
        QTest::newRow("sensors flagged without data")
            << "chr-v11" << 2.0 << false << false << int(Damage::SensorsWithoutData) << 40 << "LSM6DSO"
            << base + QStringList{"heartRate", "cyclingPower", "cyclingCadence"};
    }
    void timing()
    {
        QFETCH(QString, kind);
        QFETCH(double, hardware);
        QFETCH(bool, heartRate);
        QFETCH(bool, power);
        QFETCH(int, damage);
        QFETCH(int, records);
        QFETCH(QString, chip);
        QFETCH(QStringList, charts);

        RunSpec spec = preset(kind);
        spec.hardware = hardware;
        spec.heartRateSensor = heartRate;
        spec.powerSensor = power;
        spec.damage = Damage(damage);
        spec.samples = 40;
        const QString path = write(spec);
        // Remembered to show what this read leaves alone: suspension count, label and notes offset
        // still hold what some earlier run set.
        const int suspBefore = ui()->suspCount();
        const QString labelBefore = ui()->susp1Label();
        const qint64 notesBefore = controller()->notesOffset();
        QSignalSpy loaded(controller(), &RunController::fileLoaded);
        // A file that ends inside a record says it is incomplete.
        const bool cut = Damage(damage) == Damage::TruncatedLastRecord;
        if (cut)
            m_prompts.expectTell();
        read(path);
        QCOMPARE(loaded.count(), 1);
        QVERIFY(m_prompts.allAnswered());
        if (cut)
            QVERIFY2(m_prompts.told().last().endsWith(QStringLiteral(", inside a record. Its records are shown as far as they go.")),
                     qPrintable(m_prompts.told().last()));

        // The order matters: first the header as the damage changes it, then the damage taken
        // away, so the series hold the records of the intact file under the header that was
        // written.
        RunSpec intact = effectiveSpec(spec);
        intact.damage = Damage::None;
        const QVector<QVector<double>> fields = fieldSeries(intact);
        // Fields: time, IMU, GPS, wheel speed, trigger, heart rate, power, cadence.
        QCOMPARE(controller()->channel(C::Time).toVector(), rebasedTime(fields.at(0).mid(0, records)));
        // Timing records have no connectors, so the IMU starts at field 1 and GPS at field 7,
        // where the Z3 ADO layout has them at 9 and 15.
        for (int axis = 0; axis < 6; ++axis)
            QCOMPARE(controller()->channel(C::AccX + axis).toVector(), fields.at(1 + axis).mid(0, records));
        for (int g = 0; g < 4; ++g)
            QCOMPARE(controller()->channel(C::Latitude + g).toVector(), fields.at(7 + g).mid(0, records));
        // In the order of the record's last five fields, 11 to 15, so tail.at(i) belongs to field
        // 11 + i.
        const QVector<int> tail{C::Speed1, C::ExternalTrigger, C::HeartRate, C::CyclingPower, C::Cadence};
        for (int i = 0; i < tail.size(); ++i) {
            // Index 1 is the external trigger, which keeps its data in this row. Wheel speed,
            // heart rate, power and cadence read as zeros.
            if (Damage(damage) == Damage::SensorsWithoutData && i != 1)
                QCOMPARE(controller()->channel(tail.at(i)).toVector(), QVector<double>(records, 0.0));
            else
                QCOMPARE(controller()->channel(tail.at(i)).toVector(), fields.at(11 + i).mid(0, records));
        }
        // The device has no suspension or brake sensors. These four channels hold one filler per
        // record, drawn as 1 or 2, so only the range can be checked here;
        // timingDeviceDecodingMatchesTheWalk compares the drawn values themselves.
        for (int c : {int(C::Suspension1), C::Suspension1 + 1, int(C::Brake1), C::Brake1 + 1}) {
            QCOMPARE(controller()->channel(c).size(), records);
            for (double v : controller()->channel(c))
                QVERIFY(v == 1.0 || v == 2.0);
        }
        QVERIFY(controller()->channel(C::RawCh1).isEmpty());
        QCOMPARE(controller()->imuChip(), chip);
        QCOMPARE(ui()->productName(), QStringLiteral("PELDRIN-0"));
        QCOMPARE(raisedChartFlags(), sorted(charts));
        QCOMPARE(ui()->suspCount(), suspBefore);
        QCOMPARE(ui()->susp1Label(), labelBefore);
        QCOMPARE(controller()->notesOffset(), notesBefore);
        // No notes are handed over for this device, so the offset compared above is not a value of
        // this file.
        QVERIFY(!controller()->notesHandedOver());
        QVERIFY(controller()->isPresent(C::PresentSpeed1));
        // A filled channel is no sensor: the suspension channel has samples, but its presence flag
        // stays off.
        QVERIFY(!controller()->isPresent(C::PresentSusp1));
        QCOMPARE(controller()->count(C::SpeedCount), 1);
    }

    // ---- Customer run -------------------------------------------------------------------

    void customer_data()
    {
        QTest::addColumn<int>("damage");
        QTest::addColumn<bool>("packets");
        QTest::newRow("intact") << int(Damage::None) << true;
        QTest::newRow("foreign words between records and packets") << int(Damage::StrayWords) << true;
        // The ids in the header belong to no packet in the file, so the channels of the external
        // sensors stay empty while the V2 part of the run is complete.
        QTest::newRow("ids matching no packet") << int(Damage::SensorsWithoutData) << false;
    }
    void customer()
    {
        QFETCH(int, damage);
        QFETCH(bool, packets);
        RunSpec spec = preset(QStringLiteral("calderun"));
        // Long enough for 2 pressure packets and 25 IMU packets for each sensor, which is checked
        // further down.
        spec.samples = 2500;
        spec.damage = Damage(damage);
        WriteResult result;
        const QString path = write(spec, &result);
        QSignalSpy loaded(controller(), &RunController::fileLoaded);
        read(path);
        QCOMPARE(loaded.count(), 1);

        // The V2 part is a V2 bike run of later firmware.
        RunSpec intact = spec;
        intact.damage = Damage::None;
        const QVector<QVector<double>> fields = fieldSeries(intact);
        // Store channel numbers by field name, the same numbers as in the routes of vehicle_data,
        // with 13 for the wheel speed.
        const QHash<QString, int> v2{{"susp1", 5}, {"susp2", 6}, {"brake1", 9}, {"brake2", 10}, {"speed1", 13}};
        for (auto it = v2.begin(); it != v2.end(); ++it)
            QCOMPARE(controller()->channel(it.value()).toVector(), fields.at(fieldIndex(spec, it.key())));
        for (auto it = commonChannels().begin(); it != commonChannels().end(); ++it)
            QCOMPARE(controller()->channel(it.value()).toVector(), fields.at(fieldIndex(spec, it.key())));

        // The writer counts the packets of both sensors together, so half of them belong to each.
        const int pressurePackets = packets ? int(result.pressurePackets / 2) : 0;
        const int imuPackets = packets ? int(result.imuPackets / 2) : 0;
        // Pins the numbers the generator gives, so that the loops below are known to have
        // something to compare.
        QVERIFY(!packets || (pressurePackets == 2 && imuPackets == 25));
        const double startMillis = 250; // the run starts at 10:30:15.250
        for (int s = 0; s < 2; ++s) {
            const QVector<double> times = controller()->channel(C::Pressure1Time + s).toVector();
            const QVector<double> samples = controller()->channel(C::Pressure1 + s).toVector();
            QCOMPARE(times.size(), pressurePackets);
            // A pressure packet has one time and 121 samples. Two packets therefore give 2 times
            // and 242 samples.
            QCOMPARE(samples.size(), 121 * pressurePackets);
            // Packets come a second apart, counted from the start of the run: packet 0 at 0.25 s
            // and packet 1 at 1.25 s.
            for (int p = 0; p < times.size(); ++p)
                QCOMPARE(times.at(p), (startMillis + 1000.0 * p) / 1000.0);
            // The samples count on across packets, from 1000 for the first sensor and from 2000
            // for the second. A packet that went to the wrong sensor would be off by 1000.
            for (int j = 0; j < samples.size(); ++j)
                QCOMPARE(samples.at(j), 1000.0 * (1 + s) + j);
            QCOMPARE(controller()->isPresent(C::PresentPressure1 + s), packets);

            const QVector<double> imuTimes = controller()->channel(C::ExtImu1Time + s).toVector();
            QCOMPARE(imuTimes.size(), imuPackets);
            for (int p = 0; p < imuTimes.size(); ++p)
                QCOMPARE(imuTimes.at(p), (startMillis + 100.0 * p) / 1000.0);
            for (int axis = 0; axis < 6; ++axis) {
                // The channels of the two sensors alternate axis by axis: AccX of 1, AccX of 2,
                // AccY of 1, and so on. The second axis of the second sensor lies at 2 * 1 + 1 = 3
                // behind ExtImu1AccX.
                const QVector<double> values = controller()->channel(C::ExtImu1AccX + 2 * axis + s).toVector();
                QCOMPARE(values.size(), 20 * imuPackets);
                const double scale = axis < 3 ? 0.488 : 8.75;
                // Each axis of each sensor counts from its own thousand. For the first sensor's
                // AccX the first word is 3000, which gives 3000 * 0.488 / 1000 = 1.464; the second
                // sensor starts at 9000.
                for (int j = 0; j < values.size(); ++j)
                    QCOMPARE(values.at(j), (1000.0 * (3 + 6 * s + axis) + j) * scale / 1000);
            }
            QCOMPARE(controller()->isPresent(C::PresentExtImu1 + s), packets);
        }
        // Expected in each row: the count comes from the header and stays at two even when no
        // packet matched, whereas the presence flags above depend on the packets.
        QCOMPARE(controller()->count(C::PressureCount), 2);
        QCOMPARE(controller()->count(C::BrakeCount), 2);
        QCOMPARE(controller()->count(C::SpeedCount), 1);

        // Alignment facts: the customer hub's clock starts with the run.
        const qint64 start = QDateTime(QDate(2026, 5, 17), QTime(10, 30, 15), Qt::UTC).toSecsSinceEpoch();
        QCOMPARE(qint64(controller()->runStartTime), start);
        // Run and customer clock start at the same second here, with the milliseconds kept apart.
        // Reading them from the file is what is checked, since equal starts need no shift.
        QCOMPARE(qint64(controller()->customStartTime), start);
        QCOMPARE(controller()->customStartMillis, quint32(250));

        QCOMPARE(ui()->productName(), QStringLiteral("KORVEN-V2"));
        QCOMPARE(ui()->customRunType(), QStringLiteral("CALDERUN"));
        QCOMPARE(ui()->suspCount(), 2);
        QCOMPARE(controller()->imuChip(), QStringLiteral("MPU6050"));
        // The same set for each row, so the charts of the external sensors are raised even in the
        // row whose packets find no sensor.
        QCOMPARE(raisedChartFlags(), sorted({"internalImu", "internalGPS", "susp1", "susp2", "brake1", "brake2",
                                             "speed1", "extImu1", "extImu2", "pressure1", "pressure2",
                                             "leaningAngle"}));
        FeaturesManager *features = FeaturesManager::instance();
        // The views are chosen by the custom run type, the menu by the product name in the header.
        QCOMPARE(features->views(), FeaturesManager::entryFor(features->viewsTable(), QStringLiteral("CALDERUN")));
        QCOMPARE(features->menu(), FeaturesManager::entryFor(features->menuTable(),
                                                             data()->header()->headerData()->primaryProductName()));
        QCOMPARE(controller()->notesOffset(), qint64(result.notesOffset));
        QVERIFY(controller()->notesHandedOver());
        HeaderDataManager *header = data()->header()->headerData();
        QVERIFY(header->calderun());
        // The object is made while the file is being decoded and gets its parent once events run,
        // hence the waiting.
        QTRY_COMPARE(header->calderun()->parent(), static_cast<QObject *>(header));
        QCOMPARE(header->calderun()->idPressureSensor1(), 0u);
    }

    void customerImuConversion_data()
    {
        QTest::addColumn<double>("word");
        QTest::addColumn<double>("acceleration");
        QTest::addColumn<double>("rate");
        // 2049 * 0.488 / 1000 is 0.999912 and 2049 * 8.75 / 1000 is 17.92875. The second row runs
        // the same sums with -114 to show that the words are read as signed.
        QTest::newRow("2049") << 2049.0 << 0.999912 << 17.92875;
        QTest::newRow("-114") << -114.0 << -0.055632 << -0.9975;
    }
    void customerImuConversion()
    {
        QFETCH(double, word);
        QFETCH(double, acceleration);
        QFETCH(double, rate);
        RunSpec spec = preset(QStringLiteral("calderun"));
        spec.samples = 200;
        spec.signal = Signal::Constant;
        spec.constantValue = word;
        read(write(spec));
        for (int s = 0; s < 2; ++s) {
            QVERIFY(!controller()->channel(C::ExtImu1AccX + s).isEmpty());
            // The first sample is enough, as the signal puts the same word everywhere.
            QCOMPARE(controller()->channel(C::ExtImu1AccX + s).first(), acceleration);
            // The rates come after the three acceleration axes. With two sensors side by side,
            // that is 2 * 3 = 6 channels further.
            QCOMPARE(controller()->channel(C::ExtImu1AccX + 6 + s).first(), rate);
        }
    }

    // Packets go to the first sensor of their kind whose id they carry; a cut packet is dropped.
    void customerPacketEdges()
    {
        RunSpec spec = preset(QStringLiteral("calderun"));
        spec.samples = 2500;
        // The first two ids belong to the pressure sensors and are equal, so both sensors claim
        // the same packets. The other two keep the IMU sensors apart.
        spec.customerIds = {{11, 11, 21, 22}};
        WriteResult result;
        // Made in memory and not through write(), so that the end can be cut off before the file
        // exists.
        QByteArray bytes = generate(spec, &result);
        QVERIFY(!bytes.isEmpty());
        // The last packet of the file is an IMU packet (the IMU packets come more often): cut it.
        bytes.chop(100);
        QFile file(m_dir.filePath(QStringLiteral("cut.jolV")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // Read as far as it goes, and said to be cut.
        m_prompts.expectTell();
        read(file.fileName());
        QVERIFY(m_prompts.allAnswered());
        QVERIFY2(m_prompts.told().last().contains(QStringLiteral(", inside its pressure and external IMU data.")),
                 qPrintable(m_prompts.told().last()));
        // All the pressure packets of the file, not half of them: the first sensor with a matching
        // id takes them, and the second gets none.
        QCOMPARE(controller()->channel(C::Pressure1Time).size(), int(result.pressurePackets));
        QCOMPARE(controller()->channel(C::Pressure1).size(), 121 * int(result.pressurePackets));
        QVERIFY(controller()->channel(C::Pressure1Time + 1).isEmpty());
        QVERIFY(!controller()->isPresent(C::PresentPressure1 + 1));
        // Summed over both sensors, since it does not matter which of them loses the packet that
        // was cut.
        const int imuTimes = controller()->channel(C::ExtImu1Time).size()
            + controller()->channel(C::ExtImu1Time + 1).size();
        QCOMPARE(imuTimes, int(result.imuPackets) - 1);
        // Each packet that was kept brought all its 20 samples on each of the six axes. A packet
        // stored in part would break this ratio.
        for (int s = 0; s < 2; ++s) {
            for (int axis = 0; axis < 6; ++axis)
                QCOMPARE(controller()->channel(C::ExtImu1AccX + 2 * axis + s).size(),
                         20 * controller()->channel(C::ExtImu1Time + s).size());
        }
    }

    // ---- Open mode ----------------------------------------------------------------------

    void openGolden_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("csv");
        // Field k of record i holds 1000 * k + i, so CH1 of record 2 is 1002. AccX is field 11
        // here, and 11002 / 2048 gives 5.37207; GyroX is 14002 / 131 = 106.885. Four records are
        // generated and the first two are not written, so the lines start at 12.002.
        QTest::newRow("V2")
            << "open-v2"
            << "Time; CH1; CH2; CH3; CH4; CH5; CH6; CH7; CH8; CH9; CH10; AccX; AccY; AccZ; GyroX; GyroY; GyroZ; "
               "Latitude; Longitude; Altitude; gpsSpeed;\n"
               "12.002; 1002; 2002; 3002; 4002; 5002; 6002; 7002; 8002; 9002; 10002; 5.37207; 5.86035; 6.34863; "
               "106.885; 114.519; 122.153; 0.0017002; 0.0018002; 19002; 20002;\n"
               "12.003; 1003; 2003; 3003; 4003; 5003; 6003; 7003; 8003; 9003; 10003; 5.37256; 5.86084; 6.34912; "
               "106.893; 114.527; 122.16; 0.0017003; 0.0018003; 19003; 20003;\n";
        // The connectors end at field 8, so AccX is field 9: 9002 * 0.488 / 1000 = 4.39298.
        // Latitude is a whole number of ten-millionths, and 15002 becomes 0.0015002. The headings
        // carry units, unlike those of V2.
        QTest::newRow("V3")
            << "open-v3"
            << "Time; CH1 (LSB); CH2 (LSB); CH3 (LSB); CH4 (LSB); CH5 (LSB); CH6 (LSB); CH7 (LSB); CH8 (LSB); "
               "AccX (g); AccY (g); AccZ (g); GyroX (deg/s); GyroY (deg/s); GyroZ (deg/s); Latitude (deg); "
               "Longitude (deg); Meters (m); gpsSpeed (Km/h);\n"
               "12.002; 1002; 2002; 3002; 4002; 5002; 6002; 7002; 8002; 4.39298; 4.88098; 5.36898; "
               "105.017; 113.767; 122.517; 0.0015002; 0.0016002; 17002; 18002;\n"
               "12.003; 1003; 2003; 3003; 4003; 5003; 6003; 7003; 8003; 4.39346; 4.88146; 5.36946; "
               "105.026; 113.776; 122.526; 0.0015003; 0.0016003; 17003; 18003;\n";
        // The heart rate is a single byte, so the value 20002 leaves 20002 - 78 * 256 = 34. Field
        // 19, the external trigger, has no column, which is why the heart rate follows the GPS
        // speed.
        QTest::newRow("Z3 ADO")
            << "open-pro"
            << "Time; CH1 (LSB); CH2 (LSB); CH3 (LSB); CH4 (LSB); CH5 (LSB); CH6 (LSB); CH7 (LSB); CH8 (LSB); "
               "AccX (g); AccY (g); AccZ (g); GyroX (deg/s); GyroY (deg/s); GyroZ (deg/s); Latitude (deg); "
               "Longitude (deg); Meters (m); gpsSpeed (Km/h); Heart rate (bpm); Power (watts); Cadence (rpm);\n"
               "12.002; 1002; 2002; 3002; 4002; 5002; 6002; 7002; 8002; 4.39298; 4.88098; 5.36898; "
               "105.017; 113.767; 122.517; 0.0015002; 0.0016002; 17002; 18002; 34; 21002; 22002;\n"
               "12.003; 1003; 2003; 3003; 4003; 5003; 6003; 7003; 8003; 4.39346; 4.88146; 5.36946; "
               "105.026; 113.776; 122.526; 0.0015003; 0.0016003; 17003; 18003; 35; 21003; 22003;\n";
    }
    void openGolden()
    {
        QFETCH(QString, kind);
        QFETCH(QString, csv);
        RunSpec spec = preset(kind);
        spec.samples = 4;
        const QString product = kind == "open-v2" ? "KORVEN-V2" : kind == "open-v3" ? "KORVEN-V3" : "KORVEN-V3-PRO-5CONN";
        // Set to something other than 0, so that the reset to 0 below can be seen.
        data()->header()->setSuspCount(4);
        QSignalSpy started(controller(), &RunController::startLoadingFile);
        QSignalSpy stopped(controller(), &RunController::stoppedLoading);
        QSignalSpy loaded(controller(), &RunController::fileLoaded);
        // Whatever run was read before stays in the store; its size and its notes are compared
        // after the conversion.
        const int samplesBefore = controller()->channel(C::Time).size();
        const bool notesBefore = controller()->notesHandedOver();
        QCOMPARE(convert(spec), csv);
        QCOMPARE(started.count(), 1);
        // A conversion ends with stoppedLoading and does not announce a loaded file, since there
        // is no run to show.
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(ui()->productName(), product);
        // The count goes back to 0 and the first label to the one a bike has.
        QCOMPARE(ui()->suspCount(), 0);
        QCOMPARE(ui()->susp1Label(), QStringLiteral("Fork"));
        // Converted, not shown: the run read before keeps its store.
        QCOMPARE(controller()->channel(C::Time).size(), samplesBefore);
        QCOMPARE(controller()->notesHandedOver(), notesBefore);
    }

    void openSkipsTheFirstTwoRecords_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("lines");
        // 0, 1 and 2 records all leave no data line; 3 leave one and 10 leave eight.
        for (int n : {0, 1, 2, 3, 10})
            QTest::newRow(qPrintable(QString::number(n))) << n << qMax(0, n - 2);
    }
    void openSkipsTheFirstTwoRecords()
    {
        QFETCH(int, records);
        QFETCH(int, lines);
        RunSpec spec = preset(QStringLiteral("open-v2"));
        spec.samples = records;
        const QString csv = convert(spec);
        // One line more than the records, for the heading, which is written even when no record
        // follows.
        QCOMPARE(csv.count(QLatin1Char('\n')), lines + 1);
        QVERIFY(csv.startsWith(QStringLiteral("Time; CH1; ")));
    }

    void openValues_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("value");  // every field of every record
        QTest::addColumn<int>("startMs");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        // 1024 / 2048 is 0.5. Columns count from 0, so 11 is AccX behind the time and ten
        // connectors, and 14 in the next row is GyroX, where 131 gives 1.
        QTest::newRow("V2 IMU word 1024") << "open-v2" << 1024.0 << 12000 << 11 << "0.5";
        QTest::newRow("V2 gyro word 131") << "open-v2" << 131.0 << 12000 << 14 << "1";
        // 1024 * 0.488 / 1000 = 0.499712. The V3 scale is not the V2 one: the same word gives 0.5
        // above.
        QTest::newRow("V3 acceleration word 1024") << "open-v3" << 1024.0 << 12000 << 9 << "0.499712";
        QTest::newRow("V3 gyro word 875") << "open-v3" << 875.0 << 12000 << 12 << "7.65625";
        // A small negative coordinate keeps its sign although the digits before the point are
        // zero, and it is written out in full, not as a power of ten.
        QTest::newRow("latitude -5") << "open-v3" << -5.0 << 12000 << 15 << "-0.0000005";
        QTest::newRow("longitude -5") << "open-v2" << -5.0 << 12000 << 18 << "-0.0000005";
        // A connector word is unsigned: -5 is stored as 65536 - 5 = 65531.
        QTest::newRow("connector as unsigned") << "open-v3" << -5.0 << 12000 << 1 << "65531";
        // The record written is the third, two milliseconds after the start: 1234567 ms is
        // 1234.567 s, shown with six significant digits as 1234.57. The altitude in the next row
        // follows the same rule and so turns to the exponent form.
        QTest::newRow("time 1234567 ms") << "open-v3" << 1.0 << 1234565 << 0 << "1234.57";
        QTest::newRow("large altitude") << "open-pro" << 1234567.0 << 12000 << 17 << "1.23457e+06";
        // A byte holds 300 - 256 = 44.
        QTest::newRow("heart rate byte") << "open-pro" << 300.0 << 12000 << 19 << "44";
    }
    void openValues()
    {
        QFETCH(QString, kind);
        QFETCH(double, value);
        QFETCH(int, startMs);
        QFETCH(int, column);
        QFETCH(QString, text);
        RunSpec spec = preset(kind);
        // The smallest run that gives a data line: two records are left out and the third is
        // written.
        spec.samples = 3;
        spec.signal = Signal::Constant;
        spec.constantValue = value;
        spec.startMs = startMs;
        const QStringList lines = convert(spec).split(QLatin1Char('\n'));
        // Checked before lines.at(1) is read. After a failed conversion the text is empty, and the
        // test ends here.
        QCOMPARE(lines.size(), 3); // header, one record, the empty rest
        QStringList fields = lines.at(1).split(QStringLiteral("; "));
        fields.last().chop(1); // ";" of the last field
        QCOMPARE(fields.value(column), text);
    }

    void openProposesTheRunName_data()
    {
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("proposed");
        // The proposed name is the file's name without its last suffix. The second row shows that
        // earlier dots stay, so the name is not cut at the first one.
        QTest::newRow("plain") << "ride" << "ride";
        QTest::newRow("further dot") << "ride.2026.05" << "ride.2026.05";
        QTest::newRow("blank") << "my ride" << "my ride";
    }
    void openProposesTheRunName()
    {
        QFETCH(QString, baseName);
        QFETCH(QString, proposed);
        RunSpec spec = preset(QStringLiteral("open-v3"));
        spec.samples = 3;
        convert(spec, baseName);
        QCOMPARE(proposedCsvNames(), QStringList{proposed});
    }

    void openCancelledWritesNothing()
    {
        RunSpec spec = preset(QStringLiteral("open-v3"));
        spec.samples = 5;
        const QString path = write(spec);
        m_prompts.clearAsked();
        // An empty path stands for a user who closed the save dialog.
        m_prompts.expectSavePath(QString());
        QSignalSpy stopped(controller(), &RunController::stoppedLoading);
        // Cancelling is no failure: the read reports success and, as the script expects no further
        // prompt, no message is shown.
        QVERIFY(readOnPool(path));
        QCOMPARE(proposedCsvNames().size(), 1);
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(ui()->productName(), QString());
        // The pattern finds names that go on after ".csv", so a part file left beside a CSV would
        // be seen.
        QCOMPARE(QDir(m_dir.path()).entryList({"*.csv.*"}, QDir::Files), QStringList());
    }

    // The CSV of an open-mode file ends in ".csv" when the name was typed without it.
    void openCsvNameEndsInItsSuffix()
    {
        RunSpec spec = preset(QStringLiteral("open-v2"));
        spec.samples = 5;
        const QString path = write(spec);
        // A folder for this test alone, so that the listing at the end shows everything the
        // conversion put there.
        QTemporaryDir folder;
        m_prompts.clearAsked();
        m_prompts.expectSavePath(QDir(folder.path()).filePath(QStringLiteral("converted")));
        m_prompts.expectTell();
        readOnPool(path);
        QVERIFY(m_prompts.allAnswered());
        QCOMPARE(m_prompts.told(), QStringList{QStringLiteral("The CSV file was written to %1.")
                                                    .arg(QDir::toNativeSeparators(QDir(folder.path()).filePath(
                                                        QStringLiteral("converted.csv"))))});
        // Hidden files are listed too. Nothing else may remain, neither a file under the typed
        // name nor a temporary one.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("converted.csv")});
    }

    void openUnwritablePathIsReported()
    {
        RunSpec spec = preset(QStringLiteral("open-v2"));
        spec.samples = 5;
        const QString path = write(spec);
        // The folder does not exist, so the file cannot be created at all;
        // openFailedWriteLeavesNoFile covers writes that fail later.
        const QString target = m_dir.filePath(QStringLiteral("no/such/folder/out.csv"));
        m_prompts.clearAsked();
        m_prompts.expectSavePath(target);
        m_prompts.expectTell();
        // The start of the line is enough to match, as the rest depends on the path and the
        // system's message.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^CSV file not written"));
        readOnPool(path);
        QCOMPARE(m_prompts.told().count(), 1);
        QVERIFY(m_prompts.told().at(0).startsWith(QStringLiteral("The CSV file could not be written")));
        QCOMPARE(lastToldIcon(), 3);
        QVERIFY(!QFile::exists(target));
        // The header was taken over although the CSV failed. After a cancelled question the
        // product name is empty instead.
        QCOMPARE(ui()->productName(), QStringLiteral("KORVEN-V2"));
    }

    // A write that fails part way (a full disk; here the process's file-size limit) is reported
    // and leaves neither the CSV file nor a part of it, on either path and wherever it fails:
    // in the header, in the first batch of text, or in a later one while the next is converted.
    void openFailedWriteLeavesNoFile_data()
    {
        QTest::addColumn<bool>("parallel");
        QTest::addColumn<int>("samples");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("damage");
        // That is 266245 records: two batches of 16 blocks with 8192 lines each, 4099 lines for a
        // third batch, and the two records that are not written.
        const int threeBatches = 2 * 16 * 8192 + 4099 + 2;
        const int none = int(Damage::None);
        // The limits of these rows are 100 bytes, 1 MiB and 24 MiB. The heading line alone is
        // longer than 100 bytes, so the first write already fails.
        QTest::newRow("side by side, in the header") << true << threeBatches << qint64(100) << none;
        QTest::newRow("side by side, in the first batch") << true << threeBatches << qint64(1 << 20) << none;
        QTest::newRow("side by side, in a later batch") << true << threeBatches << qint64(24 << 20) << none;
        // Foreign words behind every fifth record: blocks that walk, after a wrong guess.
        QTest::newRow("side by side, foreign words, in a later batch")
            << true << threeBatches << qint64(24 << 20) << int(Damage::StrayWords);
        // These runs are shorter because this path writes as it goes and has no batches to fill:
        // 19999 lines, stopped in the heading or at 2 MiB.
        QTest::newRow("record by record, in the header") << false << 20001 << qint64(100) << none;
        QTest::newRow("record by record, in a later flush") << false << 20001 << qint64(2 << 20) << none;
    }
    void openFailedWriteLeavesNoFile()
    {
        QFETCH(bool, parallel);
        QFETCH(int, samples);
        QFETCH(qint64, limit);
        QFETCH(int, damage);
        // The rows of one file read the same file: a failed conversion leaves it as it was.
        QString &path = m_failedWriteRuns[qMakePair(samples, damage)];
        // Looking up a new pair puts an empty path into the hash, and the reference fills that
        // entry. Later rows with the same number of records and the same damage reuse the large
        // file.
        if (path.isEmpty()) {
            RunSpec spec = preset(QStringLiteral("open-v3"));
            spec.samples = samples;
            spec.signal = Signal::Sine;
            spec.damage = Damage(damage);
            path = write(spec);
        }
        // New for each row, so that the listing below shows what this conversion left behind.
        QTemporaryDir folder;
        const QString target = QDir(folder.path()).filePath(QStringLiteral("out.csv"));
        m_prompts.clearAsked();
        m_prompts.expectSavePath(target);
        m_prompts.expectTell();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^CSV file not written"));
        {
            // Writes past the limit fail with EFBIG instead of stopping the process.
            const FileSizeLimit limited(limit);
            // The limit holds only within this block. The run file is written before it and other
            // files after it, and a check that returns early still restores the limit.
            QVERIFY(limited.isSet());
            RunModeBase::setParallelDecoding(parallel);
            readOnPool(path);
            // Reset for the tests that follow, as the switch is static.
            RunModeBase::setParallelDecoding(true);
        }
        QCOMPARE(m_prompts.told().count(), 1);
        QVERIFY(m_prompts.told().at(0).startsWith(QStringLiteral("The CSV file could not be written")));
        // Empty even with hidden files listed: the part written before the failure is gone as
        // well.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(ui()->productName(), QStringLiteral("KORVEN-V3"));
    }

    // A damaged data section converts as far as it goes; a file cut short says so, with the
    // CSV file that holds what it could convert.
    void openDamagedDataSections_data()
    {
        QTest::addColumn<int>("damage");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("cut");
        // 20 records less the two that are not written give 18 lines. A cut last record leaves 17.
        // Without an end marker all records are there, but the file still counts as cut short.
        QTest::newRow("stray words") << int(Damage::StrayWords) << 18 << false;
        QTest::newRow("last record cut") << int(Damage::TruncatedLastRecord) << 17 << true;
        QTest::newRow("no end marker") << int(Damage::MissingEndMarker) << 18 << true;
    }
    void openDamagedDataSections()
    {
        QFETCH(int, damage);
        QFETCH(int, lines);
        QFETCH(bool, cut);
        RunSpec spec = preset(QStringLiteral("open-pro"));
        spec.samples = 20;
        // The whole file is converted first, as a yardstick for the damaged one.
        const QString intact = convert(spec);
        spec.damage = Damage(damage);
        // The conversion as convert() makes it, the warning expected after the CSV question.
        const QString path = write(spec);
        const QString csvPath = m_dir.filePath(QStringLiteral("out%1.csv").arg(++m_fileIndex));
        m_prompts.clearAsked();
        m_prompts.expectSavePath(csvPath);
        m_prompts.expectTell();
        readOnPool(path);
        const QString csv = readCsv(csvPath);
        QCOMPARE(csv.count(QLatin1Char('\n')), lines + 1);
        // The damaged file's text must be the beginning of the intact one, so a line is either
        // complete and equal or not there.
        QVERIFY(intact.startsWith(csv));
        QVERIFY(m_prompts.allAnswered());
        // One message: the file cut short, with the CSV that holds what it could convert, or the
        // CSV written.
        QCOMPARE(m_prompts.told().size(), 1);
        if (!cut)
            QCOMPARE(m_prompts.told().first(),
                     QStringLiteral("The CSV file was written to %1.").arg(QDir::toNativeSeparators(csvPath)));
        if (cut) {
            const QString told = m_prompts.told().last();
            // Two parts are matched, since the byte position between them depends on the file.
            QVERIFY2(told.contains(QStringLiteral(" is incomplete: it ends at byte ")) && told.endsWith(
                         QStringLiteral(", before the end of its records. The CSV file %1 holds its records as far as "
                                        "they go.").arg(QDir::toNativeSeparators(csvPath))),
                     qPrintable(told));
            QCOMPARE(lastToldIcon(), int(UserPrompts::Icon::Warning));
        }
    }

    // No writer for a timing-device header: the load still ends for the interface.
    void openWithTimingHeaderStops()
    {
        RunSpec spec = preset(QStringLiteral("chr-v11"));
        spec.samples = 5;
        // The suffix makes the reader treat the file as open mode, while the header still says
        // timing device.
        spec.suffix = QStringLiteral(".jolOpen");
        const QString path = write(spec);
        m_prompts.clearAsked();
        m_prompts.expectTell();
        QSignalSpy stopped(controller(), &RunController::stoppedLoading);
        QSignalSpy loaded(controller(), &RunController::fileLoaded);
        readOnPool(path);
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(m_prompts.told().count(), 1);
        // The error code is followed by a line break; this guards against a longer code that
        // begins with the same digits.
        QVERIFY2(m_prompts.told().at(0).startsWith(ReadError + "ERR_002\n"), qPrintable(m_prompts.told().at(0)));
        // The question is not asked: the refusal comes before a file name is needed.
        QVERIFY(proposedCsvNames().isEmpty());
    }

    // The comparison read asks nothing, and the CSV question is needed: refused.
    void openRefusedAsComparison()
    {
        // invokeRead is the way a comparison file is opened. The other open-mode tests get past
        // this refusal because readOnPool calls readRunFile itself.
        RunSpec spec = preset(QStringLiteral("open-v2"));
        spec.samples = 5;
        const QString path = write(spec);
        m_prompts.clearAsked();
        m_prompts.expectTell();
        QSignalSpy started(controller(), &RunController::startLoadingFile);
        // Refused at once: no read starts.
        controller()->invokeRead(QUrl::fromLocalFile(path));
        QCOMPARE(started.count(), 0);
        QCOMPARE(m_prompts.told().count(), 1);
        QVERIFY(m_prompts.told().at(0).contains(QStringLiteral("comparison")));
        QCOMPARE(lastToldIcon(), 3);
        QVERIFY(proposedCsvNames().isEmpty());
    }

    // The conversion over the mapped file, written side by side, is the record-by-record
    // conversion to the byte: every layout, short and odd lengths, damaged data sections, and
    // foreign bytes wherever the blocks of records converted side by side begin and end (the
    // blocks take their records to follow one another and check each record's tag).
    void openConversionMatchesTheWalk_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("damage");
        // The foreign bytes are put into the finished file in front of the record with this
        // number; a number equal to samples puts them behind the last one.
        QTest::addColumn<int>("foreignAt"); // foreign bytes go in before this record, -1: none
        QTest::addColumn<QByteArray>("foreign");
        QTest::addColumn<int>("lines"); // data lines written, -1: the records less the first two
        const int ride = int(Signal::Ride), sine = int(Signal::Sine), none = int(Damage::None);
        // Three blocks of 8192 and a rest of 1237, so the last block is a short one.
        QTest::newRow("V2 ride") << "open-v2" << 3 * 8192 + 1237 << ride << none << -1 << QByteArray() << -1;
        QTest::newRow("V3 ride") << "open-v3" << 3 * 8192 + 1237 << ride << none << -1 << QByteArray() << -1;
        // 139269 records, more than the 16 blocks of one batch, so a second batch begins.
        QTest::newRow("Z3 ADO ride") << "open-pro" << 17 * 8192 + 5 << ride << none << -1 << QByteArray() << -1;
        QTest::newRow("Z3 ADO sine") << "open-pro" << 2 * 8192 + 2 << sine << none << -1 << QByteArray() << -1;
        QTest::newRow("Z3 ADO ramp") << "open-pro" << 9001 << int(Signal::Ramp) << none << -1 << QByteArray() << -1;
        QTest::newRow("Z3 ADO pulses") << "open-pro" << 9001 << int(Signal::Pulses) << none << -1 << QByteArray() << -1;
        // Long enough for the texts of every word to be made once and copied; the ramp takes
        // every 16-bit word in each field.
        QTest::newRow("V2 ramp, word texts copied")
            << "open-v2" << 65536 + 3 << int(Signal::Ramp) << none << -1 << QByteArray() << -1;
        QTest::newRow("Z3 ADO ramp, word texts copied")
            << "open-pro" << 65536 + 3 << int(Signal::Ramp) << none << -1 << QByteArray() << -1;
        // 0, 1 and 3 records: heading alone twice, then a single line, far less than a block.
        QTest::newRow("no record") << "open-v3" << 0 << ride << none << -1 << QByteArray() << -1;
        QTest::newRow("one record") << "open-v3" << 1 << ride << none << -1 << QByteArray() << -1;
        QTest::newRow("three records") << "open-pro" << 3 << ride << none << -1 << QByteArray() << -1;
        // The unit's first two records are not written: 8192 + 2 records fill one block of text.
        QTest::newRow("one block and two") << "open-v2" << 8192 + 2 << ride << none << -1 << QByteArray() << -1;
        QTest::newRow("a record short of one block")
            << "open-v3" << 8192 + 1 << ride << none << -1 << QByteArray() << -1;
        QTest::newRow("a record past one block") << "open-pro" << 8192 + 3 << ride << none << -1 << QByteArray() << -1;
        // The ring of 32 block buffers, each used again once its text is written.
        QTest::newRow("the ring of blocks") << "open-v3" << 32 * 8192 + 2 << ride << none << -1 << QByteArray() << -1;
        QTest::newRow("a record short of the ring")
            << "open-v3" << 32 * 8192 + 1 << ride << none << -1 << QByteArray() << -1;
        QTest::newRow("a record past the ring")
            << "open-v2" << 32 * 8192 + 3 << sine << none << -1 << QByteArray() << -1;
        // Every 16 blocks written, the file is synced on a thread of its own while the rest goes on.
        QTest::newRow("one batch and two") << "open-v2" << 16 * 8192 + 2 << ride << none << -1 << QByteArray() << -1;
        QTest::newRow("three batches, the last short")
            << "open-v3" << 2 * 16 * 8192 + 4099 + 2 << sine << none << -1 << QByteArray() << -1;
        // The damage scatters foreign words through the whole file, unlike the rows further down
        // that place them at one chosen record.
        QTest::newRow("stray words")
            << "open-v3" << 20001 << ride << int(Damage::StrayWords) << -1 << QByteArray() << -1;
        QTest::newRow("V2 stray words")
            << "open-v2" << 20001 << ride << int(Damage::StrayWords) << -1 << QByteArray() << -1;
        QTest::newRow("last record cut")
            << "open-pro" << 20001 << ride << int(Damage::TruncatedLastRecord) << -1 << QByteArray() << -1;
        QTest::newRow("no end marker")
            << "open-v3" << 20001 << ride << int(Damage::MissingEndMarker) << -1 << QByteArray() << -1;
        // Foreign words where a block of 8192 records begins, ends, or in its middle; the first
        // two records are not written, so words among them shift the blocks of written lines.
        const QByteArray words("\x12\x34\xFE\xFF", 4);
        // No record is lost to foreign words, so the lines are the records less two. The walk has
        // to find each record again behind them.
        QTest::newRow("foreign words before the first record")
            << "open-v3" << 9001 << ride << none << 0 << words << 9001 - 2;
        QTest::newRow("foreign words after the first record")
            << "open-pro" << 9001 << ride << none << 1 << words << 9001 - 2;
        QTest::newRow("foreign words after the first two records")
            << "open-v2" << 9001 << ride << none << 2 << words << 9001 - 2;
        // 8191 is the last record of the first 8192 and 8192 is the next one. As two records are
        // not written, the blocks of lines are shifted against these numbers, and the rows from
        // 8191 to 8193 cover the places around the border.
        QTest::newRow("foreign words at the end of the first block")
            << "open-pro" << 3 * 8192 + 5 << ride << none << 8191 << words << 3 * 8192 + 3;
        QTest::newRow("foreign words at a block's start")
            << "open-pro" << 3 * 8192 + 5 << ride << none << 8192 << words << 3 * 8192 + 3;
        QTest::newRow("foreign words a record into a block")
            << "open-v3" << 3 * 8192 + 5 << ride << none << 8193 << words << 3 * 8192 + 3;
        QTest::newRow("foreign words in the middle of a later block")
            << "open-v2" << 3 * 8192 + 5 << sine << none << 2 * 8192 + 4001 << words << 3 * 8192 + 3;
        // 32 buffers are used in turn. The foreign words come in front of the first record whose
        // block takes a used buffer again.
        QTest::newRow("foreign words where the ring comes round")
            << "open-v3" << 33 * 8192 + 7 << sine << none << 32 * 8192 + 2 << words << 33 * 8192 + 5;
        // 2 * 8192 + 8 is the last record's number, so the words stand directly before it.
        QTest::newRow("foreign words before the last record")
            << "open-pro" << 2 * 8192 + 9 << ride << none << 2 * 8192 + 8 << words << 2 * 8192 + 7;
        // The record number equals the number of records, so the bytes land between the last
        // record and the end marker.
        QTest::newRow("foreign words behind the last record, before the end marker")
            << "open-v3" << 8192 + 9 << ride << none << 8192 + 9 << words << 8192 + 7;
        // An end marker among the records ends the conversion there.
        QTest::newRow("an end marker at a block's start") << "open-pro" << 3 * 8192 + 5 << ride << none << 8192 + 2
                                                          << QByteArray("\xF0\xF0", 2) << 8192;
        // The records behind the marker are in the file but not in the CSV, which holds just the
        // heading.
        QTest::newRow("an end marker before the first record")
            << "open-v3" << 9001 << ride << none << 0 << QByteArray("\xF0\xF0", 2) << 0;
        // Bytes that put the tags off the step: every record behind them is what the walk makes of
        // the words it meets.
        QTest::newRow("a record tag two bytes off the step")
            << "open-v3" << 2 * 8192 + 77 << ride << none << 8192 + 5 << QByteArray("\xFF\xFF", 2) << -1;
        // A single byte moves everything behind it off even positions. No line count is given; the
        // two conversions just have to agree.
        QTest::newRow("one odd byte") << "open-pro" << 2 * 8192 + 77 << sine << none << 4000 << QByteArray("\x01", 1)
                                      << -1;
        // The file ends in something that starts like a record but is too short for one. The 777
        // records before it give 775 lines, and the rest must not be read as a record.
        QTest::newRow("a record tag and too few bytes at the end") << "open-v2" << 777 << ride
                                                                   << int(Damage::MissingEndMarker) << 777
                                                                   << QByteArray("\xFF\xFF\x01\x02\x03", 5) << 775;
        // The closest case to a whole record: the tag is there and 51 of the 52 bytes of a V2
        // record follow.
        QTest::newRow("a record one byte short at the end")
            << "open-v2" << 777 << ride << int(Damage::MissingEndMarker) << 777
            << QByteArray("\xFF\xFF\x00\x00", 4) + QByteArray(52 - 1, '\x11') << 775;
        // Foreign words behind every fifth record and a cut last record, in blocks of their own.
        QTest::newRow("stray words over many blocks")
            << "open-pro" << 3 * 8192 + 5 << ride << int(Damage::StrayWords) << -1 << QByteArray() << 3 * 8192 + 3;
        // The record cut short is the last of the first block, or the first of the second.
        QTest::newRow("last record cut at a block's end")
            << "open-v3" << 8192 << ride << int(Damage::TruncatedLastRecord) << -1 << QByteArray() << -1;
        // 8193 records with the last one cut, so the damaged one is alone in the second group of
        // 8192.
        QTest::newRow("last record cut at a block's start")
            << "open-v2" << 8192 + 1 << sine << int(Damage::TruncatedLastRecord) << -1 << QByteArray() << -1;
    }
    void openConversionMatchesTheWalk()
    {
        QFETCH(QString, kind);
        QFETCH(int, samples);
        QFETCH(int, signal);
        QFETCH(int, damage);
        QFETCH(int, foreignAt);
        QFETCH(QByteArray, foreign);
        QFETCH(int, lines);
        RunSpec spec = preset(kind);
        spec.samples = samples;
        spec.signal = Signal(signal);
        spec.damage = Damage(damage);
        WriteResult written;
        const QString path = write(spec, &written);
        if (foreignAt >= 0) {
            // Sizes without the tag. The tag adds four bytes, so record 8192 of a V2 file starts
            // 8192 * 56 = 458752 bytes behind the start of the data.
            const QHash<QString, int> recordBytes{{"open-v2", 52}, {"open-v3", 48}, {"open-pro", 60}};
            QVERIFY(editFile(path, [&](QByteArray &bytes) {
                bytes.insert(int(written.dataStart + foreignAt * (4 + recordBytes.value(kind))), foreign);
            }));
        }
        QStringList toldWalked;
        QStringList toldMapped;
        const QByteArray walked = convertedBytes(path, false, &toldWalked);
        const QByteArray mapped = convertedBytes(path, true, &toldMapped);
        // Makes sure that a CSV exists: two conversions that both failed would give equal empty
        // results.
        QVERIFY(walked.startsWith("Time; "));
        // Both say the same of the file: a data section cut short, or nothing.
        QCOMPARE(toldMapped, toldWalked);
        // Only rows without inserted bytes can be counted this way: two records are never written,
        // and a cut last record is the third one lost. Rows with inserted bytes and no given
        // number skip the count.
        if (foreignAt < 0 && lines < 0)
            lines = qMax(0, samples - (damage == int(Damage::TruncatedLastRecord) ? 3 : 2));
        if (lines >= 0)
            QCOMPARE(walked.count('\n'), lines + 1);
        // The sizes are compared first for a readable failure. The texts run to megabytes and are
        // therefore compared without printing them.
        QCOMPARE(mapped.size(), walked.size());
        QVERIFY(mapped == walked);
    }

    // The text of the GPS fields is copied from the record before only when all four fields
    // repeat: here they hold still, and now one of them, now another, changes for one record.
    void openConversionCopiesOnlyRepeatedGpsText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("recordBytes");
        QTest::addColumn<int>("gpsOffset");
        // Record size without the tag, and where its GPS fields start. V2 has two more connectors
        // of two bytes each in front of them, which puts GPS at 36 and not at 32.
        QTest::newRow("V2") << "open-v2" << 52 << 36;
        QTest::newRow("V3") << "open-v3" << 48 << 32;
        QTest::newRow("Z3 ADO") << "open-pro" << 60 << 32;
    }
    void openConversionCopiesOnlyRepeatedGpsText()
    {
        QFETCH(QString, kind);
        QFETCH(int, recordBytes);
        QFETCH(int, gpsOffset);
        RunSpec spec = preset(kind);
        // 16389 records span more than two blocks of 8192, so repeated fields also meet the start
        // of a block, where the record before belongs to another one.
        spec.samples = 2 * 8192 + 5;
        spec.signal = Signal::Constant;
        WriteResult written;
        const QString path = write(spec, &written);
        QVERIFY(editFile(path, [&](QByteArray &bytes) {
            // Each third record differs: record 1 in latitude, 4 in longitude, 7 in altitude, 10
            // in speed, then latitude again. The two records in between hold the constant, so the
            // text changes and changes back.
            for (int record = 1; record < spec.samples; record += 3) {
                // Latitude, longitude (integers), altitude, speed (floats) in turn.
                const int field = record / 3 % 4;
                // Skips the whole records before this one, then its own tag, then the fields ahead
                // of GPS. For record 4 of a V2 file that is 4 * 56 + 4 + 36 + 4 = 268 bytes behind
                // the start of the data.
                uchar *at = reinterpret_cast<uchar *>(bytes.data()) + written.dataStart
                            + qint64(record) * (4 + recordBytes) + 4 + gpsOffset + 4 * field;
                if (field < 2) {
                    // The record number itself serves as the value, so no two changed records hold
                    // the same one.
                    qToLittleEndian<qint32>(record, at);
                } else {
                    // A quarter is exact in binary, and these record numbers are small enough for
                    // a float to hold the sum without rounding.
                    const float value = record + 0.25f;
                    quint32 bits;
                    // Copies the bits of the float into an integer, which can then be written in
                    // little-endian order whatever the order of the machine.
                    std::memcpy(&bits, &value, sizeof bits);
                    qToLittleEndian<quint32>(bits, at);
                }
            }
        }));
        const QByteArray walked = convertedBytes(path, false);
        // Ensures the walk wrote each line before its text is used as the yardstick: the records
        // less two, and the heading.
        QCOMPARE(walked.count('\n'), spec.samples - 2 + 1);
        QVERIFY(convertedBytes(path, true) == walked);
    }

    // The timing device's records decoded over the mapped file side by side are the walk's,
    // sample for sample, the fillers drawn in the walk's order included. The time is an
    // unsigned count of milliseconds; foreign bytes go into the data section before record
    // foreignAt (the end when it equals samples).
    void timingDeviceDecodingMatchesTheWalk_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("startMs");
        QTest::addColumn<int>("foreignAt"); // -1: none
        QTest::addColumn<QByteArray>("foreign");
        QTest::addColumn<int>("records"); // read, -1: as many as the walk finds
        const int ride = int(Signal::Ride);
        const QByteArray none;
        // Three times 4096 records and a rest of 1237: this decoder's rows are built around blocks
        // of 4096, not 8192.
        QTest::newRow("1.1 ride") << "chr-v11" << 3 * 4096 + 1237 << ride << 12000 << -1 << none << 3 * 4096 + 1237;
        QTest::newRow("1.0 ride") << "chr-v10" << 3 * 4096 + 1237 << ride << 12000 << -1 << none << 3 * 4096 + 1237;
        QTest::newRow("1.1 sine") << "chr-v11" << 9001 << int(Signal::Sine) << 12000 << -1 << none << 9001;
        QTest::newRow("1.1 steps") << "chr-v11" << 4096 << int(Signal::Steps) << 12000 << -1 << none << 4096;
        QTest::newRow("no record") << "chr-v11" << 0 << ride << 12000 << -1 << none << 0;
        QTest::newRow("one record") << "chr-v11" << 1 << ride << 12000 << -1 << none << 1;
        // The damage comes with the preset here, so the test does not set it from the row.
        QTest::newRow("foreign words between records") << "bad-chr-stray-words" << 10001 << ride << 12000 << -1 << none
                                                       << 10001;
        QTest::newRow("last record cut") << "bad-chr-truncated-record" << 10001 << ride << 12000 << -1 << none << 10000;
        QTest::newRow("sensors without data") << "bad-chr-sensors" << 5003 << ride << 12000 << -1 << none << 5003;
        // Read signed, these times would turn negative part way.
        QTest::newRow("time past 2^31 ms") << "chr-v11" << 2 * 4096 + 77 << ride << 2147483000 << -1 << none
                                           << 2 * 4096 + 77;
        // Taken as unsigned, -2500 is 2^32 - 2500. The count passes 2^32 within the run and starts
        // again at 0, so the test leaves out its check for growing times.
        QTest::newRow("time past 2^32 ms") << "chr-v10" << 5001 << int(Signal::Sine) << -2500 << -1 << none << 5001;
        QTest::newRow("foreign word before the first record")
            << "chr-v11" << 3001 << ride << 12000 << 0 << QByteArray("\xF0\xF0\x00\x00", 4) << 3001;
        QTest::newRow("foreign words after a block of records")
            << "chr-v11" << 3 * 4096 + 5 << ride << 12000 << 4096 << QByteArray("\x12\x34\x56\x78\xFF\xFF\xFF\xFE", 8)
            << 3 * 4096 + 5;
        // Two bytes that put the tags off their step, right behind 4096 records. How many records
        // are found then is not stated; both decoders must agree on it.
        QTest::newRow("two bytes off the tags' step")
            << "chr-v11" << 10001 << ride << 12000 << 4096 << QByteArray("\xFF\xFF", 2) << -1;
        // The end of the data holds a tag and three bytes, too few for a record of 44 bytes, so
        // the count stays at 777.
        QTest::newRow("a tag and three bytes at the end")
            << "chr-v11" << 777 << ride << 12000 << 777 << QByteArray("\xFF\xFF\xFF\xFF\x01\x02\x03", 7) << 777;
        // A data section with bytes but no record: it must be refused just as an empty one is.
        QTest::newRow("foreign bytes only, odd length")
            << "chr-v11" << 0 << ride << 12000 << 0 << QByteArray("\xF0\xF0\x00\x00\xFF\xFF\xFF", 7) << 0;
    }
    void timingDeviceDecodingMatchesTheWalk()
    {
        QFETCH(QString, kind);
        QFETCH(int, samples);
        QFETCH(int, signal);
        QFETCH(int, startMs);
        QFETCH(int, foreignAt);
        QFETCH(QByteArray, foreign);
        QFETCH(int, records);
        RunSpec spec = preset(kind);
        spec.samples = samples;
        spec.signal = Signal(signal);
        spec.startMs = startMs;
        WriteResult written;
        const QString path = write(spec, &written);
        if (foreignAt >= 0) {
            // A tag of 4 bytes and a record of 44, so record 4096 starts 196608 bytes behind the
            // start of the data.
            constexpr qint64 TaggedRecordBytes = 4 + 44;
            QVERIFY(editFile(path, [&](QByteArray &bytes) {
                bytes.insert(int(written.dataStart + foreignAt * TaggedRecordBytes), foreign);
            }));
        }
        // The generator's next draw after each read: both reads leave it at the same place.
        std::array<int, 2> nextDraw{};
        // What each read tells of the file (cut short, refused without a record).
        ScriptedPrompts prompts;
        prompts.acceptEveryTell();
        std::array<QStringList, 2> told;
        // Needed for the rows without a record, where the store must still hold what was read
        // before.
        const int samplesBefore = controller()->channel(C::Time).size();
        const auto readWith = [&](bool parallel) {
            // Nothing else draws from the shared generator meanwhile.
            QThreadPool::globalInstance()->waitForDone();
            // Both reads start from the same seed. The fillers are drawn from std::rand(), and
            // without this they would differ between the reads.
            std::srand(1234);
            RunModeBase::setParallelDecoding(parallel);
            const int toldBefore = prompts.told().size();
            read(path);
            // Index 0 is the walk and 1 the mapped read, as for nextDraw.
            told[parallel ? 1 : 0] = prompts.told().mid(toldBefore);
            // Drawn straight after the read: it can only agree if both reads used up the same
            // number of draws.
            nextDraw[parallel ? 1 : 0] = std::rand();
            RunModeBase::setParallelDecoding(true);
            // Copies the store out, since the second read replaces it.
            std::array<QVector<double>, C::ChannelCount> channels;
            for (int number = 0; number < C::ChannelCount; ++number)
                channels[size_t(number)] = controller()->channel(number).toVector();
            return channels;
        };
        const auto walked = readWith(false);
        const auto mapped = readWith(true);
        // Compared before the samples, so a different judgement of the file shows up as such.
        QCOMPARE(told[1], told[0]);
        if (records == 0) {
            // No record: refused, and the run read before stays.
            QCOMPARE(told[0].size(), 1);
            QVERIFY2(told[0].first().contains(QStringLiteral("Error code : ERR_001")), qPrintable(told[0].first()));
            QCOMPARE(walked[C::Time].size(), samplesBefore);
        } else if (records >= 0) {
            QCOMPARE(walked[C::Time].size(), records);
        }
        // Unsigned milliseconds that stay below 2^32 only grow.
        const QVector<double> &time = walked[C::Time];
        // Starts below zero are taken as times near 2^32 and wrap, so they are left out.
        if (startMs >= 0) {
            for (int i = 1; i < time.size(); ++i)
                QVERIFY2(time[i] > time[i - 1], qPrintable(QStringLiteral("sample %1").arg(i)));
        }
        QCOMPARE(nextDraw[1], nextDraw[0]);
        for (int number = 0; number < C::ChannelCount; ++number) {
            const QVector<double> &a = walked[size_t(number)];
            const QVector<double> &b = mapped[size_t(number)];
            // The sizes have to agree before the bytes are compared, as memcmp takes the length of
            // the first.
            QVERIFY2(a.size() == b.size(), qPrintable(QStringLiteral("channel %1").arg(number)));
            // Compares bits and not numbers: two equal NaNs pass, and a difference that compares
            // as equal, such as -0.0 and 0.0, does not.
            QVERIFY2(std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(double)) == 0,
                     qPrintable(QStringLiteral("channel %1").arg(number)));
        }
    }

    // The fillers drawn in one go are the values of as many calls of std::rand(), from any place
    // of its sequence, and leave it where those calls leave it.
    void fillerDrawsAreRandsDraws_data()
    {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("before"); // calls of std::rand() after the seed
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 1u << 0 << 0;
        QTest::newRow("one") << 1u << 0 << 1;
        // The rows with 64, 65 and 66 draws stand just below, on and just above the number of
        // draws that are checked first.
        QTest::newRow("fewer than the first checked draws") << 7u << 3 << 64;
        QTest::newRow("just the checked draws") << 7u << 3 << 65;
        QTest::newRow("one past the checked draws") << 7u << 3 << 66;
        // Starts 30 and 31 calls into the sequence, the last place of one turn through the
        // generator's table and the first of the next.
        QTest::newRow("from the table's end") << 42u << 30 << 1000;
        QTest::newRow("from a whole turn of the table") << 42u << 31 << 1000;
        QTest::newRow("odd count, well into the sequence") << 99u << 100003 << 31 * 997 + 7;
        // 400004 draws, four for each of 100001 records: a timing record needs a filler for two
        // suspensions and two brakes.
        QTest::newRow("a long run's fillers") << 1234u << 5 << 4 * 100001;
    }
    void fillerDrawsAreRandsDraws()
    {
        QFETCH(unsigned, seed);
        QFETCH(int, before);
        QFETCH(int, count);
        // Brings the generator to the same place each time: the seed, then the draws before the
        // test.
        const auto start = [&] {
            std::srand(seed);
            for (int k = 0; k < before; ++k)
                std::rand();
        };
        start();
        QByteArray expected(count, '\0');
        // The rule for a filler: the remainder by 2 is 0 or 1, so the values are 1 and 2.
        for (int k = 0; k < count; ++k)
            expected[k] = char(std::rand() % 2 + 1);
        // The draw behind the last filler. It tells later where drawFillers left the sequence.
        const int expectedNext = std::rand();
        start();
        QByteArray drawn(count, '\0');
        RunMode_Zuroza::drawFillers(reinterpret_cast<quint8 *>(drawn.data()), count);
        // Taken before the values are compared: a draw too many or too few shows here even if the
        // fillers are right.
        QCOMPARE(std::rand(), expectedNext);
        QVERIFY(drawn == expected);
        // Seeded again afterwards, the generator starts its sequence afresh, as it did before.
        std::srand(seed);
        // The reference is taken without drawFillers in between. After it has run, seeding must
        // still lead to this value, so it may leave nothing behind that outlasts a new seed.
        const int first = std::rand();
        std::srand(seed);
        RunMode_Zuroza::drawFillers(reinterpret_cast<quint8 *>(drawn.data()), count);
        std::srand(seed);
        QCOMPARE(std::rand(), first);
    }

    // When the memory for one of a read's grown channels cannot be had, the read is the walk's
    // all the same: no channel is replaced before all of them are had, so none holds a whole
    // run of unwritten samples for the walk to append to.
    void refusedGrowthReadsAsTheWalk_data()
    {
        QTest::addColumn<QString>("kind");
        // Which of the channels grown for a read is refused, counted from 0. Rows with 0 fail at
        // once, later ones after some memory was already had, which is the case where a
        // half-finished exchange would show.
        QTest::addColumn<int>("refused"); // index of the series that cannot be had
        QTest::newRow("V3 car, the first series") << "v3-car" << 0;
        QTest::newRow("V3 car, the second series") << "v3-car" << 1;
        QTest::newRow("V3 MTB, a later series") << "v3-mtb" << 7;
        QTest::newRow("Z3 ADO, a later series") << "pro8" << 9;
        QTest::newRow("V2 quad, a later series") << "v2-quad" << 5;
        QTest::newRow("customer, a later series") << "calderun" << 4;
        QTest::newRow("timing device, the last series") << "chr-v11" << 19;
        QTest::newRow("timing device, a field's series") << "chr-v11" << 3;
    }
    void refusedGrowthReadsAsTheWalk()
    {
        QFETCH(QString, kind);
        QFETCH(int, refused);
        RunSpec spec = preset(kind);
        spec.signal = Signal::Ride;
        // 8525 records: two blocks of 4096 and a rest, so there is work to decode side by side
        // before the refusal.
        spec.samples = 2 * 4096 + 333;
        const QString path = write(spec);
        // Takes the refusal back even when a check returns early, as the setting is static and
        // would reach the reads of later tests.
        const auto restore = qScopeGuard([] { RunModeBase::setRefusedGrowth(-1); });
        const auto readWith = [&](bool parallel, int refusedGrowth) {
            QThreadPool::globalInstance()->waitForDone();
            // The same seed for both reads, because the timing device's fillers come from
            // std::rand().
            std::srand(77);
            RunModeBase::setParallelDecoding(parallel);
            RunModeBase::setRefusedGrowth(refusedGrowth);
            read(path);
            // Refusal and decoding switch are reset right after the read, before anything else can
            // start one.
            RunModeBase::setRefusedGrowth(-1);
            RunModeBase::setParallelDecoding(true);
            std::array<QVector<double>, C::ChannelCount> channels;
            for (int number = 0; number < C::ChannelCount; ++number)
                channels[size_t(number)] = controller()->channel(number).toVector();
            return channels;
        };
        // The walk runs without a refusal and gives the yardstick; the second read tries the
        // mapped way and has its growth refused.
        const auto walked = readWith(false, -1);
        const auto refusedRead = readWith(true, refused);
        // Shows that a whole run was read. Otherwise two refused files would pass as equal, both
        // leaving the earlier store in place.
        QVERIFY(walked[C::Time].size() > 2 * 4096);
        for (int number = 0; number < C::ChannelCount; ++number) {
            const QVector<double> &a = walked[size_t(number)];
            const QVector<double> &b = refusedRead[size_t(number)];
            // A channel left at its grown size would be longer than the walk's, so the message
            // gives both numbers.
            QVERIFY2(a.size() == b.size(), qPrintable(QStringLiteral("channel %1: %2 samples, the walk %3")
                                                          .arg(number).arg(b.size()).arg(a.size())));
            QVERIFY2(std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(double)) == 0,
                     qPrintable(QStringLiteral("channel %1").arg(number)));
        }
    }

    // A file that shrinks while it is read over its mapping (copied over, a card pulled) reads
    // as the file it has become: the CSV and the timing device's samples are those of the file
    // cut beforehand, never a fault on the pages that are gone.
    void fileShrinkingDuringTheRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("recordBytes"); // with its marker or tag
        QTest::addColumn<int>("keptRecords"); // -1: cut where the data starts
        // The sizes include the four bytes of the tag: 64 is 4 + 60, 56 is 4 + 52 and 48 is 4 +
        // 44.
        QTest::newRow("Z3 ADO CSV, cut in a record") << "open-pro" << 64 << 5000;
        QTest::newRow("V2 CSV, cut where the data starts") << "open-v2" << 56 << -1;
        QTest::newRow("timing device, cut in a record") << "chr-v11" << 48 << 5000;
        QTest::newRow("timing device, cut where the data starts") << "chr-v11" << 48 << -1;
    }
    void fileShrinkingDuringTheRead()
    {
        QFETCH(QString, kind);
        QFETCH(int, recordBytes);
        QFETCH(int, keptRecords);
        RunSpec spec = preset(kind);
        spec.signal = Signal::Ride;
        // 25813 records, so a cut after 5000 takes away most of the mapped pages.
        spec.samples = 3 * 8192 + 1237;
        WriteResult written;
        const QString path = write(spec, &written);
        // Seven bytes into the record behind the kept ones, past its tag but with almost nothing
        // of its fields. For 5000 records of 64 bytes that is 320007 bytes behind the start of the
        // data.
        const qint64 cut = keptRecords < 0 ? written.dataStart : written.dataStart + qint64(keptRecords) * recordBytes + 7;
        QVERIFY(cut < QFileInfo(path).size());
        // Open-mode kinds are compared by their CSV, the others by the samples in the store.
        const bool csv = kind.startsWith(QLatin1String("open"));
        // Both reads tell the same of the file (cut short, or refused without a record).
        ScriptedPrompts prompts;
        prompts.acceptEveryTell();
        // The CSV, or the timing device's samples, of one read of file.
        const auto readNow = [&](const QString &file) {
            QByteArray out;
            if (csv) {
                const QString target = m_dir.filePath(QStringLiteral("out%1.csv").arg(++m_fileIndex));
                prompts.answerEverySavePath(target);
                readOnPool(file);
                QFile result(target);
                if (result.open(QIODevice::ReadOnly))
                    out = result.readAll();
                return out;
            }
            QThreadPool::globalInstance()->waitForDone();
            // Seeded so that the fillers of both reads agree; a CSV needs no draws, and that
            // branch has returned already.
            std::srand(99);
            read(file);
            for (int number = 0; number < C::ChannelCount; ++number) {
                const QVector<double> samples = controller()->channel(number).toVector();
                out.append(reinterpret_cast<const char *>(samples.constData()), int(samples.size() * sizeof(double)));
                // A separator between channels: samples that moved from the end of one to the
                // start of the next would otherwise give the same bytes.
                out.append('|');
            }
            return out;
        };
        // Ends in the suffix of the original, so that the copy is read in the same mode.
        const QString cutCopy = path + QStringLiteral(".cut") + QFileInfo(path).suffix().prepend(QLatin1Char('.'));
        QVERIFY(QFile::copy(path, cutCopy));
        QVERIFY(QFile::resize(cutCopy, cut));
        // What the already shortened file reads as. The file that shrinks during its read has to
        // give the same.
        const QByteArray expected = readNow(cutCopy);
        QVERIFY(!expected.isEmpty());

        int calls = 0;
        // The hook is called inside the read, once the size of the data section is known, and cuts
        // the file there: the reader then works with a size that no longer holds. It captures
        // local variables, so it is taken out again before the test can end.
        RunModeBase::setDataSectionSized([&] {
            ++calls;
            QFile::resize(path, cut);
        });
        const QStringList toldOfTheCut = prompts.told();
        const QByteArray shrunk = readNow(path);
        RunModeBase::setDataSectionSized(nullptr);
        // Without a call the file was not cut during the read, and the comparison would say
        // nothing.
        QVERIFY(calls >= 1);
        QCOMPARE(shrunk.size(), expected.size());
        QVERIFY(shrunk == expected);
        QCOMPARE(toldOfTheCut.size(), 1);
        // The two messages may differ in the path of the run file and in the number of the CSV.
        // The first conversion used the number before the last, the second the last; for a timing
        // device the second replacement finds nothing to replace.
        QCOMPARE(prompts.told().mid(1), QStringList{QString(toldOfTheCut.first()).replace(cutCopy, path)
                                                        .replace(QStringLiteral("out%1.csv").arg(m_fileIndex - 1),
                                                                 QStringLiteral("out%1.csv").arg(m_fileIndex))});
    }

    // Every mode opened as the main run goes through both calculation layers.
    void mainRunPipeline_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"v2-car", "v2-quad", "v3-car", "v3-quad", "pro-car", "pro-quad", "pro3", "pro5",
                                 "pro8", "pro3-no-suspension", "pro5-torvanesk", "chr-v10", "chr-v11", "calderun",
                                 "bad-pro-sensors", "bad-calderun-ids", "bad-calderun-stray-words",
                                 "bad-chr-sensors", "bad-chr-truncated-record"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void mainRunPipeline()
    {
        QFETCH(QString, kind);
        RunSpec spec = preset(kind);
        spec.samples = 3000;
        spec.signal = Signal::Ride;
        const QString path = write(spec);
        // The main run this time, not the comparison run that data() gives.
        RunData *main = Jol::instance()->run()->mainData();
        // Both spies exist before the file is opened: openRun returns while reading and
        // calculating are still going on.
        QueuedSpy all(main->controller(), &RunController::allCalculationsFinished);
        QueuedSpy stopped(main->controller(), &RunController::stoppedLoading);
        // A file cut inside a record says so.
        if (spec.damage == Damage::TruncatedLastRecord)
            m_prompts.expectTell();
        Jol::instance()->openRun(QUrl::fromLocalFile(path));
        QTRY_COMPARE_WITH_TIMEOUT(all.count(), 1, 20000);
        QVERIFY(m_prompts.allAnswered());
        // stoppedLoading marks a load that ends without a run to show, so it must not come for
        // these files.
        QCOMPARE(stopped.count(), 0);
        QVERIFY(main->isOpen());
        QVERIFY(!main->controller()->channel(C::Time).isEmpty());
    }

    void mainRunOpenMode()
    {
        RunSpec spec = preset(QStringLiteral("open-v3"));
        spec.samples = 10;
        const QString path = write(spec);
        // The counter plays no part here; this name is used once.
        const QString csv = m_dir.filePath(QStringLiteral("main.csv"));
        m_prompts.clearAsked();
        m_prompts.expectSavePath(csv);
        m_prompts.expectTell();
        RunData *main = Jol::instance()->run()->mainData();
        QueuedSpy stopped(main->controller(), &RunController::stoppedLoading);
        QueuedSpy loaded(main->controller(), &RunController::fileLoaded);
        Jol::instance()->openRun(QUrl::fromLocalFile(path));
        QTRY_COMPARE(stopped.count(), 1);
        QTRY_VERIFY(QFile::exists(csv));
        // Ten records less two, and the heading.
        QCOMPARE(readCsv(csv).count(QLatin1Char('\n')), 9);
        QCOMPARE(loaded.count(), 0);
        // The conversion ends naming the file it wrote.
        QTRY_COMPARE(m_prompts.told(),
                     QStringList{QStringLiteral("The CSV file was written to %1.").arg(QDir::toNativeSeparators(csv))});
    }

    // The chart flags of an OPEN run are left as the previous run set them.
    void openKeepsChartFlags()
    {
        RunSpec car = preset(QStringLiteral("v3-car"));
        car.samples = 5;
        // The flags as the car run leaves them once its calculations have handed over.
        QueuedSpy finished(controller(), &RunController::allCalculationsFinished);
        read(write(car));
        QTRY_COMPARE(finished.count(), 1);
        // Taken after the calculations have ended. Flags that were raised later would look as if
        // the conversion had changed them.
        const QStringList before = raisedChartFlags();
        RunSpec spec = preset(QStringLiteral("open-v3"));
        spec.samples = 5;
        convert(spec);
        // The open-mode file has no chart flags of its own, so the whole set has to stay that of
        // the car.
        QCOMPARE(raisedChartFlags(), before);
    }
};

QTEST_MAIN(TestRunModes)
#include "tst_runmodes.moc"

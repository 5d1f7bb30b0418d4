// The jol-gen program: help, demo set, streamed rides, named kinds and its errors.

#include "genscan.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Holds the result of one program run. The code stays -1 if the process did not start, ran too
// long or crashed, so it cannot match the 0, 1 or 2 that the tests expect.
struct Run
{
    int code = -1;
    QString out;
    QString err;
};

// Runs the program to its end and reads both streams only then, so the tests see complete output.
// The call blocks, and each one gets its own process.
Run jolGen(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(JOL_GEN_PROGRAM), args);
    Run r;
    // The wait is false after two minutes, and also when the program could not be started at all.
    // Both cases return the untouched Run with code -1.
    if (!p.waitForFinished(120000)) {
        p.kill();
        // The second wait lets the killed process end before p goes out of scope; QProcess should
        // not be destroyed while its process still runs.
        p.waitForFinished();
        return r;
    }
    // exitCode() means something only after a normal exit, so a crash is mapped to -1 here.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing output file shows up as a failed
    // size or content comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstCli : public QObject
{
    Q_OBJECT

private slots:
    void helpDocumentsEverything();
    void list();
    void demoSet();
    void bikeRide();
    void kindWithOptions();
    void allKinds();
    void errors_data();
    void errors();
    void damageThatDoesNotApplyLeavesNoFile();
};

void TstCli::helpDocumentsEverything()
{
    const Run r = jolGen({QStringLiteral("--help")});
    QCOMPARE(r.code, 0);
    // These texts are kept by hand: a new command, option or signal has to be added here. Damage
    // names and kinds come from the library's own tables below, so new ones are demanded of the
    // help without a change to this test.
    QStringList wanted = {"demo", "bike", "all", "list", "--out", "--samples", "--seconds", "--minutes",
                          "--rate", "--signal", "--value", "--period", "--pulse-ms", "--damage", "--model",
                          "--customer", "--mode", "--sampling-mode", "--firmware", "--hardware",
                          "--sensor-types", "--no-heart-rate", "--no-power", "--track-seed", "--run-seed",
                          "--pace", "--track-length", "--start-ms", "--quiet", "--help", "--bike-model",
                          "--rider", "--location", "--fork-travel", "--serial",
                          "ramp", "constant", "sine", "steps", "pulses", "ride"};
    wanted += jolgen::damageNames();
    for (const jolgen::KindInfo &k : jolgen::kinds())
        wanted << k.name << k.description;
    // The search is a plain, case-sensitive substring match over standard output.
    for (const QString &w : wanted)
        QVERIFY2(r.out.contains(w), qPrintable(QStringLiteral("--help does not mention ") + w));
    // Without arguments the help goes out too, with a usage error code.
    const Run bare = jolGen({});
    QCOMPARE(bare.code, 2);
    QVERIFY(bare.out.contains(QLatin1String("jol-gen demo")));
}

void TstCli::list()
{
    const Run r = jolGen({QStringLiteral("list")});
    QCOMPARE(r.code, 0);
    QStringList names;
    for (const jolgen::KindInfo &k : jolgen::kinds())
        names << k.name;
    // One name per line in the order of kinds(), with nothing else printed. Skipping empty parts
    // drops the piece after the final newline.
    QCOMPARE(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), names);
}

void TstCli::demoSet()
{
    QTemporaryDir dir;
    // This subfolder does not exist yet, so the program has to create it.
    const QString out = dir.filePath(QStringLiteral("demo-runs"));
    const Run r = jolGen({QStringLiteral("demo"), QStringLiteral("--out"), out});
    QCOMPARE(r.code, 0);
    // The sorted listing must match exactly, so an extra file fails the test as much as a missing
    // one.
    QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name),
             (QStringList{"bike-run-1.jol", "bike-run-2.jol", "car-run.jol", "timing-laps.chr"}));
    const QByteArray bike1 = readFile(QDir(out).filePath(QStringLiteral("bike-run-1.jol")));
    const QByteArray bike2 = readFile(QDir(out).filePath(QStringLiteral("bike-run-2.jol")));
    const QByteArray car = readFile(QDir(out).filePath(QStringLiteral("car-run.jol")));
    const QByteArray chr = readFile(QDir(out).filePath(QStringLiteral("timing-laps.chr")));
    // Three minutes at 1000 Hz of V3 records, notes after the end marker.
    QCOMPARE(bike1.size(), 248 + 180000 * 52 + 2 + 3200);
    QCOMPARE(genscan::text(bike1, 0, 44), QStringLiteral("KORVEN-V3"));
    QCOMPARE(genscan::text(bike1, 132, 10), QStringLiteral("MTB"));
    QCOMPARE(bike2.size(), bike1.size());
    QVERIFY(bike1 != bike2);
    // The second run starts 40 minutes after the first.
    QCOMPARE(genscan::hex(bike2, 233, 4), QStringLiteral("110b0a0f"));
    QCOMPARE(genscan::text(car, 132, 10), QStringLiteral("CAR"));
    QCOMPARE(genscan::text(chr, 0, 44), QStringLiteral("PELDRIN-0"));
    // Timing records take 4 + 44 bytes, and the file ends with the last one: no end marker and no
    // notes.
    QCOMPARE(chr.size(), 352 + 300000 * 48);
    // Running it again gives the same files.
    QCOMPARE(jolGen({QStringLiteral("demo"), QStringLiteral("--out"), out, QStringLiteral("--quiet")}).code, 0);
    QCOMPARE(readFile(QDir(out).filePath(QStringLiteral("bike-run-1.jol"))), bike1);
}

void TstCli::bikeRide()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ride.jol"));
    const Run r = jolGen({QStringLiteral("bike"), QStringLiteral("--seconds"), QStringLiteral("3"),
                          QStringLiteral("--rate"), QStringLiteral("500"), QStringLiteral("--out"), path});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains(QLatin1String("1500 records")));
    const QByteArray file = readFile(path);
    // 3 seconds at 500 Hz are 1500 records, so the file has 248 + 78000 + 2 + 3200 = 81450 bytes.
    QCOMPARE(file.size(), 248 + 1500 * 52 + 2 + 3200);
    QCOMPARE(genscan::text(file, 142, 10), QStringLiteral("500"));
    // bikeRide() takes minutes: 0.05 * 60 gives the 3 seconds passed on the command line. The
    // whole file must equal what the library generates in this process.
    jolgen::RunSpec s = jolgen::bikeRide(0.05, 500);
    QCOMPARE(file, jolgen::generate(s));
}

void TstCli::kindWithOptions()
{
    QTemporaryDir dir;
    const Run r = jolGen({QStringLiteral("pro5"), QStringLiteral("--samples"), QStringLiteral("40"),
                          QStringLiteral("--signal"), QStringLiteral("constant"), QStringLiteral("--value"),
                          QStringLiteral("5"), QStringLiteral("--sensor-types"), QStringLiteral("3,4,22"),
                          QStringLiteral("--no-power"), QStringLiteral("--customer"), QStringLiteral("QUILMARET-0"),
                          QStringLiteral("--start-ms"), QStringLiteral("0"), QStringLiteral("--quiet"),
                          QStringLiteral("--out"), dir.filePath(QStringLiteral("p"))});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.isEmpty());
    // No suffix given: the kind's suffix is added.
    const QByteArray file = readFile(dir.filePath(QStringLiteral("p.jol")));
    // The same settings are made by hand on the preset. An option that reached the wrong field, or
    // none, would show as a byte difference.
    jolgen::RunSpec s = jolgen::preset(QStringLiteral("pro5"));
    s.samples = 40;
    s.signal = jolgen::Signal::Constant;
    s.constantValue = 5;
    // The list has eight slots; those not named on the command line are zero.
    s.sensorTypes = {{3, 4, 22, 0, 0, 0, 0, 0}};
    s.powerSensor = false;
    s.customer = QStringLiteral("QUILMARET-0");
    s.startMs = 0;
    QCOMPARE(file, jolgen::generate(s));
    // The types are 16-bit little-endian words from offset 290: 3, 4, 22 (0x16) and the first
    // empty slot.
    QCOMPARE(genscan::hex(file, 290, 8), QStringLiteral("0300040016000000"));
}

void TstCli::allKinds()
{
    QTemporaryDir dir;
    const Run r = jolGen({QStringLiteral("all"), QStringLiteral("--samples"), QStringLiteral("4"),
                          QStringLiteral("--out"), dir.path()});
    QCOMPARE(r.code, 0);
    for (const jolgen::KindInfo &k : jolgen::kinds()) {
        const jolgen::RunSpec s = genscan::kind(k.name, 4);
        // For this command --out names a folder, and each file is called after its kind. The
        // suffix is taken from the spec because it can differ between kinds.
        QCOMPARE(readFile(dir.filePath(k.name + jolgen::suffixFor(s))), jolgen::generate(s));
    }
}

// Each row is a command line, its exit code and a part of the error text. An argument that is
// exactly "x" stands for an output path and is filled in by errors().
void TstCli::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown kind") << QStringList{"v9-mtb", "--out", "x"} << 2 << "unknown command or kind v9-mtb";
    QTest::newRow("unknown option") << QStringList{"v3-mtb", "--colour", "red", "--out", "x"} << 2 << "unknown option --colour";
    QTest::newRow("missing value") << QStringList{"v3-mtb", "--out"} << 2 << "--out needs a value";
    QTest::newRow("no out") << QStringList{"v3-mtb"} << 2 << "--out is required";
    QTest::newRow("bad number") << QStringList{"v3-mtb", "--samples", "many", "--out", "x"} << 2 << "not a number: many";
    QTest::newRow("bad signal") << QStringList{"v3-mtb", "--signal", "noise", "--out", "x"} << 2 << "unknown signal noise";
    QTest::newRow("bad damage") << QStringList{"v3-mtb", "--damage", "fire", "--out", "x"} << 2 << "unknown damage fire";
    QTest::newRow("bad sensor type") << QStringList{"pro5", "--sensor-types", "1,x", "--out", "x"} << 2 << "bad sensor type x";
}

void TstCli::errors()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // Only whole arguments are replaced: "x" becomes a path in the temporary folder, while "1,x"
    // in the sensor type row stays as it is and triggers its error.
    for (QString &a : args)
        if (a == QLatin1String("x"))
            a = dir.filePath(QStringLiteral("x.jol"));
    const Run r = jolGen(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // A rejected command line must not leave even an empty output file.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void TstCli::damageThatDoesNotApplyLeavesNoFile()
{
    QTemporaryDir dir;
    const Run r = jolGen({QStringLiteral("v2-mtb"), QStringLiteral("--damage"), QStringLiteral("unknown-model"),
                          QStringLiteral("--out"), dir.filePath(QStringLiteral("x.jol"))});
    // The command line itself is well formed, so the code is 1 and not the 2 of usage errors. The
    // refusal comes from the combination: a V2 header starts with the date and has no model text.
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains(QLatin1String("does not apply")));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"

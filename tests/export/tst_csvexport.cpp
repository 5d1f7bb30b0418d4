/*
 * Checks the CSV text the exporter writes for a main run, down to single cells. Most tests
 * generate a run file, open it as the application's main run, have the exporter write to a fresh
 * path and compare the lines read back with literal text or with a second export. The summary
 * tests at the end feed the static writer directly, from default values or from an object filled
 * with named properties. The tests share one application instance, one temporary directory and the
 * current selection, which is set back to the whole run before each test. A test that needs a part
 * of the run therefore makes its own selection after opening it.
 */
#include "channels/speeddata.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "app/jol.h"
#include "export/exportrun.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "support/appfixture.h"
#include "support/mainrun.h"

#include "jolgen/jolgen.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using jolgen::RunSpec;
using namespace ExportRun_NS;

namespace {
using TestRun::readAll;
using TestRun::select;

// A text that ends in a newline splits into its lines and one empty piece, which is dropped so
// that the list size is the line count. Just one piece is dropped, so an extra blank line at the
// end of a file still shows up as a wrong count.
QList<QByteArray> linesOf(const QString &path)
{
    QList<QByteArray> lines = readAll(path).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// What the summary writer must print for a number: the text stream's default notation.
QByteArray streamed(double value)
{
    // The default notation keeps six significant digits and turns to an exponent for large or tiny
    // values: 1234.56789 gives 1234.57 and 1234567 gives 1.23457e+06.
    QString text;
    QTextStream stream(&text);
    stream << value;
    stream.flush();
    return text.toUtf8();
}
} // namespace

// The raw-data, video-overlay and summary CSV files of the main run.
class TestCsvExport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts up for output files and for unnamed runs alike, so within the shared directory no
    // numbered name is used twice.
    int m_index = 0;

    // Asked from the application at each call, so the class keeps no pointer from one opened run
    // to the next.
    ExportRun *exporter() const { return Jol::instance()->run()->exportRun(); }
    RunData *main() const { return Jol::instance()->run()->mainData(); }

    // Gives a new name at each call and creates no file. A test that needs the path again must
    // keep the result in a variable.
    QString outPath() { return m_dir.filePath(QStringLiteral("out%1.csv").arg(++m_index)); }

    // The name becomes the file's base name, and the run takes its own name from that. Tests that
    // compare the run name, or need the same file a second time, pass one; the others get a
    // numbered name. False means the run could not be opened, so callers wrap the call in QVERIFY.
    bool openMain(const RunSpec &spec, const QString &name = QString())
    {
        return TestRun::openMain(
            jolgen::writeFixture(m_dir.path(), name.isEmpty() ? QStringLiteral("run%1").arg(++m_index) : name, spec));
    }

    // The ramp gives each record and field its own number, so a cell taken from the wrong column
    // or shifted by a row shows in the comparison.
    static RunSpec ramp(const QString &kind, int samples)
    {
        RunSpec spec = jolgen::preset(kind);
        spec.samples = samples;
        spec.signal = jolgen::Signal::Ramp;
        return spec;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
    }
    void cleanupTestCase() { TestApp::releaseApp(); }
    // Qt Test calls this before each test function and before each data row. Without it, the
    // selection left by one row, such as 0.25 to 0.75, would cut the exports of the next test.
    void init() { select(0.0, 1.0); }

    // Ten samples of a ramp (field k of record i holds 1000 k + i): eight rows, indices 2 to 9.
    void tenSampleRawCsv()
    {
        QVERIFY(openMain(ramp(QStringLiteral("v3-mtb"), 10)));
        const QString path = outPath();
        QString error;
        QVERIFY2(exporter()->writeDataCsv(path, AsCSV, &error), qPrintable(error));
        // The cells follow from the ramp: in the first row, record 2, Brake1 is field 4 and reads
        // 1000 x 4 + 2 = 4002, Susp1 is 1002 / 4095 = 0.244689, and Latitude is 15002 / 10000000 =
        // 0.0015002. Time is the record index divided by 1000. The names line and the rows end
        // with a separator, the timestamp line does not.
        const QByteArray expected =
            "Acquisition timestamp;17 May 2026; 10:30:15 (UTC)\n"
            "Time;Susp1;Susp2;Brake1;Brake2;Speed1;AccX;AccY;AccZ;GyroX;GyroY;GyroZ;Latitude;Longitude;Altitude;gpsSpeed;\n"
            "0.002;0.244689;0.488889;4002;5002;1;4.39298;4.88098;5.36898;105.017;113.767;122.517;0.0015002;0.0016002;17002;18002;\n"
            "0.003;0.244933;0.489133;4003;5003;1;4.39346;4.88146;5.36946;105.026;113.776;122.526;0.0015003;0.0016003;17003;18003;\n"
            "0.004;0.245177;0.489377;4004;5004;1;4.39395;4.88195;5.36995;105.035;113.785;122.535;0.0015004;0.0016004;17004;18004;\n"
            "0.005;0.245421;0.489621;4005;5005;1;4.39444;4.88244;5.37044;105.044;113.794;122.544;0.0015005;0.0016005;17005;18005;\n"
            "0.006;0.245665;0.489866;4006;5006;1;4.39493;4.88293;5.37093;105.052;113.802;122.552;0.0015006;0.0016006;17006;18006;\n"
            "0.007;0.24591;0.49011;4007;5007;1;4.39542;4.88342;5.37142;105.061;113.811;122.561;0.0015007;0.0016007;17007;18007;\n"
            "0.008;0.246154;0.490354;4008;5008;1;4.3959;4.8839;5.3719;105.07;113.82;122.57;0.0015008;0.0016008;17008;18008;\n"
            "0.009;0.246398;0.490598;4009;5009;1;4.39639;4.88439;5.37239;105.079;113.829;122.579;0.0015009;0.0016009;17009;18009;\n";
        QCOMPARE(readAll(path), expected);
    }

    // The columns follow the sensors of the run. The car swaps two brakes and one speed for two
    // more suspensions, 16 - 3 + 2 = 15 names; pro8 adds five columns after the common sixteen,
    // and calderun adds six for each of two external IMUs, 28 in total.
    void columnsOfRunKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("names");
        QTest::newRow("bike: the sixteen names")
            << "v3-mtb" << QByteArray("Time;Susp1;Susp2;Brake1;Brake2;Speed1;AccX;AccY;AccZ;GyroX;GyroY;GyroZ;Latitude;"
                                      "Longitude;Altitude;gpsSpeed;");
        // A car has neither a brake nor a wheel-speed sensor.
        QTest::newRow("car") << "v3-car"
                             << QByteArray("Time;Susp1;Susp2;Susp3;Susp4;AccX;AccY;AccZ;GyroX;GyroY;GyroZ;"
                                           "Latitude;Longitude;Altitude;gpsSpeed;");
        QTest::newRow("pro8") << "pro8"
                              << QByteArray("Time;Susp1;Susp2;Brake1;Brake2;Speed1;AccX;AccY;AccZ;GyroX;GyroY;GyroZ;"
                                            "Latitude;Longitude;Altitude;gpsSpeed;ExtAcc100g_1;Steering1;HeartRate;"
                                            "Power;Cadence;");
        QTest::newRow("calderun") << "calderun"
                                  << QByteArray("Time;Susp1;Susp2;Brake1;Brake2;Speed1;AccX;AccY;AccZ;GyroX;GyroY;GyroZ;"
                                                "Latitude;Longitude;Altitude;gpsSpeed;ExtImu1_AccX;ExtImu1_AccY;"
                                                "ExtImu1_AccZ;ExtImu1_GyroX;ExtImu1_GyroY;ExtImu1_GyroZ;ExtImu2_AccX;"
                                                "ExtImu2_AccY;ExtImu2_AccZ;ExtImu2_GyroX;ExtImu2_GyroY;ExtImu2_GyroZ;");
    }
    // Line 2 names the columns the run carries, and every row has as many cells.
    void columnsOfRunKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, names);
        QVERIFY(openMain(ramp(kind, 300)));
        const QString path = outPath();
        QVERIFY(exporter()->writeDataCsv(path, AsCSV));
        const QList<QByteArray> lines = linesOf(path);
        // Two header lines, then the records 2 to 299 of the 300.
        QCOMPARE(lines.size(), 2 + 298);
        QVERIFY(lines.at(0).startsWith("Acquisition timestamp;"));
        QVERIFY(!lines.at(0).endsWith(';'));
        QCOMPARE(lines.at(1), names);
        // A separator follows each cell, the last one too, so equal separator counts mean equal
        // numbers of cells.
        for (int i = 2; i < lines.size(); ++i)
            QCOMPARE(lines.at(i).count(';'), names.count(';'));
    }

    // Rows of each export type over a selection: first and last time written, or none.
    void ranges_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("samples");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<QByteArray>("firstTime"); // empty: the header lines only
        QTest::addColumn<QByteArray>("lastTime");
        // The selection 0.3 to 0.6 is there to be ignored: this type writes the whole run whatever
        // is selected.
        QTest::newRow("whole run: 2 to N-1") << int(AsCSV) << 100 << 0.3 << 0.6 << QByteArray("0.002") << QByteArray("0.099");
        QTest::newRow("selection of the whole run") << int(SelectionAsCSV) << 100 << 0.0 << 1.0 << QByteArray("0.002")
                                                    << QByteArray("0.099");
        // The selection starts at record 1000 x 0.05 = 50 and its first two records are skipped,
        // which gives 0.052. The end 99.2 falls between two records and 99 is still written; a
        // whole run of 100 samples, with its end at 100, stops at 99 as well.
        QTest::newRow("N x to = 99.2 ends at 99") << int(SelectionAsCSV) << 1000 << 0.05 << 0.0992
                                                 << QByteArray("0.052") << QByteArray("0.099");
        QTest::newRow("overlay selection") << int(VideoOverlayData) << 1000 << 0.05 << 0.0992 << QByteArray("0.052")
                                           << QByteArray("0.099");
        // The first record written would be number 2, and this run has just 0 and 1.
        QTest::newRow("two samples") << int(AsCSV) << 2 << 0.0 << 1.0 << QByteArray() << QByteArray();
        QTest::newRow("overlay of two samples") << int(VideoOverlayData) << 2 << 0.0 << 1.0 << QByteArray() << QByteArray();
        QTest::newRow("empty selection") << int(SelectionAsCSV) << 100 << 0.5 << 0.5 << QByteArray() << QByteArray();
        // The selection covers 100 x 0.5 = 50 up to 51, while the first row would be record 52.
        QTest::newRow("selection shorter than the skipped samples") << int(VideoOverlayData) << 100 << 0.5 << 0.51
                                                                   << QByteArray() << QByteArray();
    }
    void ranges()
    {
        QFETCH(int, type);
        QFETCH(int, samples);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(QByteArray, firstTime);
        QFETCH(QByteArray, lastTime);
        QVERIFY(openMain(ramp(QStringLiteral("v3-mtb"), samples)));
        select(from, to);
        const QString path = outPath();
        // The overlay has a writer of its own; the other two types share one that takes the type.
        // Success is required for the empty ranges too: a selection without rows gives a file with
        // its header, not an error.
        QVERIFY(type == VideoOverlayData ? exporter()->writeVideoOverlayCsv(path) : exporter()->writeDataCsv(path, type));
        const QList<QByteArray> lines = linesOf(path);
        // The overlay starts with the column names alone, the raw CSV has the acquisition
        // timestamp above them.
        const int headerLines = type == VideoOverlayData ? 1 : 2;
        if (firstTime.isEmpty()) {
            QCOMPARE(lines.size(), headerLines);
            return;
        }
        QVERIFY(lines.size() > headerLines);
        QCOMPARE(lines.at(headerLines).split(';').first(), firstTime);
        QCOMPARE(lines.last().split(';').first(), lastTime);
        // Cutting off "0." leaves the record index: "099" and "052" give 99 - 52 + 1 = 48 rows.
        // This holds just for times written with three decimals, so a new data row must not end on
        // a record such as 100, whose time prints as 0.1.
        QCOMPARE(lines.size() - headerLines, int(lastTime.mid(2).toInt() - firstTime.mid(2).toInt() + 1));
    }

    // The selection CSV without a selection is the whole-run CSV, byte for byte.
    void selectionWithoutSelectionIsTheWholeRun()
    {
        // No selection means the full range 0 to 1 that init() has set. The pro8 run brings its
        // additional sensor columns into the comparison.
        QVERIFY(openMain(ramp(QStringLiteral("pro8"), 500)));
        const QString whole = outPath();
        const QString selection = outPath();
        QVERIFY(exporter()->writeDataCsv(whole, AsCSV));
        QVERIFY(exporter()->writeDataCsv(selection, SelectionAsCSV));
        QCOMPARE(readAll(selection), readAll(whole));
    }

    // Uses the same ten-sample ramp as the raw CSV test, so the two can be compared. The IMU and
    // GPS cells are the same text in both, while the suspension cells are on another scale:
    // 30.3663 for the fork where the raw file has 0.244689.
    void overlayGolden()
    {
        QVERIFY(openMain(ramp(QStringLiteral("v3-mtb"), 10)));
        const QString path = outPath();
        QVERIFY(exporter()->writeVideoOverlayCsv(path));
        const QList<QByteArray> lines = linesOf(path);
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines.at(0), QByteArray("TIME;FORK;SHOCK;FBRAKE;RBRAKE;SPEED;ACCX;ACCY;ACCZ;GYROX;GYROY;GYROZ;LAT;LON;ALTITUDE;GPSSPEED;"));
        QCOMPARE(lines.at(1), QByteArray("0.002;30.3663;55.9256;0;0;0;4.39298;4.88098;5.36898;105.017;113.767;122.517;"
                                         "0.0015002;0.0016002;17002;18002;"));
        QCOMPARE(lines.at(8), QByteArray("0.009;30.4029;55.9594;0;0;0;4.39639;4.88439;5.37239;105.079;113.829;122.579;"
                                         "0.0015009;0.0016009;17009;18009;"));
    }

    // A run without a wheel-speed sensor: every row keeps its sixteen cells, SPEED empty.
    void overlayWithoutSpeedSensor()
    {
        QVERIFY(openMain(ramp(QStringLiteral("v3-2conn"), 50)));
        // Makes sure the run really has no speed samples; with a sensor present the checks below
        // would say nothing about the missing case.
        QVERIFY(main()->speedData()->getSpeed(0).isEmpty());
        const QString path = outPath();
        QVERIFY(exporter()->writeVideoOverlayCsv(path));
        const QList<QByteArray> lines = linesOf(path);
        QCOMPARE(lines.size(), 1 + 48);
        for (int i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> cells = lines.at(i).split(';');
            // Sixteen cells, each followed by a separator, split into seventeen pieces, the last
            // one empty. A writer that left out the SPEED cell would give sixteen pieces and move
            // the later columns one to the left.
            QCOMPARE(cells.size(), 17);
            QVERIFY(cells.at(5).isEmpty());
            // Cell 0 is TIME and cell 12 is LAT, one on each side of the empty SPEED cell.
            QVERIFY(!cells.at(0).isEmpty() && !cells.at(12).isEmpty());
        }
    }

    // The inspection program writes the same files as the menu's writers.
    void inspectionExport_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("type");
        QTest::newRow("csv") << "csv" << int(AsCSV);
        QTest::newRow("selection-csv") << "selection-csv" << int(SelectionAsCSV);
        QTest::newRow("overlay") << "overlay" << int(VideoOverlayData);
        QTest::newRow("summary") << "summary" << int(SummaryOnlyAsCSV);
    }
    void inspectionExport()
    {
        QFETCH(QString, kind);
        QFETCH(int, type);
        const RunSpec spec = ramp(QStringLiteral("v3-mtb"), 200);
        // Called here for the path, which the other program needs. The next line writes the same
        // spec under the same name again, so both programs read the same file and the summaries
        // carry the same run name.
        const QString run = jolgen::writeFixture(m_dir.path(), QStringLiteral("inspected"), spec);
        QVERIFY(openMain(spec, QStringLiteral("inspected")));
        select(0.25, 0.75);
        const QString direct = outPath();
        // The selection and the type have to match the arguments passed to the program below, or
        // the two files differ for reasons of the test itself.
        QVERIFY(type == VideoOverlayData   ? exporter()->writeVideoOverlayCsv(direct)
                : type == SummaryOnlyAsCSV ? exporter()->writeSummaryCsv(direct)
                                           : exporter()->writeDataCsv(direct, type));

        const QString viaInspect = outPath();
        QProcess process;
        process.start(QStringLiteral(JOL_INSPECT_PATH), {QStringLiteral("--export"), kind, QStringLiteral("--out"), viaInspect,
                                                         QStringLiteral("--selection"), QStringLiteral("0.25"),
                                                         QStringLiteral("0.75"), run});
        // Waits up to ten minutes. The result is also false when the program could not be started,
        // so a wrong path to it fails here.
        QVERIFY(process.waitForFinished(600000));
        QCOMPARE(process.exitCode(), 0);
        // Output that is not JSON parses to an empty object, in which "written" reads as false, so
        // it fails the next check rather than passing unnoticed.
        const QJsonObject exported = QJsonDocument::fromJson(process.readAllStandardOutput()).object().value("export").toObject();
        QCOMPARE(exported.value("written").toBool(), true);
        // Two empty files would compare as equal.
        QVERIFY(!readAll(direct).isEmpty());
        QCOMPARE(readAll(viaInspect), readAll(direct));
    }

    // A run name outside ASCII reads back as UTF-8 whatever the process locale (tests run
    // under LC_ALL=C).
    void runNameIsUtf8()
    {
        QVERIFY(openMain(ramp(QStringLiteral("v3-mtb"), 100), QStringLiteral("Übung")));
        QCOMPARE(Jol::instance()->run()->name(), QStringLiteral("Übung"));
        const QString path = outPath();
        QVERIFY(exporter()->writeSummaryCsv(path));
        const QList<QByteArray> lines = linesOf(path);
        QVERIFY(lines.size() > 2);
        // The letter Ü is the two bytes C3 9C in UTF-8. The literal is split after them because a
        // hex escape takes in as many hex digits as follow, and the "b" of "bung" would become
        // part of it.
        QCOMPARE(lines.at(1), QByteArray("Run name;\xc3\x9c" "bung;"));
    }

    // A run name is text from outside: a separator, a quote or a formula in it stays one text
    // cell that a spreadsheet shows as text.
    void runNameIsOneTextCell()
    {
        // This is also a file name, so it must not hold a slash; that is why the address stops
        // after "http:".
        const QString name = QStringLiteral("=HYPERLINK(\"http:\";\"x\"); wet run");
        QVERIFY(openMain(ramp(QStringLiteral("v3-mtb"), 100), name));
        QCOMPARE(Jol::instance()->run()->name(), name);
        const QString path = outPath();
        QVERIFY(exporter()->writeSummaryCsv(path));
        const QList<QByteArray> lines = linesOf(path);
        QVERIFY(lines.size() > 2);
        // The separator and the quotes force the cell into quotes, with each inner quote doubled.
        // The apostrophe in front of the equals sign makes a spreadsheet take the cell as text
        // instead of a formula.
        QCOMPARE(lines.at(1), QByteArray("Run name;\"'=HYPERLINK(\"\"http:\"\";\"\"x\"\"); wet run\";"));
        // The next row has to start right after the name, which shows that the name did not spill
        // into a further line. Just the label is compared, as the value depends on the run.
        QCOMPARE(lines.at(2).left(19), QByteArray("Total run time (s);"));
    }

    // Blocks and rows of the summary for each vehicle, and the customer mode's extra rows.
    void summaryBlocks_data()
    {
        QTest::addColumn<int>("suspCount");
        QTest::addColumn<bool>("calderun");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("bike") << 2 << false << QStringList{"Fork", "Shock"};
        QTest::newRow("quad") << 3 << false << QStringList{"Front Left", "Front Right", "Rear"};
        QTest::newRow("car") << 4 << false << QStringList{"Front Left", "Front Right", "Rear Left", "Rear Right"};
        QTest::newRow("CALDERUN bike") << 2 << true << QStringList{"Fork", "Shock"};
    }
    // The writer is static and takes plain values, so no run is opened here. Default values print
    // as 0, which leaves the layout as the thing tested.
    void summaryBlocks()
    {
        QFETCH(int, suspCount);
        QFETCH(bool, calderun);
        QFETCH(QStringList, titles);
        ExportRun::SummaryValues values;
        values.suspCount = suspCount;
        values.calderun = calderun;
        const QString path = outPath();
        QVERIFY(ExportRun::writeSummaryCsv(path, values));
        const QList<QByteArray> lines = linesOf(path);
        // A block is a separator line, a title and 28 values; CALDERUN adds 13 values of the
        // external sensors. After the 30 fixed lines a quad therefore has 30 + 3 x 30 = 120 lines
        // and the CALDERUN bike 30 + 2 x 43 = 116.
        const int blockRows = calderun ? 2 + 28 + 13 : 2 + 28;
        QCOMPARE(lines.size(), 30 + suspCount * blockRows);
        QCOMPARE(lines.at(0), QByteArray("Run informations;"));
        QCOMPARE(lines.at(11), QByteArray(";"));
        QCOMPARE(lines.at(12), QByteArray("IMU;"));
        QCOMPARE(lines.at(25), QByteArray("Brakes;"));
        for (int i = 0; i < suspCount; ++i) {
            const int at = 30 + i * blockRows;
            QCOMPARE(lines.at(at), QByteArray(";"));
            QCOMPARE(lines.at(at + 1), titles.at(i).toUtf8() + ';');
            QCOMPARE(lines.at(at + 2), QByteArray("Position [AVG] (Susp, mm);0;"));
            // The 28th and last common value; in CALDERUN mode the 13 additional rows follow
            // directly, from at + 30 to at + 42.
            QCOMPARE(lines.at(at + 29), QByteArray("Stroke [TOTAL] (m);0;"));
            if (calderun) {
                QCOMPARE(lines.at(at + 30), QByteArray("Pressure [AVG] (bar);0;"));
                QCOMPARE(lines.at(at + 42), QByteArray("Acc Z [MAX] (g);0;"));
            }
        }
    }

    // Every value reaches its row in the stream's notation, read from the summary's
    // properties by name (sections as objects, axes as objects with x, y, z).
    void summaryValuesByName()
    {
        // A plain QObject takes these names as dynamic properties, so a misspelt name raises no
        // error here and shows up as a wrong value in the comparisons below.
        QObject summary;
        summary.setProperty("runName", QStringLiteral("Ride 7"));
        summary.setProperty("totalRunTime", 1234.56789);
        summary.setProperty("gpsTotalMovingTime", 1100);
        summary.setProperty("suspJumpCounter", 12);
        summary.setProperty("gpsAvgSpeed", 12.3f);
        summary.setProperty("gpsMaxSpeed", 45.67f);
        summary.setProperty("gpsTotalDistance", 8123);
        summary.setProperty("sensorAvgSpeed", 13.1f);
        summary.setProperty("sensorMaxSpeed", 50.25f);
        summary.setProperty("sensorTotalDistance", 8200);
        summary.setProperty("internalAccRmsTot", 0.000012345);
        summary.setProperty("internalAccMaxTot", 1234567.0);
        // The summary holds pointers to these objects, which must stay alive until summaryValues()
        // has read them.
        QObject rms, minimum, maximum, extRms, extMin, extMax;
        const auto axis = [](QObject &o, double x, double y, double z) {
            o.setProperty("x", x);
            o.setProperty("y", y);
            o.setProperty("z", z);
        };
        axis(rms, 0.5, 0.25, 1.125);
        axis(minimum, -2.5, -3.5, -4.5);
        axis(maximum, 2.5, 3.5, 4.5);
        axis(extRms, 7.1, 7.2, 7.3);
        axis(extMin, -8.1, -8.2, -8.3);
        axis(extMax, 9.1, 9.2, 9.3);
        summary.setProperty("internalAccRms", QVariant::fromValue<QObject *>(&rms));
        summary.setProperty("internalAccMin", QVariant::fromValue<QObject *>(&minimum));
        summary.setProperty("internalAccMax", QVariant::fromValue<QObject *>(&maximum));
        // The rear section gets no external axes and few values on purpose: what is not set must
        // come out as 0 in its own block and not repeat the front's number.
        QObject front, rear;
        front.setProperty("suspMmAvg", 45.5);
        front.setProperty("brakeTotalTime", 61.25);
        front.setProperty("brakeLongestTime", 4.5);
        front.setProperty("suspTotalStrokeMm", 3.75);
        front.setProperty("externalPressureMax", 12.5);
        front.setProperty("externalAccRms", QVariant::fromValue<QObject *>(&extRms));
        front.setProperty("externalAccMin", QVariant::fromValue<QObject *>(&extMin));
        front.setProperty("externalAccMax", QVariant::fromValue<QObject *>(&extMax));
        rear.setProperty("brakeTotalTime", 30.0);
        rear.setProperty("suspReboundStrokeCounter", 321.0);
        // The order of the list decides what is front and what is rear, both for the suspension
        // blocks and for the brake rows.
        summary.setProperty("suspWheelSection",
                            QVariantList{QVariant::fromValue<QObject *>(&front), QVariant::fromValue<QObject *>(&rear)});
        // The summary object carries no suspension count, so the run's header is set to the two
        // sections given above.
        main()->header()->setSuspCount(2);
        CppUiLogic::instance()->setCustomRunType(QStringLiteral("CALDERUN"));
        const ExportRun::SummaryValues values = ExportRun::summaryValues(&summary);
        // The custom run type belongs to the whole application. It is cleared before the next
        // check, because a failing QVERIFY leaves the function at once and would hand the CALDERUN
        // mode on to later tests. The values read already hold the mode for the writer.
        CppUiLogic::instance()->setCustomRunType(QString());
        QVERIFY(values.calderun);

        const QString path = outPath();
        QVERIFY(ExportRun::writeSummaryCsv(path, values));
        QHash<QByteArray, QList<QByteArray>> cells; // label -> its values, in order
        for (const QByteArray &line : linesOf(path)) {
            const QList<QByteArray> parts = line.split(';');
            // A row "label;value;" splits into three pieces, while section titles such as "IMU;"
            // and the separator lines give two and are left out. Labels that recur in several
            // blocks collect their values in file order.
            if (parts.size() == 3)
                cells[parts.at(0)].append(parts.at(1));
        }
        QCOMPARE(cells.value("Run name"), QList<QByteArray>{"Ride 7"});
        QCOMPARE(cells.value("Total run time (s)"), QList<QByteArray>{streamed(1234.56789)});
        // The literal pins the notation itself, so that an error shared by the writer and
        // streamed() cannot pass.
        QCOMPARE(cells.value("Total run time (s)").first(), QByteArray("1234.57"));
        QCOMPARE(cells.value("Total moving time (s)"), QList<QByteArray>{"1100"});
        QCOMPARE(cells.value("Number of jumps"), QList<QByteArray>{"12"});
        // The float 12.3f is not exactly 12.3 as a double; six significant digits round the
        // difference away.
        QCOMPARE(cells.value("GPS speed [AVG] (Km/h)"), QList<QByteArray>{streamed(double(12.3f))});
        QCOMPARE(cells.value("GPS speed [AVG] (Km/h)").first(), QByteArray("12.3"));
        QCOMPARE(cells.value("GPS speed [MAX] (Km/h)"), QList<QByteArray>{streamed(double(45.67f))});
        QCOMPARE(cells.value("GPS distance (m)"), QList<QByteArray>{"8123"});
        QCOMPARE(cells.value("Sensor speed [MAX] (Km/h)"), QList<QByteArray>{"50.25"});
        QCOMPARE(cells.value("Sensor distance (m)"), QList<QByteArray>{"8200"});
        QCOMPARE(cells.value("Acc total [RMS] (g)"), QList<QByteArray>{streamed(0.000012345)});
        QCOMPARE(cells.value("Acc total [MAX] (g)"), QList<QByteArray>{"1.23457e+06"});
        // The IMU rows, then the X rows of both CALDERUN blocks.
        QCOMPARE(cells.value("Acc Z [RMS] (g)").first(), QByteArray("1.125"));
        // In file order: the internal IMU, the front block's external IMU, and 0 for the rear
        // block, which was given none.
        QCOMPARE(cells.value("Acc X [MIN] (g)"), (QList<QByteArray>{"-2.5", "-8.1", "0"}));
        QCOMPARE(cells.value("Acc Y [MAX] (g)"), (QList<QByteArray>{"3.5", "9.2", "0"}));
        QCOMPARE(cells.value("Total time front brake (s)"), QList<QByteArray>{"61.25"});
        QCOMPARE(cells.value("Longest front brake (s)"), QList<QByteArray>{"4.5"});
        QCOMPARE(cells.value("Total time rear brake (s)"), QList<QByteArray>{"30"});
        QCOMPARE(cells.value("Position [AVG] (Susp, mm)"), (QList<QByteArray>{"45.5", "0"}));
        QCOMPARE(cells.value("Stroke [TOTAL] (m)"), (QList<QByteArray>{"3.75", "0"}));
        QCOMPARE(cells.value("Rebound counter (times)"), (QList<QByteArray>{"0", "321"}));
        QCOMPARE(cells.value("Pressure [MAX] (bar)"), (QList<QByteArray>{"12.5", "0"}));
    }
};

// Provides main(), which creates the application object and runs the private slots as tests. The
// moc output is included below because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(TestCsvExport)
#include "tst_csvexport.moc"

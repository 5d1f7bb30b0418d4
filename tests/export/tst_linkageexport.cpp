/*
 * Exports a selected part of generated runs to linkage files and checks the bytes, then the start
 * of an external program on the written file. A test writes and opens a run with openMain, sets
 * the selection, calls writeLinkageFile and reads the file back. The size follows one rule, a 68
 * byte header plus 132 bytes for a selected sample. The tests share one application with its
 * selection and program entry, so init resets the selection and the tests that set an entry clear
 * it at their end.
 */
#include "support/seriestest.h"
#include "channels/accelerometerdata.h"
#include "channels/gpsdata.h"
#include "channels/suspensiondata.h"
#include "core/cppuilogic.h"
#include "app/jol.h"
#include "export/exportrun.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "support/appfixture.h"
#include "support/linkagestore.h"
#include "support/mainrun.h"
#include "support/queuedspy.h"

#include "jolgen/jolgen.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstring>

using jolgen::RunSpec;

using TestRun::readAll;
using TestRun::select;

namespace {

// The number is built from bytes first, so neither the alignment of the offset nor the host's byte
// order matters; memcpy then keeps the bits as they are. Nothing checks that at + 8 stays within
// the array.
double float64At(const QByteArray &bytes, int at)
{
    const quint64 bits = qFromLittleEndian<quint64>(reinterpret_cast<const uchar *>(bytes.constData()) + at);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
} // namespace

// The selection as a linkage file: its layout, its values, and the start of the program on it.
class TestLinkageExport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Shared by newPath and openMain and raised before use, so a number is not handed out twice:
    // source1, then linkage2.
    int m_index = 0;

    RunData *main() const { return Jol::instance()->run()->mainData(); }
    ExportRun *exporter() const { return Jol::instance()->run()->exportRun(); }


    QString newPath() { return m_dir.filePath(QStringLiteral("linkage%1.jolLinkage").arg(++m_index)); }

    bool openMain(const RunSpec &spec)
    {
        return TestRun::openMain(
            jolgen::writeFixture(m_dir.path(), QStringLiteral("source%1").arg(++m_index), spec));
    }

    // A program that appends the number of its arguments and its first argument to a file.
    QString fakeProgram(const QString &record)
    {
        QFile exe(m_dir.filePath(QStringLiteral("linkage-program")));
        if (!exe.open(QIODevice::WriteOnly))
            return QString();
        // The path stands in single quotes in the script, so it must not contain one. The script
        // appends, which lets a second start show as a second line.
        exe.write(QStringLiteral("#!/bin/sh\nprintf '%s %s\\n' \"$#\" \"$1\" >> '%1'\n").arg(record).toUtf8());
        exe.close();
        exe.setPermissions(exe.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        return exe.fileName();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Must come before initApp, so that the application finds its settings in the temporary
        // folder and not the user's.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
        TestApp::initApp();
        TestLinkage::setExecutable(QVariant());
    }
    void cleanupTestCase() { TestApp::releaseApp(); }
    // Runs before each test function and data row; the tests that expect 100 records rely on this
    // whole selection.
    void init() { select(0.0, 1.0); }

    // Header: the V2 run's own, or the default V2 record; then marker and 128 bytes per sample.
    void layout_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ownHeader");
        QTest::newRow("V2_X") << "v2-mtb" << true;
        QTest::newRow("V2_0") << "v2-mtb-fw20" << true;
        QTest::newRow("V3") << "v3-mtb" << false;
        QTest::newRow("Z3 ADO") << "pro8" << false;
        QTest::newRow("timing device") << "chr-v11" << false;
    }
    void layout()
    {
        QFETCH(QString, kind);
        QFETCH(bool, ownHeader);
        RunSpec spec = jolgen::preset(kind);
        spec.samples = 200;
        spec.signal = jolgen::Signal::Ride;
        QVERIFY(openMain(spec));
        // The bounds are fractions of the run: 0.5 * 200 is 100 and 0.515 * 200 is 103, the end
        // being left out.
        select(0.5, 0.515); // samples 100, 101, 102
        // Also a check: the test fails if the warning does not come. It has to stand before the
        // call that logs it.
        QTest::ignoreMessage(QtWarningMsg, "Linkage Software isn't installed");
        const QString path = newPath();
        QString error;
        QVERIFY2(exporter()->writeLinkageFile(path, &error), qPrintable(error));
        const QByteArray file = readAll(path);
        QCOMPARE(file.size(), 464);

        const QByteArray defaultHeader = QByteArray::fromHex("00000000000000ff" + QByteArray(108, '0') + "ffffffffffff");
        QCOMPARE(file.left(68).toHex(), ownHeader ? jolgen::headerBytes(spec).toHex() : defaultHeader.toHex());

        RunData *data = main();
        for (int n = 0; n < 3; ++n) {
            const int i = 100 + n;
            const QByteArray record = file.mid(68 + n * 132, 132);
            QCOMPARE(record.left(4).toHex(), QByteArray("ffffffff"));
            QCOMPARE(qFromLittleEndian<qint32>(reinterpret_cast<const uchar *>(record.constData()) + 4),
                     qint32(i)); // ms from the first sample at 1000 Hz
            QCOMPARE(record.mid(8, 4).toHex(), QByteArray("00000000"));
            // Where a series is empty or ends before this sample, the file must hold 0.0.
            const auto at = [&](const auto &series) { return i < series.size() ? series.at(i) : 0.0; };
            // Spot checks: doubles follow one another from byte 12, and the last at 124 ends the
            // record at 132.
            QCOMPARE(float64At(record, 12), at(data->suspensionData()->travelPercent[0]));
            QCOMPARE(float64At(record, 20), at(data->suspensionData()->travelPercent[1]));
            QCOMPARE(float64At(record, 28), at(data->accelerometerData()->scaledAccX()));
            QCOMPARE(float64At(record, 68), at(data->accelerometerData()->scaledGyroZ()));
            QCOMPARE(float64At(record, 100), at(data->gpsData()->getFullLatitude()));
            QCOMPARE(float64At(record, 124), at(data->gpsData()->getFullSpeed()));
        }
    }

    void timeField_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("ms");
        // 1234.5 ms must give 1234, so a half is not rounded up.
        QTest::newRow("1.2345 s") << 1.2345 << 1234;
        // The difference is slightly below 0.001, so plain truncation would give 0.
        QTest::newRow("a rebased 1 ms") << (12.001 - 12.0) << 1;
        QTest::newRow("not finite") << qInf() << 0;
    }
    void timeField()
    {
        QFETCH(double, seconds);
        QFETCH(int, ms);
        RunSpec spec = jolgen::preset(QStringLiteral("v3-mtb"));
        spec.samples = 100;
        QVERIFY(openMain(spec));
        SeriesVector time = main()->controller()->channel(RunController::Time).toSeries();
        // Sample 50 is the one record exported below, as 0.5 to 0.51 of 100 samples ends before
        // 51.
        time[50] = seconds;
        main()->controller()->channel(RunController::Time) = time;
        select(0.5, 0.51);
        QTest::ignoreMessage(QtWarningMsg, "Linkage Software isn't installed");
        const QString path = newPath();
        QVERIFY(exporter()->writeLinkageFile(path));
        const QByteArray file = readAll(path);
        QCOMPARE(file.size(), 68 + 132);
        // Byte 72 is the time field of the first record: 68 for the header and 4 for the marker.
        QCOMPARE(qFromLittleEndian<qint32>(reinterpret_cast<const uchar *>(file.constData()) + 72), ms);
    }

    void emptySelectionWritesTheHeader()
    {
        RunSpec spec = jolgen::preset(QStringLiteral("v2-mtb"));
        spec.samples = 100;
        QVERIFY(openMain(spec));
        // Equal bounds select no sample, yet the write succeeds and the start of the program is
        // still tried.
        select(0.3, 0.3);
        QTest::ignoreMessage(QtWarningMsg, "Linkage Software isn't installed");
        const QString path = newPath();
        QVERIFY(exporter()->writeLinkageFile(path));
        QCOMPARE(readAll(path).size(), 68);
    }

    // The program gets the written file; a write that fails starts nothing.
    void startsTheProgramOnTheWrittenFile()
    {
        RunSpec spec = jolgen::preset(QStringLiteral("v3-mtb"));
        spec.samples = 100;
        QVERIFY(openMain(spec));
        const QString record = m_dir.filePath(QStringLiteral("started.txt"));
        const QString program = fakeProgram(record);
        QVERIFY(!program.isEmpty());
        TestLinkage::setExecutable(program);

        QString error;
        // The folder does not exist, so the write fails. It comes first so that a start made by it
        // would leave its own line in the record checked below.
        QVERIFY(!exporter()->writeLinkageFile(m_dir.filePath(QStringLiteral("missing/run.jolLinkage")), &error));
        QVERIFY(!error.isEmpty());

        const QString path = newPath();
        QVERIFY(exporter()->writeLinkageFile(path));
        // The program runs on its own, so its line is awaited; the newline marks it as complete.
        QVERIFY(QTest::qWaitFor([&] { return readAll(record).endsWith('\n'); }, 20000));
        QCOMPARE(QString::fromUtf8(readAll(record)), QStringLiteral("1 %1\n").arg(path));
        QCOMPARE(readAll(path).size(), 68 + 100 * 132);
        TestLinkage::setExecutable(QVariant());
    }

    // A program entry naming a deleted file: the file is written, the launch only logged.
    void deletedProgramIsOnlyLogged()
    {
        RunSpec spec = jolgen::preset(QStringLiteral("v3-mtb"));
        spec.samples = 100;
        QVERIFY(openMain(spec));
        const QString program = fakeProgram(m_dir.filePath(QStringLiteral("never.txt")));
        TestLinkage::setExecutable(program);
        // The entry stays set while its file is gone, and this must log the same warning as having
        // no entry.
        QVERIFY(QFile::remove(program));
        QTest::ignoreMessage(QtWarningMsg, "Linkage Software isn't installed");
        const QString path = newPath();
        QVERIFY(exporter()->writeLinkageFile(path));
        QCOMPARE(readAll(path).size(), 68 + 100 * 132);
        TestLinkage::setExecutable(QVariant());
    }
};

QTEST_MAIN(TestLinkageExport)
#include "tst_linkageexport.moc"

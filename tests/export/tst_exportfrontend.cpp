/*
 * Drives the run exports from the save dialog's proposal to the closing message, with scripted
 * answers in place of the user. The tests share one application, one open main run and one
 * temporary folder. Most of them queue the answers, start a log of the busy states, invoke the
 * export, turn the event loop until the indicator has closed, and then look at the message and the
 * files. Hooks in the export task let a test make the writer fail or hold it at a known point,
 * which shows how changes to the run's data are ordered against an export that is still reading
 * it.
 */
#include "channels/brakesdata.h"
#include "channels/suspensiondata.h"
#include "core/cppuilogic.h"
#include "core/filenames.h"
#include "core/globalconstants.h"
#include "app/jol.h"
#include "core/settings.h"
#include "export/exportrun.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "support/appfixture.h"
#include "support/mainrun.h"
#include "support/refusedwrites.h"
#include "support/scriptedprompts.h"

#include "jolgen/jolgen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <cerrno>
#include <memory>

using jolgen::RunSpec;
using namespace ExportRun_NS;

namespace {
using TestRun::readAll;

// A short write counts as a failure too. The file closes when the function returns, so callers can
// read it back or export over it at once.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Busy states as the indicator went through them.
struct BusyLog
{
    // Each entry pairs isBusy() with busyText(), both read while busyChanged is being handled.
    QList<QPair<bool, QString>> states;
    explicit BusyLog(ExportRun *exporter)
    {
        // The context object bounds the connection's life. It is the last member and so the first
        // destroyed, which cuts the connection before the list goes that the lambda appends to.
        QObject::connect(exporter, &ExportRun::busyChanged, &context,
                         [this, exporter] { states.append({exporter->isBusy(), exporter->busyText()}); });
    }
    // An empty log does not count as closed, so a wait on this cannot end before the export has
    // shown itself busy.
    bool closed() const { return !states.isEmpty() && !states.last().first; }
    QObject context;
};

// Takes the hooks away at the end of the scope, also when a failed QVERIFY returns early. Declare
// it after the locals that the hooks capture by reference, so that it is destroyed before them.
struct HookReset
{
    ~HookReset() { ExportRun::setTaskHooks({}); }
};
} // namespace

// The front end of the run exports: the save dialog's proposal, the probe, the busy
// indicator, the pool task and what a failure leaves behind.
class TestExportFrontEnd : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised by openMain() and target() alike, so fixtures and export targets in the shared folder
    // do not collide.
    int m_index = 0;

    ExportRun *exporter() const { return Jol::instance()->run()->exportRun(); }
    RunData *main() const { return Jol::instance()->run()->mainData(); }

    // Writes a new fixture and opens it as the main run. Returns an empty string when the run does
    // not open, which is what callers test for.
    QString openMain(int samples, const QString &kind = QStringLiteral("v3-mtb"))
    {
        RunSpec spec = jolgen::preset(kind);
        spec.samples = samples;
        spec.signal = jolgen::Signal::Ramp;
        const QString path = jolgen::writeFixture(m_dir.path(), QStringLiteral("run%1").arg(++m_index), spec);
        return TestRun::openMain(path) ? path : QString();
    }

    // Only makes up a path such as "7-fresh.csv"; no file is created. Each call gives a new name,
    // so keep the result if it is needed twice.
    QString target(const QString &name) { return m_dir.filePath(QStringLiteral("%1-%2").arg(++m_index).arg(name)); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
        TestRun::select(0.0, 1.0);
        // The busy indicator closes by its timer as ever, at the next turn of the event loop
        // instead of a second later: nothing here measures the delay.
        ExportRun::setBusyCloseDelay(0);
    }
    void cleanupTestCase()
    {
        // The delay is set for the whole class and not for one exporter object, so it is put back
        // before the application goes.
        ExportRun::setBusyCloseDelay(1000);
        TestApp::releaseApp();
    }

    void fileRequests_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("root");
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<QString>("customRunType");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        const QString root = QStringLiteral("/runs");
        // The two device types the rows need. Only the run file types 0 and 1 depend on them: a
        // timing device changes the filter from .jol to .chr.
        const int unit = 0;
        const int timing = 1;
        QTest::newRow("0") << 0 << root << unit << "" << "/runs/ride_selection" << "Save run selection" << "JOL Runs (*.jol)";
        QTest::newRow("0 timing device") << 0 << root << timing << "" << "/runs/ride_selection" << "Save run selection"
                                         << "Zuroza Runs (*.chr)";
        // The customer mode wins over the device type: with a timing device the filter is still
        // .jolV and not .chr.
        QTest::newRow("0 CALDERUN") << 0 << root << timing << "CALDERUN" << "/runs/ride_selection"
                                    << "Save JolV selection" << "JOL Runs (*.jolV)";
        // The run type is compared with its case, so the lower-case spelling gives the ordinary
        // title and filter.
        QTest::newRow("0 calderun is not the customer mode") << 0 << root << unit << "calderun" << "/runs/ride_selection"
                                                             << "Save run selection" << "JOL Runs (*.jol)";
        QTest::newRow("1") << 1 << root << unit << "" << "/runs/ride_no_stops" << "Save run file without stops"
                           << "JOL Runs (*.jol)";
        QTest::newRow("1 timing device") << 1 << root << timing << "" << "/runs/ride_no_stops"
                                         << "Save run file without stops" << "Zuroza Runs (*.chr)";
        QTest::newRow("1 CALDERUN") << 1 << root << unit << "CALDERUN" << "/runs/ride_no_stops"
                                    << "Save JolV File without stops" << "JOL Runs (*.jolV)";
        QTest::newRow("2") << 2 << root << unit << "" << "/runs/ride" << "Save as CSV file" << "CSV files (*.csv)";
        // Both the timing device and the customer mode are set here, and neither changes the title
        // or the filter of a CSV export.
        QTest::newRow("3") << 3 << root << timing << "CALDERUN" << "/runs/ride_selection" << "Save as CSV file"
                           << "CSV files (*.csv)";
        QTest::newRow("4") << 4 << root << unit << "" << "/runs/ride_video_overlay" << "Save CSV file for video overlay"
                           << "CSV files (*.csv)";
        QTest::newRow("5") << 5 << root << unit << "" << "/runs/ride" << "Save JOL file for Linkage simulation"
                           << "Jol-Linkage Files (*.jolLinkage)";
        QTest::newRow("6") << 6 << root << unit << "" << "/runs/ride_summary" << "Save as CSV file" << "CSV files (*.csv)";
        // An empty root still gets its slash, so the proposal is "/ride_summary".
        QTest::newRow("6 empty root") << 6 << "" << unit << "" << "/ride_summary" << "Save as CSV file"
                                      << "CSV files (*.csv)";
        QTest::newRow("0 empty root") << 0 << "" << unit << "" << "/ride_selection" << "Save run selection"
                                      << "JOL Runs (*.jol)";
        // Guards against filling the path with chained arg() calls: with "%1/%2", the root "/r%2"
        // would take in the name as well and give "/rride/ride".
        QTest::newRow("percent signs stay") << 2 << "/r%2" << unit << "" << "/r%2/ride" << "Save as CSV file"
                                            << "CSV files (*.csv)";
    }
    void fileRequests()
    {
        QFETCH(int, type);
        QFETCH(QString, root);
        QFETCH(int, deviceType);
        QFETCH(QString, customRunType);
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(QString, filter);
        UserPrompts::FileRequest request;
        QVERIFY(ExportRun::fileRequest(type, root, QStringLiteral("ride"), deviceType, customRunType, &request));
        QCOMPARE(request.proposedPath, path);
        QCOMPARE(request.title, title);
        QCOMPARE(request.filter, filter);
    }

    // The menu's export proposes the runs root folder and the open run's name.
    void invokeExportProposesTheRun()
    {
        QVERIFY(!openMain(100).isEmpty());
        Settings::instance()->setDefaultRunsRootPath(m_dir.path());
        ScriptedPrompts prompts;
        // An empty path stands for a cancelled dialog, so the test sees the proposal without
        // starting an export.
        prompts.expectSavePath(QString());
        exporter()->invokeExport(VideoOverlayData);
        QCOMPARE(prompts.asked().size(), 1);
        QCOMPARE(prompts.asked().first().file.proposedPath,
                 m_dir.path() + QLatin1Char('/') + Jol::instance()->run()->name() + QStringLiteral("_video_overlay"));
        QVERIFY(!exporter()->isBusy());
    }

    // Types outside 0..6 open no dialog (the scripted prompts fail on any).
    void unknownTypesDoNothing_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("-1") << -1;
        QTest::newRow("7") << 7;
    }
    void unknownTypesDoNothing()
    {
        QFETCH(int, type);
        ScriptedPrompts prompts;
        BusyLog busy(exporter());
        exporter()->invokeExport(type);
        QVERIFY(prompts.asked().isEmpty());
        UserPrompts::FileRequest request;
        // The static request must refuse the type as well, since it can be called without going
        // through invokeExport().
        QVERIFY(!ExportRun::fileRequest(type, QString(), QString(), 0, QString(), &request));
        QVERIFY(busy.states.isEmpty());
    }

    void cancelledDialogDoesNothing()
    {
        ScriptedPrompts prompts;
        prompts.expectSavePath(QString());
        BusyLog busy(exporter());
        exporter()->invokeExport(AsCSV);
        QVERIFY(prompts.allAnswered());
        QVERIFY(busy.states.isEmpty());
    }

    // The probe: an existing file is left as it is, a new one is not created, a path whose
    // folder is a regular file or missing, or that names a folder, cannot be written.
    void probe()
    {
        const QString existing = target(QStringLiteral("existing.csv"));
        QVERIFY(writeFile(existing, "keep me"));
        QVERIFY(ExportRun::canWrite(existing));
        // Probing must not truncate or append, because the user may still lose nothing but the
        // attempt if the writer fails later.
        QCOMPARE(readAll(existing), QByteArray("keep me"));
        const QString fresh = target(QStringLiteral("fresh.csv"));
        QVERIFY(ExportRun::canWrite(fresh));
        // The probe may need to create a file to find out, but must not leave one behind.
        QVERIFY(!QFile::exists(fresh));
        QVERIFY(!ExportRun::canWrite(existing + QStringLiteral("/under.csv")));
        QVERIFY(!ExportRun::canWrite(m_dir.filePath(QStringLiteral("missing/folder/a.csv"))));
        QVERIFY(!ExportRun::canWrite(m_dir.path()));
    }

    // A path under a regular file: the message, and no task.
    void unwritablePathIsReported()
    {
        const QString file = target(QStringLiteral("plain"));
        QVERIFY(writeFile(file, "x"));
        ScriptedPrompts prompts;
        // The parent of the chosen path is a regular file, so the probe refuses and the reason in
        // the message names that parent.
        prompts.expectSavePath(file + QStringLiteral("/export.csv"));
        prompts.expectTell();
        BusyLog busy(exporter());
        exporter()->invokeExport(AsCSV);
        QVERIFY(prompts.allAnswered());
        // The save dialog was asked first, so the last entry is the message.
        const ScriptedPrompts::Asked told = prompts.asked().last();
        QCOMPARE(told.text, QStringLiteral("Export failed, Please make sure it is not open in any other program.\n%1 "
                                           "was not written: %2 is not a folder.")
                                .arg(QDir::toNativeSeparators(file + QStringLiteral("/export.csv")),
                                     QDir::toNativeSeparators(file)));
        QCOMPARE(int(told.icon), 3);
        // No busy state at all shows that the export ended at the probe, before any task was
        // started.
        QVERIFY(busy.states.isEmpty());
        QCOMPARE(readAll(file), QByteArray("x"));
    }

    // Busy labels of each type; the indicator closes after the writer, and the file is there.
    void busyLabels_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("label");
        QTest::newRow("0") << 0 << "Saving the selection ...";
        QTest::newRow("1") << 1 << "Saving the selection without stops ...";
        QTest::newRow("2") << 2 << "Exporting run data as CSV ...";
        QTest::newRow("3") << 3 << "Exporting run data as CSV ...";
        QTest::newRow("4") << 4 << "Exporting run data for Video Overlay ...";
        QTest::newRow("5") << 5 << "Exporting the selection for Linkage Software ...";
        QTest::newRow("6") << 6 << "Exporting the summary data as CSV ...";
    }
    void busyLabels()
    {
        QFETCH(int, type);
        QFETCH(QString, label);
        // The rows share one run of 300 samples. It is opened again only when an earlier test or
        // row has left a run of another length.
        if (main()->controller()->channel(RunController::Time).size() != 300)
            QVERIFY(!openMain(300).isEmpty());
        const QString path = target(QStringLiteral("busy"));
        ScriptedPrompts prompts;
        prompts.expectSavePath(path);
        prompts.expectTell(); // the file written
        BusyLog busy(exporter());
        exporter()->invokeExport(type);
        QVERIFY(QTest::qWaitFor([&] { return busy.closed(); }, 60000));
        // Exactly three changes: a general label first, then the label of the type, then idle. A
        // further busyChanged, even with the same text, would fail here.
        QCOMPARE(busy.states.size(), 3);
        QCOMPARE(busy.states.at(0), qMakePair(true, QStringLiteral("Exporting ...")));
        QCOMPARE(busy.states.at(1), qMakePair(true, label));
        QCOMPARE(busy.states.at(2).first, false);
        // The name chosen gets the suffix of the dialog's filter.
        QVERIFY(QFile(FileNames::withFilterSuffix(path, prompts.asked().at(0).file.filter)).size() > 0);
    }

    // A name typed without a suffix ends in the suffix of the dialog's filter; a run file saved
    // that way is one the program opens.
    void chosenNameEndsInTheFilterSuffix_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("selection") << int(SelectionOnly) << ".jol";
        QTest::newRow("selection without stops") << int(SelectionWithoutStops) << ".jol";
        QTest::newRow("raw CSV") << int(AsCSV) << ".csv";
        QTest::newRow("selection CSV") << int(SelectionAsCSV) << ".csv";
        QTest::newRow("overlay") << int(VideoOverlayData) << ".csv";
        QTest::newRow("linkage") << int(SelectionForLinkage) << ".jolLinkage";
        QTest::newRow("summary") << int(SummaryOnlyAsCSV) << ".csv";
    }
    void chosenNameEndsInTheFilterSuffix()
    {
        QFETCH(int, type);
        QFETCH(QString, suffix);
        if (main()->controller()->channel(RunController::Time).size() != 300)
            QVERIFY(!openMain(300).isEmpty());
        // Each row gets a folder of its own inside the shared one, so the whole listing can be
        // compared and not just the one expected name.
        QTemporaryDir folder(m_dir.filePath(QStringLiteral("suffix-XXXXXX")));
        ScriptedPrompts prompts;
        prompts.expectSavePath(folder.filePath(QStringLiteral("named")));
        prompts.expectTell(); // the file written
        BusyLog busy(exporter());
        exporter()->invokeExport(type);
        QVERIFY(QTest::qWaitFor([&] { return busy.closed(); }, 60000));
        QVERIFY(prompts.allAnswered());
        const QString written = QStringLiteral("named") + suffix;
        // Hidden entries are listed too, so a temporary file with a leading dot would show up.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{written});
        QVERIFY(QFileInfo(folder.filePath(written)).size() > 0);
        // Opening the written file replaces the main run, which is why the next row checks the
        // sample count again.
        if (type == SelectionOnly || type == SelectionWithoutStops)
            QVERIFY(TestRun::openMain(folder.filePath(written)));
    }

    // A writer that fails after the probe: the message, and the existing file byte for byte;
    // nothing else is left in the folder.
    void failedWriterIsReported_data()
    {
        // These are the four types that write CSV; the run files and the linkage file meet their
        // failures in everyExportIsTold().
        QTest::addColumn<int>("type");
        QTest::newRow("raw CSV") << int(AsCSV);
        QTest::newRow("selection CSV") << int(SelectionAsCSV);
        QTest::newRow("overlay") << int(VideoOverlayData);
        QTest::newRow("summary") << int(SummaryOnlyAsCSV);
    }
    void failedWriterIsReported()
    {
        QFETCH(int, type);
        if (main()->controller()->channel(RunController::Time).size() != 300)
            QVERIFY(!openMain(300).isEmpty());
        QTemporaryDir folder(m_dir.filePath(QStringLiteral("fail-XXXXXX")));
        const QString path = folder.filePath(QStringLiteral("existing.csv"));
        // Content that differs from what an export writes, so both a replaced and a truncated file
        // would be noticed.
        const QByteArray before("an earlier export;\n1;2;\n");
        QVERIFY(writeFile(path, before));
        HookReset reset;
        ExportRun::TaskHooks hooks;
        // The path itself is writable and passes the probe, so the failure comes from the running
        // task and the busy indicator does open and close.
        hooks.failWriters = true;
        ExportRun::setTaskHooks(hooks);
        ScriptedPrompts prompts;
        prompts.expectSavePath(path);
        prompts.expectTell();
        BusyLog busy(exporter());
        exporter()->invokeExport(type);
        QVERIFY(QTest::qWaitFor([&] { return busy.closed(); }, 60000));
        QVERIFY(prompts.allAnswered());
        QCOMPARE(prompts.asked().last().text,
                 QStringLiteral("Export failed, Please make sure it is not open in any other program.\n%1 was not "
                                "written: write failure requested by a test.")
                     .arg(QDir::toNativeSeparators(path)));
        QCOMPARE(int(prompts.asked().last().icon), 3);
        QCOMPARE(readAll(path), before);
        // The old file must be the only entry: whatever the writer had begun has to be gone as
        // well.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("existing.csv")});
    }

    // Every export ends with a message: the file written, or the path and the system's reason
    // it was not (a read-only folder, a disk that takes no more, a folder that is gone), with
    // nothing of it left in the folder.
    void everyExportIsTold_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("refusal");
        // Seven types against four outcomes give 28 rows, named like "raw CSV, full disk".
        const QList<QPair<QString, int>> types{{QStringLiteral("selection"), int(SelectionOnly)},
                                               {QStringLiteral("selection without stops"), int(SelectionWithoutStops)},
                                               {QStringLiteral("raw CSV"), int(AsCSV)},
                                               {QStringLiteral("selection CSV"), int(SelectionAsCSV)},
                                               {QStringLiteral("overlay"), int(VideoOverlayData)},
                                               {QStringLiteral("linkage"), int(SelectionForLinkage)},
                                               {QStringLiteral("summary"), int(SummaryOnlyAsCSV)}};
        for (const auto &type : types) {
            for (const QString &refusal : {QStringLiteral("none"), QStringLiteral("read-only folder"),
                                           QStringLiteral("full disk"), QStringLiteral("missing folder")})
                QTest::newRow(qPrintable(type.first + QStringLiteral(", ") + refusal)) << type.second << refusal;
        }
    }
    void everyExportIsTold()
    {
        QFETCH(int, type);
        QFETCH(QString, refusal);
        if (main()->controller()->channel(RunController::Time).size() != 300)
            QVERIFY(!openMain(300).isEmpty());
        QTemporaryDir folder(m_dir.filePath(QStringLiteral("told-XXXXXX")));
        // The folder "gone" is not created anywhere, so for this outcome the parent of the chosen
        // path is missing.
        const QString chosen = refusal == QLatin1String("missing folder") ? folder.filePath(QStringLiteral("gone/export"))
                                                                        : folder.filePath(QStringLiteral("export"));
        ScriptedPrompts prompts;
        prompts.expectSavePath(chosen);
        prompts.expectTell();
        BusyLog busy(exporter());
        QString reason;
        {
            // Holders for the refusal of this row; at most one is filled. They live until the
            // inner scope ends, so the refusal covers the whole export and is lifted before the
            // folder is examined.
            std::unique_ptr<RefusedWrites::ReadOnlyFolder> readOnly;
            std::unique_ptr<RefusedWrites::FullDisk> full;
            if (refusal == QLatin1String("read-only folder")) {
                readOnly = std::make_unique<RefusedWrites::ReadOnlyFolder>(folder.path());
                // The expected reason is the system's own text for the error code, so the
                // comparison follows the platform's wording.
                reason = qt_error_string(EACCES);
            } else if (refusal == QLatin1String("full disk")) {
                full = std::make_unique<RefusedWrites::FullDisk>(256);
                reason = RefusedWrites::FullDisk::reason();
            } else if (refusal == QLatin1String("missing folder")) {
                // Here the expected reason is a sentence that names the missing folder, and not a
                // system error text.
                reason = QStringLiteral("the folder %1 does not exist")
                             .arg(QDir::toNativeSeparators(folder.filePath(QStringLiteral("gone"))));
            }
            exporter()->invokeExport(type);
            // The probe refuses at once; a writer is waited for.
            QVERIFY(QTest::qWaitFor([&] { return prompts.allAnswered() && (busy.states.isEmpty() || busy.closed()); },
                                    60000));
        }
        // Messages name the path with the suffix added, also for an export that was refused, so
        // the expected text starts from that name and not from the chosen one.
        const QString written = FileNames::withFilterSuffix(chosen, prompts.asked().at(0).file.filter);
        const ScriptedPrompts::Asked told = prompts.asked().last();
        if (refusal == QLatin1String("none")) {
            QCOMPARE(told.text, QStringLiteral("The export was written to %1.").arg(QDir::toNativeSeparators(written)));
            QCOMPARE(int(told.icon), 1);
            QVERIFY(QFileInfo(written).size() > 0);
            // Success ends the row here; the checks below are for refused exports only.
            return;
        }
        QCOMPARE(told.text, QStringLiteral("Export failed, Please make sure it is not open in any other program.\n%1 "
                                           "was not written: %2.")
                                .arg(QDir::toNativeSeparators(written), reason));
        QCOMPARE(int(told.icon), 3);
        // A disk that fills up can stop a writer halfway, so this also checks that the part
        // already written was removed.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A new read of the main run waits for the export task that reads it: the file holds the
    // run that was open when the export began.
    void readWaitsForTheExport()
    {
        QVERIFY(!openMain(20000).isEmpty());
        const QString expected = target(QStringLiteral("expected.csv"));
        // The reference is written directly, before any hook is set and while the first run is
        // still open.
        QVERIFY(exporter()->writeDataCsv(expected, AsCSV));

        QMutex mutex;
        QStringList order;
        // One semaphore tells the test that the task has reached its writer, the other keeps the
        // task there until the test lets it go.
        QSemaphore entered;
        QSemaphore go;
        // Placed after the mutex, the list and the semaphores, because the hooks refer to all of
        // them and must be removed first.
        HookReset reset;
        ExportRun::TaskHooks hooks;
        hooks.beforeWrite = [&] {
            entered.release();
            go.acquire();
        };
        // The list is also filled by the start of the read, possibly from another thread, hence
        // the lock around each append.
        hooks.afterWrite = [&] {
            QMutexLocker lock(&mutex);
            order << QStringLiteral("export");
        };
        ExportRun::setTaskHooks(hooks);
        QObject context;
        // The direct connection notes the read in the emitting thread at the moment it starts. A
        // queued one would note it later and could hide a read that began too early.
        connect(main()->controller(), &RunController::startLoadingFile, &context, [&] {
            QMutexLocker lock(&mutex);
            order << QStringLiteral("read");
        }, Qt::DirectConnection);

        const QString path = target(QStringLiteral("exported.csv"));
        ScriptedPrompts prompts;
        prompts.expectSavePath(path);
        prompts.expectTell(); // the file written
        BusyLog busy(exporter());
        exporter()->invokeExport(AsCSV);
        // Blocks until the export is under way, so the other run is certainly requested during the
        // export and not before it.
        entered.acquire();

        RunSpec other = jolgen::preset(QStringLiteral("pro8"));
        other.samples = 500;
        const QString otherPath = jolgen::writeFixture(m_dir.path(), QStringLiteral("other"), other);
        // Set up before the run is opened, so the signal cannot pass unnoticed.
        QueuedSpy done(main()->controller(), &RunController::allCalculationsFinished);
        // Must return while the export is still held: the release is the next statement, so
        // waiting for the export in here would hang the test.
        Jol::instance()->openRun(QUrl::fromLocalFile(otherPath));
        go.release();
        QVERIFY(QTest::qWaitFor([&] { return done.count() > 0 && busy.closed(); }, 60000));
        // The new run did arrive after the wait, so the read was put off and not dropped.
        QCOMPARE(main()->controller()->channel(RunController::Time).size(), 500);
        {
            QMutexLocker lock(&mutex);
            QCOMPARE(order, (QStringList{QStringLiteral("export"), QStringLiteral("read")}));
        }
        // Equal bytes show that the export kept reading the 20000 samples of the first run
        // although another run was already asked for.
        QCOMPARE(readAll(path), readAll(expected));
    }

    // A manual zero rewrites the travel series the overlay reads: it waits for the export.
    void manualZeroWaitsForTheExport()
    {
        QVERIFY(!openMain(20000).isEmpty());
        QMutex mutex;
        QStringList order;
        HookReset reset;
        ExportRun::TaskHooks hooks;
        // The export is not held here, only its end is noted; the sample count of 20000 gives it
        // some work to do.
        hooks.afterWrite = [&] {
            QMutexLocker lock(&mutex);
            order << QStringLiteral("export");
        };
        ExportRun::setTaskHooks(hooks);
        ScriptedPrompts prompts;
        prompts.expectSavePath(target(QStringLiteral("overlay.csv")));
        prompts.expectTell(); // the file written
        BusyLog busy(exporter());
        // The zero's series are rewritten when its recalculation is taken over.
        SuspensionData *suspension = main()->suspensionData();
        int rewrites = 0;
        // The receiver is the test object, which outlives this function, so the connection has to
        // be cut by hand before the captured locals go.
        const QMetaObject::Connection rewritten =
            connect(suspension, &SuspensionData::notifyFinishSuspCalculation, this, [&] {
                ++rewrites;
                QMutexLocker lock(&mutex);
                order << QStringLiteral("zero");
            });
        exporter()->invokeExport(VideoOverlayData);
        // Called straight after the export was invoked, without turning the event loop in between,
        // so the zero is asked for before the busy indicator can have closed.
        suspension->setManualZero(0, 5000);
        QVERIFY(QTest::qWaitFor([&] { return busy.closed() && rewrites == 1; }, 60000));
        // The value -1 is a change like any other and brings a second rewrite. Waiting for it
        // keeps its signal from arriving after the disconnect.
        suspension->setManualZero(0, -1);
        QVERIFY(QTest::qWaitFor([&] { return rewrites == 2; }, 60000));
        disconnect(rewritten);
        QMutexLocker lock(&mutex);
        // The export has to come first, and each of the two zero changes may rewrite the series
        // just once.
        QCOMPARE(order, (QStringList{QStringLiteral("export"), QStringLiteral("zero"), QStringLiteral("zero")}));
    }

    // A zero that rewrites series the overlay export reads leaves the GUI thread free while the
    // export runs: the rewrite follows the export, whose file holds the series as they were
    // when it began.
    void zeroDuringAnExportLeavesTheGuiThreadFree_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("suspension zero") << 0;
        QTest::newRow("front brake zero") << 1;
    }
    void zeroDuringAnExportLeavesTheGuiThreadFree()
    {
        QFETCH(int, change);
        QVERIFY(!openMain(20000).isEmpty());
        const QString expected = target(QStringLiteral("expected.csv"));
        // The reference holds the series as they are before the zero is changed.
        QVERIFY(exporter()->writeVideoOverlayCsv(expected));

        QSemaphore entered;
        QSemaphore go;
        // Set in the export's thread and read in the test's, hence atomic.
        QAtomicInt written = 0;
        HookReset reset;
        ExportRun::TaskHooks hooks;
        hooks.beforeWrite = [&] {
            entered.release();
            // Only against a thread that never lets go: the test releases it.
            go.tryAcquire(1, 60000);
        };
        hooks.afterWrite = [&] { written.storeRelease(1); };
        ExportRun::setTaskHooks(hooks);
        // A plain int is enough: the context object lives in the test's thread, so the slots run
        // there even when a signal comes from another one.
        int rewrites = 0;
        QObject context;
        connect(main()->suspensionData(), &SuspensionData::notifyFinishSuspCalculation, &context, [&] { ++rewrites; });
        connect(main()->brakesData(), &BrakesData::notifyFinishBrakesCalculation, &context, [&] { ++rewrites; });
        // Two pool threads: the export holds one, the other runs the zero's task and then the
        // marker's, whose step therefore comes after the zero's.
        QThreadPool *pool = QThreadPool::globalInstance();
        // The pool is shared by the whole process, so its size is noted here and put back after
        // the export.
        const int threads = pool->maxThreadCount();
        pool->setMaxThreadCount(2);

        const QString path = target(QStringLiteral("exported.csv"));
        ScriptedPrompts prompts;
        prompts.expectSavePath(path);
        prompts.expectTell(); // the file written
        BusyLog busy(exporter());
        exporter()->invokeExport(VideoOverlayData);
        // The thread count only works out as described once the export holds its thread, so the
        // zero waits for this.
        entered.acquire();
        if (change == 0)
            main()->suspensionData()->setManualZero(0, 5000);
        else
            main()->brakesData()->setFBrakeFromRelativeX(0.4);
        bool marker = false;
        // The outer function is the task for the pool, and the function it returns is the step
        // taken afterwards, which sets the marker.
        main()->runCalculation([&marker] { return [&marker] { marker = true; }; });
        QVERIFY(QTest::qWaitFor([&] { return marker; }, 60000));
        // Noted before the release. Had the zero blocked this thread, the hook would have given up
        // after its 60 seconds and the export would be written by now, so a false value means the
        // thread was not free.
        const bool exportHeld = written.loadAcquire() == 0;
        const int rewritesWhileHeld = rewrites;
        // The export is let go before anything is checked, because a failed check returns at once
        // and would leave the task waiting for its timeout.
        go.release();
        QVERIFY(QTest::qWaitFor([&] { return busy.closed() && rewrites == 1; }, 60000));
        // Put back ahead of the checks for the same reason: a failure must not leave later tests
        // with two threads.
        pool->setMaxThreadCount(threads);
        QVERIFY(exportHeld);
        // The zero's task had its turn before the marker, so a rewrite that did not wait for the
        // export would have been counted by then.
        QCOMPARE(rewritesWhileHeld, 0);
        // The file must match the reference although the zero was requested before a single row
        // was written.
        QCOMPARE(readAll(path), readAll(expected));
        // The zero is in place after the export.
        if (change == 0) {
            // The index is in place and a new export differs from the reference, which also proves
            // that this zero does change what the overlay holds; without that, the equality above
            // would show nothing.
            QCOMPARE(main()->suspensionData()->manualZeroIndex(0), 5000);
            const QString after = target(QStringLiteral("after.csv"));
            QVERIFY(exporter()->writeVideoOverlayCsv(after));
            QVERIFY(readAll(after) != readAll(expected));
        } else {
            // The brake zero was given as a relative position, so only its presence is checked: an
            // index of 0 or more.
            QVERIFY(main()->brakesData()->manualFrontIndex() >= 0);
        }
    }
};

// An application object is needed here, since the busy indicator's timer and the queued results
// arrive through its event loop.
QTEST_MAIN(TestExportFrontEnd)
#include "tst_exportfrontend.moc"

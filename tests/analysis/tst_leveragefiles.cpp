/*
 * Drives leverage tables, which pair shock travel with wheel travel in up to 15 rows, through
 * saving, loading and fitting, and compares the files, messages and run data that result. The
 * first tests work on tables made on the spot; the later ones open a generated run and use the
 * application's own current table, whose fit replaces the wheel series of suspension 1. Dialogs
 * and messages are answered by ScriptedPrompts, which must be told its answers before the call
 * that asks. The application's tables and the leverage folder outlast a single test, so init()
 * resets the tables while files written to the folder stay unless a test removes them. Fits reach
 * the run later than the call that starts them, hence the waits after invokeUpdateInterpolation().
 */
#include "channels/suspensiondata.h"
#include "charts/rundatamodel.h"
#include "core/cppuilogic.h"
#include "core/settings.h"
#include "app/jol.h"
#include "jol-inspect/leverage.h"
#include "jolgen/jolgen.h"
#include "run/run.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "support/appfixture.h"
#include "support/peakmemory.h"
#include "support/queuedspy.h"
#include "support/refusedwrites.h"
#include "support/scriptedprompts.h"
#include "analysis/interpolationmodel.h"
#include "analysis/leverage.h"
#include "analysis/leveragedatamodel.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <cerrno>
#include <memory>

using Vec = QVector<double>;
using Rows = QVector<QPair<double, double>>;

namespace {
// Replaces the whole table. Column 0 is read back by suspT() and column 1 by wheelT(); a pair of
// -1, -1 stands for an empty row. Rows past the given ones stay as clearTable() leaves them.
void fill(LeverageDataModel &table, const Rows &rows)
{
    table.clearTable();
    for (int r = 0; r < rows.size(); ++r) {
        table.setData(table.index(r), rows[r].first, 0);
        table.setData(table.index(r), rows[r].second, 1);
    }
}

// A file that can't be opened reads as "<missing>", so a failed comparison tells an absent file
// from an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The file is opened without text mode, so line ends such as "\r\n" reach the disk as written. Any
// earlier content of the path is dropped.
bool writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}
} // namespace

// Leverage files: the writer's format, the reader, the dialogs, and the lookup of a bike's
// file when a generated run is opened; then the fit task applied to that run.
class TestLeverageFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Looked up through the application object on each call, so it needs the application that
    // initTestCase() starts.
    Leverage *leverage() const { return Jol::instance()->run()->leverage(); }
    RunData *mainRun() const { return Jol::instance()->run()->mainData(); }
    // The application holds the folder as a URL; the tests need the plain path to build file names
    // and to compare with what the dialogs propose.
    QString folder() const { return CppUiLogic::instance()->leverageDirPath().toLocalFile(); }

    // Opens a generated bike run as the main run.
    bool openRun(const QString &bikeModel, const QString &mode = QStringLiteral("MTB"))
    {
        // Writes a run file with the given bike model and mode, has the main run read it and waits
        // until its calculations are over. Returns false if the file could not be made or the wait
        // runs out, so callers put it in QVERIFY.
        jolgen::RunSpec spec;
        spec.runMode = mode;
        spec.samples = 4000;
        spec.signal = jolgen::Signal::Ride;
        spec.notes.model = bikeModel;
        QString error;
        // Static, because the tests share m_dir: the files become run1, run2 and so on, and a
        // second run of the same model does not overwrite the first.
        static int count = 0;
        const QString path = jolgen::writeFixture(m_dir.path(), QStringLiteral("run%1").arg(++count), spec, nullptr, &error);
        if (path.isEmpty())
            return false;
        // The spy has to exist before the read is started, or a signal sent early would be missed.
        QueuedSpy all(mainRun()->controller(), &RunController::allCalculationsFinished);
        mainRun()->controller()->invokeRead(QUrl::fromLocalFile(path));
        // Both conditions count: the signal must have come once for this read, and the run must be
        // open. The wait gives up after 60 seconds.
        return QTest::qWaitFor([&] { return all.count() == 1 && mainRun()->isOpen(); }, 60000);
    }

    // The tables belong to the application, so rows and flags set by one test would be seen by the
    // next. Coefficients of an earlier fit are not among the things set here.
    void resetTables()
    {
        for (int i = 0; i < Leverage::TableCount; ++i) {
            LeverageDataModel *t = leverage()->model(i);
            t->clearTable();
            t->setIsSet(false);
            t->setInterpolated(false);
            t->setPlotted(false);
        }
        // The tests reach their table through currentModel(), and one of them selects table 3;
        // this puts table 0 back.
        leverage()->switchLeverageTo(0);
    }

private Q_SLOTS:
    // Checks the ground the other tests stand on: a temporary folder, a started application and a
    // leverage folder that exists on disk.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TestApp::initApp();
        QVERIFY(!folder().isEmpty());
        QVERIFY(QDir(folder()).exists());
        QVERIFY(CppUiLogic::instance()->leverageDirPath().toString().startsWith(QLatin1String("file:///")));
        QVERIFY(!CppUiLogic::instance()->leverageDirPath().toString().startsWith(QLatin1String("file:////")));
    }
    void cleanupTestCase() { TestApp::releaseApp(); }
    // Qt Test calls this before each test function and again before each of its data rows, so rows
    // can't influence one another through the tables.
    void init() { resetTables(); }

    // The leverage folder is made inside a runs folder that is there, never with the runs
    // folder itself (a drive not mounted, a folder renamed since) nor over a file.
    void leverageFolderOnlyInsideARunsFolder_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::newRow("runs folder there") << "folder";
        QTest::newRow("runs folder missing") << "missing";
        QTest::newRow("file in place of the runs folder") << "file";
    }
    void leverageFolderOnlyInsideARunsFolder()
    {
        QFETCH(QString, shape);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Three levels deep, with none of them there at first. In the "missing" row this shows
        // whether a parent folder gets created along with the leverage folder.
        const QString root = dir.filePath(QStringLiteral("media/drive/runs"));
        if (shape == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(root));
        if (shape == QLatin1String("file")) {
            // Only the parent folders are made; opening the file for writing then leaves an empty
            // file where the runs folder would be.
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("media/drive"))));
            QFile file(root);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        Settings *settings = Settings::instance();
        // The setting is shared by the whole application. It is put back before the first
        // comparison, since a failing QCOMPARE leaves the function at once and later tests would
        // keep the temporary root.
        const QString before = settings->defaultRunsRootPath();
        settings->setDefaultRunsRootPath(root);
        // This does more than silence the warning: Qt Test also fails the test if the announced
        // message never comes, so the two refused shapes must warn.
        if (shape != QLatin1String("folder"))
            QTest::ignoreMessage(QtWarningMsg, "Couldn't create leverage directory");
        leverage()->setUpLeverageDir();
        settings->setDefaultRunsRootPath(before);
        // Run again with the old root, so that the application's own leverage folder is the one in
        // use for the tests that follow.
        leverage()->setUpLeverageDir();
        const QString made = QDir(root).filePath(QStringLiteral("Leverage"));
        // For "file" the root still exists, as the file it was, and holds no Leverage folder. For
        // "missing" neither the root nor its parent may have appeared.
        QCOMPARE(QFileInfo(made).isDir(), shape == QLatin1String("folder"));
        QCOMPARE(QFileInfo::exists(root), shape != QLatin1String("missing"));
        QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("media/drive"))), shape != QLatin1String("missing"));
    }

    // Numbers are written with six significant digits, so 1234567 becomes 1.23457e+06. The last
    // row matters to the writer: -0.9999999 is not the empty mark -1 in memory, but it turns into
    // it as text.
    void fileNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("decimal") << 12.5 << "12.5";
        QTest::newRow("exponent") << 1234567.0 << "1.23457e+06";
        QTest::newRow("rounds to -1") << -0.9999999 << "-1";
    }
    void fileNumbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(LeverageDataModel::fileNumber(value), text);
    }

    // Writing stops at the first empty row, so in "gap" the pair 30, 60 after it is left out.
    // "becomes -1" ends at the same place, because its shock travel would be written as -1 and
    // read back as an empty row.
    void save_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("golden") << Rows{{0, 0}, {12.5, 30}, {25, 61.25}} << QByteArray("0,0\n12.5,30\n25,61.25\n");
        QTest::newRow("gap") << Rows{{0, 0}, {10, 20}, {-1, -1}, {30, 60}} << QByteArray("0,0\n10,20\n");
        QTest::newRow("becomes -1") << Rows{{0, 0}, {10, 20}, {-0.9999999, 5}, {30, 60}} << QByteArray("0,0\n10,20\n");
        QTest::newRow("exponent") << Rows{{0, 0}, {1234567, 2}} << QByteArray("0,0\n1.23457e+06,2\n");
    }
    void save()
    {
        QFETCH(Rows, rows);
        QFETCH(QByteArray, file);
        LeverageDataModel table;
        fill(table, rows);
        const QString path = m_dir.filePath(QStringLiteral("saved.jolLeverage"));
        // The answers are given in the order the save asks for them: first the path, then the
        // message that reports success. That is why asked().first() below is the file dialog and
        // asked().last() the message.
        ScriptedPrompts prompts;
        prompts.expectSavePath(path);
        prompts.expectTell();
        QVERIFY(table.saveValues());
        QCOMPARE(readAll(path), file);
        const auto asked = prompts.asked();
        QCOMPARE(asked.last().text, QStringLiteral("The leverage table was saved to %1.").arg(QDir::toNativeSeparators(path)));
        QCOMPARE(asked.last().icon, UserPrompts::Icon::Information);
        QCOMPARE(asked.first().file.title, QStringLiteral("Save Leverage data table"));
        QCOMPARE(asked.first().file.filter, QStringLiteral("Leverage File (*.jolLeverage)"));
        // This table was made on its own and has no run behind it, so the proposed name starts
        // with Leverage_. With a bike run the model's name is proposed, as
        // lookupPrefersJolLeverage() checks.
        QVERIFY(asked.first().file.proposedPath.startsWith(folder() + QStringLiteral("/Leverage_")));
    }

    // A name typed without a suffix is saved as a leverage file the open dialog lists.
    void savedNameEndsInTheLeverageSuffix()
    {
        LeverageDataModel table;
        fill(table, Rows{{0, 0}, {10, 20}});
        // A folder of its own, so the listing below can be compared whole: one file with the
        // suffix added, none under the typed name and, as hidden files are listed too, no
        // temporary file left behind.
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        prompts.expectSavePath(QDir(dir.path()).filePath(QStringLiteral("linkage")));
        prompts.expectTell();
        QVERIFY(table.saveValues());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("linkage.jolLeverage")});
        QCOMPARE(readAll(QDir(dir.path()).filePath(QStringLiteral("linkage.jolLeverage"))), QByteArray("0,0\n10,20\n"));
    }

    // An empty path is how the dialog reports a cancel. No message is scripted, since a cancelled
    // save counts as neither a success nor a failure to report.
    void saveCancelledWritesNothing()
    {
        LeverageDataModel table;
        ScriptedPrompts prompts;
        prompts.expectSavePath(QString());
        QVERIFY(!table.saveValues());
    }

    // A save the system refuses names the file and the system's reason, and leaves nothing.
    void saveFailureIsReported_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::newRow("missing folder") << "missing folder";
        QTest::newRow("read-only folder") << "read-only folder";
        QTest::newRow("full disk") << "full disk";
    }
    void saveFailureIsReported()
    {
        QFETCH(QString, refusal);
        LeverageDataModel table;
        fill(table, Rows{{0, 0}, {10, 20}, {20, 41}, {30, 62.5}});
        // The local name hides the folder() method for the rest of this function. QTemporaryDir
        // replaces the XXXXXX with random letters, so each row gets a new folder.
        QTemporaryDir folder(m_dir.filePath(QStringLiteral("refused-XXXXXX")));
        QString path = QDir(folder.path()).filePath(QStringLiteral("x.jolLeverage"));
        QString reason;
        if (refusal == QLatin1String("missing folder")) {
            path = QDir(folder.path()).filePath(QStringLiteral("no/such/folder/x.jolLeverage"));
            // The expected reason is taken from the system's own error text rather than spelled
            // out, so the comparison does not depend on the wording or language of the machine.
            reason = qt_error_string(ENOENT);
        }
        ScriptedPrompts prompts;
        prompts.expectSavePath(path);
        prompts.expectTell();
        {
            // Each refusal lasts as long as its object. They live in this inner block so that the
            // folder is writable again, and the disk no longer full, before the checks below and
            // before the temporary folder is deleted.
            std::unique_ptr<RefusedWrites::ReadOnlyFolder> readOnly;
            std::unique_ptr<RefusedWrites::FullDisk> full;
            if (refusal == QLatin1String("read-only folder")) {
                readOnly = std::make_unique<RefusedWrites::ReadOnlyFolder>(folder.path());
                reason = qt_error_string(EACCES);
            } else if (refusal == QLatin1String("full disk")) {
                full = std::make_unique<RefusedWrites::FullDisk>(8);
                reason = RefusedWrites::FullDisk::reason();
            }
            QVERIFY(!table.saveValues());
        }
        QCOMPARE(prompts.asked().last().icon, UserPrompts::Icon::Critical);
        QCOMPARE(prompts.asked().last().text,
                 QStringLiteral("The leverage table could not be saved to %1: %2").arg(path, reason));
        // Hidden files are listed as well, so a partly written temporary file would show. In the
        // "missing folder" row the path lies deeper, and this folder was empty from the start.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A file's lines fill the rows; what the table then leaves out is told: lines past the
    // fifteenth, and the shock travels below a first row that is not at 0 mm.
    void load_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Rows>("rows"); // the first rows; every later row is empty
        QTest::addColumn<QStringList>("told"); // %1: the file as shown
        // The mark %1 stands here twice and one arg() fills both: below.arg(5).arg(7) reads "from
        // 5 to 7 mm" and later "below 5 mm".
        const QString below = QStringLiteral("The leverage table covers shock travels from %1 to %2 mm: it has no "
                                             "row at 0 mm, so below %1 mm its wheel travel is an extrapolation of the "
                                             "fit.");
        const QString past = QStringLiteral("Lines 16 to %1 of the leverage file %2 were not read: a leverage table "
                                            "holds 15 rows.");
        QTest::newRow("three lines") << QByteArray("0,0\n12.5,30\n25,61.25\n") << Rows{{0, 0}, {12.5, 30}, {25, 61.25}}
                                     << QStringList();
        QTest::newRow("first line not the origin")
            << QByteArray("5,6\n7,8") << Rows{{5, 6}, {7, 8}} << QStringList{below.arg(5).arg(7)};
        QTest::newRow("extra fields ignored") << QByteArray("0,0\n10,30,99\n") << Rows{{0, 0}, {10, 30}} << QStringList();
        QTest::newRow("spaces and blank lines at the end")
            << QByteArray(" 0 , 0 \n12.5,30\n\n \n") << Rows{{0, 0}, {12.5, 30}} << QStringList();
        // An emptied row in the middle keeps its place: the pair 20, 40 stays in the third row and
        // does not move up.
        QTest::newRow("-1 empties its row") << QByteArray("0,0\n-1,-1\n20,40\n") << Rows{{0, 0}, {-1, -1}, {20, 40}}
                                            << QStringList();
        QTest::newRow("carriage returns") << QByteArray("0,0\r\n10,20\r\n") << Rows{{0, 0}, {10, 20}} << QStringList();
        QByteArray fifteen;
        QByteArray many;
        QByteArray noOrigin;
        QByteArray manyWithoutOrigin;
        Rows manyRows;
        Rows noOriginRows;
        // Builds two sets of 25 lines. One starts at the origin: 0,0 then 1,2 up to 24,48. The
        // other starts at 10,30 and rises by 5 and 12 a line, so its 12th line is 65,162 and its
        // 15th 80,198. The shorter files and the expected rows are cut from the front of these.
        for (int i = 0; i < 25; ++i) {
            const QByteArray line = QByteArray::number(i) + ',' + QByteArray::number(2 * i) + '\n';
            many += line;
            if (i < 15) {
                fifteen += line;
                manyRows.append({double(i), 2.0 * i});
            }
            // 10 to 65 mm of shock travel, every 5 mm from the 2nd line.
            const double shock = 10 + 5 * (i < 12 ? i : 11);
            // Not limited to 12 lines as the expected rows are: the same text also feeds the
            // 25-line file without an origin row.
            const QByteArray shifted = QByteArray::number(10 + 5 * i) + ',' + QByteArray::number(30 + 12 * i) + '\n';
            if (i < 12) {
                noOrigin += shifted;
                noOriginRows.append({shock, 30.0 + 12 * i});
            }
            manyWithoutOrigin += shifted;
        }
        QTest::newRow("fifteen lines") << fifteen << manyRows << QStringList();
        QTest::newRow("25 lines: lines 16 to 25 not read") << many << manyRows << QStringList{past.arg(25).arg("%1")};
        QTest::newRow("no origin row: 10 to 65 mm") << noOrigin << noOriginRows << QStringList{below.arg(10).arg(65)};
        Rows firstFifteen;
        for (int i = 0; i < 15; ++i)
            firstFifteen.append({10.0 + 5 * i, 30.0 + 12 * i});
        // Both notices come in one message, joined by a line break, so the list holds one entry
        // and load() scripts one prompt. The range ends at 80, the last row kept (10 + 5 * 14),
        // not at 130, the last line of the file.
        QTest::newRow("both") << manyWithoutOrigin << firstFifteen
                              << QStringList{past.arg(25).arg("%1") + QLatin1Char('\n') + below.arg(10).arg(80)};
    }
    void load()
    {
        QFETCH(QByteArray, file);
        QFETCH(Rows, rows);
        QFETCH(QStringList, told);
        LeverageDataModel table;
        // Earlier contents everywhere, so emptied rows show.
        for (int r = 0; r < 15; ++r) {
            table.setData(table.index(r), 100.0 + r, 0);
            table.setData(table.index(r), 200.0 + r, 1);
        }
        table.setPlotted(true);
        const QString path = m_dir.filePath(QStringLiteral("load.jolLeverage"));
        QVERIFY(writeText(path, file));
        // Counts how often the views are told to start over: a load that fills many rows has to do
        // so once, not once a row.
        QSignalSpy reset(&table, &QAbstractItemModel::modelReset);
        ScriptedPrompts prompts;
        // One answer for each expected message. A file with nothing to tell gets none, and the
        // comparison of told() below then requires an empty list.
        for (int k = 0; k < told.size(); ++k)
            prompts.expectTell();
        QVERIFY(table.loadValues(path));
        QVERIFY(prompts.allAnswered());
        QStringList expected;
        for (const QString &text : told)
            expected << (text.contains(QLatin1String("%1")) ? text.arg(QDir::toNativeSeparators(path)) : text);
        QCOMPARE(prompts.told(), expected);
        for (const ScriptedPrompts::Asked &asked : prompts.asked())
            QCOMPARE(asked.icon, UserPrompts::Icon::Warning);
        QCOMPARE(reset.count(), 1);
        // All 15 rows are checked, so the 100s and 200s planted above must be gone from the rows
        // the file does not reach.
        for (int r = 0; r < 15; ++r) {
            const auto expectedRow = r < rows.size() ? rows[r] : qMakePair(-1.0, -1.0);
            QCOMPARE(table.suspT(r), expectedRow.first);
            QCOMPARE(table.wheelT(r), expectedRow.second);
        }
        QVERIFY(table.plotted()); // flags untouched, no fit
        QVERIFY(table.interpolationModel()->coefficients().isEmpty());
    }

    void loadThroughTheDialog_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("txt") << "dialog.txt";
        QTest::newRow("jolLeverage") << "dialog.jolLeverage";
    }
    // Called without a path, loadValues() asks for one and then loads it like the other form. The
    // rows start at 0 mm, so no message is scripted after the dialog.
    void loadThroughTheDialog()
    {
        QFETCH(QString, name);
        const QString path = m_dir.filePath(name);
        QVERIFY(writeText(path, "0,0\n20,50\n"));
        LeverageDataModel table;
        ScriptedPrompts prompts;
        prompts.expectOpenPath(path);
        QVERIFY(table.loadValues());
        QCOMPARE(table.suspT(1), 20.0);
        const auto asked = prompts.asked().first().file;
        QCOMPARE(asked.title, QStringLiteral("Open Leverage data table"));
        QCOMPARE(asked.proposedPath, folder());
        QCOMPARE(asked.filter, QStringLiteral("Leverage File (*.jolLeverage *.txt)"));
    }

    // Corrupt files are refused with a message naming the file and the first bad line; the
    // table keeps what it held.
    void corruptFilesAreRefused_data()
    {
        // The lines are counted from 1, and the first bad one is named.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("said"); // what the message says besides the file's name
        QTest::newRow("empty") << QByteArray() << "holds no row";
        // Blank lines are accepted after the last row, as load_data() shows, but they don't make a
        // row of their own; between two rows, as further down, a blank line is an error.
        QTest::newRow("blank lines only") << QByteArray("\n \r\n") << "holds no row";
        QTest::newRow("letters") << QByteArray("0,0\nabc,30\n") << "line 2 is not";
        QTest::newRow("semicolons") << QByteArray("0;0\n12;30\n") << "line 1 is not";
        QTest::newRow("truncated") << QByteArray("0,0\n12.5,30\n25") << "line 3 is not";
        // The length is given because the text holds a zero byte: without it the QByteArray would
        // end there. The count is 4 for the first line and 7 for the second.
        QTest::newRow("binary") << QByteArray("0,0\n\x01\x02\xff\x00,\x7f\n", 11) << "line 2 is not";
        QTest::newRow("short line") << QByteArray("0,0\n12\n20,40\n") << "line 2 is not";
        QTest::newRow("blank line between rows") << QByteArray("0,0\n\n20,40\n") << "line 2 is not";
        QTest::newRow("number and letters") << QByteArray("0,0\n12mm,30\n") << "line 2 is not";
        // Number parsing commonly accepts "nan" and "inf" as doubles, so a check that the text
        // converts is not enough; the value must be finite too.
        QTest::newRow("nan") << QByteArray("0,0\nnan,30\n") << "line 2 is not";
        QTest::newRow("inf") << QByteArray("0,0\n10,inf\n") << "line 2 is not";
        // A 1 with 400 zeros is also far beyond what a double can hold, so this line has no usable
        // value even apart from its length.
        QTest::newRow("line past the line cap") << QByteArray("0,0\n1" + QByteArray(400, '0') + ",3\n") << "line 2 is not";
        // Each line is a valid row of 4 bytes, which makes 20000 bytes against a limit of 16384.
        // The size alone is the reason for the refusal.
        QTest::newRow("file past the cap") << QByteArray("0,0\n").repeated(5000) << "larger than 16 KB";
        // Refused before it is opened for reading: a pipe's reader would wait for a writer.
        QTest::newRow("named pipe") << QByteArray("<pipe>") << "not a regular file";
        QTest::newRow("folder") << QByteArray("<folder>") << "not a regular file";
    }
    void corruptFilesAreRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, said);
        LeverageDataModel table;
        fill(table, {{0, 0}, {20, 50}, {40, 110}});
        const QString path = m_dir.filePath(QStringLiteral("corrupt.txt"));
        // The rows share one path, so whatever an earlier one left must go before a pipe or a
        // folder can be made there.
        QFile::remove(path);
        // "<pipe>" and "<folder>" are not contents but marks that ask for something other than a
        // regular file at the path.
        if (file == "<pipe>")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (file == "<folder>")
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(writeText(path, file));
        // Runs on every way out, including a failed check. The first call removes a folder with
        // its contents, the second a file or a pipe.
        const auto removeSpecial = qScopeGuard([&path] { QDir(path).removeRecursively(); QFile::remove(path); });
        QSignalSpy reset(&table, &QAbstractItemModel::modelReset);
        ScriptedPrompts prompts;
        prompts.expectTell();
        QVERIFY(!table.loadValues(path));
        QVERIFY(prompts.allAnswered());
        const ScriptedPrompts::Asked told = prompts.asked().first();
        QCOMPARE(told.icon, UserPrompts::Icon::Warning);
        QVERIFY2(told.text.contains(QDir::toNativeSeparators(path)), qPrintable(told.text));
        QVERIFY2(told.text.contains(said), qPrintable(told.text));
        // A refused file must not even begin to replace the table: no reset is signalled, the
        // third row keeps 40, 110 and the fourth is still empty.
        QCOMPARE(reset.count(), 0);
        QCOMPARE(table.suspT(2), 40.0);
        QCOMPARE(table.wheelT(2), 110.0);
        QCOMPARE(table.suspT(3), -1.0);
    }

    // A file of one 64 MB line (a wrong pick through "*.txt") is refused from its size, before
    // anything is read: the peak memory stays where it was. The same when a run opens with
    // such a file named after its bike model.
    void hugeFileRefusedAtOnce()
    {
        // Placed in the leverage folder under the model name used below, so one file serves both
        // the direct load and the lookup for the run.
        const QString path = QDir(folder()).filePath(QStringLiteral("Huge.txt"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One megabyte of the digit 1, written 64 times with no line break in between, which
            // makes a single line.
            const QByteArray block(1 << 20, '1');
            for (int i = 0; i < 64; ++i)
                QVERIFY(f.write(block) == block.size());
        }
        QCOMPARE(QFileInfo(path).size(), qint64(64) << 20);
        LeverageDataModel table;
        {
            ScriptedPrompts prompts;
            prompts.expectTell();
            // A negative result skips the memory check, and the refusal itself is still tested.
            // Otherwise the growth must stay below 16 MB, a quarter of the file, which reading it
            // whole would exceed.
            const qint64 before = PeakMemory::reset();
            QVERIFY(!table.loadValues(path));
            if (before >= 0)
                QVERIFY2(PeakMemory::peak() - before < (16 << 20),
                         qPrintable(QStringLiteral("peak grew by %1 kB").arg((PeakMemory::peak() - before) / 1024)));
            QVERIFY(prompts.asked().first().text.contains(QStringLiteral("larger than 16 KB")));
        }
        QVERIFY(table.isTableEmpty());

        // The run is opened before any answer is scripted; the message is expected from
        // loadDataIfFound(), called by hand below.
        QVERIFY(openRun(QStringLiteral("Huge")));
        LeverageDataModel *current = leverage()->currentModel();
        ScriptedPrompts prompts;
        prompts.expectTell();
        // Measured anew after the run is open, so the memory taken by opening and calculating it
        // does not count against the lookup.
        const qint64 before = PeakMemory::reset();
        current->loadDataIfFound();
        if (before >= 0)
            QVERIFY(PeakMemory::peak() - before < (16 << 20));
        QVERIFY(prompts.allAnswered());
        QVERIFY(current->isTableEmpty());
        QVERIFY(!current->isSet());
        // The leverage folder outlives this test, so the 64 MB file is removed by hand.
        QFile::remove(path);
    }

    // The first call is cancelled through the dialog, the second names a file that is not there.
    // Both return false, and only the dialog has an answer scripted.
    void loadCancelledOrUnreadableChangesNothing()
    {
        LeverageDataModel table;
        ScriptedPrompts prompts;
        prompts.expectOpenPath(QString());
        QVERIFY(!table.loadValues());
        QVERIFY(!table.loadValues(m_dir.filePath(QStringLiteral("absent.txt"))));
        // The first row of a fresh table reads 0, not -1 as an unused later row does, and the
        // table still counts as empty.
        QCOMPARE(table.suspT(0), 0.0);
        QVERIFY(table.isTableEmpty());
    }

    // ---- with a generated run

    void lookupPrefersJolLeverage()
    {
        // The two files differ in their second row, 50 against 10, so suspT(1) below tells which
        // of them was read.
        QVERIFY(writeText(QDir(folder()).filePath(QStringLiteral("Trail.jolLeverage")), "0,0\n50,150\n"));
        QVERIFY(writeText(QDir(folder()).filePath(QStringLiteral("Trail.txt")), "0,0\n10,10\n"));
        QVERIFY(openRun(QStringLiteral("Trail")));
        LeverageDataModel *table = leverage()->currentModel();
        // Set up before the lookup, because a file that is found is also fitted and the chart
        // asked to draw within that call.
        QSignalSpy chart(table, &LeverageDataModel::plotAndInterpolateChart);
        table->loadDataIfFound();
        // The lookup also ties the table to its target: run 0 and suspension 1, whose wheel series
        // the fit tests below look at.
        QCOMPARE(table->assignToRunIdx(), 0);
        QCOMPARE(table->assignToSuspIdx(), 1);
        QCOMPARE(table->suspT(1), 50.0);
        QVERIFY(table->interpolated() && table->isSet());
        QCOMPARE(chart.count(), 1);
        // The saved name is proposed from the bike model.
        ScriptedPrompts prompts;
        // The dialog is cancelled, since only the proposed name is of interest. It carries no
        // suffix; saving adds one.
        prompts.expectSavePath(QString());
        table->saveValues();
        QCOMPARE(prompts.asked().first().file.proposedPath, QDir(folder()).filePath(QStringLiteral("Trail")));
    }

    void filledTableNeverReplaced()
    {
        // A file for this model is there to be found, so the rows surviving below is due to the
        // table being filled and not to a failed lookup.
        QVERIFY(writeText(QDir(folder()).filePath(QStringLiteral("Trail.jolLeverage")), "0,0\n50,150\n"));
        QVERIFY(openRun(QStringLiteral("Trail")));
        LeverageDataModel *table = leverage()->currentModel();
        fill(*table, {{0, 0}, {7, 9}});
        table->loadDataIfFound();
        QCOMPARE(table->suspT(1), 7.0);
        QVERIFY(!table->isSet());
    }

    void unsafeBikeModelsLoadNothing_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("parent") << "../x";
        QTest::newRow("sub folder") << "a/b";
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
    }
    // Each model name is one that, simply joined to the folder and the suffix, would give the path
    // of an existing file. An empty table therefore means that the name was turned down, not that
    // nothing was there.
    void unsafeBikeModelsLoadNothing()
    {
        QFETCH(QString, model);
        // Files the crafted names would reach.
        QVERIFY(writeText(QDir(folder()).filePath(QStringLiteral("../x.jolLeverage")), "0,0\n1,1\n"));
        // The folder has to exist before a/b.jolLeverage can be written into it.
        QVERIFY(QDir(folder()).mkpath(QStringLiteral("a")));
        QVERIFY(writeText(QDir(folder()).filePath(QStringLiteral("a/b.jolLeverage")), "0,0\n1,1\n"));
        // The model "." with the suffix .jolLeverage gives this name, with two dots; the empty
        // model gives the one on the next line.
        QVERIFY(writeText(QDir(folder()).filePath(QStringLiteral("..jolLeverage")), "0,0\n1,1\n"));
        QVERIFY(writeText(QDir(folder()).filePath(QStringLiteral(".jolLeverage")), "0,0\n1,1\n"));
        QVERIFY(openRun(model));
        LeverageDataModel *table = leverage()->currentModel();
        table->loadDataIfFound();
        QVERIFY(table->isTableEmpty());
        QVERIFY(!table->isSet());
    }

    void fitTaskRecomputesTheAssignedShock()
    {
        QVERIFY(openRun(QStringLiteral("Fit")));
        LeverageDataModel *table = leverage()->currentModel();
        SuspensionData *susp = mainRun()->suspensionData();
        // Held as a value of its own, so it still shows the old figures once the run's series is
        // replaced.
        const StoredSeries ratioWheel = susp->wheelMm[1];
        QVERIFY(!ratioWheel.isEmpty());
        // Two points on a straight line: the wheel moves 2 mm for each mm of shock, and 65 mm
        // gives 130.
        fill(*table, {{0, 0}, {65, 130}});
        table->setIsSet(true);
        table->setInterpolated(true);
        // Planted figures that the model's three refreshes overwrite when the run takes the fit over.
        RunDataModel *model = mainRun()->model();
        // The planted -1 shows when each figure is refreshed. The velocity maximum must be there
        // as soon as the wheel series has changed, the compression maximum may come later, and the
        // distributions last, with the longest wait.
        model->setSusp2CompressionMax(-1.0);
        model->setPositionDistMinMax(QPointF(-1.0, -1.0));
        model->setSusp2VelocityMax(-1.0);
        // True means that the fit was made and handed on, not that the run already uses it; the
        // wheel series is replaced once events are processed during the wait below.
        QVERIFY(table->invokeUpdateInterpolation());
        QCOMPARE(table->assignToSuspIdx(), 1);
        // The run takes the fit over when its task returns, the model's figures with it.
        QTRY_VERIFY(susp->wheelMm[1] != ratioWheel);
        // The velocity maximum follows the wheel velocity the table gives.
        QCOMPARE(model->susp2VelocityMax(), *std::max_element(susp->wheelVelocity[1].cbegin(), susp->wheelVelocity[1].cend()));
        // The selection's figures follow as a task of the run.
        QTRY_VERIFY_WITH_TIMEOUT(model->susp2CompressionMax() != -1.0, 60000);
        // The distributions follow as a task of their own, their extents with them.
        QTRY_VERIFY_WITH_TIMEOUT(model->positionDistMinMax() != QPointF(-1.0, -1.0), 300000);
    }

    // Interpolate on an empty table sets the flag without a fit: the ratio stays in use
    // rather than a wheel travel of 0.
    void setTableWithoutCoefficientsKeepsTheRatio()
    {
        QVERIFY(openRun(QStringLiteral("Unfitted")));
        SuspensionData *susp = mainRun()->suspensionData();
        const StoredSeries ratioWheel = susp->wheelMm[1];
        QVERIFY(!ratioWheel.isEmpty());
        // Table 0 is fitted by other tests and resetTables() does not set coefficients. No test
        // here fits table 3, and the check below confirms that it has none.
        leverage()->switchLeverageTo(3);
        LeverageDataModel *table = leverage()->currentModel();
        QVERIFY(table->interpolationModel()->coefficients().isEmpty());
        table->setIsSet(true);
        table->setInterpolated(true);
        QVERIFY(!table->invokeUpdateInterpolation()); // empty: no fit
        // Called directly, because the refused fit starts no task. With the table marked as set
        // but without coefficients, a polynomial would give 0 everywhere; the series has to stay
        // as it was.
        susp->updateWheelValuesUsingLeverage(1);
        QCOMPARE(susp->wheelMm[1], ratioWheel);
        table->setIsSet(false);
    }

    // jol-inspect RUN --leverage FILE: the file's rows, their fit and the shock's wheel series
    // computed through it.
    void inspectAppliesALeverageFile()
    {
        QVERIFY(openRun(QStringLiteral("Inspected")));
        const QString file = m_dir.filePath(QStringLiteral("inspected.jolLeverage"));
        QVERIFY(writeText(file, "0,0\n65,130\n"));
        const QJsonObject out = inspect::leverage(*mainRun(), file);
        QCOMPARE(out.value("loaded").toBool(), true);
        QCOMPARE(out.value("fitted").toBool(), true);
        QCOMPARE(out.value("rows").toArray(), (QJsonArray{QJsonArray{0, 0}, QJsonArray{65, 130}}));
        // The constant comes first, then the factor: wheel = 0 + 2 * shock, which gives 130 at 65
        // mm.
        QCOMPARE(out.value("coefficients").toArray(), (QJsonArray{0, 2}));
        QCOMPARE(out.value("suspension").toInt(), 1);
        const QJsonObject before = out.value("wheelMmBefore").toObject();
        const QJsonObject after = out.value("wheelMm").toObject();
        // The series is recomputed sample by sample, so its length stays while its values change.
        QCOMPARE(after.value("length"), before.value("length"));
        QVERIFY(after.value("length").toInt() > 0);
        QVERIFY(after != before);
        // For a file that is not there the answer is still an object, with "loaded" false.
        QCOMPARE(inspect::leverage(*mainRun(), m_dir.filePath(QStringLiteral("missing.jolLeverage"))).value("loaded").toBool(),
                 false);
    }

    // A table whose shock travel stops short of the run's: inside it the fit is exact, past it
    // the polynomial would run anywhere. It is not applied; the run keeps its previous curve. A
    // table that covers the travel is applied as before.
    void shortTableIsNotApplied()
    {
        QVERIFY(openRun(QStringLiteral("Short")));
        LeverageDataModel *table = leverage()->currentModel();
        SuspensionData *susp = mainRun()->suspensionData();
        const StoredSeries &travelMm = susp->travelMm[1];
        QVERIFY(!travelMm.isEmpty());
        const double travel = *std::max_element(travelMm.cbegin(), travelMm.cend());
        // The short table below ends at 14 mm. If the run's travel did not pass that, the table
        // would cover it and the refusal could not be tested.
        QVERIFY2(travel > 14.0, qPrintable(QString::number(travel)));

        // Rounded up and one more, so the table reaches past the run: a travel of 58.3 mm gives
        // 60, and the last row is 60, 180.
        const double end = std::ceil(travel) + 1;
        fill(*table, {{0, 0}, {end, 3 * end}});
        table->setIsSet(true);
        table->setInterpolated(true);
        const StoredSeries ratio = susp->wheelMm[1];
        QVERIFY(table->invokeUpdateInterpolation());
        // The run takes the fit over when its task returns.
        QTRY_VERIFY(susp->wheelMm[1] != ratio);
        // Copied, as is the list of coefficients below: these are what the refused table must
        // leave unchanged.
        const StoredSeries applied = susp->wheelMm[1];
        const auto [low, high] = std::minmax_element(applied.cbegin(), applied.cend());
        // With wheel = 3 * shock no value may exceed three times the largest travel; the small
        // margin allows for rounding in the fit.
        QVERIFY2(*low > -1.0 && *high <= 3 * travel + 1e-6, qPrintable(QStringLiteral("%1 %2").arg(*low).arg(*high)));
        const Vec coefficients = table->interpolationModel()->coefficients();

        // Same slope as before but only from 0 to 14 mm, the last row being 14, 42. The table is
        // sound in itself, and its range is the one ground for refusing it.
        Rows shortRows;
        for (int i = 0; i < 15; ++i)
            shortRows.append({double(i), 3.0 * i});
        fill(*table, shortRows);
        {
            ScriptedPrompts prompts;
            prompts.expectTell();
            // Refused within the call, so the message is already answered on the next line and no
            // waiting is needed.
            QVERIFY(!table->invokeUpdateInterpolation());
            QVERIFY(prompts.allAnswered());
            const QString text = prompts.asked().first().text;
            // The message has to give both ends, the table's and the run's, with one decimal each,
            // so the user can see how much is lacking.
            QVERIFY2(text.contains(QStringLiteral("14.0 mm")) && text.contains(QString::number(travel, 'f', 1) + " mm"),
                     qPrintable(text));
        }
        QCOMPARE(susp->wheelMm[1], applied);
        QCOMPARE(table->interpolationModel()->coefficients(), coefficients);

        // jol-inspect RUN --leverage FILE with the short table: not fitted, the wheel unchanged.
        const QString file = m_dir.filePath(QStringLiteral("short.jolLeverage"));
        QByteArray text;
        for (int i = 0; i < 15; ++i)
            text += QByteArray::number(i) + ',' + QByteArray::number(3 * i) + '\n';
        QVERIFY(writeText(file, text));
        // The file loads, so "loaded" is true; the one message scripted is for the fit that is
        // then refused.
        ScriptedPrompts prompts;
        prompts.expectTell();
        const QJsonObject out = inspect::leverage(*mainRun(), file);
        QCOMPARE(out.value("loaded").toBool(), true);
        QCOMPARE(out.value("fitted").toBool(), false);
        QCOMPARE(out.value("wheelMm").toObject(), out.value("wheelMmBefore").toObject());
    }

    // A run opened while a short table is in use: its wheel values are computed without the
    // table, and the user is told once.
    void shortTableLeftOffWhenARunOpens()
    {
        QVERIFY(openRun(QStringLiteral("Opened")));
        // Taken while no table is in use, so this is the wheel series from the ratio alone. The
        // second run has the same settings, which makes the two series comparable.
        const StoredSeries ratio = mainRun()->suspensionData()->wheelMm[1];
        LeverageDataModel *table = leverage()->currentModel();
        Rows shortRows;
        for (int i = 0; i < 15; ++i)
            shortRows.append({double(i), 3.0 * i});
        fill(*table, shortRows);
        // The polynomial is fitted directly. invokeUpdateInterpolation() would refuse a table this
        // short, and the test needs one that has coefficients and is in use when the run opens.
        QVERIFY(table->interpolationModel()->fitPolynomial());
        table->setIsSet(true);
        {
            ScriptedPrompts prompts;
            // Has to be in place before the run is opened, since the message comes while its
            // values are computed.
            prompts.expectTell();
            QVERIFY(openRun(QStringLiteral("Opened")));
            QVERIFY(prompts.allAnswered());
            QVERIFY2(prompts.asked().first().text.contains(QStringLiteral("14.0 mm")),
                     qPrintable(prompts.asked().first().text));
        }
        QCOMPARE(mainRun()->suspensionData()->wheelMm[1], ratio);
        table->setIsSet(false);
    }

    void fitTaskOnACarSkipsTheWheelStep()
    {
        QVERIFY(openRun(QStringLiteral("Car"), QStringLiteral("CAR")));
        // A car has four suspensions, and the table's curve is not applied to any of them here.
        QCOMPARE(CppUiLogic::instance()->suspCount(), 4);
        LeverageDataModel *table = leverage()->currentModel();
        // Both assignments are cleared so that the checks below show what the call sets by itself:
        // the run becomes 0 and the suspension stays -1.
        table->setAssignToSuspIdx(-1);
        table->setAssignToRunIdx(-1);
        SuspensionData *susp = mainRun()->suspensionData();
        const StoredSeries before = susp->wheelMm[0];
        fill(*table, {{0, 0}, {50, 200}});
        table->setIsSet(true);
        mainRun()->model()->setSusp2VelocityMax(-1.0);
        // The fit succeeds for a car as well; what is left out is the step that would put it into
        // a wheel series.
        QVERIFY(table->invokeUpdateInterpolation());
        QCOMPARE(table->assignToRunIdx(), 0);
        QCOMPARE(table->assignToSuspIdx(), -1);
        // The velocity maximum is refreshed all the same, when the run's task returns.
        QTRY_VERIFY(mainRun()->model()->susp2VelocityMax() != -1.0);
        QCOMPARE(susp->wheelMm[0], before);
    }
};

// Supplies main(), which runs the private slots in the order they are declared. The include after
// it is needed because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestLeverageFiles)
#include "tst_leveragefiles.moc"

/*
 * Drives downloads and deletions of runs against a simulated unit and checks the files written,
 * the messages told, the requests received and the signals emitted. A typical test builds a
 * ConnFixture, lets setUp add runs and read the list, then injects a fault for the download
 * request, starts the action and waits until isDownloading is false again. Rows can be ticked only
 * after the list was read, and setUp clears the request log, so later request counts start at
 * zero. Folder checks include hidden entries, so that a leftover partial file is noticed too.
 */
#include "device/connfixture.h"
#include "device/runslistdata.h"
#include "jolgen/jolgen.h"

#include "app/dialogprompts.h"
#include "support/boxreader.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>

#include <sys/resource.h>

using namespace UnitSim;

namespace {

// The same seed gives the same bytes in every run of the test, so a failure can be repeated. Tests
// with several runs use a different seed for each, which would expose content written under the
// wrong name. bounded(256) yields 0 to 255, so zero bytes and line breaks occur as well.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(gen.bounded(256));
    return bytes;
}

// A file that cannot be opened reads as empty, just like an empty one. Where the difference
// matters, the tests look at the folder's entries or at QFile::exists instead.
QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The warnings told: what went wrong (a written run is told as information).
QStringList toldWarnings(const ConnFixture &f)
{
    QStringList texts;
    for (const ScriptedPrompts::Asked &a : f.prompts.asked()) {
        // Questions and the closing information message are passed over, so a test can demand an
        // empty list here although a successful download does tell something.
        if (a.kind == ScriptedPrompts::Kind::Tell && a.icon == UserPrompts::Icon::Warning)
            texts << a.text;
    }
    return texts;
}

// Ticks the rows of the given names.
void select(RunsListData *runs, const QStringList &names)
{
    // Rows are found by name in the list model, so the list must have been read before this is
    // called.
    for (const QString &name : names)
        runs->setData(runs->index(runs->indexOfRun(name)), true, RunsListData::RunSelected);
}

} // namespace

// Downloads and deletions of the runs stored on the unit.
class TestRunDownloads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void singleDownload();
    void queuedDownloadWithProgress();
    void unknownLengthLeavesProgressAlone();
    void cancelMidQueue();
    void cancelDuringPause();
    void hostileNamesRefused_data();
    void hostileNamesRefused();
    void oddButValidNamesRoundTrip_data();
    void oddButValidNamesRoundTrip();
    void existingFileIsNotOverwrittenSilently();
    void failedDownloadsWriteNothing_data();
    void failedDownloadsWriteNothing();
    void queueStoppedByAFailure_data();
    void queueStoppedByAFailure();
    void runLongerThanListedIsRefused_data();
    void runLongerThanListedIsRefused();
    void runShorterThanListedIsRefused_data();
    void runShorterThanListedIsRefused();
    void unprovenRunIsCheckedAsARunFile_data();
    void unprovenRunIsCheckedAsARunFile();
    void messagesShowAboveTheDeviceWindow_data();
    void messagesShowAboveTheDeviceWindow();
    void missingFolderSendsNothing();
    void emptySelectionDoesNothing();
    void singleDeletion();
    void queuedDeletion();
    void deletionWhileUnreachable();
    void outsideTextIsShownPlain_data();
    void outsideTextIsShownPlain();

private:
    // A unit listing `runs`, the list read, the download folder set.
    void setUp(ConnFixture &f, const QList<QPair<QString, QByteArray>> &runs);

    // One capture serves all tests, so a test that counts log lines has to clear it first.
    std::unique_ptr<LogCapture> m_log;
    // Replaced in each setUp; resetting the pointer deletes the previous folder with its files, so
    // no test sees the downloads of another.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRunDownloads::initTestCase()
{
    m_log.reset(new LogCapture);
}

void TestRunDownloads::cleanupTestCase()
{
    m_log.reset();
}

void TestRunDownloads::setUp(ConnFixture &f, const QList<QPair<QString, QByteArray>> &runs)
{
    // Adds to what the simulator already holds. Tests that need a special listed size call addRun
    // themselves beforehand and may pass an empty list here.
    for (const auto &run : runs)
        f.sim().addRun(run.first, run.second);
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    f.mgr->setDownloadPath(m_dir->path());
    // The spy exists before the request goes out, so the answer cannot slip past it.
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    f.mgr->reciveRunsList();
    QTRY_COMPARE(received.count(), 1);
    // Compared with the simulator's own names and not with the argument, because runs may have
    // been added before the call.
    QCOMPARE(f.device->runsListData()->rowCount(), f.sim().runNames().size());
    // Drops the request for the list, so that tests can expect zero requests, or count only their
    // own.
    f.sim().clearRequests();
}

void TestRunDownloads::singleDownload()
{
    ConnFixture f;
    // 300 KiB in pieces of 64 KiB makes five pieces, four full ones and one of 44 KiB, enough for
    // several separate progress reports.
    const QByteArray content = randomBytes(300 * 1024, 1);
    setUp(f, {{QStringLiteral("run1.jol"), content}});
    Fault chunked;
    chunked.chunkBytes = 64 * 1024;
    // Qt reports a reply's progress at most every 100 ms: the pauses are longer than that.
    chunked.chunkDelayMs = 150;
    f.sim().setFault(QStringLiteral("download"), chunked);
    // Set by hand, so that the check at the end would notice a download that changes it.
    f.device->setConnected(true);

    RunsListData *runs = f.device->runsListData();
    QVector<double> rowProgress;
    connect(runs, &RunsListData::dataChanged, [&](const QModelIndex &index) {
        rowProgress << runs->data(index, RunsListData::DownloadProgress).toDouble();
    });
    QSignalSpy downloading(f.mgr, &ConnectionManager::isDownloadingChanged);
    QSignalSpy sent(f.mgr, &ConnectionManager::requestSent);
    f.mgr->downloadRun(QStringLiteral("run1.jol"));
    // The state is true as soon as the call returns, before the event loop has run. Waiting for
    // false further down therefore waits for the end and cannot pass before the start.
    QVERIFY(f.mgr->isDownloading());
    QTRY_COMPARE(f.mgr->isDownloading(), false);
    // One change to true and one back to false. Downloads do not emit requestSent, unlike
    // deletions, as the next check shows.
    QCOMPARE(downloading.count(), 2);
    QCOMPARE(sent.count(), 0);

    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("run1.jol"));
    QCOMPARE(fileContent(path), content);
    QCOMPARE(f.mgr->downloadProgress(), 100);
    // At least two reports while the run arrives, and the reset to zero at the end.
    QVERIFY(rowProgress.size() >= 3);
    QCOMPARE(rowProgress.last(), 0.0);
    // The last entry is that reset, so it is left out: the values before it may only rise, as in
    // 21, 43, 100 and then 0.
    QVERIFY(std::is_sorted(rowProgress.begin(), rowProgress.end() - 1));
    QCOMPARE(runs->data(runs->index(0), RunsListData::DownloadProgress).toDouble(), 0.0);
    // It ends with a word naming the file written.
    QCOMPARE(f.messages(), QStringList{QStringLiteral("The run run1.jol was written to %1.").arg(QDir::toNativeSeparators(path))});
    QCOMPARE(f.prompts.asked().last().message.icon, UserPrompts::Icon::Information);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("run1.jol")});
    // Downloads do not touch `connected`.
    QVERIFY(f.device->connected());
}

void TestRunDownloads::queuedDownloadWithProgress()
{
    ConnFixture f;
    // The fourth run is listed but not ticked, to show that the queue takes only the selected
    // rows.
    const QList<QPair<QString, QByteArray>> runs {{QStringLiteral("a.jol"), randomBytes(200 * 1024, 2)},
                                                   {QStringLiteral("b.jol"), randomBytes(150 * 1024, 3)},
                                                   {QStringLiteral("c.jol"), randomBytes(100 * 1024, 4)},
                                                   {QStringLiteral("d.jol"), randomBytes(10, 5)}};
    setUp(f, runs);
    Fault chunked;
    chunked.chunkBytes = 32 * 1024;
    chunked.chunkDelayMs = 110; // longer than Qt's 100 ms between progress reports
    f.sim().setFault(QStringLiteral("download"), chunked);
    select(f.device->runsListData(), {"a.jol", "b.jol", "c.jol"});

    QVector<int> overall;
    connect(f.mgr, &ConnectionManager::downloadProgressChanged, [&] { overall << f.mgr->downloadProgress(); });
    QSignalSpy downloading(f.mgr, &ConnectionManager::isDownloadingChanged);
    f.mgr->invokeDownloadSelectedRuns();
    // In pieces of 32 KiB the three runs need 7, 5 and 4 pieces, 16 in all; at 110 ms each that is
    // about 1.8 s, to which the pauses between the runs are added.
    QTRY_COMPARE_WITH_TIMEOUT(f.mgr->isDownloading(), false, 15000);
    QCOMPARE(downloading.count(), 2); // stays true through the pauses

    for (int i = 0; i < 3; ++i)
        QCOMPARE(fileContent(QDir(m_dir->path()).filePath(runs.at(i).first)), runs.at(i).second);
    QVERIFY(!QFile::exists(QDir(m_dir->path()).filePath(QStringLiteral("d.jol"))));
    // The overall value must not fall back when the next run starts from zero.
    QVERIFY(std::is_sorted(overall.begin(), overall.end()));
    // The last share is added to the finished ones in floating point, truncated toward zero.
    QVERIFY(overall.last() >= 99);
    // Progress passes through each third of the queue.
    QVERIFY(std::any_of(overall.begin(), overall.end(), [](int v) { return v > 0 && v < 34; }));
    // Each of the three runs counts for a third whatever its size, so half of b.jol gives 33.3 +
    // 16.7 = 50. The strict bounds leave out the values at the seams, which a queue that reported
    // only finished runs would produce as well.
    QVERIFY(std::any_of(overall.begin(), overall.end(), [](int v) { return v > 34 && v < 67; }));
    QVERIFY(std::any_of(overall.begin(), overall.end(), [](int v) { return v > 67 && v < 100; }));
    const auto gets = f.requestsTo(QStringLiteral("/download"));
    QCOMPARE(gets.size(), 3);
    QCOMPARE(gets.at(0).param(QStringLiteral("download")), QStringLiteral("a.jol"));
    QCOMPARE(gets.at(2).param(QStringLiteral("download")), QStringLiteral("c.jol"));
    // The queue ends with one word naming the runs written and where.
    QCOMPARE(f.messages(), QStringList{QStringLiteral("The runs were written to %1:\na.jol\nb.jol\nc.jol")
                                           .arg(QDir::toNativeSeparators(m_dir->path()))});
}

// Without a Content-Length the reply reports no total while the run streams in: neither the
// row nor the overall progress moves, and the run is still written whole.
void TestRunDownloads::unknownLengthLeavesProgressAlone()
{
    ConnFixture f;
    const QByteArray content = randomBytes(100 * 1024, 15);
    setUp(f, {{QStringLiteral("a.jol"), content}});
    Fault chunked;
    // No chunk size is set here: it is the missing length that matters, with a short delay between
    // the pieces.
    chunked.noLength = true;
    chunked.chunkDelayMs = 5;
    f.sim().setFault(QStringLiteral("download"), chunked);
    RunsListData *runs = f.device->runsListData();
    QVector<double> rowProgress;
    connect(runs, &RunsListData::dataChanged, [&](const QModelIndex &index) {
        rowProgress << runs->data(index, RunsListData::DownloadProgress).toDouble();
    });
    QSignalSpy progress(f.mgr, &ConnectionManager::downloadProgressChanged);
    f.mgr->downloadRun(QStringLiteral("a.jol"));
    QTRY_COMPARE(f.mgr->isDownloading(), false);
    QCOMPARE(fileContent(QDir(m_dir->path()).filePath(QStringLiteral("a.jol"))), content);
    // The reply announces its total only with its last report, once everything has arrived.
    QVERIFY(progress.count() <= 1);
    // Both outcomes are allowed: either no report carried a total and the value is still 0, or the
    // last one did and it went straight to 100.
    QCOMPARE(f.mgr->downloadProgress(), progress.count() == 0 ? 0 : 100);
    QCOMPARE(rowProgress.last(), 0.0);
    // The loop stops before the last entry, which is the reset to 0. What comes before it can only
    // be 100, since a partial value would need a known total.
    for (int i = 0; i + 1 < rowProgress.size(); ++i)
        QCOMPARE(rowProgress.at(i), 100.0);
    QCOMPARE(toldWarnings(f), QStringList());

    // The size limit holds while the run streams in, with no length announced.
    f.mgr->setDownloadSizeLimit(50 * 1024);
    // With the first file gone, the second attempt raises no question about replacing it, and the
    // empty folder at the end proves that nothing was written.
    QFile::remove(QDir(m_dir->path()).filePath(QStringLiteral("a.jol")));
    f.mgr->downloadRun(QStringLiteral("a.jol"));
    QTRY_COMPARE(f.mgr->isDownloading(), false);
    // 100 KiB run against a limit of 50 KiB, and the first download told no warning, so the one
    // found here belongs to the second.
    QCOMPARE(toldWarnings(f).size(), 1);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TestRunDownloads::cancelMidQueue()
{
    ConnFixture f;
    // b.jol is ten times as large as its neighbours: 20 pieces of 32 KiB at 30 ms take about 600
    // ms, which leaves time to cancel in the middle of it.
    const QList<QPair<QString, QByteArray>> runs {{QStringLiteral("a.jol"), randomBytes(64 * 1024, 6)},
                                                   {QStringLiteral("b.jol"), randomBytes(640 * 1024, 7)},
                                                   {QStringLiteral("c.jol"), randomBytes(64 * 1024, 8)}};
    setUp(f, runs);
    Fault chunked;
    chunked.chunkBytes = 32 * 1024;
    chunked.chunkDelayMs = 30;
    f.sim().setFault(QStringLiteral("download"), chunked);
    select(f.device->runsListData(), {"a.jol", "b.jol", "c.jol"});

    QSignalSpy canceled(f.mgr, &ConnectionManager::downloadCanceled);
    f.mgr->invokeDownloadSelectedRuns();
    // Above 40 means that a.jol is finished, worth 33.3, and that about a fifth of b.jol has
    // arrived, since 6.7 of its 33.3 points are reached.
    QTRY_VERIFY_WITH_TIMEOUT(f.mgr->downloadProgress() > 40, 10000);
    f.mgr->invokeDownloadCanceled();
    QCOMPARE(canceled.count(), 1);
    // Checked without letting the event loop run: the cancel takes effect before the call returns.
    QCOMPARE(f.mgr->isDownloading(), false);
    QTest::qWait(800); // longer than the pause between runs: nothing more goes out

    QCOMPARE(fileContent(QDir(m_dir->path()).filePath(QStringLiteral("a.jol"))), runs.at(0).second);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("a.jol")});
    // The overall value stays where the cancel caught it. It is neither reset nor moved to the
    // end, and below 66 because b.jol never finished.
    QVERIFY(f.mgr->downloadProgress() > 33 && f.mgr->downloadProgress() < 66);
    // b.jol left the queue when it was started, so only the run that was never requested remains.
    QCOMPARE(f.mgr->queuedRuns(), QStringList {QStringLiteral("c.jol")});
    // Requests were sent for a.jol and b.jol, none for c.jol.
    QCOMPARE(f.requestsTo(QStringLiteral("/download")).size(), 2);
    QCOMPARE(f.messages().size(), 1);
    QVERIFY(f.messages().at(0).contains(QLatin1String("b.jol")));
    RunsListData *list = f.device->runsListData();
    // Row 1 is b.jol. Its own progress goes back to zero, unlike the overall value.
    QCOMPARE(list->data(list->index(1), RunsListData::DownloadProgress).toDouble(), 0.0);

    // The next download works again.
    f.mgr->downloadRun(QStringLiteral("c.jol"));
    QTRY_COMPARE(f.mgr->isDownloading(), false);
    QCOMPARE(fileContent(QDir(m_dir->path()).filePath(QStringLiteral("c.jol"))), runs.at(2).second);
}

void TestRunDownloads::cancelDuringPause()
{
    ConnFixture f;
    // Runs of 100 bytes arrive almost at once, so nearly all of the queue's time is the pause
    // between them.
    setUp(f, {{QStringLiteral("a.jol"), randomBytes(100, 9)}, {QStringLiteral("b.jol"), randomBytes(100, 10)}});
    select(f.device->runsListData(), {"a.jol", "b.jol"});
    f.mgr->invokeDownloadSelectedRuns();
    // The file of a.jol marks the end of the first run. As isDownloading is still true then, the
    // queue must be waiting to start the second.
    QTRY_VERIFY(QFile::exists(QDir(m_dir->path()).filePath(QStringLiteral("a.jol"))));
    QVERIFY(f.mgr->isDownloading()); // waiting before b
    f.mgr->invokeDownloadCanceled();
    QCOMPARE(f.mgr->isDownloading(), false);
    QTest::qWait(800);
    // Still one request after a wait longer than the pause, so the cancel also stopped the pending
    // start of b.jol.
    QCOMPARE(f.requestsTo(QStringLiteral("/download")).size(), 1);
    QVERIFY(!QFile::exists(QDir(m_dir->path()).filePath(QStringLiteral("b.jol"))));
    QCOMPARE(f.messages().size(), 1);
}

void TestRunDownloads::hostileNamesRefused_data()
{
    QTest::addColumn<QString>("name");
    // The shared list of odd names is split by isAcceptableRunName, here and in the round-trip
    // test, so each name is tested on exactly one side.
    for (const QString &name : oddRunNames()) {
        // The row title spells a line break as \n and closes with a bar, so that blanks at the end
        // of a name can be seen in the test output.
        if (!ConnectionManager::isAcceptableRunName(name))
            QTest::newRow(qPrintable(QString(name).replace(QLatin1Char('\n'), QLatin1String("\\n")) + QLatin1Char('|')))
                << name;
    }
    // The rows from here on pin single rules: the suffix is required, needs something before it
    // and counts only in lower case, and backslashes and control characters are refused.
    QTest::newRow("no run suffix") << QStringLiteral("notes.txt");
    QTest::newRow("suffix only") << QStringLiteral(".jol");
    QTest::newRow("suffix case") << QStringLiteral("run.JOL");
    QTest::newRow("dot dot slash") << QStringLiteral("..\\..\\x.jol");
    QTest::newRow("escape char") << QStringLiteral("a\x1b.jol");
}

void TestRunDownloads::hostileNamesRefused()
{
    QFETCH(QString, name);
    ConnFixture f;
    setUp(f, {{name, QByteArrayLiteral("hostile content")}});
    QVERIFY(!ConnectionManager::isAcceptableRunName(name));
    // Refused before any request, so the state is already false on return and exactly one message
    // was told.
    f.mgr->downloadRun(name);
    QCOMPARE(f.mgr->isDownloading(), false);
    QCOMPARE(f.messages().size(), 1);

    // The same name through the other entry, the ticked rows, must be refused too, with a second
    // message.
    select(f.device->runsListData(), {name});
    f.mgr->invokeDownloadSelectedRuns();
    QCOMPARE(f.mgr->isDownloading(), false);
    QCOMPARE(f.messages().size(), 2);
    // Gives the event loop time to deliver a request that should not exist; without the wait the
    // next check would prove little.
    QTest::qWait(100);
    QCOMPARE(f.sim().requests().size(), 0);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // A name such as "../escape.jol" would land beside the temporary folder and not in it, so the
    // parent folder is searched as well.
    QCOMPARE(QDir(m_dir->path() + QStringLiteral("/..")).entryList({"escape.jol"}), QStringList());
}

void TestRunDownloads::oddButValidNamesRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    // Takes the names that the refusal test leaves out, by the same predicate.
    for (const QString &name : oddRunNames()) {
        if (ConnectionManager::isAcceptableRunName(name))
            QTest::newRow(qPrintable(name)) << name;
    }
}

// Names with spaces, '+', '&', '=', '#', '%' and non-ASCII letters reach the unit unchanged
// and become files of exactly that name.
void TestRunDownloads::oddButValidNamesRoundTrip()
{
    QFETCH(QString, name);
    ConnFixture f;
    const QByteArray content = randomBytes(1000, 11);
    setUp(f, {{name, content}});
    f.mgr->downloadRun(name);
    QTRY_COMPARE(f.mgr->isDownloading(), false);
    // Looks at warnings only, because a successful download ends with an information message.
    QCOMPARE(toldWarnings(f), QStringList());
    // Compares the name as the unit received it: a '+' turned into a blank, or a name cut at '&'
    // or '#', would fail here.
    QCOMPARE(f.sim().lastRequest().param(QStringLiteral("download")), name);
    QCOMPARE(fileContent(QDir(m_dir->path()).filePath(name)), content);
}

void TestRunDownloads::existingFileIsNotOverwrittenSilently()
{
    ConnFixture f;
    const QByteArray content = randomBytes(500, 12);
    setUp(f, {{QStringLiteral("a.jol"), content}});
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("a.jol"));
    {
        // The inner block closes the file, so "mine" is on disk before the download looks for it.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("mine");
    }
    f.setAnswer(false);
    f.mgr->downloadRun(QStringLiteral("a.jol"));
    QCOMPARE(f.questions().size(), 1);
    QVERIFY(f.questions().at(0).contains(QLatin1String("a.jol")));
    QCOMPARE(f.mgr->isDownloading(), false);
    QTest::qWait(100);
    // The question comes before the request: with the answer No, the unit hears nothing and the
    // old file keeps its four bytes.
    QCOMPARE(f.sim().requests().size(), 0);
    QCOMPARE(fileContent(path), QByteArrayLiteral("mine"));

    f.setAnswer(true);
    f.mgr->downloadRun(QStringLiteral("a.jol"));
    QTRY_COMPARE(f.mgr->isDownloading(), false);
    // The earlier No is not remembered, so the second attempt asks again. With Yes the 500 new
    // bytes replace the old content entirely.
    QCOMPARE(f.questions().size(), 2);
    QCOMPARE(fileContent(path), content);
}

void TestRunDownloads::failedDownloadsWriteNothing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("delayMs");
    // An error answer carries text, which must not be stored as if it were the run.
    QTest::newRow("404 with text") << 404 << false << false << qint64(0) << 0;
    QTest::newRow("500 with text") << 500 << false << false << qint64(0) << 0;
    QTest::newRow("dropped mid-body") << 0 << true << false << qint64(0) << 0;
    QTest::newRow("empty body") << 0 << false << true << qint64(0) << 0;
    // The run has 102400 bytes, about twice this limit. In the other rows 0 leaves the manager's
    // own limit in force.
    QTest::newRow("over the size limit") << 0 << false << false << qint64(50000) << 0;
    // The unit keeps quiet for 3000 ms, far beyond the 400 ms cap that the test sets.
    QTest::newRow("silent unit") << 0 << false << false << qint64(0) << 3000;
}

void TestRunDownloads::failedDownloadsWriteNothing()
{
    QFETCH(int, status);
    QFETCH(bool, drop);
    QFETCH(bool, empty);
    QFETCH(qint64, limit);
    QFETCH(int, delayMs);
    ConnFixture f;
    // a.jol is the run that fails; b.jol is there to show whether the queue goes on after the
    // failure.
    setUp(f, {{QStringLiteral("a.jol"), empty ? QByteArray() : randomBytes(100 * 1024, 13)},
              {QStringLiteral("b.jol"), randomBytes(10, 14)}});
    Fault fault;
    fault.status = status;
    fault.text = "File not found";
    fault.dropMidBody = drop;
    fault.delayMs = delayMs;
    // Set after setUp and for download requests only, so that reading the list is not disturbed.
    f.sim().setFault(QStringLiteral("download"), fault);
    if (limit > 0)
        f.mgr->setDownloadSizeLimit(limit);
    // Shortens the wait for the silent unit. The other rows run under the same cap but fail for
    // their own reason.
    f.mgr->setTimeoutCap(400);
    f.device->setConnected(true);

    select(f.device->runsListData(), {"a.jol", "b.jol"});
    f.mgr->invokeDownloadSelectedRuns();
    QTRY_COMPARE_WITH_TIMEOUT(f.mgr->isDownloading(), false, 5000);
    // Lets time pass after the end, so that a queue which wrongly continued could send its next
    // request and be caught by the count below.
    QTest::qWait(700);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // One message for the whole queue: it names the failed run and ends with the runs that were
    // not started.
    QCOMPARE(f.messages().size(), 1);
    QVERIFY(f.messages().at(0).contains(QLatin1String("a.jol")));
    QVERIFY2(f.messages().at(0).endsWith(QLatin1String("\nNot downloaded: b.jol.")), qPrintable(f.messages().at(0)));
    // The queue stopped at the failed run.
    QCOMPARE(f.requestsTo(QStringLiteral("/download")).size(), 1);
    QCOMPARE(f.mgr->queuedRuns(), QStringList {QStringLiteral("b.jol")});
    // A failed download does not declare the unit disconnected, not even when it dropped the
    // connection or stayed silent.
    QVERIFY(f.device->connected());
}

void TestRunDownloads::queueStoppedByAFailure_data()
{
    QTest::addColumn<int>("size");        // of the second run
    QTest::addColumn<qint64>("listed");   // the size the unit lists for it (-1: its own)
    QTest::addColumn<qint64>("fileLimit"); // largest file the system lets the program write (0: none)
    QTest::addColumn<QString>("reason");
    // The expected reason is taken from the system for EFBIG, so the comparison does not depend on
    // one fixed wording.
    const QString full = QStringLiteral("The run b.jol cannot be written to the download folder:\n")
                         + QString::fromLocal8Bit(std::strerror(EFBIG));
    // 40960 bytes arrive where 10 were listed. There is no file limit in this row, so only the
    // listed size can stop the run.
    QTest::newRow("more than listed") << 40 * 1024 << qint64(10) << qint64(0)
                                      << "The unit sent more for the run b.jol than the 10 bytes it listed; nothing was written.";
    // The system's own reason, whether the folder fills while the run streams in or with the
    // last bytes, written as the file is closed.
    QTest::newRow("folder full midway") << 300 * 1024 << qint64(-1) << qint64(64 * 1024) << full;
    // 12 KiB is small enough to wait in a buffer until the file is closed, so the 8 KiB limit is
    // met only at that moment.
    QTest::newRow("folder full at the end") << 12 * 1024 << qint64(-1) << qint64(8 * 1024) << full;
}

// The second of three queued runs fails: the message says why, what was written before and
// that the third was never started.
void TestRunDownloads::queueStoppedByAFailure()
{
    QFETCH(int, size);
    QFETCH(qint64, listed);
    QFETCH(qint64, fileLimit);
    QFETCH(QString, reason);
    ConnFixture f;
    const QByteArray first = randomBytes(1024, 40);
    // Added directly, because the pairs that setUp takes have no room for a listed size.
    f.sim().addRun(QStringLiteral("b.jol"), randomBytes(size, 41), listed);
    setUp(f, {{QStringLiteral("a.jol"), first}, {QStringLiteral("c.jol"), randomBytes(1024, 42)}});
    select(f.device->runsListData(), {"a.jol", "b.jol", "c.jol"});
    // b.jol was given to the simulator first, yet it must be second in the queue, or the expected
    // "Written before" and "Not downloaded" parts would not fit.
    QCOMPARE(f.device->runsListData()->selectedRunNames(), (QStringList{"a.jol", "b.jol", "c.jol"}));

    // A file size limit stands for a full disk: writes past it fail with the system's reason.
    // The first and the third run fit under it.
    rlimit before {};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
    // Exceeding the limit raises SIGXFSZ, whose default action ends the process. With the signal
    // ignored, the write fails with EFBIG instead and the program can report it.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    // A failed check returns from the test at once, so the limit and the signal handler are
    // restored by a guard, on every way out.
    const auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousSignal);
    });
    if (fileLimit > 0) {
        rlimit limited = before;
        // Only the soft limit is lowered. The hard limit stays, because an ordinary process could
        // not raise that one again.
        limited.rlim_cur = rlim_t(fileLimit);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
    }
    f.mgr->invokeDownloadSelectedRuns();
    QTRY_COMPARE_WITH_TIMEOUT(f.mgr->isDownloading(), false, 10000);
    // Lifted before the checks, since the limit holds for the whole process and would also hit a
    // test log written to a file. The guard sets the same value once more, which changes nothing.
    QVERIFY(setrlimit(RLIMIT_FSIZE, &before) == 0);

    QCOMPARE(f.messages(), QStringList{reason + QStringLiteral("\nWritten before: a.jol.\nNot downloaded: c.jol.")});
    QCOMPARE(fileContent(QDir(m_dir->path()).filePath(QStringLiteral("a.jol"))), first);
    // Only a.jol is left: the part of b.jol that had been written is gone, under any name.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("a.jol")});
    QCOMPARE(f.requestsTo(QStringLiteral("/download")).size(), 2);
    // The failed run is no longer queued, and c.jol still is.
    QCOMPARE(f.mgr->queuedRuns(), QStringList{QStringLiteral("c.jol")});
}

void TestRunDownloads::runLongerThanListedIsRefused_data()
{
    QTest::addColumn<qint64>("listed");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("noLength");
    QTest::addColumn<bool>("written");
    // The first two rows differ in how the excess shows: here the announced length already gives
    // it away, in the next one only the bytes counted as they arrive.
    QTest::newRow("10 bytes listed, 40 KiB sent") << qint64(10) << 40 * 1024 << false << false;
    QTest::newRow("10 bytes listed, 40 KiB streamed") << qint64(10) << 40 * 1024 << true << false;
    // 40959 bytes listed and 40960 sent: a single byte too many is enough for a refusal.
    QTest::newRow("one byte more than listed") << qint64(40 * 1024 - 1) << 40 * 1024 << true << false;
    // Exactly the listed size is accepted, with and without an announced length.
    QTest::newRow("as listed") << qint64(40 * 1024) << 40 * 1024 << false << true;
    QTest::newRow("as listed, streamed") << qint64(40 * 1024) << 40 * 1024 << true << true;
}

void TestRunDownloads::runLongerThanListedIsRefused()
{
    QFETCH(qint64, listed);
    QFETCH(int, size);
    QFETCH(bool, noLength);
    QFETCH(bool, written);
    ConnFixture f;
    const QByteArray content = randomBytes(size, 21);
    f.sim().addRun(QStringLiteral("a.jol"), content, listed);
    // The run was added above with its own listed size, so setUp only prepares the folder and
    // reads the list.
    setUp(f, {});
    // Makes sure that the false size arrived in the list, since the refusal is based on it.
    QCOMPARE(f.device->runsListData()->listedSize(QStringLiteral("a.jol")), listed);
    Fault fault;
    fault.noLength = noLength;
    // Without a length the 40 KiB come in ten pieces of 4096 bytes, so the size has to be watched
    // across several reads. 0 sets no piece size.
    fault.chunkBytes = noLength ? 4096 : 0;
    f.sim().setFault(QStringLiteral("download"), fault);
    f.mgr->downloadRun(QStringLiteral("a.jol"));
    QTRY_COMPARE_WITH_TIMEOUT(f.mgr->isDownloading(), false, 10000);
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("a.jol"));
    // The accepted rows end here; what follows holds for the refused ones.
    if (written) {
        QCOMPARE(toldWarnings(f), QStringList());
        QCOMPARE(fileContent(path), content);
        return;
    }
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.messages().at(0), QStringLiteral("The unit sent more for the run a.jol than the %1 bytes it listed; "
                                              "nothing was written.")
                                   .arg(listed));
}

void TestRunDownloads::runShorterThanListedIsRefused_data()
{
    QTest::addColumn<bool>("closeDelimited");
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<bool>("earlierFile");
    // The first two columns select how the end of the answer is marked. With both false the unit
    // announces a Content-Length, the shorter one of what it really sends.
    QTest::newRow("no length, the unit closes") << true << false << false;
    QTest::newRow("chunked") << false << true << false;
    QTest::newRow("short Content-Length") << false << false << false;
    QTest::newRow("no length, over an earlier file") << true << false << true;
    QTest::newRow("short Content-Length, over an earlier file") << false << false << true;
}

// A unit that lists a run at 200000 bytes and sends 100000 has not sent that run, whether the
// answer had no length, came in chunks or announced the shorter length itself: nothing is
// written, a file already there keeps every byte, and the user is told how far it came.
void TestRunDownloads::runShorterThanListedIsRefused()
{
    QFETCH(bool, closeDelimited);
    QFETCH(bool, chunked);
    QFETCH(bool, earlierFile);
    ConnFixture f;
    const QByteArray content = randomBytes(100000, 31);
    // Lists twice the size of the content: 200000 against 100000 bytes.
    f.sim().addRun(QStringLiteral("a.jol"), content, 200000);
    setUp(f, {});
    Fault fault;
    fault.closeDelimited = closeDelimited;
    fault.noLength = chunked;
    fault.chunkBytes = 8192;
    f.sim().setFault(QStringLiteral("download"), fault);
    const QString path = QDir(m_dir->path()).filePath(QStringLiteral("a.jol"));
    // Made from another seed and of another length, so the old file cannot be confused with a part
    // of the new run.
    const QByteArray earlier = randomBytes(5000, 32);
    // Written after setUp, which creates the folder, and before the download, which has to find it
    // there.
    if (earlierFile) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write(earlier), qint64(earlier.size()));
    }
    f.mgr->downloadRun(QStringLiteral("a.jol"));
    QTRY_COMPARE_WITH_TIMEOUT(f.mgr->isDownloading(), false, 10000);

    // Over an earlier file the user is asked first. The fixture's answer lets the download go on,
    // so the file survives because the run was refused and not because of a No.
    QCOMPARE(f.questions().size(), earlierFile ? 1 : 0);
    const QStringList left = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (earlierFile) {
        QCOMPARE(left, QStringList{QStringLiteral("a.jol")});
        QCOMPARE(fileContent(path), earlier);
    } else {
        QCOMPARE(left, QStringList());
    }
    // The sizes are counted in units of 1024 bytes: 100000 / 1024 = 97.66 and 200000 / 1024 =
    // 195.31.
    QCOMPARE(f.messages(), QStringList{QStringLiteral("The download of a.jol ended before the whole run arrived "
                                                      "(97.66 KB of 195.31 KB received); nothing was written.")});
}

void TestRunDownloads::unprovenRunIsCheckedAsARunFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("cutAt"); // the unit closes after this many bytes; 0: it sends the whole run
    QTest::addColumn<QString>("reason");
    // Shared by the rows whose run breaks off at 8192 bytes, in the middle of its records.
    const QString records = QStringLiteral("its records end before the end of the run");
    QTest::newRow("V3 run, closed early") << "v3-mtb" << 8192 << records;
    QTest::newRow("V3 run, whole") << "v3-mtb" << 0 << QString();
    // Cut 100 bytes before the end: the records are whole by then, so the check has to look at the
    // notes behind them as well.
    QTest::newRow("V3 run, cut in its notes") << "v3-mtb" << -100 << QStringLiteral("its notes are cut short");
    QTest::newRow("V2 run, closed early") << "v2-mtb" << 8192 << records;
    QTest::newRow("Z3 ADO run, closed early") << "pro8" << 8192 << records;
    QTest::newRow("timing device, closed early") << "chr-v11" << 8192 << records;
    QTest::newRow("timing device, whole") << "chr-v11" << 0 << QString();
    QTest::newRow("customer run, cut in its packets")
        << "calderun" << -1001 << QStringLiteral("its pressure and IMU packets are cut short");
    QTest::newRow("customer run, whole") << "calderun" << 0 << QString();
    // 100 bytes do not even hold the header, so this reason comes before any look at the records.
    QTest::newRow("header only") << "v3-mtb" << 100 << QStringLiteral("its header is cut short");
}

// A run listed without a size and sent without a length or a chunked end has nothing but its own
// bytes to prove it whole: it is kept only when its records run whole to the end, and a run the
// unit cut short by closing early is refused like a short download, with the reason.
void TestRunDownloads::unprovenRunIsCheckedAsARunFile()
{
    QFETCH(QString, kind);
    QFETCH(int, cutAt);
    QFETCH(QString, reason);
    jolgen::RunSpec spec = jolgen::preset(kind);
    // Enough samples to put the content above 20000 bytes, checked below, so that a cut at 8192
    // falls well inside the run.
    spec.samples = 3000;
    const QByteArray content = jolgen::generate(spec);
    QVERIFY(content.size() > 20000);
    // A negative cut counts from the end.
    const int sent = cutAt > 0 ? cutAt : cutAt < 0 ? content.size() + cutAt : content.size();
    const QString name = QStringLiteral("h_nosize") + jolgen::suffixFor(spec);
    ConnFixture f;
    f.sim().addRun(name, content, Simulator::NotListed);
    setUp(f, {});
    // A run without a listed size reads as -1, which is different from a listed size of zero.
    QCOMPARE(f.device->runsListData()->listedSize(name), qint64(-1));
    Fault fault;
    // Closing the connection is the only end mark in such an answer, so a cut looks like a regular
    // end and the transfer itself reports nothing wrong.
    fault.closeDelimited = true;
    // One piece holds exactly the bytes to be sent. With a cut of 8192 the unit sends that piece
    // and drops the connection; with 0 the piece is the whole run and nothing is dropped.
    fault.chunkBytes = sent;
    fault.dropMidBody = cutAt != 0;
    f.sim().setFault(QStringLiteral("download"), fault);
    f.mgr->downloadRun(name);
    QTRY_COMPARE_WITH_TIMEOUT(f.mgr->isDownloading(), false, 10000);
    const QString path = QDir(m_dir->path()).filePath(name);
    // An empty reason marks the rows in which the run is whole and must be kept.
    if (reason.isEmpty()) {
        QCOMPARE(toldWarnings(f), QStringList());
        QCOMPARE(fileContent(path), content);
        return;
    }
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // The size goes through the program's own formatter, because for a cut counted from the end it
    // depends on the length of the generated run.
    QCOMPARE(f.messages(), QStringList{QStringLiteral("The download of %1 ended before the whole run arrived (%2 "
                                                      "received, %3); nothing was written.")
                                           .arg(name, RunsListData::formatSize(sent), reason)});
}

void TestRunDownloads::messagesShowAboveTheDeviceWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fault"); // "cancel", "drop", "stall"
    QTest::addColumn<QString>("message");
    QTest::newRow("canceled") << QStringLiteral("a.jol") << QStringLiteral("cancel")
                              << QStringLiteral("The download was canceled; a.jol was not written.");
    // Only the beginning is given, as the bracket goes on with the reason for the failure; the
    // test compares with startsWith.
    QTest::newRow("connection closed") << QStringLiteral("a.jol") << QStringLiteral("drop")
                                       << QStringLiteral("The download of a.jol failed (");
    // The cap of 400 ms is told as 1 s. The 16.00 KB are the one piece sent before the silence,
    // and 100000 bytes make the 97.66 KB.
    QTest::newRow("stalled") << QStringLiteral("a.jol") << QStringLiteral("stall")
                             << QStringLiteral("The download of a.jol timed out: the unit sent nothing for 1 s "
                                               "(16.00 KB of 97.66 KB received); nothing was written.");
    // Refused by its name before anything is sent, so no fault is needed.
    QTest::newRow("name leaving the folder") << QStringLiteral("../escape.jol") << QString()
                                             << QStringLiteral("The unit listed a run whose name is not a valid run "
                                                               "file name:\n../escape.jol\nIt was not downloaded.");
}

// What the device window's work comes to is told above the device window (the message names
// it as its window), a time-out as a time-out with how far the run had come.
void TestRunDownloads::messagesShowAboveTheDeviceWindow()
{
    QFETCH(QString, name);
    QFETCH(QString, fault);
    QFETCH(QString, message);
    ConnFixture f;
    // Only its address matters here: the message must carry this same pointer, so a plain QObject
    // is enough.
    QObject deviceWindow;
    f.mgr->setMessageWindow(&deviceWindow);
    setUp(f, {{name, randomBytes(100000, 33)}});
    Fault unit;
    unit.chunkBytes = 16 * 1024;
    if (fault == QLatin1String("drop"))
        unit.dropMidBody = true;
    // Five seconds between the pieces: after the first 16 KiB the run stands still, long enough to
    // time out or to be canceled.
    if (fault == QLatin1String("stall") || fault == QLatin1String("cancel"))
        unit.chunkDelayMs = 5000;
    f.sim().setFault(QStringLiteral("download"), unit);
    // Only the stalled row gets the short cap. With it, the canceled row could time out before the
    // cancel reaches it.
    f.mgr->setTimeoutCap(fault == QLatin1String("stall") ? 400 : 0);
    RunsListData *runs = f.device->runsListData();
    f.mgr->downloadRun(name);
    if (fault == QLatin1String("cancel")) {
        // Waits for the first piece to show as row progress, so that the cancel meets a download
        // that has really begun.
        QTRY_VERIFY(runs->data(runs->index(0), RunsListData::DownloadProgress).toDouble() > 0);
        f.mgr->invokeDownloadCanceled();
    }
    QTRY_COMPARE_WITH_TIMEOUT(f.mgr->isDownloading(), false, 10000);
    QCOMPARE(f.messages().size(), 1);
    QVERIFY2(f.messages().first().startsWith(message), qPrintable(f.messages().first()));
    const ScriptedPrompts::Asked told = f.prompts.asked().last();
    QCOMPARE(told.message.window, &deviceWindow);
    QCOMPARE(told.message.icon, UserPrompts::Icon::Warning);
    // In none of the rows does a file remain, not even the first piece of the run.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TestRunDownloads::missingFolderSendsNothing()
{
    ConnFixture f;
    setUp(f, {{QStringLiteral("a.jol"), "x"}});
    // A folder inside the temporary one that nobody created.
    f.mgr->setDownloadPath(QDir(m_dir->path()).filePath(QStringLiteral("gone")));
    f.mgr->downloadRun(QStringLiteral("a.jol"));
    // Found out before the request: the state is false on return, the user is told once and the
    // unit hears nothing.
    QCOMPARE(f.mgr->isDownloading(), false);
    QCOMPARE(f.messages().size(), 1);
    QTest::qWait(100);
    QCOMPARE(f.sim().requests().size(), 0);
}

void TestRunDownloads::emptySelectionDoesNothing()
{
    ConnFixture f;
    setUp(f, {{QStringLiteral("a.jol"), "x"}});
    QSignalSpy progress(f.mgr, &ConnectionManager::downloadProgressChanged);
    QSignalSpy downloading(f.mgr, &ConnectionManager::isDownloadingChanged);
    QSignalSpy sent(f.mgr, &ConnectionManager::requestSent);
    f.mgr->invokeDownloadSelectedRuns();
    f.mgr->invokeDeleteSelectedRuns();
    QTest::qWait(100);
    // Counts cannot be negative, so a sum of zero means that none of the three signals came.
    QCOMPARE(progress.count() + downloading.count() + sent.count(), 0);
    // There is no question either, which would otherwise offer to delete zero runs.
    QCOMPARE(f.questions().size(), 0);
    QCOMPARE(f.sim().requests().size(), 0);
}

void TestRunDownloads::singleDeletion()
{
    ConnFixture f;
    // The blank and the '+' must reach the unit as they are, or it would look for a run of another
    // name.
    setUp(f, {{QStringLiteral("a b+c.jol"), "x"}, {QStringLiteral("d.jol"), "y"}});
    QSignalSpy sent(f.mgr, &ConnectionManager::requestSent);
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);

    f.setAnswer(false);
    f.mgr->deleteRun(QStringLiteral("a b+c.jol"));
    QCOMPARE(f.questions(), QStringList {QStringLiteral("This action will delete the run : a b+c.jol\nWould like to continue ?")});
    QTest::qWait(100);
    // After a No neither the signal nor the request goes out.
    QCOMPARE(sent.count(), 0);
    QCOMPARE(f.sim().requests().size(), 0);

    f.setAnswer(true);
    f.mgr->deleteRun(QStringLiteral("a b+c.jol"));
    QCOMPARE(sent.count(), 1);
    QTRY_COMPARE(received.count(), 1);
    // The deletion is still the last request when the answer has been handled, so the row checked
    // below did not disappear through a newly requested list.
    QCOMPARE(f.sim().lastRequest().param(QStringLiteral("delete")), QStringLiteral("a b+c.jol"));
    QCOMPARE(f.sim().runNames(), QStringList {QStringLiteral("d.jol")});
    QCOMPARE(f.device->runsListData()->rowCount(), 1);
    // The remaining run moved up from row 1 to row 0.
    QCOMPARE(f.device->runsListData()->indexOfRun(QStringLiteral("d.jol")), 0);
}

void TestRunDownloads::queuedDeletion()
{
    ConnFixture f;
    setUp(f, {{QStringLiteral("a.jol"), "x"}, {QStringLiteral("b.jol"), "y"}, {QStringLiteral("c.jol"), "z"}});
    select(f.device->runsListData(), {"a.jol", "c.jol"});
    QSignalSpy sent(f.mgr, &ConnectionManager::requestSent);
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);

    f.setAnswer(false);
    f.mgr->invokeDeleteSelectedRuns();
    // One question covers the whole selection and gives the number of runs, not their names.
    QCOMPARE(f.questions(), QStringList {QStringLiteral("This action will delete (2) run(s) ...\nwould like to continue ?")});
    QCOMPARE(sent.count(), 0);

    f.setAnswer(true);
    f.mgr->invokeDeleteSelectedRuns();
    // requestSent and responseRecived frame the whole queue: one pair of signals for the two
    // deletions below.
    QCOMPARE(sent.count(), 1);
    QTRY_COMPARE(received.count(), 1);
    // A second answer signal, one for each run, would arrive during this wait and break the next
    // check.
    QTest::qWait(100);
    QCOMPARE(received.count(), 1);
    QCOMPARE(sent.count(), 1);
    // Two separate requests in the order of the list; b.jol was not ticked and stays.
    const auto gets = f.requestsTo(QStringLiteral("/delete"));
    QCOMPARE(gets.size(), 2);
    QCOMPARE(gets.at(0).param(QStringLiteral("delete")), QStringLiteral("a.jol"));
    QCOMPARE(gets.at(1).param(QStringLiteral("delete")), QStringLiteral("c.jol"));
    QCOMPARE(f.device->runsListData()->rowCount(), 1);
    QCOMPARE(f.sim().runNames(), QStringList {QStringLiteral("b.jol")});
}

void TestRunDownloads::deletionWhileUnreachable()
{
    ConnFixture f;
    setUp(f, {{QStringLiteral("a.jol"), "x"}});
    QSignalSpy received(f.mgr, &ConnectionManager::responseRecived);
    // Stopped only now, because setUp needs the unit to read the list.
    f.sim().stop();
    // Clears what earlier tests logged, so that the count below belongs to this deletion alone.
    m_log->clear();
    f.mgr->deleteRun(QStringLiteral("a.jol"));
    // The signal also comes when the unit cannot be reached, so whoever waits for it is released.
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(f.device->connected(), false);
    QCOMPARE(m_log->count(QStringLiteral("Connection impossible")), 1);
    // The run stays listed, since the unit never confirmed the deletion.
    QCOMPARE(f.device->runsListData()->rowCount(), 1);
    QTest::qWait(50);
    // Still one signal after the extra wait.
    QCOMPARE(received.count(), 1);
}

void TestRunDownloads::outsideTextIsShownPlain_data()
{
    QTest::addColumn<QString>("action"); // "delete" or "download" (over a file of the name)
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const QString deleteText = QStringLiteral("This action will delete the run : %1\nWould like to continue ?");
    const QString replaceText = QStringLiteral("The run %1 is already in the download folder.\nWould like to replace it ?");
    const QString refusedText =
        QStringLiteral("The unit listed a run whose name is not a valid run file name:\n%1\nIt was not downloaded.");
    // Names with tags and with entities. The expected text holds them unchanged: "&amp;" must not
    // turn into "&", nor "<h1>" into a heading.
    const QStringList names = {QStringLiteral("<h1>BIG RUN.jol"), QStringLiteral("a &amp; b &lt;i&gt;.jol"),
                               QStringLiteral("<big>big <i>tilt &#60;x&#62;.jol")};
    for (const QString &name : names) {
        QTest::addRow("delete %s", qPrintable(name)) << "delete" << name << deleteText.arg(name);
        QTest::addRow("replace %s", qPrintable(name)) << "download" << name << replaceText.arg(name);
    }
    // Line breaks and control characters: the question as it is; a download is refused by name.
    const QString lines = QStringLiteral("<i>two</i>\nlines.jol");
    const QString control = QStringLiteral("<u>bell</u>\x07\x1b[31m.jol");
    // A deletion does not check the name, so even these reach the question unaltered.
    QTest::newRow("delete with a line break") << "delete" << lines << deleteText.arg(lines);
    QTest::newRow("delete with control characters") << "delete" << control << deleteText.arg(control);
    QTest::newRow("download with a line break") << "download" << lines
                                                << refusedText.arg(QStringLiteral("<i>two</i>?lines.jol"));
    QTest::newRow("download with control characters")
        << "download" << control << refusedText.arg(QStringLiteral("<u>bell</u>??[31m.jol"));
}

// A run's name from the unit reaches the application's real boxes as plain text, whatever
// markup, entities, line breaks or control characters it holds, in the questions' own wording.
void TestRunDownloads::outsideTextIsShownPlain()
{
    QFETCH(QString, action);
    QFETCH(QString, name);
    QFETCH(QString, text);
    // No setUp here: the simulator has no runs, and the names go straight to the manager without a
    // row in the list.
    ConnFixture f;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    f.mgr->setDownloadPath(dir.path());
    // The rows with a replace question expect a text starting with "The run ", the refused ones
    // "The unit listed", so the file is created only where its name passes.
    QFile existing(QDir(dir.path()).filePath(name));
    // A run of that name already downloaded, where it may be one.
    if (action == QLatin1String("download") && text.startsWith(QLatin1String("The run ")))
        QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    DialogPrompts dialogs;
    // From here on messages go to the real dialogs and not to the fixture's script; the previous
    // prompts are kept for putting back.
    UserPrompts *const previous = UserPrompts::install(&dialogs);
    // In place before the call, because the box opens and is answered within it: the entry is
    // already there when the call returns, with no waiting in between.
    BoxReader reader;
    if (action == QLatin1String("delete"))
        f.mgr->deleteRun(name);
    else
        f.mgr->downloadRun(name);
    // Put back before the checks, since a failed one returns at once and would leave a pointer to
    // the local object installed.
    UserPrompts::install(previous);
    QCOMPARE(reader.shown.size(), 1);
    const BoxReader::Shown shown = reader.shown.first();
    QCOMPARE(shown.text, text);
    // The text alone would not settle it: with an automatic format Qt could still take it for
    // markup when drawing it.
    QCOMPARE(shown.format, Qt::PlainText);
    // The answer No sent nothing and wrote nothing.
    QCOMPARE(f.mgr->isBusy(), false);
    QCOMPARE(f.sim().requests().size(), 0);
}

QTEST_MAIN(TestRunDownloads)
#include "tst_rundownloads.moc"

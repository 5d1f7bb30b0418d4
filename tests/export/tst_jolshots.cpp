/*
 * Starts the screenshot program as a child process with command lines it must refuse, then
 * compares its exit code and a part of its error output. initTestCase puts four bad inputs into
 * one temporary folder, the data function names them by placeholder words, and exitCode swaps the
 * words for real paths before the start. The rows share the input files and differ in their output
 * folder.
 */
#include "jolgen/jolgen.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The screenshot tool ends with its documented code on every way out of it: 1 when the run
// cannot be read, 2 on a command line it cannot use; never a crash on the way out.
class TestJolShots : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_unreadable;
    QString m_textRun;
    QString m_folderRun;
    QString m_pipeRun;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        bool ok = false;
        m_unreadable = jolgen::writeFixture(m_dir.path(), QStringLiteral("cut"),
                                            jolgen::preset(QStringLiteral("bad-truncated-header"), &ok));
        // Checked here because the next preset call writes the same flag again.
        QVERIFY(ok);
        QVERIFY(!m_unreadable.isEmpty());
        // A whole run under a suffix the reader does not take, a folder and a named pipe named
        // as runs.
        const QString ride = jolgen::writeFixture(m_dir.path(), QStringLiteral("ride"),
                                                  jolgen::preset(QStringLiteral("v3-mtb"), &ok));
        QVERIFY(ok && !ride.isEmpty());
        m_textRun = m_dir.filePath(QStringLiteral("ride.txt"));
        QVERIFY(QFile::rename(ride, m_textRun));
        m_folderRun = m_dir.filePath(QStringLiteral("folder.jol"));
        QVERIFY(QDir().mkpath(m_folderRun));
        m_pipeRun = m_dir.filePath(QStringLiteral("pipe.jol"));
        // Opening a pipe for reading blocks until a writer opens it, and nothing here does, so a
        // tool that opened it before looking at the file type would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(m_pipeRun).constData(), 0600), 0);
    }

    void exitCode_data()
    {
        QTest::addColumn<QStringList>("arguments"); // RUN: the unreadable run, DIR: a fresh folder
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("unreadable run, pictures") << QStringList{"--run", "RUN", "--out", "DIR"} << 1
                                                  << QStringLiteral("the run could not be read");
        QTest::newRow("unreadable run, report") << QStringList{"--run", "RUN", "--report", "DIR/report.pdf"} << 1
                                                << QStringLiteral("the run could not be read");
        // Refused at once, not after the whole --timeout: missing, not a regular file, or of a
        // suffix the reader does not take.
        QTest::newRow("no run file") << QStringList{"--run", "DIR/none.jol", "--out", "DIR", "--timeout", "3600"} << 1
                                     << QStringLiteral("the run could not be read");
        QTest::newRow("folder as run") << QStringList{"--run", "FOLDER", "--out", "DIR", "--timeout", "3600"} << 1
                                       << QStringLiteral("it cannot be read: it is not a regular file");
        QTest::newRow("named pipe as run") << QStringList{"--run", "PIPE", "--out", "DIR", "--timeout", "3600"} << 1
                                           << QStringLiteral("it cannot be read: it is not a regular file");
        QTest::newRow("run of another suffix") << QStringList{"--run", "TEXT", "--out", "DIR", "--timeout", "3600"} << 1
                                               << QStringLiteral("the run could not be read: Error while reading the run");
        // Has neither --out nor --report, so it is the command line that is refused, with 2,
        // although the run is unreadable too.
        QTest::newRow("no out folder") << QStringList{"--run", "RUN"} << 2 << QStringLiteral("give a --run FILE");
    }
    void exitCode()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        // The folder is named after the row, so "no run file" gets no_run_file; the test does not
        // create it.
        const QString out = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
        for (QString &argument : arguments) {
            // Replaces parts of an argument, so DIR/none.jol becomes a path inside the output
            // folder. The match is case sensitive, which leaves the option --run alone.
            argument.replace(QStringLiteral("RUN"), m_unreadable);
            argument.replace(QStringLiteral("FOLDER"), m_folderRun);
            argument.replace(QStringLiteral("PIPE"), m_pipeRun);
            argument.replace(QStringLiteral("TEXT"), m_textRun);
            argument.replace(QStringLiteral("DIR"), out);
        }
        QProcess shots;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Lets the child draw without a display; HOME and the configuration folder point into the
        // temporary folder, which keeps the user's own settings out of the result.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), m_dir.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        shots.setProcessEnvironment(environment);
        shots.start(QStringLiteral(JOL_SHOTS_PROGRAM), arguments);
        QVERIFY(shots.waitForStarted());
        // Five minutes at most; a child still running then fails the row here.
        QVERIFY(shots.waitForFinished(300000));
        const QString errors = QString::fromUtf8(shots.readAllStandardError());
        // Comes before the exit code, which means nothing after a crash.
        QCOMPARE(shots.exitStatus(), QProcess::NormalExit);
        QVERIFY2(shots.exitCode() == code, qPrintable(QStringLiteral("exit %1: %2").arg(shots.exitCode()).arg(errors)));
        QVERIFY2(errors.contains(message), qPrintable(errors));
    }
};

// No GUI application is needed here, since drawing is left to the child process.
QTEST_GUILESS_MAIN(TestJolShots)
#include "tst_jolshots.moc"

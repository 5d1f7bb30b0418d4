/*
 * Checks how the program asks the user, without opening a dialog. Code asks through
 * UserPrompts::current(), which is a declining fallback until a ScriptedPrompts exists; that
 * object makes itself current, answers from its queue, logs what was asked and gives way again
 * when it is destroyed. The tests queue answers first, ask next, and then check the results and
 * the log. Two tests swap the script's failure reporter to see that it complains about unexpected
 * prompts and unused answers, and one drives DialogPrompts from a worker thread.
 */
#include "app/dialogprompts.h"
#include "core/userprompts.h"
#include "support/scriptedprompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

class TestUserPrompts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Relies on no ScriptedPrompts being alive, so current() is the fallback: paths come back
    // empty, as if cancelled, and yes/no questions are answered no.
    void withoutImplementationEverythingIsDeclined()
    {
        UserPrompts &prompts = UserPrompts::current();
        QVERIFY(prompts.askSavePath({QStringLiteral("Save"), QStringLiteral("/tmp/x"), QString()}).isEmpty());
        QVERIFY(prompts.askOpenPath({QStringLiteral("Open"), QStringLiteral("/tmp"), QString()}).isEmpty());
        QVERIFY(!prompts.askYesNo(QStringLiteral("Q"), QStringLiteral("Sure?")));
    }

    // A name chosen in a save dialog ends in the suffix of the dialog's filter.
    void saveFileEndsInTheFilterSuffix_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("path");
        const QString csv = QStringLiteral("CSV files (*.csv)");
        const QString runs = QStringLiteral("JOL Runs (*.jol)");
        QTest::newRow("typed without suffix") << csv << "/d/run_summary" << "/d/run_summary.csv";
        QTest::newRow("typed with it") << csv << "/d/run.csv" << "/d/run.csv";
        // A suffix that matches apart from its letter case is rewritten as the filter spells it,
        // not added a second time.
        QTest::newRow("other letter case") << runs << "/d/run.JOL" << "/d/run.jol";
        // A foreign suffix counts as part of the name, so the filter's suffix is appended and .txt
        // is not replaced.
        QTest::newRow("another suffix") << runs << "/d/run.txt" << "/d/run.txt.jol";
        QTest::newRow("dots in the folder") << QStringLiteral("PDF (*.pdf)") << "/d.v2/report" << "/d.v2/report.pdf";
        // The text after the last dot, 01_selection, is not a suffix of the filter, so the name is
        // kept whole and .jol is added.
        QTest::newRow("dots in the name") << runs << "/d/2024.05.01_selection" << "/d/2024.05.01_selection.jol";
        // The dot already typed is used: the result is x.csv, not x..csv.
        QTest::newRow("trailing dot") << csv << "/d/x." << "/d/x.csv";
        // A name that is nothing but the suffix counts as a name without one, hence the doubled
        // .csv.
        QTest::newRow("suffix alone") << csv << "/d/.csv" << "/d/.csv.csv";
        // Any suffix listed in the filter is accepted as typed, not just the first.
        QTest::newRow("second suffix of the filter") << QStringLiteral("Runs (*.jol *.chr)") << "/d/x.chr" << "/d/x.chr";
        QTest::newRow("mixed-case suffix") << QStringLiteral("JOL Runs (*.jolV)") << "/d/x.JOLV" << "/d/x.jolV";
        QTest::newRow("any file") << QStringLiteral("All files (*)") << "/d/x" << "/d/x";
        // An empty answer means the user cancelled. It must stay empty and not turn into a file
        // called .csv.
        QTest::newRow("cancelled") << csv << "" << "";
    }
    void saveFileEndsInTheFilterSuffix()
    {
        QFETCH(QString, filter);
        QFETCH(QString, answer);
        QFETCH(QString, path);
        ScriptedPrompts script;
        // Only a path is queued. If a completed name existed on disk, the question about replacing
        // it would be an unexpected prompt, so the rows count on files that are not there.
        script.expectSavePath(answer);
        QCOMPARE(UserPrompts::current().askSaveFile({QStringLiteral("Save"), QStringLiteral("/d/x"), filter}), path);
        QVERIFY(script.allAnswered());
    }

    // The dialog asked about the name it returned: a file of the completed name is replaced
    // only when the user says so.
    void completedNameOfAnExistingFileIsAskedFor_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("kept") << false;
        QTest::newRow("replaced") << true;
    }
    void completedNameOfAnExistingFileIsAskedFor()
    {
        QFETCH(bool, replace);
        QTemporaryDir dir;
        QFile existing(dir.filePath(QStringLiteral("data.csv")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        ScriptedPrompts script;
        // The answer has no suffix and names no existing file. Completing it gives data.csv, which
        // does exist, and that brings up the second question.
        script.expectSavePath(dir.filePath(QStringLiteral("data")));
        script.expectYesNo(replace);
        const QString chosen = UserPrompts::current().askSaveFile({QStringLiteral("Save"), dir.path(), QStringLiteral("CSV (*.csv)")});
        // Refusing to replace gives an empty path, the same as cancelling, so the caller needs no
        // separate case for it.
        QCOMPARE(chosen, replace ? existing.fileName() : QString());
        QVERIFY(script.allAnswered());
        // Entry 0 of the log is the save dialog, entry 1 the question. The text starts with the
        // file name alone, without its folder.
        QVERIFY(script.asked().at(1).text.startsWith(QStringLiteral("data.csv already exists.")));
    }

    void saveDiscardCancelIsAnsweredFromTheScript_data()
    {
        // The choice travels as an int, so the enum needs no meta-type declaration for the column.
        QTest::addColumn<int>("choice");
        QTest::newRow("save") << int(UserPrompts::Choice::Save);
        QTest::newRow("discard") << int(UserPrompts::Choice::Discard);
        QTest::newRow("cancel") << int(UserPrompts::Choice::Cancel);
    }
    void saveDiscardCancelIsAnsweredFromTheScript()
    {
        QFETCH(int, choice);
        {
            // Lives in its own block so that it is destroyed before the last check, which needs
            // the fallback to be current again.
            ScriptedPrompts script;
            script.expectChoice(UserPrompts::Choice(choice));
            UserPrompts::Message question;
            question.text = QStringLiteral("Unsaved");
            QCOMPARE(int(UserPrompts::current().askSaveDiscardCancel(question)), choice);
            QCOMPARE(script.asked().at(0).kind, ScriptedPrompts::Kind::Choice);
        }
        // Nobody to ask: nothing is thrown away.
        QCOMPARE(UserPrompts::current().askSaveDiscardCancel(UserPrompts::Message()), UserPrompts::Choice::Cancel);
    }

    void scriptedAnswersInOrderAndRestoresPrevious()
    {
        {
            ScriptedPrompts script;
            QCOMPARE(&UserPrompts::current(), static_cast<UserPrompts *>(&script));
            script.expectOpenPath(QStringLiteral("/a/b.txt"));
            script.expectYesNo(true);
            // An empty path scripts a cancelled dialog.
            script.expectSavePath(QString());
            // Messages are queued like questions although they return nothing, which lets the
            // script check their place in the order.
            script.expectTell();
            QCOMPARE(UserPrompts::current().askOpenPath({QStringLiteral("Open it"), QStringLiteral("/a"), QStringLiteral("F (*.txt)")}),
                     QStringLiteral("/a/b.txt"));
            QVERIFY(UserPrompts::current().askYesNo(QStringLiteral("T"), QStringLiteral("Q?")));
            QVERIFY(UserPrompts::current().askSavePath({QStringLiteral("Save it"), QString(), QString()}).isEmpty());
            UserPrompts::current().tell(QStringLiteral("Done"), UserPrompts::Icon::Critical);
            QVERIFY(script.allAnswered());
            const auto asked = script.asked();
            QCOMPARE(asked.size(), 4);
            QCOMPARE(asked[0].file.title, QStringLiteral("Open it"));
            QCOMPARE(asked[0].file.filter, QStringLiteral("F (*.txt)"));
            QCOMPARE(asked[3].text, QStringLiteral("Done"));
            QCOMPARE(asked[3].icon, UserPrompts::Icon::Critical);
        }
        // The declining fallback is back.
        QVERIFY(!UserPrompts::current().askYesNo(QStringLiteral("Q"), QStringLiteral("Sure?")));
    }

    void unexpectedPromptFailsTheTest_data()
    {
        QTest::addColumn<bool>("queueOther");
        QTest::newRow("empty queue") << false;
        QTest::newRow("other kind queued") << true;
    }
    void unexpectedPromptFailsTheTest()
    {
        QFETCH(bool, queueOther);
        ScriptedPrompts script;
        if (queueOther)
            script.expectOpenPath(QStringLiteral("/x"));
        // Static because the reporter below captures nothing and can only reach a variable of
        // static lifetime. It outlives one run, so it is cleared for each row.
        static QStringList failures;
        failures.clear();
        const auto report = ScriptedPrompts::failureReport();
        ScriptedPrompts::failureReport() = [](const char *message, const char *, int) { failures << QString::fromUtf8(message); };
        QVERIFY(UserPrompts::current().askSavePath({QStringLiteral("Save"), QString(), QString()}).isEmpty());
        // Put back before the comparisons, so that the script's own complaints reach the test
        // again.
        ScriptedPrompts::failureReport() = report;
        QCOMPARE(failures, QStringList{QStringLiteral("Unexpected prompt: Save")});
        // Asking for it also empties the queue; a leftover answer would be reported when the
        // script is destroyed.
        if (queueOther) // the queued answer stays for the prompt it was meant for
            QCOMPARE(UserPrompts::current().askOpenPath({}), QStringLiteral("/x"));
    }

    // A message told from a worker never waits for the GUI thread, which may itself be busy
    // for long: plain messages go straight to the main window's box.
    void dialogMessageFromAWorkerDoesNotWait()
    {
        DialogPrompts dialogs;
        QStringList shown;
        QMutex mutex;
        // The direct connection runs the lambda on the worker, hence the mutex. An automatic one
        // would queue the call for this object's thread, which is blocked below, and `shown` would
        // still be empty at the check.
        connect(&dialogs, &DialogPrompts::mainWindowMessage, this, [&](const QString &text, int icon) {
            QMutexLocker lock(&mutex);
            shown << QStringLiteral("%1:%2").arg(icon).arg(text);
        }, Qt::DirectConnection);
        // The GUI thread blocks here until the worker returns.
        QtConcurrent::run([&dialogs] { dialogs.tell(QStringLiteral("ERR_001"), UserPrompts::Icon::Critical); })
            .waitForFinished();
        // Icon::Critical reaches the signal as 3. Reading the list without the lock is fine, as
        // the worker has finished.
        QCOMPARE(shown, QStringList{QStringLiteral("3:ERR_001")});
    }

    // The report comes from the script's destructor, so the reporter is replaced before the inner
    // block and restored after it. One unused answer must give exactly one failure.
    void leftOverAnswersFailTheTest()
    {
        static int failures = 0;
        const auto report = ScriptedPrompts::failureReport();
        ScriptedPrompts::failureReport() = [](const char *, const char *, int) { ++failures; };
        {
            ScriptedPrompts script;
            script.expectYesNo(true);
        }
        ScriptedPrompts::failureReport() = report;
        QCOMPARE(failures, 1);
    }
};

// Starts a core application without a GUI, so no test here can rely on a real dialog being shown.
QTEST_GUILESS_MAIN(TestUserPrompts)
#include "tst_userprompts.moc"

#include "core/dialogprompts.h"
#include "core/userprompts.h"
#include "support/scriptedprompts.h"

#include <QtConcurrent>
#include <QtTest>

class TestUserPrompts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutImplementationEverythingIsDeclined()
    {
        UserPrompts &prompts = UserPrompts::current();
        QVERIFY(prompts.askSavePath({QStringLiteral("Save"), QStringLiteral("/tmp/x"), QString()}).isEmpty());
        QVERIFY(prompts.askOpenPath({QStringLiteral("Open"), QStringLiteral("/tmp"), QString()}).isEmpty());
        QVERIFY(!prompts.askYesNo(QStringLiteral("Q"), QStringLiteral("Sure?")));
    }

    void scriptedAnswersInOrderAndRestoresPrevious()
    {
        {
            ScriptedPrompts script;
            QCOMPARE(&UserPrompts::current(), static_cast<UserPrompts *>(&script));
            script.expectOpenPath(QStringLiteral("/a/b.txt"));
            script.expectYesNo(true);
            script.expectSavePath(QString());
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
        static QStringList failures;
        failures.clear();
        const auto report = ScriptedPrompts::failureReport();
        ScriptedPrompts::failureReport() = [](const char *message, const char *, int) { failures << QString::fromUtf8(message); };
        QVERIFY(UserPrompts::current().askSavePath({QStringLiteral("Save"), QString(), QString()}).isEmpty());
        ScriptedPrompts::failureReport() = report;
        QCOMPARE(failures, QStringList{QStringLiteral("Unexpected prompt: Save")});
        if (queueOther) // the queued answer stays for the prompt it was meant for
            QCOMPARE(UserPrompts::current().askOpenPath({}), QStringLiteral("/x"));
    }

    // A message told from a worker never waits for the GUI thread, which may itself be waiting
    // for that worker (the blocking read of a comparison run): plain messages go straight to
    // the main window's box.
    void dialogMessageFromAWorkerDoesNotWait()
    {
        DialogPrompts dialogs;
        QStringList shown;
        QMutex mutex;
        connect(&dialogs, &DialogPrompts::mainWindowMessage, this, [&](const QString &text, int icon) {
            QMutexLocker lock(&mutex);
            shown << QStringLiteral("%1:%2").arg(icon).arg(text);
        }, Qt::DirectConnection);
        // The GUI thread blocks here until the worker returns.
        QtConcurrent::run([&dialogs] { dialogs.tell(QStringLiteral("ERR_001"), UserPrompts::Icon::Critical); })
            .waitForFinished();
        QCOMPARE(shown, QStringList{QStringLiteral("3:ERR_001")});
    }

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

QTEST_GUILESS_MAIN(TestUserPrompts)
#include "tst_userprompts.moc"

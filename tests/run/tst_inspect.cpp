/*
 * Generates run files in a temporary directory, passes each one to the program at
 * JOL_INSPECT_PATH, and checks its exit code and the JSON on its standard output. A data-driven
 * test covers the kinds expected to load, while two others damage a default spec and expect a
 * refusal with a specific error code. The tests share only the directory, where each fixture gets
 * its own name.
 */
#include "jolgen/jolgen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace jolgen;

// jol-inspect opens a run through the application's run model and prints it as JSON.
class TestInspect : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // On a timeout or a failed start this returns an empty object and leaves *exitCode untouched,
    // so callers start it at -1, which matches no expected code.
    QJsonObject inspect(const QString &path, int *exitCode)
    {
        QProcess process;
        process.start(QStringLiteral(JOL_INSPECT_PATH), {path});
        if (!process.waitForFinished(60000))
            return {};
        *exitCode = process.exitCode();
        if (*exitCode != 0)
            qInfo().noquote() << process.readAllStandardError().right(2000);
        return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    }

private Q_SLOTS:
    void everyBikeKind_data()
    {
        QTest::addColumn<QString>("kind");
        for (const KindInfo &info : kinds()) {
            const RunSpec spec = preset(info.name);
            // Each kind let through must meet the same fixed counts in everyBikeKind(), such as 94
            // channels.
            if (info.hostile || spec.container != Container::Standard || spec.generation == Generation::Timing
                || (spec.runMode != QLatin1String("MTB") && spec.runMode != QLatin1String("MX")))
                continue;
            QTest::newRow(qPrintable(info.name)) << info.name;
        }
    }
    void everyBikeKind()
    {
        QFETCH(QString, kind);
        RunSpec spec = preset(kind);
        spec.samples = 200;
        const QString path = writeFixture(m_dir.path(), kind, spec);
        QVERIFY(!path.isEmpty());
        int exitCode = -1;
        const QJsonObject document = inspect(path, &exitCode);
        QCOMPARE(exitCode, 0);
        QVERIFY(document.value("loaded").toBool());
        // The key must be present with a JSON null: a missing key gives an undefined value, for
        // which isNull() is false.
        QVERIFY(document.value("error").isNull());
        const QJsonArray channels = document.value("channels").toArray();
        QCOMPARE(channels.size(), 94);
        QCOMPARE(channels.at(0).toObject().value("length").toInt(), 200);
        QCOMPARE(channels.at(0).toObject().value("first").toDouble(), 0.0);
        QCOMPARE(document.value("presence").toArray().size(), 38);
        QVERIFY(document.value("header").toObject().contains("jolMode"));
        QCOMPARE(document.value("notes").toObject().value("suspWheelSection").toArray().size(), 4);
    }

    void refusedFile()
    {
        RunSpec spec;
        spec.damage = Damage::SuffixUpperCase;
        const QString path = writeFixture(m_dir.path(), QStringLiteral("refused"), spec);
        int exitCode = -1;
        // A refusal still prints a document, so the error code is read from standard output
        // despite the exit code of 1.
        const QJsonObject document = inspect(path, &exitCode);
        QCOMPARE(exitCode, 1);
        QCOMPARE(document.value("error").toString(), QStringLiteral("ERR_003"));
        QVERIFY(!document.value("loaded").toBool());
    }

    void unknownRunMode()
    {
        RunSpec spec;
        spec.damage = Damage::UnknownRunMode;
        const QString path = writeFixture(m_dir.path(), QStringLiteral("mode"), spec);
        int exitCode = -1;
        const QJsonObject document = inspect(path, &exitCode);
        QCOMPARE(exitCode, 1);
        QCOMPARE(document.value("error").toString(), QStringLiteral("ERR_001"));
    }
};

// No GUI application is needed here, since the run is opened in the child process.
QTEST_GUILESS_MAIN(TestInspect)
#include "tst_inspect.moc"

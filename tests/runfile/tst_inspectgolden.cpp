// Every figure jol-inspect prints for the demo runs and for one ride of every generated kind
// must stay what it was when the goldens were written: speed and memory work on the reader,
// the pipeline and the channel series may change how a figure is computed, never its value.
//
// The goldens live in tests/runfile/golden, one JSON document per run. To write them afresh (only
// when a figure is meant to change), run this test with JOL_WRITE_GOLDEN=1; JOL_INSPECT names
// another jol-inspect program to run (the build of an earlier commit, say).

#include "jolgen/jolgen.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace jolgen;

namespace {

// Figures may differ in the last bits when a sum is taken in another order; nothing more.
constexpr double RelativeTolerance = 1e-9;

bool sameNumber(double a, double b)
{
    if (a == b)
        return true;
    return std::abs(a - b) <= RelativeTolerance * std::max(std::abs(a), std::abs(b));
}

// The first place where actual differs from expected ("" when none), as a path of keys.
QString firstDifference(const QJsonValue &expected, const QJsonValue &actual, const QString &path)
{
    if (expected.type() != actual.type()) {
        if (expected.isDouble() || actual.isDouble())
            return path + QStringLiteral(": %1 became %2")
                              .arg(QString::fromUtf8(QJsonDocument(QJsonArray{expected}).toJson(QJsonDocument::Compact)),
                                   QString::fromUtf8(QJsonDocument(QJsonArray{actual}).toJson(QJsonDocument::Compact)));
        return path + QStringLiteral(": type changed");
    }
    switch (expected.type()) {
    case QJsonValue::Double:
        if (!sameNumber(expected.toDouble(), actual.toDouble()))
            return path + QStringLiteral(": %1 became %2").arg(expected.toDouble(), 0, 'g', 17).arg(actual.toDouble(), 0, 'g', 17);
        return {};
    case QJsonValue::Array: {
        const QJsonArray e = expected.toArray(), a = actual.toArray();
        if (e.size() != a.size())
            return path + QStringLiteral(": %1 elements became %2").arg(e.size()).arg(a.size());
        for (int k = 0; k < e.size(); ++k) {
            const QString d = firstDifference(e.at(k), a.at(k), path + QStringLiteral("[%1]").arg(k));
            if (!d.isEmpty())
                return d;
        }
        return {};
    }
    case QJsonValue::Object: {
        const QJsonObject e = expected.toObject(), a = actual.toObject();
        if (e.keys() != a.keys())
            return path + QStringLiteral(": keys changed");
        for (auto it = e.begin(); it != e.end(); ++it) {
            const QString d = firstDifference(it.value(), a.value(it.key()), path + QLatin1Char('.') + it.key());
            if (!d.isEmpty())
                return d;
        }
        return {};
    }
    default:
        return expected == actual ? QString() : path + QStringLiteral(": value changed");
    }
}

// The document without the places where the temporary folder shows.
QJsonValue withoutFolder(const QJsonValue &value, const QString &folder)
{
    switch (value.type()) {
    case QJsonValue::String: {
        QString text = value.toString();
        return text.replace(folder, QStringLiteral("<dir>"));
    }
    case QJsonValue::Array: {
        QJsonArray array;
        for (const QJsonValue &element : value.toArray())
            array.append(withoutFolder(element, folder));
        return array;
    }
    case QJsonValue::Object: {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = withoutFolder(it.value(), folder);
        return object;
    }
    default:
        return value;
    }
}

QString goldenPath(const QString &name)
{
    return QDir(QStringLiteral(JOL_GOLDEN_DIR)).filePath(name + QStringLiteral(".json"));
}

} // namespace

class TestInspectGolden : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QList<QPair<QString, QStringList>> m_jobs; // golden name -> jol-inspect arguments
    QHash<QString, QJsonObject> m_documents;
    QHash<QString, QString> m_failures;

    void inspectAll()
    {
        const int parallel = std::max(2, QThread::idealThreadCount() / 2);
        QList<QPair<QString, QProcess *>> running;
        int next = 0;
        while (next < m_jobs.size() || !running.isEmpty()) {
            while (next < m_jobs.size() && running.size() < parallel) {
                auto *process = new QProcess(this);
                const QString program = qEnvironmentVariable("JOL_INSPECT", QStringLiteral(JOL_INSPECT_PATH));
                process->start(program, m_jobs.at(next).second);
                running.append({m_jobs.at(next).first, process});
                ++next;
            }
            const auto job = running.takeFirst();
            if (!job.second->waitForFinished(300000) || job.second->exitCode() != 0) {
                m_failures.insert(job.first, QString::fromUtf8(job.second->readAllStandardError().right(2000)));
            } else {
                const QJsonObject document = QJsonDocument::fromJson(job.second->readAllStandardOutput()).object();
                m_documents.insert(job.first, withoutFolder(document, m_dir.path()).toObject());
            }
            delete job.second;
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QStringList demo;
        QString error;
        QVERIFY2(writeDemoSet(m_dir.filePath(QStringLiteral("demo")), &demo, &error), qPrintable(error));
        for (const QString &path : demo)
            m_jobs.append({QStringLiteral("demo-") + QFileInfo(path).completeBaseName(), {path}});
        // A selection, so that the selection figures of the distributions are held too.
        m_jobs.append({QStringLiteral("demo-bike-run-1-selection"),
                       {QStringLiteral("--selection"), QStringLiteral("0.2"), QStringLiteral("0.7"), demo.value(0)}});

        for (const KindInfo &info : kinds()) {
            RunSpec spec = preset(info.name);
            if (info.hostile || spec.container == Container::Open)
                continue;
            spec.signal = Signal::Ride;
            spec.samples = spec.generation == Generation::Timing ? 40000 : 12000;
            if (spec.generation == Generation::Timing)
                spec.trackLengthM = 60;
            QString name = info.name;
            name.replace(QLatin1Char('-'), QLatin1Char('_'));
            const QString path = writeFixture(m_dir.path(), name, spec, nullptr, &error);
            QVERIFY2(!path.isEmpty(), qPrintable(error));
            m_jobs.append({QStringLiteral("kind-") + info.name, {path}});
        }
        inspectAll();

        if (qEnvironmentVariableIntValue("JOL_WRITE_GOLDEN") == 1) {
            QVERIFY(QDir().mkpath(QStringLiteral(JOL_GOLDEN_DIR)));
            for (auto it = m_documents.begin(); it != m_documents.end(); ++it) {
                QFile file(goldenPath(it.key()));
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(QJsonDocument(it.value()).toJson(QJsonDocument::Indented));
            }
        }
    }

    void figuresUnchanged_data()
    {
        QTest::addColumn<QString>("name");
        for (const auto &job : m_jobs)
            QTest::newRow(qPrintable(job.first)) << job.first;
    }
    void figuresUnchanged()
    {
        QFETCH(QString, name);
        QVERIFY2(!m_failures.contains(name), qPrintable(m_failures.value(name)));
        QFile file(goldenPath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QJsonParseError parse{};
        const QJsonDocument golden = QJsonDocument::fromJson(file.readAll(), &parse);
        QVERIFY2(parse.error == QJsonParseError::NoError, qPrintable(parse.errorString()));
        const QJsonObject &actual = m_documents.value(name);
        QVERIFY(actual.value("loaded").toBool());
        const QString difference = firstDifference(golden.object(), actual, name);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

QTEST_GUILESS_MAIN(TestInspectGolden)
#include "tst_inspectgolden.moc"

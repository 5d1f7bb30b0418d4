// Long runs are streamed in bounded blocks; write failures are reported, not hidden.

#include "genscan.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Counts what it is given and keeps nothing.
class CountingDevice : public QIODevice
{
public:
    qint64 total = 0;
    qint64 largest = 0;
    int writes = 0;
    qint64 failAfter = -1; // refuse writes once this many bytes went through

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override
    {
        if (failAfter >= 0 && total + len > failAfter)
            return -1;
        total += len;
        largest = qMax(largest, len);
        ++writes;
        return len;
    }
};

} // namespace

class TstStream : public QObject
{
    Q_OBJECT

private slots:
    void longRideIsWrittenInBlocks();
    void writeFailureIsReported();
    void unwritableFolder();
};

void TstStream::longRideIsWrittenInBlocks()
{
    const jolgen::RunSpec s = jolgen::bikeRide(2, 1000);
    CountingDevice dev;
    QVERIFY(dev.open(QIODevice::WriteOnly));
    jolgen::WriteResult r;
    QVERIFY(jolgen::writeRun(s, dev, &r));
    const qint64 expected = 248 + 120000LL * 52 + 2 + 3200;
    QCOMPARE(dev.total, expected);
    QCOMPARE(r.bytes, expected);
    QCOMPARE(r.records, qint64(120000));
    // Blocks of about a mebibyte: the file is never assembled in memory.
    QVERIFY2(dev.largest <= (1 << 20) + 4096, qPrintable(QString::number(dev.largest)));
    QVERIFY(dev.writes >= expected / ((1 << 20) + 4096));
}

void TstStream::writeFailureIsReported()
{
    CountingDevice dev;
    dev.failAfter = 3 << 20;
    QVERIFY(dev.open(QIODevice::WriteOnly));
    QString error;
    QVERIFY(!jolgen::writeRun(jolgen::bikeRide(2, 1000), dev, nullptr, &error));
    QVERIFY(error.startsWith(QLatin1String("write failed")));
    QVERIFY(dev.total <= 3 << 20);
}

void TstStream::unwritableFolder()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    // A folder that cannot exist because a file has its name.
    const QString path = jolgen::writeFixture(dir.filePath(QStringLiteral("file/sub")), QStringLiteral("run"),
                                              genscan::kind(QStringLiteral("v3-mtb"), 3), nullptr, &error);
    QVERIFY(path.isEmpty());
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TstStream)
#include "tst_stream.moc"

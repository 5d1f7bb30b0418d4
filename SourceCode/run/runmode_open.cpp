#include "run/runmode_open.h"

#include "run/readfacts.h"
#include "core/userprompts.h"
#include "run/decimaltext.h"
#include "run/runcontroller.h"
#include "run/runrecord.h"
#include "run/runinformations.h"
#include "run/runstream.h"

#include <QDebug>
#include <QDir>
#include <QSaveFile>
#include <QUrl>
#include <QtConcurrent>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

// Record layout and CSV columns of one generation.
struct RunMode_Open::Layout
{
    int recordSize;
    int connectors;      // CH1 .. CHn, right after the time
    int imuOffset;
    int gpsOffset;
    double accDivisor;   // counts per g
    double gyroDivisor;  // counts per degree per second
    bool cyclingFields;  // Z3 ADO: heart rate, power and cadence at 49, 50, 52
    const char *connectorName; // "%1" is the input number
    const char *const *columns; // after the connectors, up to the GPS speed
    const char *productName;
};

namespace {
using RecordField::float32;
using RecordField::number;

constexpr int SkippedRecords = 2; // the unit's first two records are not exported
constexpr int FlushBytes = 1 << 20;
constexpr qint64 CsvBytesPerRecordByte = 8;

const char *const V2Columns[] = {"AccX", "AccY", "AccZ", "GyroX", "GyroY", "GyroZ",
                                 "Latitude", "Longitude", "Altitude", "gpsSpeed", nullptr};
const char *const V3Columns[] = {"AccX (g)", "AccY (g)", "AccZ (g)", "GyroX (deg/s)", "GyroY (deg/s)",
                                 "GyroZ (deg/s)", "Latitude (deg)", "Longitude (deg)", "Meters (m)",
                                 "gpsSpeed (Km/h)", nullptr};
const char *const ProExtraColumns[] = {"Heart rate (bpm)", "Power (watts)", "Cadence (rpm)", nullptr};

const RunMode_Open::Layout V2Layout{52, 10, 24, 36, 2048.0, 131.0, false, "CH%1", V2Columns, "KORVEN-V2"};
const RunMode_Open::Layout V3Layout{48, 8, 20, 32, 2049.1803278688526, 114.28571428571429, false, "CH%1 (LSB)",
                                    V3Columns, "KORVEN-V3"};
const RunMode_Open::Layout ProLayout{60, 8, 20, 32, 2049.1803278688526, 114.28571428571429, true, "CH%1 (LSB)",
                                     V3Columns, "KORVEN-V3-PRO-5CONN"};

QByteArray headerLine(const RunMode_Open::Layout &layout)
{
    QList<QByteArray> names{"Time"};
    for (int ch = 1; ch <= layout.connectors; ++ch)
        names.append(QByteArray(layout.connectorName).replace("%1", QByteArray::number(ch)));
    for (const char *const *name = layout.columns; *name; ++name)
        names.append(*name);
    if (layout.cyclingFields) {
        for (const char *const *name = ProExtraColumns; *name; ++name)
            names.append(*name);
    }
    return names.join("; ") + ";\n";
}

// General notation with six significant digits, always with a decimal point.
void appendNumber(QByteArray &line, double value)
{
    line += QByteArray::number(value, 'g', 6);
    line += "; ";
}

void appendInteger(QByteArray &line, double value)
{
    line += QByteArray::number(qulonglong(value));
    line += "; ";
}

// Degrees from the unit's 1e-7 degree integers, always with seven decimals.
void appendCoordinate(QByteArray &line, double raw)
{
    line += QByteArray::number(raw / 1e7, 'f', 7);
    line += "; ";
}

void appendRecord(QByteArray &line, const RunMode_Open::Layout &layout, const uchar *r)
{
    appendNumber(line, number<qint32>(r, 0) / 1000.0);
    for (int ch = 0; ch < layout.connectors; ++ch)
        appendInteger(line, number<quint16>(r, 4 + 2 * ch));
    for (int axis = 0; axis < 6; ++axis)
        appendNumber(line, number<qint16>(r, layout.imuOffset + 2 * axis) / (axis < 3 ? layout.accDivisor
                                                                                        : layout.gyroDivisor));
    appendCoordinate(line, number<qint32>(r, layout.gpsOffset));
    appendCoordinate(line, number<qint32>(r, layout.gpsOffset + 4));
    appendNumber(line, float32(r, layout.gpsOffset + 8));
    appendNumber(line, float32(r, layout.gpsOffset + 12));
    if (layout.cyclingFields) {
        appendInteger(line, number<quint8>(r, 49));
        appendInteger(line, number<quint16>(r, 50));
        appendInteger(line, number<quint16>(r, 52));
    }
    // The last field ends with ";" and the line break instead of "; ".
    line.chop(1);
    line += '\n';
}

// The line appendRecord writes, written at out (room for MaxLineBytes); returns its end.
constexpr int MaxFields = 1 + 10 + 10 + 3;
constexpr int MaxLineBytes = MaxFields * (DecimalText::MaxChars + 2);

// How writeRecord writes the 16-bit fields: converted each time, or, for a long conversion,
// copied from the texts of every word made once (the same bytes, for a copy's cost).
struct ConvertedWords
{
    const RunMode_Open::Layout &layout;
    char *imu(char *out, int axis, quint16 word) const
    {
        return DecimalText::significant6(out, qint16(word) / (axis < 3 ? layout.accDivisor : layout.gyroDivisor));
    }
    char *unsignedWord(char *out, quint16 word) const { return DecimalText::unsignedInteger(out, word); }
};

struct CopiedWords
{
    DecimalText::WordTexts acc;
    DecimalText::WordTexts gyro;
    DecimalText::WordTexts words;
    char *imu(char *out, int axis, quint16 word) const { return (axis < 3 ? acc : gyro).write(out, word); }
    char *unsignedWord(char *out, quint16 word) const { return words.write(out, word); }
};

// Records from which the texts of every word pay for their making.
constexpr qint64 CopiedWordsFrom = 1 << 16;

template<typename Words>
char *writeRecord(char *out, const RunMode_Open::Layout &layout, const Words &words, const uchar *r)
{
    const auto separated = [](char *end) {
        end[0] = ';';
        end[1] = ' ';
        return end + 2;
    };
    out = separated(DecimalText::significant6(out, number<qint32>(r, 0) / 1000.0));
    for (int ch = 0; ch < layout.connectors; ++ch)
        out = separated(words.unsignedWord(out, qFromLittleEndian<quint16>(r + 4 + 2 * ch)));
    for (int axis = 0; axis < 6; ++axis)
        out = separated(words.imu(out, axis, qFromLittleEndian<quint16>(r + layout.imuOffset + 2 * axis)));
    out = separated(DecimalText::fixed7(out, qFromLittleEndian<qint32>(r + layout.gpsOffset)));
    out = separated(DecimalText::fixed7(out, qFromLittleEndian<qint32>(r + layout.gpsOffset + 4)));
    out = separated(DecimalText::significant6(out, float32(r, layout.gpsOffset + 8)));
    out = separated(DecimalText::significant6(out, float32(r, layout.gpsOffset + 12)));
    if (layout.cyclingFields) {
        out = separated(words.unsignedWord(out, r[49]));
        out = separated(words.unsignedWord(out, qFromLittleEndian<quint16>(r + 50)));
        out = separated(words.unsignedWord(out, qFromLittleEndian<quint16>(r + 52)));
    }
    out[-1] = '\n';
    return out;
}

// Starts the disk writes of what the file holds so far without waiting for them: the commit's
// sync then waits only for the last part, instead of the whole file's writes starting there,
// after the conversion. Nothing is lost where the system has no such call; the commit syncs.
bool startWriteback(QSaveFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_LINUX
    const int fd = file.handle();
    if (fd >= 0)
        sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    return true;
}

void reportWriteError(const QString &path, const QString &reason)
{
    qWarning().noquote() << "CSV file not written:" << path << reason;
    UserPrompts::current().tell(
        QObject::tr("The CSV file could not be written:\n%1\n%2").arg(QDir::toNativeSeparators(path), reason),
        UserPrompts::Icon::Critical);
}
} // namespace

RunMode_Open::RunMode_Open(RunStream *stream, RunController *controller)
    : QObject(nullptr)
    , RunModeBase(stream, controller)
{
    // The setter resets the labels to fork and shock only when the count changes.
    setSuspCount(0);
    // The CSV file is what the user asked for: opening another run meanwhile must not leave
    // it cut short. That run's read starts when the conversion is over.
    endsForNewerOpen = false;
}

void RunMode_Open::decode()
{
    switch (fwVersion()) {
    case RunInformations_NS::V2_0:
    case RunInformations_NS::V2_X:
        decodeV2X();
        break;
    case RunInformations_NS::V3_X:
        decodeV3X();
        break;
    case RunInformations_NS::V3_X_PRO:
        decodeV3XPro();
        break;
    default:
        // No writer for this generation: say why, then end the load for the interface (the
        // message first, as the reader does, so whoever stops at stoppedLoading has it).
        UserPrompts::current().tell(RunController::readErrorText("ERR_002"), UserPrompts::Icon::Critical);
        Q_EMIT controller->stoppedLoading();
        break;
    }
}

void RunMode_Open::decodeV2X()
{
    writeCsv(V2Layout);
}

void RunMode_Open::decodeV3X()
{
    writeCsv(V3Layout);
}

void RunMode_Open::decodeV3XPro()
{
    writeCsv(ProLayout);
}

void RunMode_Open::writeCsv(const Layout &layout)
{
    // The name is taken before the load ends: the interface clears runPath on stoppedLoading.
    const QString fileName = controller->runData()->runPath().fileName(QUrl::FullyDecoded);
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString proposedName = dot < 0 ? QString() : fileName.left(dot);
    // The interface leaves its loading state before the question is asked.
    Q_EMIT controller->stoppedLoading();
    // On the reader's worker: the prompt waits for the answer on the GUI thread.
    const QString path = UserPrompts::current().askSaveFile({QString(), proposedName, QStringLiteral("CSV (*.csv)")});
    if (path.isEmpty())
        return;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        reportWriteError(path, file.errorString());
        readFacts->setProductName(QString::fromLatin1(layout.productName));
        return;
    }
    const qint64 start = stream->position();
    bool written = true;
    MappedRest mapped = useMappedRest([&](const uchar *data, qint64 size) {
        written = writeMapped(file, layout, data, size);
    });
    if (mapped == MappedRest::Lost) {
        // The file shrank while it was converted: convert it again as the file it has become.
        file.cancelWriting();
        file.commit();
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            reportWriteError(path, file.errorString());
            readFacts->setProductName(QString::fromLatin1(layout.productName));
            return;
        }
        stream->seek(start);
        written = true;
    }
    if (mapped != MappedRest::Used) {
        QByteArray out = headerLine(layout);
        // Room for what this file can fill, up to one flush: a short file takes no megabyte it
        // never writes (a line of text is a few times its record's bytes; more grows as needed).
        const qint64 left = stream->device() ? stream->device()->size() - start : 0;
        out.reserve(int(qBound<qint64>(0, left * CsvBytesPerRecordByte, FlushBytes)) + 4096);
        qint64 records = 0;
        walkDataSection(layout.recordSize, [&](const uchar *r) {
            if (records++ < SkippedRecords || !written)
                return;
            appendRecord(out, layout, r);
            if (out.size() >= FlushBytes) {
                written = file.write(out) == out.size();
                out.clear();
            }
        });
        if (written && !out.isEmpty())
            written = file.write(out) == out.size();
    }
    readFacts->setProductName(QString::fromLatin1(layout.productName));
    if (!written || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        reportWriteError(path, reason);
    }
}

bool RunMode_Open::writeMapped(QSaveFile &file, const Layout &layout, const uchar *data, qint64 size)
{
    const qint64 start = stream->position();
    const QByteArray header = headerLine(layout);
    if (file.write(header) != header.size())
        return false;
    if (refuseOversizedRun(layout.recordSize))
        return true;
    endMarkerSeen = false;
    const MappedRecords records = scanMappedRecords(data, size, layout.recordSize);
    if (records.abandoned)
        return true;
    // Blocks of records are written to text side by side, then to the file in their order. The
    // text of one batch goes to the file while the next batch is being written to text, so the
    // file's writes and the conversion overlap; the two sets of blocks keep their memory from
    // batch to batch (fresh pages cost about as much as the conversion itself).
    struct Block
    {
        qint64 first = 0;
        qint64 last = 0;
        QByteArray text;
    };
    constexpr qint64 BlockRecords = 8192;
    constexpr qint64 BatchBlocks = 16;
    constexpr qint64 BatchRecords = BlockRecords * BatchBlocks;
    std::array<std::vector<Block>, 2> sets;
    const ConvertedWords converted{layout};
    std::unique_ptr<CopiedWords> copied;
    if (records.records >= CopiedWordsFrom) {
        copied = std::make_unique<CopiedWords>();
        const std::array<std::function<void()>, 3> make{
            [&] { copied->acc = DecimalText::WordTexts::scaled(layout.accDivisor); },
            [&] { copied->gyro = DecimalText::WordTexts::scaled(layout.gyroDivisor); },
            [&] { copied->words = DecimalText::WordTexts::unsignedWords(); }};
        QtConcurrent::blockingMap(make, [](const std::function<void()> &job) { job(); });
    }
    const auto convert = [&](Block &block) {
        const int room = int((block.last - block.first) * MaxLineBytes);
        if (block.text.capacity() < room)
            block.text.reserve(room);
        block.text.resize(room);
        char *out = block.text.data();
        records.forRuns(block.first, block.last, [&](const uchar *bytes, qint64, qint64 count) {
            if (copied) {
                for (qint64 i = 0; i < count; ++i)
                    out = writeRecord(out, layout, *copied, bytes + i * records.spacing);
            } else {
                for (qint64 i = 0; i < count; ++i)
                    out = writeRecord(out, layout, converted, bytes + i * records.spacing);
            }
        });
        block.text.resize(int(out - block.text.constData()));
    };
    const auto writeSet = [&file](const std::vector<Block> &set) {
        for (const Block &block : set) {
            if (file.write(block.text) != block.text.size())
                return false;
        }
        return startWriteback(file);
    };
    // The batch's blocks, their records from `batch` on; false when none is left.
    const auto layOut = [&](std::vector<Block> &set, qint64 batch) {
        const qint64 batchEnd = std::min(records.records, batch + BatchRecords);
        size_t count = 0;
        for (qint64 first = batch; first < batchEnd; first += BlockRecords, ++count) {
            if (set.size() <= count)
                set.emplace_back();
            set[count].first = first;
            set[count].last = std::min(batchEnd, first + BlockRecords);
        }
        set.resize(count);
        return count > 0;
    };
    // Job -1 writes the previous batch's text while jobs 0.. convert this batch's blocks.
    std::vector<int> jobs;
    bool written = true;
    int current = 0;
    bool pending = false; // the other set holds converted text not yet written
    for (qint64 batch = SkippedRecords; layOut(sets[current], batch) || pending; batch += BatchRecords) {
        std::vector<Block> &converting = sets[current];
        std::vector<Block> &finished = sets[1 - current];
        jobs.clear();
        if (pending)
            jobs.push_back(-1);
        for (int k = 0; k < int(converting.size()); ++k)
            jobs.push_back(k);
        QtConcurrent::blockingMap(jobs, [&](int job) {
            if (job < 0)
                written = writeSet(finished);
            else
                convert(converting[size_t(job)]);
        });
        if (!written)
            return false;
        // Text read from pages of a file that shrank is not kept.
        if (mappedRestLost() || readGivenUp())
            return true;
        pending = !converting.empty();
        current = 1 - current;
    }
    leaveStreamAfter(records, start, size);
    return true;
}

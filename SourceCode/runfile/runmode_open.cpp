#include "runfile/runmode_open.h"

#include "runfile/readfacts.h"
#include "core/userprompts.h"
#include "runfile/decimaltext.h"
#include "runfile/readhost.h"
#include "runfile/runread.h"
#include "runfile/runrecord.h"
#include "runfile/runinformations.h"
#include "runfile/runstream.h"

#include <QDebug>
#include <QDir>
#include <QSaveFile>
#include <QUrl>
#include <QtConcurrent>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unistd.h>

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

// The text of the GPS fields a block wrote last. Records come at 1000 Hz and the GPS fields
// change at 20 Hz: a record that repeats the fields copies their text instead of converting
// them again (the same bytes give the same text).
struct RepeatedGps
{
    static constexpr int FieldBytes = 16; // latitude, longitude, altitude, speed
    const uchar *fields = nullptr;
    const char *text = nullptr;
    int size = 0; // up to the speed's last digit
};

template<typename Words>
char *writeRecord(char *out, const RunMode_Open::Layout &layout, const Words &words, RepeatedGps &gps,
                  const uchar *r)
{
    const auto separated = [](char *end) {
        end[0] = ';';
        end[1] = ' ';
        return end + 2;
    };
    out = separated(DecimalText::millisAsSeconds(out, qFromLittleEndian<qint32>(r)));
    for (int ch = 0; ch < layout.connectors; ++ch)
        out = separated(words.unsignedWord(out, qFromLittleEndian<quint16>(r + 4 + 2 * ch)));
    for (int axis = 0; axis < 6; ++axis)
        out = separated(words.imu(out, axis, qFromLittleEndian<quint16>(r + layout.imuOffset + 2 * axis)));
    const uchar *fields = r + layout.gpsOffset;
    if (gps.fields && std::memcmp(fields, gps.fields, RepeatedGps::FieldBytes) == 0) {
        std::memcpy(out, gps.text, size_t(gps.size));
        out += gps.size;
    } else {
        char *const text = out;
        out = separated(DecimalText::fixed7(out, qFromLittleEndian<qint32>(fields)));
        out = separated(DecimalText::fixed7(out, qFromLittleEndian<qint32>(fields + 4)));
        out = separated(DecimalText::significant6(out, float32(fields, 8)));
        out = DecimalText::significant6(out, float32(fields, 12));
        gps = {fields, text, int(out - text)};
    }
    out = separated(out);
    if (layout.cyclingFields) {
        out = separated(words.unsignedWord(out, r[49]));
        out = separated(words.unsignedWord(out, qFromLittleEndian<quint16>(r + 50)));
        out = separated(words.unsignedWord(out, qFromLittleEndian<quint16>(r + 52)));
    }
    out[-1] = '\n';
    return out;
}

// A block of records to convert: runs of records `spacing` bytes apart, in the order of the
// data section.
struct RecordBlock
{
    struct Run
    {
        const uchar *first;
        qint64 count;
    };
    std::vector<Run> runs;
    qint64 firstRecord = 0; // the number of its first record in the data section
    qint64 records = 0;
    // Guessed: the records were taken to follow one another at the spacing, their tags unseen;
    // the conversion checks each tag and stops at the first that is not a record tag.
    bool guessed = false;
};

// Finds the records of a mapped data section as the walk does, a block at a time and without a
// pass of its own over the whole section: a block either guesses that the records follow one
// another at the fixed spacing (the conversion checks their tags), or walks word by word: from
// a record whose tag was missing, and on while the walk meets foreign words. Where the walk
// ends is kept for the stream.
class RecordFinder
{
public:
    RecordFinder(const uchar *data, qint64 size, qint64 spacing)
        : m_data(data)
        , m_size(size)
        , m_spacing(spacing)
    {
    }

    // The next block of at most `most` records; none when the walk has ended.
    void next(RecordBlock &block, qint64 most)
    {
        block.runs.clear();
        block.firstRecord = m_record;
        block.records = 0;
        block.guessed = !m_walk;
        if (m_ended)
            return;
        if (block.guessed) {
            const qint64 count = m_pos + m_spacing <= m_size ? std::min(most, (m_size - m_pos) / m_spacing) : 0;
            if (count > 0) {
                block.runs.push_back({m_data + m_pos + 4, count});
                block.records = count;
                m_pos += count * m_spacing;
                m_record += count;
                return;
            }
            // Too few bytes left for a record: the walk says whether an end marker is among them.
            block.guessed = false;
        }
        while (block.records < most && !m_ended) {
            while (m_pos + 2 <= m_size) {
                const quint16 word = qFromLittleEndian<quint16>(m_data + m_pos);
                if (word == DataRecordMarker || word == DataEndMarker)
                    break;
                m_pos += 2;
            }
            if (m_pos + 2 > m_size) {
                m_ended = true;
                break;
            }
            if (qFromLittleEndian<quint16>(m_data + m_pos) == DataEndMarker) {
                m_endMarker = true;
                m_end = m_pos + 2;
                m_ended = true;
                break;
            }
            // A record cut short by the end of the data is dropped, as the walk drops it.
            if (m_pos + m_spacing > m_size) {
                m_ended = true;
                break;
            }
            const uchar *record = m_data + m_pos + 4;
            if (!block.runs.empty() && block.runs.back().first + block.runs.back().count * m_spacing == record)
                ++block.runs.back().count;
            else
                block.runs.push_back({record, 1});
            ++block.records;
            ++m_record;
            m_pos += m_spacing;
        }
        // Records out of step within the block: the next block walks too.
        m_walk = block.runs.size() > 1;
    }
    // A guessed block found no record tag at its record `converted`: the walk goes on from
    // that tag word by word, and the blocks guessed after it are void.
    void restartAfter(const RecordBlock &block, qint64 converted)
    {
        m_pos = block.runs.front().first - 4 - m_data + converted * m_spacing;
        m_record = block.firstRecord + converted;
        m_walk = true;
        m_ended = false;
    }
    bool ended() const { return m_ended; }
    // The end the walk met, as the stream is left after it.
    RunModeBase::MappedRecords end() const
    {
        RunModeBase::MappedRecords records;
        records.endMarker = m_endMarker;
        records.end = m_end;
        return records;
    }

private:
    const uchar *const m_data;
    const qint64 m_size;
    const qint64 m_spacing;
    qint64 m_pos = 0;
    qint64 m_record = 0;
    bool m_walk = false;
    bool m_ended = false;
    bool m_endMarker = false;
    qint64 m_end = 0;
};

// Syncs a file's data to its disk on a thread of its own while the file goes on being written,
// so that the sync before the commit finds only the last part left. A disk that caches what it
// is given (a virtual machine's) otherwise writes the whole file out there, after the conversion.
// Requests made while a sync runs are served by one sync after it.
class BackgroundSync
{
public:
    explicit BackgroundSync(int fd)
        : m_fd(fd)
    {
        if (fd >= 0)
            m_thread = std::thread([this] { run(); });
    }
    ~BackgroundSync() { finish(); }
    BackgroundSync(const BackgroundSync &) = delete;
    BackgroundSync &operator=(const BackgroundSync &) = delete;

    void request()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requested = true;
        }
        m_wake.notify_one();
    }
    // Waits for the sync under way (what is left is the last sync's) and returns the error of
    // the first sync that failed, 0 when none did. A failed sync is reported once per file, so
    // a later sync may not see it again.
    int finish()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        return m_error;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_requested || m_stopping; });
            if (m_stopping)
                return;
            m_requested = false;
            lock.unlock();
            const int failed = fdatasync(m_fd) == 0 ? 0 : errno;
            lock.lock();
            // EINVAL: a file that cannot be synced, as the commit takes it too.
            if (m_error == 0 && failed != EINVAL)
                m_error = failed;
        }
    }

    const int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_requested = false;
    bool m_stopping = false;
    int m_error = 0;
    std::thread m_thread;
};

// QSaveFile's commit syncs the file but takes no notice of a sync that fails: a disk that
// could not store the CSV would leave the file in place as if written. So the file is synced
// here first, and a failure is the write's. EINVAL: a file that cannot be synced.
bool syncWritten(QSaveFile &file, QString &failure)
{
    if (!file.flush())
        return false;
    if (fsync(file.handle()) == 0 || errno == EINVAL)
        return true;
    failure = qt_error_string(errno);
    return false;
}

void reportWriteError(const QString &path, const QString &reason)
{
    qWarning().noquote() << "CSV file not written:" << path << reason;
    UserPrompts::current().tell(
        QObject::tr("The CSV file could not be written:\n%1\n%2").arg(QDir::toNativeSeparators(path), reason),
        UserPrompts::Icon::Critical);
}
// A block of records converted to text for RunMode_Open::writeMapped.
struct ConvertedBlock
{
    RecordBlock records;
    QByteArray text;
    QFuture<void> converted;
    qint64 convertedRecords = 0; // all of them, or those before the first missing record tag
};

// The texts of every word, made side by side, where `records` records pay for them; null
// where they do not.
std::unique_ptr<CopiedWords> copiedWordsFor(const RunMode_Open::Layout &layout, qint64 records)
{
    std::unique_ptr<CopiedWords> copied;
    if (records >= CopiedWordsFrom) {
        copied = std::make_unique<CopiedWords>();
        const std::array<std::function<void()>, 3> make{
            [&] { copied->acc = DecimalText::WordTexts::scaled(layout.accDivisor); },
            [&] { copied->gyro = DecimalText::WordTexts::scaled(layout.gyroDivisor); },
            [&] { copied->words = DecimalText::WordTexts::unsignedWords(); }};
        QtConcurrent::blockingMap(make, [](const std::function<void()> &job) { job(); });
    }
    return copied;
}

// Converts a block's records to text, with the texts of every word where `copied` holds them;
// a guessed block stops at the first word that is no record tag.
void convertBlock(ConvertedBlock &block, const RunMode_Open::Layout &layout, qint64 spacing,
                  const ConvertedWords &converted, const CopiedWords *copied)
{
    const RecordBlock &records = block.records;
    const int room = int(records.records * MaxLineBytes);
    if (block.text.capacity() < room)
        block.text.reserve(room);
    block.text.resize(room);
    char *out = block.text.data();
    RepeatedGps gps;
    qint64 number = records.firstRecord;
    const auto writeRun = [&](const RecordBlock::Run &run, const auto &words) {
        for (qint64 i = 0; i < run.count; ++i, ++number) {
            const uchar *r = run.first + i * spacing;
            if (records.guessed && qFromLittleEndian<quint16>(r - 4) != DataRecordMarker)
                return false;
            if (number >= SkippedRecords)
                out = writeRecord(out, layout, words, gps, r);
        }
        return true;
    };
    for (const RecordBlock::Run &run : records.runs) {
        if (!(copied ? writeRun(run, *copied) : writeRun(run, converted)))
            break;
    }
    block.convertedRecords = number - records.firstRecord;
    block.text.resize(int(out - block.text.constData()));
}

} // namespace

RunMode_Open::RunMode_Open(RunStream *stream, ReadHost *controller)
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
        UserPrompts::current().tell(
            ReadHost::readErrorText(
                "ERR_002", read->url.isLocalFile() ? read->url.toLocalFile() : read->url.toString(),
                ReadHost::tr("open-mode runs of this unit generation are not read by this program")),
            UserPrompts::Icon::Critical);
        controller->announceStop();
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
    // The name is taken before the load ends: the end gives runPath back to the run on screen.
    const QString fileName = controller->runData()->runPath().fileName(QUrl::FullyDecoded);
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString proposedName = dot < 0 ? QString() : fileName.left(dot);
    // The interface leaves its loading state before the question is asked.
    controller->announceStop();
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
    QString failure;
    MappedRest mapped = useMappedRest([&](const uchar *data, qint64 size) {
        written = writeMapped(file, layout, data, size, failure);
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
        failure.clear();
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
    if (written)
        written = syncWritten(file, failure);
    if (!written || !file.commit()) {
        const QString reason = failure.isEmpty() ? file.errorString() : failure;
        file.cancelWriting();
        reportWriteError(path, reason);
        return;
    }
    // A file cut short is converted as far as it goes, and says so (one too large to convert
    // has said why it was not).
    if (!endMarkerSeen && !controller->stopFlag()) {
        const QString runFile = read->url.isLocalFile() ? read->url.toLocalFile() : read->url.toString();
        UserPrompts::current().tell(
            ReadHost::tr("The run file %1 is incomplete: it ends at byte %2, before the end of its records. The CSV "
                         "file %3 holds its records as far as they go.")
                .arg(QDir::toNativeSeparators(runFile))
                .arg(stream->device() ? stream->device()->size() : qint64(0))
                .arg(QDir::toNativeSeparators(path)),
            UserPrompts::Icon::Warning);
        return;
    }
    UserPrompts::current().tell(QObject::tr("The CSV file was written to %1.").arg(QDir::toNativeSeparators(path)),
                                UserPrompts::Icon::Information);
}

bool RunMode_Open::writeMapped(QSaveFile &file, const Layout &layout, const uchar *data, qint64 size,
                               QString &failure)
{
    const qint64 start = stream->position();
    const QByteArray header = headerLine(layout);
    if (file.write(header) != header.size())
        return false;
    if (refuseOversizedRun(layout.recordSize))
        return true;
    endMarkerSeen = false;
    // Blocks of records are converted to text side by side and go to the file in their order, on
    // this thread, each as soon as it is done: the file's writes overlap the conversion of the
    // blocks after it, and the first block is written at once, with no pass over the whole data
    // section first (the blocks find their records as they go). A ring of block buffers bounds
    // the text held at once and keeps its memory from block to block (fresh pages cost about as
    // much as the conversion itself).
    using Block = ConvertedBlock;
    constexpr qint64 BlockRecords = 8192;
    constexpr qint64 RingBlocks = 32;
    constexpr qint64 SyncBlocks = 16; // blocks written between two requests to sync
    const qint64 spacing = layout.recordSize + 4;
    std::vector<Block> ring(size_t(std::clamp<qint64>(size / spacing / BlockRecords + 1, 1, RingBlocks)));
    const ConvertedWords converted{layout};
    // The data holds at most size / spacing records.
    const std::unique_ptr<CopiedWords> copied = copiedWordsFor(layout, size / spacing);
    const auto convert = [&](Block &block) { convertBlock(block, layout, spacing, converted, copied.get()); };
    RecordFinder finder(data, size, spacing);
    const qint64 ringSize = qint64(ring.size());
    qint64 head = 0; // the next block to write
    qint64 tail = 0; // the next block to find
    // Blocks found ahead of the one written: fewer right after a wrong guess, so that a file with
    // foreign words here and there does not convert whole rings of blocks for nothing.
    qint64 ahead = ringSize;
    const auto fill = [&] {
        while (tail - head < ahead && !finder.ended()) {
            Block &block = ring[size_t(tail % ringSize)];
            finder.next(block.records, BlockRecords);
            if (block.records.records == 0)
                break;
            block.converted = QtConcurrent::run([&convert, &block] { convert(block); });
            ++tail;
        }
    };
    fill();
    BackgroundSync sync(file.handle());
    bool written = true;
    bool givenUp = false;
    for (qint64 blocksWritten = 1; head < tail; ++blocksWritten) {
        Block &block = ring[size_t(head++ % ringSize)];
        block.converted.waitForFinished();
        // Text read from pages of a file that shrank is not kept.
        givenUp = mappedRestLost() || readGivenUp();
        if (givenUp)
            break;
        written = file.write(block.text) == block.text.size();
        if (written && blocksWritten % SyncBlocks == 0) {
            written = file.flush();
            sync.request();
        }
        if (!written)
            break;
        if (block.convertedRecords < block.records.records) {
            // A guessed block met a word that is no record tag: the blocks guessed behind it
            // are void, and the walk goes on from that word.
            for (qint64 later = head; later < tail; ++later)
                ring[size_t(later % ringSize)].converted.waitForFinished();
            tail = head;
            ahead = 1;
            finder.restartAfter(block.records, block.convertedRecords);
        } else {
            ahead = std::min(ringSize, 2 * ahead);
        }
        fill();
    }
    // The conversions still under way use the ring.
    for (Block &block : ring)
        block.converted.waitForFinished();
    if (!written)
        return false;
    if (givenUp)
        return true;
    if (const int error = sync.finish()) {
        failure = qt_error_string(error);
        return false;
    }
    leaveStreamAfter(finder.end(), start, size);
    return true;
}

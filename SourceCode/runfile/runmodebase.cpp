#include "runfile/runmodebase.h"

#include "core/filenames.h"
#include "core/functions.h"
#include "runfile/readfacts.h"
#include "runfile/headerdatamanager.h"
#include "core/seriesallocator.h"
#include "runfile/notes.h"
#include "runfile/notesrecords.h"
#include "runfile/fileheaders.h"
#include "runfile/readhost.h"
#include "runfile/runread.h"
#include "runfile/runrecord.h"
#include "runfile/runheader.h"
#include "runfile/runinformations.h"
#include "runfile/runstream.h"

#include "core/userprompts.h"

#include <QDebug>
#include <QFile>
#include <QIODevice>
#include <QMetaEnum>
#include <QThreadPool>
#include <QVariant>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
const char *const BrakeKinds[] = {"DIGITAL", "ANALOG", "PRESSURE", "HALTRIVE"};
}

RunModeBase::RunModeBase(RunStream *stream, ReadHost *controller)
    : readFacts(&controller->readFacts())
    , read(&controller->reading())
    , controller(controller)
    , stream(stream)
{
    using C = ReadHost;
    channelMap[ProSensorType::Unassigned] = nullptr;
    for (int i = 0; i < 4; ++i) {
        channelMap[quint16(ProSensorType::Suspension1 + i)] = &read->decodeChannel(C::Suspension1 + i);
        for (int family = 0; family < 4; ++family)
            channelMap[quint16(ProSensorType::BrakeDigital1 + 4 * family + i)] = &read->decodeChannel(C::Brake1 + i);
        channelMap[quint16(ProSensorType::WheelSpeed1 + i)] = &read->decodeChannel(C::Speed1 + i);
        channelMap[quint16(ProSensorType::Steering1 + i)] = &read->decodeChannel(C::Steering1 + i);
    }
    for (int i = 0; i < 8; ++i) {
        channelMap[quint16(ProSensorType::ExtAcc100g1 + i)] = &read->decodeChannel(C::ExtAcc100g1 + i);
        channelMap[quint16(ProSensorType::ExtAcc200g1 + i)] = &read->decodeChannel(C::ExtAcc200g1 + i);
    }
    for (quint16 id = 41; id <= 48; ++id)
        channelMap[id] = nullptr;

    const QMetaEnum generations = QMetaEnum::fromType<RunInformations_NS::FwVersion>();
    qInfo().noquote() << "Decoding data : " << QString::fromLatin1(generations.valueToKey(fwVersion()))
                      << headerValues().jolMode << headerValues().samplingMode;

    if (runMode() != RunMode::Open)
        readFacts->startSensors(true);
    readFacts->selectFeatures(headerValues().primaryProductName);
}

SeriesVector *RunModeBase::storeSlot(quint16 id) const
{
    if (id == ProSensorType::Unassigned)
        return nullptr;
    const auto it = channelMap.find(id);
    return it == channelMap.end() ? nullptr : it->second;
}

void RunModeBase::appendSample(quint16 id, double value)
{
    if (SeriesVector *slot = storeSlot(id))
        slot->append(value);
}

void RunModeBase::configureChannel(unsigned sensorType)
{
    using C = ReadHost;
    // The sensors of a family are consecutive: the first one plus the index.
    const auto sensor = [this](RunSensors::Sensor first, int index) {
        readFacts->markSensor(RunSensors::Sensor(first + index));
    };
    if (sensorType == ProSensorType::Unassigned) {
        qInfo() << "Nothing to configure (Unassigned)";
    } else if (sensorType <= 4) {
        const int i = int(sensorType) - 1;
        read->setPresent(C::PresentSusp1 + i);
        read->addToCount(C::SuspensionCount);
        sensor(RunSensors::Suspension1, i);
    } else if (sensorType <= 20) {
        const int i = (int(sensorType) - 5) % 4;
        read->setPresent(C::PresentBrake1 + i);
        read->addToCount(C::BrakeCount);
        sensor(RunSensors::Brake1, i);
        read->brakeKinds[size_t(i)] = brakeKindOf(sensorType);
    } else if (sensorType <= 24) {
        const int i = int(sensorType) - 21;
        read->setPresent(C::PresentSpeed1 + i);
        read->addToCount(C::SpeedCount);
        sensor(RunSensors::WheelSpeed1, i);
    } else if (sensorType <= 32) {
        const int i = int(sensorType) - 25;
        read->setPresent(C::PresentExtAcc100g1 + i);
        read->addToCount(C::ExtAcc100gCount);
        sensor(RunSensors::ExtAcc100g1, i);
    } else if (sensorType <= 40) {
        const int i = int(sensorType) - 33;
        read->setPresent(C::PresentExtAcc200g1 + i);
        read->addToCount(C::ExtAcc200gCount);
        sensor(RunSensors::ExtAcc200g1, i);
    } else if (sensorType == ProSensorType::Steering1) {
        read->setPresent(C::PresentSteering1);
        read->addToCount(C::SteeringCount);
        sensor(RunSensors::Steering1, 0);
    } else if (sensorType > ProSensorType::Last) {
        qWarning() << "Error while configuring the sensor";
    }
    // 41 to 48 and steering 2 to 4 configure nothing.
}

QString RunModeBase::brakeKindOf(unsigned sensorType)
{
    if (sensorType < ProSensorType::BrakeDigital1 || sensorType > 20)
        return QString();
    return QString::fromLatin1(BrakeKinds[(sensorType - ProSensorType::BrakeDigital1) / 4]);
}

int RunModeBase::fwVersion() const
{
    return read->fwVersion;
}

QString RunModeBase::jolMode() const
{
    return read->header.jolMode;
}

RunMode RunModeBase::runMode() const
{
    return runModeFromText(read->header.jolMode);
}

void RunModeBase::setSuspCount(int count)
{
    read->suspCount = count;
}

Notes *RunModeBase::notes() const
{
    return controller->runData()->notes();
}

const HeaderValues &RunModeBase::headerValues() const
{
    return read->header;
}

void RunModeBase::reserveFedChannels(const std::vector<int> &sizesBefore, qint64 records)
{
    // A channel holds at most INT_MAX bytes; a larger claim is left to the appends to refuse.
    constexpr qint64 MaxSamples = (std::numeric_limits<int>::max() - 64) / qint64(sizeof(double));
    for (int number = 0; number < ReadHost::ChannelCount; ++number) {
        SeriesVector &series = read->decodeChannel(number);
        const qint64 wanted = series.size() + records;
        if (series.size() > sizesBefore[size_t(number)] && wanted <= MaxSamples && series.capacity() < wanted)
            series.reserve(int(wanted));
    }
}

namespace {
std::atomic<qint64> g_memoryBudget{0};
}

qint64 RunModeBase::memoryBudget()
{
    const qint64 set = g_memoryBudget.load();
    if (set > 0)
        return set;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? qint64(pages) * qint64(pageSize) : std::numeric_limits<qint64>::max();
}

void RunModeBase::setMemoryBudget(qint64 bytes)
{
    g_memoryBudget.store(std::max<qint64>(bytes, 0));
}

bool RunModeBase::refuseOversizedRun(int recordSize)
{
    QIODevice *device = stream->device();
    const qint64 start = stream->position();
    if (!device || start < 0)
        return false;
    const qint64 spacing = recordSize + 4; // marker word, one further word, the record
    const qint64 recordSlots = std::max<qint64>(0, device->size() - start) / spacing;
    const qint64 budget = memoryBudget();
    // Even a file of records only would fit: no need to look closer.
    if (recordSlots * spacing * DecodedBytesPerFileByte <= budget)
        return false;
    // Probes spread over the data section: the share of them that meet a record marker is the
    // share of the record slots that hold a record.
    constexpr qint64 Probes = 256;
    qint64 hits = 0;
    for (qint64 p = 0; p < Probes; ++p) {
        quint16 word = 0;
        if (stream->seek(start + (recordSlots - 1) * p / (Probes - 1) * spacing) && stream->readU16(word)
            && word == DataRecordMarker)
            ++hits;
    }
    stream->seek(start);
    // The first probe always meets the first record; the others stand for the rest.
    const qint64 records = recordSlots * std::max<qint64>(hits - 1, 0) / (Probes - 1);
    const qint64 needed = records * spacing * DecodedBytesPerFileByte;
    if (needed <= budget)
        return false;
    constexpr double GiB = 1024.0 * 1024.0 * 1024.0;
    qWarning().noquote() << QStringLiteral("Run refused: about %1 records need about %2 bytes, the budget is %3 bytes")
                                .arg(records)
                                .arg(needed)
                                .arg(budget);
    UserPrompts::current().tell(
        QObject::tr("This run is too large to open on this computer: it would need about %1 GB of memory, "
                    "and the computer has %2 GB.")
            .arg(needed / GiB, 0, 'f', 1)
            .arg(budget / GiB, 0, 'f', 1),
        UserPrompts::Icon::Critical);
    controller->setStopFlag(true);
    return true;
}

bool RunModeBase::walkDataSection(int recordSize, const std::function<void(const uchar *)> &handler)
{
    QByteArray record(recordSize, '\0');
    if (refuseOversizedRun(recordSize))
        return false;
    endMarkerSeen = false;
    // Room for the channels the first record fed grows ahead of the records read: twice what
    // has been read, never more than the rest of the file could hold. An hour-long run is
    // copied a few times instead of some twenty, and a file padded with gigabytes of filler
    // costs no more memory than the samples it really holds.
    const qint64 left = stream->device() ? stream->device()->size() - stream->position() : 0;
    const qint64 maxRecords = std::max<qint64>(0, left / (recordSize + 4));
    constexpr qint64 FirstReservation = 1 << 16;
    qint64 records = 0;
    qint64 reservedUpTo = 0;
    std::vector<int> sizesBefore(ReadHost::ChannelCount, 0);
    while (!stream->atEnd()) {
        stream->skipWordsUntil(DataRecordMarker, DataEndMarker);
        if (!stream->readU16(tag))
            break;
        if (tag == DataRecordMarker) {
            quint16 unused = 0;
            if (!stream->readU16(unused))
                break;
            // A record cut short by the end of the file is dropped, not half-appended.
            if (!stream->read(record.data(), recordSize))
                break;
            if (records == 0) {
                for (int number = 0; number < ReadHost::ChannelCount; ++number)
                    sizesBefore[size_t(number)] = read->decodeChannel(number).size();
            }
            handler(reinterpret_cast<const uchar *>(record.constData()));
            ++records;
            if (records >= reservedUpTo && reservedUpTo < maxRecords) {
                reservedUpTo = std::min(maxRecords, std::max(FirstReservation, 2 * records));
                reserveFedChannels(sizesBefore, reservedUpTo - records);
            }
            // A newer open replaces this read: stop soon, whatever is left of the file.
            if (records % 4096 == 0 && readGivenUp())
                break;
        } else if (tag == DataEndMarker) {
            endMarkerSeen = true;
            break;
        }
    }
    return endMarkerSeen;
}

namespace {
std::atomic<bool> g_parallelDecoding{true};
std::function<void()> g_dataSectionSized;
std::atomic<int> g_refusedGrowth{-1};

// Mappings of data sections being decoded. A file that shrinks while it is read (copied over,
// synced in place, a card pulled) leaves pages of its mapping with nothing behind them, and
// reading one raises SIGBUS. The handler puts a page of zeros in place of such a page of a
// mapping listed here and marks the mapping lost; the read then starts again over the file
// as it has become. A fault anywhere else goes to the handler installed before.
struct GuardedMapping
{
    std::atomic<quintptr> begin{0};
    std::atomic<quintptr> end{0};
    std::atomic<bool> lost{false};
};
constexpr int GuardSlots = 32;
GuardedMapping g_guarded[GuardSlots];
struct sigaction g_previousBusAction;
quintptr g_pageSize = 4096;

void onBusError(int, siginfo_t *info, void *)
{
    const quintptr address = quintptr(info->si_addr);
    for (GuardedMapping &mapping : g_guarded) {
        const quintptr begin = mapping.begin.load();
        if (begin == 0 || address < begin || address >= mapping.end.load())
            continue;
        void *page = reinterpret_cast<void *>(address & ~(g_pageSize - 1));
        if (mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            mapping.lost.store(true);
            return;
        }
    }
    // Not a page of a guarded mapping: the instruction faults again and the handler installed
    // before (or the default action) takes it.
    sigaction(SIGBUS, &g_previousBusAction, nullptr);
}

// The slot now guarding size bytes at data, or -1 when the handler is missing or no slot is free.
int guardMapping(const uchar *data, qint64 size)
{
    static const bool installed = [] {
        g_pageSize = quintptr(sysconf(_SC_PAGESIZE));
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGBUS, &action, &g_previousBusAction) == 0;
    }();
    if (!installed)
        return -1;
    for (int slot = 0; slot < GuardSlots; ++slot) {
        quintptr free = 0;
        if (g_guarded[slot].begin.compare_exchange_strong(free, quintptr(1))) {
            g_guarded[slot].lost.store(false);
            g_guarded[slot].end.store(quintptr(data) + quintptr(size));
            g_guarded[slot].begin.store(quintptr(data));
            return slot;
        }
    }
    return -1;
}

// Ends the guard of a slot; true when a page of its mapping was lost.
bool releaseGuard(int slot)
{
    const bool lost = g_guarded[slot].lost.load();
    g_guarded[slot].end.store(0);
    g_guarded[slot].begin.store(0);
    return lost;
}

using RecordField::Kind;
using RecordField::Route;
using RecordField::Routes;

using Segment = RunModeBase::MappedRecords::Segment;
using RecordScan = RunModeBase::MappedRecords;

inline quint16 wordAt(const uchar *data, qint64 offset)
{
    return qFromLittleEndian<quint16>(data + offset);
}

// The record marker of a data section whose words are Word wide: 0xFFFF, or the timing
// device's 0xFFFFFFFF.
template<typename Word>
constexpr Word RecordMarkerOf = Word(~Word(0));

// How many records follow one another at the fixed spacing from the record tag at `pos`, each
// with all its bytes in the data: the first spacing without a record tag ends them. Ranges of
// the data are checked side by side.
template<typename Word>
qint64 recordsInStep(const uchar *data, qint64 size, qint64 pos, qint64 spacing)
{
    const qint64 most = (size - pos) / spacing;
    constexpr qint64 Range = qint64(1) << 16;
    std::vector<qint64> ranges;
    for (qint64 first = 0; first < most; first += Range)
        ranges.push_back(first);
    std::atomic<qint64> firstGap{most};
    const auto check = [&](const qint64 &first) {
        const qint64 last = std::min(most, first + Range);
#ifdef MADV_POPULATE_READ
        // The range's pages mapped in one call, not faulted in one by one.
        const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
        const quintptr from = quintptr(data + pos + first * spacing) & ~(page - 1);
        const quintptr to = quintptr(data + std::min(size, pos + last * spacing));
        madvise(reinterpret_cast<void *>(from), size_t(to - from), MADV_POPULATE_READ);
#endif
        for (qint64 k = first; k < last && k < firstGap.load(std::memory_order_relaxed); ++k) {
            if (qFromLittleEndian<Word>(data + pos + k * spacing) != RecordMarkerOf<Word>) {
                qint64 gap = firstGap.load();
                while (k < gap && !firstGap.compare_exchange_weak(gap, k)) {
                }
                return;
            }
        }
    };
    if (ranges.size() > 1)
        QtConcurrent::blockingMap(ranges, check);
    else if (!ranges.empty())
        check(ranges.front());
    return firstGap.load();
}

// The walk of walkDataSection (Word quint16) or of the timing device (Word quint32) over bytes
// in memory: skips words up to a record tag (or the 16-bit end marker), takes a record only
// when all its bytes are there, ends at the end marker or the end. A record's bytes start 4
// bytes after its tag (the 16-bit tag is followed by one further word). The records that
// follow the first one in step are counted at once; the walk goes on after them.
template<typename Word>
RecordScan scanRecords(const uchar *data, qint64 size, int recordSize, const std::function<bool()> &abandoned)
{
    constexpr qint64 WordBytes = sizeof(Word);
    // Only the 16-bit data sections end at a marker; the timing device's run to the end.
    constexpr bool EndMarked = WordBytes == 2;
    const auto isEnd = [](Word word) { return EndMarked && word == Word(DataEndMarker); };
    RecordScan scan;
    const qint64 spacing = recordSize + 4;
    scan.data = data;
    scan.spacing = spacing;
    qint64 pos = 0;
    qint64 expected = -1;
    bool stepped = false;
    while (true) {
        while (pos + WordBytes <= size) {
            const Word word = qFromLittleEndian<Word>(data + pos);
            if (word == RecordMarkerOf<Word> || isEnd(word))
                break;
            pos += WordBytes;
        }
        if (pos + WordBytes > size) {
            scan.cutShort = pos < size;
            break;
        }
        if (isEnd(qFromLittleEndian<Word>(data + pos))) {
            scan.endMarker = true;
            scan.end = pos + WordBytes;
            break;
        }
        if (pos + spacing > size) {
            scan.cutShort = true;
            break;
        }
        if (!stepped) {
            stepped = true;
            const qint64 inStep = recordsInStep<Word>(data, size, pos, spacing);
            if (pos + 4 != expected)
                scan.segments.push_back({scan.records, pos + 4});
            scan.records += inStep;
            pos += inStep * spacing;
            expected = pos + 4;
            if (abandoned()) {
                scan.abandoned = true;
                break;
            }
            continue;
        }
        const qint64 record = pos + 4;
        if (record != expected)
            scan.segments.push_back({scan.records, record});
        ++scan.records;
        pos = record + recordSize;
        expected = pos + 4;
        if (scan.records % 65536 == 0 && abandoned()) {
            scan.abandoned = true;
            break;
        }
    }
    return scan;
}

template<Kind K>
inline double fieldValue(const uchar *field)
{
    return RecordField::value(K, field, 0);
}

// One field of count records spaced `spacing` bytes apart, to every step-th sample of out.
template<Kind K>
void decodeColumn(const uchar *first, qint64 spacing, qint64 count, double *out, qint64 step)
{
    for (qint64 i = 0; i < count; ++i)
        out[i * step] = fieldValue<K>(first + i * spacing);
}

using RecordField::Column;

void decodeBlock(const Column &column, const uchar *first, qint64 spacing, qint64 firstRecord, qint64 count)
{
    const uchar *field = first + column.offset;
    double *out = column.out + firstRecord * column.step;
    switch (column.kind) {
    case Kind::Millis:
        return decodeColumn<Kind::Millis>(field, spacing, count, out, column.step);
    case Kind::UnsignedMillis:
        return decodeColumn<Kind::UnsignedMillis>(field, spacing, count, out, column.step);
    case Kind::Int8:
        return decodeColumn<Kind::Int8>(field, spacing, count, out, column.step);
    case Kind::UInt8:
        return decodeColumn<Kind::UInt8>(field, spacing, count, out, column.step);
    case Kind::Int16:
        return decodeColumn<Kind::Int16>(field, spacing, count, out, column.step);
    case Kind::UInt16:
        return decodeColumn<Kind::UInt16>(field, spacing, count, out, column.step);
    case Kind::Int32:
        return decodeColumn<Kind::Int32>(field, spacing, count, out, column.step);
    case Kind::Float32:
        return decodeColumn<Kind::Float32>(field, spacing, count, out, column.step);
    case Kind::One:
        for (qint64 i = 0; i < count; ++i)
            out[i * column.step] = 1.0;
        return;
    }
}
} // namespace

bool RunModeBase::parallelDecoding()
{
    return g_parallelDecoding.load();
}

void RunModeBase::setParallelDecoding(bool on)
{
    g_parallelDecoding.store(on);
}

void RunModeBase::setDataSectionSized(std::function<void()> hook)
{
    g_dataSectionSized = std::move(hook);
}

void RunModeBase::setRefusedGrowth(int index)
{
    g_refusedGrowth.store(index);
}

RunModeBase::MappedRest RunModeBase::useMappedRest(const std::function<void(const uchar *, qint64)> &use)
{
    QFile *file = qobject_cast<QFile *>(stream->device());
    const qint64 start = stream->position();
    const qint64 size = file ? file->size() - start : 0;
    uchar *data = parallelDecoding() && file && start >= 0 && size > 0 ? file->map(start, size) : nullptr;
    if (!data)
        return MappedRest::NotMapped;
    const int guard = guardMapping(data, size);
    if (guard < 0) {
        file->unmap(data);
        return MappedRest::NotMapped;
    }
    if (g_dataSectionSized)
        g_dataSectionSized();
    mappedGuard = guard;
    use(data, size);
    mappedGuard = -1;
    const bool lost = releaseGuard(guard);
    file->unmap(data);
    if (!lost)
        return MappedRest::Used;
    // The file's own read buffer may still hold bytes from before it shrank: opened again, the
    // file is read as it has become (by its name, and only while it is still a regular file).
    file->close();
    FileNames::openRegularFile(file);
    return MappedRest::Lost;
}

bool RunModeBase::mappedRestLost() const
{
    return mappedGuard >= 0 && g_guarded[mappedGuard].lost.load();
}

RunModeBase::MappedRecords RunModeBase::scanMappedRecords(const uchar *data, qint64 size, int recordSize,
                                                          int tagBytes)
{
    const auto givenUp = [this] { return readGivenUp(); };
    if (tagBytes == 4)
        return scanRecords<quint32>(data, size, recordSize, givenUp);
    return scanRecords<quint16>(data, size, recordSize, givenUp);
}

bool RunModeBase::readGivenUp() const
{
    return endsForNewerOpen && controller->readAbandoned();
}

void RunModeBase::leaveStreamAfter(const MappedRecords &records, qint64 start, qint64 size)
{
    // Where the walk leaves it: behind the end marker, or failed at the end.
    if (records.endMarker) {
        endMarkerSeen = true;
        tag = DataEndMarker;
        stream->seek(start + records.end);
    } else {
        stream->seek(start + size);
        char none;
        stream->read(&none, 1);
    }
}

bool RunModeBase::decodeRecords(int recordSize, const RecordField::Routes &routes)
{
    const auto serially = [this, recordSize, &routes] {
        return walkDataSection(recordSize, [&routes](const uchar *r) {
            for (const Route &route : routes)
                route.target->append(RecordField::value(route.kind, r, route.offset));
        });
    };
    const qint64 start = stream->position();
    // What the routes' channels held before, for a read that starts again.
    std::vector<std::pair<SeriesVector *, int>> held;
    for (const Route &route : routes)
        held.emplace_back(route.target, route.target->size());
    // A file that keeps shrinking is left to the walk, which reads through the file's reads.
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool walkInstead = false;
        bool ended = false;
        const MappedRest mapped = useMappedRest([&](const uchar *data, qint64 size) {
            ended = decodeMapped(data, size, recordSize, routes, walkInstead);
        });
        if (mapped == MappedRest::NotMapped)
            return serially();
        if (mapped == MappedRest::Lost) {
            // The file shrank while it was read: read it again as the file it has become.
            for (const auto &channel : held)
                channel.first->resize(channel.second);
            stream->seek(start);
            continue;
        }
        if (!walkInstead)
            return ended;
        stream->seek(start);
        return serially();
    }
    stream->seek(start);
    return serially();
}

bool RunModeBase::decodeMapped(const uchar *data, qint64 size, int recordSize, const RecordField::Routes &routes,
                               bool &walkInstead)
{
    const qint64 start = stream->position();
    if (refuseOversizedRun(recordSize))
        return false;
    endMarkerSeen = false;
    const MappedRecords scan = scanMappedRecords(data, size, recordSize);
    if (scan.abandoned)
        return false;

    RecordField::Columns columns;
    if (!growRouteChannels(routes, scan.records, columns)) {
        // No room for the whole run at once: the walk's own growth decides what fits.
        walkInstead = true;
        return false;
    }
    if (!decodeColumns(scan, columns))
        return false;

    leaveStreamAfter(scan, start, size);
    return endMarkerSeen;
}

bool RunModeBase::growRouteChannels(const RecordField::Routes &routes, qint64 records,
                                    RecordField::Columns &columns)
{
    columns.clear();
    if (records == 0)
        return true;
    std::vector<SeriesVector *> targets;
    for (const Route &route : routes) {
        if (std::find(targets.begin(), targets.end(), route.target) == targets.end())
            targets.push_back(route.target);
    }
    const auto routesInto = [&routes](const SeriesVector *target) {
        return qint64(std::count_if(routes.begin(), routes.end(),
                                    [target](const Route &route) { return route.target == target; }));
    };
    // Every series first: a channel replaced before a later one failed would hold a whole
    // run's samples unwritten, and the walk that reads the run instead would append to them.
    std::vector<SeriesVector> grown;
    grown.reserve(targets.size());
    const int refused = g_refusedGrowth.load();
    for (const SeriesVector *target : targets) {
        const qint64 size = target->size() + routesInto(target) * records;
        SeriesVector series = int(grown.size()) == refused ? SeriesVector() : SeriesVector::toWrite(size);
        if (series.isEmpty())
            return false;
        grown.push_back(std::move(series));
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        SeriesVector *target = targets[i];
        const qint64 before = target->size();
        if (before > 0)
            std::memcpy(grown[i].data(), target->constData(), size_t(before) * sizeof(double));
        *target = std::move(grown[i]);
        const qint64 step = routesInto(target);
        qint64 lane = 0;
        for (const Route &route : routes) {
            if (route.target == target)
                columns.push_back({route.offset, route.kind, target->data() + before + lane++, step});
        }
    }
    return true;
}

bool RunModeBase::decodeColumns(const MappedRecords &records, const RecordField::Columns &columns,
                                const std::function<void()> &callerFirst)
{
    // Record ranges of a few thousand records, decoded field by field while they sit in cache.
    constexpr qint64 Block = 4096;
    std::atomic<bool> stopped{false};
    const auto decodeRange = [&](const qint64 &first) {
        if (stopped.load(std::memory_order_relaxed))
            return;
        if (first % (16 * Block) == 0 && controller->readAbandoned()) {
            stopped = true;
            return;
        }
        records.forRuns(first, std::min(records.records, first + Block),
                        [&](const uchar *bytes, qint64 record, qint64 count) {
                            for (const Column &column : columns)
                                decodeBlock(column, bytes, records.spacing, record, count);
                        });
    };
    std::vector<qint64> firsts;
    for (qint64 first = 0; first < records.records; first += Block)
        firsts.push_back(first);
    if (callerFirst) {
        // This thread's own work first, while the pool takes the ranges.
        Functions::Jobs blocks;
        for (qint64 first : firsts)
            blocks.emplace_back([&decodeRange, first] { decodeRange(first); });
        Functions::runJobs(blocks, true, 0, callerFirst);
    } else if (firsts.size() > 1) {
        QtConcurrent::blockingMap(firsts, decodeRange);
    } else if (!firsts.empty()) {
        decodeRange(firsts.front());
    }
    return !stopped;
}

void RunModeBase::handOverNotes(int blockSize, bool logPosition)
{
    passNotes(readNotes(blockSize, logPosition));
}

QVariant RunModeBase::readNotes(int blockSize, bool logPosition)
{
    const qint64 position = stream->position();
    if (logPosition)
        qDebug() << "the position before reading the notes" << position;
    read->setNotesOffset(position);
    read->notesBlockSize = blockSize;
    read->dataEndSeen = endMarkerSeen;
    QByteArray block(blockSize, '\0');
    const bool complete = stream->read(block.data(), blockSize);
    // Only a block read whole right behind the end marker may later be rewritten in place.
    read->setNotesBlockComplete(complete && endMarkerSeen);
    if (blockSize == int(sizeof(NotesStruct_v2)))
        return QVariant::fromValue(RunFileRecords::fromBytes<NotesStruct_v2>(block));
    return QVariant::fromValue(RunFileRecords::fromBytes<NotesStruct_v3>(block));
}

void RunModeBase::passNotes(const QVariant &record)
{
    // A replaced or refused read leaves the notes of the run on screen alone.
    if (controller->readAbandoned() || controller->stopFlag())
        return;
    read->setNotesHandedOver(true);
    notes()->readBlock(*read, record);
}

void RunModeBase::addV3Routes(RunStore *c, RecordField::Routes &routes)
{
    using C = ReadHost;
    using K = RecordField::Kind;
    routes.push_back({0, K::Millis, &c->decodeChannel(C::Time)});
    for (int ch = 0; ch < 8; ++ch)
        routes.push_back({4 + 2 * ch, K::UInt16, &c->decodeChannel(C::RawCh1 + ch)});
    addImuGpsRoutes(c, routes, 20, 32);
}

void RunModeBase::addImuGpsRoutes(RunStore *c, RecordField::Routes &routes, int imuOffset, int gpsOffset)
{
    using C = ReadHost;
    using K = RecordField::Kind;
    for (int axis = 0; axis < 6; ++axis)
        routes.push_back({imuOffset + 2 * axis, K::Int16, &c->decodeChannel(C::AccX + axis)});
    routes.push_back({gpsOffset, K::Int32, &c->decodeChannel(C::Latitude)});
    routes.push_back({gpsOffset + 4, K::Int32, &c->decodeChannel(C::Longitude)});
    routes.push_back({gpsOffset + 8, K::Float32, &c->decodeChannel(C::Altitude)});
    routes.push_back({gpsOffset + 12, K::Float32, &c->decodeChannel(C::GpsSpeed)});
}

std::array<bool, 8> RunModeBase::inputsToFeed(const InputTargets &targets) const
{
    std::array<bool, 8> feeds{};
    for (size_t ch = 0; ch < targets.size(); ++ch) {
        SeriesVector *target = targets[ch];
        if (!target)
            continue;
        const bool alone = std::count(targets.begin(), targets.end(), target) == 1;
        const bool bothEmpty =
            target->isEmpty() && read->decodeChannel(ReadHost::RawCh1 + int(ch)).isEmpty();
        feeds[ch] = !(alone && bothEmpty);
    }
    return feeds;
}

void RunModeBase::shareRawInputs(const InputTargets &targets, const std::array<bool, 8> &feeds)
{
    for (size_t ch = 0; ch < targets.size(); ++ch) {
        if (targets[ch] && !feeds[ch])
            *targets[ch] = read->decodeChannel(ReadHost::RawCh1 + int(ch));
    }
}

void RunModeBase::haveSensors(const std::vector<RunSensors::Sensor> &sensors)
{
    for (RunSensors::Sensor sensor : sensors)
        readFacts->markSensor(sensor);
}

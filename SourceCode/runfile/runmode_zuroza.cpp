#include "runfile/runmode_zuroza.h"

#include "runfile/readfacts.h"
#include "runfile/headerdatamanager.h"
#include "core/seriesallocator.h"
#include "runfile/readhost.h"
#include "runfile/runread.h"
#include "runfile/runinformations.h"
#include "runfile/runstream.h"

#include <QIODevice>
#include <QtEndian>
#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {
constexpr quint32 RecordTag = 0xFFFFFFFFu;
constexpr int RecordSize = 44;

// Every filler draw holds it: the fast draws below take the generator's table off it for a
// while, and no draw may land on the table it is parked on meanwhile.
std::mutex &drawMutex()
{
    static std::mutex mutex;
    return mutex;
}

// One filler value from the shared generator; called with drawMutex() held.
quint8 nextFiller()
{
    return quint8(std::rand() % 2 + 1);
}

// The channels a timing device has no sensor for still get one value per record.
int fillerDraw()
{
    const std::lock_guard<std::mutex> lock(drawMutex());
    return nextFiller();
}

#if defined(__GLIBC__)
// glibc's rand() is random() behind a lock: by default an additive feedback generator over a
// table of 31 words, x[i] = x[i - 31] + x[i - 3] (modulo 2^32), drawn as x[i] >> 1. A call per
// value costs more than decoding the whole file, so the table is advanced here: initstate()
// parks the generator on a scratch table and hands back its own (the word before it gives the
// position of the rear index, times 5, plus the table's type), and setstate() returns to it at
// the position written there. The first draws go through rand() and are compared with the
// same draws made here from a copy, table included: a generator that is not this one draws
// every value through rand(). Called with drawMutex() held.
class TableDraws
{
public:
    static constexpr int Types = 5;
    static constexpr int Additive31 = 3;
    static constexpr int Degree = 31;
    static constexpr int Separation = 3;
    static constexpr int Checked = 2 * Degree + 3;

    // Draws out[0..count) as rand() would; false when the generator is not the additive one,
    // with nothing drawn.
    static bool draw(quint8 *out, qint64 count)
    {
        if (count < Checked)
            return false;
        int rear = 0;
        std::array<quint32, Degree> copy{};
        {
            Parked parked;
            if (!parked.additive())
                return false;
            std::memcpy(copy.data(), parked.table(), sizeof copy);
            rear = parked.rear();
        }
        bool same = true;
        for (int k = 0; k < Checked; ++k) {
            const int drawn = std::rand();
            same = same && quint32(drawn) == step(copy.data(), rear);
            out[k] = quint8(drawn % 2 + 1);
        }
        qint64 k = Checked;
        if (same) {
            Parked parked;
            if (parked.additive() && parked.rear() == rear
                && std::memcmp(copy.data(), parked.table(), sizeof copy) == 0) {
                quint32 *table = parked.table();
                for (; k < count; ++k)
                    out[k] = quint8((step(table, rear) & 1u) + 1u);
                parked.setRear(rear);
            }
        }
        for (; k < count; ++k)
            out[k] = nextFiller();
        return true;
    }

private:
    // The value of one draw from table at rear, which moves on.
    static quint32 step(quint32 *table, int &rear)
    {
        int front = rear + Separation;
        if (front >= Degree)
            front -= Degree;
        const quint32 value = table[front] += table[rear];
        if (++rear == Degree)
            rear = 0;
        return value >> 1;
    }

    // The generator on a scratch table while this lives; its own table is free to be read and
    // advanced meanwhile, and is taken up again at the position set.
    class Parked
    {
    public:
        Parked() : m_home(reinterpret_cast<qint32 *>(initstate(1, m_scratch, sizeof m_scratch))) {}
        ~Parked()
        {
            if (m_home)
                setstate(reinterpret_cast<char *>(m_home));
        }
        Parked(const Parked &) = delete;
        Parked &operator=(const Parked &) = delete;

        bool additive() const
        {
            return m_home && m_home[0] >= 0 && m_home[0] % Types == Additive31 && m_home[0] / Types < Degree;
        }
        int rear() const { return m_home[0] / Types; }
        void setRear(int rear) { m_home[0] = rear * Types + Additive31; }
        quint32 *table() const { return reinterpret_cast<quint32 *>(m_home + 1); }

    private:
        alignas(qint32) char m_scratch[128];
        qint32 *m_home;
    };
};
#endif

double fillerValue()
{
    return double(fillerDraw());
}

using C = ReadHost;
// The channels a timing device has no sensor for, in the order the walk draws their values,
// record by record.
constexpr int FillerChannels[] = {C::Suspension1, C::Suspension1 + 1, C::Brake1, C::Brake1 + 1};
// The channels a record feeds.
constexpr int FedChannels[] = {C::Time,     C::Suspension1, C::Suspension1 + 1, C::Brake1,      C::Brake1 + 1,
                               C::Speed1,   C::AccX,        C::AccX + 1,        C::AccX + 2,    C::AccX + 3,
                               C::AccX + 4, C::AccX + 5,    C::Latitude,        C::Longitude,   C::Altitude,
                               C::GpsSpeed, C::ExternalTrigger, C::HeartRate,   C::CyclingPower, C::Cadence};
} // namespace

RunMode_Zuroza::RunMode_Zuroza(RunStream *stream, ReadHost *controller)
    : QObject(nullptr)
    , RunModeBase(stream, controller)
{
}

void RunMode_Zuroza::decode()
{
    read->presetZuroza();
    const int generation = fwVersion();
    if (generation == RunInformations_NS::ZurozaV1_0 || generation == RunInformations_NS::ZurozaV1_1)
        readRecords();
}

void RunMode_Zuroza::readRecords()
{
    using C = ReadHost;
    using RecordField::float32;
    using RecordField::number;
    RunRead *c = read;
    const HeaderValues &header = headerValues();
    c->setImuChip(header.hardwareVersion == 1.0 ? QStringLiteral("MPU6050") : QStringLiteral("LSM6DSO"));

    // The records mapped and decoded side by side where the file allows it, walked otherwise.
    const qint64 start = stream->position();
    std::vector<int> sizesBefore;
    for (int channel : FedChannels)
        sizesBefore.push_back(c->decodeChannel(channel).size());
    bool decoded = false;
    if (useMappedRest([&](const uchar *data, qint64 size) { decoded = decodeMapped(data, size); })
        == MappedRest::Lost) {
        // The file shrank while it was read: read it again as the file it has become.
        for (size_t i = 0; i < sizesBefore.size(); ++i)
            c->decodeChannel(FedChannels[i]).resize(sizesBefore[i]);
        stream->seek(start);
        decoded = false;
    }

    uchar tagBytes[4];
    uchar record[RecordSize];
    if (!decoded)
        c->recordsCut = false;
    while (!decoded && !stream->atEnd()) {
        // Records follow one another to the end of the file: a few bytes left over are the
        // start of one the file cuts short.
        const qint64 at = stream->position();
        if (!stream->read(reinterpret_cast<char *>(tagBytes), 4)) {
            c->recordsCut = stream->device() && at >= 0 && at < stream->device()->size();
            break;
        }
        m_tag = qFromLittleEndian<quint32>(tagBytes);
        if (m_tag != RecordTag)
            continue;
        // A record cut short by the end of the file is dropped whole.
        if (!stream->read(reinterpret_cast<char *>(record), RecordSize)) {
            c->recordsCut = true;
            break;
        }
        c->decodeChannel(C::Time).append(number<quint32>(record, 0) / 1000.0);
        for (int channel : FillerChannels)
            c->decodeChannel(channel).append(fillerValue());
        c->decodeChannel(C::Speed1).append(float32(record, 32));
        for (int axis = 0; axis < 6; ++axis)
            c->decodeChannel(C::AccX + axis).append(number<qint16>(record, 4 + 2 * axis));
        c->decodeChannel(C::Latitude).append(number<qint32>(record, 16));
        c->decodeChannel(C::Longitude).append(number<qint32>(record, 20));
        c->decodeChannel(C::Altitude).append(float32(record, 24));
        c->decodeChannel(C::GpsSpeed).append(float32(record, 28));
        c->decodeChannel(C::ExternalTrigger).append(number<qint8>(record, 36));
        c->decodeChannel(C::HeartRate).append(number<quint8>(record, 37));
        c->decodeChannel(C::CyclingPower).append(number<quint16>(record, 38));
        c->decodeChannel(C::Cadence).append(number<quint16>(record, 40));
    }

    readFacts->setProductName(QStringLiteral("PELDRIN-0"));

    using S = RunSensors;
    readFacts->markSensor(S::Suspension1, false);
    readFacts->markSensor(S::Suspension2, false);
    readFacts->markSensor(S::Brake1, false);
    readFacts->markSensor(S::Brake2, false);
    readFacts->markSensor(S::InternalImu);
    readFacts->markSensor(S::Gps);
    if (header.speedSensor)
        readFacts->markSensor(S::WheelSpeed1);
    if (fwVersion() == RunInformations_NS::ZurozaV1_1) {
        if (header.heartRateSensor != 0)
            readFacts->markSensor(S::HeartRate);
        if (header.powerSensor != 0) {
            readFacts->markSensor(S::CyclingPower);
            readFacts->markSensor(S::Cadence);
        }
    }
}

void RunMode_Zuroza::drawFillers(quint8 *out, qint64 count)
{
    const std::lock_guard<std::mutex> lock(drawMutex());
#if defined(__GLIBC__)
    if (TableDraws::draw(out, count))
        return;
#endif
    for (qint64 k = 0; k < count; ++k)
        out[k] = nextFiller();
}

bool RunMode_Zuroza::decodeMapped(const uchar *data, qint64 size)
{
    RunRead *c = read;
    const qint64 start = stream->position();
    // Where the walk finds its records: 32-bit words up to a record tag, then the record,
    // dropped whole when the end of the file cuts it.
    const MappedRecords records = scanMappedRecords(data, size, RecordSize, 4);
    // A read given up decodes nothing more: its samples are not taken over.
    if (records.abandoned)
        return true;
    c->recordsCut = records.cutShort;
    const qint64 n = records.records;
    // A file that shrank under the scan is read again by the walk: no filler may have been
    // drawn for it, so that the walk draws the very values a read of the shrunk file draws.
    if (mappedRestLost())
        return false;

    // The record's fields, and the fillers as the bytes of their draws, 4 a record.
    using K = RecordField::Kind;
    RecordField::Routes fields{{0, K::UnsignedMillis, &c->decodeChannel(C::Time)},
                               {32, K::Float32, &c->decodeChannel(C::Speed1)}};
    addImuGpsRoutes(c, fields, 4, 16);
    fields.push_back({36, K::Int8, &c->decodeChannel(C::ExternalTrigger)});
    fields.push_back({37, K::UInt8, &c->decodeChannel(C::HeartRate)});
    fields.push_back({38, K::UInt16, &c->decodeChannel(C::CyclingPower)});
    fields.push_back({40, K::UInt16, &c->decodeChannel(C::Cadence)});
    RecordField::Routes routes = fields;
    for (int filler = 0; filler < 4; ++filler)
        routes.push_back({filler, K::UInt8, &c->decodeChannel(FillerChannels[filler])});
    RecordField::Columns columns;
    if (!growRouteChannels(routes, n, columns))
        return false;
    if (n == 0) {
        leaveStreamAfter(records, start, size);
        return true;
    }
    // One route a channel: the columns are the routes, in their order.
    const RecordField::Columns fieldColumns(columns.begin(), columns.begin() + qint64(fields.size()));
    const RecordField::Columns fillerColumns(columns.begin() + qint64(fields.size()), columns.end());

    // The fillers draw from the shared generator in the walk's order, one record after another,
    // into bytes, on this thread (where the walk draws them: a generator may be the thread's
    // own) while the pool decodes the records' fields; the pool widens the draws after.
    std::vector<quint8> drawn(size_t(4 * n));
    decodeColumns(records, fieldColumns, [&drawn] { drawFillers(drawn.data(), qint64(drawn.size())); });
    MappedRecords draws;
    draws.data = drawn.data();
    draws.spacing = 4;
    draws.records = n;
    draws.segments.push_back({0, 0});
    decodeColumns(draws, fillerColumns);
    leaveStreamAfter(records, start, size);
    return true;
}

#include "run/runmode_zuroza.h"

#include "core/chartsvisibmgr.h"
#include "run/readfacts.h"
#include "core/functions.h"
#include "run/headerdatamanager.h"
#include "core/seriesallocator.h"
#include "run/runcontroller.h"
#include "run/runread.h"
#include "run/runinformations.h"
#include "run/runstream.h"

#include <QtConcurrent>
#include <QtEndian>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr quint32 RecordTag = 0xFFFFFFFFu;
constexpr int RecordSize = 44;

// The channels a timing device has no sensor for still get one value per record.
int fillerDraw()
{
    return std::rand() % 2 + 1;
}

double fillerValue()
{
    return double(fillerDraw());
}

using C = RunController;
// The channels a record feeds, in the order the walk appends them: the fillers take their
// values in this order, record by record.
constexpr int FillerChannels[] = {C::Suspension1, C::Suspension1 + 1, C::Brake1, C::Brake1 + 1};
constexpr int FedChannels[] = {C::Time,     C::Suspension1, C::Suspension1 + 1, C::Brake1,      C::Brake1 + 1,
                               C::Speed1,   C::AccX,        C::AccX + 1,        C::AccX + 2,    C::AccX + 3,
                               C::AccX + 4, C::AccX + 5,    C::Latitude,        C::Longitude,   C::Altitude,
                               C::GpsSpeed, C::ExternalTrigger, C::HeartRate,   C::CyclingPower, C::Cadence};
} // namespace

RunMode_Zuroza::RunMode_Zuroza(RunStream *stream, RunController *controller)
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
    using C = RunController;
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
    while (!decoded && !stream->atEnd()) {
        if (!stream->read(reinterpret_cast<char *>(tagBytes), 4))
            break;
        m_tag = qFromLittleEndian<quint32>(tagBytes);
        if (m_tag != RecordTag)
            continue;
        // A record cut short by the end of the file is dropped whole.
        if (!stream->read(reinterpret_cast<char *>(record), RecordSize))
            break;
        c->decodeChannel(C::Time).append(number<quint32>(record, 0) / 1000.0);
        for (int channel : {int(C::Suspension1), C::Suspension1 + 1, int(C::Brake1), C::Brake1 + 1})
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

    using F = ChartsVisibMgr;
    readFacts->setFlag(F::Susp1, false);
    readFacts->setFlag(F::Susp2, false);
    readFacts->setFlag(F::Brake1, false);
    readFacts->setFlag(F::Brake2, false);
    readFacts->setFlag(F::InternalImu, true);
    readFacts->setFlag(F::InternalGPS, true);
    if (header.speedSensor)
        readFacts->setFlag(F::Speed1, true);
    if (fwVersion() == RunInformations_NS::ZurozaV1_1) {
        if (header.heartRateSensor != 0)
            readFacts->setFlag(F::HeartRate, true);
        if (header.powerSensor != 0) {
            readFacts->setFlag(F::CyclingPower, true);
            readFacts->setFlag(F::CyclingCadence, true);
        }
    }
}

bool RunMode_Zuroza::decodeMapped(const uchar *data, qint64 size)
{
    RunRead *c = read;
    const qint64 start = stream->position();
    // Where the walk finds its records: 32-bit words up to a record tag, then the record,
    // dropped whole when the end of the file cuts it.
    MappedRecords records;
    records.data = data;
    records.spacing = 4 + RecordSize;
    qint64 pos = 0;
    qint64 expected = -1;
    while (pos + 4 <= size) {
        const quint32 word = qFromLittleEndian<quint32>(data + pos);
        pos += 4;
        if (word != RecordTag)
            continue;
        if (pos + RecordSize > size)
            break;
        if (pos != expected)
            records.segments.push_back({records.records, pos});
        ++records.records;
        pos += RecordSize;
        expected = pos + 4;
    }
    const qint64 n = records.records;
    // A file that shrank under the scan is read again by the walk: no filler may have been
    // drawn for it, so that the walk draws the very values a read of the shrunk file draws.
    if (mappedRestLost())
        return false;

    // Every channel grows by one sample per record, after what it held before.
    constexpr size_t Fed = sizeof FedChannels / sizeof FedChannels[0];
    std::array<double *, Fed> out{};
    std::vector<SeriesVector> grown;
    for (size_t i = 0; i < Fed; ++i) {
        SeriesVector &channel = c->decodeChannel(FedChannels[i]);
        SeriesVector series = SeriesVector::toWrite(channel.size() + n);
        if (n > 0 && series.isEmpty())
            return false;
        if (!channel.isEmpty())
            std::memcpy(series.data(), channel.constData(), sizeof(double) * size_t(channel.size()));
        grown.push_back(std::move(series));
    }
    for (size_t i = 0; i < Fed; ++i) {
        const int before = c->decodeChannel(FedChannels[i]).size();
        c->decodeChannel(FedChannels[i]) = std::move(grown[i]);
        out[i] = c->decodeChannel(FedChannels[i]).data() + before;
    }
    // The fillers draw from the shared generator in the walk's order, one record after another,
    // into bytes: this thread's part stays the draws alone, and the pool widens them after.
    static_assert(sizeof FillerChannels / sizeof FillerChannels[0] == 4, "four fillers");
    std::vector<quint8> drawn(size_t(4 * n));
    const auto drawFillers = [&drawn] {
        for (quint8 &value : drawn)
            value = quint8(fillerDraw());
    };

    using RecordField::float32;
    using RecordField::number;
    constexpr qint64 Block = 4096;
    Functions::Jobs blocks;
    const auto decodeRange = [&](qint64 first) {
        records.forRuns(first, std::min(n, first + Block), [&](const uchar *bytes, qint64 firstRecord, qint64 count) {
            for (qint64 i = 0; i < count; ++i) {
                const uchar *r = bytes + i * records.spacing;
                const qint64 k = firstRecord + i;
                out[0][k] = number<quint32>(r, 0) / 1000.0;
                out[5][k] = float32(r, 32);
                for (int axis = 0; axis < 6; ++axis)
                    out[size_t(6 + axis)][k] = number<qint16>(r, 4 + 2 * axis);
                out[12][k] = number<qint32>(r, 16);
                out[13][k] = number<qint32>(r, 20);
                out[14][k] = float32(r, 24);
                out[15][k] = float32(r, 28);
                out[16][k] = number<qint8>(r, 36);
                out[17][k] = number<quint8>(r, 37);
                out[18][k] = number<quint16>(r, 38);
                out[19][k] = number<quint16>(r, 40);
            }
        });
    };
    for (qint64 first = 0; first < n; first += Block)
        blocks.emplace_back([&decodeRange, first] { decodeRange(first); });
    // The fillers are drawn on this thread (where the walk draws them: a generator may be the
    // thread's own) while the pool decodes the other channels.
    Functions::runJobs(blocks, true, 0, drawFillers);
    Functions::Jobs widen;
    for (qint64 first = 0; first < n; first += Block) {
        widen.emplace_back([&out, &drawn, first, last = std::min(n, first + Block)] {
            const quint8 *d = drawn.data();
            for (qint64 k = first; k < last; ++k) {
                for (size_t filler = 0; filler < 4; ++filler)
                    out[1 + filler][k] = d[4 * k + qint64(filler)];
            }
        });
    }
    Functions::runJobs(widen);
    leaveStreamAfter(records, start, size);
    return true;
}

/*
 * Shares the work common to the run decoders: mapping sensor ids to channels, walking the data
 * section record by record, and handing over the notes behind it. walkDataSection() first lets
 * refuseOversizedRun() estimate the memory needed, then passes each whole record to the decoder's
 * handler. The stream position and endMarkerSeen carry the result on to readNotes(), which
 * therefore has to run after the walk. A refusal sets the controller's stop flag, and passNotes()
 * checks it before touching the notes.
 */
#include "run/runmodebase.h"

#include "charts/chartsvisibmgr.h"
#include "core/cppuilogic.h"
#include "core/featuresmanager.h"
#include "run/headerdatamanager.h"
#include "run/notes.h"
#include "run/notesrecords.h"
#include "run/fileheaders.h"
#include "run/runcontroller.h"
#include "run/runrecord.h"
#include "run/runheader.h"
#include "run/runinformations.h"
#include "run/runstream.h"

#include "core/userprompts.h"

#include <QDebug>
#include <QIODevice>
#include <QMetaEnum>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <limits>
#include <unistd.h>

namespace {
// Indexed by brake family, in the order in which the sensor ids list the families.
const char *const BrakeKinds[] = {"DIGITAL", "ANALOG", "PRESSURE", "HALTRIVE"};
}

// The controller's run data and header must exist already, because the version, run mode and
// product name are read here. channelMap keeps the addresses of the controller's channels, so
// those vectors may grow or be reassigned but must not move while this object is in use.
RunModeBase::RunModeBase(RunStream *stream, RunController *controller)
    : uiLogic(CppUiLogic::instance())
    , chartsVisibility(ChartsVisibMgr::instance())
    , controller(controller)
    , stream(stream)
{
    using C = RunController;
    channelMap[ProSensorType::Unassigned] = nullptr;
    // The four brake families share the same four channels: BrakeDigital1 + 4 * 2 + 1, the second
    // sensor of the third family, feeds Brake1 + 1.
    for (int i = 0; i < 4; ++i) {
        channelMap[quint16(ProSensorType::Suspension1 + i)] = &controller->channel(C::Suspension1 + i);
        for (int family = 0; family < 4; ++family)
            channelMap[quint16(ProSensorType::BrakeDigital1 + 4 * family + i)] = &controller->channel(C::Brake1 + i);
        channelMap[quint16(ProSensorType::WheelSpeed1 + i)] = &controller->channel(C::Speed1 + i);
        channelMap[quint16(ProSensorType::Steering1 + i)] = &controller->channel(C::Steering1 + i);
    }
    for (int i = 0; i < 8; ++i) {
        channelMap[quint16(ProSensorType::ExtAcc100g1 + i)] = &controller->channel(C::ExtAcc100g1 + i);
        channelMap[quint16(ProSensorType::ExtAcc200g1 + i)] = &controller->channel(C::ExtAcc200g1 + i);
    }
    // These ids are known but have no channel; their samples are dropped like those of an id
    // missing from the map.
    for (quint16 id = 41; id <= 48; ++id)
        channelMap[id] = nullptr;

    const QMetaEnum generations = QMetaEnum::fromType<RunInformations_NS::FwVersion>();
    qInfo().noquote() << "Decoding data : " << QString::fromLatin1(generations.valueToKey(fwVersion()))
                      << headerData()->jolMode() << headerData()->samplingMode();

    // The reset belongs in the constructor, ahead of the flags that configureChannel() and
    // showCharts() switch on while decoding.
    if (runMode() != RunMode::Open)
        controller->resetChartsVisibility(false);
    FeaturesManager::instance()->selectFor(headerData()->primaryProductName());
}

QVector<double> *RunModeBase::storeSlot(quint16 id) const
{
    if (id == ProSensorType::Unassigned)
        return nullptr;
    // Uses find() so that looking up an unknown id adds no entry. The caller gets null for unknown
    // and unassigned ids alike.
    const auto it = channelMap.find(id);
    return it == channelMap.end() ? nullptr : it->second;
}

void RunModeBase::appendSample(quint16 id, double value)
{
    if (QVector<double> *slot = storeSlot(id))
        slot->append(value);
}

// Sensor ids come in consecutive blocks, and each branch subtracts the first id of its block to
// get an index from 0. The branches test only the upper end, so their ascending order is what
// keeps lower ids out.
void RunModeBase::configureChannel(unsigned sensorType)
{
    using C = RunController;
    // The flags of a family are consecutive: the first one plus the index.
    const auto flag = [this](ChartsVisibMgr::Flag first, int index) {
        chartsVisibility->setFlag(ChartsVisibMgr::Flag(first + index), true);
    };
    if (sensorType == ProSensorType::Unassigned) {
        qInfo() << "Nothing to configure (Unassigned)";
    } else if (sensorType <= 4) {
        const int i = int(sensorType) - 1;
        controller->setPresent(C::PresentSusp1 + i);
        controller->addToCount(C::SuspensionCount);
        flag(ChartsVisibMgr::Susp1, i);
    } else if (sensorType <= 20) {
        // Id 14 gives 9 after the subtraction: family 9 / 4 = 2, "PRESSURE", and index 9 % 4 = 1,
        // the second brake. setBrakeSensorKind() is passed the number counted from 1, here 2.
        const int family = (int(sensorType) - 5) / 4;
        const int i = (int(sensorType) - 5) % 4;
        controller->setPresent(C::PresentBrake1 + i);
        controller->addToCount(C::BrakeCount);
        flag(ChartsVisibMgr::Brake1, i);
        controller->runData()->setBrakeSensorKind(i + 1, QString::fromLatin1(BrakeKinds[family]));
    } else if (sensorType <= 24) {
        const int i = int(sensorType) - 21;
        controller->setPresent(C::PresentSpeed1 + i);
        controller->addToCount(C::SpeedCount);
        flag(ChartsVisibMgr::Speed1, i);
    } else if (sensorType <= 32) {
        const int i = int(sensorType) - 25;
        controller->setPresent(C::PresentExtAcc100g1 + i);
        controller->addToCount(C::ExtAcc100gCount);
        flag(ChartsVisibMgr::ExtAcc100g1, i);
    } else if (sensorType <= 40) {
        const int i = int(sensorType) - 33;
        controller->setPresent(C::PresentExtAcc200g1 + i);
        controller->addToCount(C::ExtAcc200gCount);
        flag(ChartsVisibMgr::ExtAcc200g1, i);
    } else if (sensorType == ProSensorType::Steering1) {
        controller->setPresent(C::PresentSteering1);
        controller->addToCount(C::SteeringCount);
        flag(ChartsVisibMgr::Steering1, 0);
    } else if (sensorType > ProSensorType::Last) {
        qWarning() << "Error while configuring the sensor";
    }
    // 41 to 48 and steering 2 to 4 configure nothing.
}

int RunModeBase::fwVersion() const
{
    return controller->fwVersion_E();
}

QString RunModeBase::jolMode() const
{
    return controller->jolMode();
}

RunMode RunModeBase::runMode() const
{
    return controller->runData()->header()->runMode();
}

void RunModeBase::setSuspCount(int count)
{
    controller->runData()->header()->setSuspCount(count);
}

Notes *RunModeBase::notes() const
{
    return controller->runData()->notes();
}

HeaderDataManager *RunModeBase::headerData() const
{
    return controller->runData()->header()->headerData();
}

void RunModeBase::reserveFedChannels(const std::vector<int> &sizesBefore, qint64 records)
{
    // A QVector holds at most INT_MAX bytes; a larger claim is left to the appends to refuse.
    constexpr qint64 MaxSamples = (std::numeric_limits<int>::max() - 64) / qint64(sizeof(double));
    // A channel that did not grow with the first record is not fed by this format and gets no
    // reservation. The sum is formed in 64 bits and narrowed to int only once it is known to be
    // within MaxSamples.
    for (int number = 0; number < RunController::ChannelCount; ++number) {
        QVector<double> &series = controller->channel(number);
        const qint64 wanted = series.size() + records;
        if (series.size() > sizesBefore[size_t(number)] && wanted <= MaxSamples && series.capacity() < wanted)
            series.reserve(int(wanted));
    }
}

namespace {
// Zero means that no budget has been set, and memoryBudget() then asks the system.
std::atomic<qint64> g_memoryBudget{0};
}

qint64 RunModeBase::memoryBudget()
{
    const qint64 set = g_memoryBudget.load();
    if (set > 0)
        return set;
    // This is the installed memory, not what is free at the moment. If the system gives no answer,
    // the budget becomes the largest qint64.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? qint64(pages) * qint64(pageSize) : std::numeric_limits<qint64>::max();
}

void RunModeBase::setMemoryBudget(qint64 bytes)
{
    g_memoryBudget.store(std::max<qint64>(bytes, 0));
}

// Returns true only when the run is refused; otherwise the stream stands where it stood before,
// ready for the walk.
bool RunModeBase::refuseOversizedRun(int recordSize)
{
    QIODevice *device = stream->device();
    const qint64 start = stream->position();
    if (!device || start < 0)
        return false;
    const qint64 spacing = recordSize + 4; // marker word, one further word, the record
    // With 44-byte records the spacing is 48, so 4800 remaining bytes make 100 slots. Zero slots
    // always pass the first budget test, so the probes below have at least one slot.
    const qint64 recordSlots = std::max<qint64>(0, device->size() - start) / spacing;
    const qint64 budget = memoryBudget();
    // Even a file of records only would fit: no need to look closer.
    if (recordSlots * spacing * DecodedBytesPerFileByte <= budget)
        return false;
    // Probes spread over the data section: the share of them that meet a record marker is the
    // share of the record slots that hold a record.
    constexpr qint64 Probes = 256;
    qint64 hits = 0;
    // The probes run from the first slot to the last. The division comes before the multiplication
    // by spacing, so each probe lands on a slot boundary: with 1021 slots, probe 10 reads slot
    // 1020 * 10 / 255 = 40.
    for (qint64 p = 0; p < Probes; ++p) {
        quint16 word = 0;
        if (stream->seek(start + (recordSlots - 1) * p / (Probes - 1) * spacing) && stream->readU16(word)
            && word == DataRecordMarker)
            ++hits;
    }
    // Besides restoring the position, this clears the failed state that a short probe read leaves
    // behind.
    stream->seek(start);
    // The first probe always meets the first record; the others stand for the rest.
    const qint64 records = recordSlots * std::max<qint64>(hits - 1, 0) / (Probes - 1);
    // If all 256 probes hit, the share is 255 / 255 and the need equals the upper bound tested
    // above. If only the first hits, it is 0 and the run passes.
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
    // The decoder carries on after a refused walk; this flag is what makes passNotes() leave the
    // notes alone.
    controller->setStopFlag(true);
    return true;
}

// Returns true only if the end marker was read, which leaves the stream right behind it, where the
// notes are read. The handler gets a pointer into one buffer that the next record overwrites, so
// it must take its values out before returning.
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
    // An upper bound: each record takes at least its own size plus the marker and one further
    // word.
    const qint64 maxRecords = std::max<qint64>(0, left / (recordSize + 4));
    constexpr qint64 FirstReservation = 1 << 16;
    qint64 records = 0;
    qint64 reservedUpTo = 0;
    std::vector<int> sizesBefore(RunController::ChannelCount, 0);
    while (!stream->atEnd()) {
        // The word read next is compared with both markers, so any other value just takes the loop
        // round again.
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
            // Taken just before the first record is handled, so that reserveFedChannels() can tell
            // which channels that record made longer, even if they held samples before.
            if (records == 0) {
                for (int number = 0; number < RunController::ChannelCount; ++number)
                    sizesBefore[size_t(number)] = controller->channel(number).size();
            }
            handler(reinterpret_cast<const uchar *>(record.constData()));
            ++records;
            // The first record reserves for 65536 records, or maxRecords if that is less. Record
            // 65536 raises this to 131072, and so on by doubling until maxRecords is reached.
            if (records >= reservedUpTo && reservedUpTo < maxRecords) {
                reservedUpTo = std::min(maxRecords, std::max(FirstReservation, 2 * records));
                reserveFedChannels(sizesBefore, reservedUpTo - records);
            }
            // A newer open replaces this read: stop soon, whatever is left of the file.
            if (records % 4096 == 0 && controller->readAbandoned())
                break;
        } else if (tag == DataEndMarker) {
            // Stays false if the walk ends through a short read or an abandoned run, and
            // readNotes() then marks the notes block as not complete.
            endMarkerSeen = true;
            break;
        }
    }
    return endMarkerSeen;
}

void RunModeBase::handOverNotes(int blockSize, bool logPosition)
{
    passNotes(readNotes(blockSize, logPosition));
}

QVariant RunModeBase::readNotes(int blockSize, bool logPosition)
{
    // This is -1 if the walk ended in a failed read, and the controller is given that value as the
    // notes offset.
    const qint64 position = stream->position();
    if (logPosition)
        qDebug() << "the position before reading the notes" << position;
    controller->setNotesOffset(position);
    QByteArray block(blockSize, '\0');
    const bool complete = stream->read(block.data(), blockSize);
    // Only a block read whole right behind the end marker may later be rewritten in place.
    controller->setNotesBlockComplete(complete && endMarkerSeen);
    // The block size alone selects the layout: the size of NotesStruct_v2 gives a V2 record, any
    // other size is read as V3. A short block arrives padded with zeros and is still converted.
    if (blockSize == int(sizeof(NotesStruct_v2)))
        return QVariant::fromValue(RunFileRecords::fromBytes<NotesStruct_v2>(block));
    return QVariant::fromValue(RunFileRecords::fromBytes<NotesStruct_v3>(block));
}

void RunModeBase::passNotes(const QVariant &record)
{
    // A replaced or refused read leaves the notes of the run on screen alone.
    if (controller->readAbandoned() || controller->stopFlag())
        return;
    controller->setNotesHandedOver(true);
    notes()->setNotesStruct(record);
}

// Needs 48 readable bytes at r: time at 0, eight input words from 4, six axis words from 20, then
// four 4-byte position values from 32. Each channel named here gains exactly one sample, with a
// raw time of 1500 stored as 1.5.
void RunModeBase::appendV3Record(RunController *c, const uchar *r)
{
    using C = RunController;
    c->channel(C::Time).append(RecordField::number<qint32>(r, 0) / 1000.0);
    for (int ch = 0; ch < 8; ++ch)
        c->channel(C::RawCh1 + ch).append(RecordField::number<quint16>(r, 4 + 2 * ch));
    for (int axis = 0; axis < 6; ++axis)
        c->channel(C::AccX + axis).append(RecordField::number<qint16>(r, 20 + 2 * axis));
    c->channel(C::Latitude).append(RecordField::number<qint32>(r, 32));
    c->channel(C::Longitude).append(RecordField::number<qint32>(r, 36));
    c->channel(C::Altitude).append(RecordField::float32(r, 40));
    c->channel(C::GpsSpeed).append(RecordField::float32(r, 44));
}

// Call this before the walk, while emptiness still shows whether earlier samples exist. False
// means that the input has no target or that shareRawInputs() can supply it afterwards. If inputs
// 2 and 3 name the same channel, both get true, because a whole-series copy could hold only one of
// them.
std::array<bool, 8> RunModeBase::inputsToFeed(const InputTargets &targets) const
{
    std::array<bool, 8> feeds{};
    for (size_t ch = 0; ch < targets.size(); ++ch) {
        QVector<double> *target = targets[ch];
        if (!target)
            continue;
        const bool alone = std::count(targets.begin(), targets.end(), target) == 1;
        const bool bothEmpty =
            target->isEmpty() && controller->channel(RunController::RawCh1 + int(ch)).isEmpty();
        feeds[ch] = !(alone && bothEmpty);
    }
    return feeds;
}

void RunModeBase::shareRawInputs(const InputTargets &targets, const std::array<bool, 8> &feeds)
{
    for (size_t ch = 0; ch < targets.size(); ++ch) {
        // Runs after the walk, once the raw channels are filled. The assignment replaces the whole
        // target, which is why inputsToFeed() insists on an empty one; QVector shares the samples
        // until one side is modified.
        if (targets[ch] && !feeds[ch])
            *targets[ch] = controller->channel(RunController::RawCh1 + int(ch));
    }
}

void RunModeBase::showCharts(const std::vector<ChartsVisibMgr::Flag> &flags)
{
    for (ChartsVisibMgr::Flag flag : flags)
        chartsVisibility->setFlag(flag, true);
    // Emitted once after the whole list, even if the list is empty.
    Q_EMIT chartsVisibility->visibilityChanged();
}

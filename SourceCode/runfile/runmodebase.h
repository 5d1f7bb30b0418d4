#pragma once

#include "core/seriesvector.h"
#include "runfile/runfacts.h"
#include "runfile/runsensors.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QtEndian>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

struct ReadFacts;
class ReadHost;
class RunStream;
class Notes;
struct HeaderValues;
struct RunRead;
class RunStore;

// Sensor-type ids shared by the Z3 ADO header's channel list and the decoders' channel map.
namespace ProSensorType {
enum : quint16 {
    Unassigned = 0,
    Suspension1 = 1,   // .. 4
    BrakeDigital1 = 5, // .. 8
    BrakeAnalog1 = 9,  // .. 12
    BrakePressure1 = 13, // .. 16
    BrakeHaltrive1 = 17, // .. 20
    WheelSpeed1 = 21,  // .. 24
    ExtAcc100g1 = 25,  // .. 32
    ExtAcc200g1 = 33,  // .. 40
    Steering1 = 49,    // .. 52
    Last = 52,
};
}

// Markers of the data section: a record follows 0xFFFF and one further word; 0xF0F0 ends it.
constexpr quint16 DataRecordMarker = 0xFFFF;
constexpr quint16 DataEndMarker = 0xF0F0;

// Sizes of the data records and notes blocks of each unit generation.
constexpr int RecordSizeV2 = 44;
constexpr int RecordSizeV3 = 48;
constexpr int RecordSizePro = 60;
constexpr int NotesSizeV2 = 2010;
constexpr int NotesSizeV3 = 3200;

// Little-endian fields of a data record, as doubles: records are read as raw bytes and every
// field is converted where it is used, so nothing depends on the host's packing.
namespace RecordField {
template<typename T>
inline double number(const uchar *record, int offset)
{
    return double(qFromLittleEndian<T>(record + offset));
}

inline double float32(const uchar *record, int offset)
{
    const quint32 bits = qFromLittleEndian<quint32>(record + offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return double(value);
}

// How a record field becomes a store value: the time in milliseconds becomes seconds (signed
// in the unit's records, unsigned in the timing device's), every other field its plain
// number; One stands for a constant 1.0 the record does not hold.
enum class Kind : quint8 { Millis, UnsignedMillis, Int8, UInt8, Int16, UInt16, Int32, Float32, One };

inline double value(Kind kind, const uchar *record, int offset)
{
    switch (kind) {
    case Kind::Millis:
        return number<qint32>(record, offset) / 1000.0;
    case Kind::UnsignedMillis:
        return number<quint32>(record, offset) / 1000.0;
    case Kind::Int8:
        return number<qint8>(record, offset);
    case Kind::UInt8:
        return number<quint8>(record, offset);
    case Kind::Int16:
        return number<qint16>(record, offset);
    case Kind::UInt16:
        return number<quint16>(record, offset);
    case Kind::Int32:
        return number<qint32>(record, offset);
    case Kind::Float32:
        return float32(record, offset);
    case Kind::One:
        break;
    }
    return 1.0;
}

// One field of a data record and the store channel it is appended to. A record's routes are
// appended in their order, so a channel fed by several routes interleaves them per record.
struct Route
{
    int offset;
    Kind kind;
    SeriesVector *target;
};
using Routes = std::vector<Route>;

// Where a route's samples go in a channel grown for a whole data section: the sample of
// record 0, and the distance between two records' samples (the routes feeding that channel).
struct Column
{
    int offset;
    Kind kind;
    double *out;
    qint64 step;
};
using Columns = std::vector<Column>;
} // namespace RecordField

// Interface and shared state of every run-mode decoder. A decoder serves one read on the
// reader's pool thread: it fills the controller's raw channel store from the data section,
// notes in the read's facts what the run carries and hands the notes block over.
class RunModeBase
{
public:
    RunModeBase(RunStream *stream, ReadHost *controller);
    virtual ~RunModeBase() = default;
    RunModeBase(const RunModeBase &) = delete;
    RunModeBase &operator=(const RunModeBase &) = delete;

    virtual void decode() = 0;
    virtual void decodeV2_0() = 0;
    virtual void decodeV2X() = 0;
    virtual void decodeV3X() = 0;

    // Appends a value to the store channel of a sensor-type id; unknown ids are ignored.
    void appendSample(quint16 id, double value);
    // The store channel a sensor-type id feeds, or null when it feeds none.
    SeriesVector *storeSlot(quint16 id) const;
    // Raises the presence flag, count and chart flag of one sensor type.
    void configureChannel(unsigned sensorType);
    // The brake kind ("DIGITAL", "ANALOG", "PRESSURE", "HALTRIVE") a sensor type names, or
    // an empty text for a type that is no brake.
    static QString brakeKindOf(unsigned sensorType);

    // Memory an open run may need at most, in bytes: the machine's physical memory unless set
    // (tests set a small one; 0 goes back to the machine's).
    static qint64 memoryBudget();
    static void setMemoryBudget(qint64 bytes);
    // Memory an open run needs per byte of its records, estimated: the store and the series
    // every sensor family derives from it.
    static constexpr qint64 DecodedBytesPerFileByte = 10;
    // Whether decodeRecords may decode over record ranges in parallel (the default); off, it
    // walks the records one by one as walkDataSection does. Tests compare the two.
    static bool parallelDecoding();
    static void setParallelDecoding(bool on);
    // Called on the reading thread once the size of the data section to decode is known and
    // before its bytes are read (tests change the file there; null: nothing is called).
    static void setDataSectionSized(std::function<void()> hook);
    // Tests: the series with this index (from 0) among those one read grows for its whole data
    // section cannot be had, as when memory runs short; -1 (the default): every one can.
    static void setRefusedGrowth(int index);

    // Where walkDataSection finds the records of a data section in memory, found without
    // decoding them: runs of records that follow one another at the fixed spacing.
    struct MappedRecords
    {
        struct Segment
        {
            qint64 firstRecord;
            qint64 offset; // of the record's bytes in data
        };
        const uchar *data = nullptr;
        qint64 spacing = 0;
        std::vector<Segment> segments;
        qint64 records = 0;
        qint64 end = 0; // offset after the end marker
        bool endMarker = false;
        bool abandoned = false;
        // The data ends inside a record, or inside the tag or marker before one.
        bool cutShort = false;

        // f(bytes of the first record, its number, count) for each run of records in first..last-1,
        // in order; the records of a run are `spacing` bytes apart.
        template<typename F>
        void forRuns(qint64 first, qint64 last, F &&f) const
        {
            if (first >= last)
                return;
            auto segment = std::upper_bound(segments.begin(), segments.end(), first,
                                            [](qint64 record, const Segment &s) { return record < s.firstRecord; })
                           - 1;
            for (qint64 record = first; record < last; ++segment) {
                const qint64 segmentEnd = segment + 1 == segments.end() ? records : (segment + 1)->firstRecord;
                const qint64 count = std::min(last, segmentEnd) - record;
                f(data + segment->offset + (record - segment->firstRecord) * spacing, record, count);
                record += count;
            }
        }
    };

    int fwVersion() const;
    QString jolMode() const;
    RunMode runMode() const;
    Notes *notes() const;
    // The header values of the file being read.
    const HeaderValues &headerValues() const;

protected:
    // Walks the data section: records of recordSize bytes behind 0xFFFF markers, up to the
    // end marker or the end of the file. Returns true when the end marker was met.
    bool walkDataSection(int recordSize, const std::function<void(const uchar *)> &handler);
    // The walk for a decoder that fills the store: every record's fields go where the routes
    // say. A data section that can be mapped is first scanned for its records, then decoded
    // over record ranges in parallel straight into series of their final size; the result is
    // the walk's to the byte, and so is the stream's state afterwards. A file that shrinks
    // while it is mapped is read again as the file it has become.
    bool decodeRecords(int recordSize, const RecordField::Routes &routes);
    // True when the records the data section holds would, decoded, need more memory than the
    // machine has; the read is then refused with a message and stopped, before any record is
    // read. The records are counted by probing for their markers at the fixed record spacing,
    // so a file padded with filler counts only the records it really holds.
    bool refuseOversizedRun(int recordSize);
    // Gives every store channel that grew past its size in sizesBefore room for this many more.
    void reserveFedChannels(const std::vector<int> &sizesBefore, qint64 records);
    // Stores the notes offset and passes a notes block of blockSize bytes to the notes.
    void handOverNotes(int blockSize, bool logPosition);
    // The two halves of handOverNotes, for a mode that reads more of the file before it
    // hands the notes over: readNotes stores the offset and returns the block as a variant
    // of its record type, passNotes gives it to the run's notes.
    QVariant readNotes(int blockSize, bool logPosition);
    void passNotes(const QVariant &record);
    // The part every V3-layout record shares: time to channel 0, CH1 to CH8 to the raw
    // channels, the internal IMU and the GPS fields.
    static void addV3Routes(RunStore *store, RecordField::Routes &routes);
    // The six internal IMU words (16-bit) at imuOffset, then latitude, longitude (32-bit),
    // altitude and GPS speed (floats) at gpsOffset.
    static void addImuGpsRoutes(RunStore *store, RecordField::Routes &routes, int imuOffset, int gpsOffset);
    // The store channels CH1 to CH8 are wired to (null: not wired). An input whose channel is
    // empty before the read and fed by no other input holds exactly the raw channel's
    // samples: the read leaves it out (false in feeds) and shareRawInputs lets it share the
    // raw channel's data afterwards, so an hour-long run holds those samples once.
    using InputTargets = std::array<SeriesVector *, 8>;
    std::array<bool, 8> inputsToFeed(const InputTargets &targets) const;
    void shareRawInputs(const InputTargets &targets, const std::array<bool, 8> &feeds);
    // The run's suspension count (mirrored into the UI logic for the main run; its setter
    // writes the labels and signals only when the count changes).
    void setSuspCount(int count);
    // Marks sensors the run carries.
    void haveSensors(const std::vector<RunSensors::Sensor> &sensors);

    // The rest of the file from the stream's position, mapped for `use` while a file that
    // shrinks meanwhile cannot fault the read: NotMapped when no mapping could be had (or
    // parallel decoding is off; `use` is not called), Lost when the file shrank while `use`
    // read it (what it read may hold zeros instead of the file's bytes).
    enum class MappedRest { Used, NotMapped, Lost };
    MappedRest useMappedRest(const std::function<void(const uchar *, qint64)> &use);
    // Within useMappedRest: whether the mapping has lost a page to a file that shrank so far.
    bool mappedRestLost() const;
    // The records of the data section mapped at data, size bytes from the stream's position:
    // behind 16-bit markers and one further word up to the end marker (tagBytes 2), or behind
    // 32-bit tags up to the end of the data (tagBytes 4, the timing device's).
    MappedRecords scanMappedRecords(const uchar *data, qint64 size, int recordSize, int tagBytes = 2);
    // Grows every route's channel by its samples of `records` records, after what it held, and
    // says where each route's samples go (the columns of a channel's routes together, the
    // channels in the order of their first route; none when no record). Every new series is
    // had before any channel is replaced: when one cannot be had, false, and every channel
    // stays as it was.
    bool growRouteChannels(const RecordField::Routes &routes, qint64 records, RecordField::Columns &columns);
    // Decodes the records over ranges side by side, field by field, into the grown columns;
    // callerFirst runs on this thread meanwhile. False when a newer open gave the read up.
    bool decodeColumns(const MappedRecords &records, const RecordField::Columns &columns,
                       const std::function<void()> &callerFirst = {});
    // Leaves the stream (and the end-marker state) where walkDataSection would after these records.
    void leaveStreamAfter(const MappedRecords &records, qint64 start, qint64 size);

private:
    // decodeRecords over the data section mapped at data (size bytes from the stream's
    // position); walkInstead when the series cannot be had at their full size at once.
    bool decodeMapped(const uchar *data, qint64 size, int recordSize, const RecordField::Routes &routes,
                      bool &walkInstead);

protected:

    // What the read tells the shared singletons, taken over when the file has loaded.
    ReadFacts *readFacts = nullptr;
    // The read this decoder fills, and the controller that runs it.
    RunRead *read = nullptr;
    ReadHost *controller = nullptr;
    RunStream *stream = nullptr;
    quint16 tag = 0;
    std::map<quint16, SeriesVector *> channelMap;
    // Whether the last walk ended at the end marker (the notes block then follows it).
    bool endMarkerSeen = false;
    // Whether a newer open ends this read early (the default: its run is no longer wanted).
    // A conversion into a file the user named runs to its end instead; the newer read waits.
    bool endsForNewerOpen = true;
    // A newer open replaces this read and it ends early.
    bool readGivenUp() const;

private:
    int mappedGuard = -1; // the guard slot of the mapping useMappedRest lends out

};

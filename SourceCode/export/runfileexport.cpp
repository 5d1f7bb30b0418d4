// The selection of the main run written back as a run file, in the layout of the generation
// that recorded it, so that the reader opens it like a file of the unit.

#include "export/exportrun.h"
#include "export/recordsink.h"

#include "channels/gpsdata.h"
#include "core/cppuilogic.h"
#include "core/globalconstants.h"
#include "runfile/fileheaders.h"
#include "runfile/headerdatamanager.h"
#include "runfile/notes.h"
#include "runfile/notesrecords.h"
#include "runfile/runcontroller.h"
#include "run/rundata.h"
#include "runfile/runheader.h"
#include "runfile/runinformations.h"
#include "runfile/runmodebase.h"

#include <QCoreApplication>

#include <cmath>
#include <functional>
#include <map>
#include <utility>

namespace {
using namespace ExportFields;
using C = RunController;

constexpr int TimingRecordSize = 44;
constexpr quint32 TimingTag = 0xFFFFFFFF;
constexpr double MovingSpeedKmh = 6.0;
constexpr int CustomerPacketBytes = 4 + 246; // head and body
// Largest difference between the customer recording's start and the run's, in seconds, that
// the alignment of the customer sensors takes.
constexpr qint64 LargestCustomerShift = 99;

enum class Layout { V2Float, V2Int, V3, Pro, Timing };

// A sample without a GPS speed (past the series, or not a number) counts as a stop.
bool isMoving(const SeriesVector &gpsSpeed, int i)
{
    return i >= 0 && i < gpsSpeed.size() && gpsSpeed.at(i) >= MovingSpeedKmh;
}

// Which channel the reader of the run type fills from record bytes 20, 22 and 24 of V2 files.
enum class V2Routing { Bike, Car, Quad };

struct Source
{
    const RunController &store;
    V2Routing routing = V2Routing::Bike;

    double at(int channel, int index) const { return store.channel(channel).value(index, 0.0); }
};

void putImu(uchar *r, int offset, const Source &s, int i)
{
    for (int axis = 0; axis < 6; ++axis)
        putInteger<qint16>(r, offset + 2 * axis, s.at(C::AccX + axis, i));
}

void encodeV2(uchar *r, const Source &s, int i, double counter, bool floatCoordinates)
{
    putInteger<qint32>(r, 0, counter);
    putInteger<quint16>(r, 4, s.at(C::Suspension1, i));
    putInteger<quint16>(r, 6, s.at(C::Suspension1 + 1, i));
    putImu(r, 8, s, i);
    switch (s.routing) {
    case V2Routing::Car:
        putInteger<quint16>(r, 20, s.at(C::Suspension1 + 2, i));
        putInteger<quint16>(r, 22, s.at(C::Suspension1 + 3, i));
        break; // byte 24 stays zero
    case V2Routing::Quad:
        putInteger<quint16>(r, 20, s.at(C::Suspension1 + 2, i));
        putInteger<quint16>(r, 22, s.at(C::Brake1, i));
        putInteger<quint16>(r, 24, s.at(C::Brake1 + 1, i));
        break;
    case V2Routing::Bike:
        putInteger<quint16>(r, 20, s.at(C::Brake1, i));
        putInteger<quint16>(r, 22, s.at(C::Brake1 + 1, i));
        putInteger<quint16>(r, 24, s.at(C::Speed1, i));
        break;
    }
    if (floatCoordinates) {
        putFloat32(r, 28, s.at(C::Latitude, i));
        putFloat32(r, 32, s.at(C::Longitude, i));
    } else {
        putInteger<qint32>(r, 28, s.at(C::Latitude, i));
        putInteger<qint32>(r, 32, s.at(C::Longitude, i));
    }
    putFloat32(r, 36, s.at(C::Altitude, i));
    putFloat32(r, 40, s.at(C::GpsSpeed, i));
}

void encodeV3(uchar *r, const Source &s, int i, double counter)
{
    putInteger<qint32>(r, 0, counter);
    for (int ch = 0; ch < 8; ++ch)
        putInteger<quint16>(r, 4 + 2 * ch, s.at(C::RawCh1 + ch, i));
    putImu(r, 20, s, i);
    putInteger<qint32>(r, 32, s.at(C::Latitude, i));
    putInteger<qint32>(r, 36, s.at(C::Longitude, i));
    putFloat32(r, 40, s.at(C::Altitude, i));
    putFloat32(r, 44, s.at(C::GpsSpeed, i));
}

void encodePro(uchar *r, const Source &s, int i, double counter)
{
    encodeV3(r, s, i, counter);
    putInteger<qint8>(r, 48, s.at(C::ExternalTrigger, i));
    putInteger<quint8>(r, 49, s.at(C::HeartRate, i));
    putInteger<quint16>(r, 50, s.at(C::CyclingPower, i));
    putInteger<quint16>(r, 52, s.at(C::Cadence, i));
    qToLittleEndian<quint16>(0xAAAA, r + 54);
    r[56] = 0xBB;
    r[57] = 0xBB;
    r[58] = 0xCC;
    r[59] = 0xCC;
}

void encodeTiming(uchar *r, const Source &s, int i, double time)
{
    putInteger<qint32>(r, 0, time);
    putImu(r, 4, s, i);
    putInteger<qint32>(r, 16, s.at(C::Latitude, i));
    putInteger<qint32>(r, 20, s.at(C::Longitude, i));
    putFloat32(r, 24, s.at(C::Altitude, i));
    putFloat32(r, 28, s.at(C::GpsSpeed, i));
    putFloat32(r, 32, s.at(C::Speed1, i));
    putInteger<qint8>(r, 36, s.at(C::ExternalTrigger, i));
    putInteger<quint8>(r, 37, s.at(C::HeartRate, i));
    putInteger<quint16>(r, 38, s.at(C::CyclingPower, i));
    putInteger<quint16>(r, 40, s.at(C::Cadence, i));
}

int recordSize(Layout layout)
{
    switch (layout) {
    case Layout::V2Float:
    case Layout::V2Int:
        return RecordSizeV2;
    case Layout::V3:
        return RecordSizeV3;
    case Layout::Pro:
        return RecordSizePro;
    case Layout::Timing:
        return TimingRecordSize;
    }
    return 0;
}

// Marker (or tag) and record of sample i; time is the value of the record's time field.
void writeRecord(RecordSink &out, Layout layout, const Source &s, int i, double time, quint16 marker)
{
    uchar *r = out.append(4 + recordSize(layout));
    if (layout == Layout::Timing) {
        qToLittleEndian<quint32>(TimingTag, r);
    } else {
        qToLittleEndian<quint16>(marker, r);
        qToLittleEndian<quint16>(marker, r + 2);
    }
    r += 4;
    switch (layout) {
    case Layout::V2Float:
        encodeV2(r, s, i, time, true);
        break;
    case Layout::V2Int:
        encodeV2(r, s, i, time, false);
        break;
    case Layout::V3:
        encodeV3(r, s, i, time);
        break;
    case Layout::Pro:
        encodePro(r, s, i, time);
        break;
    case Layout::Timing:
        encodeTiming(r, s, i, time);
        break;
    }
}

V2Routing routingOf(const RunData &data)
{
    const RunMode mode = data.header()->runMode();
    if (mode == RunMode::Car)
        return V2Routing::Car;
    if (mode == RunMode::Quad)
        return V2Routing::Quad;
    return V2Routing::Bike;
}

// The car and quad readers take V2 coordinates as integers whatever the firmware; a 2.0 file
// of those modes gets them back as integers, where the reader will look for them.
Layout v2Layout(bool floatFirmware, V2Routing routing)
{
    return floatFirmware && routing == V2Routing::Bike ? Layout::V2Float : Layout::V2Int;
}

// Records of the state's range that pass the filter; the counter advances per record written.
void writeUnitRecords(RecordSink &out, ExportRun::RunFileState &state, const RunData &data, Layout layout,
                      const std::function<bool(int)> &keep = {})
{
    const Source source{*data.controller(), routingOf(data)};
    for (int i = state.start; i < state.end; ++i) {
        if (keep && !keep(i))
            continue;
        state.counter += state.step;
        writeRecord(out, layout, source, i, double(state.counter), state.marker);
    }
}

void writeTrailer(RecordSink &out, const RunData &data, bool v3Notes)
{
    qToLittleEndian<quint16>(DataEndMarker, out.append(2));
    out.append(v3Notes ? RunFileRecords::toBytes(data.notes()->toNotesStructV3())
                       : RunFileRecords::toBytes(data.notes()->toNotesStructV2()));
}

template<typename Header>
void writeHeader(RecordSink &out, const RunData &data)
{
    out.append(RunFileRecords::toBytes(RunFileRecords::fromVariant<Header>(data.controller()->rawHeader())));
}

// Header, the records of the range that pass the filter, end marker and notes block.
template<typename Header>
void writeUnitFile(RecordSink &out, ExportRun::RunFileState &state, const RunData &data, Layout layout,
                   const std::function<bool(int)> &keep = {})
{
    writeHeader<Header>(out, data);
    writeUnitRecords(out, state, data, layout, keep);
    writeTrailer(out, data, layout == Layout::V3 || layout == Layout::Pro);
}
// A customer run goes on behind its notes with the customer header as read and the packets
// of its pressure sensors and external IMUs: those whose time falls in the range, in the order
// of the file. A packet is placed on the run's time as the alignment of the customer sensors
// places its sensor's samples (the sensor's first packet after the recording's start at the
// start difference of the two clocks); a range from the run's start, or to its end, also keeps
// the packets before, or after, it.
void writeCustomerPart(RecordSink &out, const ExportRun::RunFileState &state, const RunData &data)
{
    const RunController &store = *data.controller();
    if (store.customerHeader.isEmpty())
        return;
    out.append(store.customerHeader);
    if (state.start >= state.end)
        return;
    const StoredSeries &time = store.channel(C::Time);
    const int n = time.size();
    const bool fromStart = state.start <= 0;
    const bool toEnd = state.end >= n;
    const double from = fromStart ? 0.0 : time.value(state.start, 0.0);
    const double to = toEnd ? 0.0 : time.value(state.end, 0.0);
    const double recordingStart = double(store.customStartMillis / 1000u);
    const qint64 difference = qint64(store.customStartTime) - store.runStartTime;
    const double shift = difference >= 1 && difference <= LargestCustomerShift ? double(difference) : 0.0;

    const QByteArray &packets = store.customerPackets;
    const auto *bytes = reinterpret_cast<const uchar *>(packets.constData());
    const auto packetTime = [bytes](int at) { return qFromLittleEndian<qint32>(bytes + at + 4) / 1000.0; };
    // A sensor is its packets' kind and id; its first packet after the recording's start.
    std::map<std::pair<uchar, uchar>, double> firstTime;
    for (int at = 0; at + CustomerPacketBytes <= packets.size(); at += CustomerPacketBytes) {
        const double t = packetTime(at);
        if (t > recordingStart)
            firstTime.emplace(std::make_pair(bytes[at + 2], bytes[at + 3]), t);
    }
    for (int at = 0; at + CustomerPacketBytes <= packets.size(); at += CustomerPacketBytes) {
        const auto first = firstTime.find(std::make_pair(bytes[at + 2], bytes[at + 3]));
        const double zero = first != firstTime.end() ? first->second : recordingStart;
        const double t = packetTime(at) - zero + shift;
        if ((fromStart || t >= from) && (toEnd || t < to))
            out.append(packets.mid(at, CustomerPacketBytes));
    }
}
} // namespace

bool ExportRun::refusedAsEmpty(int type, QString *error) const
{
    const QString empty = nothingToKeep(type);
    if (empty.isEmpty())
        return false;
    if (error)
        *error = empty;
    return true;
}

bool ExportRun::startExport(RecordSink &out, QString *error) const
{
    if (m_mainData)
        return out.open(error);
    if (error)
        *error = QCoreApplication::translate("ExportRun", "No run is open.");
    return false;
}

QString ExportRun::nothingToKeep(int type) const
{
    if (!m_mainData || (type != ExportRun_NS::SelectionOnly && type != ExportRun_NS::SelectionWithoutStops))
        return QString();
    const int start = selectionStartIndex();
    const int end = selectionEndIndex();
    if (type == ExportRun_NS::SelectionOnly) {
        if (start < end)
            return QString();
        return QCoreApplication::translate("ExportRun", "The selection holds no sample: there is nothing to keep, "
                                                        "and no file was written.");
    }
    const SeriesVector &gpsSpeed = m_mainData->gpsData()->getFullSpeed();
    for (int i = start; i < end; ++i) {
        if (isMoving(gpsSpeed, i))
            return QString();
    }
    return QCoreApplication::translate("ExportRun", "The selection holds no sample taken while moving (a GPS speed "
                                                    "of %1 km/h or more): there is nothing to keep, and no file was "
                                                    "written.")
        .arg(MovingSpeedKmh);
}

int ExportRun::selectionStartIndex() const
{
    if (!m_mainData)
        return 0;
    const int n = m_mainData->controller()->channel(RunController::Time).size();
    const double start = std::trunc(double(n) * CppUiLogic::instance()->selectionFromAxis());
    return start > 0 ? int(std::min(start, double(n))) : 0;
}

int ExportRun::selectionEndIndex() const
{
    if (!m_mainData)
        return 0;
    const int n = m_mainData->controller()->channel(RunController::Time).size();
    const double end = std::ceil(double(n) * CppUiLogic::instance()->selectionToAxis());
    return end > 0 ? int(std::min(end, double(n))) : 0;
}

ExportRun::RunFileState ExportRun::newRunFileState() const
{
    RunFileState state;
    state.marker = 0xFFFF;
    state.counter = 1;
    // Only the exact text: the counter then runs at the recorded 2 ms per sample.
    state.step = m_mainData && m_mainData->header()->headerData()->samplingRate() == QLatin1String("500") ? 2 : 1;
    state.start = selectionStartIndex();
    state.end = selectionEndIndex();
    return state;
}

void ExportRun::writeRunBodyV20(RecordSink &out, RunFileState &state) const
{
    writeUnitFile<FileHeader_v2>(out, state, *m_mainData, v2Layout(true, routingOf(*m_mainData)));
}

void ExportRun::writeRunBodyV2X(RecordSink &out, RunFileState &state) const
{
    writeUnitFile<FileHeader_v2>(out, state, *m_mainData, Layout::V2Int);
}

void ExportRun::writeRunBodyV3(RecordSink &out, RunFileState &state) const
{
    writeUnitFile<FileHeader_v3>(out, state, *m_mainData, Layout::V3);
}

void ExportRun::writeRunBodyV3Pro(RecordSink &out, RunFileState &state) const
{
    writeUnitFile<FileHeader_v3_Pro>(out, state, *m_mainData, Layout::Pro);
}

void ExportRun::writeRunBodyZuroza(RecordSink &out, RunFileState &state) const
{
    writeHeader<FileHeader_ZUROZA>(out, *m_mainData);
    const Source source{*m_mainData->controller()};
    const SeriesVector &time = m_mainData->controller()->channel(RunController::Time).doublesVector();
    // The recorded time in ms from the run's first sample; no end marker, no notes.
    for (int i = state.start; i < state.end; ++i)
        writeRecord(out, Layout::Timing, source, i, millisecondsOf(sampleAt(time, i)), state.marker);
}

bool ExportRun::writeRunSelection(const QString &path, QString *error)
{
    if (refusedAsEmpty(ExportRun_NS::SelectionOnly, error))
        return false;
    RecordSink out(path);
    if (!startExport(out, error))
        return false;
    RunFileState state = newRunFileState();
    switch (m_mainData->controller()->fwVersion_E()) {
    case RunInformations_NS::V2_0:
        writeRunBodyV20(out, state);
        break;
    case RunInformations_NS::V3_X:
        writeRunBodyV3(out, state);
        break;
    case RunInformations_NS::V3_X_PRO:
        writeRunBodyV3Pro(out, state);
        break;
    case RunInformations_NS::ZurozaV1_0:
    case RunInformations_NS::ZurozaV1_1:
        writeRunBodyZuroza(out, state);
        break;
    default:
        writeRunBodyV2X(out, state);
        break;
    }
    writeCustomerPart(out, state, *m_mainData);
    return out.commit(error);
}

bool ExportRun::writeRunWithoutStops(const QString &path, QString *error)
{
    if (refusedAsEmpty(ExportRun_NS::SelectionWithoutStops, error))
        return false;
    RecordSink out(path);
    if (!startExport(out, error))
        return false;
    const RunData &data = *m_mainData;
    const int generation = data.controller()->fwVersion_E();
    const bool timingDevice = CppUiLogic::instance()->deviceType() == RunInformations_NS::Zuroza;

    RunFileState state = newRunFileState();
    const SeriesVector &gpsSpeed = data.gpsData()->getFullSpeed();
    const auto moving = [&gpsSpeed](int i) { return isMoving(gpsSpeed, i); };

    if (timingDevice) {
        writeHeader<FileHeader_ZUROZA>(out, data);
        state.counter = 1;
        state.step = 50;
        writeUnitRecords(out, state, data, Layout::Timing, moving);
        return out.commit(error);
    }
    if (generation == RunInformations_NS::V3_X_PRO)
        writeUnitFile<FileHeader_v3_Pro>(out, state, data, Layout::Pro, moving);
    else if (generation == RunInformations_NS::V3_X)
        writeUnitFile<FileHeader_v3>(out, state, data, Layout::V3, moving);
    else
        writeUnitFile<FileHeader_v2>(out, state, data,
                                     generation == RunInformations_NS::V2_0 ? v2Layout(true, routingOf(data))
                                                                            : Layout::V2Int,
                                     moving);
    writeCustomerPart(out, state, data);
    return out.commit(error);
}

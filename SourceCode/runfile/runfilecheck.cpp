#include "runfile/runfilecheck.h"

#include "runfile/fileheaders.h"
#include "runfile/runinformations.h"
#include "runfile/runmodebase.h"

#include <QtEndian>

#include <algorithm>

namespace {
constexpr int CheckModelBytes = 44;
// A record of the open mode's V2 layout is longer than a V2 run's.
constexpr int CheckOpenRecordSizeV2 = 52;
constexpr int CheckCustomerPartBytes = 1 + int(sizeof(FileHeaderCalderun)); // separator, customer header
constexpr int CheckPacketBodyBytes = 246;
constexpr uchar CheckPacketMark = 0xFD;
constexpr quint32 CheckTimingTag = 0xFFFFFFFF;
constexpr int CheckTimingRecordBytes = 44;
} // namespace

RunFileCheck::RunFileCheck(const QString &suffix)
{
    if (suffix == QLatin1String(".jol"))
        m_kind = Kind::Unit;
    else if (suffix == QLatin1String(".jolV"))
        m_kind = Kind::Customer;
    else if (suffix == QLatin1String(".jolOpen"))
        m_kind = Kind::Open;
    else if (suffix == QLatin1String(".chr"))
        m_kind = Kind::Timing;
    else
        m_kind = Kind::Unknown;
    if (m_kind == Kind::Unknown)
        begin(Stage::Done, 0, false);
    else
        begin(Stage::Model, CheckModelBytes, true);
}

void RunFileCheck::begin(Stage stage, qint64 bytes, bool keep)
{
    m_stage = stage;
    m_need = bytes;
    m_keep = keep;
    m_item.clear();
    if (stage != Stage::Done && bytes == 0)
        complete(QByteArray());
}

void RunFileCheck::add(const char *data, qint64 size)
{
    while (size > 0 && m_stage != Stage::Done) {
        const qint64 n = std::min(size, m_need);
        if (m_keep)
            m_item.append(data, int(n));
        data += n;
        size -= n;
        m_need -= n;
        if (m_need == 0) {
            const QByteArray item = m_item; // the next item starts in a cleared buffer
            complete(item);
        }
    }
}

// The header's model: the layout of the records and notes a decoder of this kind reads, or
// nothing to judge.
void RunFileCheck::takeModel(const QByteArray &item)
{
    using namespace RunInformations_NS;
    const RunFileRecords::HeaderRecord header = RunFileRecords::recogniseHeader(item);
    const bool timing = header.deviceType == Zuroza;
    const int generation = header.fwVersion;
    // Each decoder walks the records of its own layout; one that reads nothing of this
    // header's generation leaves nothing to judge.
    switch (m_kind) {
    case Kind::Unit:
    case Kind::Open:
        if (timing) {
            m_kind = Kind::Unknown;
        } else {
            m_recordSize = generation == V3_X_PRO ? RecordSizePro
                           : generation == V3_X   ? RecordSizeV3
                           : m_kind == Kind::Open ? CheckOpenRecordSizeV2
                                                  : RecordSizeV2;
            m_notesSize = generation == V3_X || generation == V3_X_PRO ? NotesSizeV3 : NotesSizeV2;
        }
        break;
    case Kind::Customer:
        // Read as a V2 run whatever its header says.
        m_recordSize = RecordSizeV2;
        m_notesSize = NotesSizeV2;
        break;
    case Kind::Timing:
        if (!timing)
            m_kind = Kind::Unknown;
        break;
    case Kind::Unknown:
        break;
    }
    begin(Stage::HeaderRest, header.dataOffset - CheckModelBytes, false);
}

// Whether a packet head is one of a sensor the customer header names.
bool RunFileCheck::namesSensor(const uchar *bytes) const
{
    bool named = false;
    if (bytes[0] == CheckPacketMark && bytes[1] == CheckPacketMark) {
        if (bytes[2] == 1)
            named = bytes[3] == m_pressureIds[0] || bytes[3] == m_pressureIds[1];
        else if (bytes[2] == 0)
            named = bytes[3] == m_imuIds[0] || bytes[3] == m_imuIds[1];
    }
    return named;
}

void RunFileCheck::complete(const QByteArray &item)
{
    using namespace RunInformations_NS;
    const uchar *bytes = reinterpret_cast<const uchar *>(item.constData());
    switch (m_stage) {
    case Stage::Model:
        takeModel(item);
        return;
    case Stage::HeaderRest:
        if (m_kind == Kind::Unknown)
            begin(Stage::Done, 0, false);
        else if (m_kind == Kind::Timing)
            begin(Stage::Tag, 4, true);
        else
            begin(Stage::Word, 2, true);
        return;
    case Stage::Word: {
        const quint16 word = qFromLittleEndian<quint16>(bytes);
        if (word == DataRecordMarker)
            begin(Stage::Record, 2 + m_recordSize, false);
        else if (word == DataEndMarker && m_kind == Kind::Open)
            begin(Stage::Done, 0, false);
        else if (word == DataEndMarker)
            begin(Stage::Notes, m_notesSize, false);
        else
            begin(Stage::Word, 2, true);
        return;
    }
    case Stage::Record:
        begin(Stage::Word, 2, true);
        return;
    case Stage::Notes:
        if (m_kind == Kind::Customer)
            begin(Stage::CustomerHeader, CheckCustomerPartBytes, true);
        else
            begin(Stage::Done, 0, false);
        return;
    case Stage::CustomerHeader: {
        const FileHeaderCalderun customer = RunFileRecords::fromBytes<FileHeaderCalderun>(item.mid(1));
        m_pressureIds[0] = customer.idPressureSensor1;
        m_pressureIds[1] = customer.idPressureSensor2;
        m_imuIds[0] = customer.idImuSensor1;
        m_imuIds[1] = customer.idImuSensor2;
        begin(Stage::PacketHead, 4, true);
        return;
    }
    case Stage::PacketHead: {
        // As the decoder scans: a head of a sensor the customer header names is followed by its
        // body; anything else is passed over four bytes at a time.
        if (namesSensor(bytes))
            begin(Stage::PacketBody, CheckPacketBodyBytes, false);
        else
            begin(Stage::PacketHead, 4, true);
        return;
    }
    case Stage::PacketBody:
        begin(Stage::PacketHead, 4, true);
        return;
    case Stage::Tag:
        if (qFromLittleEndian<quint32>(bytes) == CheckTimingTag)
            begin(Stage::TimingRecord, CheckTimingRecordBytes, false);
        else
            begin(Stage::Tag, 4, true);
        return;
    case Stage::TimingRecord:
        begin(Stage::Tag, 4, true);
        return;
    case Stage::Done:
        return;
    }
}

RunFileCheck::Verdict RunFileCheck::finish() const
{
    // Bytes of the item under way: how far into it the file ended.
    const bool started = m_keep ? !m_item.isEmpty() : true;
    switch (m_stage) {
    case Stage::Model:
    case Stage::HeaderRest:
        return Verdict::HeaderCut;
    case Stage::Word:
        // The data section of a unit file ends at its end marker, never at the end of the file.
        return Verdict::RecordsCut;
    case Stage::Record:
        return Verdict::RecordsCut;
    case Stage::Notes:
        return Verdict::NotesCut;
    case Stage::CustomerHeader:
    case Stage::PacketBody:
        return Verdict::PacketsCut;
    case Stage::PacketHead:
        // Unnamed packets are passed over four bytes at a time, so a whole stream may end in a
        // few bytes that form no head; a packet's own head cut short is a cut packet.
        return started && uchar(m_item.at(0)) == CheckPacketMark ? Verdict::PacketsCut : Verdict::Whole;
    case Stage::Tag:
        // A timing device writes tagged records back to back.
        return started ? Verdict::RecordsCut : Verdict::Whole;
    case Stage::TimingRecord:
        return Verdict::RecordsCut;
    case Stage::Done:
        return Verdict::Whole;
    }
    return Verdict::Whole;
}

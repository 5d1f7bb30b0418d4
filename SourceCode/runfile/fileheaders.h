#pragma once

#include "runfile/runinformations.h"

#include <QByteArray>
#include <QMetaType>
#include <QVariant>

#include <cstddef>
#include <cstring>
#include <type_traits>

class QIODevice;

// Header records at the start of a run file, one per unit generation, and the header of
// the customer build. They are the file's bytes as they are: packed, little-endian numbers,
// text fields of UTF-8 ended by a NUL within the field (see runfile/recordtext.h). Reading a
// record means starting from its default value and copying the file's bytes over it, so
// a record read from a file is written back unchanged, reserved bytes included.
//
// Default construction writes the fillers and default-valued fields the unit writes and
// zero everywhere else.

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN,
              "run-file records are mapped onto the file's little-endian bytes");

#pragma pack(push, 1)

// V2 units. The model identifier is not part of this record; it starts with the date.
struct FileHeader_v2
{
    quint16 gpsYear = 0;
    quint8 gpsMonth = 0;
    quint8 gpsDay = 0;
    quint8 gpsHour = 0;
    quint8 gpsMinute = 0;
    quint8 gpsSecond = 0;
    quint8 filler7 = 0xFF;
    quint32 serialNumber = 0;
    char firmwareVersion[10] = {};
    char jolMode[10] = {};
    char samplingRate[10] = {};
    char samplingMode[20] = {};
    qint16 unused62 = -1;
    qint32 unused64 = -1;
};

// V3 units ("KORVEN-V3", "KORVEN-V3-LITE", "KORVEN-V3-2CONN").
struct FileHeader_v3
{
    char deviceModel[44] = {};
    char customerId[44] = {};
    char deviceName[44] = {};
    char jolMode[10] = {};
    char samplingRate[10] = {};
    char samplingMode[24] = {};
    double hardwareVersion = 0.0;
    double firmwareVersion = 0.0;
    quint32 serialNumber = 0;
    float batteryVoltage = 0.0f;
    quint8 autoPause = 0;
    quint8 reserved201[1] = {};
    qint16 imuCalibFactor[6] = {}; // acceleration X, Y, Z, angular rate X, Y, Z
    quint16 calibrationCh[8] = {};
    quint16 gpsYear = 0;
    quint8 gpsMonth = 0;
    quint8 gpsDay = 0;
    quint8 gpsHour = 0;
    quint8 gpsMinute = 0;
    quint8 gpsSecond = 0;
    quint8 reserved237[1] = {};
    quint16 gpsMillis = 0;
    qint16 unused240 = -1;
    quint8 reserved242[6] = {};
};

// Z3 ADO units ("KORVEN-V3-PRO-3CONN", "-5CONN", "-8CONN"); bytes 0 to 175 as in V3.
struct FileHeader_v3_Pro
{
    char deviceModel[44] = {};
    char customerId[44] = {};
    char deviceName[44] = {};
    char jolMode[10] = {};
    char samplingRate[10] = {};
    char samplingMode[24] = {};
    quint8 reserved176[42] = {};
    quint8 filler218[6] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    double hardwareVersion = 0.0;
    double firmwareVersion = 0.0;
    quint32 serialNumber = 0;
    float batteryVoltage = 0.0f;
    quint8 filler248 = 0xAA;
    quint8 autoPause = 0;
    qint16 imuCalibFactor[6] = {};
    quint8 filler262 = 0xAA;
    quint8 reserved263[24] = {};
    quint8 filler287 = 0xAA;
    quint8 reserved288[2] = {};
    quint16 sensorType[8] = {}; // ProSensorType id of inputs CH1 to CH8
    quint16 calibrationCh[8] = {};
    quint8 filler322[6] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    quint8 reserved328[64] = {};
    quint8 filler392 = 0xAA;
    quint8 heartRateSensor = 0;
    quint8 reserved394[6] = {};
    quint8 filler400 = 0xAA;
    quint8 powerSensor = 0;
    quint8 reserved402[6] = {};
    quint8 filler408 = 0xAA;
    quint8 reserved409[7] = {};
    quint8 filler416 = 0xAA;
    quint8 reserved417[7] = {};
    quint16 gpsYear = 0;
    quint8 gpsMonth = 0;
    quint8 gpsDay = 0;
    quint8 gpsHour = 0;
    quint8 gpsMinute = 0;
    quint8 gpsSecond = 0;
    quint8 filler431 = 0xAA;
    quint16 gpsMillis = 0;
    quint8 reserved434[1] = {};
    quint8 filler435 = 0xAA;
    quint16 sequence436[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    quint8 filler466[14] = {0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC,
                            0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC};
};

// The timing device ("PELDRIN-0").
struct FileHeader_ZUROZA
{
    char deviceModel[44] = {};
    char customerId[44] = {};
    char deviceName[44] = {};
    char userName[88] = {};
    quint8 lapType = 0;
    quint8 speedSensor = 0;
    quint8 externalTrigger = 0;
    char externalTriggerId[44] = {};
    quint8 filler267[5] = {0xFD, 0xFD, 0xFD, 0xFD, 0xFD};
    double wheelSize = 0.0;
    double hardwareVersion = 0.0;
    double firmwareVersion = 0.0;
    quint32 serialNumber = 0;
    quint16 gpsYear = 0;
    quint8 gpsMonth = 0;
    quint8 gpsDay = 0;
    quint8 gpsHour = 0;
    quint8 gpsMinute = 0;
    quint8 gpsSecond = 0;
    quint8 filler307 = 0xFD;
    quint16 gpsMillis = 0;
    qint16 imuCalibFactor[6] = {};
    char imuOrientationFront[8] = {};
    char imuOrientationTop[8] = {};
    char imuOrientationRight[8] = {};
    quint8 predefinedOrientation = 0;
    quint8 fileHasBeenModified = 0;
    quint8 heartRateSensor = 0;
    quint8 powerSensor = 0;
    quint8 filler350[2] = {0xFD, 0xFD};
};

// Customer build CALDERUN: read after the V2 notes block of such a file.
struct FileHeaderCalderun
{
    char deviceModel[44] = {};
    char deviceName[44] = {};
    double hardwareVersion = 0.0;
    double firmwareVersion = 0.0;
    quint8 idPressureSensor1 = 0;
    quint8 idPressureSensor2 = 0;
    quint8 idImuSensor1 = 0;
    quint8 idImuSensor2 = 0;
    quint32 serialNumber = 0;
    quint16 year = 0;
    quint8 month = 0;
    quint8 day = 0;
    quint8 hour = 0;
    quint8 minute = 0;
    quint8 second = 0;
    quint8 reserved119[1] = {};
    quint32 startingMillis = 0;
    quint8 filler124 = 0xFF;
    quint8 reserved125[3] = {};
};

#pragma pack(pop)

#define JOL_CHECK_FIELD(Record, field, offset)                                                     \
    static_assert(offsetof(Record, field) == (offset), #Record "::" #field " is not at " #offset)

static_assert(sizeof(FileHeader_v2) == 68, "FileHeader_v2 is 68 bytes");
JOL_CHECK_FIELD(FileHeader_v2, filler7, 7);
JOL_CHECK_FIELD(FileHeader_v2, serialNumber, 8);
JOL_CHECK_FIELD(FileHeader_v2, firmwareVersion, 12);
JOL_CHECK_FIELD(FileHeader_v2, jolMode, 22);
JOL_CHECK_FIELD(FileHeader_v2, samplingRate, 32);
JOL_CHECK_FIELD(FileHeader_v2, samplingMode, 42);
JOL_CHECK_FIELD(FileHeader_v2, unused62, 62);
JOL_CHECK_FIELD(FileHeader_v2, unused64, 64);

static_assert(sizeof(FileHeader_v3) == 248, "FileHeader_v3 is 248 bytes");
JOL_CHECK_FIELD(FileHeader_v3, customerId, 44);
JOL_CHECK_FIELD(FileHeader_v3, deviceName, 88);
JOL_CHECK_FIELD(FileHeader_v3, jolMode, 132);
JOL_CHECK_FIELD(FileHeader_v3, samplingRate, 142);
JOL_CHECK_FIELD(FileHeader_v3, samplingMode, 152);
JOL_CHECK_FIELD(FileHeader_v3, hardwareVersion, 176);
JOL_CHECK_FIELD(FileHeader_v3, firmwareVersion, 184);
JOL_CHECK_FIELD(FileHeader_v3, serialNumber, 192);
JOL_CHECK_FIELD(FileHeader_v3, batteryVoltage, 196);
JOL_CHECK_FIELD(FileHeader_v3, autoPause, 200);
JOL_CHECK_FIELD(FileHeader_v3, imuCalibFactor, 202);
JOL_CHECK_FIELD(FileHeader_v3, calibrationCh, 214);
JOL_CHECK_FIELD(FileHeader_v3, gpsYear, 230);
JOL_CHECK_FIELD(FileHeader_v3, gpsMonth, 232);
JOL_CHECK_FIELD(FileHeader_v3, gpsSecond, 236);
JOL_CHECK_FIELD(FileHeader_v3, gpsMillis, 238);
JOL_CHECK_FIELD(FileHeader_v3, unused240, 240);
JOL_CHECK_FIELD(FileHeader_v3, reserved242, 242);

static_assert(sizeof(FileHeader_v3_Pro) == 480, "FileHeader_v3_Pro is 480 bytes");
JOL_CHECK_FIELD(FileHeader_v3_Pro, customerId, 44);
JOL_CHECK_FIELD(FileHeader_v3_Pro, deviceName, 88);
JOL_CHECK_FIELD(FileHeader_v3_Pro, jolMode, 132);
JOL_CHECK_FIELD(FileHeader_v3_Pro, samplingRate, 142);
JOL_CHECK_FIELD(FileHeader_v3_Pro, samplingMode, 152);
JOL_CHECK_FIELD(FileHeader_v3_Pro, reserved176, 176);
JOL_CHECK_FIELD(FileHeader_v3_Pro, filler218, 218);
JOL_CHECK_FIELD(FileHeader_v3_Pro, hardwareVersion, 224);
JOL_CHECK_FIELD(FileHeader_v3_Pro, firmwareVersion, 232);
JOL_CHECK_FIELD(FileHeader_v3_Pro, serialNumber, 240);
JOL_CHECK_FIELD(FileHeader_v3_Pro, batteryVoltage, 244);
JOL_CHECK_FIELD(FileHeader_v3_Pro, filler248, 248);
JOL_CHECK_FIELD(FileHeader_v3_Pro, autoPause, 249);
JOL_CHECK_FIELD(FileHeader_v3_Pro, imuCalibFactor, 250);
JOL_CHECK_FIELD(FileHeader_v3_Pro, filler262, 262);
JOL_CHECK_FIELD(FileHeader_v3_Pro, filler287, 287);
JOL_CHECK_FIELD(FileHeader_v3_Pro, sensorType, 290);
JOL_CHECK_FIELD(FileHeader_v3_Pro, calibrationCh, 306);
JOL_CHECK_FIELD(FileHeader_v3_Pro, filler322, 322);
JOL_CHECK_FIELD(FileHeader_v3_Pro, reserved328, 328);
JOL_CHECK_FIELD(FileHeader_v3_Pro, filler392, 392);
JOL_CHECK_FIELD(FileHeader_v3_Pro, heartRateSensor, 393);
JOL_CHECK_FIELD(FileHeader_v3_Pro, filler400, 400);
JOL_CHECK_FIELD(FileHeader_v3_Pro, powerSensor, 401);
JOL_CHECK_FIELD(FileHeader_v3_Pro, filler408, 408);
JOL_CHECK_FIELD(FileHeader_v3_Pro, filler416, 416);
JOL_CHECK_FIELD(FileHeader_v3_Pro, gpsYear, 424);
JOL_CHECK_FIELD(FileHeader_v3_Pro, gpsSecond, 430);
JOL_CHECK_FIELD(FileHeader_v3_Pro, filler431, 431);
JOL_CHECK_FIELD(FileHeader_v3_Pro, gpsMillis, 432);
JOL_CHECK_FIELD(FileHeader_v3_Pro, filler435, 435);
JOL_CHECK_FIELD(FileHeader_v3_Pro, sequence436, 436);
JOL_CHECK_FIELD(FileHeader_v3_Pro, filler466, 466);

static_assert(sizeof(FileHeader_ZUROZA) == 352, "FileHeader_ZUROZA is 352 bytes");
JOL_CHECK_FIELD(FileHeader_ZUROZA, customerId, 44);
JOL_CHECK_FIELD(FileHeader_ZUROZA, deviceName, 88);
JOL_CHECK_FIELD(FileHeader_ZUROZA, userName, 132);
JOL_CHECK_FIELD(FileHeader_ZUROZA, lapType, 220);
JOL_CHECK_FIELD(FileHeader_ZUROZA, speedSensor, 221);
JOL_CHECK_FIELD(FileHeader_ZUROZA, externalTrigger, 222);
JOL_CHECK_FIELD(FileHeader_ZUROZA, externalTriggerId, 223);
JOL_CHECK_FIELD(FileHeader_ZUROZA, filler267, 267);
JOL_CHECK_FIELD(FileHeader_ZUROZA, wheelSize, 272);
JOL_CHECK_FIELD(FileHeader_ZUROZA, hardwareVersion, 280);
JOL_CHECK_FIELD(FileHeader_ZUROZA, firmwareVersion, 288);
JOL_CHECK_FIELD(FileHeader_ZUROZA, serialNumber, 296);
JOL_CHECK_FIELD(FileHeader_ZUROZA, gpsYear, 300);
JOL_CHECK_FIELD(FileHeader_ZUROZA, gpsSecond, 306);
JOL_CHECK_FIELD(FileHeader_ZUROZA, filler307, 307);
JOL_CHECK_FIELD(FileHeader_ZUROZA, gpsMillis, 308);
JOL_CHECK_FIELD(FileHeader_ZUROZA, imuCalibFactor, 310);
JOL_CHECK_FIELD(FileHeader_ZUROZA, imuOrientationFront, 322);
JOL_CHECK_FIELD(FileHeader_ZUROZA, imuOrientationTop, 330);
JOL_CHECK_FIELD(FileHeader_ZUROZA, imuOrientationRight, 338);
JOL_CHECK_FIELD(FileHeader_ZUROZA, predefinedOrientation, 346);
JOL_CHECK_FIELD(FileHeader_ZUROZA, fileHasBeenModified, 347);
JOL_CHECK_FIELD(FileHeader_ZUROZA, heartRateSensor, 348);
JOL_CHECK_FIELD(FileHeader_ZUROZA, powerSensor, 349);
JOL_CHECK_FIELD(FileHeader_ZUROZA, filler350, 350);

static_assert(sizeof(FileHeaderCalderun) == 128, "FileHeaderCalderun is 128 bytes");
JOL_CHECK_FIELD(FileHeaderCalderun, deviceName, 44);
JOL_CHECK_FIELD(FileHeaderCalderun, hardwareVersion, 88);
JOL_CHECK_FIELD(FileHeaderCalderun, firmwareVersion, 96);
JOL_CHECK_FIELD(FileHeaderCalderun, idPressureSensor1, 104);
JOL_CHECK_FIELD(FileHeaderCalderun, idImuSensor2, 107);
JOL_CHECK_FIELD(FileHeaderCalderun, serialNumber, 108);
JOL_CHECK_FIELD(FileHeaderCalderun, year, 112);
JOL_CHECK_FIELD(FileHeaderCalderun, second, 118);
JOL_CHECK_FIELD(FileHeaderCalderun, startingMillis, 120);
JOL_CHECK_FIELD(FileHeaderCalderun, filler124, 124);
JOL_CHECK_FIELD(FileHeaderCalderun, reserved125, 125);

Q_DECLARE_METATYPE(FileHeader_v2)
Q_DECLARE_METATYPE(FileHeader_v3)
Q_DECLARE_METATYPE(FileHeader_v3_Pro)
Q_DECLARE_METATYPE(FileHeader_ZUROZA)
Q_DECLARE_METATYPE(FileHeaderCalderun)

// Byte-level access shared by every record type (the header records and the notes blocks).
namespace RunFileRecords {

template<typename Record>
constexpr void checkRecord()
{
    static_assert(std::is_trivially_copyable<Record>::value, "records are copied by bytes");
    static_assert(std::alignment_of<Record>::value == 1, "records are packed");
}

// The record's bytes as they go into a file.
template<typename Record>
QByteArray toBytes(const Record &record)
{
    checkRecord<Record>();
    return QByteArray(reinterpret_cast<const char *>(&record), int(sizeof(Record)));
}

// A record from the first bytes of data; bytes that data does not have keep their default.
template<typename Record>
Record fromBytes(const QByteArray &data)
{
    checkRecord<Record>();
    Record record;
    const std::size_t available = data.size() < 0 ? 0 : std::size_t(data.size());
    std::memcpy(&record, data.constData(), available < sizeof(Record) ? available : sizeof(Record));
    return record;
}

// Reads the record at the device's position over its default value. Returns the number of
// bytes that were there (less than the record's size at the end of a short file).
qint64 readBytes(QIODevice &device, char *target, qint64 size);

template<typename Record>
Record read(QIODevice &device, qint64 *bytesRead = nullptr)
{
    checkRecord<Record>();
    Record record;
    const qint64 got = readBytes(device, reinterpret_cast<char *>(&record), qint64(sizeof(Record)));
    if (bytesRead)
        *bytesRead = got;
    return record;
}

// A record out of a QVariant: its bytes when it holds that type, else the variant's
// conversion to it, else the default record.
template<typename Record>
Record fromVariant(const QVariant &value)
{
    const int type = qMetaTypeId<Record>();
    if (value.userType() == type)
        return *static_cast<const Record *>(value.constData());
    QVariant converted = value;
    if (converted.convert(type))
        return *static_cast<const Record *>(converted.constData());
    return Record();
}

// The unit model identifier at the start of a file: the UTF-8 text before the first NUL of
// its first 44 bytes (bytes the file does not have count as NUL).
QString modelText(const QByteArray &firstBytes);

// What the start of a run file says about it.
struct HeaderRecord
{
    RunInformations_NS::DeviceType deviceType = RunInformations_NS::Telemetry;
    RunInformations_NS::FwVersion fwVersion = RunInformations_NS::V2_X;
    QVariant record;      // FileHeader_v2, FileHeader_v3, FileHeader_v3_Pro or FileHeader_ZUROZA
    qint64 dataOffset = 0; // first byte of the data section: the record's size
    qint64 bytesRead = 0;  // less than dataOffset when the file is shorter than its record
};

// Recognises the record kind by the model identifier and reads it from the start of the
// device; leaves the position after the bytes read.
HeaderRecord readHeaderRecord(QIODevice &device);

// Generation and device type of header bytes as they start a file.
HeaderRecord recogniseHeader(const QByteArray &fileStart);

} // namespace RunFileRecords

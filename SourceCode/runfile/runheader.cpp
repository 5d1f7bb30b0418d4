/*
 * Decodes a raw header record into HeaderValues by firmware generation and puts them into the
 * header data object of a run. Data arrives on two paths: setHeader and loadHeader decode a record
 * here, while takeOverRead receives values a read has already prepared. Beside the header data,
 * the suspension count and brakes type are kept under m_factsLock, and facts() joins both sources
 * into one RunFacts. The setters pass changes on to the UI logic when mirroring is on; loadHeader,
 * loadSuspCount and takeOverRead do not, and mirrorIntoUiLogic passes on the run type and
 * suspension count separately.
 */
#include "runfile/runheader.h"

#include "core/functions.h"
#include "runfile/fileheaders.h"
#include "runfile/headerdatamanager.h"
#include "runfile/readhost.h"
#include "runfile/recordtext.h"
#include "runfile/runrecord.h"
#include "runfile/runread.h"

#include <cstring>

namespace {

// The copy helpers are templates because the record structs share field names but no base type; a
// record lacking one of the fields fails to compile rather than leaving a value unset.
template<typename Record>
void copyIdentity(const Record &record, HeaderValues &values)
{
    values.primaryProductName = RecordText::read(record.deviceModel);
    values.secondaryProductName = RecordText::read(record.customerId);
    values.deviceName = RecordText::read(record.deviceName);
}

// Not used for the ZUROZA record, whose mode and sampling mode valuesOf sets to fixed texts.
template<typename Record>
void copySampling(const Record &record, HeaderValues &values)
{
    values.jolMode = RecordText::read(record.jolMode);
    values.samplingRate = RecordText::read(record.samplingRate);
    values.samplingMode = RecordText::read(record.samplingMode);
}

// Going through quint32 keeps a serial number with its top bit set positive: 0xFFFFFFFF becomes
// "4294967295", not "-1". V2 records do not come here, as their firmware version is text that has
// to be parsed.
template<typename Record>
void copyVersions(const Record &record, HeaderValues &values)
{
    values.hardwareVersion = record.hardwareVersion;
    values.firmwareVersion = record.firmwareVersion;
    values.serialNumber = QString::number(quint32(record.serialNumber));
}

// The array order is fixed: accelerometer X, Y, Z at 0 to 2, then gyroscope X, Y, Z at 3 to 5.
template<typename Record>
void copyImuFactors(const Record &record, HeaderValues &values)
{
    values.imuCalibFactorAccX = record.imuCalibFactor[0];
    values.imuCalibFactorAccY = record.imuCalibFactor[1];
    values.imuCalibFactorAccZ = record.imuCalibFactor[2];
    values.imuCalibFactorGyroX = record.imuCalibFactor[3];
    values.imuCalibFactorGyroY = record.imuCalibFactor[4];
    values.imuCalibFactorGyroZ = record.imuCalibFactor[5];
}

// Channel numbers start at 1 and the array at 0, so channel n is read from index n - 1.
template<typename Record>
void copyCalibrations(const Record &record, HeaderValues &values)
{
    values.calibrationCh1 = record.calibrationCh[0];
    values.calibrationCh2 = record.calibrationCh[1];
    values.calibrationCh3 = record.calibrationCh[2];
    values.calibrationCh4 = record.calibrationCh[3];
    values.calibrationCh5 = record.calibrationCh[4];
    values.calibrationCh6 = record.calibrationCh[5];
    values.calibrationCh7 = record.calibrationCh[6];
    values.calibrationCh8 = record.calibrationCh[7];
}

// Run start; the milliseconds only reach the time text.
template<typename Record>
void copyStart(const Record &record, uint millis, HeaderValues &values)
{
    values.gpsYear = record.gpsYear;
    values.gpsMonth = record.gpsMonth;
    values.gpsDay = record.gpsDay;
    values.gpsHour = record.gpsHour;
    values.gpsMinute = record.gpsMinute;
    values.gpsSecond = record.gpsSecond;
    // Both texts are built from the fields assigned just above, so they must come after them.
    values.fullDate = Functions::formatDate(int(values.gpsYear), int(values.gpsMonth), int(values.gpsDay));
    values.fullTime = Functions::formatTimeUtc(int(values.gpsHour), int(values.gpsMinute),
                                               int(values.gpsSecond), int(millis));
}

} // namespace

RunHeader::RunHeader(QObject *parent, RunRecord *run)
    : QObject(parent)
    , m_runData(run)
    , m_headerData(new HeaderDataManager(this))
{
}

HeaderDataManager *RunHeader::headerData() const
{
    return m_headerData;
}

void RunHeader::setHeaderData(HeaderDataManager *headerData)
{
    // Setting the object already held emits nothing.
    if (m_headerData == headerData)
        return;
    m_headerData = headerData;
    Q_EMIT headerDataChanged();
}

void RunHeader::setHeader(const QVariant &record)
{
    // The generation comes from the run's controller, so it must be set there before this overload
    // is called; without a run, -1 is passed.
    const int fwVersion = m_runData ? m_runData->controller()->fwVersion_E() : -1;
    setHeader(record, fwVersion);
}

void RunHeader::setHeader(const QVariant &record, int fwVersion)
{
    loadHeader(record, fwVersion);
    // The run type is read back from the header data, so this has to follow loadHeader or the UI
    // logic would get the previous run's mode. Without header data it gets an empty text.
    if (m_mirrorsUiLogic && m_mirror)
        m_mirror->mirrorRunType(m_headerData ? m_headerData->jolMode() : QString());
}

void RunHeader::loadHeader(const QVariant &record, int fwVersion)
{
    if (m_headerData)
        m_headerData->replaceValues(valuesOf(record, fwVersion));
    // Emitted although the object stays the same and only its values were replaced, so listeners
    // know to read them again.
    Q_EMIT headerDataChanged();
}

HeaderValues RunHeader::valuesOf(const QVariant &record, int fwVersion)
{
    using namespace RunInformations_NS;
    using RunFileRecords::fromVariant;

    // Every read starts from the values at construction: what this record kind does not
    // carry must not be left over from an earlier run.
    HeaderValues values;
    // The generation alone selects the struct the bytes are read as. A version not listed here
    // yields the values as constructed.
    switch (fwVersion) {
    case V2_0:
    case V2_X:
        fromHeaderV2(fromVariant<FileHeader_v2>(record), values);
        break;
    case V3_X:
        fromHeaderV3(fromVariant<FileHeader_v3>(record), values);
        break;
    case V3_X_PRO:
        fromHeaderV3Pro(fromVariant<FileHeader_v3_Pro>(record), values);
        break;
    case ZurozaV1_0:
    case ZurozaV1_1:
        fromHeaderZuroza(fromVariant<FileHeader_ZUROZA>(record), values);
        // fromHeaderZuroza fills neither of these two, and facts() derives the run mode from
        // jolMode, so such a run counts as RunMode::Mtb.
        values.jolMode = QStringLiteral("MTB");
        values.samplingMode = QStringLiteral("DIGITAL");
        break;
    default:
        break;
    }
    return values;
}

void RunHeader::takeOverRead(const RunRead &read)
{
    {
        // The lock is held for the count alone and released before the signal below, because a
        // slot may call facts() or suspCount(), which take the same lock.
        QMutexLocker lock(&m_factsLock);
        m_suspCount = read.suspCount;
    }
    if (m_headerData) {
        m_headerData->replaceValues(read.header);
        if (read.calderun)
            m_headerData->setCalderun(new Calderun);
    }
    Q_EMIT headerDataChanged();
}

RunFacts RunHeader::facts() const
{
    RunFacts facts;
    {
        QMutexLocker lock(&m_factsLock);
        facts.suspCount = m_suspCount;
        facts.brakesType = m_brakesType;
    }
    // Mode and rate are derived from the header texts on every call, so they follow a replaced
    // header with no cached copy to update. Without header data they keep the RunFacts defaults,
    // None and 1000 Hz.
    if (m_headerData) {
        facts.mode = runModeFromText(m_headerData->jolMode());
        facts.samplingRate = samplingRateFromText(m_headerData->samplingRate());
    }
    return facts;
}

RunMode RunHeader::runMode() const
{
    return m_headerData ? runModeFromText(m_headerData->jolMode()) : RunMode::None;
}

int RunHeader::suspCount() const
{
    QMutexLocker lock(&m_factsLock);
    return m_suspCount;
}

void RunHeader::setSuspCount(int count)
{
    {
        QMutexLocker lock(&m_factsLock);
        m_suspCount = count;
    }
    // The UI logic's setter emits only on a change and recomputes the suspension labels with it.
    if (m_mirrorsUiLogic && m_mirror)
        m_mirror->mirrorSuspCount(count);
}

// Stores the count without telling the UI logic, unlike setSuspCount; mirrorIntoUiLogic can pass
// it on later.
void RunHeader::loadSuspCount(int count)
{
    QMutexLocker lock(&m_factsLock);
    m_suspCount = count;
}

void RunHeader::mirrorIntoUiLogic()
{
    if (!m_mirrorsUiLogic || !m_mirror)
        return;
    if (m_headerData)
        m_mirror->mirrorRunType(m_headerData->jolMode());
    // suspCount() takes m_factsLock itself, so the lock must not be held here.
    m_mirror->mirrorSuspCount(suspCount());
}

void RunHeader::setBrakesType(const QString &type)
{
    {
        QMutexLocker lock(&m_factsLock);
        m_brakesType = type;
    }
    // Called after the lock is released and the text stored, so facts() already returns the new
    // type if the mirror asks for it.
    if (m_mirrorsUiLogic && m_mirror)
        m_mirror->mirrorBrakesType(type);
}

void RunHeader::fromHeaderV2(const FileHeader_v2 &record, HeaderValues &values)
{
    // One byte longer than the field and zeroed, so the text is terminated even when the record
    // fills all its bytes.
    char firmware[sizeof record.firmwareVersion + 1] = {};
    std::memcpy(firmware, record.firmwareVersion, sizeof record.firmwareVersion);
    values.firmwareVersion = Functions::parseFirmwareVersion(firmware);
    values.serialNumber = QString::number(quint32(record.serialNumber));
    copySampling(record, values);
    copyStart(record, 0, values);
}

void RunHeader::fromHeaderV3(const FileHeader_v3 &record, HeaderValues &values)
{
    copyIdentity(record, values);
    copySampling(record, values);
    copyVersions(record, values);
    values.batteryVoltage = record.batteryVoltage;
    values.autoPause = record.autoPause;
    copyImuFactors(record, values);
    copyCalibrations(record, values);
    copyStart(record, record.gpsMillis, values);
}

// Fills what fromHeaderV3 does, plus the heart rate and power sensor fields.
void RunHeader::fromHeaderV3Pro(const FileHeader_v3_Pro &record, HeaderValues &values)
{
    copyIdentity(record, values);
    copySampling(record, values);
    copyVersions(record, values);
    values.batteryVoltage = record.batteryVoltage;
    values.autoPause = record.autoPause;
    copyImuFactors(record, values);
    copyCalibrations(record, values);
    values.heartRateSensor = record.heartRateSensor;
    values.powerSensor = record.powerSensor;
    copyStart(record, record.gpsMillis, values);
}

void RunHeader::fromHeaderZuroza(const FileHeader_ZUROZA &record, HeaderValues &values)
{
    copyIdentity(record, values);
    copyVersions(record, values);
    values.userName = RecordText::read(record.userName);
    values.lapType = record.lapType;
    // The flags are stored as numbers; any value but 0 counts as set, so 2 is true as well.
    values.speedSensor = record.speedSensor != 0;
    values.externalTrigger = record.externalTrigger != 0;
    values.externalTriggerID = RecordText::read(record.externalTriggerId);
    values.wheelSize = record.wheelSize;
    copyImuFactors(record, values);
    values.imuOrientationFront = RecordText::read(record.imuOrientationFront);
    values.imuOrientationTop = RecordText::read(record.imuOrientationTop);
    values.imuOrientationRight = RecordText::read(record.imuOrientationRight);
    values.predefinedOrientation = record.predefinedOrientation;
    values.heartRateSensor = record.heartRateSensor;
    values.powerSensor = record.powerSensor;
    values.fileHasBeenModified = record.fileHasBeenModified;
    copyStart(record, record.gpsMillis, values);
}

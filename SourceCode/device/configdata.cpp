/*
 * Turns the unit's JSON configuration into property values and those values back into the text of
 * a configuration command. Reading comes first: fromJson settles the firmware generation and the
 * product name, and the later choice of form rests on both. missingMembers makes the same decision
 * from the raw answer without storing anything, so an incomplete answer can be refused before it
 * changes any state. The key lists there, the reads in readV3 and the items added by the three
 * query builders describe the same protocol and have to be changed together.
 */
#include "device/configdata.h"

#include "core/functions.h"
#include "core/globalconstants.h"
#include "device/bikeriderdata.h"
#include "device/unitlink.h"
#include "device/unitvalues.h"
#include "runfile/runinformations.h"

#include <QDebug>
#include <QJsonValue>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantMap>

using namespace RunInformations_NS;
using Functions::hexToInt;
using Functions::proChannelCount;
using Functions::toHex4;

namespace {

// Sensor-type codes of the connectors: 0 unassigned, 1 to 53 a channel.
constexpr int kSensorTypeCount = 54;

// The position in this table is the indexData that imuOrientationDataModel hands out, so
// reordering it renumbers the options. The spelling has to equal the orientation texts of the
// document, because selection is an exact comparison.
const char *const kImuAxes[] = {"-X", "X", "-Y", "Y", "-Z", "Z"};

// The firmware version member: text converted to a number, or the number itself.
double versionValue(const QJsonValue &v)
{
    // An absent member, or text that is no plain number such as "3.3.1", gives 0, which falls in
    // neither generation range. The text "3.10" becomes 3.1, so this value serves for range tests
    // and not for ordering minor versions.
    return v.isString() ? v.toString().toDouble() : v.toDouble();
}

// Keeps major and minor apart for compareFwVersion. Text is passed on untouched, so "3.10" does
// not collapse to 3.1 as it does in versionValue.
FirmwareVersion versionParts(const QJsonValue &v)
{
    if (v.isString())
        return FirmwareVersion::fromText(v.toString());
    // Twelve significant digits hide the binary rounding of a double: 3.3 is printed as "3.3" and
    // not as a long fraction that would spoil the minor number.
    if (v.isDouble())
        return FirmwareVersion::fromText(QString::number(v.toDouble(), 'g', 12));
    return FirmwareVersion();
}

// The text fields of all three commands pass through here before they enter a QUrlQuery; numbers,
// connector codes and fixed words are added directly.
QString userValue(const QString &typed)
{
    return UnitValues::queryValue(typed);
}

} // namespace

// The device is held as a plain pointer, not owned, and used without a null check, so it has to be
// valid for as long as this object is used.
ConfigData::ConfigData(UnitLink *device, QObject *parent)
    : QObject(parent)
    , m_device(device)
{
}

int ConfigData::samplingRateIdx() const
{
    return SamplingRates.indexOf(m_samplingRate);
}

int ConfigData::samplingModeIdx() const
{
    return SamplingModes.indexOf(m_samplingMode);
}

void ConfigData::setSamplingRateIdx(int index)
{
    if (index < 0 || index >= SamplingRates.size())
        return;
    m_samplingRate = SamplingRates.at(index);
    Q_EMIT samplingRateChanged();
}

void ConfigData::setSamplingModeIdx(int index)
{
    if (index < 0 || index >= SamplingModes.size())
        return;
    m_samplingMode = SamplingModes.at(index);
    Q_EMIT samplingModeChanged();
}

// The order matters: version and product name are stored before the generation is derived from
// them, and the generation before readV3 is chosen.
void ConfigData::fromJson(const QJsonObject &config)
{
    using namespace UnitValues;
    setSerialNbr(number(config, QStringLiteral("serialNumber")));
    const QJsonValue fw = config.value(QStringLiteral("fwVersion"));
    setFwVersion(versionValue(fw));
    m_firmware = versionParts(fw);
    setDeviceName(text(config, QStringLiteral("Device_Name")));

    const double version = m_fwVersion;
    // The ranges are half open: 2.9 is V2, 3.0 is already V3, and 4.0 belongs to neither.
    const bool v2 = version >= 2 && version < 3;
    // For a V2 unit the name is fixed here, whatever primaryProductName the document carries.
    setPrimaryProdName(v2 ? QStringLiteral("KORVEN-V2") : text(config, QStringLiteral("primaryProductName")));
    if (v2)
        m_device->setFwVersion_E(V2_X);
    else if (version >= 3 && version < 4)
        m_device->setFwVersion_E(DeviceModelsV3Pro.contains(m_primaryProdName) ? V3_X_PRO : V3_X);
    // Any other version (a NaN included) keeps the generation of the previous document.

    setJolMode(text(config, QStringLiteral("JOL_Mode")));
    setSamplingRate(text(config, QStringLiteral("Sampling_Rate")));
    setSamplingMode(text(config, QStringLiteral("Sampling_Mode")));
    setAP_password(text(config, QStringLiteral("AP_password")));
    setConnectToWifi(text(config, QStringLiteral("connect_W")));
    setW_SSID(text(config, QStringLiteral("W_SSID")));
    setW_password(text(config, QStringLiteral("W_password")));
    setBattLevel(integer(config, QStringLiteral("Battery_voltage")));
    updateSuspCounter();

    // Read back from the device instead of being taken from the version, since a version outside
    // both ranges leaves the earlier generation standing, and that may still be a V3 one.
    const int generation = m_device->fwVersion_E();
    if (generation == V3_X || generation == V3_X_PRO)
        readV3(config, generation == V3_X_PRO);

    // The indexes are computed from the texts on request and have no stored value to compare, so
    // both signals go out after each read, changed or not.
    Q_EMIT samplingRateIdxChanged();
    Q_EMIT samplingModeIdxChanged();
}

QStringList ConfigData::missingMembers(const QJsonObject &config) const
{
    // The generation and model the reader would settle on decide which form is written back.
    const double version = versionValue(config.value(QStringLiteral("fwVersion")));
    // These ranges and the V2 product name have to stay in step with fromJson; otherwise the check
    // would cover a different form from the one later written.
    const bool v2 = version >= 2 && version < 3;
    const bool v3 = version >= 3 && version < 4;
    const QString product =
        v2 ? QStringLiteral("KORVEN-V2") : UnitValues::text(config, QStringLiteral("primaryProductName"));
    // Starts from the generation already known, so an unrecognised version is checked against the
    // form that fromJson would leave in force.
    int generation = m_device->fwVersion_E();
    if (v2)
        generation = V2_X;
    else if (v3)
        generation = DeviceModelsV3Pro.contains(product) ? V3_X_PRO : V3_X;

    // These two names and AP_password below are written by all three commands, so they are
    // required of every unit.
    QStringList keys {QStringLiteral("Device_Name"), QStringLiteral("JOL_Mode")};
    // The model chooses the form of a V3 unit.
    if (v3)
        keys << QStringLiteral("primaryProductName");
    if (generation == V3_X_PRO) {
        keys << QStringLiteral("secondaryProductName") << QStringLiteral("Sampling_Rate")
             << QStringLiteral("Sampling_Mode");
        // Connectors beyond the model's count are not read, and keep their codes.
        const int count = proChannelCount(product);
        // Same steps as connectorsInUse, but taken from the answer's product, because
        // m_sensorsCount still describes the previous document. A count of 4 asks for sensorCh1 to
        // sensorCh5, a count of 6 for all eight.
        const int connectors = count > 5 ? 8 : count > 3 ? 5 : 3;
        for (int ch = 1; ch <= connectors; ++ch)
            keys << QStringLiteral("sensorCh%1").arg(ch);
        keys << QStringLiteral("autoPause") << QStringLiteral("lapType") << QStringLiteral("externalTrigger")
             << QStringLiteral("externalTriggerID") << QStringLiteral("externalTriggerPassword")
             << QStringLiteral("hrSensor") << QStringLiteral("powerSensor") << QStringLiteral("imuOrientationFront")
             << QStringLiteral("imuOrientationTop") << QStringLiteral("imuOrientationRight");
    } else if (product == QLatin1String("KORVEN-V3-2CONN")) {
        // The two-connector form carries no sampling rate or mode, so their absence is no reason
        // to refuse the answer.
        keys << QStringLiteral("autoPause");
    } else {
        // What remains matches the items of toConfigQueryOld.
        keys << QStringLiteral("Sampling_Rate") << QStringLiteral("Sampling_Mode");
    }
    keys << QStringLiteral("AP_password");

    QStringList missing;
    for (const QString &key : qAsConst(keys)) {
        // An absent key yields an undefined value, which is distinct from an explicit null. An
        // empty text, a zero or a false counts as present.
        const QJsonValue value = config.value(key);
        if (value.isUndefined() || value.isNull())
            missing << key;
    }
    return missing;
}

// Relies on m_primaryProdName being set already. With pro false it stops after the calibration and
// autoPause, and the PRO fields keep the values they had.
void ConfigData::readV3(const QJsonObject &config, bool pro)
{
    using namespace UnitValues;
    // Any other product name leaves channelsCount as it was.
    if (m_primaryProdName == QLatin1String("KORVEN-V3"))
        setChannelsCount(5);
    else if (m_primaryProdName == QLatin1String("KORVEN-V3-LITE"))
        setChannelsCount(3);
    // The document numbers channels from 1 and the accessors from 0, so calibrationCh1 goes to
    // position 0. All eight are read whatever the model.
    for (int ch = 0; ch < 8; ++ch)
        setCalibCh(ch, integer(config, QStringLiteral("calibrationCh%1").arg(ch + 1)));
    setAutoPause(integer(config, QStringLiteral("autoPause")));
    if (!pro)
        return;

    setSecondaryProdName(text(config, QStringLiteral("secondaryProductName")));
    setLapType(integer(config, QStringLiteral("lapType")));
    // Has to come before the connector loop, whose bound connectorsInUse derives from this count.
    setSensorsCount(proChannelCount(m_primaryProdName));
    // Connectors beyond the model's count keep their previous codes.
    for (int ch = 0; ch < connectorsInUse(); ++ch)
        setSensorCh(ch, hexToInt(text(config, QStringLiteral("sensorCh%1").arg(ch + 1))));
    setImuCalibrationAccX(integer(config, QStringLiteral("imuCalibrationAccX")));
    setImuCalibrationAccY(integer(config, QStringLiteral("imuCalibrationAccY")));
    setImuCalibrationAccZ(integer(config, QStringLiteral("imuCalibrationAccZ")));
    setImuCalibrationGyroX(integer(config, QStringLiteral("imuCalibrationGyroX")));
    setImuCalibrationGyroY(integer(config, QStringLiteral("imuCalibrationGyroY")));
    setImuCalibrationGyroZ(integer(config, QStringLiteral("imuCalibrationGyroZ")));
    setImuOrientationFront(text(config, QStringLiteral("imuOrientationFront")));
    setImuOrientationTop(text(config, QStringLiteral("imuOrientationTop")));
    setImuOrientationRight(text(config, QStringLiteral("imuOrientationRight")));
    setPredefinedOrientation(integer(config, QStringLiteral("predefinedOrientation")));
    // The unit sends a number; any value other than 0 switches the sensor on, and it is written
    // back as 1.
    setHrSensor(integer(config, QStringLiteral("hrSensor")) != 0);
    setHrSensorID(text(config, QStringLiteral("hrSensorID")));
    setPowerSensor(integer(config, QStringLiteral("powerSensor")) != 0);
    setPowerSensorID(text(config, QStringLiteral("powerSensorID")));
    setExternalTrigger(integer(config, QStringLiteral("externalTrigger")));
    setExternalTriggerID(text(config, QStringLiteral("externalTriggerID")));
    setExternalTriggerPassword(text(config, QStringLiteral("externalTriggerPassword")));
}

// Gives the eight separate fields a position so that loops can walk them. The caller has to keep
// the index within 0 to 7.
int ConfigData::sensorCh(int index) const
{
    const int codes[8] = {m_sensorCh1, m_sensorCh2, m_sensorCh3, m_sensorCh4,
                          m_sensorCh5, m_sensorCh6, m_sensorCh7, m_sensorCh8};
    return codes[index];
}

// Goes through the named setters instead of the fields, so that an assignment by position behaves
// like one made through the property. A position outside 0 to 7 is ignored.
void ConfigData::setSensorCh(int index, int code)
{
    switch (index) {
    case 0: setSensorCh1(code); break;
    case 1: setSensorCh2(code); break;
    case 2: setSensorCh3(code); break;
    case 3: setSensorCh4(code); break;
    case 4: setSensorCh5(code); break;
    case 5: setSensorCh6(code); break;
    case 6: setSensorCh7(code); break;
    case 7: setSensorCh8(code); break;
    default: break;
    }
}

void ConfigData::setCalibCh(int index, int value)
{
    switch (index) {
    case 0: setCalibCh1(value); break;
    case 1: setCalibCh2(value); break;
    case 2: setCalibCh3(value); break;
    case 3: setCalibCh4(value); break;
    case 4: setCalibCh5(value); break;
    case 5: setCalibCh6(value); break;
    case 6: setCalibCh7(value); break;
    case 7: setCalibCh8(value); break;
    default: break;
    }
}

int ConfigData::connectorsInUse() const
{
    // Three connectors always, five from more than three, eight from more than five.
    if (m_sensorsCount > 5)
        return 8;
    // A count of 4 or 5 gives five connectors, 6 or more gives eight, and 3 or less, zero
    // included, gives three.
    if (m_sensorsCount > 3)
        return 5;
    return 3;
}

void ConfigData::updateSuspCounter()
{
    // Upper-cased so that "mtb" and "MTB" count alike.
    const QString mode = m_jolMode.toUpper();
    int count = 0;
    if (mode == QLatin1String("MX") || mode == QLatin1String("MTB"))
        count = 2;
    else if (mode == QLatin1String("QUAD"))
        count = 3;
    else if (mode == QLatin1String("CAR"))
        count = 4;
    // Without rider data the count is dropped here; the query builders call this method again and
    // so pass it on later.
    if (BikeRiderData *bike = m_device->bikeRiderData())
        bike->setSuspCounter(count);
}

QString ConfigData::toConfigQueryOld()
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("Device_Name"), userValue(m_deviceName));
    query.addQueryItem(QStringLiteral("JOL_Mode"), userValue(m_jolMode));
    // The mode may have been edited since the document was read, so the section count is brought
    // up to date as the command is built. This is why the builders are not const.
    updateSuspCounter();
    query.addQueryItem(QStringLiteral("Sampling_Rate"), userValue(m_samplingRate));
    query.addQueryItem(QStringLiteral("Sampling_Mode"), userValue(m_samplingMode));
    query.addQueryItem(QStringLiteral("AP_password"), userValue(m_AP_password));
    query.addQueryItem(QStringLiteral("configAPP"), QStringLiteral("Apply"));
    // A QUrl holding nothing but a query prints as '?' followed by that query.
    QUrl url;
    url.setQuery(query);
    return url.toString();
}

// The generation is tested before the product name, so a PRO unit takes the PRO form whatever its
// name.
QByteArray ConfigData::toConfigForm()
{
    if (m_device->fwVersion_E() == V3_X_PRO)
        return toConfigFormPro();
    if (m_primaryProdName == QLatin1String("KORVEN-V3-2CONN"))
        return toConfigForm2Conn();
    return QByteArray();
}

QByteArray ConfigData::toConfigForm2Conn()
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("Device_Name"), userValue(m_deviceName));
    query.addQueryItem(QStringLiteral("JOL_Mode"), userValue(m_jolMode));
    updateSuspCounter();
    query.addQueryItem(QStringLiteral("autoPause"), QString::number(m_autoPause));
    query.addQueryItem(QStringLiteral("AP_password"), userValue(m_AP_password));
    query.addQueryItem(QStringLiteral("configAPP"), QStringLiteral("Apply"));
    QUrl url;
    url.setQuery(query);
    // Full encoding leaves only ASCII in the bytes. The leading '?' is part of the result.
    return url.toEncoded(QUrl::FullyEncoded);
}

// Sensor identifiers and calibration values are read from the document but are not sent back.
QByteArray ConfigData::toConfigFormPro()
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("Device_Name"), userValue(m_deviceName));
    query.addQueryItem(QStringLiteral("JOL_Mode"), userValue(m_jolMode));
    updateSuspCounter();
    query.addQueryItem(QStringLiteral("secondaryProductName"), userValue(m_secondaryProdName));
    query.addQueryItem(QStringLiteral("Sampling_Rate"), userValue(m_samplingRate));
    query.addQueryItem(QStringLiteral("Sampling_Mode"), userValue(m_samplingMode));
    // All eight connectors are sent, even on a smaller model, where the surplus ones carry the
    // codes they already held. The key here is sensorSelectCh1, whereas the document calls it
    // sensorCh1.
    for (int ch = 0; ch < 8; ++ch)
        query.addQueryItem(QStringLiteral("sensorSelectCh%1").arg(ch + 1), toHex4(sensorCh(ch)));
    query.addQueryItem(QStringLiteral("autoPause"), QString::number(m_autoPause));
    query.addQueryItem(QStringLiteral("lapType"), QString::number(m_lapType));
    query.addQueryItem(QStringLiteral("externalTrigger"), QString::number(m_externalTrigger));
    query.addQueryItem(QStringLiteral("externalTriggerID"), userValue(m_externalTriggerID));
    query.addQueryItem(QStringLiteral("externalTriggerPassword"), userValue(m_externalTriggerPassword));
    query.addQueryItem(QStringLiteral("hrSensor"), m_hrSensor ? QStringLiteral("1") : QStringLiteral("0"));
    query.addQueryItem(QStringLiteral("powerSensor"), m_powerSensor ? QStringLiteral("1") : QStringLiteral("0"));
    query.addQueryItem(QStringLiteral("imuOrientationFront"), userValue(m_imuOrientationFront));
    query.addQueryItem(QStringLiteral("imuOrientationTop"), userValue(m_imuOrientationTop));
    query.addQueryItem(QStringLiteral("imuOrientationRight"), userValue(m_imuOrientationRight));
    query.addQueryItem(QStringLiteral("AP_password"), userValue(m_AP_password));
    query.addQueryItem(QStringLiteral("configAPP"), QStringLiteral("Apply"));
    QUrl url;
    url.setQuery(query);
    return url.toEncoded(QUrl::FullyEncoded);
}

QVariantList ConfigData::sensorsChannelsDataModel() const
{
    // One flag per sensor code, indexed by the code itself, so two connectors with code 12 mark a
    // single option.
    QVector<bool> used(kSensorTypeCount, false);
    for (int ch = 0; ch < connectorsInUse(); ++ch) {
        const int code = sensorCh(ch);
        // Code 0 is never marked as taken, since several connectors may be unassigned at once. The
        // upper bound keeps an unknown code from indexing past the flags.
        if (code > 0 && code < kSensorTypeCount)
            used[code] = true;
    }
    QVariantList options;
    for (int code = 0; code < kSensorTypeCount; ++code)
        options.append(QVariantMap {{QStringLiteral("indexData"), code}, {QStringLiteral("selected"), used.at(code)}});
    return options;
}

QVariantList ConfigData::imuOrientationDataModel() const
{
    QVariantList options;
    int index = 0;
    for (const char *axis : kImuAxes) {
        const QString a = QLatin1String(axis);
        // An axis is selected when any of the three sides uses it, sign included: "X" at the front
        // marks index 1 and leaves "-X" at index 0 free.
        const bool selected = a == m_imuOrientationFront || a == m_imuOrientationTop || a == m_imuOrientationRight;
        options.append(QVariantMap {{QStringLiteral("indexData"), index++}, {QStringLiteral("selected"), selected}});
    }
    return options;
}

int ConfigData::compareFwVersion(const QString &version) const
{
    // Uses the separate parts and not m_fwVersion: as a double, 3.10 would rank below 3.3, while
    // minor 10 ranks above minor 3.
    return m_firmware.compare(FirmwareVersion::fromText(version));
}

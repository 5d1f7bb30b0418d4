#pragma once

#include "device/firmwareversion.h"
#include "core/propertyassign.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QString>
#include <QVariantList>

class UnitLink;

// The application's copy of the acquisition unit's configuration. Filled from the member
// "config" of the unit's configuration document, edited by the device-configuration page and
// written back as one of the unit's three configuration commands. Reading it derives the
// unit's firmware generation (Device.fwVersion_E) and the bike's section count
// (BikeRiderData.suspCounter). GUI thread only.
class ConfigData : public QObject
{
    Q_OBJECT
    // BEGIN GENERATED properties (tools/gen_state_tables/gen_state_tables.py)
    Q_PROPERTY(double serialNbr READ serialNbr WRITE setSerialNbr NOTIFY serialNbrChanged)
    Q_PROPERTY(double fwVersion READ fwVersion WRITE setFwVersion NOTIFY fwVersionChanged)
    Q_PROPERTY(QString deviceName READ deviceName WRITE setDeviceName NOTIFY deviceNameChanged)
    Q_PROPERTY(QString primaryProdName READ primaryProdName WRITE setPrimaryProdName NOTIFY primaryProdNameChanged)
    Q_PROPERTY(QString secondaryProdName READ secondaryProdName WRITE setSecondaryProdName NOTIFY secondaryProdNameChanged)
    Q_PROPERTY(QString jolMode READ jolMode WRITE setJolMode NOTIFY jolModeChanged)
    Q_PROPERTY(QString samplingRate READ samplingRate WRITE setSamplingRate NOTIFY samplingRateChanged)
    Q_PROPERTY(QString samplingMode READ samplingMode WRITE setSamplingMode NOTIFY samplingModeChanged)
    Q_PROPERTY(QString AP_password READ AP_password WRITE setAP_password NOTIFY AP_passwordChanged)
    Q_PROPERTY(QString connectToWifi READ connectToWifi WRITE setConnectToWifi NOTIFY connectToWifiChanged)
    Q_PROPERTY(QString W_SSID READ W_SSID WRITE setW_SSID NOTIFY W_SSIDChanged)
    Q_PROPERTY(QString W_password READ W_password WRITE setW_password NOTIFY W_passwordChanged)
    Q_PROPERTY(int calibCh1 READ calibCh1 WRITE setCalibCh1 NOTIFY calibCh1Changed)
    Q_PROPERTY(int calibCh2 READ calibCh2 WRITE setCalibCh2 NOTIFY calibCh2Changed)
    Q_PROPERTY(int calibCh3 READ calibCh3 WRITE setCalibCh3 NOTIFY calibCh3Changed)
    Q_PROPERTY(int calibCh4 READ calibCh4 WRITE setCalibCh4 NOTIFY calibCh4Changed)
    Q_PROPERTY(int calibCh5 READ calibCh5 WRITE setCalibCh5 NOTIFY calibCh5Changed)
    Q_PROPERTY(int calibCh6 READ calibCh6 WRITE setCalibCh6 NOTIFY calibCh6Changed)
    Q_PROPERTY(int calibCh7 READ calibCh7 WRITE setCalibCh7 NOTIFY calibCh7Changed)
    Q_PROPERTY(int calibCh8 READ calibCh8 WRITE setCalibCh8 NOTIFY calibCh8Changed)
    Q_PROPERTY(int channelsCount READ channelsCount WRITE setChannelsCount NOTIFY channelsCountChanged)
    Q_PROPERTY(int sensorCh1 READ sensorCh1 WRITE setSensorCh1 NOTIFY sensorCh1Changed)
    Q_PROPERTY(int sensorCh2 READ sensorCh2 WRITE setSensorCh2 NOTIFY sensorCh2Changed)
    Q_PROPERTY(int sensorCh3 READ sensorCh3 WRITE setSensorCh3 NOTIFY sensorCh3Changed)
    Q_PROPERTY(int sensorCh4 READ sensorCh4 WRITE setSensorCh4 NOTIFY sensorCh4Changed)
    Q_PROPERTY(int sensorCh5 READ sensorCh5 WRITE setSensorCh5 NOTIFY sensorCh5Changed)
    Q_PROPERTY(int sensorCh6 READ sensorCh6 WRITE setSensorCh6 NOTIFY sensorCh6Changed)
    Q_PROPERTY(int sensorCh7 READ sensorCh7 WRITE setSensorCh7 NOTIFY sensorCh7Changed)
    Q_PROPERTY(int sensorCh8 READ sensorCh8 WRITE setSensorCh8 NOTIFY sensorCh8Changed)
    Q_PROPERTY(int sensorsCount READ sensorsCount WRITE setSensorsCount NOTIFY sensorsCountChanged)
    Q_PROPERTY(int imuCalibrationAccX READ imuCalibrationAccX WRITE setImuCalibrationAccX NOTIFY imuCalibrationAccXChanged)
    Q_PROPERTY(int imuCalibrationAccY READ imuCalibrationAccY WRITE setImuCalibrationAccY NOTIFY imuCalibrationAccYChanged)
    Q_PROPERTY(int imuCalibrationAccZ READ imuCalibrationAccZ WRITE setImuCalibrationAccZ NOTIFY imuCalibrationAccZChanged)
    Q_PROPERTY(int imuCalibrationGyroX READ imuCalibrationGyroX WRITE setImuCalibrationGyroX NOTIFY imuCalibrationGyroXChanged)
    Q_PROPERTY(int imuCalibrationGyroY READ imuCalibrationGyroY WRITE setImuCalibrationGyroY NOTIFY imuCalibrationGyroYChanged)
    Q_PROPERTY(int imuCalibrationGyroZ READ imuCalibrationGyroZ WRITE setImuCalibrationGyroZ NOTIFY imuCalibrationGyroZChanged)
    Q_PROPERTY(QString imuOrientationFront READ imuOrientationFront WRITE setImuOrientationFront NOTIFY imuOrientationFrontChanged)
    Q_PROPERTY(QString imuOrientationTop READ imuOrientationTop WRITE setImuOrientationTop NOTIFY imuOrientationTopChanged)
    Q_PROPERTY(QString imuOrientationRight READ imuOrientationRight WRITE setImuOrientationRight NOTIFY imuOrientationRightChanged)
    Q_PROPERTY(int predefinedOrientation READ predefinedOrientation WRITE setPredefinedOrientation NOTIFY predefinedOrientationChanged)
    Q_PROPERTY(bool hrSensor READ hrSensor WRITE setHrSensor NOTIFY hrSensorChanged)
    Q_PROPERTY(QString hrSensorID READ hrSensorID WRITE setHrSensorID NOTIFY hrSensorIDChanged)
    Q_PROPERTY(bool powerSensor READ powerSensor WRITE setPowerSensor NOTIFY powerSensorChanged)
    Q_PROPERTY(QString powerSensorID READ powerSensorID WRITE setPowerSensorID NOTIFY powerSensorIDChanged)
    Q_PROPERTY(int externalTrigger READ externalTrigger WRITE setExternalTrigger NOTIFY externalTriggerChanged)
    Q_PROPERTY(QString externalTriggerID READ externalTriggerID WRITE setExternalTriggerID NOTIFY externalTriggerIDChanged)
    Q_PROPERTY(QString externalTriggerPassword READ externalTriggerPassword WRITE setExternalTriggerPassword NOTIFY externalTriggerPasswordChanged)
    Q_PROPERTY(int lapType READ lapType WRITE setLapType NOTIFY lapTypeChanged)
    Q_PROPERTY(int autoPause READ autoPause WRITE setAutoPause NOTIFY autoPauseChanged)
    Q_PROPERTY(int battLevel READ battLevel WRITE setBattLevel NOTIFY battLevelChanged)
    // END GENERATED properties
    Q_PROPERTY(int samplingRateIdx READ samplingRateIdx WRITE setSamplingRateIdx NOTIFY samplingRateIdxChanged)
    Q_PROPERTY(int samplingModeIdx READ samplingModeIdx WRITE setSamplingModeIdx NOTIFY samplingModeIdxChanged)

public:
    ConfigData(UnitLink *device, QObject *parent);

#define JOL_CONFIG_FIELD(Type, name, Name, initial) JOL_TABLE_PROPERTY_ACCESSORS(ConfigData, Type, name, Name)
#include "device/configfields.def"
#undef JOL_CONFIG_FIELD

    // Position of samplingRate in SamplingRates (samplingMode in SamplingModes), -1 if absent.
    int samplingRateIdx() const;
    int samplingModeIdx() const;
    // Store entry i of the list (emitting the text's signal even when it is unchanged); a
    // position outside the list changes nothing.
    void setSamplingRateIdx(int index);
    void setSamplingModeIdx(int index);

    // Reads the "config" object of the unit's configuration document.
    void fromJson(const QJsonObject &config);
    // Members of `config` that "Apply settings" would write back and that the answer lacks
    // (absent or null), for the form the answer's unit takes; such an answer is not read.
    QStringList missingMembers(const QJsonObject &config) const;
    // BikeRiderData.suspCounter from jolMode: 2 for MTB/MX, 3 QUAD, 4 CAR, 0 otherwise.
    void updateSuspCounter();

    // The configuration command of older units, as a GET query beginning with '?'.
    QString toConfigQueryOld();
    // The configuration form of a PRO or two-connector unit (empty for any other unit).
    QByteArray toConfigForm();
    QByteArray toConfigFormPro();
    QByteArray toConfigForm2Conn();

    // Options of the connector-channel and IMU-orientation selectors.
    Q_INVOKABLE QVariantList sensorsChannelsDataModel() const;
    Q_INVOKABLE QVariantList imuOrientationDataModel() const;

    // The unit's firmware version compared by major and minor as integers with a version
    // text such as "3.3": negative, zero or positive as the unit's is older, equal or newer.
    Q_INVOKABLE int compareFwVersion(const QString &version) const;
    FirmwareVersion firmwareVersion() const { return m_firmware; }

Q_SIGNALS:
    // BEGIN GENERATED signals (tools/gen_state_tables/gen_state_tables.py)
    void serialNbrChanged();
    void fwVersionChanged();
    void deviceNameChanged();
    void primaryProdNameChanged();
    void secondaryProdNameChanged();
    void jolModeChanged();
    void samplingRateChanged();
    void samplingModeChanged();
    void AP_passwordChanged();
    void connectToWifiChanged();
    void W_SSIDChanged();
    void W_passwordChanged();
    void calibCh1Changed();
    void calibCh2Changed();
    void calibCh3Changed();
    void calibCh4Changed();
    void calibCh5Changed();
    void calibCh6Changed();
    void calibCh7Changed();
    void calibCh8Changed();
    void channelsCountChanged();
    void sensorCh1Changed();
    void sensorCh2Changed();
    void sensorCh3Changed();
    void sensorCh4Changed();
    void sensorCh5Changed();
    void sensorCh6Changed();
    void sensorCh7Changed();
    void sensorCh8Changed();
    void sensorsCountChanged();
    void imuCalibrationAccXChanged();
    void imuCalibrationAccYChanged();
    void imuCalibrationAccZChanged();
    void imuCalibrationGyroXChanged();
    void imuCalibrationGyroYChanged();
    void imuCalibrationGyroZChanged();
    void imuOrientationFrontChanged();
    void imuOrientationTopChanged();
    void imuOrientationRightChanged();
    void predefinedOrientationChanged();
    void hrSensorChanged();
    void hrSensorIDChanged();
    void powerSensorChanged();
    void powerSensorIDChanged();
    void externalTriggerChanged();
    void externalTriggerIDChanged();
    void externalTriggerPasswordChanged();
    void lapTypeChanged();
    void autoPauseChanged();
    void battLevelChanged();
    // END GENERATED signals
    void samplingRateIdxChanged();
    void samplingModeIdxChanged();

private:
    void readV3(const QJsonObject &config, bool pro);
    int connectorsInUse() const;
    // Connector and calibration channels by position 0 to 7.
    int sensorCh(int index) const;
    void setSensorCh(int index, int code);
    void setCalibCh(int index, int value);

    UnitLink *m_device;
#define JOL_CONFIG_FIELD(Type, name, Name, initial) Type m_##name = initial;
#include "device/configfields.def"
#undef JOL_CONFIG_FIELD
    FirmwareVersion m_firmware;
};

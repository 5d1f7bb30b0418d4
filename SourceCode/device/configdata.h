#pragma once

#include "device/firmwareversion.h"
#include "core/propertyassign.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantList>

class Device;

// The application's copy of the acquisition unit's configuration. Filled from the member
// "config" of the unit's configuration document, edited by the device-configuration page and
// written back as one of the unit's three configuration commands. Reading it derives the
// unit's firmware generation (Device.fwVersion_E) and the bike's section count
// (BikeRiderData.suspCounter). GUI thread only.
class ConfigData : public QObject
{
    Q_OBJECT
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
    Q_PROPERTY(int samplingRateIdx READ samplingRateIdx WRITE setSamplingRateIdx NOTIFY samplingRateIdxChanged)
    Q_PROPERTY(int samplingModeIdx READ samplingModeIdx WRITE setSamplingModeIdx NOTIFY samplingModeIdxChanged)

public:
    explicit ConfigData(Device *device);

    double serialNbr() const { return m_serialNbr; }
    void setSerialNbr(double value) { assignProperty(this, m_serialNbr, value, &ConfigData::serialNbrChanged); }
    double fwVersion() const { return m_fwVersion; }
    void setFwVersion(double value) { assignProperty(this, m_fwVersion, value, &ConfigData::fwVersionChanged); }
    QString deviceName() const { return m_deviceName; }
    void setDeviceName(const QString &value) { assignProperty(this, m_deviceName, value, &ConfigData::deviceNameChanged); }
    QString primaryProdName() const { return m_primaryProdName; }
    void setPrimaryProdName(const QString &value) { assignProperty(this, m_primaryProdName, value, &ConfigData::primaryProdNameChanged); }
    QString secondaryProdName() const { return m_secondaryProdName; }
    void setSecondaryProdName(const QString &value) { assignProperty(this, m_secondaryProdName, value, &ConfigData::secondaryProdNameChanged); }
    QString jolMode() const { return m_jolMode; }
    void setJolMode(const QString &value) { assignProperty(this, m_jolMode, value, &ConfigData::jolModeChanged); }
    QString samplingRate() const { return m_samplingRate; }
    void setSamplingRate(const QString &value) { assignProperty(this, m_samplingRate, value, &ConfigData::samplingRateChanged); }
    QString samplingMode() const { return m_samplingMode; }
    void setSamplingMode(const QString &value) { assignProperty(this, m_samplingMode, value, &ConfigData::samplingModeChanged); }
    QString AP_password() const { return m_AP_password; }
    void setAP_password(const QString &value) { assignProperty(this, m_AP_password, value, &ConfigData::AP_passwordChanged); }
    QString connectToWifi() const { return m_connectToWifi; }
    void setConnectToWifi(const QString &value) { assignProperty(this, m_connectToWifi, value, &ConfigData::connectToWifiChanged); }
    QString W_SSID() const { return m_W_SSID; }
    void setW_SSID(const QString &value) { assignProperty(this, m_W_SSID, value, &ConfigData::W_SSIDChanged); }
    QString W_password() const { return m_W_password; }
    void setW_password(const QString &value) { assignProperty(this, m_W_password, value, &ConfigData::W_passwordChanged); }
    int calibCh1() const { return m_calibCh1; }
    void setCalibCh1(int value) { assignProperty(this, m_calibCh1, value, &ConfigData::calibCh1Changed); }
    int calibCh2() const { return m_calibCh2; }
    void setCalibCh2(int value) { assignProperty(this, m_calibCh2, value, &ConfigData::calibCh2Changed); }
    int calibCh3() const { return m_calibCh3; }
    void setCalibCh3(int value) { assignProperty(this, m_calibCh3, value, &ConfigData::calibCh3Changed); }
    int calibCh4() const { return m_calibCh4; }
    void setCalibCh4(int value) { assignProperty(this, m_calibCh4, value, &ConfigData::calibCh4Changed); }
    int calibCh5() const { return m_calibCh5; }
    void setCalibCh5(int value) { assignProperty(this, m_calibCh5, value, &ConfigData::calibCh5Changed); }
    int calibCh6() const { return m_calibCh6; }
    void setCalibCh6(int value) { assignProperty(this, m_calibCh6, value, &ConfigData::calibCh6Changed); }
    int calibCh7() const { return m_calibCh7; }
    void setCalibCh7(int value) { assignProperty(this, m_calibCh7, value, &ConfigData::calibCh7Changed); }
    int calibCh8() const { return m_calibCh8; }
    void setCalibCh8(int value) { assignProperty(this, m_calibCh8, value, &ConfigData::calibCh8Changed); }
    int channelsCount() const { return m_channelsCount; }
    void setChannelsCount(int value) { assignProperty(this, m_channelsCount, value, &ConfigData::channelsCountChanged); }
    int sensorCh1() const { return m_sensorCh1; }
    void setSensorCh1(int value) { assignProperty(this, m_sensorCh1, value, &ConfigData::sensorCh1Changed); }
    int sensorCh2() const { return m_sensorCh2; }
    void setSensorCh2(int value) { assignProperty(this, m_sensorCh2, value, &ConfigData::sensorCh2Changed); }
    int sensorCh3() const { return m_sensorCh3; }
    void setSensorCh3(int value) { assignProperty(this, m_sensorCh3, value, &ConfigData::sensorCh3Changed); }
    int sensorCh4() const { return m_sensorCh4; }
    void setSensorCh4(int value) { assignProperty(this, m_sensorCh4, value, &ConfigData::sensorCh4Changed); }
    int sensorCh5() const { return m_sensorCh5; }
    void setSensorCh5(int value) { assignProperty(this, m_sensorCh5, value, &ConfigData::sensorCh5Changed); }
    int sensorCh6() const { return m_sensorCh6; }
    void setSensorCh6(int value) { assignProperty(this, m_sensorCh6, value, &ConfigData::sensorCh6Changed); }
    int sensorCh7() const { return m_sensorCh7; }
    void setSensorCh7(int value) { assignProperty(this, m_sensorCh7, value, &ConfigData::sensorCh7Changed); }
    int sensorCh8() const { return m_sensorCh8; }
    void setSensorCh8(int value) { assignProperty(this, m_sensorCh8, value, &ConfigData::sensorCh8Changed); }
    int sensorsCount() const { return m_sensorsCount; }
    void setSensorsCount(int value) { assignProperty(this, m_sensorsCount, value, &ConfigData::sensorsCountChanged); }
    int imuCalibrationAccX() const { return m_imuCalibrationAccX; }
    void setImuCalibrationAccX(int value) { assignProperty(this, m_imuCalibrationAccX, value, &ConfigData::imuCalibrationAccXChanged); }
    int imuCalibrationAccY() const { return m_imuCalibrationAccY; }
    void setImuCalibrationAccY(int value) { assignProperty(this, m_imuCalibrationAccY, value, &ConfigData::imuCalibrationAccYChanged); }
    int imuCalibrationAccZ() const { return m_imuCalibrationAccZ; }
    void setImuCalibrationAccZ(int value) { assignProperty(this, m_imuCalibrationAccZ, value, &ConfigData::imuCalibrationAccZChanged); }
    int imuCalibrationGyroX() const { return m_imuCalibrationGyroX; }
    void setImuCalibrationGyroX(int value) { assignProperty(this, m_imuCalibrationGyroX, value, &ConfigData::imuCalibrationGyroXChanged); }
    int imuCalibrationGyroY() const { return m_imuCalibrationGyroY; }
    void setImuCalibrationGyroY(int value) { assignProperty(this, m_imuCalibrationGyroY, value, &ConfigData::imuCalibrationGyroYChanged); }
    int imuCalibrationGyroZ() const { return m_imuCalibrationGyroZ; }
    void setImuCalibrationGyroZ(int value) { assignProperty(this, m_imuCalibrationGyroZ, value, &ConfigData::imuCalibrationGyroZChanged); }
    QString imuOrientationFront() const { return m_imuOrientationFront; }
    void setImuOrientationFront(const QString &value) { assignProperty(this, m_imuOrientationFront, value, &ConfigData::imuOrientationFrontChanged); }
    QString imuOrientationTop() const { return m_imuOrientationTop; }
    void setImuOrientationTop(const QString &value) { assignProperty(this, m_imuOrientationTop, value, &ConfigData::imuOrientationTopChanged); }
    QString imuOrientationRight() const { return m_imuOrientationRight; }
    void setImuOrientationRight(const QString &value) { assignProperty(this, m_imuOrientationRight, value, &ConfigData::imuOrientationRightChanged); }
    int predefinedOrientation() const { return m_predefinedOrientation; }
    void setPredefinedOrientation(int value) { assignProperty(this, m_predefinedOrientation, value, &ConfigData::predefinedOrientationChanged); }
    bool hrSensor() const { return m_hrSensor; }
    void setHrSensor(bool value) { assignProperty(this, m_hrSensor, value, &ConfigData::hrSensorChanged); }
    QString hrSensorID() const { return m_hrSensorID; }
    void setHrSensorID(const QString &value) { assignProperty(this, m_hrSensorID, value, &ConfigData::hrSensorIDChanged); }
    bool powerSensor() const { return m_powerSensor; }
    void setPowerSensor(bool value) { assignProperty(this, m_powerSensor, value, &ConfigData::powerSensorChanged); }
    QString powerSensorID() const { return m_powerSensorID; }
    void setPowerSensorID(const QString &value) { assignProperty(this, m_powerSensorID, value, &ConfigData::powerSensorIDChanged); }
    int externalTrigger() const { return m_externalTrigger; }
    void setExternalTrigger(int value) { assignProperty(this, m_externalTrigger, value, &ConfigData::externalTriggerChanged); }
    QString externalTriggerID() const { return m_externalTriggerID; }
    void setExternalTriggerID(const QString &value) { assignProperty(this, m_externalTriggerID, value, &ConfigData::externalTriggerIDChanged); }
    QString externalTriggerPassword() const { return m_externalTriggerPassword; }
    void setExternalTriggerPassword(const QString &value) { assignProperty(this, m_externalTriggerPassword, value, &ConfigData::externalTriggerPasswordChanged); }
    int lapType() const { return m_lapType; }
    void setLapType(int value) { assignProperty(this, m_lapType, value, &ConfigData::lapTypeChanged); }
    int autoPause() const { return m_autoPause; }
    void setAutoPause(int value) { assignProperty(this, m_autoPause, value, &ConfigData::autoPauseChanged); }
    int battLevel() const { return m_battLevel; }
    void setBattLevel(int value) { assignProperty(this, m_battLevel, value, &ConfigData::battLevelChanged); }

    // Position of samplingRate in SamplingRates (samplingMode in SamplingModes), -1 if absent.
    int samplingRateIdx() const;
    int samplingModeIdx() const;
    // Store entry i of the list (emitting the text's signal even when it is unchanged); a
    // position outside the list changes nothing.
    void setSamplingRateIdx(int index);
    void setSamplingModeIdx(int index);

    // Reads the "config" object of the unit's configuration document.
    void fromJson(const QJsonObject &config);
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
    void samplingRateIdxChanged();
    void samplingModeIdxChanged();

private:
    void readV3(const QJsonObject &config, bool pro);
    int connectorsInUse() const;
    // Connector and calibration channels by position 0 to 7.
    int sensorCh(int index) const;
    void setSensorCh(int index, int code);
    void setCalibCh(int index, int value);

    Device *m_device;
    double m_serialNbr = 0;
    double m_fwVersion = 0;
    QString m_deviceName;
    QString m_primaryProdName;
    QString m_secondaryProdName;
    QString m_jolMode;
    QString m_samplingRate;
    QString m_samplingMode;
    QString m_AP_password;
    QString m_connectToWifi;
    QString m_W_SSID;
    QString m_W_password;
    int m_calibCh1 = 0;
    int m_calibCh2 = 0;
    int m_calibCh3 = 0;
    int m_calibCh4 = 0;
    int m_calibCh5 = 0;
    int m_calibCh6 = 0;
    int m_calibCh7 = 0;
    int m_calibCh8 = 0;
    int m_channelsCount = 8;
    int m_sensorCh1 = 0;
    int m_sensorCh2 = 0;
    int m_sensorCh3 = 0;
    int m_sensorCh4 = 0;
    int m_sensorCh5 = 0;
    int m_sensorCh6 = 0;
    int m_sensorCh7 = 0;
    int m_sensorCh8 = 0;
    int m_sensorsCount = 0;
    int m_imuCalibrationAccX = 0;
    int m_imuCalibrationAccY = 0;
    int m_imuCalibrationAccZ = 0;
    int m_imuCalibrationGyroX = 0;
    int m_imuCalibrationGyroY = 0;
    int m_imuCalibrationGyroZ = 0;
    QString m_imuOrientationFront;
    QString m_imuOrientationTop;
    QString m_imuOrientationRight;
    int m_predefinedOrientation = 0;
    bool m_hrSensor = false;
    QString m_hrSensorID;
    bool m_powerSensor = false;
    QString m_powerSensorID;
    int m_externalTrigger = 0;
    QString m_externalTriggerID;
    QString m_externalTriggerPassword;
    int m_lapType = 0;
    int m_autoPause = 0;
    int m_battLevel = 0;
    FirmwareVersion m_firmware;
};

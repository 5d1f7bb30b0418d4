/*
 * Declares a plain record of run-header values and the QObject that shares it between threads and
 * with QML. Each value appears in several matching places: the HeaderValues field, a Q_PROPERTY, a
 * getter and setter, a change signal and an entry in forEachValue, and these have to be kept in
 * step when a value is added. Setters change one field and replaceValues changes the whole record;
 * both emit on the calling thread once the mutex is free. The Calderun pointer sits outside
 * HeaderValues, so copying or replacing the record leaves it alone.
 */
#pragma once

#include "core/functions.h"
#include "runfile/calderun.h"

#include <QMutex>
#include <QObject>
#include <QString>

// The values of a run-file header record as the copy writes them, with their values at
// construction. Everything but the customer header object.
struct HeaderValues
{
    // The QString fields without an initialiser start as null strings, which compare equal to
    // empty ones.
    QString primaryProductName;
    QString secondaryProductName;
    // The initialisers matter for the numbers and flags: without them a new record would hold
    // indeterminate values, and the first replaceValues would compare against those.
    double hardwareVersion = 0.0;
    double firmwareVersion = 0.0;
    QString serialNumber;
    QString deviceName;
    QString userName;
    QString jolMode;
    QString samplingRate;
    QString samplingMode;
    float batteryVoltage = 0.0f;
    uint autoPause = 0;
    uint lapType = 0;
    // As a bool this field knows two states. Any non-zero number passed to the setter becomes
    // true, so a 2 after a 1 is no change.
    bool speedSensor = false;
    // The flag and externalTriggerID are independent; clearing the flag leaves the stored ID as it
    // is.
    bool externalTrigger = false;
    QString externalTriggerID;
    double wheelSize = 0.0;
    // The six factors are signed, unlike most of the other whole numbers here. A negative number
    // stays negative, whereas in a uint field -1 would wrap to a large positive value.
    int imuCalibFactorAccX = 0;
    int imuCalibFactorAccY = 0;
    int imuCalibFactorAccZ = 0;
    int imuCalibFactorGyroX = 0;
    int imuCalibFactorGyroY = 0;
    int imuCalibFactorGyroZ = 0;
    QString imuOrientationFront;
    QString imuOrientationTop;
    QString imuOrientationRight;
    // Stored apart from the three orientation texts above. Setting this number does not change
    // them, nor the other way round, so a writer has to supply both.
    uint predefinedOrientation = 0;
    // Separate fields instead of an array let each channel have its own member pointer, which
    // load, store and forEachValue need, and its own property and signal. A change of channel 1
    // therefore wakes only its own listeners.
    uint calibrationCh1 = 0;
    uint calibrationCh2 = 0;
    uint calibrationCh3 = 0;
    uint calibrationCh4 = 0;
    uint calibrationCh5 = 0;
    uint calibrationCh6 = 0;
    uint calibrationCh7 = 0;
    uint calibrationCh8 = 0;
    // Kept as a number, like powerSensor, and not as a flag like speedSensor: going from 1 to 2 is
    // a change and is announced.
    uint heartRateSensor = 0;
    uint powerSensor = 0;
    // The date parts all start at 0, month and day included, so a new record holds no real
    // calendar date until a writer fills them in.
    uint gpsYear = 0;
    uint gpsMonth = 0;
    uint gpsDay = 0;
    uint gpsHour = 0;
    uint gpsMinute = 0;
    uint gpsSecond = 0;
    uint gpsMillis = 0;
    // The formatter runs each time a record is constructed, with fixed arguments and not with the
    // gps fields. Those start at 0, 0, 0, while the arguments here are 0, 1, 1, so the starting
    // text and the starting numbers do not describe the same date.
    QString fullDate = Functions::formatDate(0, 1, 1);
    // Formatted in the same way from four zeros, which here do match the starting values of
    // gpsHour to gpsMillis.
    QString fullTime = Functions::formatTimeUtc(0, 0, 0, 0);
    // Holds just what a writer passes in. The other setters do not raise it when they change a
    // value, so marking a modification is up to the caller.
    uint fileHasBeenModified = 0;
};

// The header of the run read last, one property per header value, for QML and for the
// decoders. The values are written from the reader's pool thread and read on the GUI thread,
// so they are guarded by a mutex; change signals are emitted by the writer after the write.
class HeaderDataManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString primaryProductName READ primaryProductName WRITE setPrimaryProductName NOTIFY primaryProductNameChanged)
    Q_PROPERTY(QString secondaryProductName READ secondaryProductName WRITE setSecondaryProductName NOTIFY secondaryProductNameChanged)
    Q_PROPERTY(double hardwareVersion READ hardwareVersion WRITE setHardwareVersion NOTIFY hardwareVersionChanged)
    Q_PROPERTY(double firmwareVersion READ firmwareVersion WRITE setFirmwareVersion NOTIFY firmwareVersionChanged)
    Q_PROPERTY(QString serialNumber READ serialNumber WRITE setSerialNumber NOTIFY serialNumberChanged)
    Q_PROPERTY(QString deviceName READ deviceName WRITE setDeviceName NOTIFY deviceNameChanged)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY userNameChanged)
    Q_PROPERTY(QString jolMode READ jolMode WRITE setJolMode NOTIFY jolModeChanged)
    Q_PROPERTY(QString samplingRate READ samplingRate WRITE setSamplingRate NOTIFY samplingRateChanged)
    Q_PROPERTY(QString samplingMode READ samplingMode WRITE setSamplingMode NOTIFY samplingModeChanged)
    Q_PROPERTY(float batteryVoltage READ batteryVoltage WRITE setBatteryVoltage NOTIFY batteryVoltageChanged)
    Q_PROPERTY(uint autoPause READ autoPause WRITE setAutoPause NOTIFY autoPauseChanged)
    Q_PROPERTY(uint lapType READ lapType WRITE setLapType NOTIFY lapTypeChanged)
    Q_PROPERTY(bool speedSensor READ speedSensor WRITE setSpeedSensor NOTIFY speedSensorChanged)
    Q_PROPERTY(bool externalTrigger READ externalTrigger WRITE setExternalTrigger NOTIFY externalTriggerChanged)
    Q_PROPERTY(QString externalTriggerID READ externalTriggerID WRITE setExternalTriggerID NOTIFY externalTriggerIDChanged)
    Q_PROPERTY(double wheelSize READ wheelSize WRITE setWheelSize NOTIFY wheelSizeChanged)
    Q_PROPERTY(int imuCalibFactorAccX READ imuCalibFactorAccX WRITE setImuCalibFactorAccX NOTIFY imuCalibFactorAccXChanged)
    Q_PROPERTY(int imuCalibFactorAccY READ imuCalibFactorAccY WRITE setImuCalibFactorAccY NOTIFY imuCalibFactorAccYChanged)
    Q_PROPERTY(int imuCalibFactorAccZ READ imuCalibFactorAccZ WRITE setImuCalibFactorAccZ NOTIFY imuCalibFactorAccZChanged)
    Q_PROPERTY(int imuCalibFactorGyroX READ imuCalibFactorGyroX WRITE setImuCalibFactorGyroX NOTIFY imuCalibFactorGyroXChanged)
    Q_PROPERTY(int imuCalibFactorGyroY READ imuCalibFactorGyroY WRITE setImuCalibFactorGyroY NOTIFY imuCalibFactorGyroYChanged)
    Q_PROPERTY(int imuCalibFactorGyroZ READ imuCalibFactorGyroZ WRITE setImuCalibFactorGyroZ NOTIFY imuCalibFactorGyroZChanged)
    Q_PROPERTY(QString imuOrientationFront READ imuOrientationFront WRITE setImuOrientationFront NOTIFY imuOrientationFrontChanged)
    Q_PROPERTY(QString imuOrientationTop READ imuOrientationTop WRITE setImuOrientationTop NOTIFY imuOrientationTopChanged)
    Q_PROPERTY(QString imuOrientationRight READ imuOrientationRight WRITE setImuOrientationRight NOTIFY imuOrientationRightChanged)
    Q_PROPERTY(uint predefinedOrientation READ predefinedOrientation WRITE setPredefinedOrientation NOTIFY predefinedOrientationChanged)
    Q_PROPERTY(uint calibrationCh1 READ calibrationCh1 WRITE setCalibrationCh1 NOTIFY calibrationCh1Changed)
    Q_PROPERTY(uint calibrationCh2 READ calibrationCh2 WRITE setCalibrationCh2 NOTIFY calibrationCh2Changed)
    Q_PROPERTY(uint calibrationCh3 READ calibrationCh3 WRITE setCalibrationCh3 NOTIFY calibrationCh3Changed)
    Q_PROPERTY(uint calibrationCh4 READ calibrationCh4 WRITE setCalibrationCh4 NOTIFY calibrationCh4Changed)
    Q_PROPERTY(uint calibrationCh5 READ calibrationCh5 WRITE setCalibrationCh5 NOTIFY calibrationCh5Changed)
    Q_PROPERTY(uint calibrationCh6 READ calibrationCh6 WRITE setCalibrationCh6 NOTIFY calibrationCh6Changed)
    Q_PROPERTY(uint calibrationCh7 READ calibrationCh7 WRITE setCalibrationCh7 NOTIFY calibrationCh7Changed)
    Q_PROPERTY(uint calibrationCh8 READ calibrationCh8 WRITE setCalibrationCh8 NOTIFY calibrationCh8Changed)
    Q_PROPERTY(uint heartRateSensor READ heartRateSensor WRITE setHeartRateSensor NOTIFY heartRateSensorChanged)
    Q_PROPERTY(uint powerSensor READ powerSensor WRITE setPowerSensor NOTIFY powerSensorChanged)
    Q_PROPERTY(uint gpsYear READ gpsYear WRITE setGpsYear NOTIFY gpsYearChanged)
    Q_PROPERTY(uint gpsMonth READ gpsMonth WRITE setGpsMonth NOTIFY gpsMonthChanged)
    Q_PROPERTY(uint gpsDay READ gpsDay WRITE setGpsDay NOTIFY gpsDayChanged)
    Q_PROPERTY(uint gpsHour READ gpsHour WRITE setGpsHour NOTIFY gpsHourChanged)
    Q_PROPERTY(uint gpsMinute READ gpsMinute WRITE setGpsMinute NOTIFY gpsMinuteChanged)
    Q_PROPERTY(uint gpsSecond READ gpsSecond WRITE setGpsSecond NOTIFY gpsSecondChanged)
    Q_PROPERTY(uint gpsMillis READ gpsMillis WRITE setGpsMillis NOTIFY gpsMillisChanged)
    Q_PROPERTY(QString fullDate READ fullDate WRITE setFullDate NOTIFY fullDateChanged)
    Q_PROPERTY(QString fullTime READ fullTime WRITE setFullTime NOTIFY fullTimeChanged)
    Q_PROPERTY(uint fileHasBeenModified READ fileHasBeenModified WRITE setFileHasBeenModified NOTIFY fileHasBeenModifiedChanged)
    Q_PROPERTY(Calderun *calderun READ calderun WRITE setCalderun NOTIFY calderunChanged)

public:
    // The manager starts out in the thread that constructs it, and setCalderun uses the manager's
    // thread as the destination for the objects it takes over. Construct it where its event loop
    // will run, since adoption across threads is queued there.
    explicit HeaderDataManager(QObject *parent = nullptr);

    // A consistent copy of all values.
    HeaderValues values() const;
    // Replaces every value at once, as the copy of a header record does; then emits the change
    // signal of each value that differs. The customer header is left alone.
    void replaceValues(const HeaderValues &values);

    // The value getters return copies, so a result does not follow later changes; it has to be
    // read again after the matching signal.
    QString primaryProductName() const;
    void setPrimaryProductName(const QString &value);
    QString secondaryProductName() const;
    void setSecondaryProductName(const QString &value);
    double hardwareVersion() const;
    void setHardwareVersion(double value);
    double firmwareVersion() const;
    void setFirmwareVersion(double value);
    QString serialNumber() const;
    void setSerialNumber(const QString &value);
    QString deviceName() const;
    void setDeviceName(const QString &value);
    QString userName() const;
    void setUserName(const QString &value);
    QString jolMode() const;
    void setJolMode(const QString &value);
    QString samplingRate() const;
    void setSamplingRate(const QString &value);
    QString samplingMode() const;
    void setSamplingMode(const QString &value);
    float batteryVoltage() const;
    void setBatteryVoltage(float value);
    uint autoPause() const;
    void setAutoPause(uint value);
    uint lapType() const;
    void setLapType(uint value);
    bool speedSensor() const;
    void setSpeedSensor(bool value);
    bool externalTrigger() const;
    void setExternalTrigger(bool value);
    QString externalTriggerID() const;
    void setExternalTriggerID(const QString &value);
    double wheelSize() const;
    void setWheelSize(double value);
    int imuCalibFactorAccX() const;
    // Setting the six factors one by one lets another thread read a mix of old and new ones. Use
    // replaceValues when they have to change together.
    void setImuCalibFactorAccX(int value);
    int imuCalibFactorAccY() const;
    void setImuCalibFactorAccY(int value);
    int imuCalibFactorAccZ() const;
    void setImuCalibFactorAccZ(int value);
    int imuCalibFactorGyroX() const;
    void setImuCalibFactorGyroX(int value);
    int imuCalibFactorGyroY() const;
    void setImuCalibFactorGyroY(int value);
    int imuCalibFactorGyroZ() const;
    void setImuCalibFactorGyroZ(int value);
    QString imuOrientationFront() const;
    void setImuOrientationFront(const QString &value);
    QString imuOrientationTop() const;
    void setImuOrientationTop(const QString &value);
    QString imuOrientationRight() const;
    void setImuOrientationRight(const QString &value);
    uint predefinedOrientation() const;
    void setPredefinedOrientation(uint value);
    uint calibrationCh1() const;
    void setCalibrationCh1(uint value);
    uint calibrationCh2() const;
    void setCalibrationCh2(uint value);
    uint calibrationCh3() const;
    void setCalibrationCh3(uint value);
    uint calibrationCh4() const;
    void setCalibrationCh4(uint value);
    uint calibrationCh5() const;
    void setCalibrationCh5(uint value);
    uint calibrationCh6() const;
    void setCalibrationCh6(uint value);
    uint calibrationCh7() const;
    void setCalibrationCh7(uint value);
    uint calibrationCh8() const;
    void setCalibrationCh8(uint value);
    uint heartRateSensor() const;
    void setHeartRateSensor(uint value);
    uint powerSensor() const;
    void setPowerSensor(uint value);
    uint gpsYear() const;
    void setGpsYear(uint value);
    uint gpsMonth() const;
    void setGpsMonth(uint value);
    uint gpsDay() const;
    void setGpsDay(uint value);
    uint gpsHour() const;
    void setGpsHour(uint value);
    uint gpsMinute() const;
    void setGpsMinute(uint value);
    uint gpsSecond() const;
    // The gps setters take numbers as they come, with no range check and no carry:
    // setGpsSecond(60) stores 60 and leaves gpsMinute unchanged.
    void setGpsSecond(uint value);
    uint gpsMillis() const;
    void setGpsMillis(uint value);
    QString fullDate() const;
    void setFullDate(const QString &value);
    QString fullTime() const;
    void setFullTime(const QString &value);
    uint fileHasBeenModified() const;
    void setFileHasBeenModified(uint value);

    // Returns null until an object has been installed, and again after setCalderun(nullptr), so
    // callers have to check the result. The manager keeps the ownership.
    Calderun *calderun() const;
    // Installs the customer header of a customer run; the object becomes a child of this
    // manager (also when it was created on the reader's thread) and the one it replaces is
    // deleted later.
    void setCalderun(Calderun *value);

Q_SIGNALS:
    // The change signals carry no value; a receiver calls the getter. Through a queued connection
    // to another thread that getter may already return something newer than the change announced.
    // The shared empty parameter list is also what lets replaceValues collect the signals in one
    // vector of member pointers.
    void primaryProductNameChanged();
    void secondaryProductNameChanged();
    void hardwareVersionChanged();
    void firmwareVersionChanged();
    void serialNumberChanged();
    void deviceNameChanged();
    void userNameChanged();
    void jolModeChanged();
    void samplingRateChanged();
    void samplingModeChanged();
    void batteryVoltageChanged();
    void autoPauseChanged();
    void lapTypeChanged();
    void speedSensorChanged();
    void externalTriggerChanged();
    void externalTriggerIDChanged();
    void wheelSizeChanged();
    void imuCalibFactorAccXChanged();
    void imuCalibFactorAccYChanged();
    void imuCalibFactorAccZChanged();
    void imuCalibFactorGyroXChanged();
    void imuCalibFactorGyroYChanged();
    void imuCalibFactorGyroZChanged();
    void imuOrientationFrontChanged();
    void imuOrientationTopChanged();
    void imuOrientationRightChanged();
    void predefinedOrientationChanged();
    void calibrationCh1Changed();
    void calibrationCh2Changed();
    void calibrationCh3Changed();
    void calibrationCh4Changed();
    void calibrationCh5Changed();
    void calibrationCh6Changed();
    void calibrationCh7Changed();
    void calibrationCh8Changed();
    void heartRateSensorChanged();
    void powerSensorChanged();
    void gpsYearChanged();
    void gpsMonthChanged();
    void gpsDayChanged();
    void gpsHourChanged();
    void gpsMinuteChanged();
    void gpsSecondChanged();
    void gpsMillisChanged();
    void fullDateChanged();
    void fullTimeChanged();
    void fileHasBeenModifiedChanged();
    // Emitted by setCalderun alone, and only for a pointer that differs from the current one;
    // replaceValues does not send it.
    void calderunChanged();

private:
    // Calls visit(member pointer, change signal) for every value, in the order of HeaderValues.
    template<typename Visit>
    static void forEachValue(Visit &&visit)
    {
        // The compiler does not check that field and signal belong together: pairing gpsHour with
        // gpsMinuteChanged would build, since all the signals have the same type, and would
        // announce the wrong property. The visitor has to accept field pointers to QString,
        // double, float, uint, bool and int, hence the generic lambda in replaceValues.
        visit(&HeaderValues::primaryProductName, &HeaderDataManager::primaryProductNameChanged);
        visit(&HeaderValues::secondaryProductName, &HeaderDataManager::secondaryProductNameChanged);
        visit(&HeaderValues::hardwareVersion, &HeaderDataManager::hardwareVersionChanged);
        visit(&HeaderValues::firmwareVersion, &HeaderDataManager::firmwareVersionChanged);
        visit(&HeaderValues::serialNumber, &HeaderDataManager::serialNumberChanged);
        visit(&HeaderValues::deviceName, &HeaderDataManager::deviceNameChanged);
        visit(&HeaderValues::userName, &HeaderDataManager::userNameChanged);
        visit(&HeaderValues::jolMode, &HeaderDataManager::jolModeChanged);
        visit(&HeaderValues::samplingRate, &HeaderDataManager::samplingRateChanged);
        visit(&HeaderValues::samplingMode, &HeaderDataManager::samplingModeChanged);
        visit(&HeaderValues::batteryVoltage, &HeaderDataManager::batteryVoltageChanged);
        visit(&HeaderValues::autoPause, &HeaderDataManager::autoPauseChanged);
        visit(&HeaderValues::lapType, &HeaderDataManager::lapTypeChanged);
        visit(&HeaderValues::speedSensor, &HeaderDataManager::speedSensorChanged);
        visit(&HeaderValues::externalTrigger, &HeaderDataManager::externalTriggerChanged);
        visit(&HeaderValues::externalTriggerID, &HeaderDataManager::externalTriggerIDChanged);
        visit(&HeaderValues::wheelSize, &HeaderDataManager::wheelSizeChanged);
        visit(&HeaderValues::imuCalibFactorAccX, &HeaderDataManager::imuCalibFactorAccXChanged);
        visit(&HeaderValues::imuCalibFactorAccY, &HeaderDataManager::imuCalibFactorAccYChanged);
        visit(&HeaderValues::imuCalibFactorAccZ, &HeaderDataManager::imuCalibFactorAccZChanged);
        visit(&HeaderValues::imuCalibFactorGyroX, &HeaderDataManager::imuCalibFactorGyroXChanged);
        visit(&HeaderValues::imuCalibFactorGyroY, &HeaderDataManager::imuCalibFactorGyroYChanged);
        visit(&HeaderValues::imuCalibFactorGyroZ, &HeaderDataManager::imuCalibFactorGyroZChanged);
        visit(&HeaderValues::imuOrientationFront, &HeaderDataManager::imuOrientationFrontChanged);
        visit(&HeaderValues::imuOrientationTop, &HeaderDataManager::imuOrientationTopChanged);
        visit(&HeaderValues::imuOrientationRight, &HeaderDataManager::imuOrientationRightChanged);
        visit(&HeaderValues::predefinedOrientation, &HeaderDataManager::predefinedOrientationChanged);
        visit(&HeaderValues::calibrationCh1, &HeaderDataManager::calibrationCh1Changed);
        visit(&HeaderValues::calibrationCh2, &HeaderDataManager::calibrationCh2Changed);
        visit(&HeaderValues::calibrationCh3, &HeaderDataManager::calibrationCh3Changed);
        visit(&HeaderValues::calibrationCh4, &HeaderDataManager::calibrationCh4Changed);
        visit(&HeaderValues::calibrationCh5, &HeaderDataManager::calibrationCh5Changed);
        visit(&HeaderValues::calibrationCh6, &HeaderDataManager::calibrationCh6Changed);
        visit(&HeaderValues::calibrationCh7, &HeaderDataManager::calibrationCh7Changed);
        visit(&HeaderValues::calibrationCh8, &HeaderDataManager::calibrationCh8Changed);
        visit(&HeaderValues::heartRateSensor, &HeaderDataManager::heartRateSensorChanged);
        visit(&HeaderValues::powerSensor, &HeaderDataManager::powerSensorChanged);
        visit(&HeaderValues::gpsYear, &HeaderDataManager::gpsYearChanged);
        visit(&HeaderValues::gpsMonth, &HeaderDataManager::gpsMonthChanged);
        visit(&HeaderValues::gpsDay, &HeaderDataManager::gpsDayChanged);
        // The order here is the order in which replaceValues emits. For a record going from
        // 10:59:30 to 11:00:30, gpsHourChanged comes first, then gpsMinuteChanged, and
        // gpsSecondChanged is not sent.
        visit(&HeaderValues::gpsHour, &HeaderDataManager::gpsHourChanged);
        visit(&HeaderValues::gpsMinute, &HeaderDataManager::gpsMinuteChanged);
        visit(&HeaderValues::gpsSecond, &HeaderDataManager::gpsSecondChanged);
        visit(&HeaderValues::gpsMillis, &HeaderDataManager::gpsMillisChanged);
        visit(&HeaderValues::fullDate, &HeaderDataManager::fullDateChanged);
        visit(&HeaderValues::fullTime, &HeaderDataManager::fullTimeChanged);
        // A field added to HeaderValues but not to this list would still be copied by
        // replaceValues, yet its listeners would not be told.
        visit(&HeaderValues::fileHasBeenModified, &HeaderDataManager::fileHasBeenModifiedChanged);
    }
    // The bodies of load and store are in the .cpp file, which works because the accessors that
    // use them are defined there too. An accessor moved inline into this header would have no
    // template definition to instantiate.
    template<typename T>
    T load(T HeaderValues::*member) const;
    // A setter has to act on the result, as it is the only sign that a change signal is due; store
    // itself emits nothing.
    template<typename T>
    bool store(T HeaderValues::*member, const T &value);

    // Guards m_values and the m_calderun pointer, and is mutable so that const getters can lock
    // it. It is not recursive: a member holding it must not call load, store or an accessor, or
    // the thread waits for itself.
    mutable QMutex m_mutex;
    // Accessed under m_mutex. Code that needs several fields for longer should work on a copy from
    // values() instead of holding the lock.
    HeaderValues m_values;
    // Once adopted, the object is a child of this manager and is deleted along with it. This is a
    // plain pointer that does not become null when the object is deleted elsewhere, so replace or
    // remove it through setCalderun.
    Calderun *m_calderun = nullptr;
};

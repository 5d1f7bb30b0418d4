/*
 * Keeps one record of run-header values behind a mutex and tells listeners when a value changes.
 * Single getters and setters go through load and store, which hold the lock just long enough to
 * copy or compare one field, while replaceValues swaps the whole record under one lock. On both
 * paths the change signals go out after the lock is released, because the mutex is not recursive
 * and a directly connected slot may call a getter at once. The Calderun pointer shares the mutex,
 * but setCalderun also has to bring the object to the manager's thread and make it a child.
 */
#include "runfile/headerdatamanager.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <vector>

HeaderDataManager::HeaderDataManager(QObject *parent)
    : QObject(parent)
{
}

// Copies the whole record under one lock. Single getters called in a row give no such guarantee:
// if a replaceValues from 10:59 to 11:00 falls between gpsHour() and gpsMinute(), the caller sees
// 10:00, a time that neither record holds.
HeaderValues HeaderDataManager::values() const
{
    QMutexLocker lock(&m_mutex);
    return m_values;
}

void HeaderDataManager::replaceValues(const HeaderValues &values)
{
    // Every value that differs announces itself, so whatever shows it follows the run read
    // last (exact comparison: a NaN always differs).
    using Changed = void (HeaderDataManager::*)();
    std::vector<Changed> changed;
    {
        // The lock covers comparison and assignment together, so no other writer can change
        // m_values between finding the differences and storing the new record.
        QMutexLocker lock(&m_mutex);
        // This is a reference, not a copy, so the comparison has to be finished before the
        // assignment below. After it, old and new would be equal and only a NaN would still count
        // as changed.
        const HeaderValues &old = m_values;
        const auto differs = [&](auto member, Changed signal) {
            if (!(old.*member == values.*member))
                changed.push_back(signal);
        };
        forEachValue(differs);
        // The record is assigned even when no field differs by ==; a -0.0 replaces a 0.0 here
        // without a signal.
        m_values = values;
    }
    // The full record is in place by now, so a slot run by the first signal already reads the new
    // state of the other fields. Emitting inside the locked block would deadlock as soon as a
    // directly connected slot called a getter.
    for (const Changed signal : changed)
        Q_EMIT(this->*signal)();
}

// Common body of the value getters: the member pointer selects the field and fixes the return
// type. The result is a copy made before the lock is released; a reference would be read without
// protection.
template<typename T>
T HeaderDataManager::load(T HeaderValues::*member) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.*member;
}

// Stores a value; true when it differed (exact comparison, so a NaN always differs).
template<typename T>
bool HeaderDataManager::store(T HeaderValues::*member, const T &value)
{
    // Comparing and writing under one lock means that when two threads store the same new value,
    // only the first gets true, so the change is announced once.
    QMutexLocker lock(&m_mutex);
    // QString compares null and empty as equal, so an empty text over a null one is no change.
    // Likewise -0.0 over 0.0 returns false and leaves the stored zero as it was.
    if (m_values.*member == value)
        return false;
    m_values.*member = value;
    return true;
}

QString HeaderDataManager::primaryProductName() const
{
    return load(&HeaderValues::primaryProductName);
}

// The value setters all follow this pattern: store decides whether anything changed and has
// released the lock before the signal is emitted. Setting the same name twice in a row therefore
// emits at most once.
void HeaderDataManager::setPrimaryProductName(const QString &value)
{
    if (store(&HeaderValues::primaryProductName, value))
        Q_EMIT primaryProductNameChanged();
}

QString HeaderDataManager::secondaryProductName() const
{
    return load(&HeaderValues::secondaryProductName);
}

void HeaderDataManager::setSecondaryProductName(const QString &value)
{
    if (store(&HeaderValues::secondaryProductName, value))
        Q_EMIT secondaryProductNameChanged();
}

double HeaderDataManager::hardwareVersion() const
{
    return load(&HeaderValues::hardwareVersion);
}

// Writing the stored number back ends at store, which stops a two-way binding from going round in
// circles. A NaN does not get that stop, because it never equals itself, so each call with it
// emits.
void HeaderDataManager::setHardwareVersion(double value)
{
    if (store(&HeaderValues::hardwareVersion, value))
        Q_EMIT hardwareVersionChanged();
}

double HeaderDataManager::firmwareVersion() const
{
    return load(&HeaderValues::firmwareVersion);
}

void HeaderDataManager::setFirmwareVersion(double value)
{
    if (store(&HeaderValues::firmwareVersion, value))
        Q_EMIT firmwareVersionChanged();
}

QString HeaderDataManager::serialNumber() const
{
    return load(&HeaderValues::serialNumber);
}

void HeaderDataManager::setSerialNumber(const QString &value)
{
    if (store(&HeaderValues::serialNumber, value))
        Q_EMIT serialNumberChanged();
}

QString HeaderDataManager::deviceName() const
{
    return load(&HeaderValues::deviceName);
}

void HeaderDataManager::setDeviceName(const QString &value)
{
    if (store(&HeaderValues::deviceName, value))
        Q_EMIT deviceNameChanged();
}

QString HeaderDataManager::userName() const
{
    return load(&HeaderValues::userName);
}

void HeaderDataManager::setUserName(const QString &value)
{
    if (store(&HeaderValues::userName, value))
        Q_EMIT userNameChanged();
}

QString HeaderDataManager::jolMode() const
{
    return load(&HeaderValues::jolMode);
}

void HeaderDataManager::setJolMode(const QString &value)
{
    if (store(&HeaderValues::jolMode, value))
        Q_EMIT jolModeChanged();
}

QString HeaderDataManager::samplingRate() const
{
    return load(&HeaderValues::samplingRate);
}

void HeaderDataManager::setSamplingRate(const QString &value)
{
    if (store(&HeaderValues::samplingRate, value))
        Q_EMIT samplingRateChanged();
}

QString HeaderDataManager::samplingMode() const
{
    return load(&HeaderValues::samplingMode);
}

void HeaderDataManager::setSamplingMode(const QString &value)
{
    if (store(&HeaderValues::samplingMode, value))
        Q_EMIT samplingModeChanged();
}

float HeaderDataManager::batteryVoltage() const
{
    return load(&HeaderValues::batteryVoltage);
}

// The parameter has to be float like the field, since store deduces T from both arguments and a
// mismatch would not compile. A caller's 3.7 is narrowed to about 3.70000005 before the
// comparison, so passing 3.7 again compares equal and emits nothing.
void HeaderDataManager::setBatteryVoltage(float value)
{
    if (store(&HeaderValues::batteryVoltage, value))
        Q_EMIT batteryVoltageChanged();
}

uint HeaderDataManager::autoPause() const
{
    return load(&HeaderValues::autoPause);
}

void HeaderDataManager::setAutoPause(uint value)
{
    if (store(&HeaderValues::autoPause, value))
        Q_EMIT autoPauseChanged();
}

uint HeaderDataManager::lapType() const
{
    return load(&HeaderValues::lapType);
}

void HeaderDataManager::setLapType(uint value)
{
    if (store(&HeaderValues::lapType, value))
        Q_EMIT lapTypeChanged();
}

bool HeaderDataManager::speedSensor() const
{
    return load(&HeaderValues::speedSensor);
}

void HeaderDataManager::setSpeedSensor(bool value)
{
    if (store(&HeaderValues::speedSensor, value))
        Q_EMIT speedSensorChanged();
}

bool HeaderDataManager::externalTrigger() const
{
    return load(&HeaderValues::externalTrigger);
}

void HeaderDataManager::setExternalTrigger(bool value)
{
    if (store(&HeaderValues::externalTrigger, value))
        Q_EMIT externalTriggerChanged();
}

QString HeaderDataManager::externalTriggerID() const
{
    return load(&HeaderValues::externalTriggerID);
}

void HeaderDataManager::setExternalTriggerID(const QString &value)
{
    if (store(&HeaderValues::externalTriggerID, value))
        Q_EMIT externalTriggerIDChanged();
}

double HeaderDataManager::wheelSize() const
{
    return load(&HeaderValues::wheelSize);
}

void HeaderDataManager::setWheelSize(double value)
{
    if (store(&HeaderValues::wheelSize, value))
        Q_EMIT wheelSizeChanged();
}

int HeaderDataManager::imuCalibFactorAccX() const
{
    return load(&HeaderValues::imuCalibFactorAccX);
}

void HeaderDataManager::setImuCalibFactorAccX(int value)
{
    if (store(&HeaderValues::imuCalibFactorAccX, value))
        Q_EMIT imuCalibFactorAccXChanged();
}

int HeaderDataManager::imuCalibFactorAccY() const
{
    return load(&HeaderValues::imuCalibFactorAccY);
}

void HeaderDataManager::setImuCalibFactorAccY(int value)
{
    if (store(&HeaderValues::imuCalibFactorAccY, value))
        Q_EMIT imuCalibFactorAccYChanged();
}

int HeaderDataManager::imuCalibFactorAccZ() const
{
    return load(&HeaderValues::imuCalibFactorAccZ);
}

void HeaderDataManager::setImuCalibFactorAccZ(int value)
{
    if (store(&HeaderValues::imuCalibFactorAccZ, value))
        Q_EMIT imuCalibFactorAccZChanged();
}

int HeaderDataManager::imuCalibFactorGyroX() const
{
    return load(&HeaderValues::imuCalibFactorGyroX);
}

void HeaderDataManager::setImuCalibFactorGyroX(int value)
{
    if (store(&HeaderValues::imuCalibFactorGyroX, value))
        Q_EMIT imuCalibFactorGyroXChanged();
}

int HeaderDataManager::imuCalibFactorGyroY() const
{
    return load(&HeaderValues::imuCalibFactorGyroY);
}

void HeaderDataManager::setImuCalibFactorGyroY(int value)
{
    if (store(&HeaderValues::imuCalibFactorGyroY, value))
        Q_EMIT imuCalibFactorGyroYChanged();
}

int HeaderDataManager::imuCalibFactorGyroZ() const
{
    return load(&HeaderValues::imuCalibFactorGyroZ);
}

void HeaderDataManager::setImuCalibFactorGyroZ(int value)
{
    if (store(&HeaderValues::imuCalibFactorGyroZ, value))
        Q_EMIT imuCalibFactorGyroZChanged();
}

QString HeaderDataManager::imuOrientationFront() const
{
    return load(&HeaderValues::imuOrientationFront);
}

void HeaderDataManager::setImuOrientationFront(const QString &value)
{
    if (store(&HeaderValues::imuOrientationFront, value))
        Q_EMIT imuOrientationFrontChanged();
}

QString HeaderDataManager::imuOrientationTop() const
{
    return load(&HeaderValues::imuOrientationTop);
}

void HeaderDataManager::setImuOrientationTop(const QString &value)
{
    if (store(&HeaderValues::imuOrientationTop, value))
        Q_EMIT imuOrientationTopChanged();
}

QString HeaderDataManager::imuOrientationRight() const
{
    return load(&HeaderValues::imuOrientationRight);
}

void HeaderDataManager::setImuOrientationRight(const QString &value)
{
    if (store(&HeaderValues::imuOrientationRight, value))
        Q_EMIT imuOrientationRightChanged();
}

uint HeaderDataManager::predefinedOrientation() const
{
    return load(&HeaderValues::predefinedOrientation);
}

void HeaderDataManager::setPredefinedOrientation(uint value)
{
    if (store(&HeaderValues::predefinedOrientation, value))
        Q_EMIT predefinedOrientationChanged();
}

uint HeaderDataManager::calibrationCh1() const
{
    return load(&HeaderValues::calibrationCh1);
}

void HeaderDataManager::setCalibrationCh1(uint value)
{
    if (store(&HeaderValues::calibrationCh1, value))
        Q_EMIT calibrationCh1Changed();
}

uint HeaderDataManager::calibrationCh2() const
{
    return load(&HeaderValues::calibrationCh2);
}

void HeaderDataManager::setCalibrationCh2(uint value)
{
    if (store(&HeaderValues::calibrationCh2, value))
        Q_EMIT calibrationCh2Changed();
}

uint HeaderDataManager::calibrationCh3() const
{
    return load(&HeaderValues::calibrationCh3);
}

void HeaderDataManager::setCalibrationCh3(uint value)
{
    if (store(&HeaderValues::calibrationCh3, value))
        Q_EMIT calibrationCh3Changed();
}

uint HeaderDataManager::calibrationCh4() const
{
    return load(&HeaderValues::calibrationCh4);
}

void HeaderDataManager::setCalibrationCh4(uint value)
{
    if (store(&HeaderValues::calibrationCh4, value))
        Q_EMIT calibrationCh4Changed();
}

uint HeaderDataManager::calibrationCh5() const
{
    return load(&HeaderValues::calibrationCh5);
}

void HeaderDataManager::setCalibrationCh5(uint value)
{
    if (store(&HeaderValues::calibrationCh5, value))
        Q_EMIT calibrationCh5Changed();
}

uint HeaderDataManager::calibrationCh6() const
{
    return load(&HeaderValues::calibrationCh6);
}

void HeaderDataManager::setCalibrationCh6(uint value)
{
    if (store(&HeaderValues::calibrationCh6, value))
        Q_EMIT calibrationCh6Changed();
}

uint HeaderDataManager::calibrationCh7() const
{
    return load(&HeaderValues::calibrationCh7);
}

void HeaderDataManager::setCalibrationCh7(uint value)
{
    if (store(&HeaderValues::calibrationCh7, value))
        Q_EMIT calibrationCh7Changed();
}

uint HeaderDataManager::calibrationCh8() const
{
    return load(&HeaderValues::calibrationCh8);
}

void HeaderDataManager::setCalibrationCh8(uint value)
{
    if (store(&HeaderValues::calibrationCh8, value))
        Q_EMIT calibrationCh8Changed();
}

uint HeaderDataManager::heartRateSensor() const
{
    return load(&HeaderValues::heartRateSensor);
}

void HeaderDataManager::setHeartRateSensor(uint value)
{
    if (store(&HeaderValues::heartRateSensor, value))
        Q_EMIT heartRateSensorChanged();
}

uint HeaderDataManager::powerSensor() const
{
    return load(&HeaderValues::powerSensor);
}

void HeaderDataManager::setPowerSensor(uint value)
{
    if (store(&HeaderValues::powerSensor, value))
        Q_EMIT powerSensorChanged();
}

uint HeaderDataManager::gpsYear() const
{
    return load(&HeaderValues::gpsYear);
}

void HeaderDataManager::setGpsYear(uint value)
{
    if (store(&HeaderValues::gpsYear, value))
        Q_EMIT gpsYearChanged();
}

uint HeaderDataManager::gpsMonth() const
{
    return load(&HeaderValues::gpsMonth);
}

void HeaderDataManager::setGpsMonth(uint value)
{
    if (store(&HeaderValues::gpsMonth, value))
        Q_EMIT gpsMonthChanged();
}

uint HeaderDataManager::gpsDay() const
{
    return load(&HeaderValues::gpsDay);
}

void HeaderDataManager::setGpsDay(uint value)
{
    if (store(&HeaderValues::gpsDay, value))
        Q_EMIT gpsDayChanged();
}

uint HeaderDataManager::gpsHour() const
{
    return load(&HeaderValues::gpsHour);
}

void HeaderDataManager::setGpsHour(uint value)
{
    if (store(&HeaderValues::gpsHour, value))
        Q_EMIT gpsHourChanged();
}

uint HeaderDataManager::gpsMinute() const
{
    return load(&HeaderValues::gpsMinute);
}

void HeaderDataManager::setGpsMinute(uint value)
{
    if (store(&HeaderValues::gpsMinute, value))
        Q_EMIT gpsMinuteChanged();
}

uint HeaderDataManager::gpsSecond() const
{
    return load(&HeaderValues::gpsSecond);
}

void HeaderDataManager::setGpsSecond(uint value)
{
    if (store(&HeaderValues::gpsSecond, value))
        Q_EMIT gpsSecondChanged();
}

uint HeaderDataManager::gpsMillis() const
{
    return load(&HeaderValues::gpsMillis);
}

void HeaderDataManager::setGpsMillis(uint value)
{
    if (store(&HeaderValues::gpsMillis, value))
        Q_EMIT gpsMillisChanged();
}

QString HeaderDataManager::fullDate() const
{
    return load(&HeaderValues::fullDate);
}

// The text is stored on its own: it is neither rebuilt from gpsYear, gpsMonth and gpsDay nor
// written back to them. A caller that changes the numbers through their setters has to set this
// text as well.
void HeaderDataManager::setFullDate(const QString &value)
{
    if (store(&HeaderValues::fullDate, value))
        Q_EMIT fullDateChanged();
}

QString HeaderDataManager::fullTime() const
{
    return load(&HeaderValues::fullTime);
}

void HeaderDataManager::setFullTime(const QString &value)
{
    if (store(&HeaderValues::fullTime, value))
        Q_EMIT fullTimeChanged();
}

uint HeaderDataManager::fileHasBeenModified() const
{
    return load(&HeaderValues::fileHasBeenModified);
}

void HeaderDataManager::setFileHasBeenModified(uint value)
{
    if (store(&HeaderValues::fileHasBeenModified, value))
        Q_EMIT fileHasBeenModifiedChanged();
}

// The lock protects the pointer, not the object behind it. Once another object is installed, the
// one returned here is due for deletion, so fetch it again after calderunChanged instead of
// keeping it.
Calderun *HeaderDataManager::calderun() const
{
    QMutexLocker lock(&m_mutex);
    return m_calderun;
}

void HeaderDataManager::setCalderun(Calderun *value)
{
    Calderun *previous = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        // Installing the current object again must end here. Otherwise previous and value would be
        // the same object, and it would be deleted while m_calderun still pointed to it.
        if (m_calderun == value)
            return;
        previous = m_calderun;
        // From here on calderun() returns the new object. The remaining steps run without the
        // lock, because child events and slots may call back into a getter.
        m_calderun = value;
    }
    if (value && value->parent() != this) {
        // Qt requires parent and child to live in the same thread, so direct adoption is for an
        // object already on the manager's thread. A null value skips all of this and simply
        // removes the current object.
        if (value->thread() == thread()) {
            value->setParent(this);
        } else if (value->thread() == QThread::currentThread()) {
            // Created by the customer decoder on the reader's thread: hand it over to the
            // manager's thread, where it is adopted once the event loop gets there.
            value->setParent(nullptr);
            // moveToThread refuses an object that has a parent, which is why the parent was
            // cleared first. It also has to be called from the thread the object lives in, which
            // is what the comparison with currentThread() ensures.
            value->moveToThread(thread());
            // The object may be deleted before the queued call runs, for instance when a second
            // setCalderun replaces it. The QPointer is null then, where a plain pointer would
            // dangle.
            QPointer<Calderun> adopted(value);
            // With this as the context object the lambda runs on the manager's thread, and it is
            // dropped if the manager is destroyed first.
            QMetaObject::invokeMethod(
                this, [this, adopted] {
                    if (adopted && adopted->parent() != this)
                        adopted->setParent(this);
                },
                Qt::QueuedConnection);
        }
    }
    // deleteLater may be called from another thread and only posts a request. The deletion happens
    // in the event loop of the thread the object lives in, so code running there at the moment can
    // finish with the old pointer.
    if (previous)
        previous->deleteLater();
    // A slot that calls calderun() now gets the new object. After a hand-over from another thread
    // its parent may still be unset, because the queued adoption may not have run yet.
    Q_EMIT calderunChanged();
}

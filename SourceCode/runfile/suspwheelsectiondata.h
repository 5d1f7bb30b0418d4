#pragma once

#include "core/propertyassign.h"
#include "runfile/suspwheelsection.h"

#include <QObject>
#include <QString>

// A suspension section of a run's notes as QML and the calculations see it: the section's values
// with its numbers as double. Doubles compare exactly.
class SuspWheelSectionData : public QObject, public SuspWheelSection
{
    Q_OBJECT
    // The numbers come first, then the texts in the section's row order.
    Q_PROPERTY(double suspSensorLength READ suspSensorLength WRITE setSuspSensorLength NOTIFY suspSensorLengthChanged)
    Q_PROPERTY(double suspTravel READ suspTravel WRITE setSuspTravel NOTIFY suspTravelChanged)
    Q_PROPERTY(double wheelTravel READ wheelTravel WRITE setWheelTravel NOTIFY wheelTravelChanged)
    Q_PROPERTY(double wheelSize READ wheelSize WRITE setWheelSize NOTIFY wheelSizeChanged)
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_TEXT_PROPERTY, JOL_FIELD_SKIPPED)

public:
    using Values = SuspWheelSectionValues<double>;

    // A section belongs to a notes model and shares the model's lock, so that one lock covers
    // a whole conversion (the calculations read the sections on pool threads).
    SuspWheelSectionData(QObject *parent, QMutex &sharedLock);


#define JOL_SECTION_ACCESSORS(Type, name, Name)                                                   \
    Type name() const                                                                             \
    {                                                                                             \
        QMutexLocker lock(&m_lock);                                                               \
        return m_values.name;                                                                     \
    }                                                                                             \
    void set##Name(const Type &value)                                                             \
    {                                                                                             \
        assignProperty(m_lock, this, m_values.name, value, &SuspWheelSectionData::name##Changed); \
    }
#define JOL_SECTION_TEXT_ACCESSORS(name, Name) JOL_SECTION_ACCESSORS(QString, name, Name)
#define JOL_SECTION_NUMBER_ACCESSORS(name, Name) JOL_SECTION_ACCESSORS(double, name, Name)
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_SECTION_TEXT_ACCESSORS, JOL_SECTION_NUMBER_ACCESSORS)
#undef JOL_SECTION_NUMBER_ACCESSORS
#undef JOL_SECTION_TEXT_ACCESSORS
#undef JOL_SECTION_ACCESSORS

Q_SIGNALS:
    void suspSensorLengthChanged();
    void suspTravelChanged();
    void wheelTravelChanged();
    void wheelSizeChanged();
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_CHANGE_SIGNAL, JOL_FIELD_SKIPPED)

private:
    // The notes conversions store the values directly, under the shared lock and without
    // change signals.
    friend struct NotesFields;

    QMutex &m_lock;
    Values m_values;
};

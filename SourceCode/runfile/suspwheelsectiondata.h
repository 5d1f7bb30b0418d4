#pragma once

#include "core/fieldtables.h"
#include "core/propertyassign.h"

#include <QObject>
#include <QString>

// Set-up of one suspension slot and its wheel, as stored in the run notes. Doubles compare exactly.
class SuspWheelSectionData : public QObject
{
    Q_OBJECT
    // The numbers come first, then the texts in the section's row order.
    Q_PROPERTY(double suspSensorLength READ suspSensorLength WRITE setSuspSensorLength NOTIFY suspSensorLengthChanged)
    Q_PROPERTY(double suspTravel READ suspTravel WRITE setSuspTravel NOTIFY suspTravelChanged)
    Q_PROPERTY(double wheelTravel READ wheelTravel WRITE setWheelTravel NOTIFY wheelTravelChanged)
    Q_PROPERTY(double wheelSize READ wheelSize WRITE setWheelSize NOTIFY wheelSizeChanged)
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_TEXT_PROPERTY, JOL_FIELD_SKIPPED)

public:
    // A section on its own has its own lock. A section of a notes model shares the model's
    // lock, so that one lock covers a whole conversion.
    explicit SuspWheelSectionData(QObject *parent = nullptr);
    SuspWheelSectionData(QObject *parent, QMutex &sharedLock);

    JOL_LOCKED_TABLE_PROPERTY_ACCESSORS(SuspWheelSectionData, double, suspSensorLength, SuspSensorLength)
    JOL_LOCKED_TABLE_PROPERTY_ACCESSORS(SuspWheelSectionData, double, suspTravel, SuspTravel)
    JOL_LOCKED_TABLE_PROPERTY_ACCESSORS(SuspWheelSectionData, double, wheelTravel, WheelTravel)
    JOL_LOCKED_TABLE_PROPERTY_ACCESSORS(SuspWheelSectionData, double, wheelSize, WheelSize)
#define JOL_SECTION_ACCESSORS(name, Name) JOL_LOCKED_TABLE_PROPERTY_ACCESSORS(SuspWheelSectionData, QString, name, Name)
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_SECTION_ACCESSORS, JOL_FIELD_SKIPPED)
#undef JOL_SECTION_ACCESSORS

Q_SIGNALS:
    void suspSensorLengthChanged();
    void suspTravelChanged();
    void wheelTravelChanged();
    void wheelSizeChanged();
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_CHANGE_SIGNAL, JOL_FIELD_SKIPPED)

private:
    // The notes conversions store directly, without change signals.
    friend class Notes;
    friend struct NotesFields;

    QMutex m_ownLock;
    QMutex &m_lock;
    double m_suspSensorLength = 0.0;
    double m_suspTravel = 0.0;
    double m_wheelTravel = 0.0;
    double m_wheelSize = 0.0;
#define JOL_SECTION_MEMBER(name, Name) QString m_##name;
    JOL_SUSP_WHEEL_SECTION_FIELDS(JOL_SECTION_MEMBER, JOL_FIELD_SKIPPED)
#undef JOL_SECTION_MEMBER
};

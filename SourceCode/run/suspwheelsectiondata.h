/*
 * Keeps the values of one suspension slot and its wheel as Qt properties whose accessors and
 * storage both come from one field table, run/notessectionfields.def. The table is included twice,
 * with JOL_NOTES_SECTION_FIELD standing for accessors the first time and for a data member the
 * second. The property and signal lists are generated text, so a field has to be in the table and
 * in both lists to work as a property.
 */
#pragma once

#include "core/propertyassign.h"

#include <QObject>
#include <QString>

// Set-up of one suspension slot and its wheel, as stored in the run notes. Doubles compare exactly.
class SuspWheelSectionData : public QObject
{
    Q_OBJECT
    // BEGIN GENERATED properties (tools/gen_state_tables/gen_state_tables.py)
    Q_PROPERTY(double suspSensorLength READ suspSensorLength WRITE setSuspSensorLength NOTIFY suspSensorLengthChanged)
    Q_PROPERTY(double suspTravel READ suspTravel WRITE setSuspTravel NOTIFY suspTravelChanged)
    Q_PROPERTY(double wheelTravel READ wheelTravel WRITE setWheelTravel NOTIFY wheelTravelChanged)
    Q_PROPERTY(double wheelSize READ wheelSize WRITE setWheelSize NOTIFY wheelSizeChanged)
    Q_PROPERTY(QString suspModel READ suspModel WRITE setSuspModel NOTIFY suspModelChanged)
    Q_PROPERTY(QString suspTuningVersion READ suspTuningVersion WRITE setSuspTuningVersion NOTIFY suspTuningVersionChanged)
    Q_PROPERTY(QString suspAirPressurePositive READ suspAirPressurePositive WRITE setSuspAirPressurePositive NOTIFY suspAirPressurePositiveChanged)
    Q_PROPERTY(QString suspAirPressureNegative READ suspAirPressureNegative WRITE setSuspAirPressureNegative NOTIFY suspAirPressureNegativeChanged)
    Q_PROPERTY(QString suspAirPressureRampUp READ suspAirPressureRampUp WRITE setSuspAirPressureRampUp NOTIFY suspAirPressureRampUpChanged)
    Q_PROPERTY(QString suspSpring READ suspSpring WRITE setSuspSpring NOTIFY suspSpringChanged)
    Q_PROPERTY(QString suspPreload READ suspPreload WRITE setSuspPreload NOTIFY suspPreloadChanged)
    Q_PROPERTY(QString suspToken READ suspToken WRITE setSuspToken NOTIFY suspTokenChanged)
    Q_PROPERTY(QString suspSAG READ suspSAG WRITE setSuspSAG NOTIFY suspSAGChanged)
    Q_PROPERTY(QString suspHSC READ suspHSC WRITE setSuspHSC NOTIFY suspHSCChanged)
    Q_PROPERTY(QString suspLSC READ suspLSC WRITE setSuspLSC NOTIFY suspLSCChanged)
    Q_PROPERTY(QString suspHSR READ suspHSR WRITE setSuspHSR NOTIFY suspHSRChanged)
    Q_PROPERTY(QString suspLSR READ suspLSR WRITE setSuspLSR NOTIFY suspLSRChanged)
    Q_PROPERTY(QString suspCompressionHSLSthreshold READ suspCompressionHSLSthreshold WRITE setSuspCompressionHSLSthreshold NOTIFY suspCompressionHSLSthresholdChanged)
    Q_PROPERTY(QString suspReboundHSLSthreshold READ suspReboundHSLSthreshold WRITE setSuspReboundHSLSthreshold NOTIFY suspReboundHSLSthresholdChanged)
    Q_PROPERTY(QString wheelTyre READ wheelTyre WRITE setWheelTyre NOTIFY wheelTyreChanged)
    Q_PROPERTY(QString wheelTyrePressure READ wheelTyrePressure WRITE setWheelTyrePressure NOTIFY wheelTyrePressureChanged)
    Q_PROPERTY(QString wheelTyreInsert READ wheelTyreInsert WRITE setWheelTyreInsert NOTIFY wheelTyreInsertChanged)
    Q_PROPERTY(QString wheelSpokesTension READ wheelSpokesTension WRITE setWheelSpokesTension NOTIFY wheelSpokesTensionChanged)
    // END GENERATED properties

public:
    // The parent is looked at only here: a later setParent() leaves m_lock on the mutex chosen at
    // construction, so the section must not use a model's lock once that model is gone.
    explicit SuspWheelSectionData(QObject *parent = nullptr);

// First pass over the table, public accessors; the row's initial value goes unused here. A row
// spells its name twice, as name and Name, because the preprocessor cannot change the case of a
// letter.
#define JOL_NOTES_SECTION_FIELD(Type, name, Name, initial) JOL_LOCKED_TABLE_PROPERTY_ACCESSORS(SuspWheelSectionData, Type, name, Name)
#include "run/notessectionfields.def"
#undef JOL_NOTES_SECTION_FIELD

Q_SIGNALS:
    // BEGIN GENERATED signals (tools/gen_state_tables/gen_state_tables.py)
    void suspSensorLengthChanged();
    void suspTravelChanged();
    void wheelTravelChanged();
    void wheelSizeChanged();
    void suspModelChanged();
    void suspTuningVersionChanged();
    void suspAirPressurePositiveChanged();
    void suspAirPressureNegativeChanged();
    void suspAirPressureRampUpChanged();
    void suspSpringChanged();
    void suspPreloadChanged();
    void suspTokenChanged();
    void suspSAGChanged();
    void suspHSCChanged();
    void suspLSCChanged();
    void suspHSRChanged();
    void suspLSRChanged();
    void suspCompressionHSLSthresholdChanged();
    void suspReboundHSLSthresholdChanged();
    void wheelTyreChanged();
    void wheelTyrePressureChanged();
    void wheelTyreInsertChanged();
    void wheelSpokesTensionChanged();
    // END GENERATED signals

private:
    // The notes conversions store directly, without change signals.
    friend class Notes;
    friend struct NotesFields;

    // A section of a notes model shares the model's lock, so that one lock covers a whole
    // conversion; a section on its own has its own.
    static QMutex &lockOf(QObject *parent, QMutex &own);
    // Chosen by lockOf() when the parent is null or of another class, since qobject_cast gives
    // null for both.
    QMutex m_ownLock;
    // Sections under one model refer to the same mutex, so locking through a second section while
    // holding the lock through the first locks that mutex twice, which deadlocks unless it is
    // recursive.
    QMutex &m_lock;
// Second pass, storage: a row named suspTravel becomes the member m_suspTravel, starting at the
// row's initial value. The #undef after the first pass is what lets the macro be defined again
// with another body.
#define JOL_NOTES_SECTION_FIELD(Type, name, Name, initial) Type m_##name = initial;
#include "run/notessectionfields.def"
#undef JOL_NOTES_SECTION_FIELD
};

#pragma once

#include <QObject>
#include <QString>

// One suspension-and-wheel section of the rider and bike profile: 23 texts stored as the unit
// sends them (no number is parsed or checked here).
class SuspWheelData_BikeRider : public QObject
{
    Q_OBJECT
    // BEGIN GENERATED properties (tools/gen_state_tables/gen_state_tables.py)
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
    Q_PROPERTY(QString wheelTravel READ wheelTravel WRITE setWheelTravel NOTIFY wheelTravelChanged)
    Q_PROPERTY(QString suspTravel READ suspTravel WRITE setSuspTravel NOTIFY suspTravelChanged)
    Q_PROPERTY(QString suspSensorLength READ suspSensorLength WRITE setSuspSensorLength NOTIFY suspSensorLengthChanged)
    Q_PROPERTY(QString wheelTyre READ wheelTyre WRITE setWheelTyre NOTIFY wheelTyreChanged)
    Q_PROPERTY(QString wheelTyrePressure READ wheelTyrePressure WRITE setWheelTyrePressure NOTIFY wheelTyrePressureChanged)
    Q_PROPERTY(QString wheelTyreInsert READ wheelTyreInsert WRITE setWheelTyreInsert NOTIFY wheelTyreInsertChanged)
    Q_PROPERTY(QString wheelSpokesTension READ wheelSpokesTension WRITE setWheelSpokesTension NOTIFY wheelSpokesTensionChanged)
    Q_PROPERTY(QString wheelSize READ wheelSize WRITE setWheelSize NOTIFY wheelSizeChanged)
    // END GENERATED properties

public:
    // The fields in property order; the unit's keys are built from their names.
    enum Field {
#define JOL_BIKE_SECTION_FIELD(name, Name) Name,
#include "device/bikesectionfields.def"
#undef JOL_BIKE_SECTION_FIELD
        FieldCount
    };
    Q_ENUM(Field)

    explicit SuspWheelData_BikeRider(QObject *parent);

    // Property name of a field, e.g. "suspModel".
    static QString fieldName(Field field);
    QString field(Field field) const { return m_values[field]; }
    // Stores the text and emits the field's change signal when it differs.
    void setField(Field field, const QString &value);

#define JOL_BIKE_SECTION_FIELD(name, Name)                                                        \
    QString name() const { return m_values[Name]; }                                               \
    void set##Name(const QString &value) { setField(Name, value); }
#include "device/bikesectionfields.def"
#undef JOL_BIKE_SECTION_FIELD

Q_SIGNALS:
    // BEGIN GENERATED signals (tools/gen_state_tables/gen_state_tables.py)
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
    void wheelTravelChanged();
    void suspTravelChanged();
    void suspSensorLengthChanged();
    void wheelTyreChanged();
    void wheelTyrePressureChanged();
    void wheelTyreInsertChanged();
    void wheelSpokesTensionChanged();
    void wheelSizeChanged();
    // END GENERATED signals

private:
    QString m_values[FieldCount];
};

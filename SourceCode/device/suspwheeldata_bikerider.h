#pragma once

#include <QObject>
#include <QString>

// One suspension-and-wheel section of the rider and bike profile: 23 texts stored as the unit
// sends them (no number is parsed or checked here).
class SuspWheelData_BikeRider : public QObject
{
    Q_OBJECT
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

public:
    // The fields in property order; the unit's keys are built from their names.
    enum Field {
        SuspModel,
        SuspTuningVersion,
        SuspAirPressurePositive,
        SuspAirPressureNegative,
        SuspAirPressureRampUp,
        SuspSpring,
        SuspPreload,
        SuspToken,
        SuspSAG,
        SuspHSC,
        SuspLSC,
        SuspHSR,
        SuspLSR,
        SuspCompressionHSLSthreshold,
        SuspReboundHSLSthreshold,
        WheelTravel,
        SuspTravel,
        SuspSensorLength,
        WheelTyre,
        WheelTyrePressure,
        WheelTyreInsert,
        WheelSpokesTension,
        WheelSize,
        FieldCount
    };
    Q_ENUM(Field)

    explicit SuspWheelData_BikeRider(QObject *parent);

    // Property name of a field, e.g. "suspModel".
    static QString fieldName(Field field);
    QString field(Field field) const { return m_values[field]; }
    // Stores the text and emits the field's change signal when it differs.
    void setField(Field field, const QString &value);

    QString suspModel() const { return m_values[SuspModel]; }
    void setSuspModel(const QString &value) { setField(SuspModel, value); }
    QString suspTuningVersion() const { return m_values[SuspTuningVersion]; }
    void setSuspTuningVersion(const QString &value) { setField(SuspTuningVersion, value); }
    QString suspAirPressurePositive() const { return m_values[SuspAirPressurePositive]; }
    void setSuspAirPressurePositive(const QString &value) { setField(SuspAirPressurePositive, value); }
    QString suspAirPressureNegative() const { return m_values[SuspAirPressureNegative]; }
    void setSuspAirPressureNegative(const QString &value) { setField(SuspAirPressureNegative, value); }
    QString suspAirPressureRampUp() const { return m_values[SuspAirPressureRampUp]; }
    void setSuspAirPressureRampUp(const QString &value) { setField(SuspAirPressureRampUp, value); }
    QString suspSpring() const { return m_values[SuspSpring]; }
    void setSuspSpring(const QString &value) { setField(SuspSpring, value); }
    QString suspPreload() const { return m_values[SuspPreload]; }
    void setSuspPreload(const QString &value) { setField(SuspPreload, value); }
    QString suspToken() const { return m_values[SuspToken]; }
    void setSuspToken(const QString &value) { setField(SuspToken, value); }
    QString suspSAG() const { return m_values[SuspSAG]; }
    void setSuspSAG(const QString &value) { setField(SuspSAG, value); }
    QString suspHSC() const { return m_values[SuspHSC]; }
    void setSuspHSC(const QString &value) { setField(SuspHSC, value); }
    QString suspLSC() const { return m_values[SuspLSC]; }
    void setSuspLSC(const QString &value) { setField(SuspLSC, value); }
    QString suspHSR() const { return m_values[SuspHSR]; }
    void setSuspHSR(const QString &value) { setField(SuspHSR, value); }
    QString suspLSR() const { return m_values[SuspLSR]; }
    void setSuspLSR(const QString &value) { setField(SuspLSR, value); }
    QString suspCompressionHSLSthreshold() const { return m_values[SuspCompressionHSLSthreshold]; }
    void setSuspCompressionHSLSthreshold(const QString &value) { setField(SuspCompressionHSLSthreshold, value); }
    QString suspReboundHSLSthreshold() const { return m_values[SuspReboundHSLSthreshold]; }
    void setSuspReboundHSLSthreshold(const QString &value) { setField(SuspReboundHSLSthreshold, value); }
    QString wheelTravel() const { return m_values[WheelTravel]; }
    void setWheelTravel(const QString &value) { setField(WheelTravel, value); }
    QString suspTravel() const { return m_values[SuspTravel]; }
    void setSuspTravel(const QString &value) { setField(SuspTravel, value); }
    QString suspSensorLength() const { return m_values[SuspSensorLength]; }
    void setSuspSensorLength(const QString &value) { setField(SuspSensorLength, value); }
    QString wheelTyre() const { return m_values[WheelTyre]; }
    void setWheelTyre(const QString &value) { setField(WheelTyre, value); }
    QString wheelTyrePressure() const { return m_values[WheelTyrePressure]; }
    void setWheelTyrePressure(const QString &value) { setField(WheelTyrePressure, value); }
    QString wheelTyreInsert() const { return m_values[WheelTyreInsert]; }
    void setWheelTyreInsert(const QString &value) { setField(WheelTyreInsert, value); }
    QString wheelSpokesTension() const { return m_values[WheelSpokesTension]; }
    void setWheelSpokesTension(const QString &value) { setField(WheelSpokesTension, value); }
    QString wheelSize() const { return m_values[WheelSize]; }
    void setWheelSize(const QString &value) { setField(WheelSize, value); }

Q_SIGNALS:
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

private:
    QString m_values[FieldCount];
};

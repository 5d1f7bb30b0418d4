#pragma once

#include "core/propertyassign.h"

#include <QObject>
#include <QString>

// Set-up of one suspension slot and its wheel, as stored in the run notes. Doubles compare exactly.
class SuspWheelSectionData : public QObject
{
    Q_OBJECT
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

public:
    explicit SuspWheelSectionData(QObject *parent = nullptr);

    double suspSensorLength() const { return readProperty(m_lock, m_suspSensorLength); }
    void setSuspSensorLength(double value);
    double suspTravel() const { return readProperty(m_lock, m_suspTravel); }
    void setSuspTravel(double value);
    double wheelTravel() const { return readProperty(m_lock, m_wheelTravel); }
    void setWheelTravel(double value);
    double wheelSize() const { return readProperty(m_lock, m_wheelSize); }
    void setWheelSize(double value);
    QString suspModel() const { return readProperty(m_lock, m_suspModel); }
    void setSuspModel(const QString &value);
    QString suspTuningVersion() const { return readProperty(m_lock, m_suspTuningVersion); }
    void setSuspTuningVersion(const QString &value);
    QString suspAirPressurePositive() const { return readProperty(m_lock, m_suspAirPressurePositive); }
    void setSuspAirPressurePositive(const QString &value);
    QString suspAirPressureNegative() const { return readProperty(m_lock, m_suspAirPressureNegative); }
    void setSuspAirPressureNegative(const QString &value);
    QString suspAirPressureRampUp() const { return readProperty(m_lock, m_suspAirPressureRampUp); }
    void setSuspAirPressureRampUp(const QString &value);
    QString suspSpring() const { return readProperty(m_lock, m_suspSpring); }
    void setSuspSpring(const QString &value);
    QString suspPreload() const { return readProperty(m_lock, m_suspPreload); }
    void setSuspPreload(const QString &value);
    QString suspToken() const { return readProperty(m_lock, m_suspToken); }
    void setSuspToken(const QString &value);
    QString suspSAG() const { return readProperty(m_lock, m_suspSAG); }
    void setSuspSAG(const QString &value);
    QString suspHSC() const { return readProperty(m_lock, m_suspHSC); }
    void setSuspHSC(const QString &value);
    QString suspLSC() const { return readProperty(m_lock, m_suspLSC); }
    void setSuspLSC(const QString &value);
    QString suspHSR() const { return readProperty(m_lock, m_suspHSR); }
    void setSuspHSR(const QString &value);
    QString suspLSR() const { return readProperty(m_lock, m_suspLSR); }
    void setSuspLSR(const QString &value);
    QString suspCompressionHSLSthreshold() const { return readProperty(m_lock, m_suspCompressionHSLSthreshold); }
    void setSuspCompressionHSLSthreshold(const QString &value);
    QString suspReboundHSLSthreshold() const { return readProperty(m_lock, m_suspReboundHSLSthreshold); }
    void setSuspReboundHSLSthreshold(const QString &value);
    QString wheelTyre() const { return readProperty(m_lock, m_wheelTyre); }
    void setWheelTyre(const QString &value);
    QString wheelTyrePressure() const { return readProperty(m_lock, m_wheelTyrePressure); }
    void setWheelTyrePressure(const QString &value);
    QString wheelTyreInsert() const { return readProperty(m_lock, m_wheelTyreInsert); }
    void setWheelTyreInsert(const QString &value);
    QString wheelSpokesTension() const { return readProperty(m_lock, m_wheelSpokesTension); }
    void setWheelSpokesTension(const QString &value);


Q_SIGNALS:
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

private:
    // The notes conversions store directly, without change signals.
    friend class Notes;
    friend struct NotesFields;

    // A section of a notes model shares the model's lock, so that one lock covers a whole
    // conversion; a section on its own has its own.
    static QMutex &lockOf(QObject *parent, QMutex &own);
    QMutex m_ownLock;
    QMutex &m_lock;
    double m_suspSensorLength = 0.0;
    double m_suspTravel = 0.0;
    double m_wheelTravel = 0.0;
    double m_wheelSize = 0.0;
    QString m_suspModel;
    QString m_suspTuningVersion;
    QString m_suspAirPressurePositive;
    QString m_suspAirPressureNegative;
    QString m_suspAirPressureRampUp;
    QString m_suspSpring;
    QString m_suspPreload;
    QString m_suspToken;
    QString m_suspSAG;
    QString m_suspHSC;
    QString m_suspLSC;
    QString m_suspHSR;
    QString m_suspLSR;
    QString m_suspCompressionHSLSthreshold;
    QString m_suspReboundHSLSthreshold;
    QString m_wheelTyre;
    QString m_wheelTyrePressure;
    QString m_wheelTyreInsert;
    QString m_wheelSpokesTension;
};

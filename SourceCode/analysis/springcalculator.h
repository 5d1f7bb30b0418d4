#pragma once

#include <QObject>
#include <QStringList>

#include "core/propertyassign.h"

// Coil-spring rate of a rear shock from rider and bike weight, frame geometry, travel, stroke,
// preload and sag; the recommendation lies on a grid of 25 lb/in. Inputs are taken as typed,
// but a rate is only given for geometry a bike can have: otherwise the results are not
// numbers, which the pop-up shows as "-", and the inputs at fault are named.
class SpringCalculator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double riderWeight READ riderWeight WRITE setRiderWeight NOTIFY riderWeightChanged)
    Q_PROPERTY(double bikeWeight READ bikeWeight WRITE setBikeWeight NOTIFY bikeWeightChanged)
    Q_PROPERTY(double chainstayLength READ chainstayLength WRITE setChainstayLength NOTIFY chainstayLengthChanged)
    Q_PROPERTY(double wheelbase READ wheelbase WRITE setWheelbase NOTIFY wheelbaseChanged)
    Q_PROPERTY(double wheelTravel READ wheelTravel WRITE setWheelTravel NOTIFY wheelTravelChanged)
    Q_PROPERTY(double shockStroke READ shockStroke WRITE setShockStroke NOTIFY shockStrokeChanged)
    Q_PROPERTY(double preload READ preload WRITE setPreload NOTIFY preloadChanged)
    Q_PROPERTY(double desiredSag READ desiredSag WRITE setDesiredSag NOTIFY desiredSagChanged)
    Q_PROPERTY(double calcSpringRate_Nmm READ calcSpringRate_Nmm WRITE setCalcSpringRate_Nmm NOTIFY calcSpringRate_NmmChanged)
    Q_PROPERTY(double calcSpringRate_lbIn READ calcSpringRate_lbIn WRITE setCalcSpringRate_lbIn NOTIFY calcSpringRate_lbInChanged)
    Q_PROPERTY(double recommendedSpringRate READ recommendedSpringRate WRITE setRecommendedSpringRate NOTIFY recommendedSpringRateChanged)
    // The names of the inputs the last calculation lacked (0 or below): rider weight,
    // chainstay length, wheelbase, wheel travel, shock stroke, desired sag.
    Q_PROPERTY(QStringList missingInputs READ missingInputs NOTIFY missingInputsChanged)
    // The names of the given inputs the last calculation found outside what a bike can have
    // (a chainstay as long as the wheelbase, a preload as long as the stroke, a sag past half
    // the stroke, ...), in the order of the fields.
    Q_PROPERTY(QStringList outOfRangeInputs READ outOfRangeInputs NOTIFY outOfRangeInputsChanged)

public:
    explicit SpringCalculator(QObject *parent = nullptr);

#define JOL_SPRING_PROPERTY(name, Name)                                                           \
    double name() const { return m_##name; }                                                    \
    void set##Name(double value) { assignProperty(this, m_##name, value, &SpringCalculator::name##Changed); }
    JOL_SPRING_PROPERTY(riderWeight, RiderWeight)
    JOL_SPRING_PROPERTY(bikeWeight, BikeWeight)
    JOL_SPRING_PROPERTY(chainstayLength, ChainstayLength)
    JOL_SPRING_PROPERTY(wheelbase, Wheelbase)
    JOL_SPRING_PROPERTY(wheelTravel, WheelTravel)
    JOL_SPRING_PROPERTY(shockStroke, ShockStroke)
    JOL_SPRING_PROPERTY(preload, Preload)
    JOL_SPRING_PROPERTY(desiredSag, DesiredSag)
    JOL_SPRING_PROPERTY(calcSpringRate_Nmm, CalcSpringRate_Nmm)
    JOL_SPRING_PROPERTY(calcSpringRate_lbIn, CalcSpringRate_lbIn)
    JOL_SPRING_PROPERTY(recommendedSpringRate, RecommendedSpringRate)
#undef JOL_SPRING_PROPERTY

    // The next multiple of 25 above a rate in lb/in (400 gives 425).
    static double recommendedRate(double lbIn);
    // One step up and down from a recommendation, within 225 to 500 lb/in but never below
    // (above) the recommendation itself; 0 for 0.
    Q_INVOKABLE static double optionUp(double recommended);
    Q_INVOKABLE static double optionDown(double recommended);

    // Without every needed input, or with an input out of range, the results are not numbers
    // and missingInputs or outOfRangeInputs names the inputs.
    Q_INVOKABLE void calculate();
    QStringList missingInputs() const { return m_missingInputs; }
    QStringList outOfRangeInputs() const { return m_outOfRangeInputs; }
    // The range an input must lie in, as the pop-up names it ("600 to 2000 mm"); empty for an
    // unknown name.
    Q_INVOKABLE static QString inputRange(const QString &name);

Q_SIGNALS:
    void riderWeightChanged();
    void bikeWeightChanged();
    void chainstayLengthChanged();
    void wheelbaseChanged();
    void wheelTravelChanged();
    void shockStrokeChanged();
    void preloadChanged();
    void desiredSagChanged();
    void calcSpringRate_NmmChanged();
    void calcSpringRate_lbInChanged();
    void recommendedSpringRateChanged();
    void missingInputsChanged();
    void outOfRangeInputsChanged();

private:
    double m_riderWeight = 0.0;
    double m_bikeWeight = 0.0;
    double m_chainstayLength = 0.0;
    double m_wheelbase = 0.0;
    double m_wheelTravel = 0.0;
    double m_shockStroke = 0.0;
    double m_preload = 0.0;
    double m_desiredSag = 0.0;
    double m_calcSpringRate_Nmm = 0.0;
    double m_calcSpringRate_lbIn = 0.0;
    double m_recommendedSpringRate = 0.0;
    QStringList m_missingInputs;
    QStringList m_outOfRangeInputs;
    QStringList neededInputs() const;
    QStringList inputsOutOfRange(const QStringList &missing) const;
};

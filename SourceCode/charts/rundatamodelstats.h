/*
 * Holds a fixed set of statistics for a table model and tells QML when one of them really changes.
 * The rows of rundatamodelstats.def are expanded three times here, into default constants, into
 * getters with setters, and into private members, while the Q_PROPERTY and signal lists are
 * written out in generated blocks. A write goes from the setter into assign, which compares
 * through sameStatistic, stores, and then emits the one signal that belongs to that property. The
 * generated blocks and the .def must therefore list the same names, so a new statistic needs a new
 * row and a fresh run of the generator.
 */
#pragma once

#include <QAbstractTableModel>
#include <QPointF>

#include <algorithm>
#include <cmath>

// The run-wide and selection statistics of a run's table model, one QML property each, from
// the table rundatamodelstats.def (views bind to them: jolModel.timeFrom, jolModel.imuMax ...).
// RunDataModel derives from this class, so its own properties follow these 126.
//
// Change rule: a write stores the value and emits the change signal only when it differs.
// Doubles are equal when |a - b| * 1e12 <= min(|a|, |b|): 0 equals only 0, and NaN never equals
// anything, so a NaN is signalled on every write. Points use the toolkit's fuzzy equality.
//
// The values are written on the GUI thread, except while the leverage fit's worker refreshes
// them with the GUI thread blocked waiting for it; no lock is needed, and a change signal may
// come from that worker.
class RunModelStatistics : public QAbstractTableModel
{
    Q_OBJECT
    // BEGIN GENERATED properties (tools/gen_state_tables/gen_state_tables.py)
    Q_PROPERTY(double timeFrom READ timeFrom WRITE setTimeFrom NOTIFY timeFromChanged)
    Q_PROPERTY(double timeTo READ timeTo WRITE setTimeTo NOTIFY timeToChanged)
    Q_PROPERTY(double susp1Max READ susp1Max WRITE setSusp1Max NOTIFY susp1MaxChanged)
    Q_PROPERTY(double susp1Min READ susp1Min WRITE setSusp1Min NOTIFY susp1MinChanged)
    Q_PROPERTY(double susp2Max READ susp2Max WRITE setSusp2Max NOTIFY susp2MaxChanged)
    Q_PROPERTY(double susp2Min READ susp2Min WRITE setSusp2Min NOTIFY susp2MinChanged)
    Q_PROPERTY(double susp3Max READ susp3Max WRITE setSusp3Max NOTIFY susp3MaxChanged)
    Q_PROPERTY(double susp3Min READ susp3Min WRITE setSusp3Min NOTIFY susp3MinChanged)
    Q_PROPERTY(double susp4Max READ susp4Max WRITE setSusp4Max NOTIFY susp4MaxChanged)
    Q_PROPERTY(double susp4Min READ susp4Min WRITE setSusp4Min NOTIFY susp4MinChanged)
    Q_PROPERTY(double susp1VelocityMin READ susp1VelocityMin WRITE setSusp1VelocityMin NOTIFY susp1VelocityMinChanged)
    Q_PROPERTY(double susp1VelocityMax READ susp1VelocityMax WRITE setSusp1VelocityMax NOTIFY susp1VelocityMaxChanged)
    Q_PROPERTY(double susp2VelocityMin READ susp2VelocityMin WRITE setSusp2VelocityMin NOTIFY susp2VelocityMinChanged)
    Q_PROPERTY(double susp2VelocityMax READ susp2VelocityMax WRITE setSusp2VelocityMax NOTIFY susp2VelocityMaxChanged)
    Q_PROPERTY(double susp3VelocityMin READ susp3VelocityMin WRITE setSusp3VelocityMin NOTIFY susp3VelocityMinChanged)
    Q_PROPERTY(double susp3VelocityMax READ susp3VelocityMax WRITE setSusp3VelocityMax NOTIFY susp3VelocityMaxChanged)
    Q_PROPERTY(double susp4VelocityMin READ susp4VelocityMin WRITE setSusp4VelocityMin NOTIFY susp4VelocityMinChanged)
    Q_PROPERTY(double susp4VelocityMax READ susp4VelocityMax WRITE setSusp4VelocityMax NOTIFY susp4VelocityMaxChanged)
    Q_PROPERTY(double susp1CompressionAvg READ susp1CompressionAvg WRITE setSusp1CompressionAvg NOTIFY susp1CompressionAvgChanged)
    Q_PROPERTY(double susp1CompressionMax READ susp1CompressionMax WRITE setSusp1CompressionMax NOTIFY susp1CompressionMaxChanged)
    Q_PROPERTY(double susp1ReboundAvg READ susp1ReboundAvg WRITE setSusp1ReboundAvg NOTIFY susp1ReboundAvgChanged)
    Q_PROPERTY(double susp1ReboundMax READ susp1ReboundMax WRITE setSusp1ReboundMax NOTIFY susp1ReboundMaxChanged)
    Q_PROPERTY(double susp2CompressionAvg READ susp2CompressionAvg WRITE setSusp2CompressionAvg NOTIFY susp2CompressionAvgChanged)
    Q_PROPERTY(double susp2CompressionMax READ susp2CompressionMax WRITE setSusp2CompressionMax NOTIFY susp2CompressionMaxChanged)
    Q_PROPERTY(double susp2ReboundAvg READ susp2ReboundAvg WRITE setSusp2ReboundAvg NOTIFY susp2ReboundAvgChanged)
    Q_PROPERTY(double susp2ReboundMax READ susp2ReboundMax WRITE setSusp2ReboundMax NOTIFY susp2ReboundMaxChanged)
    Q_PROPERTY(double susp3CompressionAvg READ susp3CompressionAvg WRITE setSusp3CompressionAvg NOTIFY susp3CompressionAvgChanged)
    Q_PROPERTY(double susp3CompressionMax READ susp3CompressionMax WRITE setSusp3CompressionMax NOTIFY susp3CompressionMaxChanged)
    Q_PROPERTY(double susp3ReboundAvg READ susp3ReboundAvg WRITE setSusp3ReboundAvg NOTIFY susp3ReboundAvgChanged)
    Q_PROPERTY(double susp3ReboundMax READ susp3ReboundMax WRITE setSusp3ReboundMax NOTIFY susp3ReboundMaxChanged)
    Q_PROPERTY(double susp4CompressionAvg READ susp4CompressionAvg WRITE setSusp4CompressionAvg NOTIFY susp4CompressionAvgChanged)
    Q_PROPERTY(double susp4CompressionMax READ susp4CompressionMax WRITE setSusp4CompressionMax NOTIFY susp4CompressionMaxChanged)
    Q_PROPERTY(double susp4ReboundAvg READ susp4ReboundAvg WRITE setSusp4ReboundAvg NOTIFY susp4ReboundAvgChanged)
    Q_PROPERTY(double susp4ReboundMax READ susp4ReboundMax WRITE setSusp4ReboundMax NOTIFY susp4ReboundMaxChanged)
    Q_PROPERTY(double susp1AccelerationMin READ susp1AccelerationMin WRITE setSusp1AccelerationMin NOTIFY susp1AccelerationMinChanged)
    Q_PROPERTY(double susp1AccelerationMax READ susp1AccelerationMax WRITE setSusp1AccelerationMax NOTIFY susp1AccelerationMaxChanged)
    Q_PROPERTY(double susp1CompressionAccAvg READ susp1CompressionAccAvg WRITE setSusp1CompressionAccAvg NOTIFY susp1CompressionAccAvgChanged)
    Q_PROPERTY(double susp1CompressionAccMax READ susp1CompressionAccMax WRITE setSusp1CompressionAccMax NOTIFY susp1CompressionAccMaxChanged)
    Q_PROPERTY(double susp1ReboundAccAvg READ susp1ReboundAccAvg WRITE setSusp1ReboundAccAvg NOTIFY susp1ReboundAccAvgChanged)
    Q_PROPERTY(double susp1ReboundAccMax READ susp1ReboundAccMax WRITE setSusp1ReboundAccMax NOTIFY susp1ReboundAccMaxChanged)
    Q_PROPERTY(double susp2AccelerationMin READ susp2AccelerationMin WRITE setSusp2AccelerationMin NOTIFY susp2AccelerationMinChanged)
    Q_PROPERTY(double susp2AccelerationMax READ susp2AccelerationMax WRITE setSusp2AccelerationMax NOTIFY susp2AccelerationMaxChanged)
    Q_PROPERTY(double susp2CompressionAccAvg READ susp2CompressionAccAvg WRITE setSusp2CompressionAccAvg NOTIFY susp2CompressionAccAvgChanged)
    Q_PROPERTY(double susp2CompressionAccMax READ susp2CompressionAccMax WRITE setSusp2CompressionAccMax NOTIFY susp2CompressionAccMaxChanged)
    Q_PROPERTY(double susp2ReboundAccAvg READ susp2ReboundAccAvg WRITE setSusp2ReboundAccAvg NOTIFY susp2ReboundAccAvgChanged)
    Q_PROPERTY(double susp2ReboundAccMax READ susp2ReboundAccMax WRITE setSusp2ReboundAccMax NOTIFY susp2ReboundAccMaxChanged)
    Q_PROPERTY(double susp3AccelerationMin READ susp3AccelerationMin WRITE setSusp3AccelerationMin NOTIFY susp3AccelerationMinChanged)
    Q_PROPERTY(double susp3AccelerationMax READ susp3AccelerationMax WRITE setSusp3AccelerationMax NOTIFY susp3AccelerationMaxChanged)
    Q_PROPERTY(double susp3CompressionAccAvg READ susp3CompressionAccAvg WRITE setSusp3CompressionAccAvg NOTIFY susp3CompressionAccAvgChanged)
    Q_PROPERTY(double susp3CompressionAccMax READ susp3CompressionAccMax WRITE setSusp3CompressionAccMax NOTIFY susp3CompressionAccMaxChanged)
    Q_PROPERTY(double susp3ReboundAccAvg READ susp3ReboundAccAvg WRITE setSusp3ReboundAccAvg NOTIFY susp3ReboundAccAvgChanged)
    Q_PROPERTY(double susp3ReboundAccMax READ susp3ReboundAccMax WRITE setSusp3ReboundAccMax NOTIFY susp3ReboundAccMaxChanged)
    Q_PROPERTY(double susp4AccelerationMin READ susp4AccelerationMin WRITE setSusp4AccelerationMin NOTIFY susp4AccelerationMinChanged)
    Q_PROPERTY(double susp4AccelerationMax READ susp4AccelerationMax WRITE setSusp4AccelerationMax NOTIFY susp4AccelerationMaxChanged)
    Q_PROPERTY(double susp4CompressionAccAvg READ susp4CompressionAccAvg WRITE setSusp4CompressionAccAvg NOTIFY susp4CompressionAccAvgChanged)
    Q_PROPERTY(double susp4CompressionAccMax READ susp4CompressionAccMax WRITE setSusp4CompressionAccMax NOTIFY susp4CompressionAccMaxChanged)
    Q_PROPERTY(double susp4ReboundAccAvg READ susp4ReboundAccAvg WRITE setSusp4ReboundAccAvg NOTIFY susp4ReboundAccAvgChanged)
    Q_PROPERTY(double susp4ReboundAccMax READ susp4ReboundAccMax WRITE setSusp4ReboundAccMax NOTIFY susp4ReboundAccMaxChanged)
    Q_PROPERTY(double startDistance READ startDistance WRITE setStartDistance NOTIFY startDistanceChanged)
    Q_PROPERTY(double endDistance READ endDistance WRITE setEndDistance NOTIFY endDistanceChanged)
    Q_PROPERTY(double imuMin READ imuMin WRITE setImuMin NOTIFY imuMinChanged)
    Q_PROPERTY(double imuMax READ imuMax WRITE setImuMax NOTIFY imuMaxChanged)
    Q_PROPERTY(double internalAccPositiveAvgX READ internalAccPositiveAvgX WRITE setInternalAccPositiveAvgX NOTIFY internalAccPositiveAvgXChanged)
    Q_PROPERTY(double internalAccNegativeAvgX READ internalAccNegativeAvgX WRITE setInternalAccNegativeAvgX NOTIFY internalAccNegativeAvgXChanged)
    Q_PROPERTY(double internalAccPositiveAvgY READ internalAccPositiveAvgY WRITE setInternalAccPositiveAvgY NOTIFY internalAccPositiveAvgYChanged)
    Q_PROPERTY(double internalAccNegativeAvgY READ internalAccNegativeAvgY WRITE setInternalAccNegativeAvgY NOTIFY internalAccNegativeAvgYChanged)
    Q_PROPERTY(double internalAccPositiveAvgZ READ internalAccPositiveAvgZ WRITE setInternalAccPositiveAvgZ NOTIFY internalAccPositiveAvgZChanged)
    Q_PROPERTY(double internalAccNegativeAvgZ READ internalAccNegativeAvgZ WRITE setInternalAccNegativeAvgZ NOTIFY internalAccNegativeAvgZChanged)
    Q_PROPERTY(double internalGyroPositiveAvgX READ internalGyroPositiveAvgX WRITE setInternalGyroPositiveAvgX NOTIFY internalGyroPositiveAvgXChanged)
    Q_PROPERTY(double internalGyroNegativeAvgX READ internalGyroNegativeAvgX WRITE setInternalGyroNegativeAvgX NOTIFY internalGyroNegativeAvgXChanged)
    Q_PROPERTY(double internalGyroPositiveAvgY READ internalGyroPositiveAvgY WRITE setInternalGyroPositiveAvgY NOTIFY internalGyroPositiveAvgYChanged)
    Q_PROPERTY(double internalGyroNegativeAvgY READ internalGyroNegativeAvgY WRITE setInternalGyroNegativeAvgY NOTIFY internalGyroNegativeAvgYChanged)
    Q_PROPERTY(double internalGyroPositiveAvgZ READ internalGyroPositiveAvgZ WRITE setInternalGyroPositiveAvgZ NOTIFY internalGyroPositiveAvgZChanged)
    Q_PROPERTY(double internalGyroNegativeAvgZ READ internalGyroNegativeAvgZ WRITE setInternalGyroNegativeAvgZ NOTIFY internalGyroNegativeAvgZChanged)
    Q_PROPERTY(double gpsLatMin READ gpsLatMin WRITE setGpsLatMin NOTIFY gpsLatMinChanged)
    Q_PROPERTY(double gpsLatMax READ gpsLatMax WRITE setGpsLatMax NOTIFY gpsLatMaxChanged)
    Q_PROPERTY(double gpsLonMin READ gpsLonMin WRITE setGpsLonMin NOTIFY gpsLonMinChanged)
    Q_PROPERTY(double gpsLonMax READ gpsLonMax WRITE setGpsLonMax NOTIFY gpsLonMaxChanged)
    Q_PROPERTY(double gpsAltMin READ gpsAltMin WRITE setGpsAltMin NOTIFY gpsAltMinChanged)
    Q_PROPERTY(double gpsAltMax READ gpsAltMax WRITE setGpsAltMax NOTIFY gpsAltMaxChanged)
    Q_PROPERTY(double steepnessMin READ steepnessMin WRITE setSteepnessMin NOTIFY steepnessMinChanged)
    Q_PROPERTY(double steepnessMax READ steepnessMax WRITE setSteepnessMax NOTIFY steepnessMaxChanged)
    Q_PROPERTY(double frontBrakeTotalTime READ frontBrakeTotalTime WRITE setFrontBrakeTotalTime NOTIFY frontBrakeTotalTimeChanged)
    Q_PROPERTY(double rearBrakeTotalTime READ rearBrakeTotalTime WRITE setRearBrakeTotalTime NOTIFY rearBrakeTotalTimeChanged)
    Q_PROPERTY(QPointF brakesDistMinMax READ brakesDistMinMax WRITE setBrakesDistMinMax NOTIFY brakesDistMinMaxChanged)
    Q_PROPERTY(double frontBrakeMax READ frontBrakeMax WRITE setFrontBrakeMax NOTIFY frontBrakeMaxChanged)
    Q_PROPERTY(double rearBrakeMax READ rearBrakeMax WRITE setRearBrakeMax NOTIFY rearBrakeMaxChanged)
    Q_PROPERTY(double frontBrakeAvg READ frontBrakeAvg WRITE setFrontBrakeAvg NOTIFY frontBrakeAvgChanged)
    Q_PROPERTY(double rearBrakeAvg READ rearBrakeAvg WRITE setRearBrakeAvg NOTIFY rearBrakeAvgChanged)
    Q_PROPERTY(double externalAcc100gPositiveAvg1 READ externalAcc100gPositiveAvg1 WRITE setExternalAcc100gPositiveAvg1 NOTIFY externalAcc100gPositiveAvg1Changed)
    Q_PROPERTY(double externalAcc100gNegativeAvg1 READ externalAcc100gNegativeAvg1 WRITE setExternalAcc100gNegativeAvg1 NOTIFY externalAcc100gNegativeAvg1Changed)
    Q_PROPERTY(double externalAcc100gPositiveAvg2 READ externalAcc100gPositiveAvg2 WRITE setExternalAcc100gPositiveAvg2 NOTIFY externalAcc100gPositiveAvg2Changed)
    Q_PROPERTY(double externalAcc100gNegativeAvg2 READ externalAcc100gNegativeAvg2 WRITE setExternalAcc100gNegativeAvg2 NOTIFY externalAcc100gNegativeAvg2Changed)
    Q_PROPERTY(double externalAcc100gPositiveAvg3 READ externalAcc100gPositiveAvg3 WRITE setExternalAcc100gPositiveAvg3 NOTIFY externalAcc100gPositiveAvg3Changed)
    Q_PROPERTY(double externalAcc100gNegativeAvg3 READ externalAcc100gNegativeAvg3 WRITE setExternalAcc100gNegativeAvg3 NOTIFY externalAcc100gNegativeAvg3Changed)
    Q_PROPERTY(double externalAcc100gPositiveAvg4 READ externalAcc100gPositiveAvg4 WRITE setExternalAcc100gPositiveAvg4 NOTIFY externalAcc100gPositiveAvg4Changed)
    Q_PROPERTY(double externalAcc100gNegativeAvg4 READ externalAcc100gNegativeAvg4 WRITE setExternalAcc100gNegativeAvg4 NOTIFY externalAcc100gNegativeAvg4Changed)
    Q_PROPERTY(double externalAcc100gPositiveAvg5 READ externalAcc100gPositiveAvg5 WRITE setExternalAcc100gPositiveAvg5 NOTIFY externalAcc100gPositiveAvg5Changed)
    Q_PROPERTY(double externalAcc100gNegativeAvg5 READ externalAcc100gNegativeAvg5 WRITE setExternalAcc100gNegativeAvg5 NOTIFY externalAcc100gNegativeAvg5Changed)
    Q_PROPERTY(double externalAcc100gPositiveAvg6 READ externalAcc100gPositiveAvg6 WRITE setExternalAcc100gPositiveAvg6 NOTIFY externalAcc100gPositiveAvg6Changed)
    Q_PROPERTY(double externalAcc100gNegativeAvg6 READ externalAcc100gNegativeAvg6 WRITE setExternalAcc100gNegativeAvg6 NOTIFY externalAcc100gNegativeAvg6Changed)
    Q_PROPERTY(double externalAcc100gPositiveAvg7 READ externalAcc100gPositiveAvg7 WRITE setExternalAcc100gPositiveAvg7 NOTIFY externalAcc100gPositiveAvg7Changed)
    Q_PROPERTY(double externalAcc100gNegativeAvg7 READ externalAcc100gNegativeAvg7 WRITE setExternalAcc100gNegativeAvg7 NOTIFY externalAcc100gNegativeAvg7Changed)
    Q_PROPERTY(double externalAcc100gPositiveAvg8 READ externalAcc100gPositiveAvg8 WRITE setExternalAcc100gPositiveAvg8 NOTIFY externalAcc100gPositiveAvg8Changed)
    Q_PROPERTY(double externalAcc100gNegativeAvg8 READ externalAcc100gNegativeAvg8 WRITE setExternalAcc100gNegativeAvg8 NOTIFY externalAcc100gNegativeAvg8Changed)
    Q_PROPERTY(double externalAcc200gPositiveAvg1 READ externalAcc200gPositiveAvg1 WRITE setExternalAcc200gPositiveAvg1 NOTIFY externalAcc200gPositiveAvg1Changed)
    Q_PROPERTY(double externalAcc200gNegativeAvg1 READ externalAcc200gNegativeAvg1 WRITE setExternalAcc200gNegativeAvg1 NOTIFY externalAcc200gNegativeAvg1Changed)
    Q_PROPERTY(double externalAcc200gPositiveAvg2 READ externalAcc200gPositiveAvg2 WRITE setExternalAcc200gPositiveAvg2 NOTIFY externalAcc200gPositiveAvg2Changed)
    Q_PROPERTY(double externalAcc200gNegativeAvg2 READ externalAcc200gNegativeAvg2 WRITE setExternalAcc200gNegativeAvg2 NOTIFY externalAcc200gNegativeAvg2Changed)
    Q_PROPERTY(double externalAcc200gPositiveAvg3 READ externalAcc200gPositiveAvg3 WRITE setExternalAcc200gPositiveAvg3 NOTIFY externalAcc200gPositiveAvg3Changed)
    Q_PROPERTY(double externalAcc200gNegativeAvg3 READ externalAcc200gNegativeAvg3 WRITE setExternalAcc200gNegativeAvg3 NOTIFY externalAcc200gNegativeAvg3Changed)
    Q_PROPERTY(double externalAcc200gPositiveAvg4 READ externalAcc200gPositiveAvg4 WRITE setExternalAcc200gPositiveAvg4 NOTIFY externalAcc200gPositiveAvg4Changed)
    Q_PROPERTY(double externalAcc200gNegativeAvg4 READ externalAcc200gNegativeAvg4 WRITE setExternalAcc200gNegativeAvg4 NOTIFY externalAcc200gNegativeAvg4Changed)
    Q_PROPERTY(double externalAcc200gPositiveAvg5 READ externalAcc200gPositiveAvg5 WRITE setExternalAcc200gPositiveAvg5 NOTIFY externalAcc200gPositiveAvg5Changed)
    Q_PROPERTY(double externalAcc200gNegativeAvg5 READ externalAcc200gNegativeAvg5 WRITE setExternalAcc200gNegativeAvg5 NOTIFY externalAcc200gNegativeAvg5Changed)
    Q_PROPERTY(double externalAcc200gPositiveAvg6 READ externalAcc200gPositiveAvg6 WRITE setExternalAcc200gPositiveAvg6 NOTIFY externalAcc200gPositiveAvg6Changed)
    Q_PROPERTY(double externalAcc200gNegativeAvg6 READ externalAcc200gNegativeAvg6 WRITE setExternalAcc200gNegativeAvg6 NOTIFY externalAcc200gNegativeAvg6Changed)
    Q_PROPERTY(double externalAcc200gPositiveAvg7 READ externalAcc200gPositiveAvg7 WRITE setExternalAcc200gPositiveAvg7 NOTIFY externalAcc200gPositiveAvg7Changed)
    Q_PROPERTY(double externalAcc200gNegativeAvg7 READ externalAcc200gNegativeAvg7 WRITE setExternalAcc200gNegativeAvg7 NOTIFY externalAcc200gNegativeAvg7Changed)
    Q_PROPERTY(double externalAcc200gPositiveAvg8 READ externalAcc200gPositiveAvg8 WRITE setExternalAcc200gPositiveAvg8 NOTIFY externalAcc200gPositiveAvg8Changed)
    Q_PROPERTY(double externalAcc200gNegativeAvg8 READ externalAcc200gNegativeAvg8 WRITE setExternalAcc200gNegativeAvg8 NOTIFY externalAcc200gNegativeAvg8Changed)
    Q_PROPERTY(QPointF positionDistMinMax READ positionDistMinMax WRITE setPositionDistMinMax NOTIFY positionDistMinMaxChanged)
    Q_PROPERTY(QPointF velocityDistMinMax READ velocityDistMinMax WRITE setVelocityDistMinMax NOTIFY velocityDistMinMaxChanged)
    Q_PROPERTY(QPointF speedDistMinMax READ speedDistMinMax WRITE setSpeedDistMinMax NOTIFY speedDistMinMaxChanged)
    Q_PROPERTY(QPointF accDistMinMax READ accDistMinMax WRITE setAccDistMinMax NOTIFY accDistMinMaxChanged)
    Q_PROPERTY(QPointF gyroDistMinMax READ gyroDistMinMax WRITE setGyroDistMinMax NOTIFY gyroDistMinMaxChanged)
    // END GENERATED properties

public:
    // Values at construction, by property name: Defaults::timeTo is 40.
    struct Defaults
    {
// First expansion of the table. Each row becomes one constant, so the timeTo row gives "static
// constexpr double timeTo = 40;". The constants sit in a nested struct because the outer class has
// getters with the same names, and a class cannot hold a data member and a function under one
// name. The initial value must be a constant expression, and its Type must be usable in one. A
// brace list with a comma would be split into extra macro arguments, while a comma inside
// parentheses is fine. The .def must not have an include guard, because it is read again below.
#define JOL_RUN_STAT(Type, name, Name, initial) static constexpr Type name = initial;
#include "charts/rundatamodelstats.def"
#undef JOL_RUN_STAT
    };

    // Relative comparison, so the tolerance grows with the values: around 40 it is about 4e-11. It
    // is symmetric but not transitive: 40 matches 40 + 3e-11, and that matches 40 + 6e-11, yet 40
    // and 40 + 6e-11 differ. Do not use it for sorting or grouping. Two values of opposite sign
    // never match, because their distance is larger than either magnitude. It is static and
    // public, so other code can apply the same rule without a model object.
    static bool sameStatistic(double a, double b)
    {
        // Multiplying the difference avoids a division by zero when a value is 0. For 40 and 40 +
        // 1e-11 the left side is about 10, below 40, so they are the same; for 40 and 40 + 1e-10
        // it is about 100, so they differ. Two zeros give 0 <= 0 and match, whereas 0 and 1e-300
        // do not. Two equal infinities subtract to NaN, which fails the comparison, so they count
        // as different, just as NaN does.
        return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
    }
    // Overload for the point statistics, chosen by argument type inside assign. Both coordinates
    // must match for the points to count as the same, so a change in either one is enough to store
    // and signal. The tolerance is that of QPointF's own operator== and not the formula above, so
    // a tiny step away from 0 may be signalled for a double and ignored for a point.
    static bool sameStatistic(const QPointF &a, const QPointF &b) { return a == b; }

// Second expansion, giving each row a getter that returns a copy and a setter that passes through
// assign. For the timeTo row it yields timeTo() and setTimeTo(double). The table carries both name
// and Name because the preprocessor cannot capitalise a letter. The bodies use assign, the members
// and the signals before they are declared, which works because member function bodies see the
// complete class. A row without a matching signal fails to compile at the address of
// name##Changed, and a Q_PROPERTY without a row fails in the moc code that calls its getter.
#define JOL_RUN_STAT(Type, name, Name, initial)                                                 \
    Type name() const { return m_##name; }                                                     \
    void set##Name(Type value) { assign(m_##name, value, &RunModelStatistics::name##Changed); }
#include "charts/rundatamodelstats.def"
#undef JOL_RUN_STAT

Q_SIGNALS:
    // BEGIN GENERATED signals (tools/gen_state_tables/gen_state_tables.py)
    void timeFromChanged();
    // The change signals carry no argument, so a receiver reads the new value through the getter.
    // They must keep the plain void() signature, since assign takes a pointer of exactly that
    // type. On a new object setTimeTo(40) emits nothing because 40 is already stored, while
    // setTimeTo(55) stores 55 and emits this signal once. The start and end of the time range are
    // separate properties, so a handler that runs between the two writes sees one new and one old
    // bound.
    void timeToChanged();
    void susp1MaxChanged();
    void susp1MinChanged();
    void susp2MaxChanged();
    void susp2MinChanged();
    void susp3MaxChanged();
    void susp3MinChanged();
    void susp4MaxChanged();
    void susp4MinChanged();
    // Here the minimum is declared before the maximum, the reverse of the position pairs above.
    // The order has no effect on the setters, which refer to each signal by name. Nothing in this
    // class checks that a minimum is at or below its maximum; that is up to whoever writes the
    // values.
    void susp1VelocityMinChanged();
    void susp1VelocityMaxChanged();
    void susp2VelocityMinChanged();
    void susp2VelocityMaxChanged();
    void susp3VelocityMinChanged();
    void susp3VelocityMaxChanged();
    void susp4VelocityMinChanged();
    void susp4VelocityMaxChanged();
    // Average and maximum are independent values here. Writing one neither recomputes nor signals
    // the other, so code that refreshes a selection has to set each of them itself.
    void susp1CompressionAvgChanged();
    void susp1CompressionMaxChanged();
    void susp1ReboundAvgChanged();
    void susp1ReboundMaxChanged();
    void susp2CompressionAvgChanged();
    void susp2CompressionMaxChanged();
    void susp2ReboundAvgChanged();
    void susp2ReboundMaxChanged();
    void susp3CompressionAvgChanged();
    void susp3CompressionMaxChanged();
    void susp3ReboundAvgChanged();
    void susp3ReboundMaxChanged();
    void susp4CompressionAvgChanged();
    void susp4CompressionMaxChanged();
    void susp4ReboundAvgChanged();
    void susp4ReboundMaxChanged();
    void susp1AccelerationMinChanged();
    void susp1AccelerationMaxChanged();
    void susp1CompressionAccAvgChanged();
    void susp1CompressionAccMaxChanged();
    void susp1ReboundAccAvgChanged();
    void susp1ReboundAccMaxChanged();
    void susp2AccelerationMinChanged();
    void susp2AccelerationMaxChanged();
    void susp2CompressionAccAvgChanged();
    void susp2CompressionAccMaxChanged();
    void susp2ReboundAccAvgChanged();
    void susp2ReboundAccMaxChanged();
    void susp3AccelerationMinChanged();
    void susp3AccelerationMaxChanged();
    void susp3CompressionAccAvgChanged();
    void susp3CompressionAccMaxChanged();
    void susp3ReboundAccAvgChanged();
    void susp3ReboundAccMaxChanged();
    void susp4AccelerationMinChanged();
    void susp4AccelerationMaxChanged();
    void susp4CompressionAccAvgChanged();
    void susp4CompressionAccMaxChanged();
    void susp4ReboundAccAvgChanged();
    void susp4ReboundAccMaxChanged();
    // As with the time range, the two ends of the distance range are stored and signalled one by
    // one. Moving only the end leaves startDistanceChanged silent, so a view that depends on both
    // ends must listen to both signals.
    void startDistanceChanged();
    void endDistanceChanged();
    void imuMinChanged();
    void imuMaxChanged();
    void internalAccPositiveAvgXChanged();
    void internalAccNegativeAvgXChanged();
    void internalAccPositiveAvgYChanged();
    void internalAccNegativeAvgYChanged();
    void internalAccPositiveAvgZChanged();
    void internalAccNegativeAvgZChanged();
    void internalGyroPositiveAvgXChanged();
    void internalGyroNegativeAvgXChanged();
    void internalGyroPositiveAvgYChanged();
    void internalGyroNegativeAvgYChanged();
    void internalGyroPositiveAvgZChanged();
    void internalGyroNegativeAvgZChanged();
    // Because the tolerance is relative, a coordinate near 50 has to move by more than about 5e-11
    // before it is stored and signalled. Negative coordinates behave the same way, since only
    // magnitudes enter the limit.
    void gpsLatMinChanged();
    void gpsLatMaxChanged();
    void gpsLonMinChanged();
    void gpsLonMaxChanged();
    void gpsAltMinChanged();
    void gpsAltMaxChanged();
    void steepnessMinChanged();
    void steepnessMaxChanged();
    void frontBrakeTotalTimeChanged();
    void rearBrakeTotalTimeChanged();
    // This property is a QPointF, so both of its numbers are replaced in one write and announced
    // by one signal. Unlike the separate min and max doubles, a handler can never see one half
    // updated and the other half stale.
    void brakesDistMinMaxChanged();
    void frontBrakeMaxChanged();
    void rearBrakeMaxChanged();
    void frontBrakeAvgChanged();
    void rearBrakeAvgChanged();
    // For each suffix from 1 to 8 there is a positive and a negative average, each with its own
    // signal; the 200g group below has the same layout. There is no signal for a whole group, so a
    // view showing several suffixes has to bind to each property it displays.
    void externalAcc100gPositiveAvg1Changed();
    void externalAcc100gNegativeAvg1Changed();
    void externalAcc100gPositiveAvg2Changed();
    void externalAcc100gNegativeAvg2Changed();
    void externalAcc100gPositiveAvg3Changed();
    void externalAcc100gNegativeAvg3Changed();
    void externalAcc100gPositiveAvg4Changed();
    void externalAcc100gNegativeAvg4Changed();
    void externalAcc100gPositiveAvg5Changed();
    void externalAcc100gNegativeAvg5Changed();
    void externalAcc100gPositiveAvg6Changed();
    void externalAcc100gNegativeAvg6Changed();
    void externalAcc100gPositiveAvg7Changed();
    void externalAcc100gNegativeAvg7Changed();
    void externalAcc100gPositiveAvg8Changed();
    void externalAcc100gNegativeAvg8Changed();
    void externalAcc200gPositiveAvg1Changed();
    void externalAcc200gNegativeAvg1Changed();
    void externalAcc200gPositiveAvg2Changed();
    void externalAcc200gNegativeAvg2Changed();
    void externalAcc200gPositiveAvg3Changed();
    void externalAcc200gNegativeAvg3Changed();
    void externalAcc200gPositiveAvg4Changed();
    void externalAcc200gNegativeAvg4Changed();
    void externalAcc200gPositiveAvg5Changed();
    void externalAcc200gNegativeAvg5Changed();
    void externalAcc200gPositiveAvg6Changed();
    void externalAcc200gNegativeAvg6Changed();
    void externalAcc200gPositiveAvg7Changed();
    void externalAcc200gNegativeAvg7Changed();
    void externalAcc200gPositiveAvg8Changed();
    void externalAcc200gNegativeAvg8Changed();
    // The remaining signals belong to point properties and so follow the QPointF comparison. They
    // must stay inside the generated block, because the generator's markers enclose the whole list
    // and a signal added by hand could be lost on the next run.
    void positionDistMinMaxChanged();
    void velocityDistMinMaxChanged();
    void speedDistMinMaxChanged();
    void accDistMinMaxChanged();
    void gyroDistMinMaxChanged();
    // END GENERATED signals

protected:
    // Protected, so the class serves only as a base. It could not be created by itself anyway,
    // since the row, column and data functions that QAbstractTableModel leaves pure virtual are
    // not implemented here. The statistics get their values from the member initialisers at the
    // end of the class, so construction emits no change signals and a listener connected later
    // must read the current values itself. The parent follows normal QObject ownership and deletes
    // this object when it is destroyed.
    explicit RunModelStatistics(QObject *parent = nullptr)
        : QAbstractTableModel(parent)
    {
    }

private:
    // Common path of every setter, and the one place where the change rule is applied. T is
    // deduced from both the member and the value, so the two must have the same type. The pointer
    // selects the signal and must not be null; the setters always pass the signal built from their
    // own row's name. A new row type needs a matching sameStatistic: numeric types such as int
    // would convert to the double overload, while a type that fits neither overload does not
    // compile. It does not emit dataChanged, because the statistics are not table cells.
    template <typename T>
    void assign(T &member, const T &value, void (RunModelStatistics::*changed)())
    {
        // A value within the tolerance is dropped, not stored silently, so the getter keeps
        // returning the older number. Later writes are compared with that stored number, which
        // means many tiny steps still add up: from 40, writing 40 + 3e-11 is ignored, but a
        // following 40 + 6e-11 is stored and signalled.
        if (sameStatistic(member, value))
            return;
        // The store has to come before the signal. A directly connected handler or a QML binding
        // reads the getter while the signal is being delivered, and in the opposite order it would
        // pick up the old value and not be told again.
        member = value;
        // The parentheses around this->*changed are required because a call binds tighter than
        // ->*. Directly connected handlers run inside this statement, so the setter returns only
        // after they have finished. A handler that writes the same finite value back ends at the
        // comparison above, which stops a two-way binding from looping; a NaN or an infinity would
        // not be stopped there.
        Q_EMIT(this->*changed)();
    }

// Third expansion, the storage itself; the timeTo row becomes "double m_timeTo = 40;". The initial
// value comes from the same row as the constant in Defaults, so the two cannot drift apart. The
// members are private, so even a derived class has to write through the setters, and no change can
// skip its signal. As before, the macro is undefined after the include, so that its name is free
// for another definition with a different body.
#define JOL_RUN_STAT(Type, name, Name, initial) Type m_##name = initial;
#include "charts/rundatamodelstats.def"
#undef JOL_RUN_STAT
};

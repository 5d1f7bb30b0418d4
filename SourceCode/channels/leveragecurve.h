#pragma once

#include <QVector>

#include <limits>

// The leverage table in use, as the suspension turns travel at the sensor into wheel travel.
// The leverage tool above the channels implements it; the run is given it by the application.
class LeverageCurve
{
public:
    struct Curve
    {
        // Coefficients of the polynomial, lowest power first; empty when no table is in use
        // or it has no fit yet (the ratio of the travels stands in).
        QVector<double> coefficients;
        // The largest shock travel (mm) of the table's rows: past it the polynomial is an
        // extrapolation that can run anywhere.
        double reach = std::numeric_limits<double>::infinity();
    };
    // The curve of the table in use. Called from calculation tasks on the thread pool.
    virtual Curve wheelCurve() const = 0;

protected:
    ~LeverageCurve() = default;
};

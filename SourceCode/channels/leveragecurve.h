#pragma once

#include <QVector>

// The leverage table in use, as the suspension turns travel at the sensor into wheel travel.
// The leverage tool above the channels implements it; the run is given it by the application.
class LeverageCurve
{
public:
    // Coefficients of the polynomial fitted to the table in use, lowest power first; empty
    // when no table is in use or it has no fit yet (the ratio of the travels stands in).
    // Called from calculation tasks on the thread pool.
    virtual QVector<double> wheelCurve() const = 0;

protected:
    ~LeverageCurve() = default;
};

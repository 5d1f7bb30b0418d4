#pragma once

#include "core/seriesvector.h"

#include <QVector>

// The comparison of the main run with the comparison run, as the run table models read it:
// the comparison tool above the charts implements it and the application gives it to both
// runs' models.
class ComparisonSeries
{
public:
    // The distance over which the two runs are compared, in metres.
    virtual double distance() const = 0;
    virtual const SeriesVector &distanceRun1() const = 0;
    virtual const SeriesVector &distanceRun2() const = 0;
    virtual const QVector<double> &commonDistanceAxis() const = 0;
    virtual const QVector<double> &deltaTime() const = 0;

protected:
    ~ComparisonSeries() = default;
};

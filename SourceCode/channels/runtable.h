#pragma once

#include "core/storedseries.h"

#include <QVector>

// The table of one run as the channels read it: one column per DataFields key, one row per
// sample. The charts layer's table model implements it; the channels only look columns up.
class RunTable
{
public:
    // The series behind a column as its owner holds it (a vector of doubles or a StoredSeries),
    // never copied; null outside the table's columns.
    virtual SeriesRef columnSeries(int column) const = 0;
    // Rows of a column: the size of its series; 0 outside the table's columns.
    virtual int getColumnLimit(int column) const = 0;
    // The row at ratio x of the current selection window, not clamped.
    virtual int rowForRatio(double x, int column) const = 0;
    // How far the rows are displaced from the samples, as a fraction of the run (row r shows
    // sample r - shift): the comparison run dragged along the main run. GUI thread.
    virtual double shiftRatio() const { return 0.0; }

protected:
    ~RunTable() = default;
};

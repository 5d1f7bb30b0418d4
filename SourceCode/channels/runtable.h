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

protected:
    ~RunTable() = default;
};

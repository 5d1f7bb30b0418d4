#pragma once

#include "core/storedseries.h"

#include <QMetaType>
#include <QVector>

#include <algorithm>

// A SeriesVector in QtTest tables and comparisons: a column type, and equal to a QVector or
// held in a StoredSeries when their samples compare equal as doubles (as QVector's == has it),
// so that an expected series can be written as a QVector.
Q_DECLARE_METATYPE(SeriesVector)

inline bool operator==(const SeriesVector &a, const QVector<double> &b)
{
    return a.size() == b.size() && std::equal(a.constBegin(), a.constEnd(), b.constBegin());
}
inline bool operator==(const QVector<double> &a, const SeriesVector &b)
{
    return b == a;
}
inline bool operator==(const StoredSeries &a, const QVector<double> &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.constBegin());
}

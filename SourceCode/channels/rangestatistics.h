#pragma once

#include "core/relativerange.h"

#include <QVector>

namespace RangeStatistics {

struct MeanMax
{
    double mean = 0.0;
    double max = 0.0; // largest value above 0; 0 when none is
};

// Mean and largest positive value of a series (a vector of doubles) over a relative range; an
// empty range gives zeros.
template <class Series>
MeanMax meanAndPositiveMax(const Series &values, double from, double to)
{
    MeanMax result;
    const RelativeRange range = RelativeRange::of(values.size(), from, to);
    if (range.isEmpty())
        return result;
    double sum = 0.0;
    for (long long k = range.start; k < range.end; ++k) {
        const double v = values.at(int(k));
        sum += v;
        if (v > result.max)
            result.max = v;
    }
    result.mean = sum / double(range.count());
    return result;
}

} // namespace RangeStatistics

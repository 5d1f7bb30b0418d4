#pragma once

#include <QtGlobal>

#include <cmath>

namespace ChartValues {
// Chart and axis ranges are recomputed on every pass; a relative difference of at most 1e-12
// of the smaller magnitude is rounding noise and must not trigger another layout. So 0 equals
// only 0, and a NaN never equals anything.
inline bool sameValue(double a, double b)
{
    return std::fabs(a - b) * 1e12 <= qMin(std::fabs(a), std::fabs(b));
}
} // namespace ChartValues

#pragma once

#include <QtGlobal>

#include <cmath>

namespace ChartValues {
// Chart ranges are recomputed from data on every pass; a relative difference below 1e-12 is
// rounding noise and must not trigger another repaint. A NaN always counts as a change.
inline bool sameValue(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return false;
    if (a == b)
        return true;
    return std::fabs(a - b) <= 1e-12 * qMax(std::fabs(a), std::fabs(b));
}
} // namespace ChartValues

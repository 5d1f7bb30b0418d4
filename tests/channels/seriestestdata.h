#pragma once

#include "core/seriesvector.h"

// Small series for the channel tests.
inline SeriesVector ramp(int n, double start = 0.0, double step = 1.0)
{
    SeriesVector s(n);
    for (int i = 0; i < n; ++i)
        s[i] = start + step * i;
    return s;
}

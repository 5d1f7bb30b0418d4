#pragma once

#include <algorithm>
#include <cmath>

// Statistics over a part of a run take two ratios of the whole run, from and to (0 and 1
// meaning the whole run), and reduce the samples from int(n * from) up to, not including,
// int(n * to); both products truncate toward zero. from >= to covers no sample.
struct RelativeRange
{
    long long start = 0;
    long long end = 0; // one past the last sample

    long long count() const { return end > start ? end - start : 0; }
    bool isEmpty() const { return count() == 0; }

    // The indices are also kept inside 0..n, so a ratio a rounding step outside 0..1 can never
    // index past a series; a NaN ratio covers nothing.
    static RelativeRange of(long long n, double from, double to)
    {
        RelativeRange r;
        if (n <= 0 || std::isnan(from) || std::isnan(to))
            return r;
        const double size = static_cast<double>(n);
        r.start = clampIndex(size * from, n);
        r.end = clampIndex(size * to, n);
        if (r.end < r.start)
            r.end = r.start;
        return r;
    }

private:
    static long long clampIndex(double position, long long n)
    {
        if (!(position > 0.0))
            return 0;
        if (position >= static_cast<double>(n))
            return n;
        return static_cast<long long>(position); // truncation toward zero
    }
};

#pragma once

#include <QVector>

// Small series for the channel tests.
inline QVector<double> ramp(int n, double start = 0.0, double step = 1.0)
{
    QVector<double> s(n);
    for (int i = 0; i < n; ++i)
        s[i] = start + step * i;
    return s;
}

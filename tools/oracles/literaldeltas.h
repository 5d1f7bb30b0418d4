#pragma once

#include <QVector>

// The delta-time walk exactly as the shift and cursor rules read: a shifted working copy of
// run 2's distance (one element moved per sample of shift) and, for every metre, a scan from the
// cursor. The tests' oracle and the benchmark's literal side; far too slow for the program.
namespace Oracles {

inline QVector<double> literalDeltas(const QVector<double> &distance1, const QVector<double> &time1,
                                     const QVector<double> &distance2, const QVector<double> &time2, double d,
                                     int s)
{
    QVector<double> w = distance2;
    if (s > 0)
        for (int i = 0; i < s; ++i) { w.removeLast(); w.prepend(0.0); }
    else
        for (int i = 0; i < -s; ++i) { w.append(0.0); w.removeFirst(); }
    QVector<double> delta;
    int c1 = 0, c2 = 0;
    double w1 = 0, w2 = 0;
    for (int t = 0; d > t; ++t) {
        for (int j = c1; j < distance1.size(); ++j)
            if (distance1[j] > t) { c1 = j; w1 = time1[j]; break; }
        for (int j = c2; j < w.size(); ++j)
            if (w[j] > t) { c2 = j; w2 = time2[j]; break; }
        delta.append(w2 - w1);
    }
    return delta;
}

} // namespace Oracles

/*
 * Brings samples of an external IMU onto the run's ticks with plain arithmetic on series, keeping
 * no state between calls. Values are refined by 5 and packet times by 100, so with 20 samples in a
 * packet both come out equally long. holdIndices can then pick one refined sample for each tick.
 */
#include "channels/imualignment.h"

namespace ImuAlignment {

Series interpolateComponent(const Series &x)
{
    const qsizetype m = x.size();
    if (m <= 1)
        return x;
    Series out(static_cast<int>(5 * m));
    double *o = out.data();
    const double *v = x.constData();
    for (qsizetype i = 0; i + 1 < m; ++i, o += 5) {
        const double h = (v[i + 1] - v[i]) / 5.0;
        o[0] = v[i];
        o[1] = v[i] + h;
        o[2] = v[i] + 2.0 * h;
        o[3] = v[i] + 3.0 * h;
        o[4] = v[i] + 4.0 * h;
    }
    // At least two values are present here, so the loop has run and o[-1] is its last write: {0,
    // 10} gives 0, 2, 4, 6, 8, then 8 five times.
    const double last = o[-1];
    for (int r = 0; r < 5; ++r)
        o[r] = last;
    return out;
}

Series interpolatePacketTimes(const Series &t)
{
    const qsizetype m = t.size();
    if (m <= 1)
        return {};
    Series out(static_cast<int>(100 * m));
    double *o = out.data();
    double c = t[0];
    double step = 0.0;
    for (qsizetype i = 0; i + 1 < m; ++i) {
        step = (t[i + 1] - t[i]) / 100.0;
        for (int r = 0; r < 100; ++r) {
            c += step;
            *o++ = c;
        }
    }
    // The step still holds the last gap's hundredth: {0, 1} gives 0.01 to 1.00, then 1.01 to 2.00.
    for (int r = 0; r < 100; ++r) {
        c += step;
        *o++ = c;
    }
    return out;
}

Series tickBase(qsizetype n, double period)
{
    Series base(static_cast<int>(n > 0 ? n : 0));
    double tick = 0.0;
    for (qsizetype j = 0; j < n; ++j) {
        if (j > 0)
            tick += period;
        base[j] = tick;
    }
    return base;
}

QVector<qsizetype> holdIndices(const Series &sampleTimes, const Series &ticks)
{
    const qsizetype collected = sampleTimes.size();
    if (collected == 0)
        return {};
    QVector<qsizetype> indices(ticks.size());
    qsizetype p = 0;
    for (qsizetype j = 0; j < ticks.size(); ++j) {
        if (p < collected) {
            indices[j] = p;
            // A sample is held until a tick reaches its time: sample times {0, 2} on ticks 0, 1,
            // 2, 3 give indices 0, 1, 1, 1.
            if (sampleTimes[p] <= ticks[j])
                ++p;
        } else {
            indices[j] = collected - 1;
        }
    }
    return indices;
}

double startOffset(qint64 customStartTime, qint64 runStartTime)
{
    const qint64 difference = customStartTime - runStartTime;
    return difference >= 1 && difference <= 99 ? double(difference) : 0.0;
}

} // namespace ImuAlignment

#include "channels/imualignment.h"

namespace ImuAlignment {

Series interpolateComponent(const Series &x)
{
    const qsizetype m = x.size();
    if (m <= 1)
        return x;
    Series out;
    out.reserve(int(5 * m));
    for (qsizetype i = 0; i + 1 < m; ++i) {
        const double h = (x[i + 1] - x[i]) / 5.0;
        out.append(x[i]);
        out.append(x[i] + h);
        out.append(x[i] + 2.0 * h);
        out.append(x[i] + 3.0 * h);
        out.append(x[i] + 4.0 * h);
    }
    const double last = out.last();
    for (int r = 0; r < 5; ++r)
        out.append(last);
    return out;
}

Series interpolatePacketTimes(const Series &t)
{
    const qsizetype m = t.size();
    Series out;
    if (m <= 1)
        return out;
    out.reserve(int(100 * m));
    double c = t[0];
    double step = 0.0;
    for (qsizetype i = 0; i + 1 < m; ++i) {
        step = (t[i + 1] - t[i]) / 100.0;
        for (int r = 0; r < 100; ++r) {
            c += step;
            out.append(c);
        }
    }
    for (int r = 0; r < 100; ++r) {
        c += step;
        out.append(c);
    }
    return out;
}

Series tickBase(qsizetype n)
{
    Series base(static_cast<int>(n > 0 ? n : 0));
    double tick = 0.0;
    for (qsizetype j = 0; j < n; ++j) {
        if (j > 0)
            tick += 0.001;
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

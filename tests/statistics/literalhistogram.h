#pragma once

#include <QVector>

#include <vector>

// The counting rule written out as the distributions describe it, kept as the oracle of the
// fast kernel: every sample against every bin, the bin and hit counts as doubles grown by one,
// then height = count / hits * scale, then the hide-zero bins. Nothing here is shared with
// the product code.
namespace Literal {

struct Layout
{
    int bins = 0;
    double width = 1.0;
    double origin = 0.0;
    double xOffset = 0.0;
    int hitStart = 0;
    double scale = 1.0;
    std::vector<int> hideZeroBins;
    // Stroke lengths: the right edge is Lj + W, not origin + (j + 1) * W.
    bool rightEdgeFromLeft = false;
};

struct Result
{
    QVector<double> values;
    QVector<double> xAxis;
};

inline Result histogram(const double *samples, long long from, long long to, const Layout &l, bool hideZero)
{
    Result r;
    r.values = QVector<double>(l.bins, 0.0);
    r.xAxis = QVector<double>(l.bins, 0.0);
    double hits = l.hitStart;
    for (long long k = from; k < to; ++k) {
        const double s = samples[k];
        for (int j = 0; j < l.bins; ++j) {
            const double lo = l.origin + j * l.width;
            const double hi = l.rightEdgeFromLeft ? lo + l.width : l.origin + (j + 1) * l.width;
            if (lo <= s && s <= hi) {
                r.values[j] += 1;
                hits += 1;
            }
        }
    }
    for (int j = 0; j < l.bins; ++j) {
        r.xAxis[j] = l.origin + j * l.width + l.xOffset;
        // No hit with a hit count starting at 0: heights 0, not 0 / 0.
        r.values[j] = hits == 0 ? 0.0 : r.values[j] / hits * l.scale;
    }
    if (hideZero) {
        for (int b : l.hideZeroBins)
            r.values[b] = 0;
    }
    return r;
}

inline Result histogram(const QVector<double> &samples, long long from, long long to, const Layout &l, bool hideZero)
{
    return histogram(samples.constData(), from, to, l, hideZero);
}

} // namespace Literal

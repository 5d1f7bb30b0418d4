#pragma once

#include <QHash>
#include <QPair>
#include <QVector>
#include <QtNumeric>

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
    // On/off sensors: bin j holds [Lj, Lj+1), the last bin [Lj, +inf); each sample once.
    bool thresholds = false;
};

struct Result
{
    QVector<double> values;
    QVector<double> xAxis;
};

// The counts of a range, before hide zero clears its bins.
inline Result counted(const double *samples, long long from, long long to, const Layout &l)
{
    Result r;
    r.values = QVector<double>(l.bins, 0.0);
    r.xAxis = QVector<double>(l.bins, 0.0);
    double hits = l.hitStart;
    for (long long k = from; k < to; ++k) {
        const double s = samples[k];
        if (l.thresholds) {
            for (int j = 0; j < l.bins; ++j) {
                const double lo = l.origin + j * l.width;
                const bool last = j == l.bins - 1;
                if (lo <= s && (last ? s < qInf() : s < l.origin + (j + 1) * l.width)) {
                    r.values[j] += 1;
                    hits += 1;
                }
            }
            continue;
        }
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
        r.values[j] = hits == 0 ? 0.0 : r.values[j] / hits * l.scale;
    }
    return r;
}

inline void hideZeros(Result *r, const Layout &l)
{
    for (int b : l.hideZeroBins)
        r->values[b] = 0;
}

inline Result histogram(const double *samples, long long from, long long to, const Layout &l, bool hideZero)
{
    Result r = counted(samples, from, to, l);
    if (hideZero)
        hideZeros(&r, l);
    return r;
}

// The layout with bins of its width added past its end, one at a time, until the last one
// reaches `highest` (a travel deeper than the notes' travel); at most `cap` of them.
inline Layout reachingUp(Layout l, double highest, int cap)
{
    for (int added = 0; added < cap && l.width > 0 && l.origin + l.bins * l.width < highest; ++added)
        ++l.bins;
    return l;
}

// The layout with bins added at both ends, one pair at a time, until it spans -reach .. reach;
// at most `cap` pairs. The hide-zero bins keep their velocities.
inline Layout reachingBothWays(Layout l, double reach, int cap)
{
    for (int added = 0; added < cap && l.width > 0
                        && (l.origin > -reach || l.origin + l.bins * l.width < reach); ++added) {
        l.origin -= l.width;
        l.bins += 2;
        for (int &b : l.hideZeroBins)
            ++b;
    }
    return l;
}

// The highest finite sample of some series, -inf without any.
template <class Series>
double highestOf(const std::vector<const Series *> &series)
{
    double top = -qInf();
    for (const Series *s : series) {
        for (int k = 0; k < s->size(); ++k) {
            const double v = (*s)[k];
            if (qIsFinite(v) && v > top)
                top = v;
        }
    }
    return top;
}

// The largest finite magnitude of some series, 0 without any.
template <class Series>
double reachOf(const std::vector<const Series *> &series)
{
    double reach = 0;
    for (const Series *s : series) {
        for (int k = 0; k < s->size(); ++k) {
            const double v = (*s)[k];
            if (qIsFinite(v) && qAbs(v) > reach)
                reach = qAbs(v);
        }
    }
    return reach;
}

// Over a vector of doubles (QVector or SeriesVector).
template <class Samples>
Result histogram(const Samples &samples, long long from, long long to, const Layout &l, bool hideZero)
{
    return histogram(samples.constData(), from, to, l, hideZero);
}

// The rule over one series and layout, each range counted once: tests that ask for the same
// range again (with and without hide zero, under either setting of the kept run) get the same
// bits without walking every sample through every bin again.
class Counts
{
public:
    Counts(const QVector<double> &samples, const Layout &l) : m_samples(samples), m_layout(l) {}

    Result histogram(long long from, long long to, bool hideZero)
    {
        const auto key = qMakePair(from, to);
        auto it = m_counted.find(key);
        if (it == m_counted.end())
            it = m_counted.insert(key, counted(m_samples.constData(), from, to, m_layout));
        Result r = it.value();
        if (hideZero)
            hideZeros(&r, m_layout);
        return r;
    }

private:
    const QVector<double> &m_samples;
    const Layout &m_layout;
    QHash<QPair<long long, long long>, Result> m_counted;
};

} // namespace Literal

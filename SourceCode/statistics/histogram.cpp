#include "statistics/histogram.h"

#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Histogram {

namespace {

// Below this many samples a range is counted on the caller's thread.
constexpr qsizetype ChunkSamples = qsizetype(1) << 16;

} // namespace

QThreadPool *pool()
{
    static QThreadPool *threads = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        return p;
    }();
    return threads;
}

namespace {

// The bin edges: bin j is [lo[j], hi[j]], the very expressions of the literal rule.
struct Edges
{
    std::vector<double> lo;
    std::vector<double> hi;
};

Edges edgesOf(const Family &family)
{
    Edges edges;
    edges.lo.resize(size_t(family.bins));
    edges.hi.resize(size_t(family.bins));
    for (int j = 0; j < family.bins; ++j) {
        edges.lo[size_t(j)] = leftEdge(family, j);
        edges.hi[size_t(j)] = rightEdge(family, j);
    }
    return edges;
}

// Every sample against every bin. Serves layouts whose edges do not rise (a negative or
// non-finite width from hostile notes), where the lookup below does not apply.
quint64 countLiteral(const double *samples, qsizetype from, qsizetype to, const Edges &edges, int bins,
                     quint64 *counts)
{
    quint64 hits = 0;
    for (qsizetype k = from; k < to; ++k) {
        const double s = samples[k];
        for (int j = 0; j < bins; ++j) {
            if (edges.lo[size_t(j)] <= s && s <= edges.hi[size_t(j)]) {
                ++counts[j];
                ++hits;
            }
        }
    }
    return hits;
}

// The same counts through a lookup. Both edge lists rise (not strictly: a width of 0 gives
// one point), so the bins holding a sample are contiguous: find one from the candidate
// (s - origin) / width, then take the neighbours that hold it too.
quint64 countLookup(const double *samples, qsizetype from, qsizetype to, const Edges &edges, const Family &family,
                    quint64 *counts)
{
    const int last = family.bins - 1;
    const double *lo = edges.lo.data();
    const double *hi = edges.hi.data();
    const double low = lo[0];
    const double high = hi[last];
    const double origin = family.origin;
    const double inverse = family.width > 0 ? 1.0 / family.width : 0.0;
    quint64 hits = 0;
    for (qsizetype k = from; k < to; ++k) {
        const double s = samples[k];
        if (!(s >= low && s <= high)) // outside the span, or NaN
            continue;
        const double guess = (s - origin) * inverse;
        int c = guess >= double(last) ? last : (guess > 0 ? int(guess) : 0);
        while (c > 0 && s < lo[c])
            --c;
        while (c < last && s > hi[c])
            ++c;
        if (s < lo[c] || s > hi[c]) // between two bins that do not touch
            continue;
        ++counts[c];
        ++hits;
        for (int j = c - 1; j >= 0 && hi[j] >= s; --j) {
            ++counts[j];
            ++hits;
        }
        for (int j = c + 1; j <= last && lo[j] <= s; ++j) {
            ++counts[j];
            ++hits;
        }
    }
    return hits;
}

bool rises(const std::vector<double> &edges)
{
    for (size_t j = 0; j < edges.size(); ++j) {
        if (!std::isfinite(edges[j]) || (j > 0 && edges[j] < edges[j - 1]))
            return false;
    }
    return true;
}

} // namespace

quint64 count(const double *samples, qsizetype from, qsizetype to, const Family &family, quint64 *counts)
{
    if (family.bins < 1 || to <= from)
        return 0;
    const Edges edges = edgesOf(family);
    const bool lookup = rises(edges.lo) && rises(edges.hi);
    const auto countPart = [&](qsizetype a, qsizetype b, quint64 *partCounts) {
        return lookup ? countLookup(samples, a, b, edges, family, partCounts)
                      : countLiteral(samples, a, b, edges, family.bins, partCounts);
    };

    QThreadPool *threads = pool();
    const qsizetype length = to - from;
    const int parts = int(std::min<qsizetype>(threads->maxThreadCount(), length / ChunkSamples));
    if (parts < 2)
        return countPart(from, to, counts);

    // Whole-number partial counts: any split adds up to the same result.
    const size_t bins = size_t(family.bins);
    std::vector<quint64> partial(size_t(parts) * bins, 0);
    std::vector<quint64> partialHits(size_t(parts), 0);
    const auto bounds = [&](int part) { return from + length * part / parts; };
    QVector<QFuture<void>> running;
    running.reserve(parts - 1);
    for (int part = 1; part < parts; ++part) {
        running.append(QtConcurrent::run(threads, [&, part] {
            partialHits[size_t(part)] = countPart(bounds(part), bounds(part + 1), &partial[size_t(part) * bins]);
        }));
    }
    partialHits[0] = countPart(bounds(0), bounds(1), partial.data());
    for (QFuture<void> &future : running)
        future.waitForFinished();

    quint64 hits = 0;
    for (int part = 0; part < parts; ++part) {
        hits += partialHits[size_t(part)];
        for (size_t j = 0; j < bins; ++j)
            counts[j] += partial[size_t(part) * bins + j];
    }
    return hits;
}

QVector<double> xAxis(const Family &family)
{
    QVector<double> x(std::max(family.bins, 0), 0.0);
    for (int j = 0; j < family.bins; ++j)
        x[j] = leftEdge(family, j) + family.xOffset;
    return x;
}

void compute(const double *samples, qsizetype from, qsizetype to, const Family &family, bool hideZero,
             QVector<double> *values, QVector<double> *xAxisOut)
{
    const int bins = std::max(family.bins, 0);
    std::vector<quint64> counts(size_t(bins), 0);
    const quint64 hits = samples ? count(samples, from, to, family, counts.data()) : 0;
    // The hit count as the literal rule keeps it: a double that grows by one per hit.
    const double divisor = double(family.hitStart) + double(hits);

    QVector<double> out(bins, 0.0);
    if (divisor != 0.0) {
        for (int j = 0; j < bins; ++j)
            out[j] = double(counts[size_t(j)]) / divisor * family.scale;
    }
    if (hideZero) {
        for (int b : family.hideZeroBins) {
            if (b >= 0 && b < bins)
                out[b] = 0.0;
        }
    }
    *values = std::move(out);
    *xAxisOut = xAxis(family);
}

Range clip(qsizetype from, qsizetype to, qsizetype length)
{
    Range range;
    range.from = std::max<qsizetype>(from, 0);
    range.to = std::min<qsizetype>(to, std::max<qsizetype>(length, 0));
    if (range.to < range.from)
        range.to = range.from;
    return range;
}

qsizetype indexAt(qsizetype n, double ratio)
{
    const double product = double(n) * ratio;
    // A NaN or far-off ratio must not reach the conversion; any negative index clips to 0.
    if (std::isnan(product))
        return 0;
    if (product <= -1.0)
        return -1;
    if (product >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return qsizetype(int(product));
}

const QVector<double> &emptySeries()
{
    static const QVector<double> empty;
    return empty;
}

bool hideZeroFromArgument(int argument, bool current)
{
    if (argument == 1)
        return true;
    if (argument == 0)
        return false;
    return current;
}

} // namespace Histogram
